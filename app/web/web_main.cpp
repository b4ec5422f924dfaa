// The game in a browser page: the same start-up and session as the desktop, driven by the page's
// animation frames instead of a loop.
#include <emscripten.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/audio_choice.h"
#include "app/commands.h"
#include "app/game_session.h"
#include "app/game_start.h"
#include "app/options.h"
#include "app/web/page_options.h"
#include "engine/backends/gles/gles_renderer.h"
#include "engine/backends/headless/simulated_clock.h"
#include "engine/backends/sqlite/sqlite_prefs_store.h"
#include "engine/backends/web/web_page.h"
#include "engine/backends/web/web_storage.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/write_faults.h"
#include "engine/prefs/prefs.h"
#include "engine/render/font.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"

// clang-format off
EM_JS(char*, sy_page_query, (), {
    var text = location.search || "";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// What the run came to, for the page and for tests driving it: Module.syResult = {code, summary}.
EM_JS(void, sy_page_finished, (int code, const char* summary, const char* message), {
    var text = UTF8ToString(message);
    Module.syResult = { code: code, summary: UTF8ToString(summary), message: text };
    var status = document.getElementById("sy-status");
    if (status && text) { status.textContent = text; status.hidden = false; }
});
// clang-format on

namespace {

// Step of a seeded run: the simulated clock and the world both advance by it, so 60 frames make
// one simulated second whatever the browser's real pace.
constexpr float kFixedFrameTime = 1.0f / 60.0f;

// The script side allocates the text with malloc, so it is copied into a string and freed here.
std::string PageQuery() {
    char* text = sy_page_query();
    std::string query(text);
    std::free(text);
    return query;
}

// Ends a run on the page, whether it failed to start or played through. An empty message prints
// nothing and leaves the page's status element untouched.
void Finish(int code, const std::string& summary, const std::string& message) {
    if (!message.empty()) std::fprintf(stderr, "storage-yard: %s\n", message.c_str());
    sy_page_finished(code, summary.c_str(), message.c_str());
}

// The preferences in SQLite in the persistent folder, synced to the browser's storage after each
// change; in memory (and said so) when the store cannot be opened.
void UsePagePrefs() {
    // The path comes from the data folder, so StartRun sets that folder before it calls this.
    const std::string path = engine::DataFolder::File(engine::SqlitePrefsStore::kFileName);
    std::string error;
    std::shared_ptr<engine::SqlitePrefsStore> store = engine::SqlitePrefsStore::Open(path, error);
    if (!store) {
        engine::Log::Error("Preferences: " + error + "; this run keeps preferences in memory only");
        engine::WriteFaults::Report(path, error + "; nothing is saved");
        engine::Prefs::SetStore(nullptr);
        return;
    }
    engine::Prefs::SetStore(std::make_shared<engine::SyncedPrefsStore>(std::move(store)));
}

// Everything the page's run owns; it outlives main, which returns once the frames are scheduled.
class PageRun {
public:
    explicit PageRun(app::Options options) : options_(std::move(options)) {}

    // Prepares only the page, the renderer and the storage. The world does not exist yet when this
    // returns true: Frame builds it through StartRun once the storage is ready.
    bool Open() {
        std::string error;
        page_ = engine::WebPage::Open(error);
        if (!page_) {
            Finish(1, "", "cannot start: " + error);
            return false;
        }
        renderer_ = engine::GlesRenderer::Create(error);
        if (!renderer_) {
            Finish(1, "", "cannot draw in the page: " + error);
            return false;
        }
        engine::Log::Message("Renderer: " + renderer_->description());
        // Loading begins before the frames do, because Frame polls Ready and does nothing else
        // until it holds.
        engine::WebStorage::Begin();
        // The callback keeps a bare pointer to this object, which therefore has to stay alive for
        // as long as frames arrive.
        page_->Start([this](float dt) { return Frame(dt); });
        return true;
    }

private:
    // False once the run is over.
    bool Frame(float dt) {
        if (!world_) {
            // The persistent folder loads (and another tab may hold it) before the game can start.
            if (!engine::WebStorage::Ready()) return true;
            // This frame only builds the game; the first tick comes with the next callback. A
            // failed start returns false, which ends the frames.
            return StartRun();
        }
        // A seeded run steps like the desktop's headless run (fixed frame time, simulated wall clock),
        // so the same seed plays the same game; a player's run follows real time.
        if (clock_) {
            // The clock moves before the tick, so whatever the tick reads from it already belongs
            // to this frame.
            clock_->Advance(kFixedFrameTime);
            world_->Tick(kFixedFrameTime);
        } else {
            // The first tick takes one nominal frame, 1/60 s at a rate of 60, instead of the dt
            // that follows the start-up work.
            world_->Tick(stats_.frames == 0 ? 1.0f / float(engine::Application::EffectiveFrameRate()) : dt);
        }
        // Counted before the checks below, so a limit of 3 ends the run right after the third tick
        // and the summary includes that frame.
        ++stats_.frames;
        if (stats_.frames == 1) firstFrameSeconds_ = engine::WebPage::SecondsSinceNavigation();
        // Files the game wrote (level save, analytics journal) reach the browser's storage soon.
        if (engine::WebPage::SecondsSinceNavigation() - lastSync_ > kSyncSeconds) {
            lastSync_ = engine::WebPage::SecondsSinceNavigation();
            engine::WebStorage::RequestSync();
        }
        // An unset or zero frame limit never ends the run; then only the world's own quitting
        // does.
        if (world_->isQuitting() || (options_.frames && stats_.frames >= options_.frames)) {
            End();
            return false;
        }
        return true;
    }

    // Runs once, from the first frame that finds the storage ready. The order matters: the folder
    // comes before the font cache and the preferences that live in it, and the clock is installed
    // before the world is created.
    bool StartRun() {
        if (const std::string fault = engine::WebStorage::Fault(); !fault.empty())
            engine::Log::Warning("[Web] " + fault);
        engine::DataFolder::Set(engine::WebStorage::kFolder);
        engine::Font::SetCacheFolder(engine::DataFolder::File("cache"));
        UsePagePrefs();
        if (options_.seed) {
            // The start time comes from the seed, but the UTC offset is still the real system's.
            clock_ = std::make_unique<engine::SimulatedClock>(engine::SimulatedClock::StartForSeed(*options_.seed),
                                                              engine::SystemClock().UtcOffsetMinutes());
            clockScope_ = std::make_unique<engine::Clock::InstallScope>(clock_.get());
        }
        audio_ = std::make_unique<engine::AudioOutput::InstallScope>(app::ChooseAudioBackend(options_, true));
        world_ = std::make_unique<engine::World>();
        engine::Input::SetSource(page_->touches());
        page_->SetWorld(world_.get());
        page_->SetOnHidden([] { engine::WebStorage::SyncNow(); });
        drawing_ = std::make_unique<engine::RenderSystem::RendererScope>(renderer_.get());
        // The baselines are taken before StartGame, so the time it spends loading counts in
        // wallSeconds.
        simStart_ = world_->time().time;
        wallStart_ = engine::WebPage::SecondsSinceNavigation();
        lastSync_ = wallStart_;
        if (!app::StartGame(*world_, options_, session_)) {
            Finish(1, "", "cannot start (errors above)");
            return false;
        }
        return true;
    }

    // Summary and shortfall are read while the world still runs. Only then does it quit, the
    // preferences are saved, and the storage is synced last so that the sync covers what the
    // earlier steps wrote.
    void End() {
        stats_.simSeconds = world_->time().time - simStart_;
        stats_.wallSeconds = engine::WebPage::SecondsSinceNavigation() - wallStart_;
        nlohmann::json summary = session_.Summary(stats_, *world_);
        summary["firstFrameSeconds"] = firstFrameSeconds_;
        const engine::GlesRenderer::Stats drawn = renderer_->lastFrameStats();
        summary["lastFrameGlCalls"] = drawn.glCalls;
        summary["lastFrameDraws"] = drawn.draws;
        if (!options_.scene.empty()) summary["scene"] = options_.scene;
        const std::string shortfall = session_.Shortfall();
        world_->Quit();
        engine::Prefs::Save();
        engine::WebStorage::SyncNow();
        std::cout << summary.dump() << std::endl;
        // Both complaints share one message: "A" and "B" become "A; B", and either one alone has
        // no separator. Any message at all makes the code 1, even though the game itself ran to
        // its end.
        std::string message = shortfall;
        if (const std::string unsaved = app::UnsavedDataMessage(); !unsaved.empty())
            message += (message.empty() ? "" : "; ") + unsaved;
        Finish(message.empty() ? 0 : 1, summary.dump(), message);
    }

    // The least time between two sync requests from Frame, about 120 frames at 60 per second.
    static constexpr double kSyncSeconds = 2.0;

    // Members are destroyed in reverse order, so this order puts each scope after the object it
    // points to: clockScope_ goes before clock_, and drawing_ before both world_ and renderer_.
    app::Options options_;
    std::unique_ptr<engine::WebPage> page_;
    std::unique_ptr<engine::GlesRenderer> renderer_;
    std::unique_ptr<engine::SimulatedClock> clock_;
    std::unique_ptr<engine::Clock::InstallScope> clockScope_;
    std::unique_ptr<engine::AudioOutput::InstallScope> audio_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::RenderSystem::RendererScope> drawing_;
    app::GameSession session_;
    engine::RunStats stats_;
    // simStart_ is in the world's time; the other three are seconds since the page's navigation,
    // so the two kinds are never subtracted from each other.
    double simStart_ = 0, wallStart_ = 0, lastSync_ = 0, firstFrameSeconds_ = 0;
};

}  // namespace

// Returns 2 for options that cannot be used and 1 when the page or renderer cannot open. A return
// of 0 means only that the frames are scheduled; the result of the run itself comes later through
// Finish.
int main() {
    const app::PageArguments page = app::ArgumentsFromQuery(PageQuery());
    for (const std::string& key : page.ignored)
        std::fprintf(stderr, "storage-yard: the page option '%s' is not one of the game's; it is left out\n",
                     key.c_str());
    if (!page.error.empty()) {
        Finish(2, "", page.error);
        return 2;
    }
    const app::ParseResult parsed = app::ParseOptions(page.args);
    if (!parsed.error.empty()) {
        Finish(2, "", parsed.error);
        return 2;
    }
    engine::Log::SetEchoLevel(parsed.options.verbose ? engine::LogType::Message : engine::LogType::Warning);
    // A given seed is used as it is. Otherwise the clock in microseconds is mixed with 32 random
    // bits, so two pages opened at the same moment still differ.
    engine::Random::InitState(parsed.options.seed ? *parsed.options.seed
                                                  : static_cast<uint64_t>(emscripten_get_now() * 1000.0) ^
                                                        static_cast<uint64_t>(emscripten_random() * 4294967296.0));
    // Lives as long as the page.
    auto* run = new PageRun(parsed.options);
    return run->Open() ? 0 : 1;
}
