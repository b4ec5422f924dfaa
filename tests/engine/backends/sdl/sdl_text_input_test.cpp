/*
 * Checks that SDL text and key events edit the input field that has the focus. The fixture builds
 * a canvas with one InputField and records what its onEndEdit sends. The test then types, deletes
 * and confirms, while a hook on EventSystem notes when text input is switched on and off.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_text_input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

class SdlTextInputTest : public UiTest {
protected:
    SdlTextInputTest() {
        Canvas* canvas = MakeCanvas("Canvas");
        RectTransform* box = MakeBox("Field", canvas->sceneObject(), {200, 200}, {200, 40});
        box->sceneObject()->AddComponent<Image>();
        field = box->sceneObject()->AddComponent<InputField>();
        field->textComponent =
            MakeRect("Text", field->sceneObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                ->sceneObject()
                ->AddComponent<Text>();
        field->onEndEdit.AddListener([this](std::string s) { ended.push_back(s); });
        world->Tick(kUiDt);
    }
    InputField* field;
    std::vector<std::string> ended;
};

TEST_F(SdlTextInputTest, KeyboardEventsReachTheFocusedField) {
    // The hook's lambda captures nothing, so it can reach this list only because it is static. A
    // static also keeps its content between runs in one process, hence the clear.
    static std::vector<bool> keyboard;
    keyboard.clear();
    EventSystem::SetTextInputHook([](bool on) { keyboard.push_back(on); });
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::strcpy(typed.text.text, "42");
    SDL_Event backspace{};
    backspace.type = SDL_KEYDOWN;
    backspace.key.keysym.sym = SDLK_BACKSPACE;
    SDL_Event enter = backspace;
    enter.key.keysym.sym = SDLK_RETURN;

    EXPECT_FALSE(SdlTextInput::HandleEvent(typed)) << "no field has the focus";
    // The tap gives the field the focus; the same typed event was refused before it.
    Tap(0, {200, 200}, {200, 200});
    EXPECT_TRUE(SdlTextInput::HandleEvent(typed));
    EXPECT_TRUE(SdlTextInput::HandleEvent(backspace));
    EXPECT_EQ(field->text(), "4");
    // Return ends the editing: the focus goes, onEndEdit sends the remaining "4", and the hook is
    // told false.
    EXPECT_TRUE(SdlTextInput::HandleEvent(enter));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"4"}));
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false}));
    // The hook is set on the class and not on an object of this test, so it has to be removed here
    // or it would stay for later tests.
    EventSystem::SetTextInputHook(nullptr);
}

}  // namespace
}  // namespace engine::test
