#include "engine/data/resources.h"

namespace engine {
namespace {

struct ResourcesState {
    std::shared_ptr<IResourceSource> source;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> cache;
};

ResourcesState& State() {
    static ResourcesState state;
    return state;
}

}  // namespace

std::unique_ptr<Asset> MemoryResourceSource::Load(std::string_view name) {
    auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    auto asset = it->second();
    if (asset) asset->SetName(std::string(name));
    return asset;
}

void Resources::SetSource(std::shared_ptr<IResourceSource> source) {
    State().source = std::move(source);
    State().cache.clear();
}

IResourceSource* Resources::Source() {
    return State().source.get();
}

Asset* Resources::Load(std::string_view name) {
    ResourcesState& state = State();
    if (auto it = state.cache.find(name); it != state.cache.end()) return it->second.get();
    if (!state.source) return nullptr;
    auto asset = state.source->Load(name);
    if (!asset) return nullptr;
    Asset* raw = asset.get();
    state.cache.emplace(std::string(name), std::move(asset));
    return raw;
}

void Resources::Clear() {
    State().cache.clear();
}

}  // namespace engine
