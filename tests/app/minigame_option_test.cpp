#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

// --minigame goes with a game run only; with one it runs to the end like any other run.
TEST(MinigameOption, OpensTheGamesMinigameAndRefusesRunsThatAreNotTheGame) {
    sy_test::TempDir dir;
    struct Case {
        std::string args;
        int code;
        const char* text;
    } cases[] = {
        {"--minigame --autoplay", 2, "--minigame opens the game's minigame"},
        {"--minigame --levels 2", 2, "--minigame opens the game's minigame"},
        {"--minigame --scene BankExample", 2, "--minigame opens the game's minigame"},
        {"--headless --frames 90 --minigame --seed 5 --data-dir '" + dir.path() + "'", 0, "\"frames\":90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const sy_test::ProgramResult r = sy_test::RunStorageYard(c.args);
        EXPECT_EQ(r.code, c.code) << r.out;
        EXPECT_NE(r.out.find(c.text), std::string::npos) << r.out;
    }
}

}  // namespace
