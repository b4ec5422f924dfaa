/*
 * Loads data assets and object templates from JSON files by name and owns them in two maps until
 * they are replaced or cleared. A load looks in the cache, checks the name, skips names that
 * failed before, then parses, builds, stores and enables the result. Reading fields can come back
 * in through LoadReferencedAsset, so loads nest: assets may refer to each other in a circle, while
 * templates may not. Errors gather in a ReadContext and are logged by the outermost step that owns
 * it, and failed files are listed for Failures.
 */
#include "engine/data/assets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/log.h"
#include "engine/data/internal/hierarchy.h"
#include "engine/data/object_template.h"
#include "engine/data/reflection_json.h"
#include "engine/platform/asset_folder.h"

namespace engine {
namespace {

struct AssetsState {
    std::string folder;
    // std::less<> allows lookup by string_view without building a string. The unique_ptr keeps an
    // asset's address fixed while the map grows, so returned raw pointers last until the entry is
    // replaced or cleared.
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets;
    std::map<std::string, std::unique_ptr<ObjectTemplate>, std::less<>> templates;
    // Names whose FromJson is running now; meeting one again in LoadTemplate means a template
    // contains itself.
    std::set<std::string, std::less<>> loadingTemplates;
    // Names that failed once are not read again, so their errors are logged once; adding one by
    // hand or Clear lifts the block.
    std::set<std::string, std::less<>> failedAssets, failedTemplates;
    std::vector<std::string> failures;
};

AssetsState& State() {
    // Never destroyed: assets are not torn down behind the back of statics that still use them.
    static AssetsState* state = new AssetsState;
    return *state;
}

std::string DataPath(std::string_view name) {
    return Assets::Folder() + "/data/" + std::string(name) + ".json";
}
std::string TemplatePath(std::string_view name) {
    return Assets::Folder() + "/templates/" + std::string(name) + ".json";
}

// Blocks the name and lists its file: "data" with "Money" is listed as "data/Money.json".
void Fail(std::set<std::string, std::less<>>& failed, std::string_view name, std::string_view folder) {
    failed.emplace(name);
    State().failures.push_back(std::string(folder) + "/" + std::string(name) + ".json");
}

// The asset of the file's type, named, without its fields yet.
std::unique_ptr<Asset> CreateTyped(const Json& in, std::string_view name, const TypeInfo*& type,
                                   ReadContext& ctx) {
    if (!in.is_object()) {
        ctx.Error("expected an object with \"type\" and \"fields\", found " + internal::TypeOfJson(in));
        return nullptr;
    }
    // Goes on after an unknown member, so one pass reports them all.
    for (auto it = in.begin(); it != in.end(); ++it)
        if (it.key() != "type" && it.key() != "fields") {
            ReadContext::Scope scope(ctx, it.key());
            ctx.Error("unknown member of an asset file (expected \"type\" and \"fields\")");
        }
    ReadContext::Scope scope(ctx, "type");
    if (!in.contains("type") || !in["type"].is_string()) {
        ctx.Error("an asset file needs a \"type\" naming its asset type");
        return nullptr;
    }
    const std::string typeName = in["type"].get<std::string>();
    // Handed back to the caller, who needs it to read the fields; it is only to be used when an
    // asset is returned.
    type = TypeRegistry::Find(typeName);
    if (!type) {
        ctx.Error("unknown asset type \"" + typeName + "\"");
        return nullptr;
    }
    if (type->category() != TypeInfo::Category::Asset) {
        ctx.Error("\"" + typeName + "\" is not a data asset type");
        return nullptr;
    }
    std::unique_ptr<Asset> asset = type->CreateAsset();
    if (!asset) {
        ctx.Error("\"" + typeName + "\" cannot be created (abstract or without a default constructor)");
        return nullptr;
    }
    asset->SetName(std::string(name));
    return asset;
}

void ReadAssetFields(const Json& in, const TypeInfo& type, Asset& asset, ReadContext& ctx) {
    // Read also when absent, so that the defaults are held to the fields' limits.
    static const Json kNone = Json::object();
    ReadContext::Scope scope(ctx, "fields");
    type.ReadFields(in.contains("fields") ? in["fields"] : kNone, type.Cast(asset), ctx);
}

// Runs the hook only; the caller frees the asset afterwards by dropping its map entry.
void Destroy(Asset& asset) {
    asset.OnDestroy();
}

}  // namespace

std::string Assets::Folder() {
    if (!State().folder.empty()) return State().folder;
    return AssetFolder::Path();
}

void Assets::SetFolder(std::string folder) {
    State().folder = std::move(folder);
}

bool Assets::IsValidName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // Checks one part between slashes per round. "menus/Main" passes as "menus" and "Main"; "a//b"
    // and "a/" each yield an empty part and fail, and "a/../b" fails at "..".
    while (true) {
        const size_t slash = name.find('/', start);
        const std::string_view part =
            name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

Asset* Assets::Find(std::string_view name) {
    auto it = State().assets.find(name);
    return it == State().assets.end() ? nullptr : it->second.get();
}

ObjectTemplate* Assets::FindTemplate(std::string_view name) {
    auto it = State().templates.find(name);
    return it == State().templates.end() ? nullptr : it->second.get();
}

Asset* Assets::Load(std::string_view name) {
    AssetsState& s = State();
    // Comes before the name check, so an asset given to Add is found even under a name that could
    // not be a path.
    if (auto it = s.assets.find(name); it != s.assets.end()) return it->second.get();
    if (!IsValidName(name)) {
        Log::Error("Asset name \"" + std::string(name) + "\" is not a valid name under the assets folder");
        return nullptr;
    }
    if (s.failedAssets.count(name)) return nullptr;
    const std::string path = DataPath(name);
    ReadContext ctx(path);
    Json in;
    const TypeInfo* type = nullptr;
    std::unique_ptr<Asset> created;
    if (internal::ReadJsonFile(path, in, ctx)) created = CreateTyped(in, name, type, ctx);
    if (!created) {
        internal::LogErrors(ctx);
        Fail(s.failedAssets, name, "data");
        return nullptr;
    }
    // Cached before its fields are read, so that assets referring to each other load.
    Asset* asset = created.get();
    const std::string key(name);
    s.assets[key] = std::move(created);
    ReadAssetFields(in, *type, *asset, ctx);
    if (!ctx.ok()) {
        internal::LogErrors(ctx);
        // OnDestroy is not run, as OnEnable never was. Any Ref taken to the asset while its fields
        // were read turns null when it is freed.
        s.assets.erase(key);
        Fail(s.failedAssets, name, "data");
        return nullptr;
    }
    // The hooks wait until all fields are read. In a circle, where reading A loads B and B refers
    // to A, B's hooks run first and can see A with only part of its fields.
    asset->OnAfterDeserialize();
    asset->OnEnable();
    return asset;
}

ObjectTemplate* Assets::LoadTemplate(std::string_view name) {
    AssetsState& s = State();
    if (auto it = s.templates.find(name); it != s.templates.end()) return it->second.get();
    if (!IsValidName(name)) {
        Log::Error("Template name \"" + std::string(name) + "\" is not a valid name under the assets folder");
        return nullptr;
    }
    if (s.failedTemplates.count(name)) return nullptr;
    // If A contains B and B contains A, the second request for A ends here. It is not marked as
    // failed, because the outer call still building A decides that.
    if (s.loadingTemplates.count(name)) {
        Log::Error("Template \"" + std::string(name) + "\" contains itself through another template");
        return nullptr;
    }
    const std::string path = TemplatePath(name);
    ReadContext ctx(path);
    Json data;
    std::unique_ptr<ObjectTemplate> tmpl;
    if (internal::ReadJsonFile(path, data, ctx)) {
        s.loadingTemplates.emplace(name);
        tmpl = ObjectTemplate::FromJson(std::string(name), data, ctx);
        s.loadingTemplates.erase(std::string(name));
    }
    if (!tmpl) {
        internal::LogErrors(ctx);
        Fail(s.failedTemplates, name, "templates");
        return nullptr;
    }
    ObjectTemplate* raw = tmpl.get();
    s.templates[std::string(name)] = std::move(tmpl);
    raw->OnEnable();
    return raw;
}

Asset* Assets::Add(std::string name, std::unique_ptr<Asset> asset) {
    // A null asset leaves whatever is already stored under the name in place.
    if (!asset) return nullptr;
    AssetsState& s = State();
    if (auto it = s.assets.find(name); it != s.assets.end()) {
        // The old asset's hook runs while it is still in the map; raw pointers to it dangle after
        // the erase, whereas Refs read null.
        Destroy(*it->second);
        s.assets.erase(it);
    }
    s.failedAssets.erase(name);
    asset->SetName(name);
    Asset* raw = asset.get();
    s.assets[std::move(name)] = std::move(asset);
    raw->OnEnable();
    return raw;
}

ObjectTemplate* Assets::AddTemplate(std::string name, const Json& data) {
    ReadContext ctx("template \"" + name + "\"");
    AssetsState& s = State();
    // With no template cached under this name, a nested LoadTemplate of it is refused rather than
    // read from a file.
    s.loadingTemplates.insert(name);
    std::unique_ptr<ObjectTemplate> tmpl = ObjectTemplate::FromJson(name, data, ctx);
    s.loadingTemplates.erase(name);
    // The old template is replaced only after the new one is built, so malformed data leaves it in
    // use. The failure is logged but not added to Failures.
    if (!tmpl) {
        internal::LogErrors(ctx);
        return nullptr;
    }
    if (auto it = s.templates.find(name); it != s.templates.end()) {
        Destroy(*it->second);
        s.templates.erase(it);
    }
    s.failedTemplates.erase(name);
    ObjectTemplate* raw = tmpl.get();
    s.templates[std::move(name)] = std::move(tmpl);
    raw->OnEnable();
    return raw;
}

void Assets::Clear() {
    AssetsState& s = State();
    // Moved out first, so a destroy hook that calls Find no longer gets an asset about to go. The
    // local maps live to the end of the function, so every hook runs before anything is freed.
    auto assets = std::move(s.assets);
    auto templates = std::move(s.templates);
    s.assets.clear();
    s.templates.clear();
    for (auto& [name, asset] : assets)
        Destroy(*asset);
    for (auto& [name, tmpl] : templates)
        Destroy(*tmpl);
    s.failedAssets.clear();
    s.failedTemplates.clear();
    s.failures.clear();
}

const std::vector<std::string>& Assets::Failures() {
    return State().failures;
}

std::vector<std::string> Assets::NamesIn(std::string_view subfolder) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(Folder()) / subfolder;
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a missing folder ends the loop at once and gives an empty list instead
    // of an exception.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        // Under the root "data", the file "data/menus/Main.json" becomes "menus/Main", the form
        // Load takes.
        names.push_back(it->path().lexically_relative(root).replace_extension().generic_string());
    }
    // Directory order is unspecified; sorting makes LoadAll go through files in the same order
    // everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

// Names already cached or failed return early, including those pulled in by an earlier file's
// references.
void Assets::LoadAll() {
    for (const std::string& name : NamesIn("data"))
        Load(name);
    for (const std::string& name : NamesIn("templates"))
        LoadTemplate(name);
}

void Assets::ReportUnusable(std::string file) {
    State().failures.push_back(std::move(file));
}

// The result belongs to the caller: it is not cached and OnEnable is not run.
std::unique_ptr<Asset> Assets::FromJson(const Json& in, std::string_view name, ReadContext& ctx) {
    const TypeInfo* type = nullptr;
    std::unique_ptr<Asset> asset = CreateTyped(in, name, type, ctx);
    if (!asset) return nullptr;
    ReadAssetFields(in, *type, *asset, ctx);
    if (!ctx.ok()) return nullptr;
    asset->OnAfterDeserialize();
    return asset;
}

Json Assets::ToJson(Asset& asset) {
    // Runs before the fields are written, so the hook can still bring them up to date.
    asset.OnBeforeSerialize();
    Json out = Json::object();
    const TypeInfo* type = TypeRegistry::FindFor(asset);
    // An asset whose type is not registered gives an empty object, without "type" or "fields".
    if (!type) return out;
    out["type"] = type->name();
    WriteContext ctx;
    ctx.enumsAsNames = true;
    Json fields = Json::object();
    type->WriteFields(type->Cast(asset), fields, ctx);
    out["fields"] = std::move(fields);
    return out;
}

namespace internal {

void RecordFailure(std::string name) {
    State().failures.push_back(std::move(name));
}

Asset* LoadReferencedAsset(std::string_view name, bool isTemplate, ReadContext& ctx) {
    // Also finds an asset whose fields are still being read, which is what lets circular
    // references end.
    if (Asset* known = isTemplate ? static_cast<Asset*>(Assets::FindTemplate(name)) : Assets::Find(name))
        return known;
    const std::string kind = isTemplate ? "template" : "asset";
    if (!Assets::IsValidName(name)) {
        ctx.Error("\"" + std::string(name) + "\" is not a valid " + kind + " name");
        return nullptr;
    }
    const std::string path = isTemplate ? TemplatePath(name) : DataPath(name);
    std::error_code ec;
    // Checked before loading, so a missing file gives one error at the referring field and its
    // name is not blocked as failed.
    if (!std::filesystem::exists(path, ec)) {
        // Reported here only, with the field that names it.
        ctx.Error("missing " + kind + " \"" + std::string(name) + "\" (no file " + path + ")");
        return nullptr;
    }
    Asset* asset = isTemplate ? static_cast<Asset*>(Assets::LoadTemplate(name)) : Assets::Load(name);
    // The file's own errors are already logged under its path; this one marks the field that
    // needed it, so the referring file learns of it too.
    if (!asset) ctx.Error(kind + " \"" + std::string(name) + "\" could not be loaded (see its errors)");
    return asset;
}

}  // namespace internal
}  // namespace engine
