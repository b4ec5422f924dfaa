/*
 * Numbers objects from 1 upward and ends their shared Lifetime on destruction.
 */
#include "engine/core/object.h"

namespace engine {
namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : instanceId_(g_nextInstanceId++), lifetime_(std::make_shared<Lifetime>()) {}

Object::~Object() {
    lifetime_->Die();
}

}  // namespace engine
