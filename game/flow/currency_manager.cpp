/*
 * Registers the money singleton with reflection; nothing else runs here.
 */
#include "game/flow/currency_manager.h"

#include "engine/data/reflection.h"

SY_REGISTER_TYPE(StorageYard::CurrencyManager);
