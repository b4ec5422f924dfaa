/*
 * Draws an image as a single quad with an optional sprite, shape and partial fill. The texture
 * comes either from the sprite name, loaded on demand through a cache shared by all images, or
 * from code through SetTexture; fromCode_ records which one rules. Populate reads the fields on
 * each call, so changes to them show at the next draw.
 */
#include "engine/ui/image.h"

#include <map>

#include "engine/core/log.h"
#include "engine/platform/asset_folder.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Sprites are shared by name for the whole run; a file that cannot be read is reported once, naming
// the first image that wanted it. Missing files are already reported when the data is loaded.
std::shared_ptr<Texture> LoadSprite(const std::string& name, const Image& image) {
    static std::map<std::string, std::shared_ptr<Texture>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    std::string error;
    std::shared_ptr<Texture> texture = Texture::LoadFile(AssetFolder::File(name), error);
    if (!texture)
        Log::Error(
            "Image on \"" + image.GetName() + "\": field sprite: \"" + name + "\" cannot be loaded: " + error,
            &image);
    // A failed load is stored as null too, so later requests end at the lookup above without
    // reading the file or logging again. Entries are not removed, so the cache keeps its textures
    // alive.
    cache.emplace(name, texture);
    return texture;
}

}  // namespace

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Attr("assetFile", "sprite")
        .Field("shape", &Image::shape)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("ringThickness", &Image::ringThickness)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Attr("range", {0, 1})
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);
}
SY_REGISTER_TYPE(Image);

const std::shared_ptr<Texture>& Image::texture() const {
    // Comparing names catches direct writes to the public sprite field, and loads once per change.
    if (!fromCode_ && loaded_ != sprite) {
        loaded_ = sprite;
        texture_ = sprite.empty() ? nullptr : LoadSprite(sprite, *this);
    }
    return texture_;
}

void Image::SetTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    // Stops texture() from replacing this one by the named sprite, even when the name changes
    // later.
    fromCode_ = true;
}

void Image::SetSprite(std::string name) {
    sprite = std::move(name);
    fromCode_ = false;
    // Forgetting the old name forces a lookup even if the same name is set again after SetTexture.
    // An empty name then matches at once and leaves the texture null.
    loaded_.clear();
    texture_.reset();
    (void)texture();
}

void Image::Populate(UiDrawContext& ctx) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    Quad q;
    q.local = rt->rect();
    q.color = DrawColor(ctx.alpha);
    // Leaving on a zero size also protects the divisions by height and aspect below.
    if (q.color.a <= 0.0f || q.local.width == 0.0f || q.local.height == 0.0f) return;
    q.texture = texture();
    if (q.texture && preserveAspect && q.texture->height() > 0) {
        // Fit the sprite inside the rectangle without stretching it.
        const float aspect = float(q.texture->width()) / float(q.texture->height());
        // A 200 x 100 sprite has aspect 2; in a 100 x 100 rectangle the ratio 1 is smaller, so the
        // height becomes 50 and the result stays centred.
        const Vector2 c = q.local.center();
        float w = q.local.width, h = q.local.height;
        if (w / h > aspect)
            w = h * aspect;
        else
            h = w / aspect;
        q.local = Rect(c.x - w * 0.5f, c.y - h * 0.5f, w, h);
    }
    // Cast by number, so the values of Shape must stay in step with ShapeKind.
    q.shape = static_cast<ShapeKind>(static_cast<int>(shape));
    q.cornerRadius = cornerRadius;
    q.thickness = ringThickness;
    // A Simple image keeps the quad's defaults, no fill method and an amount of 1, whatever the
    // fill fields hold.
    if (type == Type::Filled) {
        q.fillAmount = Mathf::Clamp01(fillAmount);
        if (q.fillAmount <= 0.0f) return;
        // Inside this class FillMethod means the nested enum, so the renderer's own needs the
        // engine:: prefix.
        switch (fillMethod) {
            case FillMethod::Horizontal:
                q.fill = engine::FillMethod::Horizontal;
                break;
            case FillMethod::Vertical:
                q.fill = engine::FillMethod::Vertical;
                break;
            case FillMethod::Radial360:
                q.fill = engine::FillMethod::Radial360;
                break;
        }
        q.fillOrigin = fillOrigin;
        q.fillClockwise = fillClockwise;
    }
    AddQuad(ctx.list, q);
}

}  // namespace engine
