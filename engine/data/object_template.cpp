/*
 * Keeps an authored hierarchy as checked JSON and makes live objects from it; it also clones live
 * hierarchies and resets copies to a prototype. Templates are built by the hierarchy builder, each
 * with its own ReadContext, so that errors name the right file and paths start at the template's
 * root. Cloning and restoring work in two passes: the first pairs originals with counterparts in a
 * CloneMap, the second copies fields through that map, so references inside the hierarchy land in
 * the copy. Instantiation runs inside a World::ConstructionScope, which holds back creation
 * handlers until fields and pose are set.
 */
#include "engine/data/object_template.h"

#include "engine/core/log.h"
#include "engine/data/internal/hierarchy.h"
#include "engine/data/reflection_json.h"

namespace engine {

std::unique_ptr<ObjectTemplate> ObjectTemplate::FromJson(std::string name, const Json& data,
                                                         ReadContext& ctx) {
    // Starting with the template's own name makes a direct reference to itself an error.
    internal::TemplateStack stack{name};
    std::vector<internal::CheckNode> roots(1);
    internal::CheckObject(data, roots[0], ctx, stack, name);
    // Has to come after CheckObject, which queues the path references, and while `roots` is alive,
    // since they lead into its components. Paths that find nothing add errors, so ok() is asked
    // only afterwards.
    ctx.ResolveDeferred(internal::CheckScope(roots, false));
    if (!ctx.ok()) return nullptr;
    auto tmpl = std::make_unique<ObjectTemplate>();
    tmpl->SetName(std::move(name));
    tmpl->data_ = std::make_shared<const Json>(data);
    tmpl->file_ = ctx.file();
    return tmpl;
}

const Json& ObjectTemplate::data() const {
    // For a template without data. BuildObject reports the null value as not being an object
    // entry.
    static const Json none;
    return data_ ? *data_ : none;
}

SceneObject* ObjectTemplate::Build(World& world, Transform* parent, ReadContext& outer,
                                   std::vector<std::string>& stack) const {
    stack.push_back(GetName());
    // A context of its own gives errors this template's file, not that of the entry which used it.
    ReadContext ctx(file_);
    SceneObject* root = internal::BuildObject(world, data(), parent, ctx, stack, GetName());
    // Resolved before returning, so that paths are looked up from this instance's root and not
    // from the hierarchy around it.
    if (root) ctx.ResolveDeferred(internal::ObjectScope(*root));
    stack.pop_back();
    outer.AddErrors(ctx.errors());
    return root;
}

// Position and rotation are given together or not at all: only position is tested before both are
// dereferenced.
SceneObject* ObjectTemplate::InstantiateAt(Transform* parent, const Vector3* position,
                                           const Quaternion* rotation) const {
    World& world = World::Current();
    ReadContext ctx(file_);
    internal::TemplateStack stack;
    SceneObject* root = nullptr;
    {
        // Lasts to the end of the inner block, so the pose is set and a failed instance is
        // disposed of before any creation handler can run.
        World::ConstructionScope scope(world);
        root = Build(world, parent, ctx, stack);
        if (root && position) root->transform()->SetPositionAndRotation(*position, *rotation);
        if (!ctx.ok()) {
            // Checked at load, so this is data that changed underneath (a nested template); the broken
            // instance never comes alive.
            internal::LogErrors(ctx);
            if (root) {
                root->SetActive(false);
                world.Destroy(root);
            }
            root = nullptr;
        }
    }
    return root;
}

SceneObject* ObjectTemplate::Instantiate(Transform* parent) const {
    return InstantiateAt(parent, nullptr, nullptr);
}

SceneObject* ObjectTemplate::Instantiate(const Vector3& position, const Quaternion& rotation,
                                         Transform* parent) const {
    return InstantiateAt(parent, &position, &rotation);
}

// --- cloning live objects ------------------------------------------------------------------------

namespace {

// One TypeInfo serves both sides, because the clone was created from, or matched against, the
// original's registered type.
struct ClonePair {
    const Component* original;
    Component* clone;
    const TypeInfo* type;
};

// Creates the objects and components and records them, but leaves the field values to CloneAt. The
// recursion adds to the same map and pairs, which end up covering the whole hierarchy.
SceneObject* CloneObject(World& world, const SceneObject& original, Transform* parent, CloneMap& map,
                         std::vector<ClonePair>& pairs) {
    SceneObject* clone = world.CreateObject(original.GetName(), parent);
    clone->SetLayer(original.layer());
    Transform* from = original.transform();
    Transform* to = clone->transform();
    to->SetLocalPosition(from->localPosition());
    to->SetLocalRotation(from->localRotation());
    to->SetLocalScale(from->localScale());
    map.Add(&original, clone);
    // References may point at an object, its transform or another component, so each of these goes
    // into the map.
    map.Add(from, to);
    for (const auto& c : original.components()) {
        // The new object already has a transform, whose pose was copied above.
        if (c.get() == from || !c->IsAlive()) continue;
        const TypeInfo* type = TypeRegistry::FindFor(*c);
        Component* copy = type ? type->AddComponentTo(*clone) : nullptr;
        if (!copy) {
            Log::Warning("Cannot clone a component that is not a registered type on " + original.GetName(),
                         &original);
            continue;
        }
        copy->SetEnabled(c->enabled());
        map.Add(c.get(), copy);
        pairs.push_back({c.get(), copy, type});
    }
    for (Transform* child : from->children())
        if (child->sceneObject()->IsAlive()) CloneObject(world, *child->sceneObject(), to, map, pairs);
    clone->SetActive(original.activeSelf());
    return clone;
}

SceneObject* CloneAt(const SceneObject& original, Transform* parent, const Vector3* position,
                     const Quaternion* rotation) {
    World& world = original.world();
    World::ConstructionScope scope(world);
    CloneMap map;
    std::vector<ClonePair> pairs;
    SceneObject* clone = CloneObject(world, original, parent, map, pairs);
    // Fields are copied once every clone exists, so references inside the hierarchy can be remapped.
    for (const ClonePair& p : pairs)
        p.type->CopyFields(p.type->Cast(*p.original), p.type->Cast(*p.clone), map);
    // Replaces the local pose taken over from the original, still inside the construction scope.
    if (position) clone->transform()->SetPositionAndRotation(*position, *rotation);
    return clone;
}

// Pairs every object and component of the prototype with the copy's, in the same order as
// CloneObject walks them. The copy may carry more (added at run time) after the matched ones.
bool MatchHierarchy(const SceneObject& prototype, SceneObject& copy, CloneMap& map,
                    std::vector<std::pair<const SceneObject*, SceneObject*>>& objects,
                    std::vector<ClonePair>& pairs) {
    // This function only reads the two hierarchies and collects pairs, so the caller can give up
    // on a mismatch with nothing changed.
    if (!copy.IsAlive() || copy.IsDestroyPending()) return false;
    map.Add(&prototype, &copy);
    map.Add(prototype.transform(), copy.transform());
    objects.emplace_back(&prototype, &copy);
    const auto& mine = copy.components();
    size_t next = 0;
    for (const auto& c : prototype.components()) {
        if (c.get() == prototype.transform() || !c->IsAlive()) continue;
        while (next < mine.size() && mine[next].get() == copy.transform())
            ++next;
        // For a prototype with components A and B and a copy with A, B and C, `next` stops before
        // C, which is left alone. A copy with only A fails here when B is looked for.
        if (next >= mine.size()) return false;
        Component* counterpart = mine[next++].get();
        const TypeInfo* type = TypeRegistry::FindFor(*c);
        // A dead component in the copy fails the match instead of being skipped, as the pairing
        // goes by position.
        if (!type || !counterpart->IsAlive() || TypeRegistry::FindFor(*counterpart) != type) return false;
        map.Add(c.get(), counterpart);
        pairs.push_back({c.get(), counterpart, type});
    }
    const auto& theirs = prototype.transform()->children();
    const auto& ours = copy.transform()->children();
    size_t k = 0;
    for (Transform* child : theirs) {
        if (!child->sceneObject()->IsAlive()) continue;
        if (k >= ours.size() || !MatchHierarchy(*child->sceneObject(), *ours[k]->sceneObject(), map, objects, pairs))
            return false;
        ++k;
    }
    return true;
}

}  // namespace

// The match is completed before the first write, which is what keeps a refused copy untouched.
bool RestoreFromPrototype(SceneObject& copy, const SceneObject& prototype) {
    CloneMap map;
    std::vector<std::pair<const SceneObject*, SceneObject*>> objects;
    std::vector<ClonePair> pairs;
    if (!MatchHierarchy(prototype, copy, map, objects, pairs)) return false;
    for (const auto& [from, to] : objects) {
        to->SetName(from->GetName());
        to->SetLayer(from->layer());
        Transform* f = from->transform();
        Transform* t = to->transform();
        t->SetLocalPosition(f->localPosition());
        t->SetLocalRotation(f->localRotation());
        t->SetLocalScale(f->localScale());
    }
    for (const ClonePair& p : pairs) {
        p.type->CopyFields(p.type->Cast(*p.original), p.type->Cast(*p.clone), map);
        if (p.clone->enabled() != p.original->enabled()) p.clone->SetEnabled(p.original->enabled());
    }
    // Children first, the root last: the root's own active flag is the caller's to set.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (it->second != &copy) it->second->SetActive(it->first->activeSelf());
    World& world = copy.world();
    // Comes after names, poses, fields and flags are restored throughout, so a component reacting
    // to its reuse finds its neighbours restored too.
    for (const ClonePair& p : pairs)
        world.Reused(*p.clone);
    return true;
}

SceneObject* Instantiate(const SceneObject& original, Transform* parent) {
    return CloneAt(original, parent, nullptr, nullptr);
}

SceneObject* Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
    return CloneAt(original, parent, &position, &rotation);
}

}  // namespace engine
