/*
 * Reads, writes, copies and checks C++ values through descriptions of their types. TypeInfo walks
 * the fields of a type and hands each one to a ValueType, and lists, maps and records pass their
 * contents on to further value types, so nested data is handled by recursion. Bad input is not
 * thrown but gathered in a ReadContext, which tracks the path to the current member. References by
 * path wait there until ResolveDeferred supplies a scope to look them up in. Declared limits are
 * checked after a type's fields have been read, and TypeRegistry finds the descriptions by name or
 * C++ type.
 */
#include "engine/data/reflection.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/float_text.h"
#include "engine/data/json_text.h"
#include "engine/data/object_template.h"
#include "engine/data/reflection_json.h"
#include "engine/platform/asset_folder.h"

namespace engine {
namespace {

// A field marked .Attr("assetFile", "<kind>") names a file under the asset folder that is read later
// (a sprite when it is first drawn); a missing one is reported now, with the file and the field.
void CheckAssetFile(const FieldInfo& field, const Json& value, ReadContext& ctx) {
    // Runs for every field that is read; those without the attribute, or whose JSON is null or a
    // list, drop out here.
    if (!field.attributes || !value.is_string()) return;
    auto kind = field.attributes->find("assetFile");
    if (kind == field.attributes->end() || !kind->is_string()) return;
    const std::string name = value.get<std::string>();
    // An empty name stands for no file, so there is nothing to miss.
    if (name.empty()) return;
    const std::string path = AssetFolder::File(name);
    // With an error code, a path that cannot be examined counts as a missing file instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        ctx.Error("missing " + kind->get<std::string>() + " \"" + name + "\" (no file " + path + ")");
}

// Limit checks: attribute keys written by InRange, AtLeast, Above, NotEmpty, Required, RootComponent.
constexpr const char* kRange = "range";
// An inclusive lower bound, where "above" is an exclusive one.
constexpr const char* kMin = "min";
constexpr const char* kAbove = "above";
constexpr const char* kNotEmpty = "notEmpty";
constexpr const char* kRequired = "required";
// Holds a type name, which is looked up only when a field is checked, so the type need not be
// registered when the attribute is declared.
constexpr const char* kRootComponent = "rootComponent";

std::string NumberText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    // The shortest text that reads back as the value, as a float when it is one (1.2f, not 1.20000005).
    const bool isFloat = static_cast<double>(static_cast<float>(v)) == v;
    // The longest text, a sign, 17 digits, a point and an exponent such as e-308, takes 24
    // characters and the terminator.
    char text[32];
    // Tries longer texts until one reads back. For 1.2f, six digits print "1.2", which is another
    // double but the same float, so the loop ends at once. Seventeen digits are enough for any
    // double.
    for (int precision = 6; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, v);
        const double back = std::strtod(text, nullptr);
        if (back == v || (isFloat && static_cast<float>(back) == static_cast<float>(v))) break;
    }
    return text;
}

// The numeric limits of one field with the wording for its error message. `any` stays false when
// the attributes set none, and CheckLimits then skips the number check.
struct NumberLimits {
    bool any = false;
    bool hasMin = false, minExclusive = false, hasMax = false;
    double min = 0, max = 0;
    std::string text;

    void AddMin(double bound, bool exclusive) {
        any = hasMin = true;
        if (!minExclusive || !exclusive) minExclusive = exclusive;
        min = bound;
    }
    // NaN and infinities are refused whatever the bounds, so a lone minimum still rejects inf. The
    // upper bound is inclusive: with a range of 0 to 1, 1 passes.
    bool Allows(double v) const {
        if (!std::isfinite(v)) return false;
        if (hasMin && (minExclusive ? !(v > min) : !(v >= min))) return false;
        return !hasMax || v <= max;
    }
};

NumberLimits LimitsOf(const Json& attributes) {
    NumberLimits limits;
    std::vector<std::string> parts;
    // An attribute of another shape than its helper writes is passed over here and below, as
    // though it were not there.
    if (auto it = attributes.find(kRange);
        it != attributes.end() && it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
        limits.AddMin((*it)[0].get<double>(), false);
        limits.hasMax = true;
        limits.max = (*it)[1].get<double>();
        parts.push_back("[" + NumberText(limits.min) + ", " + NumberText(limits.max) + "]");
    }
    if (auto it = attributes.find(kMin); it != attributes.end() && it->is_number()) {
        limits.AddMin(it->get<double>(), false);
        parts.push_back(">= " + NumberText(limits.min));
    }
    if (auto it = attributes.find(kAbove); it != attributes.end() && it->is_number()) {
        limits.AddMin(it->get<double>(), true);
        parts.push_back("> " + NumberText(limits.min));
    }
    // InRange(0, 10) together with Above(0) reads "[0, 10] and > 0".
    for (const std::string& part : parts)
        limits.text += (limits.text.empty() ? "" : " and ") + part;
    return limits;
}

// A missing key, a value that is not a boolean and false all count as not set.
bool Flag(const Json& attributes, const char* key) {
    auto it = attributes.find(key);
    return it != attributes.end() && it->is_boolean() && it->get<bool>();
}

// `absent` affects only the wording: it says that the value is the field's default and was not in
// the file.
void CheckNumbers(const ValueType& type, const void* value, const NumberLimits& limits, bool absent,
                  ReadContext& ctx) {
    std::vector<double> numbers;
    // A type that answers false offers no numbers to compare, so the limits do not touch it.
    if (!type.Numbers(value, numbers)) return;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (limits.Allows(numbers[i])) continue;
        std::string what = NumberText(numbers[i]);
        // A Vector3 whose y is -1 under AtLeast(0) gives "component 1 (-1) is out of range:
        // allowed >= 0". A single number is shown without its index.
        if (numbers.size() > 1) what = "component " + std::to_string(i) + " (" + what + ")";
        ctx.Error((absent ? "absent, and its default " + what : what) + " is out of range: allowed " +
                  limits.text + (std::isfinite(numbers[i]) ? "" : ", finite"));
        // One message per value is enough; further components are not looked at.
        return;
    }
}

// A template's root object has a component of the wanted type (or one derived from it).
bool RootHas(const ObjectTemplate& tmpl, const TypeInfo& wanted) {
    // Looks at the template's JSON, so no instance has to be built to answer.
    const Json& root = tmpl.data();
    if (!root.is_object() || !root.contains("components") || !root["components"].is_array()) return false;
    for (const Json& component : root["components"]) {
        if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) continue;
        const TypeInfo* type = TypeRegistry::Find(component["type"].get<std::string>());
        if (type && type->IsA(wanted)) return true;
    }
    return false;
}

