#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/scene/world.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

// The few UI pieces every example scene builds in code: rectangles placed in canvas pixels, rounded
// panels, labels and labelled buttons.
namespace DrovaneTools::Examples {

// A rectangle anchored at the parent's bottom-left corner and covering `at` (pixels); `pivot` is
// the point it scales and turns about.
engine::RectTransform* PlaceRect(engine::World& world, const char* name, engine::Transform* parent,
                                 engine::Rect at, engine::Vector2 pivot = {0, 0});
// A rounded image on the rectangle.
engine::Image* AddPanel(engine::RectTransform& rect, engine::Color color, float cornerRadius);
// A bold, white, centred label filling its parent; it never takes a touch from what it sits on.
engine::Text* AddLabel(engine::World& world, const char* name, engine::Transform* parent, const std::string& text,
                       float fontSize);

struct ButtonLook {
    engine::Color color;
    float cornerRadius = 12.0f;
    float fontSize = 19.0f;
    engine::Vector2 pivot{0, 0};
    const char* labelName = "Label";
};
// A rounded panel with a centred label and a Button, named after its label.
engine::Button* AddButton(engine::World& world, engine::Transform* parent, const std::string& label, engine::Rect at,
                          const ButtonLook& look);

}  // namespace DrovaneTools::Examples
