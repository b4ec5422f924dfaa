#pragma once

// Reflection of authored data.
//
// A component, data asset or plain record declares the fields it is authored with once, in a static
// Reflect function, and registers itself in its .cpp:
//
//   class Mover : public engine::Component {
//   public:
//       float speed = 1.0f;
//       engine::Ref<engine::Transform> target;
//       engine::Ref<Currency> money;                 // a data asset, by asset name
//       void Jump();
//       static void Reflect(engine::TypeBuilder<Mover>& t) {
//           t.Field("speed", &Mover::speed).Field("target", &Mover::target).Field("money", &Mover::money)
//            .Method("Jump", &Mover::Jump);
//       }
//   };
//   SY_REGISTER_TYPE(Mover);                          // in mover.cpp
//
// A subclass lists its base first: `t.Base<Currency>().Field(...)`. Enums are read by name or value;
// give them names with a function found by argument-dependent lookup (a hidden friend for nested enums):
//
//   enum class Mode { Replace = 0, Increment = 1 };
//   inline void ReflectEnum(engine::EnumBuilder<Mode>& e) { e.Value("Replace", Mode::Replace).Value(...); }
//
// That one table loads scenes, templates and assets from JSON (docs/data-formats.md), clones
// hierarchies (references inside the clone point into the clone), reads and writes save records by
// field name (members absent from a file keep their values) and lists fields and methods for tools.
// Runtime state stays out of it.
//
// This header declares the tables and needs only the JSON library's declarations; reading and
// writing JSON lives in reflection.cpp. Code that builds or inspects JSON values, or uses ToJson and
// OverwriteFromJson, includes engine/data/reflection_json.h.
//
// Supported field types: bool, integers, float, double, std::string, enums, Vector2, Vector3,
// Quaternion, Color, Rect, std::vector<V>, std::map<K, V> (K a string, integer or enum), nested records
// (a class with Reflect that is not an engine Object), Ref<SceneObject>, Ref<T> for components (a path
// inside the same scene or template), Ref<T> for data assets (the asset name), Ref<ObjectTemplate> (the
// template name) and SceneEvent (engine/data/scene_event.h).

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/data/asset.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_name.h"

namespace engine {

// Member order is kept, so save files list fields in declaration order.
using Json = nlohmann::ordered_json;

class ObjectTemplate;
class TypeInfo;
template <class T>
class TypeBuilder;
namespace internal {
template <class T>
struct TypeInfoSetup;
}  // namespace internal

enum class FieldKind : uint8_t {
    Bool,
    Int,    // up to 32 bits
    Int64,
    Float,
    Double,
    String,
    Enum,
    Vector2,
    Vector3,
    Quaternion,
    Color,
    Rect,
    List,
    Map,
    Record,
    ObjectRef,     // Ref<SceneObject>, by path
    ComponentRef,  // Ref<T> of a component, by path
    AssetRef,      // Ref<T> of a data asset, by asset name
    TemplateRef,   // Ref<ObjectTemplate>, by template name
    SceneEvent,
};
const char* FieldKindName(FieldKind kind);

// The hierarchy whose paths references name: a template's root, or a scene's root objects.
class ReferenceScope {
public:
    struct Node {
        SceneObject* object = nullptr;        // null while data is only being checked
        std::vector<Component*> components;   // in order; Transform included when object is set
    };
    virtual ~ReferenceScope() = default;
    virtual bool Find(std::string_view path, Node& out) const = 0;
    // A checking scope finds nodes but nothing may be written from it.
    virtual bool Assigns() const { return true; }
};

// State of one read: the file and field path for messages, and references waiting for the whole
// hierarchy to exist.
class ReadContext {
public:
    explicit ReadContext(std::string file = {});

    // Save records skip members their type does not know; authored data reports them.
    bool allowUnknownFields = false;

    const std::string& file() const { return file_; }
    // Records "<file>: <field path>: <message>".
    void Error(std::string_view message);
    bool ok() const { return errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }
    void AddErrors(const std::vector<std::string>& errors);
    std::string Path() const;

    // Extends the field path while it lives: ".speed", "[2]".
    class Scope {
    public:
        Scope(ReadContext& ctx, std::string_view member);
        Scope(ReadContext& ctx, size_t index);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadContext& ctx_;
        size_t previous_;
    };

