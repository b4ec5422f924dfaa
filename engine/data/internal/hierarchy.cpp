/*
 * Turns JSON descriptions of object hierarchies into live scene objects, or checks them without a
 * world by filling a tree of CheckNodes with detached components. Both routes recurse over
 * children and share the helpers that read an entry's plain members, look up component types and
 * open templates, so a mistake is worded alike in either. References by path are only queued in
 * the ReadContext during the walk. The caller resolves them afterwards through one of the scopes
 * here, once the hierarchy they lead into is complete. Errors collect in the context too, so a
 * result must be judged together with it.
 */
#include "engine/data/internal/hierarchy.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/json_text.h"
#include "engine/data/object_template.h"
#include "engine/data/reflection_json.h"

namespace engine::internal {
namespace {

// The members of an object entry other than its components and children.
struct ObjectEntry {
    // The initial values are what an object gets when its entry leaves a member out. BuildObject
    // and CheckObject overwrite them before reading where another default applies, such as the
    // name or the values of a template's root.
    std::string name;
    bool active = true;
    int layer = 0;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one;
    static void Reflect(TypeBuilder<ObjectEntry>& t) {
        t.Field("name", &ObjectEntry::name)
            .Field("active", &ObjectEntry::active)
            .Field("layer", &ObjectEntry::layer)
            .Field("position", &ObjectEntry::position)
            .Field("rotation", &ObjectEntry::rotation)
            .Field("scale", &ObjectEntry::scale);
    }
};

// The members of a component entry apart from "fields", which go straight into the component
// through ReadComponentFields.
struct ComponentEntry {
    std::string type;
    bool enabled = true;
    static void Reflect(TypeBuilder<ComponentEntry>& t) {
        t.Field("type", &ComponentEntry::type).Field("enabled", &ComponentEntry::enabled);
    }
};

// Reads the plain members of an entry into a record; the listed structural members are left to the caller.
template <class R>
void ReadPlainMembers(const Json& entry, R& record, ReadContext& ctx,
                      std::initializer_list<const char*> structural) {
    const TypeInfo& type = TypeOf<R>();
    // Unknown members are looked for here because ReadFields would also take the structural names
    // for unknown ones.
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (std::any_of(structural.begin(), structural.end(), [&](const char* s) { return it.key() == s; })) continue;
        if (type.FindField(it.key())) continue;
        // Named in the words of the file format rather than the internal record's type name.
        std::string allowed;
        // For a component entry the list comes out as "type, enabled, fields": the record's own
        // fields first, then the structural members.
        for (const FieldInfo& f : type.fields()) allowed += (allowed.empty() ? "" : ", ") + f.name;
        for (const char* s : structural) allowed += std::string(", ") + s;
        ReadContext::Scope scope(ctx, it.key());
        ctx.Error("unknown member (expected " + allowed + ")");
    }
    // Read from the entry itself, not a copy of its plain members: what is not a field (the
    // structural members, and the unknown ones just reported) is passed over.
    struct Passing {
        ReadContext& ctx;
        // Taken when `passing` is created, so that object has to exist before the flag is changed
        // below. Its destructor puts the old setting back on every way out; without that, misspelt
        // component fields read later with the same context would pass unreported.
        const bool before = ctx.allowUnknownFields;
        ~Passing() { ctx.allowUnknownFields = before; }
    } passing{ctx};
    ctx.allowUnknownFields = true;
    // A member missing from the entry leaves the record's value alone, which is what lets callers
    // put their defaults into the record first.
    type.ReadFields(entry, &record, ctx);
}

// Returns the type only when a component of it can really be made; otherwise the reason has gone
// to ctx and the result is null. The plain members are read into `out` on the way, so the caller
// has the enabled flag as well.
const TypeInfo* ComponentTypeOf(const Json& entry, ComponentEntry& out, ReadContext& ctx) {
    if (!entry.is_object()) {
        ctx.Error("expected a component object, found " + TypeOfJson(entry));
        return nullptr;
    }
    if (!entry.contains("type")) {
        ctx.Error("a component needs a \"type\"");
        return nullptr;
    }
    ReadPlainMembers(entry, out, ctx, {"fields"});
    if (!ctx.ok()) return nullptr;
    const TypeInfo* type = TypeRegistry::Find(out.type);
    // The errors below concern the value of "type", so they are reported at that member rather
    // than at the entry.
    ReadContext::Scope scope(ctx, "type");
    if (!type) {
        ctx.Error("unknown component type \"" + out.type + "\"");
        return nullptr;
    }
    if (type->category() != TypeInfo::Category::Component) {
        ctx.Error("\"" + out.type + "\" is not a component type");
        return nullptr;
    }
    // BuildObject and CheckObject dereference the component they create without a null test, so a
    // type that cannot be created has to be stopped here.
    if (!type->IsCreatable()) {
        ctx.Error("\"" + out.type + "\" cannot be created (abstract or without a default constructor)");
        return nullptr;
    }
    return type;
}

// Both callers pass the address given by type.Cast, the component seen as its concrete type, not
// the plain Component pointer.
void ReadComponentFields(const TypeInfo& type, const Json& entry, void* instance, ReadContext& ctx) {
    // Read also when absent, so that the defaults are held to the fields' limits.
    static const Json kNone = Json::object();
    ReadContext::Scope scope(ctx, "fields");
    type.ReadFields(entry.contains("fields") ? entry["fields"] : kNone, instance, ctx);
}

bool CheckEntryIsObject(const Json& entry, ReadContext& ctx) {
    if (entry.is_object()) return true;
    ctx.Error("expected an object entry, found " + TypeOfJson(entry));
    return false;
}

// Null means either that the member is absent, which is no error, or that it is not an array,
// which has been reported. In both cases the caller skips the section.
const Json* ArrayMember(const Json& entry, const char* name, ReadContext& ctx) {
    if (!entry.contains(name)) return nullptr;
    const Json& member = entry[name];
    if (!member.is_array()) {
        ReadContext::Scope scope(ctx, name);
        ctx.Error("expected an array, found " + TypeOfJson(member));
        return nullptr;
    }
    return &member;
}

// The caller has made sure that "template" is present: operator[] on a const Json needs the key to
// exist.
ObjectTemplate* TemplateOf(const Json& entry, ReadContext& ctx, const TemplateStack& stack) {
    ReadContext::Scope scope(ctx, "template");
    if (!entry["template"].is_string()) {
        ctx.Error("expected a template name, found " + TypeOfJson(entry["template"]));
        return nullptr;
    }
    const std::string name = entry["template"].get<std::string>();
    // The stack holds only the expansions still open. With it at "Tank", "Turret", an entry naming
    // "Tank" is refused, while two sibling entries may both name "Turret", since the first is
    // popped before the second begins.
    if (std::find(stack.begin(), stack.end(), name) != stack.end()) {
        ctx.Error("template \"" + name + "\" contains itself");
        return nullptr;
    }
    return static_cast<ObjectTemplate*>(LoadReferencedAsset(name, true, ctx));
}

// The parts are views into `path`, so its text must outlive them. "Arm/Hand" gives "Arm" and
// "Hand"; an empty path or "." gives no parts, which the walks take as the starting object itself.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    if (path.empty() || path == ".") return parts;
    size_t start = 0;
    // With <= rather than <, a trailing slash yields a last empty part: for "Arm/" start reaches
    // 4, the size, and "" is added after "Arm".
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

void FillNode(SceneObject& object, ReferenceScope::Node& out) {
    out.object = &object;
    // The node may have been used for an earlier lookup, so old entries go first. The pointers are
    // borrowed from the object.
    out.components.clear();
    for (const auto& c : object.components())
        if (c->IsAlive()) out.components.push_back(c.get());
}

// Starts at parts[from], for callers that have already matched the first part against the root.
// When no parts remain the root itself is returned, and null as soon as one part matches no child.
const CheckNode* WalkCheck(const CheckNode& root, const std::vector<std::string_view>& parts, size_t from) {
    const CheckNode* node = &root;
    for (size_t i = from; i < parts.size() && node; ++i) {
        const CheckNode* next = nullptr;
        for (const CheckNode& child : node->children)
            if (child.name == parts[i]) {
                next = &child;
                break;
            }
        node = next;
    }
    return node;
}

}  // namespace

