/*
 * Hands out delegate ids from 1 upwards, leaving 0 for delegates without one.
 */
#include "engine/core/event.h"

namespace engine::internal {

uint64_t NextDelegateId() {
    static uint64_t next = 1;
    return next++;
}

}  // namespace engine::internal
