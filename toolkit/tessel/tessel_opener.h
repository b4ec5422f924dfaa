#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/math/vector2.h"
#include "engine/scene/component.h"

namespace engine {
class ObjectTemplate;
}

namespace DrovaneTools::Tessel {

class TesselGUI;

// Opens and closes the inspector panel: F1 on a keyboard, or a tap with three fingers on a touch
// screen (three fingers down together, lifted within `tapSeconds`, none moving more than
// `tapSlop` pixels). Development builds only.
//
// Without a `gui` it builds one from `panel` when first opened, so that a panel nobody opens costs
// nothing (its objects, a block per component, a line object per log message). Until then it keeps
// the latest log messages for the panel's log page, which then shows them as if it had been there.
class TesselOpener : public engine::Component {
public:
    engine::Ref<TesselGUI> gui;
    engine::Ref<engine::ObjectTemplate> panel;
    float tapSeconds = 0.5f;  // unscaled, from the third finger down to the last one up
    float tapSlop = 40.0f;    // pixels

    // Shows the panel, building it first when there is none. False, with an error logged, when
    // `panel` does not make one.
    bool Open();

    static void Reflect(engine::TypeBuilder<TesselOpener>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool ThreeFingerTap();
    bool Build();

    struct EarlierLine {
        engine::LogType type;
        std::string message;
        engine::DateTime at;
    };
    std::deque<EarlierLine> earlier_;  // oldest first
    int logListener_ = 0;

    struct Finger {
        int id = 0;
        engine::Vector2 start;
    };
    std::vector<Finger> fingers_;  // of the tap being made
    bool candidate_ = false;       // three fingers went down together
    bool spoiled_ = false;         // one moved, or it took too long
    float since_ = 0.0f;
};

}  // namespace DrovaneTools::Tessel
