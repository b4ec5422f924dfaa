/*
 * Prepares a world, a temporary data folder, cleared bank statics and three currencies for the
 * bank tests. AddBank gives a new bank pointers to the currencies, whose order here is also the
 * order of amounts in the save file.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/assets.h"
#include "engine/platform/data_folder.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "support/temp_dir.h"
#include "toolkit/bank/bank.h"

namespace DrovaneTools::Bank {

// A bank over three currencies in a data folder of its own.
class BankFixture : public ::testing::Test {
protected:
    BankFixture() {
        engine::DataFolder::Set(dir.path());
        // The bank's state is static, so an earlier test's remains must go first.
        Bank::ResetStatics();
        for (const char* name : {"Coins", "Gems", "Keys"}) {
            auto currency = std::make_unique<CurrencyData>();
            currency->SetName(name);
            currencies.push_back(std::move(currency));
        }
    }
    ~BankFixture() override {
        // Members are destroyed in reverse order, which would free the currencies before the
        // world; resetting it here keeps them alive until the bank is gone.
        world.reset();
        Bank::ResetStatics();
        engine::Assets::Clear();
        engine::DataFolder::Set(".");
    }
    CurrencyData* coins() { return currencies[0].get(); }
    CurrencyData* gems() { return currencies[1].get(); }
    CurrencyData* keys() { return currencies[2].get(); }

    Bank* AddBank() {
        engine::World::ConstructionScope scope(*world);
        auto* bank = world->CreateObject("Bank")->AddComponent<Bank>();
        for (const auto& c : currencies)
            bank->items.emplace_back(c.get());
        return bank;
    }
    std::string SaveFile() const { return dir.Read("bankSave.save"); }

    sy_test::TempDir dir;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    std::vector<std::unique_ptr<CurrencyData>> currencies;
};

}  // namespace DrovaneTools::Bank
