/*
 * Keeps a current value for each declared animation parameter and tells listeners when one is set.
 * Setters and getters go through Find, which first makes sure the value array matches the declared
 * parameters and then looks for an entry with both the name and the type asked for. A setter
 * stores the value before it raises the event, so a listener that reads the parameter sees the new
 * one. Triggers share the bool slot and stay set until they are consumed or reset.
 */
#include "engine/anim/animation_controller.h"

#include "engine/core/log.h"

namespace engine {

namespace {
const char* TypeWord(AnimationController::ParameterType type) {
    switch (type) {
        case AnimationController::ParameterType::Float:
            return "float";
        case AnimationController::ParameterType::Int:
            return "int";
        case AnimationController::ParameterType::Bool:
            return "bool";
        case AnimationController::ParameterType::Trigger:
            return "trigger";
    }
    // Reached only by a value outside the enum, for instance a bad number cast to it.
    return "?";
}
}  // namespace

void AnimationController::Parameter::Reflect(TypeBuilder<Parameter>& t) {
    t.Field("name", &Parameter::name)
        .Field("type", &Parameter::type)
        .Field("defaultFloat", &Parameter::defaultFloat)
        .Field("defaultInt", &Parameter::defaultInt)
        .Field("defaultBool", &Parameter::defaultBool);
}

// Reflection exposes the ByName forms, which take an owned std::string, under the plain setter
// names. The getters and the trigger reset are not exposed.
void AnimationController::Reflect(TypeBuilder<AnimationController>& t) {
    t.Field("parameters", &AnimationController::parameters)
        .Method("SetFloat", &AnimationController::SetFloatByName)
        .Method("SetInteger", &AnimationController::SetIntegerByName)
        .Method("SetBool", &AnimationController::SetBoolByName)
        .Method("SetTrigger", &AnimationController::SetTriggerByName);
}

// Const because the getters may need it too; values_ is mutable for that reason. It puts every
// parameter back to its default, so when EnsureValues finds a changed count, values set earlier
// are lost as well.
void AnimationController::ResetValues() const {
    values_.assign(parameters.size(), Value{});
    for (size_t i = 0; i < parameters.size(); ++i) {
        values_[i].f = parameters[i].defaultFloat;
        values_[i].i = parameters[i].defaultInt;
        // Only a Bool takes its default. A Trigger with defaultBool true still starts unset, so it
        // cannot fire before someone sets it.
        values_[i].b = parameters[i].type == ParameterType::Bool && parameters[i].defaultBool;
    }
}

// EnsureValues has to come first, since it makes index i valid in both arrays. Two parameters may
// share a name if their types differ; with the same name and type, the first declared wins. The
// pointer is good only until the values are rebuilt, so use it at once.
AnimationController::Value* AnimationController::Find(std::string_view name, ParameterType type, bool warn) {
    EnsureValues();
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name && parameters[i].type == type) return &values_[i];
    if (warn)
        Log::Warning("Animation controller '" + GetName() + "' has no " + TypeWord(type) + " parameter '" +
                         std::string(name) + "'",
                     this);
    return nullptr;
}

// The getters' lookup: it never warns, and it may still rebuild the values although it is const.
const AnimationController::Value* AnimationController::Find(std::string_view name, ParameterType type) const {
    EnsureValues();
    for (size_t i = 0; i < parameters.size() && i < values_.size(); ++i)
        if (parameters[i].name == name && parameters[i].type == type) return &values_[i];
    return nullptr;
}

// Looks at the declarations alone, so it neither builds the values nor logs.
bool AnimationController::HasParameter(std::string_view name, ParameterType type) const {
    for (const Parameter& p : parameters)
        if (p.name == name && p.type == type) return true;
    return false;
}

// The event is raised even when the new value equals the old one. An undeclared name raises
// nothing.
void AnimationController::SetFloat(std::string_view name, float value) {
    if (Value* v = Find(name, ParameterType::Float, true)) {
        v->f = value;
        OnParameterChanged.Invoke(std::string(name));
    }
}

void AnimationController::SetInteger(std::string_view name, int value) {
    if (Value* v = Find(name, ParameterType::Int, true)) {
        v->i = value;
        OnParameterChanged.Invoke(std::string(name));
    }
}

void AnimationController::SetBool(std::string_view name, bool value) {
    if (Value* v = Find(name, ParameterType::Bool, true)) {
        v->b = value;
        OnParameterChanged.Invoke(std::string(name));
    }
}

void AnimationController::SetTrigger(std::string_view name) {
    if (Value* v = Find(name, ParameterType::Trigger, true)) {
        v->b = true;
        OnParameterChanged.Invoke(std::string(name));
    }
}

// Clears the trigger without raising the event, but warns about an undeclared name as the setters
// do.
void AnimationController::ResetTrigger(std::string_view name) {
    if (Value* v = Find(name, ParameterType::Trigger, true)) v->b = false;
}

// An undeclared parameter reads as 0 without a warning, the same as one that really holds 0;
// HasParameter tells the two apart.
float AnimationController::GetFloat(std::string_view name) const {
    const Value* v = Find(name, ParameterType::Float);
    return v ? v->f : 0.0f;
}

int AnimationController::GetInteger(std::string_view name) const {
    const Value* v = Find(name, ParameterType::Int);
    return v ? v->i : 0;
}

bool AnimationController::GetBool(std::string_view name) const {
    const Value* v = Find(name, ParameterType::Bool);
    return v && v->b;
}

bool AnimationController::IsTriggerSet(std::string_view name) const {
    const Value* v = Find(name, ParameterType::Trigger);
    return v && v->b;
}

// Reads and clears in one step: after one SetTrigger the first call returns true and the next
// false. Two SetTrigger calls before a read still give a single true. Neither a warning nor an
// event comes from here.
bool AnimationController::ConsumeTrigger(std::string_view name) {
    Value* v = Find(name, ParameterType::Trigger, false);
    if (!v || !v->b) return false;
    v->b = false;
    return true;
}

SY_REGISTER_TYPE(AnimationController);

}  // namespace engine