    using Fixup = std::function<void(const ReferenceScope&, ReadContext&)>;
    // Runs once the hierarchy exists, with the field path of the moment it was deferred.
    void Defer(Fixup fixup);
    void ResolveDeferred(const ReferenceScope& scope);
    bool HasDeferred() const { return !deferred_.empty(); }

private:
    std::string file_;
    std::string path_;
    std::vector<std::string> errors_;
    std::vector<std::pair<std::string, Fixup>> deferred_;
};

class WriteContext {
public:
    // Authored data names enum values; save records store their numbers.
    bool enumsAsNames = false;
    // The path of an object inside the hierarchy being written; references outside it are written
    // as null. Unset: every object reference is written as null.
    std::function<bool(const SceneObject& object, std::string& path)> pathOf;
};

// Originals to their clones, for remapping references while cloning a hierarchy.
class CloneMap {
public:
    void Add(const Object* original, Object* clone) { map_[original] = clone; }
    Object* Find(const Object* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

// How one C++ value type is read from JSON, written to it and copied.
class ValueType {
public:
    virtual ~ValueType() = default;
    virtual FieldKind kind() const = 0;
    virtual std::string name() const = 0;
    virtual void Read(const Json& in, void* value, ReadContext& ctx) const = 0;
    virtual void Write(const void* value, Json& out, const WriteContext& ctx) const = 0;
    // Copies the value; references to cloned objects point at their clones.
    virtual void Copy(const void* from, void* to, const CloneMap& map) const = 0;
    // Lists and maps: the element (map value) type. Maps: also the key type.
    virtual const ValueType* element() const { return nullptr; }
    virtual const ValueType* key() const { return nullptr; }
    // Records and references: the described or referenced type, when it is reflected.
    virtual const TypeInfo* record() const { return nullptr; }
    // Enums: names and values in declaration order.
    virtual const std::vector<std::pair<std::string, int64_t>>* enumValues() const { return nullptr; }
    // Numbers, vectors and rects: appends the numbers the value holds (for limit checks); false for
    // other kinds.
    virtual bool Numbers(const void* value, std::vector<double>& out) const {
        (void)value;
        (void)out;
        return false;
    }
    // Lists: how many elements, and the address of one (null for std::vector<bool>).
    virtual size_t Count(const void* value) const {
        (void)value;
        return 0;
    }
    virtual const void* ElementAt(const void* value, size_t index) const {
        (void)value;
        (void)index;
        return nullptr;
    }
    // References: the referenced object, null when unset.
    virtual const Object* Target(const void* value) const {
        (void)value;
        return nullptr;
    }
};

// The value of a field's or method's attribute; kept as JSON once declared.
struct AttributeValue {
    enum class Kind { Bool, Integer, Number, Text, Numbers };
    AttributeValue(bool b) : kind(Kind::Bool), flag(b) {}
    AttributeValue(int i) : kind(Kind::Integer), integer(i) {}
    AttributeValue(int64_t i) : kind(Kind::Integer), integer(i) {}
    AttributeValue(double d) : kind(Kind::Number), number(d) {}
    AttributeValue(const char* t) : kind(Kind::Text), text(t) {}
    AttributeValue(std::string t) : kind(Kind::Text), text(std::move(t)) {}
    AttributeValue(std::initializer_list<double> list) : kind(Kind::Numbers), numbers(list) {}

    Kind kind;
    bool flag = false;
    int64_t integer = 0;
    double number = 0;
    std::string text;
    std::vector<double> numbers;
};

// Several hints declared together in one `.Attr(...)`: a tool's own marker type converts to this.
struct AttributeSet {
    std::vector<std::pair<std::string, AttributeValue>> entries;
};

// Valid values of an authored field, declared beside it: `.Field("price", &Item::price).Attr(engine::Above(0))`.
// Every read of a type's fields (assets, templates, scenes, save records) checks the whole instance
// afterwards, so a field left out of the file is held to them through its default too; a value
// outside them is an error naming the file, the field and what is allowed. Numeric limits apply to
// the number, to each component of a vector or rect and to each element of a list; NaN and the
// infinities never pass them. "range" is also the inspector's slider range.
AttributeSet InRange(double min, double max);  // min <= v <= max
AttributeSet AtLeast(double min);              // v >= min
AttributeSet Above(double min);                // v > min
AttributeSet NotEmpty();                       // a list or string with at least one element
AttributeSet Required();                       // a reference (or each reference of a list) not null
// A template reference whose template has a component of this registered type on its root.
AttributeSet RootComponent(std::string typeName);
template <class T>
AttributeSet RootComponent() {
    return RootComponent(TypeName<T>());
}

struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    std::function<void*(void*)> address;  // instance of the described type -> the field
    // Free-form hints for tools ("range", "tooltip", ...) as a JSON object; null when there are none.
    std::shared_ptr<const Json> attributes;

    void* Address(void* instance) const { return address(instance); }
    const void* Address(const void* instance) const { return address(const_cast<void*>(instance)); }
};

struct MethodInfo {
    std::string name;
    std::vector<const ValueType*> parameters;
    std::vector<std::string> parameterNames;  // as declared; may be shorter than parameters, or empty
    const ValueType* result = nullptr;  // null for void
    std::shared_ptr<const Json> attributes;  // as for fields
    // args: a JSON array with one entry per parameter. Returns false and sets error when an argument
    // cannot be read; *result receives the return value when there is one and result is not null.
    std::function<bool(void* instance, const Json& args, Json* result, std::string& error)> invoke;
};

class TypeInfo {
public:
    enum class Category { Record, Component, Asset, Object };

