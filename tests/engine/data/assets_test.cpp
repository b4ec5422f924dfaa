/*
 * Checks how JSON files become data asset objects, and objects JSON again, through the static
 * calls of Assets and Resources. Tests write files into a temporary folder that the fixture has
 * set as the asset folder, load them by name, then look at the object, the captured log or the
 * list of failures. The registry's state outlives a single test, so the fixture clears it at the
 * end. A failed load returns null and logs an error, so a LogCapture has to exist before the load
 * it observes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "data_types.h"
#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/reflection_json.h"
#include "engine/data/resources.h"
#include "support/deep_json.h"
#include "support/temp_dir.h"

namespace {

using data_test::Purse;
using engine::Assets;
using engine::LogCapture;
using engine::LogType;

// GoogleTest builds a new fixture for each test, so neither the files nor the loaded assets of one
// test reach the next.
class AssetsTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so dir already has its path here.
    AssetsTest() { Assets::SetFolder(dir.path()); }
    ~AssetsTest() override {
        // This body runs before dir is destroyed, so the registry gives up its assets and its
        // folder setting while the folder still exists.
        Assets::Clear();
        engine::Resources::SetSource(nullptr);
        Assets::SetFolder("");
    }
    sy_test::TempDir dir;
};

TEST_F(AssetsTest, LoadsADataAssetByNameOnceWithItsReferences) {
    dir.Write(
        "data/Money.json",
        R"({"type": "data_test.Purse", "fields": {"amount": 12.5, "label": "money", "spare": "shop/Spare"}})");
    dir.Write("data/shop/Spare.json", R"({"type": "Purse", "fields": {"amount": 1}})");

    Purse* money = Assets::Load<Purse>("Money");
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->GetName(), "Money");
    EXPECT_FLOAT_EQ(money->amount, 12.5f);
    EXPECT_EQ(money->label, "money");
    ASSERT_TRUE(money->spare);
    EXPECT_EQ(money->spare->GetName(), "shop/Spare");
    EXPECT_EQ(money->spare.Get(), Assets::Load<Purse>("shop/Spare")) << "one instance per name";
    EXPECT_EQ(Assets::Load<Purse>("Money"), money);
    // Money has been loaded twice by now; a count of 1 shows that enabling goes with creating the
    // instance, not with each Load.
    EXPECT_EQ(money->enabledCount, 1);

    engine::Ref<Purse> kept = money;
    // destroyedTotal is a running total that other tests may have raised, so only the difference
    // counts: 2, for Money and the shop/Spare it refers to.
    const int destroyedBefore = Purse::destroyedTotal;
    Assets::Clear();
    EXPECT_FALSE(kept) << "references read null once the registry lets go";
    EXPECT_EQ(Purse::destroyedTotal, destroyedBefore + 2);
}

TEST_F(AssetsTest, AssetsMayReferToEachOther) {
    dir.Write("data/A.json", R"({"type": "Purse", "fields": {"spare": "B"}})");
    dir.Write("data/B.json", R"({"type": "Purse", "fields": {"spare": "A"}})");
    Purse* a = Assets::Load<Purse>("A");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->spare);
    // The way from A to B and back must end at the very same instance, not at a second copy of A.
    // Loading must also come to an end although each file names the other.
    EXPECT_EQ(a->spare->spare.Get(), a);
}

// Every malformed file is reported with the file and the field path, and loads as nothing.
TEST_F(AssetsTest, MalformedAssetsNameTheFileAndTheField) {
    struct Case {
        std::string content;
        const char* expected;  // part of the error after "<file>: "
    };
    // The two kinds of overflow fail at different stages. 1e400 does not fit a double, so the JSON
    // text itself is refused and no field is named. 1e300 fits a double but not a float, whose
    // limit is about 3.4e38, so the error comes from reading the field and carries its path.
    const Case cases[] = {
        {R"({"type": "Purse", "fields": {"amount": 1,}})", "not valid JSON"},
        {R"({"type": "Purse", "fields": )" + sy_test::DeepJson(100000) + "}",
         "nested deeper than 256 levels"},
        {R"({"type": "NoSuchType", "fields": {}})", "type: unknown asset type \"NoSuchType\""},
        {R"({"type": "data_test.Counter", "fields": {}})",
         "type: \"data_test.Counter\" is not a data asset type"},
        {R"({"fields": {}})", "type: an asset file needs a \"type\""},
        {R"({"type": "Purse", "fields": {"amont": 1}})", "fields.amont: unknown field of data_test.Purse"},
        {R"({"type": "Purse", "fields": {"amount": "lots"}})",
         "fields.amount: expected a number, found a string"},
        {R"({"type": "Purse", "fields": {"spare": "Nowhere"}})", "fields.spare: missing asset \"Nowhere\""},
        {R"({"type": "Purse", "fields": {"spare": "../escape"}})",
         "fields.spare: \"../escape\" is not a valid asset name"},
        {R"({"type": "Purse", "field": {}})", "field: unknown member of an asset file"},
        {R"({"type": "Purse", "fields": {"amount": 1e400}})",
         "not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
        {R"({"type": "Purse", "fields": {"label": "x", "amount": -1e400}})",
         "not valid JSON: [json.exception.out_of_range.406] number overflow parsing '-1e400'"},
        {R"({"type": "Purse", "fields": {"amount": 1e300}})", "fields.amount: 1e+300 is beyond the float range"},
        {R"({"type": "Purse", "fields": {"amount": 1, "amount": 2}})",
         "the member \"amount\" appears twice in one object"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.substr(0, 80));
        // A new name for each case keeps an earlier failure from answering for a later one.
        const std::string name = "Broken" + std::to_string(index++);
        const std::string file = dir.Write("data/" + name + ".json", c.content);
        LogCapture log;
        EXPECT_EQ(Assets::Load(name), nullptr);
        const std::vector<std::string> errors = log.Messages(LogType::Error);
        ASSERT_FALSE(errors.empty());
        const std::string wanted = file + ": " + c.expected;
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(wanted) != std::string::npos;
        })) << errors.front();
        // Failures are listed by the path relative to the asset folder, while the logged errors
        // begin with the full path that Write returned.
        EXPECT_NE(std::find(Assets::Failures().begin(), Assets::Failures().end(), "data/" + name + ".json"),
                  Assets::Failures().end());
    }
}

TEST_F(AssetsTest, MissingAssetAndInvalidNamesAreErrorsNotCrashes) {
    LogCapture log;
    EXPECT_EQ(Assets::Load("Absent"), nullptr);
    EXPECT_TRUE(log.Contains(dir.File("data/Absent.json") + ": cannot open the file"));
    // In order: no name at all, an absolute path, a step to the parent folder, an empty segment, a
    // dot segment and a backslash. A single forward slash between segments is allowed, as in
    // menus/Home below.
    for (const char* bad : {"", "/etc/passwd", "../x", "a//b", "a/./b", "a\\b"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Assets::IsValidName(bad));
        EXPECT_EQ(Assets::Load(bad), nullptr);
    }
    EXPECT_TRUE(Assets::IsValidName("menus/Home"));
}

TEST_F(AssetsTest, WritesAnAssetBackInItsFileForm) {
    dir.Write("data/Money.json", R"({"type": "Purse", "fields": {"amount": 3, "spare": null}})");
    Purse* money = Assets::Load<Purse>("Money");
    ASSERT_NE(money, nullptr);
    const engine::Json written = Assets::ToJson(*money);
    EXPECT_EQ(written["type"], "data_test.Purse");
    EXPECT_EQ(written["fields"]["amount"], 3.0);
    // The file gives no label, so this is the default: writing covers fields that the file left
    // out, and the type appears under its full name although the file used the short one.
    EXPECT_EQ(written["fields"]["label"], "purse");
    engine::ReadContext ctx("again");
    auto copy = Assets::FromJson(written, "Copy", ctx);
    ASSERT_NE(copy, nullptr) << (ctx.errors().empty() ? "" : ctx.errors().front());
    EXPECT_FLOAT_EQ(static_cast<Purse&>(*copy).amount, 3.0f);
}

TEST_F(AssetsTest, ResourcesComeFromTheResourcesFolderByName) {
    dir.Write("resources/Settings.json", R"({"type": "Purse", "fields": {"amount": 4}})");
    dir.Write("resources/Bad.json", R"({"type": "Purse", "fields": {"amount": true}})");
    auto* settings = engine::Resources::Load<Purse>("Settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_FLOAT_EQ(settings->amount, 4.0f);
    EXPECT_EQ(engine::Resources::Load<Purse>("Settings"), settings);
    EXPECT_EQ(settings->enabledCount, 1);

    LogCapture log;
    EXPECT_EQ(engine::Resources::Load("Missing"), nullptr);
    // This count must be taken before Bad is loaded, because that load logs an error into the same
    // capture.
    EXPECT_EQ(log.Count(LogType::Error), 0u) << "a missing resource is no resource, not an error";
    EXPECT_EQ(engine::Resources::Load("Bad"), nullptr);
    EXPECT_TRUE(log.Contains(dir.File("resources/Bad.json") + ": fields.amount: expected a number"));
}

}  // namespace
