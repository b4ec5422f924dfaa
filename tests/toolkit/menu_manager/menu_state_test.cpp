/*
 * Drives a ProbeMenu through its show and hide calls and checks the order of hooks, events and
 * callbacks, the state reached and the number of input blocks the manager holds. A table pairs
 * start states with call forms, and one test plays each row in a fresh scene, reading the log
 * right after the call and again once time has passed. The other tests cover transitions that are
 * cut, stopped, unloaded or nested, and several menus at once. Frames last 0.05 s by default, so
 * wait lengths and frame counts have to be changed together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "menu_fixture.h"

namespace MenuTests {
namespace {

using Log = std::vector<std::string>;

// A new value needs a label in FormName and a call in Apply. Without the call, Apply would do
// nothing, and a row that expects an empty log could pass without testing anything.
enum class Form {
    ShowImmediately,
    Show,
    ShowOnHide,
    ShowNoBlock,
    ShowFull,
    HideImmediately,
    Hide,
    HideNoBlock,
    HideFull,
};

const char* FormName(Form f) {
    switch (f) {
        case Form::ShowImmediately:
            return "ShowImmediately(cb)";
        case Form::Show:
            return "Show()";
        case Form::ShowOnHide:
            return "Show(onHide)";
        case Form::ShowNoBlock:
            return "Show(false)";
        case Form::ShowFull:
            return "Show(cb, false, null, true)";
        case Form::HideImmediately:
            return "HideImmediately(cb)";
        case Form::Hide:
            return "Hide()";
        case Form::HideNoBlock:
            return "Hide(false)";
        case Form::HideFull:
            return "Hide(cb, null, true)";
    }
    return "?";
}

const char* StateName(States s) {
    switch (s) {
        case States::NotInit:
            return "NotInit";
        case States::Hidden:
            return "Hidden";
        case States::Hide:
            return "Hide";
        case States::Shown:
            return "Shown";
        case States::Show:
            return "Show";
    }
    return "?";
}

void Apply(Form form, ProbeMenu& menu) {
    switch (form) {
        case Form::ShowImmediately:
            menu.ShowImmediately(menu.Callback());
            break;
        case Form::Show:
            menu.Show();
            break;
        case Form::ShowOnHide:
            // This callback belongs to the later hide, not to this show. The table rows don't hide
            // the menu afterwards, so no "onHide" entry appears in them.
            menu.Show(menu.Callback("onHide"));
            break;
        case Form::ShowNoBlock:
            menu.Show(false);
            break;
        case Form::ShowFull:
            // The arguments are the callback, whether to close the other shown menus, a transition
            // to use in place of the menu's own, and whether to block input. Hide has the same
            // list without the close flag.
            menu.Show(menu.Callback(), false, nullptr, true);
            break;
        case Form::HideImmediately:
            menu.HideImmediately(menu.Callback());
            break;
        case Form::Hide:
            menu.Hide();
            break;
        case Form::HideNoBlock:
            menu.Hide(false);
            break;
        case Form::HideFull:
            menu.Hide(menu.Callback(), nullptr, true);
            break;
    }
}

// Rows are filled by position, so moving or inserting a field means editing every row. The two
// neighbouring Log fields could be swapped without a compile error.
struct Case {
    States from;
    Form form;
    bool transition;  // the menu has show and hide transitions
    Log during;       // recorded by the call itself
    Log after;        // recorded once every transition has had time to end
    States end;
    // The blocker object must be active exactly when this is above 0. An ignored call leaves the
    // running transition's block alone: Show(false) on a menu in Show still expects 1.
    int blockedDuring;  // block count right after the call
};

// Short names for the recorded entries: hooks carry the active flag and the block count.
const Log kShowImmediate = {"OnShowStart on 0", "ev:OnShowStart", "callback on 0", "OnShowEnd on 0",
                            "ev:OnShowEnd"};
// An immediate show puts the callback between OnShowStart and OnShowEnd; this variant lacks it
// because Show() has none to pass on. These logs are copied into kCases while globals are
// initialised, which happens in order of definition within a file, so they have to stay above the
// table.
const Log kShowImmediateNoCallback = {"OnShowStart on 0", "ev:OnShowStart", "OnShowEnd on 0", "ev:OnShowEnd"};
// An immediate hide has already switched the object off when OnHideStart runs, hence "off" in the
// first entry, and it calls back last, after OnHideEnd.
const Log kHideImmediate = {"OnHideStart off 0", "ev:OnHideStart", "OnHideEnd off 0", "ev:OnHideEnd",
                            "callback off 0"};
const Log kHideImmediateNoCallback = {"OnHideStart off 0", "ev:OnHideStart", "OnHideEnd off 0",
                                      "ev:OnHideEnd"};
// The count is 0 here even for a blocking show, because the block is given back before the end
// step reaches its callback and hook.
const Log kShowEnd = {"OnShowEnd on 0", "ev:OnShowEnd"};
const Log kShowEndWithCallback = {"callback on 0", "OnShowEnd on 0", "ev:OnShowEnd"};
const Log kHideEnd = {"OnHideEnd off 0", "ev:OnHideEnd"};
const Log kHideEndWithCallback = {"OnHideEnd off 0", "ev:OnHideEnd", "callback off 0"};
// ShowStart("on", 1) gives "OnShowStart on 1" and then the event. That is a hide cut short: the
// object is still active and the hide's block still counts when the hook runs. From Hidden the
// entry reads "off 0", since activation and the new block come after the hook.
Log ShowStart(const char* active, int block) {
    return {std::string("OnShowStart ") + active + " " + std::to_string(block), "ev:OnShowStart"};
}
// Takes no active flag because an animated hide keeps the object on until its end step.
// HideStart(1) is for a show cut short, whose block is still held when the hook runs.
Log HideStart(int block) {
    return {"OnHideStart on " + std::to_string(block), "ev:OnHideStart"};
}

// Every show and hide form from every state. Menus in Show or Hide start with the block of their
// running transition (1); a transition cut short gives its block back when the newer one starts.
const std::vector<Case> kCases = {
    // Immediate forms: no guard; a running transition is stopped with its block.
    {States::NotInit, Form::ShowImmediately, true, kShowImmediate, {}, States::Shown, 0},
    {States::Hidden, Form::ShowImmediately, true, kShowImmediate, {}, States::Shown, 0},
    {States::Hide, Form::ShowImmediately, true, kShowImmediate, {}, States::Shown, 0},
    {States::Shown, Form::ShowImmediately, true, kShowImmediate, {}, States::Shown, 0},
    {States::Show, Form::ShowImmediately, true, kShowImmediate, {}, States::Shown, 0},
    {States::NotInit, Form::HideImmediately, true, kHideImmediate, {}, States::Hidden, 0},
    {States::Hidden, Form::HideImmediately, true, kHideImmediate, {}, States::Hidden, 0},
    {States::Hide, Form::HideImmediately, true, kHideImmediate, {}, States::Hidden, 0},
    {States::Shown, Form::HideImmediately, true, kHideImmediate, {}, States::Hidden, 0},
    {States::Show, Form::HideImmediately, true, kHideImmediate, {}, States::Hidden, 0},

    // Show(): OnShowStart before the object is activated, then the block.
    {States::NotInit, Form::Show, true, ShowStart("on", 0), kShowEnd, States::Shown, 1},
    {States::Hidden, Form::Show, true, ShowStart("off", 0), kShowEnd, States::Shown, 1},
    {States::Hide, Form::Show, true, ShowStart("on", 1), kShowEnd, States::Shown, 1},
    {States::Shown, Form::Show, true, {}, {}, States::Shown, 0},
    {States::Show, Form::Show, true, {}, kShowEnd, States::Shown, 1},
    {States::NotInit, Form::ShowOnHide, true, ShowStart("on", 0), kShowEnd, States::Shown, 1},
    {States::Hidden, Form::ShowOnHide, true, ShowStart("off", 0), kShowEnd, States::Shown, 1},
    {States::Hide, Form::ShowOnHide, true, ShowStart("on", 1), kShowEnd, States::Shown, 1},
    {States::Shown, Form::ShowOnHide, true, {}, {}, States::Shown, 0},
    {States::Show, Form::ShowOnHide, true, {}, kShowEnd, States::Shown, 1},
    {States::NotInit, Form::ShowNoBlock, true, ShowStart("on", 0), kShowEnd, States::Shown, 0},
    {States::Hidden, Form::ShowNoBlock, true, ShowStart("off", 0), kShowEnd, States::Shown, 0},
    {States::Hide, Form::ShowNoBlock, true, ShowStart("on", 1), kShowEnd, States::Shown, 0},
    {States::Shown, Form::ShowNoBlock, true, {}, {}, States::Shown, 0},
    {States::Show, Form::ShowNoBlock, true, {}, kShowEnd, States::Shown, 1},
    // The full form calls back at once on a shown menu, never on a showing one (its own show ends).
    {States::NotInit, Form::ShowFull, true, ShowStart("on", 0), kShowEndWithCallback, States::Shown, 1},
    {States::Hidden, Form::ShowFull, true, ShowStart("off", 0), kShowEndWithCallback, States::Shown, 1},
    {States::Hide, Form::ShowFull, true, ShowStart("on", 1), kShowEndWithCallback, States::Shown, 1},
    {States::Shown, Form::ShowFull, true, {"callback on 0"}, {}, States::Shown, 0},
    {States::Show, Form::ShowFull, true, {}, kShowEnd, States::Shown, 1},

    // Hide(): the block is taken after OnHideStart; the object goes inactive at the end.
    {States::NotInit, Form::Hide, true, HideStart(0), kHideEnd, States::Hidden, 1},
    {States::Hidden, Form::Hide, true, {}, {}, States::Hidden, 0},
    {States::Hide, Form::Hide, true, {}, kHideEnd, States::Hidden, 1},
    {States::Shown, Form::Hide, true, HideStart(0), kHideEnd, States::Hidden, 1},
    {States::Show, Form::Hide, true, HideStart(1), kHideEnd, States::Hidden, 1},
    {States::NotInit, Form::HideNoBlock, true, HideStart(0), kHideEnd, States::Hidden, 0},
    {States::Hidden, Form::HideNoBlock, true, {}, {}, States::Hidden, 0},
    {States::Hide, Form::HideNoBlock, true, {}, kHideEnd, States::Hidden, 1},
    {States::Shown, Form::HideNoBlock, true, HideStart(0), kHideEnd, States::Hidden, 0},
    {States::Show, Form::HideNoBlock, true, HideStart(1), kHideEnd, States::Hidden, 0},
    {States::NotInit, Form::HideFull, true, HideStart(0), kHideEndWithCallback, States::Hidden, 1},
    {States::Hidden, Form::HideFull, true, {"callback off 0"}, {}, States::Hidden, 0},
    {States::Hide, Form::HideFull, true, {}, kHideEnd, States::Hidden, 1},
    {States::Shown, Form::HideFull, true, HideStart(0), kHideEndWithCallback, States::Hidden, 1},
    {States::Show, Form::HideFull, true, HideStart(1), kHideEndWithCallback, States::Hidden, 1},

    // With neither an own nor a default transition the animated forms fall back to the immediate
    // ones and never touch the blocker.
    {States::Hidden, Form::Show, false, kShowImmediateNoCallback, {}, States::Shown, 0},
    {States::Hidden, Form::ShowNoBlock, false, kShowImmediateNoCallback, {}, States::Shown, 0},
    {States::Hidden, Form::ShowFull, false, kShowImmediate, {}, States::Shown, 0},
    {States::Shown, Form::Hide, false, kHideImmediateNoCallback, {}, States::Hidden, 0},
    {States::Shown, Form::HideNoBlock, false, kHideImmediateNoCallback, {}, States::Hidden, 0},
    {States::Shown, Form::HideFull, false, kHideImmediate, {}, States::Hidden, 0},
};

TEST(MenuStateMachine, EveryFormFromEveryState) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(FormName(c.form)) + " from " + StateName(c.from) +
                     (c.transition ? " with a transition" : " without transitions"));
        MenuScene scene;
        auto wait = MakeWait(0.1f);
        Log log;
        ProbeMenu* menu = nullptr;
        const bool startShown = c.from == States::Shown || c.from == States::Hide;
        // A menu added before Start is initialised by it. The NotInit rows add theirs afterwards,
        // so the call meets an uninitialised menu whose object is still active, which is why those
        // rows expect "on" for an animated show.
        if (c.from != States::NotInit) menu = scene.AddMenu("Probe", startShown);
        scene.Start();
        if (c.from == States::NotInit) menu = scene.AddMenu("Probe");
        // Rows without a transition leave both fields alone, and no manager default is set here,
        // so the animated forms take the immediate path.
        if (c.transition) {
            menu->basics.TransitionIn = wait.get();
            menu->basics.TransitionOut = wait.get();
        }
        if (c.from == States::Show) menu->Show();
        if (c.from == States::Hide) menu->Hide();
        // A wrong start state would make the later checks meaningless, so this ends the test,
        // including the rows still to come.
        ASSERT_EQ(menu->State(), c.from);

        // Attached only now, so entries from reaching the start state stay out of the comparison.
        // Listen adds the "ev:" entries; tests that skip it record hooks and callbacks alone.
        menu->log = &log;
        menu->Listen();
        Apply(c.form, *menu);
        EXPECT_EQ(log, c.during);
        // Read before any frame passes. For Show() from Hide the count is 1 before and after: the
        // cut hide returns its block and the show takes a new one. A leaked block would make it 2.
        EXPECT_EQ(scene.manager->BlockCount(), c.blockedDuring);
        EXPECT_EQ(scene.manager->Blocker()->activeSelf(), c.blockedDuring > 0);

        log.clear();
        scene.Frames(6);  // 0.3 s: every transition has ended
        EXPECT_EQ(log, c.after);
        EXPECT_EQ(menu->State(), c.end);
        EXPECT_EQ(menu->sceneObject()->activeSelf(), c.end == States::Shown);
        EXPECT_EQ(scene.manager->BlockCount(), 0);
        EXPECT_FALSE(scene.manager->Blocker()->activeSelf());
        EXPECT_FALSE(scene.manager->IsTransitionRunning(*menu));
    }
}

// Cuts a transition halfway with the opposite one and checks that only the second finishes.
// Blocking varies on both sides, because the first block must be returned even when the second
// transition takes none.
TEST(MenuStateMachine, ATransitionCutShortSkipsItsEndStepAndReleasesItsBlock) {
    struct Cut {
        const char* name;
        bool firstBlocks;
        bool secondBlocks;
        bool startShown;  // false: a show cut by a hide; true: a hide cut by a show
    };
    // In the second row the count goes from 1 to 0: the show's block is returned and the hide
    // takes none. In the third it goes from 0 to 1, because only the hide takes one.
    const Cut cuts[] = {
        {"show cut by hide, both blocking", true, true, false},
        {"show cut by non-blocking hide", true, false, false},
        {"non-blocking show cut by hide", false, true, false},
        {"hide cut by show, both blocking", true, true, true},
        {"hide cut by non-blocking show", true, false, true},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        MenuScene scene;
        auto wait = MakeWait(0.2f);
        ProbeMenu* menu = scene.AddMenu("Probe", cut.startShown);
        scene.Start();
        menu->basics.TransitionIn = wait.get();
        menu->basics.TransitionOut = wait.get();
        Log log;
        menu->log = &log;

        if (cut.startShown)
            menu->Hide(menu->Callback("first"), nullptr, cut.firstBlocks);
        else
            menu->Show(menu->Callback("first"), false, nullptr, cut.firstBlocks);
        scene.Frames(2);  // halfway
        EXPECT_EQ(scene.manager->BlockCount(), cut.firstBlocks ? 1 : 0);

        if (cut.startShown)
            menu->Show(menu->Callback("second"), false, nullptr, cut.secondBlocks);
        else
            menu->Hide(menu->Callback("second"), nullptr, cut.secondBlocks);
        EXPECT_EQ(scene.manager->BlockCount(), cut.secondBlocks ? 1 : 0)
            << "the cut transition's block is given back when the newer one starts";
        EXPECT_EQ(scene.manager->Blocker()->activeSelf(), cut.secondBlocks);

        // Drops what both starts recorded, so the loop sees only what happens while the second
        // transition plays out. Eight frames are 0.4 s, twice its length.
        log.clear();
        scene.Frames(8);
        for (const std::string& entry : log) {
            EXPECT_EQ(entry.find("first"), std::string::npos) << "the cut transition called back";
            EXPECT_EQ(entry.find(cut.startShown ? "OnHideEnd" : "OnShowEnd"), std::string::npos)
                << "the cut transition ran its end step: " << entry;
        }
        // The exact text also shows that the second block was returned before the callback ran,
        // since the entry ends in 0.
        EXPECT_EQ(std::count(log.begin(), log.end(), cut.startShown ? "second on 0" : "second off 0"), 1);
        EXPECT_EQ(menu->State(), cut.startShown ? States::Shown : States::Hidden);
        EXPECT_EQ(scene.manager->BlockCount(), 0);
        EXPECT_FALSE(scene.manager->Blocker()->activeSelf());
    }
}

// The stop goes through the transition itself, not through the menu or the manager, and no frame
// runs before the checks, so the release has to happen within that call.
TEST(MenuStateMachine, StoppingATransitionFromOutsideReleasesItsBlock) {
    MenuScene scene;
    auto wait = MakeWait(0.2f);
    ProbeMenu* menu = scene.AddMenu("Probe");
    scene.Start();
    menu->basics.TransitionIn = wait.get();
    menu->Show();
    ASSERT_EQ(scene.manager->BlockCount(), 1);
    wait->SetToTo(*menu);
    EXPECT_EQ(scene.manager->BlockCount(), 0);
    EXPECT_FALSE(scene.manager->Blocker()->activeSelf());
}

// The block must be gone as soon as UnloadMenu returns. The six frames then outlast the 0.2 s
// wait, to show that nothing brings the menu back into the list.
TEST(MenuStateMachine, UnloadingAMenuMidTransitionReleasesItsBlock) {
    MenuScene scene;
    auto wait = MakeWait(0.2f);
    ProbeMenu* menu = scene.AddMenu("Probe", true);
    scene.Start();
    menu->basics.TransitionOut = wait.get();
    menu->Hide();
    ASSERT_EQ(scene.manager->BlockCount(), 1);
    scene.manager->UnloadMenu(menu);
    EXPECT_EQ(scene.manager->BlockCount(), 0);
    scene.Frames(6);
    EXPECT_TRUE(scene.manager->MenusAsList().empty());
}

// The callback given to Show is kept for the next hide and then used up. It runs ahead of
// OnHideStart on both paths, but the object is still on for an animated hide and already off for
// an immediate one.
TEST(MenuStateMachine, OnHideRunsOnceBeforeOnHideStartInEveryHidePath) {
    for (bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "hide transition" : "immediate hide");
        MenuScene scene;
        auto wait = MakeWait(0.1f);
        ProbeMenu* menu = scene.AddMenu("Probe");
        scene.Start();
        if (animated) {
            menu->basics.TransitionIn = wait.get();
            menu->basics.TransitionOut = wait.get();
        }
        Log log;
        menu->log = &log;
        menu->Show(menu->Callback("onHide"));
        scene.Frames(4);
        log.clear();
        menu->Hide();
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[0], animated ? "onHide on 0" : "onHide off 0");
        EXPECT_EQ(log[1], animated ? "OnHideStart on 0" : "OnHideStart off 0");
        scene.Frames(4);

        menu->Show();
        scene.Frames(4);
        log.clear();
        menu->Hide();
        scene.Frames(4);
        // The match is case-sensitive, so "onHide" finds the callback and not the OnHideStart and
        // OnHideEnd hooks, which are in the log as well.
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& e) { return e.starts_with("onHide"); }),
                  0)
            << "a second hide cycle does not run it again";
    }
}

// The states are read before a frame runs. With no transition found, Show() would take the
// immediate path and be Shown at once, so seeing Show proves that the default was picked up. Three
// frames are 0.15 s, enough for the 0.1 s wait.
TEST(MenuStateMachine, TheManagersDefaultTransitionsServeMenusWithoutTheirOwn) {
    MenuScene scene;
    auto in = MakeWait(0.1f);
    auto out = MakeWait(0.1f);
    ProbeMenu* menu = scene.AddMenu("Probe");
    scene.Start([&](MenuManager& m) {
        m._defaultTransitionIn = in.get();
        m._defaultTransitionOut = out.get();
    });
    menu->Show();
    EXPECT_EQ(menu->State(), States::Show);
    scene.Frames(3);
    EXPECT_EQ(menu->State(), States::Shown);
    menu->Hide();
    EXPECT_EQ(menu->State(), States::Hide);
    scene.Frames(3);
    EXPECT_EQ(menu->State(), States::Hidden);
}

// Guards the order in which the manager records a routine. If it stored the finished show after
// Play returned, it would overwrite the hide started inside the callback, and StopTransition could
// no longer find that hide.
TEST(MenuStateMachine, ATransitionThatEndsInsidePlayLeavesTheNextOneTracked) {
    MenuScene scene;
    InstantTransition instant;
    auto wait = MakeWait(0.2f);
    ProbeMenu* menu = scene.AddMenu("Probe");
    scene.Start();
    // The show ends inside Play and its callback starts a hide: that hide is the menu's routine.
    menu->Show([&] { menu->Hide({}, wait.get(), true); }, false, &instant, true);
    EXPECT_EQ(menu->State(), States::Hide);
    EXPECT_TRUE(scene.manager->IsTransitionRunning(*menu));
    EXPECT_EQ(scene.manager->BlockCount(), 1);
    scene.manager->StopTransition(*menu);
    EXPECT_FALSE(scene.manager->IsTransitionRunning(*menu));
    EXPECT_EQ(scene.manager->BlockCount(), 0);
}

// Both menus write to one log, so it shows the order between them: the first starts hiding and
// takes its block, then the second runs OnShowStart and sees a count of 1. The "shown" entry is
// absent because no frame has run.
TEST(MenuStateMachine, CloseShownMenusHidesTheOthersFirst) {
    MenuScene scene;
    auto wait = MakeWait(0.1f);
    ProbeMenu* first = scene.AddMenu("First", true);
    SecondProbe* second = scene.AddMenu<SecondProbe>("Second");
    scene.Start();
    first->basics.TransitionOut = wait.get();
    second->basics.TransitionIn = wait.get();
    Log log;
    first->log = &log;
    second->log = &log;
    second->Show(second->Callback("shown"), true, nullptr, true);
    EXPECT_EQ(first->State(), States::Hide);
    EXPECT_EQ(second->State(), States::Show);
    EXPECT_EQ(log, (Log{"OnHideStart on 0", "OnShowStart off 1"}));

    // The immediate form hides the others at once.
    ProbeMenu* third = first;
    // Lets both transitions end. The first menu, here called third, is then shown without the
    // close flag, so both menus are up when the second call closes the other one.
    scene.Frames(4);
    third->ShowImmediately();
    second->ShowImmediately({}, true);
    EXPECT_EQ(third->State(), States::Hidden);
    EXPECT_EQ(second->State(), States::Shown);
}

// The handlers are set after Start, so they hear just the two toggles made here. The reported ID
// is the class name ProbeMenu, not the "Probe" given to AddMenu.
TEST(MenuStateMachine, TheManagerHearsAboutActivation) {
    std::vector<std::string> heard;  // outlives the scene, whose teardown disables the menu
    MenuScene scene;
    ProbeMenu* menu = scene.AddMenu("Probe", true);
    scene.Start();
    scene.manager->OnMenuEnabled = [&](Menu& m) { heard.push_back("enabled " + m.ID()); };
    scene.manager->OnMenuDisabled = [&](Menu& m) { heard.push_back("disabled " + m.ID()); };
    menu->HideImmediately();
    menu->ShowImmediately();
    EXPECT_EQ(heard, (std::vector<std::string>{"disabled ProbeMenu", "enabled ProbeMenu"}));
}

}  // namespace
}  // namespace MenuTests
