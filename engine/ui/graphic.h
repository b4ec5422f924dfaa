#pragma once

#include <memory>

#include "engine/data/reflection.h"
#include "engine/math/math.h"
#include "engine/render/render_frame.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class RectTransform;

// What a graphic needs to add its quads to the overlay.
struct UiDrawContext {
    SpriteList& list;
    float alpha = 1.0f;  // the combined alpha of the canvas groups above
};

// Base of everything drawn on a canvas. A graphic with raycastTarget catches the pointer over its
// rectangle (even when fully transparent: an invisible full-screen image blocks touches).
class Graphic : public UIBehaviour {
public:
    Color color = Color::white;
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The colour drawn: colour x the tint a selectable sets x the groups' alpha.
    Color DrawColor(float groupAlpha) const;
    void SetTint(const Color& tint) { tint_ = tint; }
    const Color& tint() const { return tint_; }

    // True when the screen point lies on this graphic (its rectangle by default).
    virtual bool Raycast(Vector2 screenPoint) const;
    virtual void Populate(UiDrawContext& ctx) = 0;

    static void Reflect(TypeBuilder<Graphic>& t);

protected:
    // One quad over `local` (in this graphic's rectangle units), carrying the shape and fill data
    // the sprite shader reads.
    struct Quad {
        Rect local;
        Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
        Color color = Color::white;
        ShapeKind shape = ShapeKind::Textured;
        float cornerRadius = 0.0f;
        float thickness = 0.0f;
        FillMethod fill = FillMethod::None;
        float fillAmount = 1.0f;
        int fillOrigin = 0;
        bool fillClockwise = true;
        std::shared_ptr<Texture> texture;  // null: white
    };
    void AddQuad(SpriteList& list, const Quad& quad) const;

private:
    Color tint_ = Color::white;
};

}  // namespace engine
