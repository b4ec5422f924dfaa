/*
 * Runs and stores an event's persistent listeners: each calls a component method, or an object's
 * SetActive, with fixed arguments or with the values the event is fired with. They come from code
 * through AddPersistentListener, or from JSON through the codec, whose Read makes one slot per
 * entry and defers Resolve to fill it. Both routes end in persistent_, which InvokePersistent
 * walks, handing each component method its arguments as a JSON array. Copy redirects listeners to
 * cloned targets, and Write turns them back into JSON entries.
 */
#include "engine/data/scene_event.h"

#include "engine/core/log.h"
#include "engine/data/reflection_json.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

// Checks only the form and the count, so a value of the wrong type passes here. error is set only
// on failure.
bool ArgsFit(const MethodInfo& method, const Json& args, std::string& error) {
    if (!args.is_array()) {
        error = "\"args\" must be an array";
        return false;
    }
    if (args.size() != method.parameters.size()) {
        error = "method \"" + method.name + "\" takes " + std::to_string(method.parameters.size()) +
                " argument(s), " + std::to_string(args.size()) + " given";
        return false;
    }
    return true;
}

bool IsObjectMethod(std::string_view name) {
    return name == "SetActive";
}

// The result may refer to JSON held by l, so l must outlive it. Dynamic listeners added from code
// have no args and get the shared empty array.
const Json& ArgsOf(const SceneEvent::PersistentListener& l) {
    static const Json none = Json::array();
    return l.args ? *l.args : none;
}

// A listener given no arguments takes the event's values when its method has their types.
bool TakesValues(const MethodInfo& method, const std::vector<const ValueType*>& dynamicParameters) {
    // Types are compared by address and in order. An event without values never matches, so a
    // method without parameters is bound as an ordinary listener with empty args.
    return !dynamicParameters.empty() && method.parameters == dynamicParameters;
}

}  // namespace

bool SceneEvent::AddPersistentListener(Component& target, std::string_view method) {
    const TypeInfo* type = TypeRegistry::FindFor(target);
    const MethodInfo* info = type ? type->FindMethod(method) : nullptr;
    if (info && TakesValues(*info, dynamicParameters_)) {
        PersistentListener l;
        l.component = &target;
        l.method = info;
        l.methodName = std::string(method);
        l.dynamic = true;
        persistent_.push_back(std::move(l));
        return true;
    }
    // Also reached when the method is unknown or wants other types; with no arguments to give,
    // only a method without parameters is then accepted.
    return AddPersistentListener(target, method, Json::array());
}

bool SceneEvent::AddPersistentListener(Component& target, std::string_view method, const Json& args) {
    const TypeInfo* type = TypeRegistry::FindFor(target);
    const MethodInfo* info = type ? type->FindMethod(method) : nullptr;
    std::string error;
    if (!info || !ArgsFit(*info, args, error)) return false;
    PersistentListener l;
    l.component = &target;
    l.method = info;
    l.methodName = std::string(method);
    l.args = std::make_shared<const Json>(args);
    persistent_.push_back(std::move(l));
    return true;
}

// Persistent listeners run before runtime ones. The null pointer means there are no values to pass
// on.
void SceneEvent::Invoke() {
    InvokePersistent(nullptr);
    runtime_.Invoke();
}

