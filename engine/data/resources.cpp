/*
 * Finds assets by name through a replaceable source and keeps each one found, so a repeated
 * request returns the same pointer. Source picks the source that was set, or else a folder source
 * under the current assets folder, and Load searches the cache only after that. The cache owns the
 * assets, so a pointer handed out lasts until Clear, a new source or a moved folder empties it.
 */
#include "engine/data/resources.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/internal/hierarchy.h"
#include "engine/data/reflection_json.h"

namespace engine {
namespace {

struct ResourcesState {
    std::shared_ptr<IResourceSource> source;
    std::shared_ptr<FolderResourceSource> folderSource;  // the default, while no source is set
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> cache;
};

ResourcesState& State() {
    // Never destroyed, like the asset registry.
    static ResourcesState* state = new ResourcesState;
    return *state;
}

// The map is moved out first, so an OnDestroy hook that loads a resource fills the emptied cache
// instead of changing the map being walked. The assets are freed when the local map goes out of
// scope, after all hooks have run.
void ClearCache(ResourcesState& state) {
    auto cache = std::move(state.cache);
    state.cache.clear();
    for (auto& [name, asset] : cache)
        asset->OnDestroy();
}

}  // namespace

std::unique_ptr<Asset> FolderResourceSource::Load(std::string_view name) {
    if (!Assets::IsValidName(name)) {
        Log::Error("Resource name \"" + std::string(name) + "\" is not a valid name under " + folder_);
        return nullptr;
    }
    const std::string path = folder_ + "/" + std::string(name) + ".json";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return nullptr;
    ReadContext ctx(path);
    Json data;
    std::unique_ptr<Asset> asset;
    if (internal::ReadJsonFile(path, data, ctx)) asset = Assets::FromJson(data, name, ctx);
    internal::LogErrors(ctx);
    // Reached only when the file exists but gave no asset; a missing file returned above without
    // being recorded.
    if (!asset) internal::RecordFailure("resources/" + std::string(name) + ".json");
    return asset;
}

std::unique_ptr<Asset> MemoryResourceSource::Load(std::string_view name) {
    auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    auto asset = it->second();
    if (asset) asset->SetName(std::string(name));
    return asset;
}

void Resources::SetSource(std::shared_ptr<IResourceSource> source) {
    ResourcesState& state = State();
    ClearCache(state);
    state.source = std::move(source);
}

IResourceSource* Resources::Source() {
    ResourcesState& state = State();
    if (state.source) return state.source.get();
    // Follows the assets folder, so SY_ASSETS_DIR and Assets::SetFolder apply whenever they are set.
    const std::string folder = Assets::Folder() + "/resources";
    if (!state.folderSource || state.folderSource->folder() != folder) {
        ClearCache(state);
        state.folderSource = std::make_shared<FolderResourceSource>(folder);
    }
    return state.folderSource.get();
}

Asset* Resources::Load(std::string_view name) {
    ResourcesState& state = State();
    IResourceSource* source = Source();  // first: a moved assets folder empties the cache
    if (auto it = state.cache.find(name); it != state.cache.end()) return it->second.get();
    auto asset = source->Load(name);
    // A miss is not remembered, so the next call asks the source again.
    if (!asset) return nullptr;
    Asset* raw = asset.get();
    state.cache.emplace(std::string(name), std::move(asset));
    // Runs once the asset is cached, so a hook that loads the same name gets this asset and not a
    // second one.
    raw->OnEnable();
    return raw;
}

void Resources::Clear() {
    ClearCache(State());
}

}  // namespace engine