    TypeInfo(std::string name, Category category, std::type_index type);
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    const std::string& name() const { return name_; }
    std::string_view shortName() const;  // the part after the last dot
    Category category() const { return category_; }
    std::type_index type() const { return type_; }
    const TypeInfo* base() const { return base_; }
    bool IsA(const TypeInfo& other) const;  // this type or one of its bases

    // Base fields first, then this type's, in declaration order.
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const FieldInfo* FindField(std::string_view name) const;
    const std::vector<MethodInfo>& methods() const { return methods_; }
    const MethodInfo* FindMethod(std::string_view name) const;

    // For engine objects: the instance as the described type (void* for FieldInfo::Address), or null
    // when the object is not one.
    void* Cast(Object& object) const { return cast_ ? cast_(object) : nullptr; }
    const void* Cast(const Object& object) const { return cast_ ? cast_(const_cast<Object&>(object)) : nullptr; }

    // Components: adds a new one with the type's per-frame dispatch and execution order; null when
    // the type cannot be created (abstract, or no default constructor).
    Component* AddComponentTo(SceneObject& object) const;
    // A component that belongs to no object, only for checking data.
    std::unique_ptr<Component> CreateDetachedComponent() const;
    std::unique_ptr<Asset> CreateAsset() const;
    bool IsCreatable() const { return static_cast<bool>(addComponent_) || static_cast<bool>(createAsset_); }

    // Every member of `in` (an object) sets the field of that name; absent fields keep their values.
    void ReadFields(const Json& in, void* instance, ReadContext& ctx) const;
    void WriteFields(const void* instance, Json& out, const WriteContext& ctx) const;
    void CopyFields(const void* from, void* to, const CloneMap& map) const;

private:
    template <class T>
    friend class TypeBuilder;
    template <class T>
    friend struct internal::TypeInfoSetup;

