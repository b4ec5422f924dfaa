// Save files as the toolkit and the game read them (<data folder>/<name>.save): an unreadable file is
// refused with the record reset and a copy kept aside, never a crash; a file that loads saves a
// text that loads again and saves the same.
//
// Input: one byte picks the record (the bank's balances, a datastore's elements, the game's level in
// progress), the rest is the file.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/support/fuzz_support.h"
#include "game/flow/level_save.h"
#include "toolkit/bank/bank_save_data.h"
#include "toolkit/core/design_patterns/datastores/store_save.h"

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <class Record>
void LoadAndSaveAgain(std::string_view file) {
    auto record = Record::Create("fuzzed");
    const std::string path = record->saveFileConfig.GetFilePath();
    sy_fuzz::WriteFile(path, file);
    if (!record->Load()) {
        std::error_code ec;
        if (!std::filesystem::exists(path + ".corrupt-1", ec))
            sy_fuzz::Fail("a refused file has no copy aside");
        return;
    }
    if (!record->Save()) sy_fuzz::Fail("a loaded record cannot be saved");
    const std::string written = ReadText(path);
    auto again = Record::Create("fuzzed");
    if (!again->Load()) sy_fuzz::Fail("a saved record does not load: " + written);
    if (!again->Save() || ReadText(path) != written) sy_fuzz::Fail("a saved record loads to other values");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sy_fuzz::QuietLog();
    if (size < 1) return 0;
    sy_fuzz::Sandbox();
    const std::string_view file = sy_fuzz::Text(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            LoadAndSaveAgain<DrovaneTools::Bank::BankSaveData>(file);
            break;
        case 1:
            LoadAndSaveAgain<DrovaneTools::Core::DesignPatterns::Datastores::StoreSave>(file);
            break;
        default:
            LoadAndSaveAgain<StorageYard::LevelSave>(file);
            break;
    }
    return 0;
}
