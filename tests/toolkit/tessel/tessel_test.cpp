/*
 * Checks how a marker attached to a field or method during reflection becomes a hint that can be
 * read back, first for single commands and then for a scan over live components. The sample
 * components mix marked and unmarked members, and registering them makes their reflection data
 * available by type. One test passes commands through attribute storage without needing a world;
 * the other creates objects, scans their components and reads the resulting list. That list is
 * static, so it outlives a scan and is replaced by the next one.
 */
#include "toolkit/tessel/tessel.h"

#include <gtest/gtest.h>

#include "engine/data/reflection_json.h"
#include "engine/scene/world.h"

namespace tessel_test {

using DrovaneTools::Tessel::Tessel;

// Carries one member for each kind of hint the scan test looks for: a float range, an int step,
// descriptions and a float step. `unmarked` is reflected but has no command, so a scan that
// ignored markers would find a fourth field.
class Tuned : public engine::Component {
public:
    float speed = 1.0f;
    int lives = 3;
    std::string title = "hero";
    bool unmarked = false;
    int calls = 0;
    // Counts its runs, so that the scan test can tell whether an invocation reached this very
    // object.
    void Respawn() { ++calls; }
    virtual void Boost(float) {}
    static void Reflect(engine::TypeBuilder<Tuned>& t) {
        t.Field("speed", &Tuned::speed)
            .Attr(Tessel::Command(0.0f, 20.0f))
            .Field("lives", &Tuned::lives)
            .Attr(Tessel::Command(1))
            .Field("title", &Tuned::title)
            .Attr(Tessel::Command("Shown name"))
            .Field("unmarked", &Tuned::unmarked)
            .Method("Respawn", &Tuned::Respawn)
            .Attr(Tessel::Command("Back to start"))
            .Method("Boost", &Tuned::Boost)
            .Attr(Tessel::Command(0.5f));
    }
};

// Overrides a marked method and declares it again without a marker: the marker is inherited.
class Tuned2 : public Tuned {
public:
    int extra = 0;
    void Boost(float) override {}
    static void Reflect(engine::TypeBuilder<Tuned2>& t) {
        // The scan test relies on inherited members coming before those added here: `extra` is
        // expected at index 3, behind the three marked fields of the base.
        t.Base<Tuned>()
            .Method("Boost", &Tuned2::Boost)
            .Field("extra", &Tuned2::extra)
            .Attr(Tessel::Command(-5, 5));
    }
};

class Plain : public engine::Component {
public:
    float speed = 1.0f;
    static void Reflect(engine::TypeBuilder<Plain>& t) { t.Field("speed", &Plain::speed); }
};

SY_REGISTER_TYPE(Tuned);
SY_REGISTER_TYPE(Tuned2);
SY_REGISTER_TYPE(Plain);

}  // namespace tessel_test

