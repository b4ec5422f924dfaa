#pragma once

#include "engine/core/ref.h"
#include "engine/data/object_template.h"
#include "engine/data/reflection.h"

namespace DrovaneTools::Pooling {

// One pool as authored on the scene's Pooler.
struct PoolSettings {
    engine::Ref<engine::ObjectTemplate> objectTemplate;
    int warmCount = 0;  // copies made when the pooler is created, before the first is asked for
    // Copies the pool keeps at most. Past it, a request still gets an object: a plain copy of the
    // template, destroyed when it comes back (logged once per pool).
    int maxSize = 32;

    static void Reflect(engine::TypeBuilder<PoolSettings>& t) {
        t.Field("objectTemplate", &PoolSettings::objectTemplate)
            .Field("warmCount", &PoolSettings::warmCount)
            .Field("maxSize", &PoolSettings::maxSize);
    }
};

}  // namespace DrovaneTools::Pooling
