/*
 * Gives the panel tests two reflected sample components and a fixture that runs the panel in a
 * world of its own. The components carry markers that lead the panel to different controls, and
 * they keep what was written or passed to them so that tests can read it back. The fixture sets
 * the screen, the world and the scripted touches first; MakeGui then builds the panel, and Tap and
 * Frame drive it through world ticks.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "engine/input/input.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/math/color.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "toolkit/tessel/settings.h"
#include "toolkit/tessel/tessel.h"
#include "toolkit/tessel/tessel_gui.h"

namespace tessel_gui_test {

using DrovaneTools::Tessel::Tessel;

// The values have gaps, so an option's position differs from its value: Busy is option 1 with
// value 2, Angry is option 2 with value 5.
enum class Mood { Calm = 0, Busy = 2, Angry = 5 };
inline void ReflectEnum(engine::EnumBuilder<Mood>& e) {
    e.Value("Calm", Mood::Calm).Value("Busy", Mood::Busy).Value("Angry", Mood::Angry);
}

// A component with one marked field per kind of control, and marked methods.
class Probe : public engine::Component {
public:
    float sliderFloat = 2.5f;
    float counterFloat = 1.0f;
    float typedFloat = 0.5f;
    int sliderInt = 3;
    int counterInt = 4;
    int typedInt = 3;
    std::string name = "crate";
    bool open = false;
    Mood mood = Mood::Busy;
    engine::Vector2 offset{1, 2};
    engine::Vector3 spot{1, 2, 3};
    engine::Color tint;
    int halfStep = 10;

    // These record the last call to Shout. The count tells a call with zero arguments from no call
    // at all.
    int calls = 0;
    float gotAmount = 0;
    int gotTimes = 0;
    bool gotLoud = false;
    std::string gotNote;
    Mood gotMood = Mood::Calm;
    engine::Vector2 gotAt;
    void Shout(float amount, int times, bool loud, std::string note, Mood m, engine::Vector2 at) {
        ++calls;
        gotAmount = amount;
        gotTimes = times;
        gotLoud = loud;
        gotNote = note;
        gotMood = m;
        gotAt = at;
    }

    // Attr applies to the field or method named just before it, so each pair must stay together.
    // On a number, two arguments give a slider's range, one gives a counter's step, and a text
    // asks for a typed field.
    static void Reflect(engine::TypeBuilder<Probe>& t) {
        t.Field("sliderFloat", &Probe::sliderFloat)
            .Attr(Tessel::Command(0.0f, 10.0f))
            .Field("counterFloat", &Probe::counterFloat)
            .Attr(Tessel::Command(0.5f))
            .Field("typedFloat", &Probe::typedFloat)
            .Attr(Tessel::Command("typed"))
            .Field("sliderInt", &Probe::sliderInt)
            .Attr(Tessel::Command(0, 10))
            .Field("counterInt", &Probe::counterInt)
            .Attr(Tessel::Command(2))
            .Field("typedInt", &Probe::typedInt)
            .Attr(Tessel::Command("typed"))
            .Field("name", &Probe::name)
            .Attr(Tessel::Command("name"))
            .Field("open", &Probe::open)
            .Attr(Tessel::Command("open"))
            .Field("mood", &Probe::mood)
            .Attr(Tessel::Command("mood"))
            .Field("offset", &Probe::offset)
            .Attr(Tessel::Command("offset"))
            .Field("spot", &Probe::spot)
            .Attr(Tessel::Command("spot"))
            .Field("tint", &Probe::tint)
            .Attr(Tessel::Command("tint"))
            .Method("Shout", &Probe::Shout, {"amount", "times", "loud", "note", "mood", "at"})
            .Attr(Tessel::Command("Says it"));
    }
};

// A float marked with a half step; the int beside it is given a half-step counter by hand, since a
// marker's float step on an int field chooses a text field.
class Stepper : public engine::Component {
public:
    // Reflected but unmarked, so the panel makes no agent for it; a counter has to be attached by
    // hand.
    int whole = 10;
    float part = 1.0f;
    static void Reflect(engine::TypeBuilder<Stepper>& t) {
        t.Field("whole", &Stepper::whole).Field("part", &Stepper::part).Attr(Tessel::Command(0.5f));
    }
};

// The panel from its authored template, on a 540 x 960 screen with scripted fingers.
class TesselTest : public ::testing::Test {
protected:
    TesselTest() {
        engine::Screen::Reset();
        engine::Screen::SetSize(540, 1600);
        world = std::make_unique<engine::World>();
        touches = std::make_shared<engine::ScriptedTouchSource>();
        // The input system and the fixture share this source, so a test's Down, Move and Up reach
        // the panel on the next tick.
        engine::Input::SetSource(touches);
    }
    ~TesselTest() override {
        // The look asset is shared by every panel of the process; Resize changes it.
        if (gui && gui->settings) gui->settings->size = authoredSize;
        // The world goes after the size is put back, because gui points to a component living in
        // it.
        world.reset();
        engine::Screen::Reset();
    }

    // Returns null, after a recorded failure, when the template cannot be loaded. Otherwise gui is
    // set and has had one frame.
    DrovaneTools::Tessel::TesselGUI* MakeGui() {
        engine::ObjectTemplate* t = engine::Assets::LoadTemplate("tessel/TesselGUI");
        EXPECT_NE(t, nullptr);
        if (!t) return nullptr;
        engine::SceneObject* root = t->Instantiate();
        gui = root->GetComponent<DrovaneTools::Tessel::TesselGUI>();
        // Kept before any test can call Resize, so the destructor restores the size the asset came
        // with.
        if (gui->settings) authoredSize = gui->settings->size;
        Frame();  // its first frame: agents page, refresh
        return gui;
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            world->Tick(1.0f / 60);
    }

    engine::Vector2 Center(const engine::RectTransform& rt) const { return rt.WorldRect().center(); }
    // Takes fractions of the rectangle: on one 200 wide that starts at x = 100, fx = 0.77 gives
    // 254.
    engine::Vector2 At(const engine::RectTransform& rt, float fx, float fy) const {
        const engine::Rect r = rt.WorldRect();
        return {r.x + r.width * fx, r.y + r.height * fy};
    }

    // Press and release fall in different frames so that the panel sees both. The two frames after
    // the release let the result settle.
    void Tap(engine::Vector2 at) {
        touches->Down(0, at);
        Frame();
        touches->Up(0, at);
        Frame(2);
    }

    std::unique_ptr<engine::World> world;
    std::shared_ptr<engine::ScriptedTouchSource> touches;
    // Not owned: the world holds the component. It stays null until MakeGui runs, which is why the
    // destructor checks it.
    DrovaneTools::Tessel::TesselGUI* gui = nullptr;
    float authoredSize = 0.0f;
};

}  // namespace tessel_gui_test
