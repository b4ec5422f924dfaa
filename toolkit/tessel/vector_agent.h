#pragma once

#include <vector>

#include "toolkit/tessel/agent.h"

namespace DrovaneTools::Tessel {

class InputFieldAgent;

// A 2D or 3D vector, one number field per component.
class VectorAgent : public Agent {
public:
    std::vector<engine::Ref<InputFieldAgent>> inputs;  // three, for x, y and z
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int count = 0;  // 2 or 3 once loaded

    void Load() override;
    // Reads the components back from the number fields and edits the vector.
    void Compile();
    InputFieldAgent* Input(int index) const;  // null past the authored ones

    static void Reflect(engine::TypeBuilder<VectorAgent>& t);
};

}  // namespace DrovaneTools::Tessel