    std::string name_;
    Category category_;
    std::type_index type_;
    const TypeInfo* base_ = nullptr;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    void* (*cast_)(Object&) = nullptr;
    std::function<Component*(SceneObject&)> addComponent_;
    std::function<std::unique_ptr<Component>()> detachedComponent_;
    std::function<std::unique_ptr<Asset>()> createAsset_;
};

// Registered types by name, for data that names its types ("type": "StorageYard.Currency").
class TypeRegistry {
public:
    static void Register(const TypeInfo& type);
    // The full dotted name, or the short name when exactly one registered type has it.
    static const TypeInfo* Find(std::string_view name);
    // The registered type of an object's dynamic type.
    static const TypeInfo* FindFor(const Object& object);
    static const TypeInfo* FindFor(std::type_index type);
    static std::vector<const TypeInfo*> All();
};

template <class T>
const TypeInfo& TypeOf();
template <class V>
const ValueType& ValueTypeOf();

template <class E>
class EnumBuilder {
public:
    EnumBuilder& Value(std::string name, E value) {
        values_.emplace_back(std::move(name), static_cast<int64_t>(value));
        return *this;
    }
    std::vector<std::pair<std::string, int64_t>>& values() { return values_; }

private:
    std::vector<std::pair<std::string, int64_t>> values_;
};

namespace internal {

template <class T>
concept HasReflect = requires(TypeBuilder<T>& b) { T::Reflect(b); };
template <class T>
concept HasInheritedReflect = requires { &T::Reflect; };

template <class T>
constexpr TypeInfo::Category CategoryOf() {
    if constexpr (std::is_base_of_v<Component, T>) return TypeInfo::Category::Component;
    else if constexpr (std::is_base_of_v<Asset, T>) return TypeInfo::Category::Asset;
    else if constexpr (std::is_base_of_v<Object, T>) return TypeInfo::Category::Object;
    else return TypeInfo::Category::Record;
}

template <class A>
using Param = std::remove_cvref_t<A>;

template <class R, class... A, size_t... I>
bool InvokeWith(const std::function<R(Param<A>&...)>& call, const std::vector<const ValueType*>& params,
                const Json& args, Json* result, std::string& error, std::index_sequence<I...>);

void SetAttribute(std::shared_ptr<const Json>& attributes, const std::string& key, const AttributeValue& value);

}  // namespace internal

// Collects a type's fields and methods; see the top of this file.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // The base's fields and methods come first; the base declares its own Reflect.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>: B must be a base class of T");
        const TypeInfo& base = TypeOf<B>();
        info_.base_ = &base;
        for (const FieldInfo& f : base.fields()) {
            FieldInfo copy = f;
            auto baseAddress = f.address;
            copy.address = [baseAddress](void* instance) -> void* {
                return baseAddress(static_cast<B*>(static_cast<T*>(instance)));
            };
            info_.fields_.push_back(std::move(copy));
        }
        for (const MethodInfo& m : base.methods()) {
            MethodInfo copy = m;
            auto baseInvoke = m.invoke;
            copy.invoke = [baseInvoke](void* instance, const Json& args, Json* result, std::string& error) {
                return baseInvoke(static_cast<B*>(static_cast<T*>(instance)), args, result, error);
            };
            info_.methods_.push_back(std::move(copy));
        }
        return *this;
    }

    template <class V, class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Field(std::string name, V C::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = &ValueTypeOf<V>();
        f.address = [member](void* instance) -> void* { return &(static_cast<T*>(instance)->*member); };
        last_ = &Replace(info_.fields_, std::move(f)).attributes;
        return *this;
    }

    // The same, naming the parameters for tools: .Method("Boost", &Player::Boost, {"amount"}).
    template <class R, class C, class... A>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(std::string name, R (C::*method)(A...), std::vector<std::string> parameterNames) {
        Method(std::move(name), method);
        info_.methods_[lastMethod_].parameterNames = std::move(parameterNames);
        return *this;
    }
    template <class R, class C, class... A>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(std::string name, R (C::*method)(A...)) {
        return AddMethod<R, A...>(std::move(name), [method](T& self, internal::Param<A>&... a) -> R {
            return (self.*method)(a...);
        });
    }
    template <class R, class C, class... A>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(std::string name, R (C::*method)(A...) const) {
        return AddMethod<R, A...>(std::move(name), [method](T& self, internal::Param<A>&... a) -> R {
            return (self.*method)(a...);
        });
    }

    // A hint on the field or method declared last, for tools and loaders: .Attr("range", {0, 10}),
    // .Attr("assetFile", "sprite").
    TypeBuilder& Attr(const std::string& key, const AttributeValue& value) {
        if (last_) internal::SetAttribute(*last_, key, value);
        return *this;
    }
    // Several hints at once, from a marker type that converts to AttributeSet: .Attr(Marker(0, 10)).
    TypeBuilder& Attr(const AttributeSet& set) {
        for (const auto& [key, value] : set.entries)
            Attr(key, value);
        return *this;
    }

private:
    // A name declared again (a subclass redeclaring a base field, or overriding a base method)
    // replaces the earlier entry but keeps its hints: a subclass inherits a base's markers.
    template <class Item>
    static Item& Replace(std::vector<Item>& items, Item item) {
        for (Item& existing : items)
            if (existing.name == item.name) {
                if (!item.attributes) item.attributes = existing.attributes;
                existing = std::move(item);
                return existing;
            }
        items.push_back(std::move(item));
        return items.back();
    }

