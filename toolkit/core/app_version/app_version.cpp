/*
 * Decides once, at creation, whether the running version is older than the minimum, then enforces
 * the answer on each update. OnCreate parses and compares the two version texts and leaves the
 * result in updateRequired_. Update reads only that flag, and KeepMenuUp then shows the menu or
 * quits the application.
 */
#include "toolkit/core/app_version/app_version.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/platform/application.h"
#include "toolkit/core/app_version/menu_update_required.h"
#include "toolkit/core/build_setting/build_setting.h"
#include "toolkit/menu_manager/menu_manager.h"
#include "toolkit/sdk/drovane_custom_constants.h"
#include "toolkit/sdk/drovane_internal.h"

namespace DrovaneTools {

namespace {

// A version that cannot be read stops start-up: the file is reported like one that did not load.
bool Read(std::string_view text, const char* file, const char* field, std::vector<uint32_t>& out) {
    if (auto parts = AppVersion::Parse(text)) {
        out = std::move(*parts);
        return true;
    }
    engine::Log::Error(engine::Assets::Folder() + "/" + file + ": " + field + ": \"" + std::string(text) +
                       "\" is not a version number (whole numbers separated by dots, such as 1.4.2)");
    engine::Assets::ReportUnusable(file);
    return false;
}

}  // namespace

std::optional<std::vector<uint32_t>> AppVersion::Parse(std::string_view text) {
    std::vector<uint32_t> parts;
    size_t start = 0;
    for (;;) {
        // With no dot left, find returns npos and min turns it into the text's size, so the last
        // part runs to the end. For "1.4.2" the stops are 1, 3 and 5. A trailing dot, as in "1.",
        // leaves start at the size and yields an empty part, which is rejected below.
        const size_t dot = std::min(text.find('.', start), text.size());
        const std::string_view part = text.substr(start, dot - start);
        // The empty test is needed because all_of is true for an empty range.
        if (part.empty() || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        uint32_t value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;  // too large
        parts.push_back(value);
        if (dot == text.size()) return parts;
        start = dot + 1;
    }
}

int AppVersion::Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        // Parts compare as numbers, not text: 1.10 is above 1.9 because 10 > 9 at index 1.
        const uint32_t x = i < a.size() ? a[i] : 0;
        const uint32_t y = i < b.size() ? b[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

void AppVersion::OnCreate() {
    SingletonAutoInitialize<AppVersion>::OnCreate();
    const BuildSetting* build = BuildSetting::Instance();
    if (!build) return;  // no build settings: no version to check
    version_ = build->VersionNumber;
    minimum_ = DrovaneInternal::ConfigurationConstants().MinimumVersion;
    std::vector<uint32_t> version, minimum;
    const std::string settings = std::string("resources/") + BuildSetting::kSingletonAssetAttribute.Filename + ".json";
    const std::string constants = std::string("resources/") + DrovaneInternal::kConstantsResource + ".json";
    // The result is kept rather than returned on at once, so that the minimum is read too and both
    // bad values get reported in one run. If either fails, updateRequired_ stays false.
    const bool readable = Read(version_, settings.c_str(), "VersionNumber", version);
    if (!Read(minimum_, constants.c_str(), "MinimumVersion", minimum) || !readable) return;
    updateRequired_ = Compare(version, minimum) < 0;
    if (updateRequired_)
        engine::Log::Warning("Version " + version_ + " is below the minimum " + minimum_ + ": update required");
}

void AppVersion::Update() {
    if (updateRequired_) KeepMenuUp();
}

// Shown as soon as there is a menu manager, and shown again whatever hides it: nothing gets past it.
void AppVersion::KeepMenuUp() {
    // Set once the menu was found missing; without this check the error and the quit request would
    // repeat on every later update.
    if (menuMissing_) return;
    Menus::MenuManager* manager = Menus::MenuManager::Instance();
    // No manager yet: the next update tries again.
    if (!manager) return;
    MenuUpdateRequired* menu = manager->GetMenu<MenuUpdateRequired>();
    if (!menu) {
        // A build that may not be played must not be played without its notice either.
        menuMissing_ = true;
        engine::Log::Error("An update is required and the menu MenuUpdateRequired is missing: quitting");
        engine::Application::Quit();
        return;
    }
    // The text is filled in before Show, so the menu does not appear without its versions.
    menu->SetVersions(version_, minimum_);
    if (!menu->IsShownOrAlmost()) menu->Show();
}

}  // namespace DrovaneTools

SY_REGISTER_AUTO_INITIALIZE(DrovaneTools::AppVersion);
