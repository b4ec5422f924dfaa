/*
 * Checks how an AnimationController stores typed parameters and tells listeners about changes. The
 * first test reads the defaults, then sets one parameter of each type and follows the names sent
 * through OnParameterChanged. The second uses a wrong type and an unknown name, and reads the
 * warnings back from a LogCapture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

using Type = AnimationController::ParameterType;

TEST(AnimationController, ParametersStartAtTheirDefaultsAndTriggersAreConsumedOnce) {
    World world;
    auto* c = world.CreateObject("Hero")->AddComponent<AnimationController>();
    // The values after the type are the float, int and bool defaults in that order, so "Lives"
    // passes 0.0f first to reach the int slot with its 3.
    c->parameters = {{"Speed", Type::Float, 1.5f},
                     {"Lives", Type::Int, 0.0f, 3},
                     {"Open", Type::Bool, 0.0f, 0, true},
                     {"Jump", Type::Trigger}};
    EXPECT_FLOAT_EQ(c->GetFloat("Speed"), 1.5f);
    EXPECT_EQ(c->GetInteger("Lives"), 3);
    EXPECT_TRUE(c->GetBool("Open"));
    EXPECT_FALSE(c->IsTriggerSet("Jump"));

    std::vector<std::string> changed;
    c->OnParameterChanged.Add([&](const std::string& name) { changed.push_back(name); });
    c->SetFloat("Speed", 2.0f);
    c->SetInteger("Lives", 2);
    c->SetBool("Open", false);
    c->SetTrigger("Jump");
    // One notification per setter, in call order; the getters above added none.
    EXPECT_EQ(changed, (std::vector<std::string>{"Speed", "Lives", "Open", "Jump"}));
    EXPECT_FLOAT_EQ(c->GetFloat("Speed"), 2.0f);
    EXPECT_EQ(c->GetInteger("Lives"), 2);
    EXPECT_FALSE(c->GetBool("Open"));
    EXPECT_TRUE(c->ConsumeTrigger("Jump"));
    // The first ConsumeTrigger cleared the trigger, so a second one finds nothing.
    EXPECT_FALSE(c->ConsumeTrigger("Jump"));
    c->SetTrigger("Jump");
    c->ResetTrigger("Jump");
    EXPECT_FALSE(c->IsTriggerSet("Jump"));
}

TEST(AnimationController, UnknownOrMistypedParametersAreReportedAndIgnored) {
    World world;
    auto* c = world.CreateObject("Door")->AddComponent<AnimationController>();
    c->parameters = {{"Open", Type::Bool}};
    LogCapture capture;
    // "Open" exists but is a Bool, so a float setter treats it like a missing name and leaves the
    // value false.
    c->SetFloat("Open", 1.0f);
    c->SetTrigger("Close");
    EXPECT_FALSE(c->GetBool("Open"));
    EXPECT_EQ(capture.Messages(LogType::Warning),
              (std::vector<std::string>{"Animation controller 'Door' has no float parameter 'Open'",
                                        "Animation controller 'Door' has no trigger parameter 'Close'"}));
}

}  // namespace
}  // namespace engine
