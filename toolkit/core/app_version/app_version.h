#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/design_patterns/singleton_auto_initialize.h"

namespace DrovaneTools {

// The application version check, created at start-up: the build settings' VersionNumber against
// the minimum version of the SDK constants ("MinimumVersion", where remote configuration would
// say which versions may still play). Below it, a blocking "update required" menu is shown and kept
// up. A malformed version stops start-up like any other broken data.
class AppVersion final : public SingletonAutoInitialize<AppVersion> {
public:
    // "1.4.2": whole numbers separated by dots; nothing else (no spaces, signs, letters or empty parts).
    static std::optional<std::vector<uint32_t>> Parse(std::string_view text);
    // Below 0, 0 or above 0; missing parts count as 0, so 1.2 is 1.2.0.
    static int Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);

    bool UpdateRequired() const { return updateRequired_; }
    const std::string& Version() const { return version_; }
    const std::string& MinimumVersion() const { return minimum_; }

protected:
    void OnCreate() override;
    void Update() override;

private:
    void KeepMenuUp();

    std::string version_;
    std::string minimum_;
    bool updateRequired_ = false;
    bool menuMissing_ = false;
};

}  // namespace DrovaneTools
