/*
 * Turns environment variables into hooks that end the process with SIGKILL at a chosen moment, or
 * that trace the level saves to a file. Both counts are read before anything is installed, so a
 * malformed one ends the call with nothing hooked up. The frame kill rides on a component in the
 * world; the others are handlers added to OnWritten events and act only when those fire.
 */
#include "app/kill_hooks.h"

#include <signal.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string_view>

#include "engine/data/reflection_json.h"

#include "engine/core/time.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/flow/level_resume.h"
#include "toolkit/sdk/services/analytics_journal.h"

namespace app {
namespace {

class KillAtFrame final : public engine::Component {
public:
    // Left at 0 it would fire on the first update, so the installer sets it as soon as the
    // component is added.
    uint64_t frame = 0;

protected:
    void Update() override {
        if (engine::Time::frameCount() >= frame) ::raise(SIGKILL);
    }
};

// False when set to anything but a positive whole number.
bool ReadCount(const char* name, uint64_t& value, std::string& error) {
    const char* text = std::getenv(name);
    // Unset and empty both leave 0, which the installer reads as "no hook"; a written 0 is
    // therefore refused below.
    value = 0;
    if (!text || !*text) return true;
    const std::string_view view(text);
    const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (ec != std::errc() || end != view.data() + view.size() || value == 0) {
        error = std::string(name) + ": expected a whole number of at least 1, found '" + text + "'";
        return false;
    }
    return true;
}

}  // namespace

std::string InstallKillHooks(engine::World& world) {
    std::string error;
    uint64_t frame = 0, saves = 0;
    if (!ReadCount("SY_KILL_AT_FRAME", frame, error) || !ReadCount("SY_KILL_AFTER_RESUME_SAVES", saves, error))
        return error;
    const engine::World::CurrentScope current(world);
    if (frame) {
        const engine::World::ConstructionScope scope(world);
        engine::SceneObject* object = world.CreateObject("Kill At Frame");
        object->KeepAcrossSceneLoads();  // made before the yard loads
        object->AddComponent<KillAtFrame>()->frame = frame;
    }
    if (const char* trace = std::getenv("SY_RESUME_SAVE_TRACE"); trace && *trace) {
        auto out = std::make_shared<std::ofstream>(trace, std::ios::app);
        if (!*out) return std::string("SY_RESUME_SAVE_TRACE: cannot open '") + trace + "' for appending";
        StorageYard::LevelResume::OnWritten.Add([out](const StorageYard::LevelSave& save) {
            *out << engine::ToJson(save).dump() << std::endl;  // flushed: the kill may come next
        });
    }
    // The count lives in the handler and starts at installation: with 2, the first write makes it
    // 1 and the second kills.
    if (saves)
        StorageYard::LevelResume::OnWritten.Add([saves, count = uint64_t{0}](const StorageYard::LevelSave&) mutable {
            if (++count >= saves) ::raise(SIGKILL);
        });
    if (const char* text = std::getenv("SY_KILL_AFTER_JOURNAL"); text && *text)
        Drovane::Services::AnalyticsJournal::OnWritten.Add(
            [wanted = std::string(text)](const std::string& written) {
                if (written.find(wanted) != std::string::npos) ::raise(SIGKILL);
            });
    return {};
}

}  // namespace app
