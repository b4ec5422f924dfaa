/*
 * Builds interface pieces in code for the example scenes. AddButton combines the other three:
 * PlaceRect makes the rectangle, AddPanel gives it a background and AddLabel puts the text on a
 * child that fills it.
 */
#include "examples/example_ui.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace DrovaneTools::Examples {

engine::RectTransform* PlaceRect(engine::World& world, const char* name, engine::Transform* parent,
                                 engine::Rect at, engine::Vector2 pivot) {
    auto* rt = world.CreateObject(name, parent)->AddComponent<engine::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot(pivot);
    rt->SetSizeDelta({at.width, at.height});
    // The anchored position is where the pivot goes, so the pivot's share of the size is added to
    // keep the rectangle over `at`. With x = 100, width = 200 and pivot 0.5 the position is 200,
    // and the left edge stays at 100.
    rt->SetAnchoredPosition({at.x + at.width * pivot.x, at.y + at.height * pivot.y});
    return rt;
}

engine::Image* AddPanel(engine::RectTransform& rect, engine::Color color, float cornerRadius) {
    auto* image = rect.sceneObject()->AddComponent<engine::Image>();
    image->shape = engine::Image::Shape::RoundedRect;
    image->cornerRadius = cornerRadius;
    image->color = color;
    return image;
}

engine::Text* AddLabel(engine::World& world, const char* name, engine::Transform* parent, const std::string& text,
                       float fontSize) {
    auto* rt = world.CreateObject(name, parent)->AddComponent<engine::RectTransform>();
    rt->Stretch();
    auto* label = rt->sceneObject()->AddComponent<engine::Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->bold = true;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = engine::Color::white;
    label->raycastTarget = false;
    return label;
}

engine::Button* AddButton(engine::World& world, engine::Transform* parent, const std::string& label, engine::Rect at,
                          const ButtonLook& look) {
    // Button, image and rectangle share this one object; the label gets a child of its own.
    engine::RectTransform* rt = PlaceRect(world, label.c_str(), parent, at, look.pivot);
    AddPanel(*rt, look.color, look.cornerRadius);
    auto* button = rt->sceneObject()->AddComponent<engine::Button>();
    AddLabel(world, look.labelName, rt->transform(), label, look.fontSize);
    return button;
}

}  // namespace DrovaneTools::Examples