// valuePointers is null or holds one pointer for each entry of dynamicParameters_, in the same
// order. The values are converted once, before any listener runs, so all dynamic listeners receive
// the same array, for example [3, "a"] for an integer and a string.
void SceneEvent::InvokePersistent(const void* const* valuePointers) {
    Json values = Json::array();
    for (size_t i = 0; valuePointers && i < dynamicParameters_.size(); ++i)
        dynamicParameters_[i]->Write(valuePointers[i], values.emplace_back(), WriteContext{});
    // By index: a listener may wire further listeners; they join the next Invoke.
    const size_t count = persistent_.size();
    // With three listeners, one added during the loop makes the size 4 but count stays 3. The
    // second test ends the loop if a listener shrinks the list.
    for (size_t i = 0; i < count && i < persistent_.size(); ++i) {
        // A copy, because a listener that adds others can reallocate persistent_ and leave a
        // reference dangling.
        const PersistentListener l = persistent_[i];
        if (l.object) {
            const Json& args = ArgsOf(l);
            if (!args.empty() && args[0].is_boolean()) l.object->SetActive(args[0].get<bool>());
            continue;
        }
        Component* c = l.component.Get();
        if (!c || !l.method) continue;
        const TypeInfo* type = TypeRegistry::FindFor(*c);
        std::string error;
        // Cast gives the pointer for the component's registered type, which the reflected call
        // expects. A failed call is logged and the remaining listeners still run.
        if (!type || !l.method->invoke(type->Cast(*c), l.dynamic ? values : ArgsOf(l), nullptr, error))
            Log::Error("Scene event listener " + l.methodName + " failed: " + error, c);
    }
}

class SceneEventCodec final : public ValueType {
public:
    FieldKind kind() const override { return FieldKind::SceneEvent; }
    std::string name() const override { return "SceneEvent"; }

    void Read(const Json& in, void* value, ReadContext& ctx) const override {
        auto& event = *static_cast<SceneEvent*>(value);
        // Null means no listeners, whereas any other non-array is an error and leaves the present
        // ones untouched.
        if (in.is_null()) {
            event.persistent_.clear();
            return;
        }
        if (!in.is_array()) {
            ctx.Error("expected an array of listeners, found " + internal::TypeOfJson(in));
            return;
        }
        event.persistent_.clear();
        // Slots are made up front so that each deferred Resolve can store by index and keep the
        // order of the JSON. An entry that fails leaves a blank slot, which InvokePersistent
        // skips.
        event.persistent_.resize(in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            ReadContext::Scope scope(ctx, i);
            const Json& entry = in[i];
            if (!entry.is_object() || !entry.contains("target") || !entry["target"].is_string() ||
                !entry.contains("method") || !entry["method"].is_string()) {
                ctx.Error("a listener needs \"target\" (a path) and \"method\" (a name)");
                continue;
            }
            // An unknown member is reported, but the entry is still resolved, so its other errors
            // show up too.
            for (auto it = entry.begin(); it != entry.end(); ++it)
                if (it.key() != "target" && it.key() != "method" && it.key() != "component" &&
                    it.key() != "args") {
                    ReadContext::Scope member(ctx, it.key());
                    ctx.Error("unknown member of a listener");
                }
            const std::string path = entry["target"].get<std::string>();
            const std::string method = entry["method"].get<std::string>();
            const std::string componentType = entry.value("component", std::string());
            // Kept apart from args because a missing member and an explicit [] differ: only the
            // missing one lets the listener take the event's values.
            const bool hasArgs = entry.contains("args");
            Json args = entry.value("args", Json::array());
            SceneEvent* target = &event;
            // Paths can be looked up only with the ReferenceScope given to the deferred call. The
            // entry's data is captured by value, but the event by pointer, so it must stay at the
            // same address until then.
            ctx.Defer([target, i, path, method, componentType, hasArgs, args](const ReferenceScope& refs,
                                                                              ReadContext& c) {
                Resolve(*target, i, path, method, componentType, hasArgs, args, refs, c);
            });
        }
    }

    void Write(const void* value, Json& out, const WriteContext& ctx) const override {
        const auto& event = *static_cast<const SceneEvent*>(value);
        out = Json::array();
        for (const SceneEvent::PersistentListener& l : event.persistent_) {
            const SceneObject* owner =
                l.object ? l.object.Get() : (l.component ? l.component->sceneObject() : nullptr);
            Json entry = Json::object();
            if (owner)
                internal::WriteObjectPath(*owner, ctx, entry["target"]);
            else
                entry["target"] = nullptr;
            if (l.component)
                if (const TypeInfo* t = TypeRegistry::FindFor(*l.component)) entry["component"] = t->name();
            entry["method"] = l.methodName;
            // Leaving args out is what makes a dynamic listener read back as dynamic. Non-empty
            // ArgsOf also guarantees that l.args is not null.
            if (!l.dynamic && !ArgsOf(l).empty()) entry["args"] = *l.args;
            out.push_back(std::move(entry));
        }
    }

