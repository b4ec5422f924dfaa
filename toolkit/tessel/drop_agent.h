#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/tessel/agent.h"

namespace engine {
class Dropdown;
}

namespace DrovaneTools::Tessel {

// An enumeration: one option per value, named by the value.
class DropAgent : public Agent {
public:
    engine::Ref<engine::Dropdown> dropdown;
    engine::Ref<engine::RectTransform> content;  // the option list's rectangle, when authored
    const engine::ValueType* type = nullptr;
    std::vector<int64_t> values;

    void Load() override;

    static void Reflect(engine::TypeBuilder<DropAgent>& t);
};

}  // namespace DrovaneTools::Tessel
