/*
 * Builds scene JSON into objects of a World, either in one call or piece by piece over several
 * steps. Both routes want an object whose only member is an "objects" array, hand its entries to
 * internal::BuildObject in file order, and resolve deferred references once the last root has been
 * built, so an entry can refer to one that comes later. Errors gather in a ReadContext that knows
 * the path of the current field, and they decide at the end whether the scene counts as loaded.
 * The asset routes also validate the name, read the file and record a failure.
 */
#include "engine/data/scene_loader.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/internal/hierarchy.h"
#include "engine/data/reflection_json.h"

namespace engine {
namespace {
// An empty scene is written as "objects": []; a file without it is most likely not a scene at all.
constexpr const char* kNoObjects = "a scene file needs \"objects\", the array of its root objects";
}  // namespace

bool BuildScene(World& world, const Json& data, const std::string& file) {
    ReadContext ctx(file);
    std::vector<SceneObject*> roots;
    {
        // The scope spans the build, the resolving of references and the clean-up of a failed
        // scene; its block closes before the errors are logged.
        World::ConstructionScope scope(world);
        if (!data.is_object()) {
            ctx.Error("expected an object with \"objects\", found " + internal::TypeOfJson(data));
        } else {
            // An extra member is an error but does not stop the build, so one load reports it
            // together with whatever is wrong inside the entries.
            for (auto it = data.begin(); it != data.end(); ++it)
                if (it.key() != "objects") {
                    ReadContext::Scope member(ctx, it.key());
                    ctx.Error("unknown member of a scene file (expected \"objects\")");
                }
            if (!data.contains("objects")) {
                ctx.Error(kNoObjects);
            } else if (!data["objects"].is_array()) {
                ReadContext::Scope member(ctx, "objects");
                ctx.Error("expected an array of objects");
            } else {
                ReadContext::Scope member(ctx, "objects");
                const Json& objects = data["objects"];
                internal::TemplateStack stack;
                for (size_t i = 0; i < objects.size(); ++i) {
                    ReadContext::Scope item(ctx, i);
                    // A null root is left out and the loop goes on, so mistakes in later entries
                    // are reported too.
                    if (SceneObject* root =
                            internal::BuildObject(world, objects[i], nullptr, ctx, stack, "Object"))
                        roots.push_back(root);
                }
            }
            // Must come before the ok() check below: a reference that cannot be resolved rejects
            // the scene just as a malformed entry does.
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

namespace {

// Counts the entry itself plus everything nested under "children": an entry with two children, one
// of which has a child of its own, gives 4. An entry that is not an object still counts as 1.
int CountObjects(const Json& entry) {
    int count = 1;
    if (entry.is_object() && entry.contains("children") && entry["children"].is_array())
        for (const Json& child : entry["children"])
            count += CountObjects(child);
    return count;
}

// The context, template stack and roots are kept from one Step to the next, because references
// wait for the last piece. CheckShape has to succeed before the first Step: it fills total_ and
// makes sure "objects" is an array.
class AssetSceneBuild final : public SceneBuild {
public:
    // The path goes into error messages, while file is the name a failure is recorded under. At
    // least one object per step is enforced, since with zero or less the loop in Step would never
    // advance.
    AssetSceneBuild(std::string path, std::string file, Json data, int objectsPerStep)
        : file_(std::move(file)),
          data_(std::move(data)),
          ctx_(std::move(path)),
          perStep_(std::max(1, objectsPerStep)) {}

    // The whole file is checked for its shape up front so that a bad scene fails before any piece.
    bool CheckShape() {
        if (!data_.is_object()) {
            ctx_.Error("expected an object with \"objects\", found " + internal::TypeOfJson(data_));
        } else {
            for (auto it = data_.begin(); it != data_.end(); ++it)
                if (it.key() != "objects") {
                    ReadContext::Scope member(ctx_, it.key());
                    ctx_.Error("unknown member of a scene file (expected \"objects\")");
                }
            if (!data_.contains("objects")) {
                ctx_.Error(kNoObjects);
            } else if (!data_["objects"].is_array()) {
                ReadContext::Scope member(ctx_, "objects");
                ctx_.Error("expected an array of objects");
            }
        }
        // The total is only the denominator of the progress Step returns, so it is taken once the
        // shape is known to be right.
        if (ctx_.ok() && data_.contains("objects"))
            for (const Json& entry : data_["objects"])
                total_ += CountObjects(entry);
        return Report();
    }

    // Returns -1 on failure, 1 when finished and otherwise the share of objects built. With 40 per
    // step and roots of 30, 25 and 10 objects, the first step builds two roots, as 30 is still
    // under 40, and returns 55/65; the second builds the last and returns 1.
    float Step(World& world) override {
        const Json* objects = data_.contains("objects") ? &data_["objects"] : nullptr;
        int built = 0;
        {
            ReadContext::Scope member(ctx_, "objects");
            while (objects && next_ < objects->size() && built < perStep_) {
                ReadContext::Scope item(ctx_, next_);
                const Json& entry = (*objects)[next_++];
                if (SceneObject* root = internal::BuildObject(world, entry, nullptr, ctx_, stack_, "Object"))
                    roots_.push_back(root);
                built += CountObjects(entry);
            }
        }
        done_ += built;
        if (!Report()) return -1.0f;
        // While entries remain done_ is below total_, because each entry counts for at least one
        // object.
        if (objects && next_ < objects->size())
            return total_ > 0 ? static_cast<float>(done_) / static_cast<float>(total_) : 0.0f;
        // An empty "objects" array gets here in its first step and finishes at once.
        ctx_.ResolveDeferred(internal::RootsScope(roots_));
        return Report() ? 1.0f : -1.0f;
    }

private:
    bool Report() {
        if (ctx_.ok()) return true;
        internal::LogErrors(ctx_);
        internal::RecordFailure(file_);
        return false;
    }

    std::string file_;
    Json data_;
    ReadContext ctx_;
    internal::TemplateStack stack_;
    std::vector<SceneObject*> roots_;
    int perStep_;
    size_t next_ = 0;
    int total_ = 0;
    int done_ = 0;
};

// The scene file read and its shape checked, ready to be built in pieces; null (logged, recorded) when
// it cannot be read or has the wrong shape.
std::unique_ptr<AssetSceneBuild> OpenAssetScene(std::string_view name, int objectsPerStep) {
    if (!Assets::IsValidName(name)) {
        Log::Error("Scene name \"" + std::string(name) + "\" is not a valid name under the assets folder");
        return nullptr;
    }
    const std::string path = Assets::Folder() + "/scenes/" + std::string(name) + ".json";
    const std::string file = "scenes/" + std::string(name) + ".json";
    ReadContext ctx(path);
    Json data;
    if (!internal::ReadJsonFile(path, data, ctx)) {
        internal::LogErrors(ctx);
        internal::RecordFailure(file);
        return nullptr;
    }
    auto build = std::make_unique<AssetSceneBuild>(path, file, std::move(data), objectsPerStep);
    if (!build->CheckShape()) return nullptr;
    return build;
}

}  // namespace

// Calling the source only reads the file and checks its shape; the world is first touched in Step.
StepwiseSceneSource AssetStepwiseSceneSource(int objectsPerStep) {
    return [objectsPerStep](World&, std::string_view name) -> std::unique_ptr<SceneBuild> {
        return OpenAssetScene(name, objectsPerStep);
    };
}

bool CheckSceneFiles() {
    bool ok = true;
    // The call stands left of && so that every file is opened and reported even after one has
    // failed.
    for (const std::string& name : Assets::NamesIn("scenes"))
        ok = OpenAssetScene(name, 1) != nullptr && ok;
    return ok;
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
        // BuildScene logs its own errors, so only the failure record is added here.
        if (BuildScene(world, data, path)) return true;
        internal::RecordFailure(file);
        return false;
    };
}

}  // namespace engine
