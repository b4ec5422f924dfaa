/*
 * Checks that typed values kept under string keys in the preference store keep a fixed stored
 * form, come back unchanged and have a defined result when the stored data is bad. A test either
 * writes through a property and inspects the raw row with Prefs, or plants a raw row and reads it
 * through a property. The store is shared state reached through static calls, so the fixture gives
 * each test its own one in memory. Arrays and vectors begin with a Base64 block whose first byte
 * is a type code, which is why the encoder is first pinned against literal text. Further tests
 * cover the update events and the repair of rows of another type.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "toolkit/prefs_property/internal/stored_forms.h"
#include "toolkit/prefs_property/prefs_properties.h"

namespace {

namespace pp = DrovaneTools::PrefsProperty;
using engine::LogCapture;
using engine::LogType;
using engine::Prefs;

// GoogleTest builds a new fixture object for each test, so keys such as "k" or "flag" can be
// reused without one test seeing another's rows.
class PrefsPropertyTest : public ::testing::Test {
protected:
    PrefsPropertyTest() { Prefs::SetStore(std::make_shared<engine::MemoryPrefsStore>()); }
    // Releases the test's store, so that later code in the process doesn't go on using its rows.
    ~PrefsPropertyTest() override { Prefs::SetStore(nullptr); }
};

// Expected rows are spelled out as bytes, type code first, and encoded here. This leans on
// Base64Encode, whose output is compared with fixed texts in the test below.
std::string Bytes64(std::vector<uint8_t> bytes) {
    return pp::internal::Base64Encode(bytes);
}

TEST(PrefsStoredForms, Base64MatchesTheStandardAlphabetAndRejectsOtherText) {
    // The lengths 0 to 3 cover each padding form. FB FF BF splits into the six-bit groups 62, 63,
    // 62, 63 and so reaches the last two letters, "+/+/". The last row is a real stored block:
    // code 0 followed by the float 1.5.
    const struct {
        std::vector<uint8_t> bytes;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{0x66}, "Zg=="},
        {{0x66, 0x6F}, "Zm8="},
        {{0x66, 0x6F, 0x6F}, "Zm9v"},
        {{0xFB, 0xFF, 0xBF}, "+/+/"},
        {{0x00, 0x00, 0x00, 0xC0, 0x3F}, "AAAAwD8="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pp::internal::Base64Encode(c.bytes), c.text);
        std::vector<uint8_t> back;
        ASSERT_TRUE(pp::internal::Base64Decode(c.text, back));
        EXPECT_EQ(back, c.bytes);
    }
    std::vector<uint8_t> out;
    // In order: a length that is no multiple of four, three padding signs, a letter after the
    // padding, a sign outside the alphabet, and padding at the front.
    for (const char* bad : {"Zg=", "Z===", "Zg=a", "Zm9v!A==", "=Zg="})
        EXPECT_FALSE(pp::internal::Base64Decode(bad, out)) << bad;
}

// What each class leaves in the store, so that values written by one build read in the next.
TEST_F(PrefsPropertyTest, StoredFormsOfEveryClass) {
    pp::FloatArray floats("floats", 0, 0);
    floats.SetValue({1.5f});
    // 1.5f is 0x3FC00000, so its bytes from low to high are 00 00 C0 3F, after type code 0.
    EXPECT_EQ(Prefs::GetString("floats"), Bytes64({0x00, 0x00, 0x00, 0xC0, 0x3F}));

    pp::IntArray ints("ints", 0, 0);
    ints.SetValue({1, -2});
    // Each int takes four bytes, lowest first: -2 is 0xFFFFFFFE and is stored as FE FF FF FF.
    EXPECT_EQ(Prefs::GetString("ints"), Bytes64({1, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));

    pp::BoolArray bools("bools", false, 0);
    bools.SetValue({true, false, true, true, false, false, false, false, true});
    // After code 2 comes the count 9 in four bytes, then the bits, lowest first. Elements 0, 2 and
    // 3 set 1 + 4 + 8 in the first byte, and element 8 is bit 0 of the second. The count is needed
    // because the last byte has unused bits.
    EXPECT_EQ(Prefs::GetString("bools"), Bytes64({2, 9, 0, 0, 0, 0b00001101, 0b00000001}));

    pp::StringArray strings("strings", "", 0);
    strings.SetValue({"ab", "", "c|d"});
    // The Base64 block holds code 3 and one length byte per string; the texts follow the
    // separator, joined without gaps. The "|" inside "c|d" does no harm, because the first
    // separator ends the block and the lengths cut the rest.
    EXPECT_EQ(Prefs::GetString("strings"), Bytes64({3, 2, 0, 3}) + "|abc|d");

    pp::Vector2Array v2("v2", {}, 0);
    v2.SetValue({{1, 2}});
    EXPECT_EQ(Prefs::GetString("v2"), Bytes64({4, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40}));

    pp::Vector3 v3("v3", {});
    v3.SetValue({1, 2, 3});
    // A single vector is stored as a plain float block, unlike the vector arrays, which have type
    // codes of their own.
    EXPECT_EQ(Prefs::GetString("v3"), pp::internal::EncodeFloats(pp::internal::TypeCode::Float, {1, 2, 3}));

    pp::ColorArray colors("colors", {}, 0);
    colors.SetValue({{1, 0, 0, 1}});
    // Two Base64 letters carry 12 bits: the code byte and the upper half of the next one. That
    // byte is zero for the float 1.0, so the comparison depends on the type code alone.
    EXPECT_EQ(Prefs::GetString("colors").substr(0, 2), Bytes64({7, 0, 0}).substr(0, 2)) << "type code 7";

    pp::Bool flag("flag", false);
    flag.SetValue(true);
    EXPECT_EQ(Prefs::GetInt("flag"), 1);
    flag.SetValue(false);
    // The fallback 9 tells a stored 0 from a missing key.
    EXPECT_EQ(Prefs::GetInt("flag", 9), 0);

    pp::Long big("big", 0);
    big.SetValue(-1);
    EXPECT_EQ(Prefs::GetInt("big_lowBits", 0), -1);
    EXPECT_EQ(Prefs::GetInt("big_highBits", 0), -1);
    EXPECT_EQ(big.Value(), -1);
    big.SetValue(0x123456789ABCDEF0);
    // The low half has its top bit set, so it is stored as a negative int. Reading must widen it
    // without the sign; otherwise the extended ones would overwrite the high half 0x12345678.
    EXPECT_EQ(Prefs::GetInt("big_lowBits"), static_cast<int32_t>(0x9ABCDEF0u));
    EXPECT_EQ(Prefs::GetInt("big_highBits"), 0x12345678);
    EXPECT_EQ(big.Value(), 0x123456789ABCDEF0);
}

TEST_F(PrefsPropertyTest, EveryClassRoundTripsAndReadsItsDefaultWhenAbsent) {
    pp::Int i("i", 1);
    pp::Float f("f", 0.5f);
    pp::String s("s", "none");
    // The smallest value has only the top bit set, so a default that lost its high half would show
    // up as 0.
    pp::Long l("l", INT64_MIN);
    pp::Vector2 v2("v2", {1, 1});
    pp::Vector3 v3("v3", {1, 1, 1});
    pp::Quaternion q("q", {0, 0, 0, 1});
    pp::Color c("c", {1, 1, 1, 1});
    EXPECT_EQ(i.Value(), 1);
    EXPECT_EQ(f.Value(), 0.5f);
    EXPECT_EQ(s.Value(), "none");
    EXPECT_EQ(l.Value(), INT64_MIN);
    EXPECT_EQ(v2.Value(), engine::Vector2(1, 1));
    EXPECT_EQ(q.Value(), engine::Quaternion(0, 0, 0, 1));

    i.SetValue(5);
    f.SetValue(-2.25f);
    s.SetValue("yard");
    l.SetValue(INT64_MAX);
    v2.SetValue({3, -4});
    // These fractions have no exact binary form, yet the reads below compare exactly, because the
    // stored block holds the bytes of each float and not decimal text.
    v3.SetValue({0.1f, 0.2f, 0.3f});
    q.SetValue({0.5f, 0.5f, 0.5f, 0.5f});
    c.SetValue({0.25f, 0.5f, 0.75f, 0});
    EXPECT_EQ(pp::Int("i", 0).Value(), 5) << "another property of the same key sees the write";
    EXPECT_EQ(Prefs::GetInt("i"), 5);
    EXPECT_EQ(static_cast<float>(f), -2.25f);
    EXPECT_EQ(s.Value(), "yard");
    EXPECT_EQ(l.Value(), INT64_MAX);
    EXPECT_EQ(v2.Value(), engine::Vector2(3, -4));
    EXPECT_EQ(v3.Value().x, 0.1f);
    EXPECT_EQ(v3.Value().z, 0.3f);
    EXPECT_EQ(q.Value().w, 0.5f);
    EXPECT_EQ(c.Value().b, 0.75f);
    EXPECT_EQ(c.Value().a, 0.0f);

    pp::IntArray ia("ia", 7, 3);
    pp::FloatArray fa("fa", 0.5f, 2);
    pp::BoolArray ba("ba", true, 2);
    pp::StringArray sa("sa", "x", 1);
    pp::Vector3Array va("va", {1, 2, 3}, 1);
    pp::QuaternionArray qa("qa", {}, 0);
    // The default of an array is one element and a size: 7 repeated three times here, and nothing
    // at all for size 0.
    EXPECT_EQ(ia.Value(), (std::vector<int32_t>{7, 7, 7}));
    EXPECT_EQ(pp::IntArray("none", 7, 0).Value(), std::vector<int32_t>{});
    EXPECT_EQ(fa.Value(), (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ(ba.Value(), (std::vector<bool>{true, true}));
    EXPECT_EQ(sa.Value(), (std::vector<std::string>{"x"}));
    EXPECT_EQ(va.Value(), (std::vector<engine::Vector3>{{1, 2, 3}}));
    EXPECT_TRUE(qa.Value().empty());

    ia.SetValue({INT_MIN, 0, INT_MAX});
    fa.SetValue({});
    // 17 bools fill two bytes and one bit of a third, so the read has to stop at the stored count
    // and not at the 24 bits present.
    std::vector<bool> many(17);
    for (size_t k = 0; k < many.size(); k += 3)
        many[k] = true;
    ba.SetValue(many);
    // 255 is the longest string that a one-byte length can describe. The empty string at the end
    // must still come back as an element.
    sa.SetValue({"ünï", std::string(255, 'z'), ""});
    va.SetValue({{1, 2, 3}, {-1, -2, -3}});
    qa.SetValue({{0, 0, 0, 1}, {1, 0, 0, 0}});
    EXPECT_EQ(ia.Value(), (std::vector<int32_t>{INT_MIN, 0, INT_MAX}));
    EXPECT_TRUE(fa.Value().empty()) << "a stored empty array is not the default";
    EXPECT_EQ(ba.Value(), many);
    EXPECT_EQ(sa.Value(), (std::vector<std::string>{"ünï", std::string(255, 'z'), ""}));
    EXPECT_EQ(va.Value(), (std::vector<engine::Vector3>{{1, 2, 3}, {-1, -2, -3}}));
    EXPECT_EQ(qa.Value().size(), 2u);
    EXPECT_EQ(qa.Value()[1].x, 1.0f);
}

TEST_F(PrefsPropertyTest, BoolReadsTrueOnlyForTheStoredOne) {
    pp::Bool flag("flag", true);
    EXPECT_TRUE(flag.Value());
    // With true as the default, the false below shows that a stored 2 neither counts as true nor
    // falls back to the default.
    Prefs::SetInt("flag", 2);
    EXPECT_FALSE(flag.Value());
    Prefs::SetInt("flag", 1);
    EXPECT_TRUE(flag.Value());
}

TEST_F(PrefsPropertyTest, LongHalvesFallBackToTheDefaultSeparately) {
    // The default splits into the high half 5 and the low half 7. A stored low half of -1 gives
    // 0x5FFFFFFFF, and a stored high half of 1 alone gives 0x100000007.
    pp::Long l("l", 0x0000000500000007);
    Prefs::SetInt("l_lowBits", -1);
    EXPECT_EQ(l.Value(), 0x00000005FFFFFFFF);
    Prefs::DeleteKey("l_lowBits");
    Prefs::SetInt("l_highBits", 1);
    EXPECT_EQ(l.Value(), 0x0000000100000007);
}

TEST_F(PrefsPropertyTest, VectorsWithTooFewStoredFloatsReadAsTheirZero) {
    // Two floats are too few for every type read from this key except Vector2. The non-zero
    // defaults prove that a short block gives the type's own zero, which for a quaternion is the
    // identity, and not the caller's default.
    const std::string two = pp::internal::EncodeFloats(pp::internal::TypeCode::Float, {1, 2});
    Prefs::SetString("k", two);
    EXPECT_EQ(pp::Vector3("k", {9, 9, 9}).Value(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(pp::Quaternion("k", {}).Value(), engine::Quaternion(0, 0, 0, 1));
    EXPECT_EQ(pp::Color("k", {1, 1, 1, 1}).Value(), engine::Color(0, 0, 0, 0));
    EXPECT_EQ(pp::Vector2("k", {}).Value(), engine::Vector2(1, 2));
    Prefs::SetString("one", pp::internal::EncodeFloats(pp::internal::TypeCode::Float, {1}));
    EXPECT_EQ(pp::Vector2("one", {5, 5}).Value(), engine::Vector2(0, 0));
}

// Broken stored blocks are logged and read as empty arrays.
TEST_F(PrefsPropertyTest, MalformedBlocksReadAsEmptyWithAnError) {
    // Each row breaks one rule. Examples: three bytes after the code can't hold a float of four;
    // eight can't hold a Vector3 of twelve; 20 bools need three bytes where one is given; the
    // lengths 2 and 5 ask for seven letters of a text of three. "Aw|abc" has its separator at
    // index 2, though a padded Base64 block is at least four letters long.
    const struct {
        const char* what;
        std::string stored;
        std::function<size_t()> read;  // the length of what the property reads
    } cases[] = {
        {"not Base64", "@@@@", [] { return pp::FloatArray("k", 1, 4).Value().size(); }},
        {"wrong type code", Bytes64({1, 0, 0, 0, 0}),
         [] { return pp::FloatArray("k", 1, 4).Value().size(); }},
        {"partial element", Bytes64({0, 0, 0, 0}), [] { return pp::FloatArray("k", 1, 4).Value().size(); }},
        {"partial Vector3", Bytes64({5, 0, 0, 0, 0, 0, 0, 0, 0}),
         [] { return pp::Vector3Array("k", {}, 4).Value().size(); }},
        {"int block read as ints with a float code", Bytes64({0, 0, 0, 0, 0}),
         [] { return pp::IntArray("k", 1, 4).Value().size(); }},
        {"bool count beyond the block", Bytes64({2, 20, 0, 0, 0, 0xFF}),
         [] { return pp::BoolArray("k", true, 4).Value().size(); }},
        {"bool block too short", Bytes64({2, 1}), [] { return pp::BoolArray("k", true, 4).Value().size(); }},
        {"no separator", Bytes64({3, 1}) + "a", [] { return pp::StringArray("k", "d", 4).Value().size(); }},
        {"separator before 4", "Aw|abc", [] { return pp::StringArray("k", "d", 4).Value().size(); }},
        {"lengths beyond the text", Bytes64({3, 2, 5}) + "|abc",
         [] { return pp::StringArray("k", "d", 4).Value().size(); }},
        {"length block of another type", Bytes64({0, 1}) + "|a",
         [] { return pp::StringArray("k", "d", 4).Value().size(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::SetString("k", c.stored);
        LogCapture log;
        // Where the default would have given four elements, the result is 0, so a broken row is
        // not treated like a missing one.
        EXPECT_EQ(c.read(), 0u);
        ASSERT_EQ(log.Count(LogType::Error), 1u);
        EXPECT_NE(log.Messages(LogType::Error)[0].find("\"k\""), std::string::npos);
    }
}

TEST_F(PrefsPropertyTest, AnUnstorableStringArrayStoresNothingAndNamesTheKey) {
    pp::StringArray names("names", "", 0);
    names.SetValue({"kept"});
    LogCapture log;
    // A length of 256 doesn't fit the one length byte. The whole array is refused, including
    // "fine", and the earlier row stays as it was.
    names.SetValue({"fine", std::string(256, 'x')});
    EXPECT_EQ(names.Value(), (std::vector<std::string>{"kept"}));
    ASSERT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_NE(log.Messages(LogType::Error)[0].find("\"names\""), std::string::npos);
}

TEST_F(PrefsPropertyTest, EventsOfSingleValues) {
    pp::Int level("level", 1);
    std::vector<std::string> seen;
    level.OnValueUpdated.Add([&](int v) { seen.push_back("v" + std::to_string(v)); });
    level.OnValueUpdated2.Add(
        [&](int p, int v) { seen.push_back(std::to_string(p) + ">" + std::to_string(v)); });

    // The first write reports the default 1 as the previous value, since nothing was stored before
    // it. Writing 5 again still raises both events.
    level.SetValue(5);
    level.SetValue(5);  // no change test
    EXPECT_EQ(seen, (std::vector<std::string>{"v5", "1>5", "v5", "5>5"}));

    seen.clear();
    // A silent write changes the stored value, so the events triggered by hand below carry 8.
    level.Set(8, false);
    EXPECT_TRUE(seen.empty());
    level.TriggerEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"v8", "5>8"})) << "previous value of the last triggering write";
}

TEST_F(PrefsPropertyTest, EventsOfArraysRememberEveryWrite) {
    pp::IntArray counts("counts", 0, 1);
    std::vector<std::pair<std::vector<int>, std::vector<int>>> changes;
    counts.OnValueUpdated2.Add([&](std::vector<int> p, std::vector<int> v) { changes.emplace_back(p, v); });
    counts.SetValue({1});
    // The silent write moves the remembered previous value on to {1}. If it didn't, the event
    // triggered next would still report the default {0}.
    counts.Set({2, 2}, false);
    EXPECT_EQ(changes.size(), 1u);
    counts.TriggerEvents();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].first, std::vector<int>{0});
    EXPECT_EQ(changes[1].first, std::vector<int>{1}) << "previous value of the last write of any kind";
    EXPECT_EQ(changes[1].second, (std::vector<int>{2, 2}));
}

TEST_F(PrefsPropertyTest, ANegativeDefaultSizeIsReportedAndReadsEmpty) {
    LogCapture log;
    pp::IntArray odd("odd", 3, -2);
    // Checked before the first read, so the error has to come from the constructor.
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(odd.Value().empty());
}

}  // namespace

namespace {

// A single property of one type reading a value stored as another.
// The value read (a bool as the int 1 or 0) and what the store holds afterwards.
template <class P, class T>
std::pair<engine::IPrefsStore::Value, std::optional<engine::IPrefsStore::Value>> ReadAs(
    const engine::IPrefsStore::Value& stored, T fallback) {
    // Sets the row directly in the store, so its type is that of the given value and not the one
    // the property would write.
    Prefs::Store().Set("key", stored);
    // T follows from the fallback argument, which is why callers pass std::string("none") and not
    // a bare literal.
    const T value = P("key", fallback).Value();
    engine::IPrefsStore::Value read;
    if constexpr (std::is_same_v<T, bool>) read = value ? 1 : 0;
    else read = value;
    engine::IPrefsStore::Value after;
    // Looks at the row after the property has read it, which shows whether the read rewrote it or
    // removed it.
    if (!Prefs::Store().Get("key", after)) return {read, std::nullopt};
    return {read, after};
}

}  // namespace

// A row of another type than its property's (the level stored as a float or a text) is repaired at
// the first read with a warning: kept when it holds a value of the property's type exactly, else
// removed so that the default holds. The row is rewritten, so the next read finds the right type.
TEST_F(PrefsPropertyTest, AValueOfTheWrongTypeIsRepairedWithAWarning) {
    using Value = engine::IPrefsStore::Value;
    const char* const removed = "repaired: removed, so it reads as its default";
    // Only exact conversions are kept: 5.0 becomes 5, but 5.5, NaN and 2147483648, one above the
    // largest int, are removed. Text has to be a plain number throughout, so " 5" and "0x10" are
    // refused. In the last row the 1 is the default true, not a reading of "yes".
    const struct {
        const char* what;
        std::function<std::pair<Value, std::optional<Value>>()> read;
        Value wanted;
        std::optional<Value> storedAfter;  // absent: removed
        const char* warning;
    } cases[] = {
        {"int from a whole float", [] { return ReadAs<pp::Int>(5.0f, 1); }, 5, Value(5),
         "\"key\" holds the float 5, not an int; repaired: kept as the int 5"},
        {"int from digits", [] { return ReadAs<pp::Int>(std::string("12"), 1); }, 12, Value(12), "kept as the int 12"},
        {"int from a fraction", [] { return ReadAs<pp::Int>(5.5f, 1); }, 1, std::nullopt, removed},
        {"int from NaN", [] { return ReadAs<pp::Int>(std::nanf(""), 1); }, 1, std::nullopt, removed},
        {"int from 2^31", [] { return ReadAs<pp::Int>(2147483648.0f, 1); }, 1, std::nullopt, removed},
        {"int from words", [] { return ReadAs<pp::Int>(std::string("level 5"), 1); }, 1, std::nullopt,
         "holds the string \"level 5\", not an int; repaired: removed, so it reads as its default 1"},
        {"int from spaced digits", [] { return ReadAs<pp::Int>(std::string(" 5"), 1); }, 1, std::nullopt, removed},
        {"float from an int", [] { return ReadAs<pp::Float>(3, 0.0f); }, 3.0f, Value(3.0f), "kept as the float 3"},
        {"float from its text", [] { return ReadAs<pp::Float>(std::string("2.5"), 0.0f); }, 2.5f, Value(2.5f),
         "kept as the float 2.5"},
        {"float from hex text", [] { return ReadAs<pp::Float>(std::string("0x10"), 0.5f); }, 0.5f, std::nullopt,
         removed},
        {"string from an int", [] { return ReadAs<pp::String>(7, std::string("none")); }, std::string("7"),
         Value(std::string("7")), "kept as the string \"7\""},
        {"bool from a whole float", [] { return ReadAs<pp::Bool>(1.0f, false); }, 1, Value(1), "kept as the int 1"},
        {"bool from words", [] { return ReadAs<pp::Bool>(std::string("yes"), true); }, 1, std::nullopt, removed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        const auto [read, after] = c.read();
        EXPECT_EQ(read, c.wanted);
        EXPECT_EQ(after, c.storedAfter);
        ASSERT_EQ(log.Count(LogType::Warning), 1u);
        EXPECT_NE(log.Messages(LogType::Warning)[0].find(c.warning), std::string::npos)
            << log.Messages(LogType::Warning)[0];
        // Clears the row so that the next case starts from an empty store.
        Prefs::DeleteAll();
    }
    // A value of the right type is read as it is, without a word.
    LogCapture log;
    EXPECT_EQ((ReadAs<pp::Int>(4, 1).first), Value(4));
    // Tests only that the row is still there, since NaN is unequal even to itself.
    EXPECT_TRUE((ReadAs<pp::Float>(std::nanf(""), 1.0f).second.has_value())) << "a stored NaN is a float";
    EXPECT_EQ(log.Count(LogType::Warning), 0u);
}
