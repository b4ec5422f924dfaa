/*
 * Runs the storage-yard program against a temporary copy of the shipped assets in which one file
 * has been spoiled, and checks that it exits with code 1, reports the problem and runs no frame.
 * Text flows from ReadSource through Replaced or Mutated into BreakAssets, whose returned path
 * reaches the program in SY_ASSETS_DIR; the checks then search the captured output. The tests
 * share no state except the source tree, which they only read. Many cases rest on values and
 * positions in the shipped files, and the expected messages are literal, so a change to either the
 * assets or the program's wording has to be matched here.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/deep_json.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A copy of the real assets with one file replaced.
std::string BreakAssets(const sy_test::TempDir& dir, const std::string& file, const std::string& content) {
    // When the variable is unset, the tests look for assets under the current directory, so they
    // then have to be started from the source root.
    const char* source = std::getenv("SY_SOURCE_DIR");
    const std::string assets = dir.File("assets");
    // The copy has to be recursive because the cases replace files in nested folders. By default
    // fs::copy throws if a target file already exists, so BreakAssets can be called only once for
    // a given TempDir.
    fs::copy(std::string(source ? source : ".") + "/assets", assets, fs::copy_options::recursive);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the program is started on the copy. Binary mode keeps the content byte for byte. A failed
    // open is not reported here: the path must lie in a folder that the copy already has.
    std::ofstream(assets + "/" + file, std::ios::binary | std::ios::trunc) << content;
    return assets;
}

// Changes only the first match and returns the text as it was when there is none. An unmatched
// search would therefore leave the assets intact and make a case test nothing, which is why the
// callers first assert that the text is present.
std::string Replaced(const std::string& text, const std::string& from, const std::string& to) {
    std::string out = text;
    const size_t at = out.find(from);
    if (at != std::string::npos) out.replace(at, from.size(), to);
    return out;
}

// A file that can't be opened gives an empty string, not an error. Callers notice it later, when
// their search for a known text fails or when Mutated tries to parse the empty text.
std::string ReadSource(const std::string& relative) {
    const char* source = std::getenv("SY_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/" + relative, std::ios::binary);
    // Stream buffer iterators copy raw characters, so whitespace and line ends survive, which
    // formatted reading with >> would drop.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The shipped file with the value at a JSON pointer replaced, or removed when `value` is absent.
std::string Mutated(const std::string& relative, const std::string& pointer, const char* value) {
    // The ordered variant keeps the members in file order, so apart from layout the result differs
    // from the shipped file only at the pointer.
    nlohmann::ordered_json data = nlohmann::ordered_json::parse(ReadSource("assets/" + relative));
    const nlohmann::ordered_json::json_pointer at(pointer);
    // Without this check a stale pointer could pass unnoticed, because the non-const data[at]
    // below creates a missing member. It is EXPECT and not ASSERT because the fatal form can't be
    // used in a function that returns a value.
    EXPECT_TRUE(data.contains(at)) << relative << " has nothing at " << pointer;
    // A null pointer and the text "null" mean different things: the first removes the entry, the
    // second parses to a JSON null that is stored in its place.
    if (value) {
        // The value is parsed as JSON, so a string has to bring its own quotes, as in
        // R"("trade/MoneyPack")", while -5 or [] is written bare.
        data[at] = nlohmann::ordered_json::parse(value);
    } else {
        // For /fields/price the parent is /fields and the last token is price. For /objects the
        // parent pointer is empty, which addresses the whole document.
        nlohmann::ordered_json& parent = data[at.parent_pointer()];
        // Pointer tokens are text, so an array position such as "2" has to be turned into a
        // number; the size_t type selects the overload that erases by index.
        if (parent.is_array()) parent.erase(static_cast<size_t>(std::stoul(at.back())));
        else parent.erase(at.back());
    }
    return data.dump(2);
}

// Broken data that the first scene needs stops the program before its first frame, with the file and
// the field in the log and the files in the last line, whether it runs headless or in a window.
TEST(StartupData, BrokenDataStopsTheProgramBeforeTheFirstFrame) {
    const std::string home = ReadSource("assets/templates/menus/MenuHome.json");
    // Guards the missing sprite case below, which depends on Replaced finding this text.
    ASSERT_NE(home.find("\"ui/hand.png\""), std::string::npos);
    const struct {
        const char* what;
        const char* file;
        // An owning string, since some contents are built at run time by Replaced or DeepJson and
        // have to outlive the initialiser.
        std::string content;
        const char* error;   // logged after "<assets>/"
        const char* broken;  // the files in the last line
    } cases[] = {
        {"an empty asset, named by a template field", "data/Money.json", "",
         "templates/menus/MenuCurrency.json: components[2].fields.currency: asset \"Money\" could not be "
         "loaded",
         "data/Money.json, templates/storages/Storage.json, templates/storages/StorageRow.json, "
         "templates/trade/SalesSlot.json, templates/trade/SalesArea.json, templates/menus/MenuCurrency.json, "
         "templates/menus/MenuManager.json, scenes/Yard.json"},
        {"a bad resource field", "resources/BuildHelpersSetting.json",
         R"({"type": "BuildSetting", "fields": {"BuildType": "Nightly"}})",
         "resources/BuildHelpersSetting.json: fields.BuildType:", "resources/BuildHelpersSetting.json"},
        {"a version number that is not one", "resources/BuildHelpersSetting.json",
         R"({"type": "DrovaneTools.BuildSetting", "fields": {"VersionNumber": "1.2-beta"}})",
         "resources/BuildHelpersSetting.json: VersionNumber: \"1.2-beta\" is not a version number",
         "resources/BuildHelpersSetting.json"},
        {"a minimum version that is not one", "resources/DrovaneConstants.json",
         R"({"type": "Drovane.DrovaneCustomConstants", "fields": {"MinimumVersion": "1..0"}})",
         "resources/DrovaneConstants.json: MinimumVersion: \"1..0\" is not a version number",
         "resources/DrovaneConstants.json"},
        {"a missing sprite", "templates/menus/MenuHome.json",
         Replaced(home, "\"ui/hand.png\"", "\"ui/no-hand.png\""),
         "templates/menus/MenuHome.json: children[0].children[0].children[0].children[1].components[1].fields.sprite: "
         "missing sprite "
         "\"ui/no-hand.png\"",
         "templates/menus/MenuHome.json, templates/menus/MenuManager.json, scenes/Yard.json"},
        {"an empty bundled font", "fonts/DejaVuSans-Bold.ttf", "",
         "fonts/DejaVuSans-Bold.ttf' is not a TrueType font", "fonts/DejaVuSans-Bold.ttf"},
        {"a template nested 100,000 deep", "templates/menus/MenuHome.json", sy_test::DeepJson(100000),
         "templates/menus/MenuHome.json: nested deeper than 256 levels",
         "templates/menus/MenuHome.json, templates/menus/MenuManager.json, scenes/Yard.json"},
    };
    for (const auto& c : cases) {
        // The second entry holds two arguments in one string. It goes into the command line
        // unquoted so that the shell splits it, unlike the data path, which is quoted to stay
        // whole.
        for (const char* mode : {"--headless", "--screen 90x160"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + mode);
            // A new directory for each mode gives BreakAssets an empty target and keeps one run's
            // data directory away from the next.
            sy_test::TempDir dir;
            const std::string assets = BreakAssets(dir, c.file, c.content);
            // The offscreen driver lets the windowed mode run on a machine without a display. The
            // shell expands the ASAN_OPTIONS part: with a=1 already set it yields
            // a=1:detect_leaks=0, and with nothing set just detect_leaks=0, so options from the
            // caller are kept and no stray colon appears.
            const sy_test::ProgramResult r = sy_test::RunStorageYard(
                std::string(mode) + " --frames 2 --data-dir '" + dir.File("data") + "'",
                "SY_ASSETS_DIR='" + assets +
                    "' SDL_VIDEODRIVER=offscreen "
                    "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0");
            // The exact code matters: a crash that ends with another status, for example from
            // recursion into the deeply nested template, fails here even though it also stops the
            // program.
            EXPECT_EQ(r.code, 1) << r.out;
            EXPECT_NE(r.out.find(assets + "/" + c.error), std::string::npos) << r.out;
            // The text runs from the fixed prefix through the file list to the closing words, so
            // the list must match completely and in order. An extra, missing or moved file fails
            // the case. For Money.json the broken file comes first and the scene that depends on
            // it last.
            EXPECT_NE(r.out.find("storage-yard: cannot start: broken data in " + std::string(c.broken) +
                                 " under " + assets + " (errors above)"),
                      std::string::npos)
                << r.out;
            // The quoted word is taken as the sign that the run got as far as its frames, so it
            // must not occur anywhere in the output.
            EXPECT_EQ(r.out.find("\"frames\""), std::string::npos) << "no frame may run: " << r.out;
        }
    }
}

// Keys that must be unique in the tuning (an item count, a scripted level) stop the program too.
TEST(StartupData, ARepeatedTuningKeyStopsTheProgram) {
    const std::string tuning = ReadSource("assets/data/GameParameters.json");
    const std::string scenario = ReadSource("assets/data/UALevelsData.json");
    ASSERT_NE(tuning.find("\"itemCount\": 4"), std::string::npos);
    ASSERT_NE(scenario.find("\"level\": 2"), std::string::npos);
    // Each edit makes a duplicate out of a neighbouring entry: turning item count 4 into 3
    // collides with the entry that already has 3, and turning level 2 into 1 collides with level
    // 1. The files stay valid JSON, so only the uniqueness check can refuse them.
    const struct {
        const char* file;
        std::string content;
        const char* error;
        const char* broken;
    } cases[] = {
        {"data/GameParameters.json", Replaced(tuning, "\"itemCount\": 4", "\"itemCount\": 3"),
         "GameParameters \"GameParameters\": item count 3 is listed twice", "data/GameParameters.json"},
        {"data/UALevelsData.json", Replaced(scenario, "\"level\": 2", "\"level\": 1"),
         "UAScenario \"UALevelsData\": level 1 is listed twice", "data/UALevelsData.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        sy_test::TempDir dir;
        const std::string assets = BreakAssets(dir, c.file, c.content);
        const sy_test::ProgramResult r = sy_test::RunStorageYard(
            "--headless --frames 2 --data-dir '" + dir.File("data") + "'", "SY_ASSETS_DIR='" + assets + "'");
        EXPECT_EQ(r.code, 1) << r.out;
        // These messages name the asset by type and name, not by file path, so the search has no
        // assets prefix.
        EXPECT_NE(r.out.find(c.error), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("storage-yard: cannot start: broken data in " + std::string(c.broken) +
                             " under " + assets + " (errors above)"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(r.out.find("\"frames\""), std::string::npos) << "no frame may run: " << r.out;
    }
}

// A file that only an example scene, a capture run or the inspector reads stops the game's run too:
// every data asset, template and scene file is read before the first frame.
TEST(StartupData, AFileOnlyAnotherRunReadsStopsTheGameToo) {
    for (const char* file : {"templates/BankExample/Coin.json", "templates/BankExample/BankEntry.json",
                             "data/CameraExample/Bump.json", "scenes/LevelExample/Level1.json",
                             "templates/tessel/TesselGUI.json"}) {
        SCOPED_TRACE(file);
        sy_test::TempDir dir;
        // Empty content leaves the file in place but unparsable, so the case covers a broken file,
        // not a missing one.
        const std::string assets = BreakAssets(dir, file, "");
        const sy_test::ProgramResult r = sy_test::RunStorageYard(
            "--headless --frames 2 --data-dir '" + dir.File("data") + "'", "SY_ASSETS_DIR='" + assets + "'");
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find(assets + "/" + file + ": not valid JSON"), std::string::npos) << r.out;
        // Files that name it follow it in the list.
        EXPECT_NE(r.out.find("storage-yard: cannot start: broken data in " + std::string(file)),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(r.out.find("\"frames\""), std::string::npos) << "no frame may run: " << r.out;
    }
}

// Authored values outside the limits declared beside their fields stop start-up, each named by its
// file, its field and what is allowed: one mutation of the shipped data per row.
TEST(StartupData, ValuesOutsideTheirDeclaredLimitsStopTheProgram) {
    const struct {
        const char* file;
        // Array positions count from zero and appear in the message in brackets:
        // /fields/itemsSpawnData/2/itemCount is reported as fields.itemsSpawnData[2].itemCount.
        // Reordering entries in the shipped files can therefore break a row.
        const char* pointer;
        // The rows probe the edges as well as plainly bad values. Price 0 is refused because its
        // bound is exclusive, a removed price falls back to the default 0 and fails the same way,
        // and 1e39 fits a double but exceeds the largest float, about 3.4e38.
        const char* value;  // JSON; null removes the member
        // Null marks the row whose error shows up in a different file from the one changed:
        // emptying MoneyPack.json is reported by SalesSlot.json, which refers to it.
        const char* error;  // after "<assets>/<file>: "
    } cases[] = {
        {"data/items/Lamp.json", "/fields/price", "-5", "fields.price: -5 is out of range: allowed > 0"},
        {"data/items/Lamp.json", "/fields/price", "0", "fields.price: 0 is out of range: allowed > 0"},
        {"data/items/Lamp.json", "/fields/price", nullptr,
         "fields.price: absent, and its default 0 is out of range: allowed > 0"},
        {"data/items/Lamp.json", "/fields/price", "1e39", "fields.price: 1e+39 is beyond the float range"},
        {"data/items/Lamp.json", "/fields/itemTemplate", nullptr,
         "fields.itemTemplate: absent, but a Ref<engine.ObjectTemplate> is required"},
        {"data/items/Lamp.json", "/fields/itemTemplate", R"("trade/MoneyPack")",
         "fields.itemTemplate: template \"trade/MoneyPack\" has no StorageYard.StorageItem on its root object"},
        {"data/Money.json", "/fields/startValue", "-100", "fields.startValue: -100 is out of range: allowed >= 0"},
        {"data/GameParameters.json", "/fields/luckyProbabilityIncrease", "1.5",
         "fields.luckyProbabilityIncrease: 1.5 is out of range: allowed [0, 1]"},
        {"data/GameParameters.json", "/fields/unlockValueMultiplier", "0",
         "fields.unlockValueMultiplier: 0 is out of range: allowed > 0"},
        {"data/GameParameters.json", "/fields/minValue", "-100", "fields.minValue: -100 is out of range: allowed > 0"},
        {"data/GameParameters.json", "/fields/minValueRatio", "0", "fields.minValueRatio: 0 is out of range: allowed > 0"},
        {"data/GameParameters.json", "/fields/maxValueRatio", "-1.2",
         "fields.maxValueRatio: -1.2 is out of range: allowed > 0"},
        {"data/GameParameters.json", "/fields/luckyStorageValueMultiplier", "0",
         "fields.luckyStorageValueMultiplier: 0 is out of range: allowed > 0"},
        {"data/GameParameters.json", "/fields/itemsSpawnData", "[]",
         "fields.itemsSpawnData: empty, but at least one entry is required"},
        {"data/GameParameters.json", "/fields/itemsSpawnData", nullptr,
         "fields.itemsSpawnData: absent, but at least one entry is required"},
        {"data/GameParameters.json", "/fields/itemsSpawnData/0/itemCount", "0",
         "fields.itemsSpawnData[0].itemCount: 0 is out of range: allowed >= 1"},
        {"data/GameParameters.json", "/fields/itemsSpawnData/2/itemCount", "-3",
         "fields.itemsSpawnData[2].itemCount: -3 is out of range: allowed >= 1"},
        {"data/GameParameters.json", "/fields/itemsSpawnData/1/chanceWeigh", "-1",
         "fields.itemsSpawnData[1].chanceWeigh: -1 is out of range: allowed >= 0"},
        {"data/GameParameters.json", "/fields/itemsData", "[]", "fields.itemsData: empty, but at least one entry is required"},
        {"data/GameParameters.json", "/fields/itemsData/2", "null",
         "fields.itemsData[2]: null, but a Ref<StorageYard.ItemData> is required"},
        {"data/UALevelsData.json", "/fields/levelsData/1/storagesData/0/items/1", "null",
         "fields.levelsData[1].storagesData[0].items[1]: null, but a Ref<StorageYard.ItemData> is required"},
        {"data/TouchSettings.json", "/fields/touchRectArea", "[0, 0, 1.5, 1]",
         "fields.touchRectArea: component 2 (1.5) is out of range: allowed [0, 1]"},
        {"data/TouchSettings.json", "/fields/MaxSimultaneousTouch", "0",
         "fields.MaxSimultaneousTouch: 0 is out of range: allowed >= 1"},
        {"scenes/Yard.json", "/objects/6/children/0/children/0/components/1/fields/movementRadius", "0",
         "objects[6].children[0].children[0].components[1].fields.movementRadius: 0 is out of range: allowed > 0"},
        {"templates/trade/Buyer.json", "/components/0/fields/speed", "0",
         "components[0].fields.speed: 0 is out of range: allowed > 0"},
        {"templates/trade/Buyer.json", "/components/0/fields/speed", "-4",
         "components[0].fields.speed: -4 is out of range: allowed > 0"},
        {"templates/trade/SalesSlot.json", "/components/2/fields/moneyPackSpawnCount", "0",
         "components[2].fields.moneyPackSpawnCount: 0 is out of range: allowed >= 1"},
        // A money pack without its components is refused where it is used.
        {"templates/trade/MoneyPack.json", "/components", "[]", nullptr},
        {"templates/storages/Storage.json", "/components/0/fields/spawnPositions/2/spawnPoints/1", "null",
         "components[0].fields.spawnPositions[2].spawnPoints[1]: null, but a Ref<engine.Transform> is required"},
        {"scenes/Yard.json", "/objects", nullptr, "a scene file needs \"objects\", the array of its root objects"},
    };
    for (const auto& c : cases) {
        // Appending a null char pointer to a std::string is undefined, so a removal needs its own
        // text here.
        SCOPED_TRACE(std::string(c.file) + " " + c.pointer + " = " + (c.value ? c.value : "(removed)"));
        sy_test::TempDir dir;
        // Mutated starts from the source tree and not from an earlier copy, so changes never add
        // up from row to row.
        const std::string assets = BreakAssets(dir, c.file, Mutated(c.file, c.pointer, c.value));
        const sy_test::ProgramResult r = sy_test::RunStorageYard(
            "--headless --frames 2 --data-dir '" + dir.File("data") + "'", "SY_ASSETS_DIR='" + assets + "'");
        EXPECT_EQ(r.code, 1) << r.out;
        const std::string error =
            c.error ? assets + "/" + c.file + ": " + c.error
                    : assets + "/templates/trade/SalesSlot.json: components[2].fields.moneyPackTemplate: template "
                               "\"trade/MoneyPack\" has no StorageYard.MoneyPack on its root object";
        EXPECT_NE(r.out.find(error), std::string::npos) << r.out;
        const size_t last = r.out.find("storage-yard: cannot start: broken data in ");
        // Fatal because the next check searches from this position. It ends the whole test, so the
        // rows after a failing one are not run.
        ASSERT_NE(last, std::string::npos) << r.out;
        // Searching from the last line onward matters because the file name also occurs in the
        // error lines above it. Only its presence is checked, not the full list of dependent files
        // that the first test compares.
        EXPECT_NE(r.out.find(c.error ? c.file : "templates/trade/SalesSlot.json", last), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("\"frames\""), std::string::npos) << "no frame may run: " << r.out;
    }
}

// Simulated ad settings out of their declared range stop every run, as any broken file does: the
// resource is read at start whichever backend the run picks.
TEST(StartupData, SimulatedAdSettingsOutOfRangeStopEveryRun) {
    const std::string constants = ReadSource("assets/resources/DrovaneConstants.json");
    // If the shipped rate changes, this stops the test before an unmodified copy could be mistaken
    // for a broken one.
    ASSERT_NE(constants.find("\"interstitialFillRate\": 0.9"), std::string::npos);
    // One broken copy serves both runs, since BreakAssets can't be repeated on the same directory.
    sy_test::TempDir dir;
    const std::string assets =
        BreakAssets(dir, "resources/DrovaneConstants.json",
                    Replaced(constants, "\"interstitialFillRate\": 0.9", "\"interstitialFillRate\": 1.5"));
    const std::string env = "SY_ASSETS_DIR='" + assets + "'";
    for (const char* ads : {"simulated", "preview"}) {
        SCOPED_TRACE(ads);
        // The data directory is named after the backend, so the second run doesn't start from
        // anything the first one left behind.
        const sy_test::ProgramResult r = sy_test::RunStorageYard(
            std::string("--headless --ads ") + ads + " --frames 2 --data-dir '" + dir.File(ads) + "'", env);
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find("fields.SimulatedAdvertisement.interstitialFillRate: 1.5 is out of range: "
                             "allowed [0, 1]"),
                  std::string::npos)
            << r.out;
        // Here the list must hold exactly this one file, because " under " has to follow its name
        // directly.
        EXPECT_NE(r.out.find("storage-yard: cannot start: broken data in resources/DrovaneConstants.json under " +
                             assets + " (errors above)"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(r.out.find("\"frames\""), std::string::npos) << "no frame may run: " << r.out;
    }
}

}  // namespace
