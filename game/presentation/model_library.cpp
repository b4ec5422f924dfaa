/*
 * Keeps a table of named mesh builders together with the meshes they have made, and builds a mesh
 * when it is first asked for. Lookups and registrations go through Table(), which fills itself
 * with the built-in models on first use, so callers need no set-up step. Get takes the tinted path
 * when an entry has a tinted builder and the plain one otherwise.
 */
#include "game/presentation/model_library.h"

#include <map>
#include <tuple>

#include "game/storages/item_models.h"
#include "game/storages/storage_models.h"
#include "game/trade/trade_models.h"

namespace StorageYard {
namespace {

using TintKey = std::tuple<float, float, float, float>;

struct Entry {
    ModelLibrary::Builder builder;
    ModelLibrary::TintedBuilder tintedBuilder;
    std::shared_ptr<engine::Mesh> mesh;
    std::map<TintKey, std::shared_ptr<engine::Mesh>> tinted;
};

// std::less<> lets Get and Has search by string_view without making a string.
std::map<std::string, Entry, std::less<>>& Table() {
    static std::map<std::string, Entry, std::less<>> table = [] {
        std::map<std::string, Entry, std::less<>> t;
        using engine::Mesh;
        t["Box"].builder = [] { return Mesh::Box(); };
        t["Sphere"].builder = [] { return Mesh::Sphere(); };
        t["Cylinder"].builder = [] { return Mesh::Cylinder(); };
        t["Capsule"].builder = [] { return Mesh::Capsule(); };
        t["Plane"].builder = [] { return Mesh::Plane(); };
        t["Quad"].builder = [] { return Mesh::Quad(); };
        for (auto& [name, builder] : ItemModels::Builders())
            t[name].builder = builder;
        for (auto& [name, builder] : StorageModels::Builders())
            t[name].builder = builder;
        for (auto& [name, builder] : TradeModels::Builders())
            t[name].tintedBuilder = builder;
        return t;
    }();
    return table;
}

}  // namespace

std::shared_ptr<engine::Mesh> ModelLibrary::Get(std::string_view name, engine::Color tint) {
    auto& table = Table();
    auto it = table.find(name);
    if (it == table.end()) return nullptr;
    Entry& entry = it->second;
    if (entry.tintedBuilder) {
        // A new tint inserts a null pointer here, which the next line fills through the reference.
        // Tints match by exact float values, so 0.5 and 0.501 give two meshes.
        auto& mesh = entry.tinted[TintKey{tint.r, tint.g, tint.b, tint.a}];
        if (!mesh) mesh = entry.tintedBuilder(tint);
        return mesh;
    }
    if (!entry.mesh) entry.mesh = entry.builder();
    return entry.mesh;
}

bool ModelLibrary::Has(std::string_view name) {
    return Table().find(name) != Table().end();
}

void ModelLibrary::Register(std::string name, Builder builder) {
    // The whole entry is replaced, cached meshes included, so the next Get builds anew. Holders of
    // an old mesh keep it through their shared pointer.
    Table()[std::move(name)] = Entry{std::move(builder), nullptr, nullptr, {}};
}

void ModelLibrary::RegisterTinted(std::string name, TintedBuilder builder) {
    Table()[std::move(name)] = Entry{nullptr, std::move(builder), nullptr, {}};
}

// In alphabetical order by character code, as the map keeps its keys.
std::vector<std::string> ModelLibrary::Names() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : Table())
        names.push_back(name);
    return names;
}

}  // namespace StorageYard