namespace {

using DrovaneTools::Tessel::Tessel;
using tessel_test::Plain;
using tessel_test::Tuned;
using tessel_test::Tuned2;

TEST(TesselCommand, EachConstructorSetsOneHintAndLeavesTheRestZero) {
    struct Case {
        const char* name;
        Tessel::Command command;
        std::string description;
        int stepInt;
        Tessel::Command::IntRange rangeInt;
        float stepFloat;
        engine::Vector2 rangeFloat;
    };
    const Case cases[] = {
        {"description", Tessel::Command("text"), "text", 0, {0, 0}, 0.0f, {0, 0}},
        {"int step", Tessel::Command(2), "", 2, {0, 0}, 0.0f, {0, 0}},
        {"int range", Tessel::Command(-3, 7), "", 0, {-3, 7}, 0.0f, {0, 0}},
        {"float step", Tessel::Command(0.25f), "", 0, {0, 0}, 0.25f, {0, 0}},
        {"float range", Tessel::Command(0.5f, 1.5f), "", 0, {0, 0}, 0.0f, {0.5f, 1.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What reflection keeps is what the inspector reads back.
        std::shared_ptr<const engine::Json> attributes;
        // A command converts to a set of key and value entries. Storing them one at a time builds
        // the JSON that FromAttributes reads; `attributes` starts out null and is passed by
        // reference, so that it can be given an object.
        for (const auto& [key, value] : static_cast<engine::AttributeSet>(c.command).entries)
            engine::internal::SetAttribute(attributes, key, value);
        Tessel::Command read;
        ASSERT_TRUE(Tessel::Command::FromAttributes(attributes.get(), read));
        // Checks the command as constructed and the one read back alike, so a hint lost in storage
        // fails just as a wrongly set one does.
        for (const Tessel::Command* command :
             std::initializer_list<const Tessel::Command*>{&c.command, &read}) {
            EXPECT_EQ(command->description, c.description);
            EXPECT_EQ(command->stepInt, c.stepInt);
            EXPECT_EQ(command->rangeInt, c.rangeInt);
            EXPECT_EQ(command->stepFloat, c.stepFloat);
            EXPECT_EQ(command->rangeFloat, c.rangeFloat);
        }
    }
    Tessel::Command none;
    EXPECT_FALSE(Tessel::Command::FromAttributes(nullptr, none));
    const engine::Json other = {{"range", {0, 1}}};
    EXPECT_FALSE(Tessel::Command::FromAttributes(&other, none)) << "a valid range alone marks nothing";

    // A marked field without a slider range of its own slides over its declared valid range; one
    // with its own keeps it.
    std::shared_ptr<const engine::Json> valid;
    // Both sets go into one store, as they would for a field that carries both attributes.
    for (const engine::AttributeSet& set : {engine::InRange(0.5, 4.5),
                                            static_cast<engine::AttributeSet>(Tessel::Command("Speed"))})
        for (const auto& [key, value] : set.entries)
            engine::internal::SetAttribute(valid, key, value);
    Tessel::Command shared;
    ASSERT_TRUE(Tessel::Command::FromAttributes(valid.get(), shared));
    EXPECT_EQ(shared.rangeFloat, engine::Vector2(0.5f, 4.5f));
    // The integer slider gets the whole numbers that lie inside 0.5..4.5, hence 1 and 4.
    EXPECT_EQ(shared.rangeInt, (Tessel::Command::IntRange{1, 4}));
    // Stored on top of the entries already there, so the valid range 0.5..4.5 is still present
    // when the command's own 0..2 has to win.
    for (const auto& [key, value] : static_cast<engine::AttributeSet>(Tessel::Command(0.0f, 2.0f)).entries)
        engine::internal::SetAttribute(valid, key, value);
    ASSERT_TRUE(Tessel::Command::FromAttributes(valid.get(), shared));
    EXPECT_EQ(shared.rangeFloat, engine::Vector2(0.0f, 2.0f));
}

TEST(TesselScan, RecordsMarkedMethodsThenFieldsPerComponentInOrder) {
    engine::World world;
    auto* a = world.CreateObject("A")->AddComponent<Tuned>();
    auto* plain = world.CreateObject("P")->AddComponent<Plain>();
    auto* b = world.CreateObject("B")->AddComponent<Tuned2>();

    Tessel::Scan({a, plain, b});
    const std::vector<Tessel::Minion>& minions = Tessel::minions;
    ASSERT_EQ(minions.size(), 2u);  // the unmarked component gets no record

    EXPECT_EQ(minions[0].mono.Get(), a);
    ASSERT_EQ(minions[0].methods.size(), 2u);
    EXPECT_EQ(minions[0].methods[0].method->name, "Respawn");
    EXPECT_EQ(minions[0].methods[0].command.description, "Back to start");
    EXPECT_EQ(minions[0].methods[1].command.stepFloat, 0.5f);
    ASSERT_EQ(minions[0].fields.size(), 3u);
    EXPECT_EQ(minions[0].fields[0].name, "speed");
    EXPECT_EQ(minions[0].fields[0].command.rangeFloat, engine::Vector2(0.0f, 20.0f));
    EXPECT_EQ(minions[0].fields[1].name, "lives");
    EXPECT_EQ(minions[0].fields[2].name, "title");

    // Inherited markers count, also on the overridden method.
    EXPECT_EQ(minions[1].mono.Get(), b);
    // Two, not three: the override of Boost takes the place of the inherited entry instead of
    // adding another.
    ASSERT_EQ(minions[1].methods.size(), 2u);
    EXPECT_EQ(minions[1].methods[1].method->name, "Boost");
    EXPECT_EQ(minions[1].methods[1].command.stepFloat, 0.5f);
    ASSERT_EQ(minions[1].fields.size(), 4u);
    EXPECT_EQ(minions[1].fields[3].name, "extra");
    EXPECT_EQ(minions[1].fields[3].command.rangeInt, (Tessel::Command::IntRange{-5, 5}));

    // The marked method is callable through its reference.
    std::string error;
    // The recorded type casts the component to the object that invoke works on. Respawn takes no
    // parameters, so the argument array is empty.
    ASSERT_TRUE(minions[0].methods[0].method->invoke(minions[0].type->Cast(*a), engine::Json::array(),
                                                     nullptr, error));
    EXPECT_EQ(a->calls, 1);

    // A scan starts over.
    Tessel::Scan({plain});
    // Scanning only the unmarked component has to leave nothing, so neither of the two earlier
    // records may survive.
    EXPECT_TRUE(static_cast<const std::vector<Tessel::Minion>&>(Tessel::minions).empty());
}

}  // namespace