// A non-null result does not mean success: bad components, children or values are reported while
// the object is still returned, so the caller has to look at ctx as well.
SceneObject* BuildObject(World& world, const Json& entry, Transform* parent, ReadContext& ctx,
                         TemplateStack& stack, const std::string& defaultName) {
    if (!CheckEntryIsObject(entry, ctx)) return nullptr;

    if (entry.contains("template")) {
        ObjectTemplate* tmpl = TemplateOf(entry, ctx, stack);
        if (!tmpl) return nullptr;
        SceneObject* root = tmpl->Build(world, parent, ctx, stack);
        if (!root) return nullptr;
        // The entry may override the instance root's own members.
        ObjectEntry e{root->GetName(),
                      root->activeSelf(),
                      root->layer(),
                      root->transform()->localPosition(),
                      root->transform()->localRotation(),
                      root->transform()->localScale()};
        // The record starts from the instance's present values, so an entry giving only a name
        // keeps the template's layer, pose and active flag. Since "template" is the only
        // structural name allowed, "components" or "children" beside it are reported as unknown.
        ReadPlainMembers(entry, e, ctx, {"template"});
        root->SetName(e.name);
        root->SetLayer(e.layer);
        root->transform()->SetLocalPosition(e.position);
        root->transform()->SetLocalRotation(e.rotation);
        root->transform()->SetLocalScale(e.scale);
        root->SetActive(e.active);
        return root;
    }

    ObjectEntry e;
    e.name = defaultName;
    ReadPlainMembers(entry, e, ctx, {"components", "children"});
    if (e.layer < 0 || e.layer > 31) {
        ReadContext::Scope scope(ctx, "layer");
        ctx.Error("layer must lie in 0..31");
        // The error already marks the build as failed; 0 merely keeps the SetLayer call below
        // within the range.
        e.layer = 0;
    }
    SceneObject* object = world.CreateObject(e.name, parent);
    object->SetLayer(e.layer);
    object->transform()->SetLocalPosition(e.position);
    object->transform()->SetLocalRotation(e.rotation);
    object->transform()->SetLocalScale(e.scale);

    if (const Json* components = ArrayMember(entry, "components", ctx)) {
        ReadContext::Scope scope(ctx, "components");
        for (size_t i = 0; i < components->size(); ++i) {
            ReadContext::Scope item(ctx, i);
            const Json& c = (*components)[i];
            ComponentEntry ce;
            const TypeInfo* type = ComponentTypeOf(c, ce, ctx);
            if (!type) continue;
            Component* added = type->AddComponentTo(*object);
            added->SetEnabled(ce.enabled);
            // References among these fields are queued with the address of the field, so the
            // component must stay in place until ctx resolves them.
            ReadComponentFields(*type, c, type->Cast(*added), ctx);
        }
    }
    if (const Json* children = ArrayMember(entry, "children", ctx)) {
        ReadContext::Scope scope(ctx, "children");
        for (size_t i = 0; i < children->size(); ++i) {
            ReadContext::Scope item(ctx, i);
            // The result is not needed: a child that cannot be built has reported itself in ctx,
            // and the siblings after it are still visited.
            BuildObject(world, (*children)[i], object->transform(), ctx, stack, "Object");
        }
    }
    // Set last, when the components and children this flag affects are in place.
    object->SetActive(e.active);
    return object;
}

