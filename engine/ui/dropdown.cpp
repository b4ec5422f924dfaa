/*
 * Runs a dropdown whose open list is built from scene objects on demand and destroyed on closing.
 * Show creates a full-screen blocker and, one sorting step above it, a list with one clickable
 * item per option. A click on an item goes to Pick, one on the blocker to Hide. The handles list_
 * and blocker_ hold the open state, while value_ indexes options and drives the caption.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Open lists draw over every authored canvas.
constexpr int kListSortingOrder = 30000;

// Reuses a RectTransform the object already has, since adding a Canvas may have created one.
RectTransform* AddRect(SceneObject* o) {
    RectTransform* rt = o->GetComponent<RectTransform>();
    return rt ? rt : o->AddComponent<RectTransform>();
}

}  // namespace

void Dropdown::Reflect(TypeBuilder<Dropdown>& t) {
    t.Base<Selectable>()
        .Field("captionText", &Dropdown::captionText)
        .Field("options", &Dropdown::options)
        .Field("itemHeight", &Dropdown::itemHeight)
        .Field("fontSize", &Dropdown::fontSize)
        .Field("listColor", &Dropdown::listColor)
        .Field("itemTextColor", &Dropdown::itemTextColor)
        .Field("selectedItemColor", &Dropdown::selectedItemColor)
        .Field("value", &Dropdown::value_);
    t.Method("SetValue", &Dropdown::SetValue).Method("Show", &Dropdown::Show).Method("Hide", &Dropdown::Hide);
}
SY_REGISTER_TYPE(Dropdown);

void Dropdown::OnEnable() {
    RefreshShownValue();
}

// Closes the list too, because it hangs under the root canvas and would not be disabled along with
// this object.
void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

// Compares after clamping, so listeners hear only real changes. With three options and value 1,
// SetValue(9) stores 2 and raises the event with 2; a second SetValue(9) raises nothing.
void Dropdown::SetValue(int index) {
    const int before = value_;
    SetValueWithoutNotify(index);
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value_ = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& s : texts)
        options.push_back({s});
    RefreshShownValue();
}

// Resets the value without raising onValueChanged.
void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

// The value can be out of range, for example 0 with no options; the caption is then emptied
// instead of indexing past the end.
void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.Get())
        caption->text = value_ >= 0 && value_ < static_cast<int>(options.size())
                            ? options[static_cast<size_t>(value_)].text
                            : std::string();
}

bool Dropdown::isExpanded() const {
    return static_cast<bool>(list_);
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (isExpanded())
        Hide();
    else
        Show();
}

// Does nothing when already open, without options, inactive, or lacking a rectangle or an
// enclosing canvas.
void Dropdown::Show() {
    if (isExpanded() || options.empty() || !IsActiveAndEnabled()) return;
    const RectTransform* self = GetComponent<RectTransform>();
    Canvas* canvas = GetComponentInParent<Canvas>();
    if (!self || !canvas) return;
    Canvas* root = canvas->rootCanvas();
    const float scale = root->scaleFactor();
    World& w = world();

    // Behind the list, over everything else: catches the click that closes it.
    SceneObject* blocker = w.CreateObject("Dropdown Blocker", root->transform());
    Canvas* blockerCanvas = blocker->AddComponent<Canvas>();
    // A nested canvas draws with its parent unless it overrides sorting, so without this the order
    // below would have no effect.
    blockerCanvas->overrideSorting = true;
    blockerCanvas->sortingOrder = kListSortingOrder - 1;
    AddRect(blocker)->Stretch();
    blocker->AddComponent<Image>()->color = Color(0, 0, 0, 0);
    blocker->AddComponent<DropdownBlocker>()->dropdown = this;
    blocker_ = blocker;

    // World positions are in screen pixels; dividing by the root's scale gives the canvas units
    // used to place the list.
    const Rect at = self->WorldRect();
    const float width = at.width / scale;
    const float height = itemHeight * float(options.size());
    const float screenHeight = root->rectTransform()->rect().height;
    float top = at.yMin() / scale;
    // The list hangs below the control unless it would cross the bottom edge and fits above. With
    // a lower edge at 50, an upper edge at 80 and a height of 120, 50 - 120 is negative, so the
    // top becomes 200 and the list spans 80 to 200. If neither side fits, it stays below.
    if (top - height < 0.0f && at.yMax() / scale + height <= screenHeight) top = at.yMax() / scale + height;

    SceneObject* list = w.CreateObject("Dropdown List", root->transform());
    Canvas* listCanvas = list->AddComponent<Canvas>();
    listCanvas->overrideSorting = true;
    listCanvas->sortingOrder = kListSortingOrder;
    RectTransform* listRect = AddRect(list);
    listRect->SetAnchors(Vector2::zero, Vector2::zero);
    // The pivot is the top-left corner, so the anchored position is where that corner goes.
    listRect->SetPivot({0.0f, 1.0f});
    listRect->SetSizeDelta({width, height});
    listRect->SetAnchoredPosition({at.xMin() / scale, top});
    list->AddComponent<Image>()->color = listColor;
    list_ = list;

    for (size_t i = 0; i < options.size(); ++i) {
        SceneObject* item =
            w.CreateObject("Item " + std::to_string(i) + ": " + options[i].text, list->transform());
        RectTransform* r = AddRect(item);
        r->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        r->SetPivot({0.5f, 1.0f});
        r->SetSizeDelta({0.0f, itemHeight});
        // Items stack downwards from the list's top edge: at a height of 30, item 2 sits at -60.
        r->SetAnchoredPosition({0.0f, -itemHeight * float(i)});
        Image* background = item->AddComponent<Image>();
        background->color = static_cast<int>(i) == value_ ? selectedItemColor : Color(0, 0, 0, 0);
        auto* entry = item->AddComponent<DropdownItem>();
        entry->dropdown = this;
        entry->index = static_cast<int>(i);

        SceneObject* label = w.CreateObject("Label", item->transform());
        RectTransform* lr = AddRect(label);
        lr->Stretch();
        lr->SetOffsetMin({10.0f, 0.0f});
        lr->SetOffsetMax({-10.0f, 0.0f});
        Text* text = label->AddComponent<Text>();
        text->text = options[i].text;
        text->fontSize = fontSize;
        text->color = itemTextColor;
        text->alignment = TextAnchor::MiddleLeft;
        text->wrap = false;
    }
    // Lays out the new objects now instead of leaving them unplaced until the frame's UI point.
    Canvas::ForceUpdateCanvases();
}

// Can be called with nothing open, since null handles are skipped.
void Dropdown::Hide() {
    // Hidden at once: destruction waits for the end of the frame and must not catch touches.
    for (SceneObject* o : {list_.Get(), blocker_.Get()}) {
        if (!o) continue;
        o->SetActive(false);
        world().Destroy(o);
    }
    // Clearing the handles makes isExpanded false at once, so Show can build a new list before the
    // old one is destroyed.
    list_.Reset();
    blocker_.Reset();
}

// Closes before notifying, so a listener that reopens the dropdown does not have its new list
// closed again.
void Dropdown::Pick(int index) {
    Hide();
    SetValue(index);
}

void DropdownItem::OnPointerClick(const PointerEventData&) {
    if (Dropdown* d = dropdown.Get()) d->Pick(index);
}

void DropdownBlocker::OnPointerClick(const PointerEventData&) {
    if (Dropdown* d = dropdown.Get()) d->Hide();
}

}  // namespace engine
