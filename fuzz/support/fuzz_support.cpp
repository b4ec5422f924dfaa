/*
 * Keeps the fuzz targets' shared state in two lifetimes. The scratch folder and the assets mirror
 * are made on first use and last for the process, while Sandbox empties the data folder and
 * reinstalls the engine's global services on each call. A target that adds its own asset takes the
 * mirror's path, writes below it, then loads by name. Setup errors end in Fail, whose abort skips
 * exit handlers, so the scratch folder then stays on disk.
 */
#include "fuzz/support/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/assets.h"
#include "engine/data/scene_loader.h"
#include "engine/platform/asset_folder.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/screen.h"
#include "engine/prefs/prefs.h"
#include "toolkit/core/startup.h"
#include "toolkit/sdk/services/analytics_recorder.h"

namespace sy_fuzz {
namespace fs = std::filesystem;

void QuietLog() {
    engine::Log::SetEcho(false);
}

void Fail(std::string_view what) {
    // The precision bounds the read, since a string_view need not end in a zero byte.
    std::fprintf(stderr, "fuzz invariant broken: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

const std::string& ScratchFolder() {
    // Never freed: the exit handler that removes it runs after static objects are gone.
    static const std::string* folder = [] {
        std::error_code ec;
        const char* tmp = std::getenv("TMPDIR");
        fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::path(tmp ? tmp : "/tmp");
        std::string pattern = (base / "sy-fuzz-XXXXXX").string();
        // mkdtemp fills in the X's in place, so pattern holds the real folder name from here on.
        if (!mkdtemp(pattern.data())) Fail("cannot create a scratch folder under " + base.string());
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(ScratchFolder(), ignored);
        });
        return new std::string(pattern);
    }();
    return *folder;
}

const std::string& MirrorAssets() {
    static const std::string folder = [] {
        // Read before AssetFolder is pointed at the mirror below; the static runs this once, so
        // the mirror is not built from itself.
        const fs::path shipped = engine::AssetFolder::Path();
        const fs::path mirror = fs::path(ScratchFolder()) / "assets";
        std::error_code ec;
        fs::create_directories(mirror, ec);
        for (const fs::directory_entry& entry : fs::directory_iterator(shipped, ec)) {
            const fs::path name = entry.path().filename();
            if (name == "data" || name == "templates" || name == "scenes") {
                // A real folder, so that the fuzzed file can be added beside the links.
                fs::create_directory(mirror / name, ec);
                // A subfolder is linked whole, so a fuzzed file must sit directly in one of these
                // three folders: written deeper, it would land among the shipped files.
                for (const fs::directory_entry& inner : fs::directory_iterator(entry.path(), ec))
                    fs::create_symlink(inner.path(), mirror / name / inner.path().filename(), ec);
            } else {
                fs::create_directory_symlink(entry.path(), mirror / name, ec);
            }
        }
        if (ec) Fail("cannot mirror the assets folder " + shipped.string() + ": " + ec.message());
        engine::AssetFolder::Set(mirror.string());
        engine::Assets::SetFolder(mirror.string());
        return mirror.string();
    }();
    return folder;
}

void Sandbox() {
    // Static because the engine is handed its address; set again on each call so that time does
    // not carry over between inputs.
    static engine::ManualClock clock;
    clock.Set(1'767'225'600'000);
    engine::Clock::Install(&clock);
    const std::string data = ScratchFolder() + "/data";
    std::error_code ec;
    fs::remove_all(data, ec);
    fs::create_directories(data, ec);
    if (ec) Fail("cannot make the data folder " + data + ": " + ec.message());
    engine::DataFolder::Set(data);
    engine::Prefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
    Drovane::Services::AnalyticsRecorder::Install();
    // The same seed each time lets an input replay alike whatever ran before it.
    engine::Random::InitState(7);
    engine::Screen::SetSize(540, 960);
}

std::unique_ptr<engine::World> StartedWorld() {
    auto world = std::make_unique<engine::World>();
    world->SetSceneSource(engine::AssetSceneSource());
    DrovaneTools::RunStartup(*world);
    return world;
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::error_code ec;
    fs::remove(path, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes, so the check below also catches a write that fails only then.
    out.close();
    if (!out) Fail("cannot write " + path);
}

}  // namespace sy_fuzz
