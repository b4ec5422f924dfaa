#pragma once

#include "toolkit/tessel/agent.h"

namespace DrovaneTools::Tessel {

class NiceToggle;

// A bool: the switch shows it and every press edits it.
class ToggleAgent : public Agent {
public:
    engine::Ref<engine::Image> back;
    engine::Ref<NiceToggle> niceToggle;

    void Load() override;

    static void Reflect(engine::TypeBuilder<ToggleAgent>& t);
};

}  // namespace DrovaneTools::Tessel
