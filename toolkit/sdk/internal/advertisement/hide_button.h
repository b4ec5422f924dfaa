#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace Drovane::Internal::Advertisement {

// The close button of the preview overlay: it takes HideTimer seconds to become clickable, its ring
// (HideImage, a radial fill) filling meanwhile, as real ads keep their close button back.
class HideButton final : public engine::Component {
public:
    float HideTimer = 0.0f;
    engine::Ref<engine::Image> HideImage;
    engine::Event<> OnHideButtonClicked;

    // Seconds since the overlay came up, up to HideTimer.
    float Elapsed() const { return _initialTimer; }
    bool Clickable() const;

    static void Reflect(engine::TypeBuilder<HideButton>& t);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Clicked();

    float _initialTimer = 0.0f;
    engine::Ref<engine::Button> _hideButton;
};

}  // namespace Drovane::Internal::Advertisement
