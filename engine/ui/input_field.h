#pragma once

#include <string>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Graphic;
class Text;

// A one-line text box. A press selects it (keyboard focus); typed text and editing keys then
// arrive through the event system. The text component shows the text with a blinking caret while
// focused; the placeholder shows while the text is empty.
class InputField final : public Selectable,
                         public IPointerClickHandler,
                         public ISelectHandler,
                         public ITextInputHandler {
public:
    enum class ContentType { Standard = 0, IntegerNumber = 1, DecimalNumber = 2 };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // characters (not bytes); 0: none
    bool readOnly = false;
    float caretBlinkRate = 0.85f;         // blinks per second
    UiEvent<std::string> onValueChanged;  // after every edit
    UiEvent<std::string> onEndEdit;       // when focus leaves or the edit is submitted

    const std::string& text() const { return text_; }
    void SetText(std::string value);  // raises onValueChanged on change
    void SetTextWithoutNotify(std::string value);
    bool isFocused() const { return focused_; }
    int caretPosition() const { return caret_; }  // in bytes, always on a character boundary

    void ActivateInputField();    // takes the keyboard focus
    void DeactivateInputField();  // gives it up (raises onEndEdit)

    void OnPointerClick(const PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(std::string_view utf8) override;
    void OnEditKey(EditKey key) override;

    static void Reflect(TypeBuilder<InputField>& t);

    friend void ReflectEnum(EnumBuilder<ContentType>& e) {
        e.Value("Standard", ContentType::Standard)
            .Value("IntegerNumber", ContentType::IntegerNumber)
            .Value("DecimalNumber", ContentType::DecimalNumber);
    }

protected:
    void OnEnable() override;
    void Start() override { Show(); }  // fields set after enabling (from code) show too
    void OnDisable() override;
    void Update() override;

private:
    bool Accepts(std::string_view candidate) const;
    void Changed();
    void Show();

    std::string text_;
    int caret_ = 0;
    bool focused_ = false;
    float blinkStart_ = 0.0f;
};

}  // namespace engine
