#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/data/reflection.h"
#include "engine/scene/component.h"

namespace engine {

// The parameters an authored animation reads: named floats, ints, bools and triggers. Clips and
// states are authored data that listen to the changes; this component keeps the values.
class AnimationController : public Component {
public:
    enum class ParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Float;
        float defaultFloat = 0.0f;
        int defaultInt = 0;
        bool defaultBool = false;
        static void Reflect(TypeBuilder<Parameter>& t);
    };

    std::vector<Parameter> parameters;  // authored, with their starting values

    // Setting a parameter that is not declared, or of another type, logs a warning and changes nothing.
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;
    // True once per firing: the reader that acts on a trigger consumes it.
    bool ConsumeTrigger(std::string_view name);
    bool HasParameter(std::string_view name, ParameterType type) const;

    // Raised with the parameter's name after every change.
    Event<const std::string&> OnParameterChanged;

    static void Reflect(TypeBuilder<AnimationController>& t);

    friend void ReflectEnum(EnumBuilder<ParameterType>& e) {
        e.Value("Float", ParameterType::Float)
            .Value("Int", ParameterType::Int)
            .Value("Bool", ParameterType::Bool)
            .Value("Trigger", ParameterType::Trigger);
    }

protected:
    void OnCreate() override { ResetValues(); }

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    void ResetValues() const;
    void EnsureValues() const {
        if (values_.size() != parameters.size()) ResetValues();  // declared after creation
    }
    void SetFloatByName(std::string name, float value) { SetFloat(name, value); }
    void SetIntegerByName(std::string name, int value) { SetInteger(name, value); }
    void SetBoolByName(std::string name, bool value) { SetBool(name, value); }
    void SetTriggerByName(std::string name) { SetTrigger(name); }
    // The value of a declared parameter of that type, else null (with a warning when asked to).
    Value* Find(std::string_view name, ParameterType type, bool warn);
    const Value* Find(std::string_view name, ParameterType type) const;

    mutable std::vector<Value> values_;  // parallel to parameters
};

}  // namespace engine

SY_NESTED_TYPE_NAME(engine::AnimationController::Parameter, "engine.AnimationController+Parameter");
