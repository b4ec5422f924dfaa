#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "engine/platform/run_stats.h"
#include "engine/scene/world.h"

namespace app {

// The game as the program runs it: the yard scene, the bot when asked for, the level limit and the
// figures of the summary line.
class RunTape;

class GameSession {
public:
    // The run's recording or replay, when it has one (not owned).
    RunTape* tape = nullptr;

    // From here on, a quit (the level limit, the window closed, anything) takes the digest of the
    // world as its last frame left it, before quitting destroys every object; Summary reports that.
    void TakeDigestAtQuit(engine::World& world);
    // The digest of the world now, or the one taken when it quit.
    std::string StateDigest(const engine::World& world) const;
    // Loads the yard; false, with the reason on stderr, when it cannot be built.
    bool Start(engine::World& world, const Options& options);

    int64_t LevelsCompleted() const;
    bool LevelLimitReached() const { return levelLimit_ > 0 && LevelsCompleted() >= levelLimit_; }
    // Empty when the run did what was asked; else why it did not (for a failing exit).
    std::string Shortfall() const;
    // A run that never started the game (an example scene) has no game figures.
    nlohmann::json Summary(const engine::RunStats& stats, const engine::World& world) const;

private:
    // The ad controller with its loading background, started with auto ads on.
    bool StartAds();

    // Shared with the world's quit watcher, which may outlive this session.
    std::shared_ptr<std::string> digestAtQuit_ = std::make_shared<std::string>();
    bool started_ = false;
    int startLevel_ = 0;
    int levelLimit_ = 0;
};

}  // namespace app
