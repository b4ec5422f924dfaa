/*
 * Ties one named field of a target component to a widget that shows and edits it. The field is
 * found by name through the type registry at each access, so reads and writes go to the live
 * component, while value keeps the last known content for when there is no target. Watch and
 * UnWatch move the widget to a strip on screen and back, with watching_ guarding the saved layout.
 * Tick keeps the label current and removes the widget once its target has gone stale.
 */
#include "toolkit/tessel/agent.h"

#include <cmath>
#include <limits>

#include "engine/platform/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "toolkit/effects/size_animation.h"
#include "toolkit/tessel/minion.h"
#include "toolkit/tessel/settings.h"
#include "toolkit/tessel/tessel_gui.h"

namespace DrovaneTools::Tessel {
namespace {

// Rounds halves away from zero (2.5 gives 3, -2.5 gives -3) and clamps to the range of int. The
// limits are tested before the cast because converting an out-of-range value would not give a
// usable result; NaN becomes 0.
int NearestInt(float v) {
    if (std::isnan(v)) return 0;
    constexpr float kMax = 2147483520.0f;  // the largest float below 2^31
    if (v >= kMax) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(std::lround(v));
}

}  // namespace

bool Agent::Valid() const {
    return target.Get() != nullptr;
}

const engine::FieldInfo* Agent::Field() const {
    engine::Component* t = target.Get();
    if (!t) return nullptr;
    const engine::TypeInfo* type = engine::TypeRegistry::FindFor(*t);
    // Null when the target is gone, its type is not registered or it has no field of this name;
    // callers must check.
    return type ? type->FindField(field) : nullptr;
}

TesselGUI* Agent::Gui() const {
    Minion* block = manager.Get();
    return block ? block->manager.Get() : nullptr;
}

void Agent::Load() {
    if (watchButton) {
        watchButton->sceneObject()->SetActive(Valid());
        SetWatchButton(false);
    }
    if (noon) noon->text = field;
}

void Agent::SetWatchButton(bool watchingNow) {
    if (!watchButton) return;
    // Clears the old handler first, so that a click runs either Watch or UnWatch, not both.
    watchButton->onClick.RemoveAllListeners();
    if (watchingNow)
        watchButton->onClick.AddListener({this, [this] { UnWatch(); }});
    else
        watchButton->onClick.AddListener({this, [this] { Watch(); }});
    const TesselGUI* gui = Gui();
    const Settings* settings = gui ? gui->settings.Get() : nullptr;
    // The handler is already in place here, so without settings the button still works and only
    // its look stays as it was.
    if (!settings) return;
    if (watchButtonBack) watchButtonBack->color = watchingNow ? settings->back : settings->forward;
    if (watchButtonIcon) watchButtonIcon->SetSprite(watchingNow ? settings->close : settings->focus);
}

void Agent::Watch() {
    TesselGUI* gui = Gui();
    if (!gui || !self || watching_) return;
    // When Focus refuses, nothing has been changed yet, so the widget stays as it was and can be
    // tried again.
    if (!gui->Focus(self.Get())) return;
    watching_ = true;
    SetWatchButton(true);
    // Saved before the strip layout overwrites them; UnWatch puts them back.
    pAnchorMin = self->anchorMin();
    pAnchorMax = self->anchorMax();
    pOffsetMin = self->offsetMin();
    pOffsetMax = self->offsetMax();
    pPivot = self->pivot();
    pSize = self->sizeDelta();
    // A strip along the bottom of the screen.
    self->SetPivot({0.5f, 0.0f});
    self->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    // With both anchors on the bottom edge, the offsets leave a margin of 25 at the sides and
    // below, and a height of 225 - 25 = 200.
    self->SetOffsetMin({25.0f, 25.0f});
    self->SetOffsetMax({-25.0f, 225.0f});
}

void Agent::UnWatch() {
    TesselGUI* gui = Gui();
    if (!watching_) return;
    // Cleared before UnFocus, so a nested call to UnWatch returns at once.
    watching_ = false;
    if (gui) gui->UnFocus();
    SetWatchButton(false);
    if (self) {
        self->SetAnchors(pAnchorMin, pAnchorMax);
        self->SetPivot(pPivot);
        self->SetSizeDelta(pSize);
        self->SetOffsetMin(pOffsetMin);
        self->SetOffsetMax(pOffsetMax);
    }
    pOffsetMin = pOffsetMax = pAnchorMin = pAnchorMax = pPivot = pSize = engine::Vector2();
}

void Agent::Write(AgentValue v) {
    engine::Component* t = target.Get();
    const engine::FieldInfo* f = Field();
    if (!t || !f) return;
    // An Int field given a float gets the nearest whole number, so 2.6 is written, compared and
    // kept as 3.
    if (f->type->kind() == engine::FieldKind::Int && std::holds_alternative<float>(v))
        v = NearestInt(std::get<float>(v));
    AgentValues::Write(*t, *f, v);
    // The animation plays only when the content differs from the last known value, so writing the
    // same value again does not replay it.
    if (v != value) {
        if (sizeAnim) sizeAnim->Play(true);
        value = std::move(v);
    }
}

void Agent::Edit(AgentValue v) {
    // Stored before writing, so the edit is kept even when Write returns early for want of a
    // target or field, and Value can still report it. An edit that Write does not convert then
    // equals value and plays no animation.
    value = std::move(v);
    Write(value);
    if (onEdit) onEdit();
}

AgentValue Agent::Value() const {
    engine::Component* t = target.Get();
    const engine::FieldInfo* f = Field();
    if (t && f) return AgentValues::Read(*t, *f);
    return value;
}

void Agent::Tick() {
    if (Valid()) {
        if (noon) noon->text = field;
        return;
    }
    // A missing target alone is not enough: the widget stays unless the handle is stale and the
    // agent is not linked.
    if (!target.IsStale() || linked) return;
    if (TesselGUI* gui = Gui()) {
        gui->Destroy(this);
    } else {
        world().Destroy(sceneObject());
    }
}

void Agent::Reflect(engine::TypeBuilder<Agent>& t) {
    // Only the widget's own parts are listed; target, field and value are not registered here.
    t.Field("self", &Agent::self)
        .Field("sizeAnim", &Agent::sizeAnim)
        .Field("watchButton", &Agent::watchButton)
        .Field("watchButtonBack", &Agent::watchButtonBack)
        .Field("watchButtonIcon", &Agent::watchButtonIcon)
        .Field("noon", &Agent::noon);
}

SY_REGISTER_TYPE(Agent);

}  // namespace DrovaneTools::Tessel
