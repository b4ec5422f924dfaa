#include "engine/data/scene_loader.h"

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/internal/hierarchy.h"
#include "engine/data/reflection_json.h"

namespace engine {

bool BuildScene(World& world, const Json& data, const std::string& file) {
    ReadContext ctx(file);
    std::vector<SceneObject*> roots;
    {
        World::ConstructionScope scope(world);
        if (!data.is_object()) {
            ctx.Error("expected an object with \"objects\", found " + internal::TypeOfJson(data));
        } else {
            for (auto it = data.begin(); it != data.end(); ++it)
                if (it.key() != "objects") {
                    ReadContext::Scope member(ctx, it.key());
                    ctx.Error("unknown member of a scene file (expected \"objects\")");
                }
            if (data.contains("objects") && !data["objects"].is_array()) {
                ReadContext::Scope member(ctx, "objects");
                ctx.Error("expected an array of objects");
            } else if (data.contains("objects")) {
                ReadContext::Scope member(ctx, "objects");
                const Json& objects = data["objects"];
                internal::TemplateStack stack;
                for (size_t i = 0; i < objects.size(); ++i) {
                    ReadContext::Scope item(ctx, i);
                    if (SceneObject* root =
                            internal::BuildObject(world, objects[i], nullptr, ctx, stack, "Object"))
                        roots.push_back(root);
                }
            }
            ctx.ResolveDeferred(internal::RootsScope(roots));
        }
        if (!ctx.ok()) {
            // Deactivated before the scope ends, so no handler of a half-built scene runs.
            for (SceneObject* root : roots) {
                root->SetActive(false);
                world.Destroy(root);
            }
        }
    }
    internal::LogErrors(ctx);
    return ctx.ok();
}

SceneSource AssetSceneSource() {
    return [](World& world, Scene&, std::string_view name) {
        if (!Assets::IsValidName(name)) {
            Log::Error("Scene name \"" + std::string(name) +
                       "\" is not a valid name under the assets folder");
            return false;
        }
        const std::string path = Assets::Folder() + "/scenes/" + std::string(name) + ".json";
        ReadContext ctx(path);
        Json data;
        const std::string file = "scenes/" + std::string(name) + ".json";
        if (!internal::ReadJsonFile(path, data, ctx)) {
            internal::LogErrors(ctx);
            internal::RecordFailure(file);
            return false;
        }
        if (BuildScene(world, data, path)) return true;
        internal::RecordFailure(file);
        return false;
    };
}

}  // namespace engine
