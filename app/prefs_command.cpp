// storage-yard prefs: prints and edits the preferences store in the data folder.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/commands.h"
#include "engine/backends/sqlite/sqlite_prefs_store.h"

namespace {

constexpr const char* kUsage =
    "usage: storage-yard prefs list [--data-dir DIR]\n"
    "       storage-yard prefs get KEY [--data-dir DIR]\n"
    "       storage-yard prefs set KEY int|float|string VALUE [--data-dir DIR]\n"
    "       storage-yard prefs delete KEY [--data-dir DIR]\n";

// Returns 2, which Run passes on as the exit code for a badly worded command; a store that will
// not open, a key that is absent and a failed write give 1. A script can so tell the two apart.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "storage-yard prefs: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

// The C++ type assigned to `out` becomes the type of the stored preference, so "5" is kept as an
// int, a float or a string depending on `type`. On failure `out` is left as it was and `error`
// holds the reason.
bool ParseValue(const std::string& type, const std::string& text, engine::IPrefsStore::Value& out,
                std::string& error) {
    if (type == "int") {
        int value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars stops at the first character it cannot use, so the end has to be checked as
        // well: "12abc" parses as 12 but leaves "abc". 2147483648 fails on range, and "+5" or " 5"
        // fail at once.
        if (ec != std::errc() || end != text.data() + text.size()) {
            error = "'" + text + "' is not a whole number in the int range";
            return false;
        }
        out = value;
        return true;
    }
    if (type == "float") {
        // Decimal forms only (with nan and inf): no spaces around it, no hexadecimal float, nothing
        // beyond the float range. A leading '+' is taken, as people write it.
        const size_t start = text.size() > 1 && text[0] == '+' && text[1] != '-' ? 1 : 0;
        float value = 0;
        const char* end = text.data() + text.size();
        // "+1.5" is read from its second character. "+-1.5" keeps its '+' and is refused here,
        // where skipping the sign would have let it pass as -1.5.
        auto [ptr, ec] = std::from_chars(text.data() + start, end, value, std::chars_format::general);
        if (text.empty() || ec != std::errc() || ptr != end) {
            error = "'" + text + "' is not a float";
            return false;
        }
        out = value;
        return true;
    }
    if (type == "string") {
        out = text;
        return true;
    }
    error = "unknown type '" + type + "' (int, float or string)";
    return false;
}

int Run(const std::vector<std::string>& input) {
    if (input.size() == 1 && (input[0] == "--help" || input[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::vector<std::string> args = input;
    std::string error;
    const std::string dir = app::TakeDataDir(args, error);
    if (!error.empty()) return Usage(error);
    if (args.empty()) return Usage("which action?");
    const std::string& action = args[0];
    // The counts include the action itself: `set KEY TYPE VALUE` is 4, `get KEY` is 2. An unknown
    // action also gets 2 here, but it is refused before the count is compared.
    const size_t expected = action == "list" ? 1 : action == "set" ? 4 : 2;
    if (action != "list" && action != "get" && action != "set" && action != "delete")
        return Usage("unknown action '" + action + "'");
    if (args.size() != expected) return Usage("wrong number of arguments for '" + action + "'");

    const std::string path = dir + "/" + engine::SqlitePrefsStore::kFileName;
    auto store = engine::SqlitePrefsStore::Open(path, error);
    if (!store) {
        std::fprintf(stderr, "storage-yard prefs: %s\n", error.c_str());
        return 1;
    }
    engine::IPrefsStore::Value value;
    if (action == "list") {
        for (const std::string& key : store->Keys())
            if (store->Get(key, value))
                std::printf("%s\t%s\t%s\n", key.c_str(), engine::PrefsValueTypeName(value), engine::PrefsValueText(value).c_str());
        return 0;
    }
    const std::string& key = args[1];
    if (key.empty()) return Usage("a key needs at least one character");
    if (action == "get" || action == "delete") {
        // Both actions look the key up first, so deleting a key that is not there is reported with
        // exit code 1 and does not pass as a success.
        if (!store->Get(key, value)) {
            std::fprintf(stderr, "storage-yard prefs: no key '%s' in %s\n", key.c_str(), path.c_str());
            return 1;
        }
        if (action == "get") {
            std::printf("%s\n", engine::PrefsValueText(value).c_str());
            return 0;
        }
        store->DeleteKey(key);
        // The store keeps a change it could not write for the rest of the run; this run ends now.
        if (!store->Flush()) {
            std::fprintf(stderr, "storage-yard prefs: '%s' was not deleted from %s (see the error above)\n",
                         key.c_str(), path.c_str());
            return 1;
        }
        return 0;
    }
    // The value is parsed before Set, so a bad one leaves the stored preference untouched.
    if (!ParseValue(args[2], args[3], value, error)) return Usage(error);
    store->Set(key, value);
    // Success is reported only after the flush: Set alone does not tell whether the change reached
    // the file.
    if (!store->Flush()) {
        std::fprintf(stderr, "storage-yard prefs: '%s' was not written to %s (see the error above)\n",
                     key.c_str(), path.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

SY_APP_COMMAND(prefs, "prefs",
               "list, get, set or delete preferences (list|get KEY|set KEY TYPE VALUE|delete KEY)", Run);
