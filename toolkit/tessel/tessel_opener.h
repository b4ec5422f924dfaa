#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/math/vector2.h"
#include "engine/scene/component.h"

namespace DrovaneTools::Tessel {

class TesselGUI;

// Opens and closes the inspector panel: F1 on a keyboard, or a tap with three fingers on a touch
// screen (three fingers down together, lifted within `tapSeconds`, none moving more than
// `tapSlop` pixels). Created beside the panel in development builds only.
class TesselOpener : public engine::Component {
public:
    engine::Ref<TesselGUI> gui;
    float tapSeconds = 0.5f;  // unscaled, from the third finger down to the last one up
    float tapSlop = 40.0f;    // pixels

    static void Reflect(engine::TypeBuilder<TesselOpener>& t);

protected:
    void Update() override;

private:
    bool ThreeFingerTap();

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
