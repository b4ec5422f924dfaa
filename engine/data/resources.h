#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/asset.h"

namespace engine {

// Where resources loaded by name come from: the resources folder in the game, a table in tests.
class IResourceSource {
public:
    virtual ~IResourceSource() = default;
    // nullptr when there is no resource of that name. Malformed data is reported by the source.
    virtual std::unique_ptr<Asset> Load(std::string_view name) = 0;
};

// A source backed by factories registered in code; for tests and built-in defaults.
class MemoryResourceSource final : public IResourceSource {
public:
    using Factory = std::function<std::unique_ptr<Asset>()>;
    void Add(std::string name, Factory factory) { factories_[std::move(name)] = std::move(factory); }
    std::unique_ptr<Asset> Load(std::string_view name) override;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

// Asset files in a folder: <folder>/<name>.json in the asset file form (engine/data/assets.h). A missing
// file is no resource; a malformed one is logged with the file and field path and yields none.
class FolderResourceSource final : public IResourceSource {
public:
    explicit FolderResourceSource(std::string folder) : folder_(std::move(folder)) {}
    std::unique_ptr<Asset> Load(std::string_view name) override;
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
};

// Resources loaded by name, cached: the same name gives the same asset until Clear. Until a source is
// set, resources come from the assets folder's resources/ (FolderResourceSource).
class Resources {
public:
    static void SetSource(std::shared_ptr<IResourceSource> source);
    static IResourceSource* Source();
    static Asset* Load(std::string_view name);
    template <class T>
    static T* Load(std::string_view name) {
        return dynamic_cast<T*>(Load(name));
    }
    // Destroy hooks run, then every cached resource is freed.
    static void Clear();
};

}  // namespace engine
