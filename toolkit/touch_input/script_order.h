#pragma once

namespace DrovaneTools::TouchInput {

// Marks a component type's execution order (lower runs earlier). Carried by no type at present;
// engine components state theirs with kExecutionOrder.
struct ScriptOrder {
    int order = 0;
    constexpr explicit ScriptOrder(int order_) : order(order_) {}
};

}  // namespace DrovaneTools::TouchInput
