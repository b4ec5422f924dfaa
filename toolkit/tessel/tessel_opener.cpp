/*
 * Polls input each frame to toggle the inspector panel, which Build creates from the template on
 * first use. Until then a listener queues log messages in `earlier_`, and Build hands them to the
 * new panel. Tap detection gathers its state over several frames and gives its answer when the
 * last finger lifts.
 */
#include "toolkit/tessel/tessel_opener.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/data/object_template.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "toolkit/tessel/tessel_gui.h"

namespace DrovaneTools::Tessel {

void TesselOpener::OnEnable() {
    if (gui || logListener_) return;
    logListener_ = engine::Log::AddListener([this](const engine::LogEntry& entry) {
        earlier_.push_back({entry.type, entry.message, engine::Clock::Get().LocalNow()});
        if (earlier_.size() > TesselGUI::kMaxLogLines) earlier_.pop_front();
    });
}

void TesselOpener::OnDisable() {
    if (logListener_) engine::Log::RemoveListener(logListener_);
    logListener_ = 0;
}

void TesselOpener::Update() {
    // Called before the key test, so that the gesture state advances every frame, also when F1 is
    // pressed.
    const bool tapped = ThreeFingerTap();
    if (!engine::Input::GetKeyDown(engine::Key::F1) && !tapped) return;
    if (gui)
        gui->Toggle();
    else
        Open();
}

bool TesselOpener::Open() {
    if (!gui && !Build()) return false;
    if (!gui->shown) gui->Show();
    return true;
}

bool TesselOpener::Build() {
    const engine::ObjectTemplate* from = panel.Get();
    if (!from) {
        engine::Log::Error("[Tessel] There is no panel to open", this);
        return false;
    }
    // From here the panel hears the log itself.
    OnDisable();
    engine::SceneObject* root = from->Instantiate();
    gui = root ? root->GetComponent<TesselGUI>() : nullptr;
    if (!gui) {
        if (root) world().Destroy(root);
        engine::Log::Error("[Tessel] The panel template \"" + from->GetName() + "\" has no TesselGUI", this);
        // `gui` is null again, so listening resumes, with the queue still intact.
        OnEnable();
        return false;
    }
    // Newest first, since each call puts its line below all others: A, B, C queued are added as C,
    // B, A and read that way from the top.
    for (auto it = earlier_.rbegin(); it != earlier_.rend(); ++it)
        gui->AddEarlierLogLine(it->type, it->message, it->at);
    earlier_.clear();
    return true;
}

bool TesselOpener::ThreeFingerTap() {
    if (!fingers_.empty()) since_ += engine::Time::unscaledDeltaTime();
    int down = 0;
    for (const engine::Touch& t : engine::Input::touches()) {
        if (t.IsDown()) ++down;
        if (t.phase == engine::TouchPhase::Began) {
            // The clock starts with the gesture's first finger.
            if (fingers_.empty()) since_ = 0.0f;
            fingers_.push_back({t.fingerId, t.position});
        }
        auto known = std::find_if(fingers_.begin(), fingers_.end(),
                                  [&](const Finger& f) { return f.id == t.fingerId; });
        if (known != fingers_.end() && (t.position - known->start).magnitude() > tapSlop) spoiled_ = true;
    }
    // The three may land in different frames; what counts is that all are down at once and no
    // others have joined.
    if (down == 3 && fingers_.size() == 3) candidate_ = true;
    // A fourth finger, a slow gesture or a finger that was already down make it no tap.
    if (fingers_.size() > 3 || since_ > tapSeconds || down > static_cast<int>(fingers_.size()))
        spoiled_ = true;
    // State is kept until every finger is up, so a spoiled gesture cannot turn into a tap halfway.
    if (down > 0) return false;
    // Every finger is up: the gesture is over either way.
    const bool tap = candidate_ && !spoiled_;
    fingers_.clear();
    candidate_ = spoiled_ = false;
    since_ = 0.0f;
    return tap;
}

void TesselOpener::Reflect(engine::TypeBuilder<TesselOpener>& t) {
    t.Field("gui", &TesselOpener::gui)
        .Field("panel", &TesselOpener::panel)
        .Field("tapSeconds", &TesselOpener::tapSeconds)
        .Field("tapSlop", &TesselOpener::tapSlop);
}

SY_REGISTER_TYPE(TesselOpener);

}  // namespace DrovaneTools::Tessel
