/*
 * Registers the catalogue item asset with reflection; nothing else runs here.
 */
#include "game/flow/item_data.h"

SY_REGISTER_TYPE(StorageYard::ItemData);