    template <class R, class... A, class F>
    TypeBuilder& AddMethod(std::string name, F call) {
        MethodInfo m;
        m.name = std::move(name);
        m.parameters = {&ValueTypeOf<internal::Param<A>>()...};
        if constexpr (!std::is_void_v<R>) m.result = &ValueTypeOf<std::remove_cvref_t<R>>();
        m.invoke = [call](void* instance, const Json& args, Json* result, std::string& error) {
            T& self = *static_cast<T*>(instance);
            std::function<R(internal::Param<A>&...)> bound = [&self, &call](internal::Param<A>&... a) -> R {
                return call(self, a...);
            };
            std::vector<const ValueType*> params = {&ValueTypeOf<internal::Param<A>>()...};
            return internal::InvokeWith<R, A...>(bound, params, args, result, error,
                                                  std::index_sequence_for<A...>{});
        };
        MethodInfo& added = Replace(info_.methods_, std::move(m));
        lastMethod_ = static_cast<size_t>(&added - info_.methods_.data());
        last_ = &added.attributes;
        return *this;
    }

    TypeInfo& info_;
    std::shared_ptr<const Json>* last_ = nullptr;
    size_t lastMethod_ = 0;
};

namespace internal {

template <class T>
const TypeInfo* BuildTypeInfo() {
    // Never freed: types are looked up until the very end of the process.
    auto* info = new TypeInfo(TypeName<T>(), CategoryOf<T>(), std::type_index(typeid(T)));
    TypeBuilder<T> builder(*info);
    if constexpr (HasReflect<T>) {
        T::Reflect(builder);
    } else {
        static_assert(!HasInheritedReflect<T>,
                      "a reflected type derived from a reflected base declares its own "
                      "Reflect(engine::TypeBuilder<T>&) and calls t.Base<B>() first");
    }
    return info;
}

}  // namespace internal

template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo* const info = [] {
        const TypeInfo* built = internal::BuildTypeInfo<T>();
        internal::TypeInfoSetup<T>::Finish(const_cast<TypeInfo&>(*built));
        return built;
    }();
    return *info;
}

// --- value types ---------------------------------------------------------------------------------

