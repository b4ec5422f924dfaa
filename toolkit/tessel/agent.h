#pragma once

#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/math/vector2.h"
#include "engine/scene/component.h"
#include "toolkit/tessel/agent_value.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace DrovaneTools::Effects {
class SizeAnimation;
}

namespace DrovaneTools::Tessel {

class Minion;
class TesselGUI;

// One editing control of the inspector: edits the field `field` of `target`, or, when `linked`,
// holds a parameter value for a method agent. The engine's per-frame call runs Tick().
class Agent : public engine::Component {
public:
    engine::Ref<engine::RectTransform> self;
    engine::Ref<Effects::SizeAnimation> sizeAnim;  // played as a pulse when a write changes the value
    engine::Ref<engine::Button> watchButton;
    engine::Ref<engine::Image> watchButtonBack;
    engine::Ref<engine::Image> watchButtonIcon;
    engine::Ref<engine::Text> noon;  // the name label

    // Runtime.
    engine::Ref<Minion> manager;
    engine::Ref<engine::Component> target;
    bool linked = false;
    std::string field;
    AgentValue value;
    std::function<void()> onEdit;  // after every edit

    // The layout kept while watched.
    engine::Vector2 pOffsetMin, pOffsetMax, pAnchorMin, pAnchorMax, pPivot, pSize;

    // Target present and alive.
    bool Valid() const;
    // The target's reflected field named `field`; null when not valid or not found.
    const engine::FieldInfo* Field() const;

    virtual void Load();
    virtual void Watch();
    virtual void UnWatch();
    virtual void Write(AgentValue v);
    virtual void Edit(AgentValue v);
    virtual AgentValue Value() const;
    virtual void Tick();

    // The panel this agent belongs to, through its block; null for an agent in no block.
    TesselGUI* Gui() const;

    static void Reflect(engine::TypeBuilder<Agent>& t);

protected:
    void Update() override { Tick(); }

private:
    void SetWatchButton(bool watchingNow);
    bool watching_ = false;
};

}  // namespace DrovaneTools::Tessel