// Follows the steps of BuildObject, but creates the components detached, so that real field values
// and defaults meet the limits. The result also counts errors that were in ctx before the call.
bool CheckObject(const Json& entry, CheckNode& out, ReadContext& ctx, TemplateStack& stack,
                 const std::string& defaultName) {
    if (!CheckEntryIsObject(entry, ctx)) return false;

    if (entry.contains("template")) {
        ObjectTemplate* tmpl = TemplateOf(entry, ctx, stack);
        if (!tmpl) return false;
        // The template was checked when it loaded; its shape is needed for paths into it.
        ReadContext inner(tmpl->file());
        // Pushed and popped as in ObjectTemplate::Build, so an entry inside the template that
        // names it again is refused here too.
        stack.push_back(tmpl->GetName());
        CheckObject(tmpl->data(), out, inner, stack, tmpl->GetName());
        stack.pop_back();
        ObjectEntry e;
        e.name = out.name;
        ReadPlainMembers(entry, e, ctx, {"template"});
        // Paths go by the name the entry gives: a template "Wheel" placed as "LeftWheel" is
        // reached through "LeftWheel/Rim", not "Wheel/Rim".
        out.name = e.name;
        return ctx.ok();
    }

    ObjectEntry e;
    e.name = defaultName;
    ReadPlainMembers(entry, e, ctx, {"components", "children"});
    if (e.layer < 0 || e.layer > 31) {
        ReadContext::Scope scope(ctx, "layer");
        ctx.Error("layer must lie in 0..31");
    }
    out.name = e.name;
    if (const Json* components = ArrayMember(entry, "components", ctx)) {
        ReadContext::Scope scope(ctx, "components");
        for (size_t i = 0; i < components->size(); ++i) {
            ReadContext::Scope item(ctx, i);
            const Json& c = (*components)[i];
            ComponentEntry ce;
            const TypeInfo* type = ComponentTypeOf(c, ce, ctx);
            if (!type) continue;
            std::unique_ptr<Component> detached = type->CreateDetachedComponent();
            ReadComponentFields(*type, c, type->Cast(*detached), ctx);
            // The node keeps the component so that CheckScope can offer it to component
            // references. Moving the pointer does not move the component, so addresses queued in
            // ctx stay good.
            out.components.push_back(std::move(detached));
        }
    }
    if (const Json* children = ArrayMember(entry, "children", ctx)) {
        ReadContext::Scope scope(ctx, "children");
        for (size_t i = 0; i < children->size(); ++i) {
            ReadContext::Scope item(ctx, i);
            out.children.emplace_back();
            // The reference to back() holds during the call, because the recursion adds only to
            // the child's own list and not to this one.
            CheckObject((*children)[i], out.children.back(), ctx, stack, "Object");
        }
    }
    return ctx.ok();
}

