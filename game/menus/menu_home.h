#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "toolkit/menu_manager/menu.h"
#include "toolkit/tween_animations/do_fade.h"

namespace StorageYard::Menus {

// The home overlay shown over the yard during play, with the first-time hint on how to move; the
// hint fades out the first time the player touches the screen.
class MenuHome : public DrovaneTools::Menus::Menu {
public:
    engine::Ref<DrovaneTools::TweenAnimations::DOFade> moveFtueHide;

    // The live instance; created through the menu manager when there is none and a manager exists.
    static MenuHome* Instance();
    bool MoveFtueHidden() const { return moveFtueHidden; }

    static void Reflect(engine::TypeBuilder<MenuHome>& t);

protected:
    void OnShowStart() override {}
    void OnShowEnd() override {}
    void OnHideStart() override {}
    void OnHideEnd() override {}

    void OnCreate() override;
    void Update() override { CheckHideMoveFTUE(); }

private:
    void CheckHideMoveFTUE();

    bool moveFtueHidden = false;  // this run only
    static inline engine::Ref<MenuHome> m_instance;
};

}  // namespace StorageYard::Menus
