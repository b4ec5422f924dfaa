#pragma once

#include <vector>

#include "engine/data/reflection.h"
#include "toolkit/core/save/save_data.h"

namespace DrovaneTools::Bank {

// The balances of the bank, by the position of each currency in the bank's list.
class BankSaveData : public Core::Save::SaveData<BankSaveData> {
public:
    std::vector<int> currencies;

    // A file that could not be read leaves no balances behind from an earlier load.
    void ResetData() override { currencies.clear(); }

    static void Reflect(engine::TypeBuilder<BankSaveData>& t) {
        t.Field("currencies", &BankSaveData::currencies);
    }
};

}  // namespace DrovaneTools::Bank
