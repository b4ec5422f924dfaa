/*
 * Carries the hints of a marker through reflection attributes and finds the members that have
 * them. A Command converts to an AttributeSet when a member is marked, and FromAttributes rebuilds
 * it from the stored JSON. Scan does this for the methods and fields of each given component and
 * gathers the marked ones in `minions`, one record per component.
 */
#include "toolkit/tessel/tessel.h"

#include <cmath>

#include "engine/data/reflection_json.h"

namespace DrovaneTools::Tessel {
namespace {

// One key marks the member; the others carry the hints. All five are written by every marker.
constexpr const char* kDescription = "tessel.description";
constexpr const char* kStepInt = "tessel.stepInt";
constexpr const char* kRangeInt = "tessel.rangeInt";
constexpr const char* kStepFloat = "tessel.stepFloat";
constexpr const char* kRangeFloat = "tessel.rangeFloat";

// Reads a number, or one element of an array, and gives 0 for whatever is missing or not numeric.
// From [2, 8] index 1 gives 8; a plain 5 answers only to index 0.
double Number(const engine::Json& object, const char* key, size_t index = 0) {
    auto it = object.find(key);
    if (it == object.end()) return 0.0;
    const engine::Json& v = *it;
    if (v.is_array()) return index < v.size() && v[index].is_number() ? v[index].get<double>() : 0.0;
    return index == 0 && v.is_number() ? v.get<double>() : 0.0;
}

}  // namespace

Tessel::Command::Command(std::string text) : description(std::move(text)) {}
// std::string cannot be built from a null pointer, so null becomes an empty description, which
// still marks the member.
Tessel::Command::Command(const char* text) : description(text ? text : "") {}
// The argument type selects the hint: Command(1) sets the int step, Command(1.0f) the float step.
Tessel::Command::Command(int step) : stepInt(step) {}
Tessel::Command::Command(int min, int max) : rangeInt{min, max} {}
Tessel::Command::Command(float step) : stepFloat(step) {}
Tessel::Command::Command(float min, float max) : rangeFloat(min, max) {}

Tessel::Command::operator engine::AttributeSet() const {
    engine::AttributeSet set;
    set.entries.emplace_back(kDescription, description);
    set.entries.emplace_back(kStepInt, stepInt);
    // The bounds travel as doubles, which hold a 32-bit int or a float exactly, so casting back
    // restores them.
    set.entries.emplace_back(
        kRangeInt, engine::AttributeValue{static_cast<double>(rangeInt.x), static_cast<double>(rangeInt.y)});
    set.entries.emplace_back(kStepFloat, static_cast<double>(stepFloat));
    set.entries.emplace_back(kRangeFloat, engine::AttributeValue{static_cast<double>(rangeFloat.x),
                                                                 static_cast<double>(rangeFloat.y)});
    return set;
}

// False means the member is not marked. The result is built in a local, so `out` is untouched in
// that case.
bool Tessel::Command::FromAttributes(const engine::Json* attributes, Command& out) {
    if (!attributes || !attributes->is_object() || !attributes->contains(kDescription)) return false;
    const engine::Json& a = *attributes;
    Command c;
    if (a[kDescription].is_string()) c.description = a[kDescription].get<std::string>();
    c.stepInt = static_cast<int>(Number(a, kStepInt));
    c.rangeInt = {static_cast<int>(Number(a, kRangeInt, 0)), static_cast<int>(Number(a, kRangeInt, 1))};
    c.stepFloat = static_cast<float>(Number(a, kStepFloat));
    c.rangeFloat = {static_cast<float>(Number(a, kRangeFloat, 0)),
                    static_cast<float>(Number(a, kRangeFloat, 1))};
    // A marker without a slider range of its own takes the field's declared valid range
    // (engine::InRange): one declaration for the loader's check and the slider.
    const bool noRange = c.rangeInt == IntRange{} && c.rangeFloat == engine::Vector2{0, 0};
    // A range of 0 to 0 counts as none, and a range of either kind set by the marker keeps the
    // declared one out.
    if (auto valid = a.find("range"); noRange && valid != a.end() && valid->is_array() && valid->size() == 2) {
        const double min = Number(a, "range", 0), max = Number(a, "range", 1);
        c.rangeFloat = {static_cast<float>(min), static_cast<float>(max)};
        // Rounded inwards so that whole numbers stay within the declared range: 0.5 to 3.7 becomes
        // 1 to 3.
        c.rangeInt = {static_cast<int>(std::ceil(min)), static_cast<int>(std::floor(max))};
    }
    out = std::move(c);
    return true;
}

// Replaces the previous result. Null components and those without a registered type are skipped.
void Tessel::Scan(const std::vector<engine::Component*>& components) {
    std::vector<Minion>& list = minions;
    list.clear();
    for (engine::Component* component : components) {
        if (!component) continue;
        const engine::TypeInfo* type = engine::TypeRegistry::FindFor(*component);
        if (!type) continue;
        Minion* record = nullptr;
        // Creates the record at the first marked member, so a component with none gets no entry.
        // The pointer into `list` holds because nothing more is appended until the next component,
        // which starts with a null `record`.
        auto recordFor = [&]() -> Minion& {
            if (!record) {
                list.push_back(Minion{engine::Ref<engine::Component>(component), type, {}, {}});
                record = &list.back();
            }
            return *record;
        };
        for (const engine::MethodInfo& method : type->methods()) {
            Command command;
            if (Command::FromAttributes(method.attributes.get(), command))
                recordFor().methods.push_back(MethodReference{&method, std::move(command)});
        }
        // References keep the address of the reflected member, so they rely on the type's tables
        // staying in place.
        for (const engine::FieldInfo& field : type->fields()) {
            Command command;
            if (Command::FromAttributes(field.attributes.get(), command))
                recordFor().fields.push_back(FieldReference{field.name, std::move(command), &field});
        }
    }
}

}  // namespace DrovaneTools::Tessel