namespace internal {

// Non-template value types, defined in reflection.cpp.
const ValueType& BoolValueType();
const ValueType& FloatValueType();
const ValueType& DoubleValueType();
const ValueType& StringValueType();
const ValueType& Vector2ValueType();
const ValueType& Vector3ValueType();
const ValueType& QuaternionValueType();
const ValueType& ColorValueType();
const ValueType& RectValueType();

// The generic value types below are type-erased: the templates only hand over sizes and accessor
// functions, and the JSON reading and writing is compiled once, in reflection.cpp.
using ValueTypeGetter = const ValueType& (*)();
using TypeInfoGetter = const TypeInfo& (*)();

// Integers of any width, read and written in place by size and signedness.
class IntegerValueType final : public ValueType {
public:
    IntegerValueType(size_t size, bool isSigned) : size_(size), signed_(isSigned) {}
    FieldKind kind() const override { return size_ > 4 ? FieldKind::Int64 : FieldKind::Int; }
    std::string name() const override;
    void Read(const Json& in, void* value, ReadContext& ctx) const override;
    void Write(const void* value, Json& out, const WriteContext& ctx) const override;
    void Copy(const void* from, void* to, const CloneMap&) const override { std::memcpy(to, from, size_); }
    bool Numbers(const void* value, std::vector<double>& out) const override;

private:
    size_t size_;
    bool signed_;
};

// Enums by name (authored data) or by number (save records), stored as their underlying integer.
class EnumValueType final : public ValueType {
public:
    using Values = std::vector<std::pair<std::string, int64_t>>;
    EnumValueType(std::string name, Values values, size_t size, bool isSigned)
        : name_(std::move(name)), values_(std::move(values)), storage_(size, isSigned) {}
    FieldKind kind() const override { return FieldKind::Enum; }
    std::string name() const override { return name_; }
    const Values* enumValues() const override { return &values_; }
    void Read(const Json& in, void* value, ReadContext& ctx) const override;
    void Write(const void* value, Json& out, const WriteContext& ctx) const override;
    void Copy(const void* from, void* to, const CloneMap& map) const override {
        storage_.Copy(from, to, map);
    }

private:
    std::string name_;
    Values values_;
    IntegerValueType storage_;
};

// How a list type is reached without knowing its element type. std::vector<bool> has no element
// addresses, so its bits go through getBit/setBit instead of at.
struct ListAccess {
    size_t (*size)(const void* list);
    void (*reset)(void* list, size_t size);  // clears, then holds `size` default values
    void* (*at)(void* list, size_t index);   // null for std::vector<bool>
    bool (*getBit)(const void* list, size_t index);
    void (*setBit)(void* list, size_t index, bool value);
};

class ListValueType final : public ValueType {
public:
    ListValueType(ValueTypeGetter element, ListAccess access) : element_(element), access_(access) {}
    FieldKind kind() const override { return FieldKind::List; }
    std::string name() const override;
    const ValueType* element() const override { return &element_(); }
    void Read(const Json& in, void* value, ReadContext& ctx) const override;
    void Write(const void* value, Json& out, const WriteContext& ctx) const override;
    void Copy(const void* from, void* to, const CloneMap& map) const override;
    size_t Count(const void* value) const override { return access_.size(value); }
    const void* ElementAt(const void* value, size_t index) const override {
        return access_.at ? access_.at(const_cast<void*>(value), index) : nullptr;
    }

private:
    ValueTypeGetter element_;
    ListAccess access_;
};

// How a map type is reached without knowing its key and value types.
struct MapAccess {
    void (*clear)(void* map);
    void* (*slot)(void* map, const void* key);  // the value under key, inserted when absent
    // Calls visit for each entry in key order.
    void (*forEach)(const void* map, void* context,
                    void (*visit)(void* context, const void* key, const void* value));
    // Calls use with a default-constructed key that lives for the call.
    void (*withKey)(void* context, void (*use)(void* context, void* key));
};

class MapValueType final : public ValueType {
public:
    MapValueType(ValueTypeGetter key, ValueTypeGetter element, MapAccess access)
        : key_(key), element_(element), access_(access) {}
    FieldKind kind() const override { return FieldKind::Map; }
    std::string name() const override;
    const ValueType* element() const override { return &element_(); }
    const ValueType* key() const override { return &key_(); }
    void Read(const Json& in, void* value, ReadContext& ctx) const override;
    void Write(const void* value, Json& out, const WriteContext& ctx) const override;
    void Copy(const void* from, void* to, const CloneMap& map) const override;

private:
    ValueTypeGetter key_;
    ValueTypeGetter element_;
    MapAccess access_;
};

// A nested record: its fields are read, written and copied by its type's table.
class RecordValueType final : public ValueType {
public:
    RecordValueType(std::string name, TypeInfoGetter type) : name_(std::move(name)), type_(type) {}
    FieldKind kind() const override { return FieldKind::Record; }
    std::string name() const override { return name_; }
    const TypeInfo* record() const override { return &type_(); }
    void Read(const Json& in, void* value, ReadContext& ctx) const override;
    void Write(const void* value, Json& out, const WriteContext& ctx) const override;
    void Copy(const void* from, void* to, const CloneMap& map) const override;

private:
    std::string name_;
    TypeInfoGetter type_;
};

// References. Objects and components are named by path and resolved once the hierarchy exists; data
// assets and templates by name, loaded at once.
Asset* LoadReferencedAsset(std::string_view name, bool isTemplate, ReadContext& ctx);
enum class PathTarget { Object, Transform, Component };
void DeferPathReference(const std::string& path, ReadContext& ctx, PathTarget target,
                        std::function<bool(Object*)> accepts, std::function<void(Object*)> assign,
                        const std::string& typeName);
void WriteObjectPath(const SceneObject& object, const WriteContext& ctx, Json& out);

// How a Ref<T> is reached without knowing T.
struct RefAccess {
    Object* (*get)(const void* ref);           // null when unset or destroyed
    void (*reset)(void* ref, Object* target);  // null, or a target that is not a T, clears it
    bool (*accepts)(Object* target);           // target is a T
};

class RefValueType final : public ValueType {
public:
    RefValueType(FieldKind kind, PathTarget target, std::string targetName, std::type_index targetType,
                 RefAccess access)
        : kind_(kind),
          target_(target),
          targetName_(std::move(targetName)),
          targetType_(targetType),
          access_(access) {}
    FieldKind kind() const override { return kind_; }
    std::string name() const override { return "Ref<" + targetName_ + ">"; }
    const TypeInfo* record() const override { return TypeRegistry::FindFor(targetType_); }
    void Read(const Json& in, void* value, ReadContext& ctx) const override;
    void Write(const void* value, Json& out, const WriteContext& ctx) const override;
    void Copy(const void* from, void* to, const CloneMap& map) const override;
    const Object* Target(const void* value) const override { return access_.get(value); }

private:
    bool byName() const { return kind_ == FieldKind::AssetRef || kind_ == FieldKind::TemplateRef; }
    FieldKind kind_;
    PathTarget target_;
    std::string targetName_;
    std::type_index targetType_;
    RefAccess access_;
};

template <class E>
EnumValueType::Values EnumValuesOf() {
    EnumBuilder<E> builder;
    if constexpr (requires { ReflectEnum(builder); }) ReflectEnum(builder);
    return builder.values();
}

template <class E>
struct ListAccessOf {
    using List = std::vector<E>;
    static ListAccess Get() {
        ListAccess access{
            [](const void* l) { return static_cast<const List*>(l)->size(); },
            [](void* l, size_t n) {
                auto& list = *static_cast<List*>(l);
                list.clear();
                list.resize(n);
            },
            nullptr,
            nullptr,
            nullptr,
        };
        if constexpr (std::is_same_v<E, bool>) {
            access.getBit = [](const void* l, size_t i) -> bool { return (*static_cast<const List*>(l))[i]; };
            access.setBit = [](void* l, size_t i, bool b) { (*static_cast<List*>(l))[i] = b; };
        } else {
            access.at = [](void* l, size_t i) -> void* { return &(*static_cast<List*>(l))[i]; };
        }
        return access;
    }
};

template <class M>
struct MapAccessOf {
    using K = typename M::key_type;
    static MapAccess Get() {
        return {
            [](void* m) { static_cast<M*>(m)->clear(); },
            [](void* m, const void* k) -> void* { return &(*static_cast<M*>(m))[*static_cast<const K*>(k)]; },
            [](const void* m, void* context, void (*visit)(void*, const void*, const void*)) {
                for (const auto& [k, v] : *static_cast<const M*>(m))
                    visit(context, &k, &v);
            },
            [](void* context, void (*use)(void*, void*)) {
                K k{};
                use(context, &k);
            },
        };
    }
};

template <class T>
struct RefAccessOf {
    static RefAccess Get() {
        return {
            [](const void* r) -> Object* { return static_cast<const Ref<T>*>(r)->Get(); },
            [](void* r, Object* o) { static_cast<Ref<T>*>(r)->Reset(dynamic_cast<T*>(o)); },
            [](Object* o) { return dynamic_cast<T*>(o) != nullptr; },
        };
    }
};

template <class T>
const ValueType& RefValueTypeOf() {
    constexpr bool isObject = std::is_same_v<T, SceneObject>;
    constexpr bool isTemplate = std::is_same_v<T, ObjectTemplate>;
    // Ref<ObjectTemplate> fields need engine/data/object_template.h included where they are reflected.
    constexpr bool isAsset = std::disjunction_v<std::is_same<T, ObjectTemplate>, std::is_base_of<Asset, T>>;
    constexpr FieldKind kind = isObject     ? FieldKind::ObjectRef
                               : isTemplate ? FieldKind::TemplateRef
                               : isAsset    ? FieldKind::AssetRef
                                            : FieldKind::ComponentRef;
    constexpr PathTarget target = isObject                       ? PathTarget::Object
                                  : std::is_same_v<T, Transform> ? PathTarget::Transform
                                                                 : PathTarget::Component;
    static const RefValueType type(kind, target, TypeName<T>(), std::type_index(typeid(T)),
                                   RefAccessOf<T>::Get());
    return type;
}

template <class V, class = void>
struct ValueTraits {
    static const ValueType& Get() {
        if constexpr (std::is_same_v<V, bool>) {
            return BoolValueType();
        } else if constexpr (std::is_integral_v<V>) {
            static const IntegerValueType type(sizeof(V), std::is_signed_v<V>);
            return type;
        } else if constexpr (std::is_same_v<V, float>) {
            return FloatValueType();
        } else if constexpr (std::is_same_v<V, double>) {
            return DoubleValueType();
        } else if constexpr (std::is_enum_v<V>) {
            using U = std::underlying_type_t<V>;
            static const EnumValueType type(TypeName<V>(), EnumValuesOf<V>(), sizeof(U), std::is_signed_v<U>);
            return type;
        } else if constexpr (std::is_same_v<V, std::string>) {
            return StringValueType();
        } else if constexpr (std::is_same_v<V, Vector2>) {
            return Vector2ValueType();
        } else if constexpr (std::is_same_v<V, Vector3>) {
            return Vector3ValueType();
        } else if constexpr (std::is_same_v<V, Quaternion>) {
            return QuaternionValueType();
        } else if constexpr (std::is_same_v<V, Color>) {
            return ColorValueType();
        } else if constexpr (std::is_same_v<V, Rect>) {
            return RectValueType();
        } else if constexpr (HasReflect<V> && !std::is_base_of_v<Object, V>) {
            static const RecordValueType type(TypeName<V>(), &TypeOf<V>);
            return type;
        } else {
            static_assert(sizeof(V) == 0, "this field type cannot be reflected (see engine/data/reflection.h)");
        }
    }
};

template <class E, class A>
struct ValueTraits<std::vector<E, A>> {
    static_assert(std::is_same_v<A, std::allocator<E>>);
    static const ValueType& Get() {
        static const ListValueType type(&ValueTypeOf<E>, ListAccessOf<E>::Get());
        return type;
    }
};

template <class K, class V, class C, class A>
struct ValueTraits<std::map<K, V, C, A>> {
    static const ValueType& Get() {
        static const MapValueType type(&ValueTypeOf<K>, &ValueTypeOf<V>, MapAccessOf<std::map<K, V, C, A>>::Get());
        return type;
    }
};

template <class T>
struct ValueTraits<Ref<T>> {
    static const ValueType& Get() { return RefValueTypeOf<T>(); }
};

// Reads one value per parameter from `args` (a JSON array) into `targets`; false with `error` set.
bool ReadArguments(const std::vector<const ValueType*>& params, const Json& args, void* const* targets,
                   std::string& error);
void WriteResult(const ValueType& type, const void* value, Json& out);

template <class R, class... A, size_t... I>
bool InvokeWith(const std::function<R(Param<A>&...)>& call, const std::vector<const ValueType*>& params,
                const Json& args, Json* result, std::string& error, std::index_sequence<I...>) {
    std::tuple<Param<A>...> values{};
    const std::array<void*, sizeof...(A) + 1> targets = {static_cast<void*>(&std::get<I>(values))..., nullptr};
    if (!ReadArguments(params, args, targets.data(), error)) return false;
    if constexpr (std::is_void_v<R>) {
        call(std::get<I>(values)...);
    } else {
        auto r = call(std::get<I>(values)...);
        if (result) WriteResult(ValueTypeOf<std::remove_cvref_t<R>>(), &r, *result);
    }
    return true;
}

// Fills in what only the concrete type can: casting and creation.
template <class T>
struct TypeInfoSetup {
    static void Finish(TypeInfo& info) {
        if constexpr (std::is_base_of_v<Object, T>) {
            info.cast_ = [](Object& o) -> void* { return dynamic_cast<T*>(&o); };
        }
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> &&
                      std::is_default_constructible_v<T>) {
            info.addComponent_ = [](SceneObject& object) -> Component* {
                return object.AddComponent(std::make_unique<T>(), ComponentCallbacks::For<T>(), T::kExecutionOrder);
            };
            info.detachedComponent_ = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        }
        if constexpr (std::is_base_of_v<Asset, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.createAsset_ = []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); };
        }
    }
};

}  // namespace internal

template <class V>
const ValueType& ValueTypeOf() {
    return internal::ValueTraits<V>::Get();
}

namespace internal {
bool RegisterTypeInfo(const TypeInfo& type);
template <class T>
bool RegisterType() {
    return RegisterTypeInfo(TypeOf<T>());
}
}  // namespace internal

}  // namespace engine

#define SY_REGISTER_TYPE(Type) SY_REGISTER_TYPE_AT(Type, __LINE__)
#define SY_REGISTER_TYPE_AT(Type, line) SY_REGISTER_TYPE_AT2(Type, line)
#define SY_REGISTER_TYPE_AT2(Type, line) \
    [[maybe_unused]] static const bool sy_type_registered_##line = ::engine::internal::RegisterType<Type>()

