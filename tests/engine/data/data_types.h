/*
 * Gives the data tests one asset type and three component types, each of which lists its
 * authorable members in a static Reflect. Templates and scenes reach fields and methods through
 * the strings given there, so changing a string breaks the files that use it. Walker appends to
 * the shared CreationLog when it is created, and tests clear that log before they check it.
 */
#pragma once

// Small reflected types the data tests author files for.

#include <string>
#include <vector>

#include "engine/data/object_template.h"
#include "engine/data/reflection.h"
#include "engine/data/scene_event.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace data_test {

class Purse : public engine::Asset {
public:
    float amount = 0;
    std::string label = "purse";
    engine::Ref<Purse> spare;
    // The counters are left out of Reflect, so they are not part of the authored data.
    int enabledCount = 0;
    int destroyedCount = 0;
    static inline int destroyedTotal = 0;
    void OnEnable() override { ++enabledCount; }
    void OnDestroy() override { ++destroyedTotal; }
    static void Reflect(engine::TypeBuilder<Purse>& t) {
        t.Field("amount", &Purse::amount).Field("label", &Purse::label).Field("spare", &Purse::spare);
    }
};

// Counts and orders creation handlers across instances.
inline std::vector<std::string>& CreationLog() {
    // A static inside an inline function is one object for the whole program, so the test sources
    // that use it see the same log.
    static std::vector<std::string> log;
    return log;
}

class Counter : public engine::Component {
public:
    int hits = 0;
    int step = 1;
    // Takes its amount from step: with step 2 one Hit adds 2, while Add(3) adds 3 whatever the
    // step.
    void Hit() { hits += step; }
    void Add(int n) { hits += n; }
    static void Reflect(engine::TypeBuilder<Counter>& t) {
        t.Field("hits", &Counter::hits)
            .Field("step", &Counter::step)
            .Method("Hit", &Counter::Hit)
            .Method("Add", &Counter::Add);
    }
};

class Walker : public engine::Component {
public:
    float speed = 1;
    engine::Ref<engine::Transform> target;
    engine::Ref<Counter> counter;
    engine::Ref<engine::SceneObject> marker;
    engine::Ref<Purse> purse;
    engine::Ref<engine::ObjectTemplate> spawn;
    engine::SceneEvent onArrive;
    // Whether the referenced counter was already there when the creation handler ran.
    bool counterSetAtCreate = false;
    void OnCreate() override {
        // Has to be sampled here, because a look at counter after loading could not tell whether
        // it was bound before or after this handler.
        counterSetAtCreate = static_cast<bool>(counter);
        // Logs the name of the object, so two instances of one template leave the same entry
        // twice.
        CreationLog().push_back(sceneObject()->GetName());
    }
    static void Reflect(engine::TypeBuilder<Walker>& t) {
        t.Field("speed", &Walker::speed)
            .Field("target", &Walker::target)
            .Field("counter", &Walker::counter)
            .Field("marker", &Walker::marker)
            .Field("purse", &Walker::purse)
            .Field("spawn", &Walker::spawn)
            .Field("onArrive", &Walker::onArrive);
    }
};

// Reports a score to whoever is wired: the value itself, or fixed arguments.
class Scorer : public engine::Component {
public:
    engine::SceneEventWith<int> onScore;
    static void Reflect(engine::TypeBuilder<Scorer>& t) { t.Field("onScore", &Scorer::onScore); }
};

}  // namespace data_test
