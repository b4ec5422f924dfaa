/*
 * Checks how the ad backend is chosen and configured: by the constants resource, by an override
 * set for the run, and by the SDK configuration the backend then reads. The tests put their
 * resources in place first and ask Internal() for the backend afterwards, because the choice shows
 * only through that manager. Where one test needs several choices it also replaces the World, so
 * that no earlier choice carries over. The backend found is told apart by SdkName() and by a
 * dynamic_cast to its concrete type.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/data/assets.h"
#include "engine/data/resources.h"
#include "tests/toolkit/sdk/ad_fixture.h"
#include "toolkit/sdk/drovane_custom_constants.h"
#include "toolkit/sdk/game_infos.h"
#include "toolkit/sdk/internal/advertisement/debug_advertisement_manager.h"
#include "toolkit/sdk/internal/advertisement/simulated_advertisement_backend.h"

namespace AdTests {
namespace {

using Drovane::Internal::Advertisement::DebugAdvertisementManager;
using Drovane::Internal::Advertisement::SimulatedAdvertisementBackend;

class AdvertisementBackendChoiceTest : public AdFixture {
protected:
    void Constants(std::function<void(Drovane::DrovaneCustomConstants&)> set) {
        // The factory holds its own copy of set, because it stays in the resource table after this
        // call returns. It applies set to a default-constructed object, so a constant that set
        // leaves alone keeps its default.
        resources->Add(DrovaneInternal::kConstantsResource, [set] {
            auto constants = std::make_unique<Drovane::DrovaneCustomConstants>();
            set(*constants);
            return constants;
        });
    }
};

TEST_F(AdvertisementBackendChoiceTest, NamesAreTheCommandLinesWords) {
    const struct {
        const char* text;
        std::optional<AdvertisementBackendKind> kind;
    } cases[] = {
        {"preview", AdvertisementBackendKind::Preview},
        {"simulated", AdvertisementBackendKind::Simulated},
        {"none", AdvertisementBackendKind::None},
        {"Preview", std::nullopt},
        {"", std::nullopt},
        {"simulated ", std::nullopt},
    };
    // Matching is exact: a capital letter, a trailing space or an empty text gives nullopt. Only
    // accepted words have a kind to turn back into a name, so the round trip is skipped for the
    // others.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AdvertisementBackendChoice::Parse(c.text), c.kind);
        if (c.kind) {
            EXPECT_EQ(std::string(AdvertisementBackendChoice::Name(*c.kind)), c.text);
        }
    }
}

// The constants asset picks the backend (the preview one when it says nothing); the run's override
// wins over it; none leaves the manager without one.
TEST_F(AdvertisementBackendChoiceTest, TheConstantsPickTheBackendUnlessTheRunOverridesIt) {
    // None is a choice of its own, distinct from nullopt: with no asset, a run override of None
    // gives "none", while no override gives "preview". The last row shows an override bringing
    // back a backend that the asset had switched off.
    const struct {
        std::optional<AdvertisementBackendKind> asset;
        std::optional<AdvertisementBackendKind> run;
        const char* used;
    } cases[] = {
        {std::nullopt, std::nullopt, "preview"},
        {AdvertisementBackendKind::Simulated, std::nullopt, "simulated"},
        {AdvertisementBackendKind::None, std::nullopt, "none"},
        {AdvertisementBackendKind::Simulated, AdvertisementBackendKind::Preview, "preview"},
        {std::nullopt, AdvertisementBackendKind::None, "none"},
        {AdvertisementBackendKind::None, AdvertisementBackendKind::Simulated, "simulated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.used);
        // Each row starts from an empty table, so a row without an asset cannot meet the constants
        // of the row before. The World comes last, once the source and the override are settled.
        resources = std::make_shared<engine::MemoryResourceSource>();
        engine::Resources::SetSource(resources);
        engine::Resources::Clear();
        if (c.asset) Constants([kind = *c.asset](auto& constants) { constants.AdvertisementBackend = kind; });
        AdvertisementBackendChoice::SetRunOverride(c.run);
        world = std::make_unique<engine::World>();
        EXPECT_EQ(Internal().SdkName(), c.used);
        auto* backend = Internal().Backend();
        const std::string used = c.used;
        // Both casts give null for a null backend, so the "none" row passes them and is settled by
        // the third check.
        EXPECT_EQ(dynamic_cast<DebugAdvertisementManager*>(backend) != nullptr, used == "preview");
        EXPECT_EQ(dynamic_cast<SimulatedAdvertisementBackend*>(backend) != nullptr, used == "simulated");
        EXPECT_EQ(backend == nullptr, used == "none");
    }
}

TEST_F(AdvertisementBackendChoiceTest, TheSimulatedBackendTakesItsSettingsFromTheConstants) {
    Constants([](auto& constants) {
        constants.AdvertisementBackend = AdvertisementBackendKind::Simulated;
        constants.SimulatedAdvertisement.interstitialFillRate = 0.25f;
        constants.SimulatedAdvertisement.bannerSeconds = 3.0f;
    });
    // Any other backend makes this cast null, so the assertion also confirms the choice and stops
    // the test before the settings are read.
    auto* backend = dynamic_cast<SimulatedAdvertisementBackend*>(Internal().Backend());
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->Settings().interstitialFillRate, 0.25f);
    EXPECT_EQ(backend->Settings().bannerSeconds, 3.0f);
}

// What ships: the preview backend, and simulated settings that read without errors.
TEST_F(AdvertisementBackendChoiceTest, TheShippedConstantsChooseThePreview) {
    engine::Resources::SetSource(nullptr);  // the assets folder's resources/
    world = std::make_unique<engine::World>();
    const Drovane::DrovaneCustomConstants& constants = DrovaneInternal::ConfigurationConstants();
    EXPECT_EQ(constants.AdvertisementBackend, AdvertisementBackendKind::Preview);
    EXPECT_EQ(constants.InterstitialDelay, 30);
    EXPECT_EQ(constants.BannerHeight, 168);
    EXPECT_EQ(Internal().SdkName(), "preview");
    // Asked last, after the constants and the backend have been used, so that a failure in reading
    // them would be in the list.
    EXPECT_TRUE(engine::Assets::Failures().empty());
}

// The backend is made once the configuration is loaded, so its ad unit ids are at hand; the
// internal manager itself is made before it, as the SDK state's order has it.
TEST_F(AdvertisementBackendChoiceTest, TheBackendSeesTheSdkConfiguration) {
    resources->Add(DrovaneInternal::kConfigurationResource, [] {
        auto infos = std::make_unique<Drovane::GameInfos>();
        infos->iosConfiguration.interstitialAdUnitId = "inter-ios";
        return infos;
    });
    Drovane::Internal::Advertisement::AdvertisementBase* backend = Internal().Backend();
    ASSERT_NE(backend, nullptr);
    ASSERT_NE(backend->Configuration.Get(), nullptr);
    // Compared by address: the backend refers to the loaded configuration object itself, not to a
    // copy of it.
    EXPECT_EQ(backend->Configuration.Get(), DrovaneInternal::ConfigurationObject());
    EXPECT_EQ(backend->Configuration->GetConfigurationForCurrentPlatform().interstitialAdUnitId, "inter-ios");
    EXPECT_EQ(backend->ConfigurationType, 1);
    EXPECT_EQ(Internal().Configuration.Get(), nullptr);
}

}  // namespace
}  // namespace AdTests
