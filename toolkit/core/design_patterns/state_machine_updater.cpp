/*
 * Raises one event per engine tick for its subscribers, and registers the component so that the
 * start-up pass creates its object.
 */
#include "toolkit/core/design_patterns/state_machine.h"

namespace DrovaneTools {

void StateMachineUpdater::Update() {
    if (!OnUpdate.Empty()) OnUpdate.Invoke();
}
void StateMachineUpdater::PhysicsUpdate() {
    if (!OnPhysicsUpdate.Empty()) OnPhysicsUpdate.Invoke();
}
void StateMachineUpdater::AfterUpdate() {
    if (!OnAfterUpdate.Empty()) OnAfterUpdate.Invoke();
}

}  // namespace DrovaneTools

SY_REGISTER_AUTO_INITIALIZE(DrovaneTools::StateMachineUpdater);
