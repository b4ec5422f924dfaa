/*
 * Registers the SDK constants asset with the engine's type system.
 */
#include "toolkit/sdk/drovane_custom_constants.h"

SY_REGISTER_TYPE(Drovane::DrovaneCustomConstants);