// `json` is null when the member is absent from the file, which is different from a member holding
// a JSON null. The two are worded differently in the error.
void CheckReference(const ValueType& type, const void* value, const Json* json, bool required,
                    const std::string* rootComponent, ReadContext& ctx) {
    const bool byName = type.kind() == FieldKind::AssetRef || type.kind() == FieldKind::TemplateRef;
    // A path resolves once the hierarchy exists and reports there when it finds nothing; a name that
    // could not be loaded has been reported already.
    if (json && json->is_string()) {
        // For a path the field has no final target yet, so neither check can be made now.
        if (!byName || !type.Target(value)) return;
    }
    // What gets this far is an absent member, one without a string, or a name that was loaded.
    const Object* target = type.Target(value);
    if (!target) {
        if (required)
            ctx.Error(std::string(json ? "null" : "absent") + ", but a " + type.name() + " is required");
        return;
    }
    // Only a template reference has a root object whose components can be examined.
    if (!rootComponent || type.kind() != FieldKind::TemplateRef) return;
    const TypeInfo* wanted = TypeRegistry::Find(*rootComponent);
    const auto* tmpl = dynamic_cast<const ObjectTemplate*>(target);
    if (!wanted) {
        ctx.Error("the required root component type \"" + *rootComponent + "\" is not registered");
    } else if (tmpl && !RootHas(*tmpl, *wanted)) {
        ctx.Error("template \"" + tmpl->GetName() + "\" has no " + wanted->name() +
                  " on its root object, which this field requires");
    }
}

// Holds the value a field ended up with, read or default, to the limits declared beside it.
void CheckLimits(const FieldInfo& field, const void* value, const Json* json, ReadContext& ctx) {
    // The caller asks HasLimits first, which guarantees that there are attributes.
    const Json& attributes = *field.attributes;
    const ValueType& type = *field.type;
    const bool list = type.kind() == FieldKind::List;
    const NumberLimits limits = LimitsOf(attributes);
    if (limits.any) {
        // On a list the number limits hold for its elements, not its length, and an error names
        // the index, such as "speeds[2]".
        if (list) {
            for (size_t i = 0, n = type.Count(value); i < n; ++i)
                if (const void* element = type.ElementAt(value, i)) {
                    ReadContext::Scope scope(ctx, i);
                    CheckNumbers(*type.element(), element, limits, json == nullptr, ctx);
                }
        } else {
            CheckNumbers(type, value, limits, json == nullptr, ctx);
        }
    }
    if (Flag(attributes, kNotEmpty)) {
        // For a list this is the element count and for a string its length; values of other kinds
        // never count as empty here.
        const bool empty = list ? type.Count(value) == 0
                                : type.kind() == FieldKind::String && static_cast<const std::string*>(value)->empty();
        if (empty) ctx.Error(std::string(json ? "empty" : "absent") + ", but at least one entry is required");
    }
    const bool required = Flag(attributes, kRequired);
    const auto root = attributes.find(kRootComponent);
    // Points into the attribute JSON instead of copying the name, so it is good only while the
    // field keeps those attributes.
    const std::string* rootComponent =
        root != attributes.end() && root->is_string() ? &root->get_ref<const std::string&>() : nullptr;
    if (!required && !rootComponent) return;
    if (!list) {
        CheckReference(type, value, json, required, rootComponent, ctx);
        return;
    }
    for (size_t i = 0, n = type.Count(value); i < n; ++i)
        if (const void* element = type.ElementAt(value, i)) {
            ReadContext::Scope scope(ctx, i);
            // Reading a list gives it the size of the JSON array, so index i means the same entry
            // in both. Without an array the element counts as absent.
            const Json* item = json && json->is_array() && i < json->size() ? &(*json)[i] : nullptr;
            CheckReference(*type.element(), element, item, required, rootComponent, ctx);
        }
}

// Lets ReadFields skip fields that have nothing to check.
bool HasLimits(const FieldInfo& field) {
    if (!field.attributes) return false;
    for (const char* key : {kRange, kMin, kAbove, kNotEmpty, kRequired, kRootComponent})
        if (field.attributes->contains(key)) return true;
    return false;
}

AttributeSet One(const char* key, AttributeValue value) {
    AttributeSet set;
    set.entries.emplace_back(key, std::move(value));
    return set;
}

}  // namespace

// These helpers only write attributes, which take effect when CheckLimits reads them. LimitsOf
// expects this pair back as an array of exactly two numbers, the lower bound first.
AttributeSet InRange(double min, double max) { return One(kRange, AttributeValue{min, max}); }
AttributeSet AtLeast(double min) { return One(kMin, AttributeValue(min)); }
AttributeSet Above(double min) { return One(kAbove, AttributeValue(min)); }
AttributeSet NotEmpty() { return One(kNotEmpty, AttributeValue(true)); }
AttributeSet Required() { return One(kRequired, AttributeValue(true)); }
AttributeSet RootComponent(std::string typeName) { return One(kRootComponent, AttributeValue(std::move(typeName))); }

const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int";
        case FieldKind::Int64: return "int64";
        case FieldKind::Float: return "float";
        case FieldKind::Double: return "double";
        case FieldKind::String: return "string";
        case FieldKind::Enum: return "enum";
        case FieldKind::Vector2: return "Vector2";
        case FieldKind::Vector3: return "Vector3";
        case FieldKind::Quaternion: return "Quaternion";
        case FieldKind::Color: return "Color";
        case FieldKind::Rect: return "Rect";
        case FieldKind::List: return "list";
        case FieldKind::Map: return "map";
        case FieldKind::Record: return "record";
        case FieldKind::ObjectRef: return "object reference";
        case FieldKind::ComponentRef: return "component reference";
        case FieldKind::AssetRef: return "asset reference";
        case FieldKind::TemplateRef: return "template reference";
        case FieldKind::SceneEvent: return "scene event";
    }
    return "?";
}

// --- ReadContext ---------------------------------------------------------------------------------

ReadContext::ReadContext(std::string file) : file_(std::move(file)) {}

// With file "a.json" and path "children[1].layer" the text becomes "a.json: children[1].layer: "
// and then the message. An empty file or path is left out along with its colon.
void ReadContext::Error(std::string_view message) {
    std::string text = file_;
    if (!path_.empty()) text += (text.empty() ? "" : ": ") + path_;
    text += (text.empty() ? "" : ": ") + std::string(message);
    errors_.push_back(std::move(text));
}

void ReadContext::AddErrors(const std::vector<std::string>& errors) {
    // These texts already carry their own file and path, so nothing is put in front of them.
    errors_.insert(errors_.end(), errors.begin(), errors.end());
}

std::string ReadContext::Path() const { return path_; }

// Remembers the length of the path before adding to it. Members are joined with a dot and indices
// are not, so nested scopes for "children", 1 and "layer" give "children[1].layer".
ReadContext::Scope::Scope(ReadContext& ctx, std::string_view member) : ctx_(ctx), previous_(ctx.path_.size()) {
    if (!ctx_.path_.empty()) ctx_.path_ += '.';
    ctx_.path_ += member;
}

