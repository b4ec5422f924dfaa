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

std::vector<json> JsonLines(const std::string& text) {
    std::vector<json> records;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty()) records.push_back(json::parse(line, nullptr, false));
    return records;
}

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

std::string LevelName(int level) {
    char name[24];
    std::snprintf(name, sizeof name, "Level_%04d", level);
    return name;
}

std::optional<std::string> StoredPreference(const std::string& folder, const std::string& key) {
    const ProgramResult got = RunStorageYard(InFolder(folder, "prefs get '" + key + "'"));
    if (got.code != 0) return std::nullopt;
    std::string value = got.out;
    if (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

int StoredLevel(const std::string& folder) {
    const std::optional<std::string> level = StoredPreference(folder, "level");
    return level ? std::stoi(*level) : 1;
}

json ReadLevelSave(const std::string& folder) {
    std::ifstream in(folder + "/level.save");
    return in ? json::parse(in, nullptr, false) : json();
}

json ShippedAsset(const std::string& relative) {
    const char* source = std::getenv("SY_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/assets/" + relative);
    return json::parse(in, nullptr, false);
}

std::string MoneyKey() {
    return ShippedAsset("data/Money.json")["fields"]["internalId"].get<std::string>();
}

bool KilledBySignal(const ProgramResult& run) {
    return run.code == -1 || run.code == 128 + 9;
}

}  // namespace sy_test
