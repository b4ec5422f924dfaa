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
class GameSession {
public:
    // Loads the yard; false, with the reason on stderr, when it cannot be built.
    bool Start(engine::World& world, const Options& options);

    int64_t LevelsCompleted() const;
    bool LevelLimitReached() const { return levelLimit_ > 0 && LevelsCompleted() >= levelLimit_; }
    // Empty when the run did what was asked; else why it did not (for a failing exit).
    std::string Shortfall() const;
    // Taken before the world quits: the digest covers the live objects. A run that never started the
    // game (an example scene) has no game figures.
    nlohmann::json Summary(const engine::RunStats& stats, const engine::World& world) const;

private:
    // The ad controller with its loading background, started with auto ads on.
    bool StartAds();

    bool started_ = false;
    int startLevel_ = 0;
    int levelLimit_ = 0;
};

}  // namespace app