ReadContext::Scope::Scope(ReadContext& ctx, size_t index) : ctx_(ctx), previous_(ctx.path_.size()) {
    ctx_.path_ += "[" + std::to_string(index) + "]";
}

// Cuts the path back to the remembered length, which is right only if scopes end in the reverse
// order of their creation, as local variables do.
ReadContext::Scope::~Scope() { ctx_.path_.resize(previous_); }

// The path is stored with the fixup because the scopes that built it are gone by the time it runs.
void ReadContext::Defer(Fixup fixup) { deferred_.emplace_back(path_, std::move(fixup)); }

void ReadContext::ResolveDeferred(const ReferenceScope& scope) {
    // Taken out before the loop, so a fixup that defers something more adds to a fresh list and
    // does not disturb the iteration. Such additions wait for another call.
    auto pending = std::move(deferred_);
    deferred_.clear();
    const std::string saved = path_;
    for (auto& [path, fixup] : pending) {
        // Puts back the place where the reference was read, so that an error from the fixup points
        // to that member.
        path_ = path;
        fixup(scope, *this);
    }
    path_ = saved;
}

// --- TypeInfo ------------------------------------------------------------------------------------

TypeInfo::TypeInfo(std::string name, Category category, std::type_index type)
    : name_(std::move(name)), category_(category), type_(type) {}

// The part after the last '.' or '+': "Game.Enemy+State" gives "State". A name without either is
// returned whole. The view refers to name_.
std::string_view TypeInfo::shortName() const {
    std::string_view n = name_;
    const size_t dot = n.find_last_of(".+");
    return dot == std::string_view::npos ? n : n.substr(dot + 1);
}

// A type counts as its own kind. The comparison is by address, so it relies on one TypeInfo per
// type.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

// The result points into fields_, and ReadFields depends on that to work out the field's index.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const FieldInfo& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const MethodInfo& m : methods_)
        if (m.name == name) return &m;
    return nullptr;
}

Component* TypeInfo::AddComponentTo(SceneObject& object) const {
    // Null when the type has no such factory; the hierarchy builder asks IsCreatable before it
    // comes here.
    return addComponent_ ? addComponent_(object) : nullptr;
}

std::unique_ptr<Component> TypeInfo::CreateDetachedComponent() const {
    return detachedComponent_ ? detachedComponent_() : nullptr;
}

std::unique_ptr<Asset> TypeInfo::CreateAsset() const { return createAsset_ ? createAsset_() : nullptr; }

// Works in two passes: the members present in the JSON are read first, then the limits of the
// fields are checked. A field that the JSON leaves out keeps the value it has in the instance.
void TypeInfo::ReadFields(const Json& in, void* instance, ReadContext& ctx) const {
    if (!in.is_object()) {
        ctx.Error("expected an object, found " + internal::TypeOfJson(in));
        return;
    }
    // Marks fields whose reading failed, so that the second pass does not add a complaint about a
    // value the file never set.
    std::vector<bool> unreadable(fields_.size(), false);
    for (auto it = in.begin(); it != in.end(); ++it) {
        ReadContext::Scope scope(ctx, it.key());
        const FieldInfo* field = FindField(it.key());
        if (!field) {
            if (!ctx.allowUnknownFields) ctx.Error("unknown field of " + name_);
            continue;
        }
        // Read returns nothing, so a grown error count is how a failure is noticed. It also
        // catches a missing asset file.
        const size_t errorsBefore = ctx.errors().size();
        field->type->Read(it.value(), field->Address(instance), ctx);
        CheckAssetFile(*field, it.value(), ctx);
        // The distance from the start of fields_ is the field's index.
        unreadable[static_cast<size_t>(field - fields_.data())] = ctx.errors().size() != errorsBefore;
    }
    // After every member is read, so that a field absent from the file is held to its limits too.
    for (size_t i = 0; i < fields_.size(); ++i) {
        const FieldInfo& field = fields_[i];
        if (unreadable[i] || !HasLimits(field)) continue;
        auto member = in.find(field.name);
        ReadContext::Scope scope(ctx, field.name);
        // A null pointer tells the check that the value is the default, which the messages then
        // say.
        CheckLimits(field, field.Address(instance), member == in.end() ? nullptr : &*member, ctx);
    }
}

void TypeInfo::WriteFields(const void* instance, Json& out, const WriteContext& ctx) const {
    // An existing object is kept and its other members survive; anything else is replaced by an
    // empty object.
    if (!out.is_object()) out = Json::object();
    // The ordered JSON object stores its members in a vector, so space can be reserved and members
    // appended. Access by name searches that vector from the start.
    auto& members = out.get_ref<Json::object_t&>();
    // Field names are unique (a later declaration replaces an earlier one), so into an empty object
    // they go in order without looking for each name first.
    const bool fresh = members.empty();
    if (fresh) members.reserve(fields_.size());
    for (const FieldInfo& f : fields_) {
        Json value;
        f.type->Write(f.Address(instance), value, ctx);
        if (fresh)
            members.emplace_back(f.name, std::move(value));
        else
            out[f.name] = std::move(value);
    }
}

void TypeInfo::CopyFields(const void* from, void* to, const CloneMap& map) const {
    // Both addresses must be instances of this type. The map lets reference fields swap an
    // original for its clone.
    for (const FieldInfo& f : fields_) f.type->Copy(f.Address(from), f.Address(to), map);
}

// --- TypeRegistry --------------------------------------------------------------------------------

namespace {

// Holds the types by address only, so a registered TypeInfo has to live as long as lookups are
// made. The transparent comparison lets a string_view be looked up without building a string.
struct RegistryState {
    std::map<std::string, const TypeInfo*, std::less<>> byName;
    // Short name -> type; null where two types share the short name (the full name is needed).
    std::map<std::string, const TypeInfo*, std::less<>> byShortName;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
    std::vector<const TypeInfo*> ordered;
};

RegistryState& Registry() {
    // Never destroyed: lookups may happen while other statics are torn down.
    static RegistryState* state = new RegistryState;
    return *state;
}

}  // namespace

void TypeRegistry::Register(const TypeInfo& type) {
    RegistryState& r = Registry();
    // Registering the same C++ type again changes nothing.
    if (r.byType.count(type.type())) return;
    r.byType[type.type()] = &type;
    r.ordered.push_back(&type);
    r.byName.emplace(type.name(), &type);
    auto [it, added] = r.byShortName.emplace(std::string(type.shortName()), &type);
    // After "Game.Door" and "Level.Door", looking up "Door" gives null, while both full names
    // still work. A third type of that short name leaves the entry null.
    if (!added) it->second = nullptr;
}

