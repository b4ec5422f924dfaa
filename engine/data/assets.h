#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/data/asset.h"
#include "engine/data/reflection.h"

namespace engine {

class ObjectTemplate;

// The authored data under the assets folder, loaded by name and kept until Clear:
//   data/<name>.json       data assets      {"type": "Currency", "fields": {...}}
//   templates/<name>.json  object templates
//   scenes/<name>.json     scenes           (engine/data/scene_loader.h)
//   resources/<name>.json  resources loaded by name (engine/data/resources.h)
// Names may contain "/" for sub-folders. Loading reports malformed data with the file and the field
// path in the log and yields null.
class Assets {
public:
    // Set by SetFolder, else the program's assets folder (engine/platform/asset_folder.h).
    static std::string Folder();
    static void SetFolder(std::string folder);  // empty: back to the default

    static Asset* Load(std::string_view name);
    template <class T>
    static T* Load(std::string_view name);
    static ObjectTemplate* LoadTemplate(std::string_view name);
    // Already loaded or added; never reads a file.
    static Asset* Find(std::string_view name);
    static ObjectTemplate* FindTemplate(std::string_view name);

    // Makes an asset known under a name without a file (tests, generated data). Its enable hook runs.
    static Asset* Add(std::string name, std::unique_ptr<Asset> asset);
    static ObjectTemplate* AddTemplate(std::string name, const Json& data);
    // Destroy hooks run, then every loaded asset and template is freed; Refs to them read null.
    static void Clear();
    // Files whose loading failed since the last Clear, relative to the assets folder
    // ("data/Money.json", "templates/menus/MenuManager.json", "resources/<name>.json",
    // "scenes/<name>.json"), for a program that stops on bad data.
    static const std::vector<std::string>& Failures();
    // Loads every data asset and template of the folder not loaded yet, so that a broken file anywhere
    // is in Failures(), not only once something asks for it (a program checking its data at start-up).
    static void LoadAll();
    // The names of the JSON files under a subfolder of the assets folder ("data", "scenes"): paths
    // below it without ".json", '/'-separated, sorted; empty when the subfolder is missing.
    static std::vector<std::string> NamesIn(std::string_view subfolder);
    // Adds a file that loaded but holds values its user cannot work with (named in the log by the
    // caller), in the same form, so it stops start-up like a file that did not load.
    static void ReportUnusable(std::string file);

    // An asset file's content: {"type": ..., "fields": {...}}. Null when malformed (errors in ctx).
    static std::unique_ptr<Asset> FromJson(const Json& in, std::string_view name, ReadContext& ctx);
    // Before-write hook, then the same form, enum values by name.
    static Json ToJson(Asset& asset);
    // Whether a name may be used as a path under the assets folder (no "..", no absolute paths).
    static bool IsValidName(std::string_view name);
};

template <class T>
T* Assets::Load(std::string_view name) {
    return dynamic_cast<T*>(Load(name));
}

}  // namespace engine
