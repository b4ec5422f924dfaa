/*
 * Lets tests inspect what a run of the game left in its data folder. The journal and the level
 * save are read straight from their files, while preferences are fetched by running the program
 * itself against the same folder. Parsing does not throw on malformed text, so callers get a
 * discarded value to test for. The level check builds on these records and compares them with the
 * progress a test expects.
 */
#include "support/game_folder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sy_test {

using nlohmann::json;

std::string InFolder(const std::string& folder, const std::string& args) {
    return args + " --data-dir '" + folder + "'";
}

// Blank lines are skipped, but a malformed one, such as a line cut short, stays in the list as a
// discarded value. Readers therefore test is_object() before looking inside a record.
std::vector<json> JsonLines(const std::string& text) {
    std::vector<json> records;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty()) records.push_back(json::parse(line, nullptr, false));
    return records;
}

// A missing journal gives an empty list, the same as an empty one.
std::vector<json> ReadJournal(const std::string& folder) {
    std::ifstream in(folder + "/analytics.jsonl");
    std::stringstream text;
    text << in.rdbuf();
    return JsonLines(text.str());
}

std::map<std::string, int> ProgressionReports(const std::vector<json>& journal, const std::string& status) {
    std::map<std::string, int> count;
    for (const json& r : journal)
        if (r.is_object() && r.value("kind", "") == "progression" && r.value("status", "") == status &&
            r.contains("levels") && r["levels"].is_array() && !r["levels"].empty())
            ++count[r["levels"][0].get<std::string>()];
    return count;
}

// Pads to four digits without cutting longer numbers: 7 gives Level_0007 and 12345 gives
// Level_12345.
std::string LevelName(int level) {
    char name[24];
    std::snprintf(name, sizeof name, "Level_%04d", level);
    return name;
}

// Returns one line per mismatch, so an empty result means the journal agrees. Levels 1 to
// `completed` must be fully reported; `current` counts as in play only when it is greater than
// `completed`.
std::vector<std::string> LevelReportProblems(const std::vector<json>& journal, int completed, int current) {
    // Per level name: the progression reports by status, and the design events of its reports.
    struct Counts {
        int start = 0, complete = 0, money = 0, lucky = 0, time = 0;
    };
    std::map<std::string, Counts> levels;
    for (const json& r : journal) {
        if (!r.is_object() || r.value("sdk", "") != "game-analytics") continue;
        const std::string kind = r.value("kind", "");
        if (kind == "progression" && r.contains("levels") && r["levels"].is_array() && !r["levels"].empty() &&
            r["levels"][0].is_string()) {
            Counts& c = levels[r["levels"][0].get<std::string>()];
            const std::string status = r.value("status", "");
            if (status == "start") ++c.start;
            if (status == "complete") ++c.complete;
        } else if (kind == "design" && r.contains("id") && r["id"].is_string()) {
            const std::string id = r["id"].get<std::string>();
            // The level name may stand on either side of the first colon: "Time:Level_0003" counts
            // a time for that level, and "Level_0003:Money" counts a money event.
            const size_t colon = id.find(':');
            if (colon == std::string::npos) continue;
            const std::string before = id.substr(0, colon), after = id.substr(colon + 1);
            if (before == "Time") ++levels[after].time;
            if (after == "Money") ++levels[before].money;
            if (after == "IsLuckyStorage") ++levels[before].lucky;
        }
    }
    std::vector<std::string> problems;
    auto expect = [&](const std::string& name, const char* what, int count, int wanted) {
        if (count != wanted)
            problems.push_back(name + ": " + what + " " + std::to_string(count) + " times, not " +
                               std::to_string(wanted));
    };
    for (int level = 1; level <= completed; ++level) {
        const std::string name = LevelName(level);
        const Counts c = levels.count(name) ? levels.at(name) : Counts{};
        expect(name, "reported started", c.start, 1);
        expect(name, "reported complete", c.complete, 1);
        expect(name, "\"IsLuckyStorage\" sent", c.lucky, 1);
        // A finished level owes two money events, whereas one in play owes one for its start.
        expect(name, "\"Money\" sent", c.money, 2);
        expect(name, "\"Time\" sent", c.time, 1);
    }
    if (current > completed) {
        const std::string name = LevelName(current);
        const Counts c = levels.count(name) ? levels.at(name) : Counts{};
        // No start at all is accepted here, since the level may not have been entered yet; the
        // lucky and money counts must then be zero too.
        if (c.start > 1) expect(name, "reported started", c.start, 1);
        expect(name, "reported complete", c.complete, 0);
        expect(name, "\"IsLuckyStorage\" sent", c.lucky, c.start);
        expect(name, "\"Money\" sent", c.money, c.start);
        expect(name, "\"Time\" sent", c.time, 0);
    }
    for (const auto& [name, c] : levels) {
        // At most 15 characters leaves nine digits after the prefix, so std::stoi cannot overflow
        // an int.
        const bool known = name.rfind("Level_", 0) == 0 && name.size() > 6 && name.size() <= 15 &&
                           name.find_first_not_of("0123456789", 6) == std::string::npos;
        const int level = known ? std::stoi(name.substr(6)) : 0;
        if (!known || level < 1 || (level > completed && level != current))
            problems.push_back(name + ": reported, though it is neither completed nor being played");
    }
    return problems;
}

// Gives nullopt when the program exits with a non-zero code. Only the one newline that ends the
// output is removed, so an empty value stays distinct from an absent one.
std::optional<std::string> StoredPreference(const std::string& folder, const std::string& key) {
    const ProgramResult got = RunStorageYard(InFolder(folder, "prefs get '" + key + "'"));
    if (got.code != 0) return std::nullopt;
    std::string value = got.out;
    if (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

// Falls back to level 1 when nothing is stored; a stored value that is not a number makes
// std::stoi throw.
int StoredLevel(const std::string& folder) {
    const std::optional<std::string> level = StoredPreference(folder, "level");
    return level ? std::stoi(*level) : 1;
}

// A missing save gives null and an unreadable one a discarded value, so a test can tell them
// apart.
json ReadLevelSave(const std::string& folder) {
    std::ifstream in(folder + "/level.save");
    return in ? json::parse(in, nullptr, false) : json();
}

// Looks under SY_SOURCE_DIR, or under the working directory when that is unset.
json ShippedAsset(const std::string& relative) {
    const char* source = std::getenv("SY_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/assets/" + relative);
    return json::parse(in, nullptr, false);
}

std::string MoneyKey() {
    return ShippedAsset("data/Money.json")["fields"]["internalId"].get<std::string>();
}

// A shell reports a child ended by signal 9 as 128 + 9 = 137; a code of -1 is counted as killed
// too.
bool KilledBySignal(const ProgramResult& run) {
    return run.code == -1 || run.code == 128 + 9;
}

}  // namespace sy_test
