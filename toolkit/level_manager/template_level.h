/*
 * A Level without additions, whose type marks the root of a level template.
 */
#pragma once

#include "toolkit/level_manager/level.h"

namespace DrovaneTools::Levels {

class TemplateLevel : public Level {
public:
    static void Reflect(engine::TypeBuilder<TemplateLevel>& t) { t.Base<Level>(); }
};

}  // namespace DrovaneTools::Levels
