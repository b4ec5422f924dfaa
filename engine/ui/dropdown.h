#pragma once

#include <string>
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Text;
class RectTransform;

// Picks one of a list of options. A click opens the list under the control (above it when there
// is no room below), drawn over everything; a click on an option picks it, a click anywhere else
// closes the list.
class Dropdown final : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        static void Reflect(TypeBuilder<OptionData>& t) { t.Field("text", &OptionData::text); }
    };

    Ref<Text> captionText;  // shows the chosen option
    std::vector<OptionData> options;
    float itemHeight = 40.0f;  // canvas units
    float fontSize = 20.0f;
    Color listColor{0.15f, 0.15f, 0.18f, 0.97f};
    Color itemTextColor = Color::white;
    Color selectedItemColor{0.3f, 0.45f, 0.8f, 1.0f};
    UiEvent<int> onValueChanged;

    int value() const { return value_; }
    void SetValue(int index);  // clamped to the options; raises onValueChanged on change
    void SetValueWithoutNotify(int index);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool isExpanded() const;

    void OnPointerClick(const PointerEventData& e) override;

    static void Reflect(TypeBuilder<Dropdown>& t);

protected:
    void OnEnable() override;
    void Start() override { RefreshShownValue(); }  // fields set after enabling (from code) show too
    void OnDisable() override;

private:
    friend class DropdownItem;
    void Pick(int index);

    int value_ = 0;
    Ref<SceneObject> list_;
    Ref<SceneObject> blocker_;
};

// One entry of an open dropdown's list (made by the dropdown, not authored).
class DropdownItem final : public UIBehaviour, public IPointerClickHandler {
public:
    Ref<Dropdown> dropdown;
    int index = 0;
    void OnPointerClick(const PointerEventData& e) override;
};

// The full-screen catcher behind an open dropdown's list: a click on it closes the list.
class DropdownBlocker final : public UIBehaviour, public IPointerClickHandler {
public:
    Ref<Dropdown> dropdown;
    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine
