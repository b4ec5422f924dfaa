#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/data/reflection.h"
#include "engine/scene/world.h"

// Building and checking object hierarchies described in JSON; shared by templates and scenes.
namespace engine::internal {

// Names of the templates being expanded, innermost last, so a template that contains itself is
// reported instead of recursing forever.
using TemplateStack = std::vector<std::string>;

// Creates the object an entry describes (and its components, fields and children) under parent.
// References are deferred in ctx. Returns null after reporting when the entry cannot be built;
// objects already created for it are handed back in `created` so that the caller can remove them.
SceneObject* BuildObject(World& world, const Json& entry, Transform* parent, ReadContext& ctx,
                         TemplateStack& stack, const std::string& defaultName);

// The same check without a world: types, fields, values, paths and methods.
struct CheckNode {
    std::string name;
    std::vector<std::unique_ptr<Component>> components;
    std::vector<CheckNode> children;
};
bool CheckObject(const Json& entry, CheckNode& out, ReadContext& ctx, TemplateStack& stack,
                 const std::string& defaultName);

// Paths: "" (or ".") is the root itself, "Arm/Hand" walks down by child names, first match wins.
SceneObject* FindByPath(SceneObject& root, std::string_view path);

class ObjectScope final : public ReferenceScope {
public:
    explicit ObjectScope(SceneObject& root) : root_(root) {}
    bool Find(std::string_view path, Node& out) const override;

private:
    SceneObject& root_;
};

// A scene's paths begin with the name of one of its root objects.
class RootsScope final : public ReferenceScope {
public:
    explicit RootsScope(std::vector<SceneObject*> roots) : roots_(std::move(roots)) {}
    bool Find(std::string_view path, Node& out) const override;

private:
    std::vector<SceneObject*> roots_;
};

class CheckScope final : public ReferenceScope {
public:
    // rootsByName: a scene (the first segment names a root); otherwise relative to the single root.
    CheckScope(const std::vector<CheckNode>& roots, bool rootsByName) : roots_(roots), byName_(rootsByName) {}
    bool Find(std::string_view path, Node& out) const override;
    bool Assigns() const override { return false; }

private:
    const std::vector<CheckNode>& roots_;
    bool byName_;
};

// Remembers a name whose data could not be loaded, for Assets::Failures.
void RecordFailure(std::string name);

// Every error of ctx to the log, one line each.
void LogErrors(const ReadContext& ctx);
// Reads a JSON file, reporting a missing or unparsable file in ctx.
bool ReadJsonFile(const std::string& path, Json& out, ReadContext& ctx);

}  // namespace engine::internal
