/*
 * Holds what drawn UI elements share: the final colour, the pointer test and the building of a
 * quad. AddQuad moves a rectangle from local units through the object's matrix and packs shape and
 * fill data into its four vertices.
 */
#include "engine/ui/graphic.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

// Factors multiply per channel: alpha 0.8 with tint alpha 0.5 and group alpha 0.5 gives 0.2.
Color Graphic::DrawColor(float groupAlpha) const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * groupAlpha};
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

void Graphic::AddQuad(SpriteList& list, const Quad& q) const {
    const Matrix4x4 m = transform()->localToWorldMatrix();
    const Vector2 center = q.local.center();
    const float hw = q.local.width * 0.5f, hh = q.local.height * 0.5f;
    SpriteVertex v;
    v.color = q.color.ToRGBA8();
    v.params[0] = hw;
    v.params[1] = hh;
    v.params[2] = q.cornerRadius;
    v.params[3] = q.thickness;
    v.extra[0] = static_cast<float>(q.shape);
    v.extra[1] = q.fillAmount;
    // Three values share one float: origin 3 clockwise adds 12 + 16 to the method. They stay
    // separable only while method and origin are each within 0..3.
    v.extra[2] = static_cast<float>(static_cast<int>(q.fill) + 4 * q.fillOrigin + (q.fillClockwise ? 16 : 0));
    SpriteVertex corners[4] = {v, v, v, v};
    // The four arrays share one corner order and must change together.
    const float xs[4] = {q.local.xMin(), q.local.xMin(), q.local.xMax(), q.local.xMax()};
    const float ys[4] = {q.local.yMin(), q.local.yMax(), q.local.yMax(), q.local.yMin()};
    const float us[4] = {q.uv.xMin(), q.uv.xMin(), q.uv.xMax(), q.uv.xMax()};
    const float vs[4] = {q.uv.yMin(), q.uv.yMax(), q.uv.yMax(), q.uv.yMin()};
    for (int i = 0; i < 4; ++i) {
        Vector3 p = m.MultiplyPoint3x4(Vector3(xs[i], ys[i], 0.0f));
        p.z = 0.0f;  // the overlay is flat; depth order is draw order
        corners[i].position = p;
        corners[i].uv = {us[i], vs[i]};
        // Taken before the matrix, so it matches the half sizes in params: a width of 100 runs
        // from -50 to 50.
        corners[i].local = {xs[i] - center.x, ys[i] - center.y};
    }
    list.AddQuad(q.texture, corners);
}

}  // namespace engine