    void Copy(const void* from, void* to, const CloneMap& map) const override {
        const auto& src = *static_cast<const SceneEvent*>(from);
        auto& dst = *static_cast<SceneEvent*>(to);
        // Without this, copying an event onto itself would remove its listeners before they were
        // read.
        if (&src == &dst) return;
        // What the copy was given at run time is not part of what it copies (a pooled copy restored
        // from its prototype drops its listeners).
        dst.RemoveAllListeners();
        dst.persistent_ = src.persistent_;
        // Targets found in the map are replaced by their clones; those outside it stay shared with
        // the source.
        for (SceneEvent::PersistentListener& l : dst.persistent_) {
            if (Object* o = l.object ? map.Find(l.object.Get()) : nullptr)
                l.object.Reset(dynamic_cast<SceneObject*>(o));
            if (Object* c = l.component ? map.Find(l.component.Get()) : nullptr)
                l.component.Reset(dynamic_cast<Component*>(c));
        }
    }

private:
    static void Resolve(SceneEvent& event, size_t index, const std::string& path, const std::string& method,
                        const std::string& componentType, bool hasArgs, const Json& args,
                        const ReferenceScope& scope, ReadContext& ctx) {
        ReferenceScope::Node node;
        if (!scope.Find(path, node)) {
            ctx.Error("no object at path \"" + path + "\"");
            return;
        }
        SceneEvent::PersistentListener l;
        l.methodName = method;
        l.args = std::make_shared<const Json>(args);
        std::string error;
        // SetActive without a component type goes to the object itself; naming a component looks
        // for a reflected method instead. The method pointer stays null here, as InvokePersistent
        // tests l.object first.
        if (componentType.empty() && IsObjectMethod(method)) {
            if (!args.is_array() || args.size() != 1 || !args[0].is_boolean()) {
                ctx.Error("SetActive takes one argument, true or false");
                return;
            }
            l.object.Reset(node.object);
        } else {
            const TypeInfo* wanted = componentType.empty() ? nullptr : TypeRegistry::Find(componentType);
            if (!componentType.empty() && !wanted) {
                ctx.Error("unknown component type \"" + componentType + "\"");
                return;
            }
            // The first component with the method wins, and later ones are not tried even if its
            // arguments do not fit. IsA lets a base type name match derived components.
            for (Component* c : node.components) {
                const TypeInfo* t = TypeRegistry::FindFor(*c);
                if (!t || (wanted && !t->IsA(*wanted))) continue;
                if (const MethodInfo* m = t->FindMethod(method)) {
                    l.component.Reset(c);
                    l.method = m;
                    break;
                }
            }
            if (!l.method) {
                ctx.Error("no component at path \"" + path + "\" has a method \"" + method + "\"");
                return;
            }
            if (!hasArgs && TakesValues(*l.method, event.dynamicParameters_)) {
                l.dynamic = true;
            } else if (!ArgsFit(*l.method, args, error)) {
                ctx.Error(error);
                return;
            }
        }
        // A scope that does not assign still gets every error above, but changes nothing. The
        // index is tested because the list may have shrunk since Read.
        if (scope.Assigns() && index < event.persistent_.size()) event.persistent_[index] = std::move(l);
    }
};

namespace internal {
// One instance for the whole program, since parameter types are compared by address.
const ValueType& SceneEventValueType() {
    static const SceneEventCodec type;
    return type;
}
}  // namespace internal

}  // namespace engine
