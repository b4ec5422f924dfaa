#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_program.h"

// What a run of the program left in its data folder, read the way a test of the whole program reads
// it: through the program's own commands where it has one, else from the files.
namespace sy_test {

// The arguments with "--data-dir 'folder'" after them.
std::string InFolder(const std::string& folder, const std::string& args);

// One JSON value a line; a line that is not JSON is a discarded value, so a test can count them.
std::vector<nlohmann::json> JsonLines(const std::string& text);
// The analytics journal of a data folder, one record a line (empty when there is none).
std::vector<nlohmann::json> ReadJournal(const std::string& folder);
// How often the journal reports each level ("Level_0001", ...) with this progression status.
std::map<std::string, int> ProgressionReports(const std::vector<nlohmann::json>& journal, const std::string& status);
// "Level_0007" for 7.
std::string LevelName(int level);
// What is wrong with the journal's level reports, one text a fault (empty when nothing is): every
// level up to `completed` reported started and completed exactly once, each report whole (a start
// with its "Money" and "IsLuckyStorage" events, a completion with its "Time" and "Money" events);
// level `current` (0 for none) at most started; no other level reported at all.
std::vector<std::string> LevelReportProblems(const std::vector<nlohmann::json>& journal, int completed,
                                             int current);

// A stored preference as `storage-yard prefs get` prints it (without the newline); nothing when the
// key is not stored or the command fails.
std::optional<std::string> StoredPreference(const std::string& folder, const std::string& key);
// The level counter as stored; 1 while nothing is stored (a first level never completed).
int StoredLevel(const std::string& folder);

// The level in progress (level.save) as JSON; null when there is none, discarded when it is not JSON.
nlohmann::json ReadLevelSave(const std::string& folder);
// A shipped asset file (a path under assets/, e.g. "data/Money.json") as JSON.
nlohmann::json ShippedAsset(const std::string& relative);
// The preference key the money is stored under (the Money asset's id).
std::string MoneyKey();

// Whether the run ended by SIGKILL: the signal itself, or a shell reporting it.
bool KilledBySignal(const ProgramResult& run);

}  // namespace sy_test
