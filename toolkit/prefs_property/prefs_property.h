#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"

// Typed values persisted under string keys in the engine's preferences. Nothing is cached: every
// read goes to the store, so two properties with the same key see each other's writes at once.
//
//   static DrovaneTools::PrefsProperty::Int level{"level", 1};
//   level.SetValue(level.Value() + 1);   // raises OnValueUpdated(value), then OnValueUpdated2(previous,
//   value)
namespace DrovaneTools::PrefsProperty {

template <class T>
class PrefsProperty {
public:
    virtual ~PrefsProperty() = default;
    std::string key;
    T defaultValue;

protected:
    PrefsProperty(std::string k, T d) : key(std::move(k)), defaultValue(std::move(d)) {}
};

// One value of type T.
template <class T>
class PrefsPropertySingle : public PrefsProperty<T> {
public:
    engine::Event<T> OnValueUpdated;
    engine::Event<T, T> OnValueUpdated2;

    T Value() const { return Get(); }
    void SetValue(T value) { Set(std::move(value), true); }
    operator T() const { return Value(); }
    T Get() const { return PPGet(); }

    // The value before the write is remembered only for a triggering write.
    virtual void Set(T value, bool triggerEvents) {
        if (triggerEvents) previousValue_ = Value();
        PPSet(value);
        if (triggerEvents) TriggerEvents();
    }
    void TriggerEvents() {
        if (!OnValueUpdated.Empty()) OnValueUpdated.Invoke(Value());
        if (!OnValueUpdated2.Empty()) OnValueUpdated2.Invoke(previousValue_, Value());
    }

protected:
    using PrefsProperty<T>::PrefsProperty;
    virtual T PPGet() const = 0;
    virtual void PPSet(const T& value) = 0;

private:
    T previousValue_{};
};

// An array of T; absent, it reads as `defaultSize` copies of `defaultValue`.
template <class T>
class PrefsPropertyArray : public PrefsProperty<T> {
public:
    using Array = std::vector<T>;
    int defaultSize = 0;
    engine::Event<Array> OnValueUpdated;
    engine::Event<Array, Array> OnValueUpdated2;

    Array Value() const { return Get(); }
    void SetValue(Array value) { Set(std::move(value), true); }
    operator Array() const { return Value(); }
    Array Get() const { return PPGet(); }

    // Unlike single values, every write remembers the value before it.
    virtual void Set(Array value, bool triggerEvents) {
        previousValue_ = Value();
        PPSet(value);
        if (triggerEvents) TriggerEvents();
    }
    void TriggerEvents() {
        if (!OnValueUpdated.Empty()) OnValueUpdated.Invoke(Value());
        if (!OnValueUpdated2.Empty()) OnValueUpdated2.Invoke(previousValue_, Value());
    }

protected:
    PrefsPropertyArray(std::string k, T d, int size);
    virtual Array PPGet() const = 0;
    virtual void PPSet(const Array& value) = 0;
    Array DefaultArray() const { return Array(static_cast<size_t>(defaultSize), this->defaultValue); }

private:
    Array previousValue_;
};

namespace internal {
void ReportNegativeSize(const std::string& key, int size);
}

template <class T>
PrefsPropertyArray<T>::PrefsPropertyArray(std::string k, T d, int size)
    : PrefsProperty<T>(std::move(k), std::move(d)), defaultSize(size) {
    if (size < 0) {
        internal::ReportNegativeSize(this->key, size);
        defaultSize = 0;
    }
}

}  // namespace DrovaneTools::PrefsProperty