// Does not go back after a match: with two children named "Arm" of which only the second has a
// "Hand", "Arm/Hand" finds nothing.
SceneObject* FindByPath(SceneObject& root, std::string_view path) {
    SceneObject* node = &root;
    for (std::string_view part : SplitPath(path)) {
        SceneObject* next = nullptr;
        for (Transform* child : node->transform()->children())
            if (child->sceneObject()->IsAlive() && child->sceneObject()->GetName() == part) {
                next = child->sceneObject();
                break;
            }
        if (!next) return nullptr;
        node = next;
    }
    return node;
}

bool ObjectScope::Find(std::string_view path, Node& out) const {
    SceneObject* found = FindByPath(root_, path);
    if (!found) return false;
    FillNode(*found, out);
    return true;
}

bool RootsScope::Find(std::string_view path, Node& out) const {
    const std::vector<std::string_view> parts = SplitPath(path);
    // Among several roots an empty path names none of them.
    if (parts.empty()) return false;
    for (SceneObject* root : roots_) {
        if (!root || root->GetName() != parts[0]) continue;
        const size_t slash = path.find('/');
        SceneObject* found =
            slash == std::string_view::npos ? root : FindByPath(*root, path.substr(slash + 1));
        // The first root of that name decides; a later one with the same name is not tried.
        if (!found) return false;
        FillNode(*found, out);
        return true;
    }
    return false;
}

bool CheckScope::Find(std::string_view path, Node& out) const {
    const std::vector<std::string_view> parts = SplitPath(path);
    const CheckNode* node = nullptr;
    if (byName_) {
        if (parts.empty()) return false;
        for (const CheckNode& root : roots_)
            if (root.name == parts[0]) {
                // parts[0] has just matched the root, so the walk goes on from the second part.
                node = WalkCheck(root, parts, 1);
                break;
            }
    } else if (!roots_.empty()) {
        node = WalkCheck(roots_.front(), parts, 0);
    }
    if (!node) return false;
    // There is no scene object to hand out in a check. This does no harm to object references,
    // because Assigns() is false and the result is not stored.
    out.object = nullptr;
    out.components.clear();
    for (const auto& c : node->components)
        out.components.push_back(c.get());
    return true;
}

void LogErrors(const ReadContext& ctx) {
    for (const std::string& e : ctx.errors())
        Log::Error(e);
}

bool ReadJsonFile(const std::string& path, Json& out, ReadContext& ctx) {
    // Binary mode passes the bytes on unchanged, without line-ending translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ctx.Error("cannot open the file");
        return false;
    }
    std::stringstream text;
    // An empty file inserts nothing here and sets the fail state of `text`; the empty string it
    // leaves is then refused by Parse.
    text << in.rdbuf();
    std::string error;
    if (!JsonText::Parse(text.str(), out, error)) {
        ctx.Error(error);
        return false;
    }
    return true;
}

}  // namespace engine::internal
