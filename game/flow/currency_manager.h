#pragma once

#include "engine/data/reflection.h"
#include "toolkit/core/design_patterns/singleton.h"

namespace StorageYard {

// The scene's money singleton; it holds nothing itself, the money lives in the Currency asset.
class CurrencyManager : public DrovaneTools::Singleton<CurrencyManager> {
public:
    static void Reflect(engine::TypeBuilder<CurrencyManager>&) {}
};

}  // namespace StorageYard
