/*
 * Exercises the reflection layer, in which a type's static Reflect function lists its members to a
 * TypeBuilder, and the resulting TypeInfo drives reading and writing JSON, copying, hints and
 * calls by name. Plain records go through OverwriteFromJson and ToJson, with a ReadContext
 * gathering the errors on the way. Components are also registered, so that TypeRegistry can find
 * them by name and add them to a scene object. The sample types come before the tests that use
 * them, in named namespaces, because the namespace becomes part of a type's registered name.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/reflection.h"
#include "engine/data/reflection_json.h"
#include "engine/scene/world.h"

namespace reflection_test {

// The numbers matter as well as the names: values are written as numbers unless names are asked
// for, and a map key may be given as the text of a number.
enum class Mode { Replace = 0, Increment = 1, Ignore = 2 };
// Stands in the namespace of the enum, where argument-dependent lookup can find it through
// EnumBuilder<Mode>.
inline void ReflectEnum(engine::EnumBuilder<Mode>& e) {
    e.Value("Replace", Mode::Replace).Value("Increment", Mode::Increment).Value("Ignore", Mode::Ignore);
}

// The defaults differ from zero and empty, so a member that the JSON leaves out can be told from
// one that was cleared.
struct Inner {
    int count = 3;
    std::string label = "inner";
    static void Reflect(engine::TypeBuilder<Inner>& t) { t.Field("count", &Inner::count).Field("label", &Inner::label); }
};

// Holds a member for each kind of value the JSON reader and writer are tested on: scalars, text,
// an enum, math types, lists, maps with text and enum keys, and a nested record.
struct Record {
    bool flag = false;
    int number = 7;
    int64_t big = 0;
    uint8_t small = 0;
    float ratio = 0.5f;
    double precise = 0;
    std::string text = "default";
    Mode mode = Mode::Replace;
    engine::Vector2 v2;
    engine::Vector3 v3;
    engine::Quaternion rotation;
    engine::Color color;
    engine::Rect rect;
    std::vector<int> numbers;
    std::vector<bool> flags;
    std::vector<Inner> inners;
    std::map<std::string, float> weights;
    std::map<Mode, int> byMode;
    Inner inner;
    // The order of the calls is the order in which members are written. Attr belongs to the field
    // declared just before it, so the range is a hint on ratio, not on precise.
    static void Reflect(engine::TypeBuilder<Record>& t) {
        t.Field("flag", &Record::flag)
            .Field("number", &Record::number)
            .Field("big", &Record::big)
            .Field("small", &Record::small)
            .Field("ratio", &Record::ratio)
            .Attr("range", {0, 1})
            .Field("precise", &Record::precise)
            .Field("text", &Record::text)
            .Field("mode", &Record::mode)
            .Field("v2", &Record::v2)
            .Field("v3", &Record::v3)
            .Field("rotation", &Record::rotation)
            .Field("color", &Record::color)
            .Field("rect", &Record::rect)
            .Field("numbers", &Record::numbers)
            .Field("flags", &Record::flags)
            .Field("inners", &Record::inners)
            .Field("weights", &Record::weights)
            .Field("byMode", &Record::byMode)
            .Field("inner", &Record::inner);
    }
};

// One field of each integer width, and enums stored in narrow types.
enum class Small : uint8_t { Low = 0, High = 255 };
inline void ReflectEnum(engine::EnumBuilder<Small>& e) {
    e.Value("Low", Small::Low).Value("High", Small::High);
}
// Has no ReflectEnum on purpose of the test below: without names its values are written as numbers
// even when names are requested.
enum class Signed : int8_t { Negative = -128, Zero = 0 };

// The JSON names equal the member names, so the table of cases can pick a field by its text.
struct Widths {
    int8_t i8 = 0;
    uint8_t u8 = 0;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    Small small = Small::Low;
    Signed signedMode = Signed::Zero;
    static void Reflect(engine::TypeBuilder<Widths>& t) {
        t.Field("i8", &Widths::i8)
            .Field("u8", &Widths::u8)
            .Field("i16", &Widths::i16)
            .Field("u16", &Widths::u16)
            .Field("i32", &Widths::i32)
            .Field("u32", &Widths::u32)
            .Field("i64", &Widths::i64)
            .Field("u64", &Widths::u64)
            .Field("small", &Widths::small)
            .Field("signedMode", &Widths::signedMode);
    }
};

}  // namespace reflection_test

namespace {

using engine::Json;
using reflection_test::Mode;
using reflection_test::Record;

TEST(Reflection, ReadsEveryKindAndWritesItBack) {
    // Mixes the accepted spellings: v2 is an array and v3 an object, rotation is given as Euler
    // angles in degrees, color as hex digits with alpha last, and byMode has one key by name and
    // one by number.
    const Json in = Json::parse(R"({
        "flag": true, "number": -12, "big": 9000000000, "small": 200, "ratio": 0.25, "precise": 0.1,
        "text": "hello", "mode": "Increment", "v2": [1, 2], "v3": {"x": 1, "y": 2, "z": 3},
        "rotation": [0, 90, 0], "color": "#FF000080", "rect": [1, 2, 3, 4], "numbers": [1, 2, 3],
        "flags": [true, false, true], "inners": [{"count": 1}, {"label": "b"}],
        "weights": {"a": 0.5, "b": 2}, "byMode": {"Ignore": 4, "1": 5}, "inner": {"label": "x"}
    })");
    Record r;
    engine::ReadContext ctx("record.json");
    ASSERT_TRUE(engine::OverwriteFromJson(in, r, ctx)) << ::testing::PrintToString(ctx.errors());
    EXPECT_TRUE(r.flag);
    EXPECT_EQ(r.number, -12);
    // Nine billion does not fit in 32 bits, so a reader that went through int would lose it.
    EXPECT_EQ(r.big, 9000000000LL);
    EXPECT_EQ(r.small, 200);
    EXPECT_FLOAT_EQ(r.ratio, 0.25f);
    EXPECT_EQ(r.text, "hello");
    EXPECT_EQ(r.mode, Mode::Increment);
    EXPECT_EQ(r.v2, engine::Vector2(1, 2));
    EXPECT_EQ(r.v3, engine::Vector3(1, 2, 3));
    EXPECT_NEAR(engine::Quaternion::Angle(r.rotation, engine::Quaternion::Euler(0, 90, 0)), 0.0f, 1e-3f);
    // The last two hex digits, 80, are 128 in decimal, so alpha is 128 / 255, about 0.502.
    EXPECT_NEAR(r.color.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(r.rect.width, 3.0f);
    EXPECT_EQ(r.numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r.flags, (std::vector<bool>{true, false, true}));
    ASSERT_EQ(r.inners.size(), 2u);
    EXPECT_EQ(r.inners[0].count, 1);
    EXPECT_EQ(r.inners[0].label, "inner");  // absent members of a new element keep its defaults
    EXPECT_EQ(r.inners[1].label, "b");
    EXPECT_EQ(r.weights.at("b"), 2.0f);
    EXPECT_EQ(r.byMode.at(Mode::Ignore), 4);
    // The key "1" in the input is the number of Increment.
    EXPECT_EQ(r.byMode.at(Mode::Increment), 5);
    EXPECT_EQ(r.inner.label, "x");
    EXPECT_EQ(r.inner.count, 3);

    const Json out = engine::ToJson(r);
    Record back;
    engine::ReadContext ctx2;
    ASSERT_TRUE(engine::OverwriteFromJson(out, back, ctx2)) << out.dump();
    // Record has no equality operator, so the round trip is judged by writing the second record
    // and comparing the two JSON values.
    EXPECT_EQ(engine::ToJson(back), out);
    EXPECT_EQ(out["ratio"].dump(), "0.25");
    // Sorted keys would put "big" first, so this holds only while the Json type keeps the order of
    // insertion.
    EXPECT_EQ(out.begin().key(), "flag");  // declaration order
    EXPECT_EQ(out["mode"], 1);             // save records keep enum numbers
}

TEST(Reflection, IntegersAndEnumsKeepToTheRangeOfTheirType) {
    struct Case {
        const char* field;
        const char* value;  // JSON
        bool ok;            // read and written back unchanged; otherwise refused and the field kept
    };
    // Takes the edges of each width and the first value beyond them. For int8_t, -128 and 127 are
    // read while 128 and -129 are refused. Fractions and numbers given as text are refused for
    // integers too.
    const Case cases[] = {
        {"i8", "-128", true},
        {"i8", "127", true},
        {"i8", "128", false},
        {"i8", "-129", false},
        {"u8", "255", true},
        {"u8", "256", false},
        {"u8", "-1", false},
        {"i16", "-32768", true},
        {"i16", "32768", false},
        {"u16", "65535", true},
        {"u16", "65536", false},
        {"i32", "-2147483648", true},
        {"i32", "2147483648", false},
        {"u32", "4294967295", true},
        {"u32", "4294967296", false},
        {"i64", "-9223372036854775808", true},
        {"i64", "9223372036854775807", true},
        {"i64", "9223372036854775808", false},
        {"u64", "18446744073709551615", true},
        {"u64", "-1", false},
        {"i32", "5.5", false},
        {"i32", "\"5\"", false},
        {"small", "255", true},
        {"small", "256", false},
        {"signedMode", "-128", true},
        {"signedMode", "-129", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        reflection_test::Widths w;
        const Json before = engine::ToJson(w);
        Json in = Json::object();
        // The object has this one member, so the outcome of the read depends on it alone.
        in[c.field] = Json::parse(c.value);
        engine::ReadContext ctx;
        // The return value has to be checked besides the field: 256 cut down to uint8_t is 0, the
        // same as the default, and would look like a field that was kept.
        EXPECT_EQ(engine::OverwriteFromJson(in, w, ctx), c.ok) << ::testing::PrintToString(ctx.errors());
        const Json after = engine::ToJson(w);
        // A value that was read must come back as the same number; a refused one must leave what
        // the field held before the read.
        EXPECT_EQ(after[c.field], c.ok ? in[c.field] : before[c.field]);
    }

    reflection_test::Widths named;
    engine::ReadContext ctx;
    ASSERT_TRUE(engine::OverwriteFromJson(Json::parse(R"({"small": "High"})"), named, ctx));
    EXPECT_EQ(named.small, reflection_test::Small::High);
    // Names are accepted when reading without any setting; writing them has to be switched on in
    // the context.
    engine::WriteContext asNames;
    asNames.enumsAsNames = true;
    EXPECT_EQ(engine::ToJson(named, asNames)["small"], "High");
    EXPECT_EQ(engine::ToJson(named, asNames)["signedMode"], 0) << "a type without names writes numbers";
}

TEST(Reflection, CopyingARecordCopiesListsMapsAndNestedRecords) {
    Record original;
    engine::ReadContext ctx;
    ASSERT_TRUE(engine::OverwriteFromJson(
        Json::parse(R"({"flags": [false, true], "numbers": [4, 5], "inners": [{"count": 9}],
                        "weights": {"w": 1.5}, "byMode": {"Ignore": 2}, "inner": {"label": "c"}})"),
        original, ctx));
    Record copy;
    // The target starts with a longer list than the source and with a key the source lacks, so a
    // copy that merged or only overwrote the first elements would show in the comparison.
    copy.numbers = {1, 2, 3, 4};
    copy.weights["stale"] = 1;
    engine::TypeOf<Record>().CopyFields(&original, &copy, engine::CloneMap{});
    EXPECT_EQ(engine::ToJson(copy), engine::ToJson(original));
    EXPECT_EQ(copy.weights.count("stale"), 0u) << "a copied map replaces the old entries";
}

TEST(Reflection, AttributesAreKeptAsJsonOnTheFieldDeclaredLast) {
    const engine::FieldInfo* ratio = engine::TypeOf<Record>().FindField("ratio");
    ASSERT_NE(ratio, nullptr);
    ASSERT_NE(ratio->attributes, nullptr);
    EXPECT_EQ(ratio->attributes->dump(), R"({"range":[0,1]})");
    // A field without hints has a null pointer rather than an empty object, so code that reads
    // attributes must test the pointer first.
    EXPECT_EQ(engine::TypeOf<Record>().FindField("number")->attributes, nullptr);

    // Starts as null: the first SetAttribute has to create the object, and the second must keep
    // the entry already there. A list in braces becomes a JSON array, a single text stays a
    // string.
    std::shared_ptr<const Json> attributes;
    engine::internal::SetAttribute(attributes, "assetFile", "sprite");
    engine::internal::SetAttribute(attributes, "scale", {0.5, 2});
    EXPECT_EQ(attributes->dump(), R"({"assetFile":"sprite","scale":[0.5,2]})");
}

}  // namespace

namespace reflection_test {

// A component with fields, references and methods for the registry tests. jumps is left out of
// Reflect, so it changes only through Jump and does not count among the type's fields.
class Mover : public engine::Component {
public:
    // Picked up by reflection as the order of the component; FastMover declares none and inherits
    // this one.
    static constexpr int kExecutionOrder = -5;
    float speed = 1.0f;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Mover> other;
    int jumps = 0;
    void Jump() { ++jumps; }
    float Scaled(float by, int times) const { return speed * by * static_cast<float>(times); }
    static void Reflect(engine::TypeBuilder<Mover>& t) {
        t.Field("speed", &Mover::speed)
            .Field("target", &Mover::target)
            .Field("other", &Mover::other)
            .Method("Jump", &Mover::Jump)
            .Method("Scaled", &Mover::Scaled);
    }

protected:
    void Update() override {}
};

class FastMover : public Mover {
public:
    bool turbo = true;
    // Base<Mover>() brings in Mover's three fields and its methods. The fields come ahead of
    // turbo, which is therefore the fourth, at index 3.
    static void Reflect(engine::TypeBuilder<FastMover>& t) { t.Base<Mover>().Field("turbo", &FastMover::turbo); }
};

// Registering makes the type known to TypeRegistry::Find, by its short name and by its full name
// with the namespace and a dot in front.
SY_REGISTER_TYPE(Mover);
SY_REGISTER_TYPE(FastMover);

}  // namespace reflection_test

namespace {

using reflection_test::FastMover;
using reflection_test::Mover;

TEST(Reflection, ComponentTypesAreFoundByNameAndCreatedWithTheirOrder) {
    engine::World world;
    const engine::TypeInfo* type = engine::TypeRegistry::Find("FastMover");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->name(), "reflection_test.FastMover");
    EXPECT_EQ(engine::TypeRegistry::Find("reflection_test.FastMover"), type);
    EXPECT_TRUE(type->IsA(engine::TypeOf<Mover>()));
    ASSERT_EQ(type->fields().size(), 4u);
    EXPECT_EQ(type->fields()[0].name, "speed");
    EXPECT_EQ(type->fields()[3].name, "turbo");

    engine::SceneObject* object = world.CreateObject("host");
    engine::Component* added = type->AddComponentTo(*object);
    // The cast proves that the object made through the TypeInfo really is a FastMover, which the
    // static_cast further down relies on.
    ASSERT_NE(dynamic_cast<FastMover*>(added), nullptr);
    EXPECT_EQ(added->ExecutionOrder(), -5);
    EXPECT_EQ(engine::TypeRegistry::FindFor(*added), type);

    // Methods, inherited ones included, are called by name with JSON arguments.
    void* self = type->Cast(*added);
    std::string error;
    // Jump returns nothing, so no place for a result is passed. self comes from Cast on the same
    // TypeInfo that supplies the method, as invoke receives only an untyped pointer.
    ASSERT_TRUE(type->FindMethod("Jump")->invoke(self, engine::Json::array(), nullptr, error));
    EXPECT_EQ(static_cast<FastMover*>(added)->jumps, 1);
    engine::Json result;
    // speed keeps its default of 1, so the result is 1 * 2.0 * 3 = 6.
    ASSERT_TRUE(type->FindMethod("Scaled")->invoke(self, engine::Json::array({2.0, 3}), &result, error));
    EXPECT_EQ(result, 6.0);
    // One argument too few is refused rather than filled in with a default.
    EXPECT_FALSE(type->FindMethod("Scaled")->invoke(self, engine::Json::array({2.0}), &result, error));
    EXPECT_FALSE(type->FindMethod("Scaled")->invoke(self, engine::Json::array({"x", 1}), &result, error));
    // The error gives the index of the argument that could not be read: "x" stands first, at [0],
    // where a float is needed.
    EXPECT_NE(error.find("[0]"), std::string::npos) << error;
}

}  // namespace

namespace {

// Integer and enum map keys are read back through JSON; a key that is deeply nested JSON text is a
// bad key like any other, not a stack overflow.
TEST(Reflection, MapKeysThatNameNoValueAreErrors) {
    reflection_test::Record record;
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const engine::Json in = {
        {"byMode", engine::Json::object({{"Increment", 1}, {deep, 2}, {"Sideways", 3}})}};
    engine::ReadContext ctx("keys.json");
    EXPECT_FALSE(engine::OverwriteFromJson(in, record, ctx));
    // Exactly two errors: Increment is a good key, and reading goes on after the first bad one, so
    // the deep key and Sideways are both reported.
    ASSERT_EQ(ctx.errors().size(), 2u);
    for (const std::string& e : ctx.errors())
        EXPECT_NE(e.find("bad key"), std::string::npos) << e.substr(0, 80);
}

}  // namespace

namespace reflection_test {

// Hints given as one set, and kept when a subclass declares the member again.
class Hinted : public engine::Component {
public:
    float speed = 1.0f;
    virtual void Reset() {}
    void Aim(float, int) {}
    // Attr after Method applies to the method, just as after Field it applies to the field. A
    // whole AttributeSet can be given in one call, and its entries keep their order in the JSON.
    static void Reflect(engine::TypeBuilder<Hinted>& t) {
        engine::AttributeSet set;
        set.entries.emplace_back("range", engine::AttributeValue{0, 10});
        set.entries.emplace_back("tooltip", "how fast");
        t.Field("speed", &Hinted::speed).Attr(set).Method("Reset", &Hinted::Reset).Attr("group", "tools");
        // Aim's parameters have no names in C++, and a function's type would not carry them
        // anyway, so they are passed here as a list in the order of the parameters.
        t.Method("Aim", &Hinted::Aim, {"angle", "shots"}).Attr("group", "aim");
    }
};

class Rehinted : public Hinted {
public:
    void Reset() override {}
    // speed is declared again without hints and Reset with a new group, one case for inheriting a
    // hint and one for replacing it. In C++ the type of &Rehinted::speed is float Hinted::*, since
    // Hinted declares the member, so Field has to accept a pointer to a member of a base class.
    static void Reflect(engine::TypeBuilder<Rehinted>& t) {
        t.Base<Hinted>().Field("speed", &Rehinted::speed).Method("Reset", &Rehinted::Reset).Attr("group", "own");
    }
};

SY_REGISTER_TYPE(Hinted);
SY_REGISTER_TYPE(Rehinted);

}  // namespace reflection_test

namespace {

TEST(Reflection, HintSetsRedeclaredMembersAndParameterNames) {
    const engine::TypeInfo& base = engine::TypeOf<reflection_test::Hinted>();
    ASSERT_NE(base.FindField("speed")->attributes, nullptr);
    EXPECT_EQ(base.FindField("speed")->attributes->dump(), R"({"range":[0,10],"tooltip":"how fast"})");

    const engine::TypeInfo& derived = engine::TypeOf<reflection_test::Rehinted>();
    // A redeclared field takes the place of the inherited one instead of adding a second entry. It
    // is the same with methods: Reset and Aim make two.
    ASSERT_EQ(derived.fields().size(), 1u);
    ASSERT_NE(derived.FindField("speed")->attributes, nullptr);
    EXPECT_EQ(derived.FindField("speed")->attributes->dump(), R"({"range":[0,10],"tooltip":"how fast"})");
    // A hint given again on the redeclaration wins, and the base's table is left as it was.
    ASSERT_EQ(derived.methods().size(), 2u);
    EXPECT_EQ(derived.FindMethod("Reset")->attributes->dump(), R"({"group":"own"})");
    // The derived type must change its own copy of the hints; writing through to shared ones would
    // turn this into "own".
    EXPECT_EQ(base.FindMethod("Reset")->attributes->dump(), R"({"group":"tools"})");

    // Parameter names for tools, on the method they were declared with.
    const engine::MethodInfo* aim = base.FindMethod("Aim");
    EXPECT_EQ(aim->parameterNames, (std::vector<std::string>{"angle", "shots"}));
    EXPECT_EQ(aim->attributes->dump(), R"({"group":"aim"})");
    EXPECT_TRUE(base.FindMethod("Reset")->parameterNames.empty());
}

}  // namespace

// Two types that share a short name: only their full names find them.
namespace reflection_twin_a {
// Has a different field from the other Twin, though the test tells the two apart by the address of
// their TypeInfo.
struct Twin {
    int a = 0;
    static void Reflect(engine::TypeBuilder<Twin>& t) { t.Field("a", &Twin::a); }
};
SY_REGISTER_TYPE(Twin);
}  // namespace reflection_twin_a

namespace reflection_twin_b {
struct Twin {
    int b = 0;
    static void Reflect(engine::TypeBuilder<Twin>& t) { t.Field("b", &Twin::b); }
};
SY_REGISTER_TYPE(Twin);
}  // namespace reflection_twin_b

namespace {

TEST(Reflection, AShortNameTwoTypesShareFindsNeither) {
    // A shared short name gives null, just like an unknown one, so a caller cannot tell the two
    // cases apart from the result.
    EXPECT_EQ(engine::TypeRegistry::Find("Twin"), nullptr);
    const engine::TypeInfo* a = engine::TypeRegistry::Find("reflection_twin_a.Twin");
    const engine::TypeInfo* b = engine::TypeRegistry::Find("reflection_twin_b.Twin");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Looking up by C++ type does not go through the short name, so it still reaches the right
    // TypeInfo, and the registry hands out that same object.
    EXPECT_EQ(&engine::TypeOf<reflection_twin_a::Twin>(), a);
    EXPECT_EQ(engine::TypeRegistry::Find("NoSuchType"), nullptr);
}

}  // namespace
