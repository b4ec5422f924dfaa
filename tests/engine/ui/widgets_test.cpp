/*
 * Drives toggles, sliders, text fields and dropdowns through scripted fingers and the event
 * system, then checks the values, events and visuals that result. WidgetTest places widgets on one
 * canvas at known coordinates, so a test can tap or drag by position. InputFieldTest adds a wired
 * text field whose events are collected in vectors. Finger moves made through touches take effect
 * in the following world tick, while SubmitText, SubmitKey and the setters are checked straight
 * away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

class WidgetTest : public UiTest {
protected:
    WidgetTest() { canvas = MakeCanvas("Canvas"); }
    template <class W>
    W* MakeWidget(const std::string& name, Vector2 center, Vector2 size) {
        // The box is given by its center, so {200, 100} with size {200, 20} covers x 100 to 300
        // and y 90 to 110. The expected values in the tests are worked out from these edges.
        RectTransform* rt = MakeBox(name, canvas->sceneObject(), center, size);
        rt->sceneObject()->AddComponent<Image>();
        return rt->sceneObject()->AddComponent<W>();
    }
    // Anchors at {0, 0} and {1, 1} with zero offset and size make the rectangle fill its parent
    // and follow its size.
    RectTransform* Stretched(const std::string& name, SceneObject* parent) {
        return MakeRect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    }
    Canvas* canvas;
};

TEST_F(WidgetTest, ToggleFlipsOnClickAndShowsItsCheckMark) {
    auto* toggle = MakeWidget<Toggle>("Toggle", {100, 100}, {40, 40});
    auto* check = Stretched("Check", toggle->sceneObject())->sceneObject()->AddComponent<Image>();
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    world->Tick(kUiDt);
    EXPECT_FALSE(check->enabled());

    Tap(0, {100, 100}, {100, 100});
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(check->enabled());
    Tap(0, {100, 100}, {100, 100});
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    toggle->SetIsOn(false);  // no change, no event
    // Changes the state and the check mark but leaves seen at the two entries from the taps. It
    // also prepares the next step: the toggle is now on, so a tap that got through would turn it
    // off.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(check->enabled());

    // The group sits on the canvas, so the toggle is blocked through an ancestor and not by a
    // setting of its own.
    canvas->sceneObject()->AddComponent<CanvasGroup>()->interactable = false;
    Tap(0, {100, 100}, {100, 100});
    EXPECT_TRUE(toggle->isOn);
}

TEST_F(WidgetTest, SliderFollowsTheFingerAndPlacesFillAndHandle) {
    // 200 wide, from x 100 to 300; fill and handle areas span the whole slider.
    auto* slider = MakeWidget<Slider>("Slider", {200, 100}, {200, 20});
    RectTransform* fillArea = Stretched("Fill Area", slider->sceneObject());
    RectTransform* fill = Stretched("Fill", fillArea->sceneObject());
    RectTransform* slideArea = Stretched("Handle Slide Area", slider->sceneObject());
    RectTransform* handle =
        MakeRect("Handle", slideArea->sceneObject(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0});
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->minValue = 10;
    slider->maxValue = 20;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    touches->Down(0, {150, 100});
    world->Tick(kUiDt);
    // x 150 is 50 of 200 along the bar, a quarter of the range: 10 + 0.25 * 10 = 12.5.
    EXPECT_NEAR(slider->value(), 12.5f, 1e-4f);
    touches->Move(0, {400, 100});  // past the end: clamped
    world->Tick(kUiDt);
    EXPECT_FLOAT_EQ(slider->value(), 20.0f);
    // y 130 is above the bar, which ends at 110, yet the drag goes on because the finger is still
    // down. Only x counts: 150 of 200 gives 10 + 0.75 * 10 = 17.5.
    touches->Move(0, {250, 130});
    world->Tick(kUiDt);
    EXPECT_NEAR(slider->value(), 17.5f, 1e-4f);
    touches->Up(0, {250, 130});
    world->Tick(kUiDt);
    // One event for each new value, 12.5, 20 and 17.5; lifting the finger adds none.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen.back(), 17.5f, 1e-4f);
    // At 0.75 the fill covers 150 of the 200 units from the left edge, and the handle is centered
    // where the fill ends, at x 250.
    ExpectRectNear(fill->WorldRect(), {100, 90, 150, 20});
    EXPECT_NEAR(handle->transform()->position().x, 250, 1e-3f);

    // A finger that moves after lifting does not drag.
    touches->Down(1, {350, 250});
    world->Tick(kUiDt);
    // This finger went down outside the slider, so sliding onto it must not take hold. x 120 would
    // otherwise give 11.
    touches->Move(1, {120, 100});
    world->Tick(kUiDt);
    EXPECT_NEAR(slider->value(), 17.5f, 1e-4f);
    touches->Up(1, {120, 100});
    world->Tick(kUiDt);

    slider->wholeNumbers = true;
    // With wholeNumbers a value is rounded, 13.4 to 13, and the range still holds: -5 ends at
    // minValue, which is 0 when normalized.
    slider->SetValue(13.4f);
    EXPECT_FLOAT_EQ(slider->value(), 13.0f);
    slider->SetValue(-5);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.0f);
}

TEST_F(WidgetTest, VerticalSliderReversedDirection) {
    auto* slider = MakeWidget<Slider>("Slider", {200, 150}, {20, 200});  // y 50 .. 250
    slider->direction = Slider::Direction::TopToBottom;
    touches->Down(0, {200, 100});
    world->Tick(kUiDt);
    // The value grows downwards from the top edge at 250: (250 - 100) / 200 = 0.75 on the default
    // range of 0 to 1. Measured from the bottom it would be 0.25.
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
}

class InputFieldTest : public WidgetTest {
protected:
    InputFieldTest() {
        field = MakeWidget<InputField>("Field", {200, 200}, {200, 40});
        text = Stretched("Text", field->sceneObject())->sceneObject()->AddComponent<Text>();
        placeholder = Stretched("Placeholder", field->sceneObject())->sceneObject()->AddComponent<Text>();
        field->textComponent = text;
        field->placeholder = placeholder;
        field->caretBlinkRate = 0;  // caret always shown while focused
        // Each event's text is kept in order, so a test can check both that an edit was reported
        // and that a rejected or empty one was not.
        field->onValueChanged.AddListener([this](std::string s) { edits.push_back(s); });
        field->onEndEdit.AddListener([this](std::string s) { ended.push_back(s); });
        world->Tick(kUiDt);
    }
    EventSystem& events() { return EventSystem::Of(*world); }
    InputField* field;
    Text* text;
    Text* placeholder;
    std::vector<std::string> edits, ended;
};

TEST_F(InputFieldTest, TapFocusesTypingEditsAndTappingElsewhereEnds) {
    events().SubmitText("ignored");  // not focused yet
    EXPECT_TRUE(field->text().empty());
    EXPECT_TRUE(placeholder->enabled());

    Tap(0, {200, 200}, {200, 200});
    ASSERT_TRUE(field->isFocused());
    events().SubmitText("héllo");
    // The caret is after the fifth character; three steps left put it right after é. Both the
    // caret and Backspace go by whole characters, so the two bytes of é disappear together.
    for (int i = 0; i < 3; ++i)
        events().SubmitKey(EditKey::Left);
    events().SubmitKey(EditKey::Backspace);  // removes the two-byte é
    EXPECT_EQ(field->text(), "hllo");
    // The caret is drawn as a | inside the text component only; the field's own text stays free of
    // it.
    EXPECT_EQ(text->text, "h|llo");
    events().SubmitText("\n\tX");  // control characters are dropped
    EXPECT_EQ(field->text(), "hXllo");
    events().SubmitKey(EditKey::End);
    events().SubmitKey(EditKey::Delete);  // nothing after the caret
    EXPECT_EQ(edits, (std::vector<std::string>{"héllo", "hllo", "hXllo"}));
    EXPECT_FALSE(placeholder->enabled());

    // The field covers x 100 to 300 and y 180 to 220, so this tap misses it. Losing focus fires
    // onEndEdit once with the final text and takes the caret out of the shown text.
    Tap(0, {50, 50}, {50, 50});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"hXllo"}));
    EXPECT_EQ(text->text, "hXllo");
    EXPECT_FALSE(text->wrap) << "a one-line field never breaks its text";
}

TEST_F(InputFieldTest, ContentTypeAndLimitRejectEditsThatDoNotFit) {
    struct Case {
        InputField::ContentType type;
        int limit;
        std::vector<std::string> typed;
        std::string result;
    };
    using T = InputField::ContentType;
    // A limit of 0 means no limit. Each typed piece is taken or refused as a whole: "3.5" leaves
    // "-12" unchanged instead of adding its digits, and a minus is refused once it is not at the
    // start. The limit counts characters and not bytes, so "ée" fits in 2 although it takes three
    // bytes.
    const Case cases[] = {
        {T::IntegerNumber, 0, {"-", "12", "a", "3.5", "-"}, "-12"},
        {T::DecimalNumber, 0, {"3", ".", "1", ".", "4"}, "3.14"},
        {T::Standard, 4, {"ab", "cde", "c", "d"}, "abcd"},
        {T::Standard, 2, {"é", "èx", "e"}, "ée"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->SetTextWithoutNotify("");
        field->ActivateInputField();
        for (const std::string& s : c.typed)
            events().SubmitText(s);
        EXPECT_EQ(field->text(), c.result);
        events().SubmitKey(EditKey::Submit);
        EXPECT_FALSE(field->isFocused());
    }
    // Continues with the "ée" left by the last case, so a case added at the end of the table
    // changes what is expected here.
    field->readOnly = true;
    field->ActivateInputField();
    events().SubmitText("x");
    events().SubmitKey(EditKey::Backspace);
    EXPECT_EQ(field->text(), "ée");
}

TEST_F(WidgetTest, DropdownOpensAListAndPicksAnOption) {
    auto* dropdown = MakeWidget<Dropdown>("Dropdown", {200, 250}, {160, 30});  // y 235 .. 265
    auto* caption = Stretched("Label", dropdown->sceneObject())->sceneObject()->AddComponent<Text>();
    dropdown->captionText = caption;
    dropdown->itemHeight = 30;
    dropdown->AddOptions({"Replace", "Increment", "Keep"});
    std::vector<int> seen;
    dropdown->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    EXPECT_EQ(caption->text, "Replace");

    Tap(0, {200, 250}, {200, 250});
    ASSERT_TRUE(dropdown->isExpanded());
    // The list hangs below the control: items at y 220, 190, 160.
    Tap(0, {200, 190}, {200, 190});
    // The control's lower edge is at y 235 and each item is 30 high, so y 190 is the middle of the
    // second item, index 1.
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(caption->text, "Increment");
    EXPECT_EQ(seen, (std::vector<int>{1}));

    // A tap outside the list closes it without a change.
    Tap(0, {200, 250}, {200, 250});
    ASSERT_TRUE(dropdown->isExpanded());
    Tap(0, {20, 20}, {20, 20});
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(ui().Raycast({200, 190}), nullptr) << "the closed list must not catch touches";

    // An index past the end is clamped to the last of the three options.
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->value(), 2);
    dropdown->ClearOptions();
    EXPECT_EQ(caption->text, "");
    Tap(0, {200, 250}, {200, 250});
    EXPECT_FALSE(dropdown->isExpanded()) << "nothing to pick";
}

TEST_F(WidgetTest, DropdownListOpensAboveWhenThereIsNoRoomBelow) {
    auto* dropdown = MakeWidget<Dropdown>("Dropdown", {200, 30}, {160, 30});  // y 15 .. 45
    dropdown->itemHeight = 30;
    // Three items need 90 units, but only 15 are free below the control, so the list goes above
    // it.
    dropdown->AddOptions({"A", "B", "C"});
    Tap(0, {200, 30}, {200, 30});
    ASSERT_TRUE(dropdown->isExpanded());
    // The list (y 45 .. 135) keeps its order from the top: A, B, C.
    Tap(0, {200, 120}, {200, 120});
    EXPECT_EQ(dropdown->value(), 0);
    // The first pick closed the list, so it has to be opened again. Item centers are at y 120, 90
    // and 60, which makes y 60 the third option.
    Tap(0, {200, 30}, {200, 30});
    Tap(0, {200, 60}, {200, 60});
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_FALSE(dropdown->isExpanded());
}

}  // namespace
}  // namespace engine::test
