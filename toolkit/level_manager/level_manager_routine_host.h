#pragma once

#include "engine/data/reflection.h"
#include "toolkit/core/design_patterns/singleton.h"

namespace DrovaneTools::Levels {

// Runs the scene levels' load and unload routines: data assets cannot run routines themselves.
class LevelManagerRoutineHost : public Singleton<LevelManagerRoutineHost> {
public:
    static constexpr SingletonAttribute kSingletonAttribute{KeepAcrossScenesMode::Disable, MultipleInstanceMode::Replace,
                                                            AutoCreateMode::Enable, DestroyMode::WholeObject};
    static void Reflect(engine::TypeBuilder<LevelManagerRoutineHost>&) {}
};

}  // namespace DrovaneTools::Levels
