#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/render/mesh_renderer.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace DrovaneTools::Effects {

// Sweeps the renderer's shine band ("_LightRay_Offset") across the meshes from startValue to
// endValue, holds, and starts again, for as long as the object is active.
class LightRayMove : public engine::Component {
public:
    std::vector<engine::Ref<engine::MeshRenderer>> lightrayMats;
    float moveDuration = 1.0f;
    float waitDuration = 2.0f;
    float startValue = -100.0f;
    float endValue = 100.0f;
    float valueToLerp = 0.0f;  // the offset of the current frame

    static void Reflect(engine::TypeBuilder<LightRayMove>& t);

protected:
    void Start() override;

private:
    engine::Routine Sweep();
};

}  // namespace DrovaneTools::Effects