// Full names come first, so a type registered plainly as "Door" is found under that name even when
// "Game.Door" shares its short name.
const TypeInfo* TypeRegistry::Find(std::string_view name) {
    RegistryState& r = Registry();
    if (auto it = r.byName.find(name); it != r.byName.end()) return it->second;
    auto it = r.byShortName.find(name);
    return it == r.byShortName.end() ? nullptr : it->second;
}

// typeid on a reference to a polymorphic object gives its dynamic type, so the result describes
// the actual class and not the declared one. A base class's registration is not used instead.
const TypeInfo* TypeRegistry::FindFor(const Object& object) { return FindFor(std::type_index(typeid(object))); }

const TypeInfo* TypeRegistry::FindFor(std::type_index type) {
    RegistryState& r = Registry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() { return Registry().ordered; }

namespace internal {

bool RegisterTypeInfo(const TypeInfo& type) {
    TypeRegistry::Register(type);
    return true;
}

// --- value types ---------------------------------------------------------------------------------

std::string TypeOfJson(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: return "a string";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        // Binary and discarded values remain, which parsing JSON text does not produce.
        default: return "an unreadable value";
    }
}

// Both bounds are inclusive. On failure `out` is left alone and the reason is in ctx.
bool ReadInteger(const Json& in, int64_t lo, uint64_t hi, int64_t& out, ReadContext& ctx) {
    // Has to be tested before is_number_integer, which is true for unsigned values too. The parser
    // stores 5 as unsigned and -5 as signed.
    if (in.is_number_unsigned()) {
        const uint64_t u = in.get<uint64_t>();
        if (u > hi) {
            ctx.Error(std::to_string(u) + " is out of range");
            return false;
        }
        // The cast needs `hi` to lie within the int64_t range. IntegerValueType::Read sends
        // unsigned 64-bit fields to ReadUnsigned, whose values may go beyond it.
        out = static_cast<int64_t>(u);
        return true;
    }
    if (in.is_number_integer()) {
        const int64_t v = in.get<int64_t>();
        // Values made in code can be signed and yet positive, so the upper bound is tested here
        // too. Testing v >= 0 first keeps a negative number from turning into a huge unsigned one.
        if (v < lo || (v >= 0 && static_cast<uint64_t>(v) > hi)) {
            ctx.Error(std::to_string(v) + " is out of range");
            return false;
        }
        out = v;
        return true;
    }
    if (in.is_number_float()) {
        // A whole number written with a fraction part ("5.0") is still a whole number.
        const double d = in.get<double>();
        // 1e3 is stored as a floating-point number and accepted as 1000, while 5.5 is refused.
        // Infinity equals its own truncation, so it needs the separate test.
        if (std::isfinite(d) && std::trunc(d) == d && d >= static_cast<double>(lo) && d <= static_cast<double>(hi)) {
            out = static_cast<int64_t>(d);
            return true;
        }
        ctx.Error("expected a whole number, found " + in.dump());
        return false;
    }
    ctx.Error("expected an integer, found " + TypeOfJson(in));
    return false;
}

// Covers the full uint64_t range, up to 18446744073709551615. Everything not stored as unsigned
// goes through ReadInteger with a lower bound of 0, which refuses negative numbers.
bool ReadUnsigned(const Json& in, uint64_t& out, ReadContext& ctx) {
    if (in.is_number_unsigned()) {
        out = in.get<uint64_t>();
        return true;
    }
    int64_t v = 0;
    if (!ReadInteger(in, 0, std::numeric_limits<int64_t>::max(), v, ctx)) return false;
    out = static_cast<uint64_t>(v);
    return true;
}

namespace {

// The shortest decimal that reads back as the same float, so files show 0.1 rather than 0.100000001.
Json FloatJson(float f) {
    // JSON has no notation for NaN or infinity, so null is written.
    if (!std::isfinite(f)) return nullptr;
    return std::strtod(ShortestFloatText(f).c_str(), nullptr);
}

// Whole numbers are accepted as well as fractions, and `out` changes only on success.
bool ReadNumber(const Json& in, double& out, ReadContext& ctx) {
    if (in.is_number()) {
        out = in.get<double>();
        return true;
    }
    ctx.Error("expected a number, found " + TypeOfJson(in));
    return false;
}

bool ReadFloat(const Json& in, float& out, ReadContext& ctx) {
    double d = 0;
    if (!ReadNumber(in, d, ctx)) return false;
    // Converting a double beyond the float range is undefined, not infinity; from 2^128 - 2^103 on,
    // a double no longer rounds to the largest float.
    if (std::fabs(d) >= 0x1.ffffffp127) {
        ctx.Error(in.dump() + " is beyond the float range");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

// Reads components given as an array (exactly `count`, or `altCount` when non-zero) or as an object with
// the named members (absent members keep their values).
template <size_t N>
bool ReadComponents(const Json& in, const char* const (&names)[N], float* values[N], ReadContext& ctx,
                    size_t minCount = N) {
    if (in.is_array()) {
        // A smaller minCount makes the last components optional: ColorType passes 3 of 4 and the
        // message then reads "expected 3 to 4 numbers".
        if (in.size() < minCount || in.size() > N) {
            ctx.Error("expected " + (minCount == N ? std::to_string(N) : std::to_string(minCount) + " to " + std::to_string(N)) +
                      " numbers, found " + std::to_string(in.size()));
            return false;
        }
        // An array is gathered here first, so one bad number leaves the target wholly unchanged.
        float tmp[N];
        for (size_t i = 0; i < in.size(); ++i) {
            ReadContext::Scope scope(ctx, i);
            if (!ReadFloat(in[i], tmp[i], ctx)) return false;
        }
        // Runs over the numbers given, not over N, so a component left out of the array keeps its
        // value.
        for (size_t i = 0; i < in.size(); ++i) *values[i] = tmp[i];
        return true;
    }
    if (in.is_object()) {
        for (auto it = in.begin(); it != in.end(); ++it) {
            size_t i = 0;
            while (i < N && it.key() != names[i]) ++i;
            ReadContext::Scope scope(ctx, it.key());
            if (i == N) {
                ctx.Error("unknown member");
                return false;
            }
            // Written straight to the target, unlike the array form: members before a bad one have
            // already changed. A caller that minds passes a copy, as ColorType does.
            if (!ReadFloat(it.value(), *values[i], ctx)) return false;
        }
        return true;
    }
    ctx.Error("expected an array or an object, found " + TypeOfJson(in));
    return false;
}

template <size_t N>
Json WriteComponents(const char* const (&names)[N], const float (&values)[N]) {
    // Written as named members, a form that ReadComponents takes back in any order.
    Json out = Json::object();
    for (size_t i = 0; i < N; ++i) out[names[i]] = FloatJson(values[i]);
    return out;
}

// Base for values that contain no references: plain assignment copies them and the clone map is
// not needed.
template <class V, FieldKind K>
class PlainValueType : public ValueType {
public:
    FieldKind kind() const override { return K; }
    void Copy(const void* from, void* to, const CloneMap&) const override {
        *static_cast<V*>(to) = *static_cast<const V*>(from);
    }
};

class BoolType final : public PlainValueType<bool, FieldKind::Bool> {
public:
    std::string name() const override { return "bool"; }
    // Besides true and false, the integers 0 and 1 are accepted; 2 is an error and leaves the
    // value as it was.
    void Read(const Json& in, void* value, ReadContext& ctx) const override {
        if (in.is_boolean()) *static_cast<bool*>(value) = in.get<bool>();
        else if (in.is_number_integer() && (in.get<int64_t>() == 0 || in.get<int64_t>() == 1))
            *static_cast<bool*>(value) = in.get<int64_t>() == 1;
        else ctx.Error("expected true or false, found " + TypeOfJson(in));
    }
    void Write(const void* value, Json& out, const WriteContext&) const override { out = *static_cast<const bool*>(value); }
};

class FloatType final : public PlainValueType<float, FieldKind::Float> {
public:
    std::string name() const override { return "float"; }
    void Read(const Json& in, void* value, ReadContext& ctx) const override { ReadFloat(in, *static_cast<float*>(value), ctx); }
    void Write(const void* value, Json& out, const WriteContext&) const override { out = FloatJson(*static_cast<const float*>(value)); }
    // Every float converts to double exactly, so the limits are compared with the true value.
    bool Numbers(const void* value, std::vector<double>& out) const override {
        out.push_back(*static_cast<const float*>(value));
        return true;
    }
};

class DoubleType final : public PlainValueType<double, FieldKind::Double> {
public:
    std::string name() const override { return "double"; }
    void Read(const Json& in, void* value, ReadContext& ctx) const override { ReadNumber(in, *static_cast<double*>(value), ctx); }
    void Write(const void* value, Json& out, const WriteContext&) const override {
        const double d = *static_cast<const double*>(value);
        // As for floats, a value JSON cannot express becomes null.
        out = std::isfinite(d) ? Json(d) : Json(nullptr);
    }
    bool Numbers(const void* value, std::vector<double>& out) const override {
        out.push_back(*static_cast<const double*>(value));
        return true;
    }
};

class StringType final : public PlainValueType<std::string, FieldKind::String> {
public:
    std::string name() const override { return "string"; }
    void Read(const Json& in, void* value, ReadContext& ctx) const override {
        if (in.is_string()) *static_cast<std::string*>(value) = in.get<std::string>();
        else ctx.Error("expected a string, found " + TypeOfJson(in));
    }
    void Write(const void* value, Json& out, const WriteContext&) const override { out = *static_cast<const std::string*>(value); }
};

class Vector2Type final : public PlainValueType<Vector2, FieldKind::Vector2> {
    // The names and the `parts` pointers in Read are matched by position, so their order must
    // agree.
    static constexpr const char* kNames[] = {"x", "y"};

public:
    std::string name() const override { return "Vector2"; }
    void Read(const Json& in, void* value, ReadContext& ctx) const override {
        auto& v = *static_cast<Vector2*>(value);
        float* parts[] = {&v.x, &v.y};
        ReadComponents(in, kNames, parts, ctx);
    }
    void Write(const void* value, Json& out, const WriteContext&) const override {
        const auto& v = *static_cast<const Vector2*>(value);
        out = WriteComponents(kNames, {v.x, v.y});
    }
    bool Numbers(const void* value, std::vector<double>& out) const override {
        const auto& v = *static_cast<const Vector2*>(value);
        out.insert(out.end(), {v.x, v.y});
        return true;
    }
};

class Vector3Type final : public PlainValueType<Vector3, FieldKind::Vector3> {
    static constexpr const char* kNames[] = {"x", "y", "z"};

public:
    std::string name() const override { return "Vector3"; }
    void Read(const Json& in, void* value, ReadContext& ctx) const override {
        auto& v = *static_cast<Vector3*>(value);
        float* parts[] = {&v.x, &v.y, &v.z};
        ReadComponents(in, kNames, parts, ctx);
    }
    void Write(const void* value, Json& out, const WriteContext&) const override {
        const auto& v = *static_cast<const Vector3*>(value);
        out = WriteComponents(kNames, {v.x, v.y, v.z});
    }
    bool Numbers(const void* value, std::vector<double>& out) const override {
        // This order gives the index that CheckNumbers prints: 0 is x, 1 is y and 2 is z.
        const auto& v = *static_cast<const Vector3*>(value);
        out.insert(out.end(), {v.x, v.y, v.z});
        return true;
    }
};

class QuaternionType final : public PlainValueType<Quaternion, FieldKind::Quaternion> {
    static constexpr const char* kNames[] = {"x", "y", "z", "w"};

public:
    std::string name() const override { return "Quaternion"; }
    void Read(const Json& in, void* value, ReadContext& ctx) const override {
        auto& q = *static_cast<Quaternion*>(value);
        // Three numbers are Euler angles in degrees, the way rotations are authored.
        if (in.is_array() && in.size() == 3) {
            Vector3 euler;
            float* parts[] = {&euler.x, &euler.y, &euler.z};
            static constexpr const char* kEuler[] = {"x", "y", "z"};
            // The rotation is assigned only when all three angles could be read.
            if (ReadComponents(in, kEuler, parts, ctx)) q = Quaternion::Euler(euler);
            return;
        }
        float* parts[] = {&q.x, &q.y, &q.z, &q.w};
        // The four numbers are taken as they stand, in the order x, y, z, w, without normalizing
        // them.
        ReadComponents(in, kNames, parts, ctx);
    }
    void Write(const void* value, Json& out, const WriteContext&) const override {
        const auto& q = *static_cast<const Quaternion*>(value);
        out = WriteComponents(kNames, {q.x, q.y, q.z, q.w});
    }
};

class ColorType final : public PlainValueType<Color, FieldKind::Color> {
    static constexpr const char* kNames[] = {"r", "g", "b", "a"};

public:
    std::string name() const override { return "Color"; }
    void Read(const Json& in, void* value, ReadContext& ctx) const override {
        auto& c = *static_cast<Color*>(value);
        if (in.is_string()) {
            if (auto parsed = Color::FromHex(in.get<std::string>())) c = *parsed;
            else ctx.Error("expected \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + in.get<std::string>() + "\"");
            return;
        }
        // Reading into a copy keeps the colour intact when a component fails. Because the copy
        // starts from the present colour, an object such as {"a": 0.5} changes only the alpha.
        Color read = c;
        if (in.is_array()) read.a = 1.0f;  // [r, g, b] is opaque
        float* parts[] = {&read.r, &read.g, &read.b, &read.a};
        // With three numbers ReadComponents does not touch the fourth, so the alpha set to 1 above
        // remains.
        if (ReadComponents(in, kNames, parts, ctx, 3)) c = read;
    }
    void Write(const void* value, Json& out, const WriteContext&) const override {
        const auto& c = *static_cast<const Color*>(value);
        out = WriteComponents(kNames, {c.r, c.g, c.b, c.a});
    }
};

class RectType final : public PlainValueType<Rect, FieldKind::Rect> {
    static constexpr const char* kNames[] = {"x", "y", "width", "height"};

public:
    std::string name() const override { return "Rect"; }
    void Read(const Json& in, void* value, ReadContext& ctx) const override {
        auto& r = *static_cast<Rect*>(value);
        float* parts[] = {&r.x, &r.y, &r.width, &r.height};
        ReadComponents(in, kNames, parts, ctx);
    }
    void Write(const void* value, Json& out, const WriteContext&) const override {
        const auto& r = *static_cast<const Rect*>(value);
        out = WriteComponents(kNames, {r.x, r.y, r.width, r.height});
    }
    bool Numbers(const void* value, std::vector<double>& out) const override {
        const auto& r = *static_cast<const Rect*>(value);
        out.insert(out.end(), {r.x, r.y, r.width, r.height});
        return true;
    }
};

}  // namespace

// Each of these functions creates its single instance on the first call, so it can be used from
// static initializers elsewhere without depending on their order.
const ValueType& BoolValueType() { static const BoolType t; return t; }
const ValueType& FloatValueType() { static const FloatType t; return t; }
const ValueType& DoubleValueType() { static const DoubleType t; return t; }
const ValueType& StringValueType() { static const StringType t; return t; }
const ValueType& Vector2ValueType() { static const Vector2Type t; return t; }
const ValueType& Vector3ValueType() { static const Vector3Type t; return t; }
const ValueType& QuaternionValueType() { static const QuaternionType t; return t; }
const ValueType& ColorValueType() { static const ColorType t; return t; }
const ValueType& RectValueType() { static const RectType t; return t; }

// --- generic value types ---------------------------------------------------------------------------

namespace {

// `size` is the field's width in bytes; anything other than 1, 2 or 4 is read as 8. Copying the
// bytes avoids reading through a pointer of the wrong type. The sign is extended: the byte 0xFF
// becomes -1.
int64_t LoadSigned(const void* p, size_t size) {
    switch (size) {
        case 1: {
            int8_t v;
            std::memcpy(&v, p, 1);
            return v;
        }
        case 2: {
            int16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        case 4: {
            int32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        default: {
            int64_t v;
            std::memcpy(&v, p, 8);
            return v;
        }
    }
}

// The counterpart without sign extension: here the byte 0xFF becomes 255.
uint64_t LoadUnsigned(const void* p, size_t size) {
    switch (size) {
        case 1: {
            uint8_t v;
            std::memcpy(&v, p, 1);
            return v;
        }
        case 2: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        case 4: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        default: {
            uint64_t v;
            std::memcpy(&v, p, 8);
            return v;
        }
    }
}

// Stores the low `size` bytes; the caller has checked the range.
void StoreInteger(void* p, size_t size, uint64_t bits) {
    // Signed values need no case of their own, since their low bytes are the same: -1 arrives as
    // all ones, is stored in one byte as 0xFF, and LoadSigned reads it back as -1.
    switch (size) {
        case 1: {
            const auto v = static_cast<uint8_t>(bits);
            std::memcpy(p, &v, 1);
            break;
        }
        case 2: {
            const auto v = static_cast<uint16_t>(bits);
            std::memcpy(p, &v, 2);
            break;
        }
        case 4: {
            const auto v = static_cast<uint32_t>(bits);
            std::memcpy(p, &v, 4);
            break;
        }
        default:
            std::memcpy(p, &bits, 8);
            break;
    }
}

int64_t MinOf(size_t size, bool isSigned) {
    // For two bytes this is -(1 << 15), or -32768. Eight bytes are handled separately because the
    // positive 2^63 does not fit in int64_t.
    return isSigned ? (size >= 8 ? std::numeric_limits<int64_t>::min() : -(int64_t{1} << (size * 8 - 1))) : 0;
}

uint64_t MaxOf(size_t size, bool isSigned) {
    // One bit goes to the sign: a signed byte has 7 bits and a maximum of 127, an unsigned one 8
    // bits and 255. With all 64 bits the shift would be undefined, hence the separate case.
    const unsigned bits = static_cast<unsigned>(size * 8) - (isSigned ? 1u : 0u);
    return bits >= 64 ? std::numeric_limits<uint64_t>::max() : (uint64_t{1} << bits) - 1;
}

}  // namespace

std::string IntegerValueType::name() const {
    return std::string(signed_ ? "int" : "uint") + std::to_string(size_ * 8);
}

void IntegerValueType::Read(const Json& in, void* value, ReadContext& ctx) const {
    // The maximum of this type does not fit the int64_t that ReadInteger returns, so it takes its
    // own way.
    if (!signed_ && size_ == 8) {
        uint64_t v = 0;
        if (ReadUnsigned(in, v, ctx)) StoreInteger(value, size_, v);
        return;
    }
    int64_t v = 0;
    if (ReadInteger(in, MinOf(size_, signed_), MaxOf(size_, signed_), v, ctx))
        StoreInteger(value, size_, static_cast<uint64_t>(v));
}

bool IntegerValueType::Numbers(const void* value, std::vector<double>& out) const {
    // Beyond 2^53 a double cannot hold every integer, so limits are then compared with the nearest
    // one.
    out.push_back(signed_ ? static_cast<double>(LoadSigned(value, size_)) : static_cast<double>(LoadUnsigned(value, size_)));
    return true;
}

void IntegerValueType::Write(const void* value, Json& out, const WriteContext&) const {
    if (signed_)
        out = LoadSigned(value, size_);
    else
        out = LoadUnsigned(value, size_);
}

void EnumValueType::Read(const Json& in, void* value, ReadContext& ctx) const {
    if (in.is_string()) {
        const std::string& text = in.get_ref<const std::string&>();
        for (const auto& [n, v] : values_)
            if (n == text) {
                // The name's number goes through the storage type like a number from the file,
                // which checks the range and writes the right width.
                Json number = v;
                storage_.Read(number, value, ctx);
                return;
            }
        std::string known;
        for (const auto& [n, v] : values_)
            known += (known.empty() ? "" : ", ") + n;
        ctx.Error("unknown value \"" + text + "\" of " + name_ +
                  (known.empty() ? "" : " (known: " + known + ")"));
        return;
    }
    // A number is accepted without being among the named values, as long as it fits the storage
    // type.
    storage_.Read(in, value, ctx);
}

void EnumValueType::Write(const void* value, Json& out, const WriteContext& ctx) const {
    // The number is written first and stays as the result when names are not wanted or none
    // matches.
    storage_.Write(value, out, ctx);
    if (!ctx.enumsAsNames) return;
    const int64_t v =
        out.is_number_unsigned() ? static_cast<int64_t>(out.get<uint64_t>()) : out.get<int64_t>();
    // Where two names share a value, the first in the list is written.
    for (const auto& [n, known] : values_)
        if (known == v) {
            out = n;
            return;
        }
}

std::string ListValueType::name() const {
    return "List<" + element()->name() + ">";
}

void ListValueType::Read(const Json& in, void* value, ReadContext& ctx) const {
    if (!in.is_array()) {
        ctx.Error("expected an array, found " + TypeOfJson(in));
        return;
    }
    const ValueType& element = element_();
    // Sized first: deferred references keep the addresses of the elements.
    access_.reset(value, in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        ReadContext::Scope scope(ctx, i);
        // A null `at` means that the elements are single bits without an address of their own, so
        // they pass through a local bool.
        if (access_.at) {
            element.Read(in[i], access_.at(value, i), ctx);
        } else {
            // Starts as false on each round, so an entry that cannot be read ends up false.
            bool b = false;
            element.Read(in[i], &b, ctx);
            access_.setBit(value, i, b);
        }
    }
}

void ListValueType::Write(const void* value, Json& out, const WriteContext& ctx) const {
    const ValueType& element = element_();
    out = Json::array();
    const size_t n = access_.size(value);
    for (size_t i = 0; i < n; ++i) {
        Json item;
        if (access_.at) {
            // The accessor takes a non-const pointer, but the element is only read here.
            element.Write(access_.at(const_cast<void*>(value), i), item, ctx);
        } else {
            const bool b = access_.getBit(value, i);
            element.Write(&b, item, ctx);
        }
        out.push_back(std::move(item));
    }
}

void ListValueType::Copy(const void* from, void* to, const CloneMap& map) const {
    // Resetting the target would otherwise destroy the source before it is copied.
    if (from == to) return;
    const ValueType& element = element_();
    const size_t n = access_.size(from);
    access_.reset(to, n);
    for (size_t i = 0; i < n; ++i) {
        if (access_.at)
            element.Copy(access_.at(const_cast<void*>(from), i), access_.at(to, i), map);
        else
            access_.setBit(to, i, access_.getBit(from, i));
    }
}

namespace {

// Integer and enum keys are written as JSON member names; they are read back through their type.
bool KeyFromString(const std::string& text, const ValueType& keyType, void* key, ReadContext& ctx) {
    // Yields the JSON value that the key's type is to read. "42" parses to a number, while an enum
    // name such as "Red" is not valid JSON and is kept as a string. The integer test keeps an enum
    // value named "true" or "null" from being taken for the JSON literal.
    Json asJson;
    std::string notJson;
    if (keyType.kind() == FieldKind::String) {
        asJson = text;
    } else if (!JsonText::Parse(text, asJson, notJson) ||
               (keyType.kind() == FieldKind::Enum && !asJson.is_number_integer())) {
        asJson = text;
    }
    // Errors from reading the key stay in this separate context, and the caller's gets a single
    // message quoting the key instead.
    ReadContext probe(ctx.file());
    keyType.Read(asJson, key, probe);
    if (!probe.ok()) {
        ctx.Error("bad key \"" + text + "\" for " + keyType.name());
        return false;
    }
    return true;
}

std::string KeyToString(const ValueType& keyType, const void* key, const WriteContext& ctx) {
    Json j;
    keyType.Write(key, j, ctx);
    // An integer key 42 becomes the text "42", the form KeyFromString parses again. Enum keys
    // follow ctx.enumsAsNames.
    return j.is_string() ? j.get<std::string>() : j.dump();
}

}  // namespace

std::string MapValueType::name() const {
    return "Map<" + key()->name() + ", " + element()->name() + ">";
}

void MapValueType::Read(const Json& in, void* value, ReadContext& ctx) const {
    if (!in.is_object()) {
        ctx.Error("expected an object, found " + TypeOfJson(in));
        return;
    }
    // The file's members replace the earlier contents.
    access_.clear(value);
    // The lambda below captures nothing and gets its state through a void pointer, so what it
    // needs is gathered here. It is used only during the withKey call, while the entry is alive.
    struct Entry {
        const MapValueType* self;
        void* map;
        const std::string* name;
        const Json* value;
        ReadContext* ctx;
    };
    for (auto it = in.begin(); it != in.end(); ++it) {
        ReadContext::Scope scope(ctx, it.key());
        Entry entry{this, value, &it.key(), &it.value(), &ctx};
        // The C++ type of the key is not known here, so the accessor provides the storage for it.
        // An entry with a bad key is reported and left out.
        access_.withKey(&entry, [](void* context, void* key) {
            auto& e = *static_cast<Entry*>(context);
            if (!KeyFromString(*e.name, e.self->key_(), key, *e.ctx)) return;
            // Map nodes stay put, so deferred references into them stay valid.
            e.self->element_().Read(*e.value, e.self->access_.slot(e.map, key), *e.ctx);
        });
    }
}

void MapValueType::Write(const void* value, Json& out, const WriteContext& ctx) const {
    out = Json::object();
    struct Visit {
        const MapValueType* self;
        Json* out;
        const WriteContext* ctx;
    } visit{this, &out, &ctx};
    access_.forEach(value, &visit, [](void* context, const void* key, const void* item) {
        auto& v = *static_cast<Visit*>(context);
        Json written;
        v.self->element_().Write(item, written, *v.ctx);
        (*v.out)[KeyToString(v.self->key_(), key, *v.ctx)] = std::move(written);
    });
}

void MapValueType::Copy(const void* from, void* to, const CloneMap& map) const {
    // Clearing the target would empty the source if they were the same map.
    if (from == to) return;
    access_.clear(to);
    struct Visit {
        const MapValueType* self;
        void* to;
        const CloneMap* map;
    } visit{this, to, &map};
    access_.forEach(from, &visit, [](void* context, const void* key, const void* item) {
        auto& v = *static_cast<Visit*>(context);
        // Keys are carried over as they are; only the values go through Copy, where references can
        // be remapped.
        v.self->element_().Copy(item, v.self->access_.slot(v.to, key), *v.map);
    });
}

void RecordValueType::Read(const Json& in, void* value, ReadContext& ctx) const {
    if (!in.is_object()) {
        ctx.Error("expected an object, found " + TypeOfJson(in));
        return;
    }
    type_().ReadFields(in, value, ctx);
}

void RecordValueType::Write(const void* value, Json& out, const WriteContext& ctx) const {
    type_().WriteFields(value, out, ctx);
}

void RecordValueType::Copy(const void* from, void* to, const CloneMap& map) const {
    // Skips a record copied onto itself, as the lists and maps do.
    if (from != to) type_().CopyFields(from, to, map);
}

void RefValueType::Read(const Json& in, void* value, ReadContext& ctx) const {
    // An explicit null clears the reference, whereas a member left out keeps whatever the field
    // holds.
    if (in.is_null()) {
        access_.reset(value, nullptr);
        return;
    }
    if (!in.is_string()) {
        ctx.Error("expected " + std::string(byName() ? "an asset name" : "a path") + " or null, found " +
                  TypeOfJson(in));
        return;
    }
    const std::string& text = in.get_ref<const std::string&>();
    if (byName()) {
        // References by name are settled now, because assets do not depend on the hierarchy being
        // built.
        Asset* asset = LoadReferencedAsset(text, kind_ == FieldKind::TemplateRef, ctx);
        if (!asset) return;  // reported
        // The name may belong to an asset of another type, which the field could not hold.
        if (!access_.accepts(asset)) {
            ctx.Error("asset \"" + text + "\" is not a " + targetName_);
            return;
        }
        access_.reset(value, asset);
        return;
    }
    // The deferred call keeps this function and the field's address, not the value type. The field
    // must therefore stay where it is until ResolveDeferred has run.
    auto reset = access_.reset;
    DeferPathReference(
        text, ctx, target_, access_.accepts, [reset, value](Object* o) { reset(value, o); }, targetName_);
}

void RefValueType::Write(const void* value, Json& out, const WriteContext& ctx) const {
    Object* target = access_.get(value);
    // The null set next stays the result for an empty reference and for a component without an
    // owner. A component is written as the path of its object, and reading picks the fitting
    // component there.
    out = nullptr;
    if (!target) return;
    if (byName())
        out = target->GetName();
    else if (kind_ == FieldKind::ObjectRef)
        WriteObjectPath(*static_cast<SceneObject*>(target), ctx, out);
    else if (const SceneObject* owner = static_cast<Component*>(target)->sceneObject())
        WriteObjectPath(*owner, ctx, out);
}

void RefValueType::Copy(const void* from, void* to, const CloneMap& map) const {
    Object* original = access_.get(from);
    // Assets and templates are shared between copies, so they are never looked up in the map. An
    // object outside the cloned hierarchy is not in the map either, and the copy goes on pointing
    // to it.
    if (!byName() && original)
        if (Object* clone = map.Find(original)) {
            access_.reset(to, clone);
            return;
        }
    access_.reset(to, original);
}

// --- methods and attributes ----------------------------------------------------------------------

bool ReadArguments(const std::vector<const ValueType*>& params, const Json& args, void* const* targets,
                   std::string& error) {
    const size_t n = params.size();
    // Without parameters the arguments are not looked at, so null will do. Otherwise an array of
    // exactly n entries is needed, even for a single argument.
    if (n > 0 && (!args.is_array() || args.size() != n)) {
        error = "expected " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
        return false;
    }
    // Has no file name, so a message starts with the argument's index, as in "[0]: expected a
    // number, found a string".
    ReadContext ctx;
    for (size_t i = 0; i < n; ++i) {
        ReadContext::Scope scope(ctx, i);
        // targets[i] must point to a live value of the type that params[i] describes.
        params[i]->Read(args[i], targets[i], ctx);
    }
    // A path can be resolved only with a scope, and a call has none, so the value would stay
    // unset.
    if (ctx.HasDeferred()) ctx.Error("object references cannot be passed as arguments");
    if (!ctx.ok()) {
        // Only the first error is passed on.
        error = ctx.errors().front();
        return false;
    }
    return true;
}

void WriteResult(const ValueType& type, const void* value, Json& out) {
    type.Write(value, out, WriteContext{});
}

void SetAttribute(std::shared_ptr<const Json>& attributes, const std::string& key, const AttributeValue& value) {
    Json json;
    switch (value.kind) {
        case AttributeValue::Kind::Bool: json = value.flag; break;
        case AttributeValue::Kind::Integer: json = value.integer; break;
        case AttributeValue::Kind::Number: json = value.number; break;
        case AttributeValue::Kind::Text: json = value.text; break;
        case AttributeValue::Kind::Numbers:
            json = Json::array();
            // InRange(0, 1.5) is stored as the integer 0 and the fraction 1.5. The bound of 9.0e15
            // lies under 2^53, so the conversion to an integer is exact.
            for (double d : value.numbers) {
                // Whole numbers stay integers, as they were written.
                if (std::trunc(d) == d && std::fabs(d) < 9.0e15) json.push_back(static_cast<int64_t>(d));
                else json.push_back(d);
            }
            break;
    }
    // Changes a copy and then swaps the pointer, so others sharing the old attributes see no
    // difference. Setting a key again replaces its value.
    auto next = std::make_shared<Json>(attributes ? *attributes : Json::object());
    (*next)[key] = std::move(json);
    attributes = std::move(next);
}

// --- references ----------------------------------------------------------------------------------

void DeferPathReference(const std::string& path, ReadContext& ctx, PathTarget target,
                        std::function<bool(Object*)> accepts, std::function<void(Object*)> assign,
                        const std::string& typeName) {
    // Everything is captured by value, because the fixup runs after the reading functions have
    // returned.
    ctx.Defer([path, target, accepts = std::move(accepts), assign = std::move(assign), typeName](
                  const ReferenceScope& scope, ReadContext& c) {
        ReferenceScope::Node node;
        if (!scope.Find(path, node)) {
            c.Error("no object at path \"" + path + "\"");
            return;
        }
        Object* found = nullptr;
        switch (target) {
            // In a check node.object is null, and so is the result here and in the next case. That
            // is not an error: finding the path was what had to be checked.
            case PathTarget::Object: found = node.object; break;
            case PathTarget::Transform: found = node.object ? node.object->transform() : nullptr; break;
            case PathTarget::Component:
                // The first component that fits is taken when the object has several.
                for (Component* component : node.components)
                    if (accepts(component)) {
                        found = component;
                        break;
                    }
                if (!found) {
                    c.Error("the object at path \"" + path + "\" has no " + typeName);
                    return;
                }
                break;
        }
        // A scope that only checks stops here, with the path and the component type already
        // verified.
        if (scope.Assigns()) assign(found);
    });
}

void WriteObjectPath(const SceneObject& object, const WriteContext& ctx, Json& out) {
    std::string path;
    // Null is written both when the context cannot name objects and when it has no path for this
    // one.
    if (ctx.pathOf && ctx.pathOf(object, path)) out = path;
    else out = nullptr;
}

}  // namespace internal
}  // namespace engine
