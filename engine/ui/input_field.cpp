/*
 * Edits one line of UTF-8 text held in text_, with caret_ as a byte offset into it and focused_ as
 * the gate for typing and keys. Focus normally goes through the event system, while OnSelect and
 * OnDeselect are what flip focused_. User edits end in Changed, which restarts the blink, redraws
 * and then notifies; text set from code bypasses that path and its input checks. Show builds what
 * the label displays from this state, so it must run after each change to it.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

bool IsContinuation(unsigned char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so the top two bits decide: 0xA9 & 0xC0 is
    // 0x80, while a lead byte such as 0xC3 gives 0xC0.
    return (c & 0xC0) == 0x80;
}

int CountCharacters(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        n += IsContinuation(c) ? 0 : 1;
    return n;
}

}  // namespace

void InputField::Reflect(TypeBuilder<InputField>& t) {
    t.Base<Selectable>()
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("contentType", &InputField::contentType)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("readOnly", &InputField::readOnly)
        .Field("caretBlinkRate", &InputField::caretBlinkRate)
        .Field("text", &InputField::text_);
    t.Method("SetText", &InputField::SetText);
}
SY_REGISTER_TYPE(InputField);

void InputField::OnEnable() {
    // Reflection binds "text" straight to text_, bypassing the setters that place the caret, so it
    // is put at the end here.
    caret_ = static_cast<int>(text_.size());
    Show();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (focused_) DeactivateInputField();
}

void InputField::Update() {
    if (focused_) Show();  // the caret blinks
}

// Judges the whole text as it would be after the edit, not just the typed part. Unfinished numbers
// such as "-" or "." pass, since the user has to type through them. For DecimalNumber, "-1.5"
// passes and "1.5.2" fails at its second dot; IntegerNumber already fails at the first.
bool InputField::Accepts(std::string_view s) const {
    if (characterLimit > 0 && CountCharacters(s) > characterLimit) return false;
    if (contentType == ContentType::Standard) return true;
    bool dot = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') continue;
        if (c == '-' && i == 0) continue;
        if (c == '.' && contentType == ContentType::DecimalNumber && !dot) {
            dot = true;
            continue;
        }
        return false;
    }
    return true;
}

void InputField::SetText(std::string value) {
    // Equal text returns before anything changes: the caret stays put and listeners are not
    // called, so a listener that writes the same value back does not loop.
    if (value == text_) return;
    SetTextWithoutNotify(std::move(value));
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string value) {
    text_ = std::move(value);
    // The old offset could lie past the end of the new text or inside one of its characters; the
    // end is a valid position for any text.
    caret_ = static_cast<int>(text_.size());
    Show();
}

void InputField::Changed() {
    blinkStart_ = Time::unscaledTime();  // the caret shows right after an edit
    // The label is refreshed before listeners run, so they find it matching text_.
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (EventSystem* es = EventSystem::current())
        es->SetSelected(this);
    else
        OnSelect();
}

void InputField::DeactivateInputField() {
    EventSystem* es = EventSystem::current();
    // Clears the selection only when this field holds it, so another control's focus is left
    // alone.
    if (es && es->currentSelected() == this)
        es->SetSelected(nullptr);
    else if (focused_)
        OnDeselect();
}

void InputField::OnPointerClick(const PointerEventData&) {
    // The press already selected it; a click on a field that lost focus by code takes it back.
    if (!focused_ && IsInteractable()) ActivateInputField();
}

void InputField::OnSelect() {
    // A field that refuses focus here keeps focused_ false, so a later OnDeselect raises no
    // onEndEdit.
    if (!IsInteractable()) return;
    focused_ = true;
    caret_ = static_cast<int>(text_.size());
    blinkStart_ = Time::unscaledTime();
    Show();
}

void InputField::OnDeselect() {
    if (!focused_) return;
    // Cleared before the event, so a listener that deactivates the field again cannot raise
    // onEndEdit twice.
    focused_ = false;
    Show();
    onEndEdit.Invoke(text_);
}

void InputField::OnTextInput(std::string_view utf8) {
    if (!focused_ || readOnly) return;
    std::string typed;
    // The cast matters where char is signed: bytes of multi-byte characters would be negative and
    // be dropped as control codes.
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) typed += c;  // one line, no control codes
    if (typed.empty()) return;
    std::string candidate = text_;
    candidate.insert(static_cast<size_t>(caret_), typed);
    // Input is taken whole or not at all: with a limit of 5 and "abcd" present, pasting "xy"
    // inserts nothing rather than just the "x".
    if (!Accepts(candidate)) return;
    text_ = std::move(candidate);
    caret_ += static_cast<int>(typed.size());
    Changed();
}

void InputField::OnEditKey(EditKey key) {
    if (!focused_) return;
    const int size = static_cast<int>(text_.size());
    // Steps back at least one byte, then over continuation bytes to a character's start. In "aé",
    // which is 3 bytes, offset 3 goes through 2 to 1.
    auto previous = [&](int i) {
        do
            --i;
        while (i > 0 && IsContinuation(static_cast<unsigned char>(text_[static_cast<size_t>(i)])));
        return i < 0 ? 0 : i;
    };
    // The mirror of previous: in "aé", offset 1 passes the continuation byte at 2 and stops at 3,
    // the end.
    auto next = [&](int i) {
        do
            ++i;
        while (i < size && IsContinuation(static_cast<unsigned char>(text_[static_cast<size_t>(i)])));
        return i > size ? size : i;
    };
    switch (key) {
        case EditKey::Backspace:
            if (readOnly || caret_ == 0) return;
            {
                const int from = previous(caret_);
                text_.erase(static_cast<size_t>(from), static_cast<size_t>(caret_ - from));
                caret_ = from;
            }
            Changed();
            return;
        case EditKey::Delete:
            if (readOnly || caret_ >= size) return;
            // The caret stays where it is, as the following text moves up to it.
            text_.erase(static_cast<size_t>(caret_), static_cast<size_t>(next(caret_) - caret_));
            Changed();
            return;
        case EditKey::Left:
            caret_ = caret_ > 0 ? previous(caret_) : 0;
            break;
        case EditKey::Right:
            caret_ = caret_ < size ? next(caret_) : size;
            break;
        case EditKey::Home:
            caret_ = 0;
            break;
        case EditKey::End:
            caret_ = size;
            break;
        case EditKey::Submit:
            DeactivateInputField();
            return;
    }
    // Only caret moves get here. They restart the blink so the caret stays visible while it
    // travels, but raise no onValueChanged.
    blinkStart_ = Time::unscaledTime();
    Show();
}

void InputField::Show() {
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty() && !focused_);
    Text* t = textComponent.Get();
    if (!t) return;
    t->wrap = false;  // one line: long text runs on rather than breaking
    // The caret shows in the first half of each blink. At a rate of 0.85, 0.5 s gives phase 0.425
    // (shown) and 1 s gives 0.85 (hidden); a rate of zero or less keeps it steady.
    const float phase =
        caretBlinkRate > 0.0f ? std::fmod((Time::unscaledTime() - blinkStart_) * caretBlinkRate, 1.0f) : 0.0f;
    if (focused_ && phase < 0.5f) {
        // The caret mark goes into a copy, so it never reaches text_ or the listeners.
        std::string shown = text_;
        shown.insert(static_cast<size_t>(caret_), "|");
        t->text = std::move(shown);
    } else {
        t->text = text_;
    }
}

}  // namespace engine
