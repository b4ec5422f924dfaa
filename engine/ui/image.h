#pragma once

#include <memory>
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

// A coloured rectangle, a sprite, or one of the shapes the sprite shader draws antialiased
// (rounded rectangle, ellipse, ring, soft disc, star), optionally filled part way (horizontally,
// vertically or radially, for progress bars and pie timers).
class Image final : public Graphic {
public:
    enum class Shape { Rectangle = 0, RoundedRect = 1, Ellipse = 2, Ring = 3, SoftDisc = 4, Star = 5 };
    enum class Type { Simple = 0, Filled = 1 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
    // Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: Bottom, Right, Top, Left.
    enum class Origin { Left = 0, Right = 1 };

    std::string sprite;  // a PNG under the asset folder ("ui/knob.png"); empty: none
    Shape shape = Shape::Rectangle;
    float cornerRadius = 0.0f;   // RoundedRect, in rectangle units
    float ringThickness = 4.0f;  // Ring, in rectangle units
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;  // 0..1
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // The loaded sprite, or the one set from code; null without one.
    const std::shared_ptr<Texture>& texture() const;
    void SetTexture(std::shared_ptr<Texture> texture);
    void SetSprite(std::string name);

    void Populate(UiDrawContext& ctx) override;

    static void Reflect(TypeBuilder<Image>& t);

    friend void ReflectEnum(EnumBuilder<Shape>& e) {
        e.Value("Rectangle", Shape::Rectangle)
            .Value("RoundedRect", Shape::RoundedRect)
            .Value("Ellipse", Shape::Ellipse)
            .Value("Ring", Shape::Ring)
            .Value("SoftDisc", Shape::SoftDisc)
            .Value("Star", Shape::Star);
    }
    friend void ReflectEnum(EnumBuilder<Type>& e) {
        e.Value("Simple", Type::Simple).Value("Filled", Type::Filled);
    }
    friend void ReflectEnum(EnumBuilder<FillMethod>& e) {
        e.Value("Horizontal", FillMethod::Horizontal)
            .Value("Vertical", FillMethod::Vertical)
            .Value("Radial360", FillMethod::Radial360);
    }

private:
    mutable std::shared_ptr<Texture> texture_;
    mutable std::string loaded_;  // the sprite name texture_ came from
    mutable bool fromCode_ = false;
};

}  // namespace engine
