#include "engine/io/Json.h"

#include "support/HostileJson.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine::test {
namespace {

enum class Stage : int { Locked = 0, Presented = 1, Delivered = 4 };

struct Spill {
    float x;
    std::int32_t count;
    bool operator==(const Spill&) const = default;
};
VELMORA_JSON_RECORD(Spill, x, count)

// The default initialisers are deliberately not zero: a missing field must still read as zero.
struct RunRecord {
    std::int32_t version = 41;
    std::int64_t banked = 7;
    std::uint64_t seed = 7;
    float ratio = 1.0f;
    double seconds = 1.0;
    bool complete = true;
    Stage stage = Stage::Presented;
    std::string name = "unnamed";
    std::vector<std::int32_t> counts{1};
    Spill spill{1.0f, 1};
    std::vector<Spill> spills{Spill{1.0f, 1}};
    bool operator==(const RunRecord&) const = default;
};
VELMORA_JSON_RECORD(RunRecord, version, banked, seed, ratio, seconds, complete, stage, name, counts, spill, spills)

RunRecord SampleRun() {
    RunRecord run;
    run.version = 41;
    run.banked = -9223372036854775807LL - 1;
    run.seed = 18446744073709551615ULL;
    run.ratio = 0.7f;
    run.seconds = 0.1;
    run.complete = false;
    run.stage = Stage::Delivered;
    run.name = "Vault · 金库";
    run.counts = {3, -1};
    run.spill = {2.5f, 12};
    run.spills = {{0.25f, 1}, {-1.5f, 2}};
    return run;
}

TEST(JsonTests, RecordsAreWrittenCompactlyInDeclarationOrder) {
    EXPECT_EQ(JsonUtility::ToJson(SampleRun()),
              R"({"version":41,"banked":-9223372036854775808,"seed":18446744073709551615,"ratio":0.7,)"
              R"("seconds":0.1,"complete":false,"stage":4,"name":"Vault · 金库","counts":[3,-1],)"
              R"("spill":{"x":2.5,"count":12},"spills":[{"x":0.25,"count":1},{"x":-1.5,"count":2}]})");
}

TEST(JsonTests, RecordsRoundTrip) {
    EXPECT_EQ(JsonUtility::FromJson<RunRecord>(JsonUtility::ToJson(SampleRun())), SampleRun());
}

struct Numbers {
    float single;
    double twice;
    std::int64_t wide;
    bool operator==(const Numbers&) const = default;
};
VELMORA_JSON_RECORD(Numbers, single, twice, wide)

class JsonExactnessTests : public ::testing::TestWithParam<Numbers> {};

TEST_P(JsonExactnessTests, FloatsDoublesAnd64BitIntegersRoundTripExactly) {
    const Numbers numbers = GetParam();
    const std::optional<Numbers> read = JsonUtility::FromJson<Numbers>(JsonUtility::ToJson(numbers));
    ASSERT_TRUE(read);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read->single), std::bit_cast<std::uint32_t>(numbers.single));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(read->twice), std::bit_cast<std::uint64_t>(numbers.twice));
    EXPECT_EQ(read->wide, numbers.wide);
}

INSTANTIATE_TEST_SUITE_P(
    Extremes, JsonExactnessTests,
    ::testing::Values(Numbers{0.1f, 0.1, std::numeric_limits<std::int64_t>::max()},
                      Numbers{std::numeric_limits<float>::max(), std::numeric_limits<double>::max(), -1},
                      Numbers{std::numeric_limits<float>::denorm_min(), std::numeric_limits<double>::denorm_min(), 0},
                      Numbers{-3.14159274f, 3.141592653589793, 2147483648000000LL},
                      Numbers{16777217.0f, 9007199254740993.0, std::numeric_limits<std::int64_t>::min()}));

TEST(JsonTests, MissingFieldsReadAsZeroNotAsTheirInitialisers) {
    const std::optional<RunRecord> run = JsonUtility::FromJson<RunRecord>("{}");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->version, 0);
    EXPECT_EQ(run->banked, 0);
    EXPECT_EQ(run->seed, 0u);
    EXPECT_EQ(run->ratio, 0.0f);
    EXPECT_EQ(run->seconds, 0.0);
    EXPECT_FALSE(run->complete);
    EXPECT_EQ(run->stage, Stage::Locked);
    EXPECT_EQ(run->name, "");
    EXPECT_TRUE(run->counts.empty());
    EXPECT_EQ(run->spill, (Spill{0.0f, 0}));
    EXPECT_TRUE(run->spills.empty());
}

TEST(JsonTests, UnknownNamesAreIgnored) {
    const std::optional<Spill> spill =
        JsonUtility::FromJson<Spill>(R"({"retired":{"a":[1,2]},"count":5,"x":1.5,"later":null})");
    EXPECT_EQ(spill, (Spill{1.5f, 5}));
}

struct WrongTypeCase {
    const char* text;
    RunRecord expected;
};

RunRecord Zero() {
    RunRecord run = *JsonUtility::FromJson<RunRecord>("{}");
    return run;
}

RunRecord With(auto change) {
    RunRecord run = Zero();
    change(run);
    return run;
}

class JsonWrongTypeTests : public ::testing::TestWithParam<WrongTypeCase> {};

TEST_P(JsonWrongTypeTests, WrongTypedFieldsReadAsZero) {
    EXPECT_EQ(JsonUtility::FromJson<RunRecord>(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, JsonWrongTypeTests,
    ::testing::Values(WrongTypeCase{R"({"version":"41","name":7,"complete":1,"ratio":"fast"})", Zero()},
                      WrongTypeCase{R"({"counts":{"a":1},"spill":5,"spills":"many"})", Zero()},
                      WrongTypeCase{R"({"version":3000000000,"seed":-1,"ratio":1e300})", Zero()},
                      WrongTypeCase{R"({"version":1.5,"banked":2.0})", Zero()},
                      WrongTypeCase{R"({"counts":[1,"2",3.5,4]})", With([](RunRecord& r) {
                                        r.counts = {1, 0, 0, 4};
                                    })},
                      WrongTypeCase{R"({"spills":[{"count":"x","x":2},7]})", With([](RunRecord& r) {
                                        r.spills = {{2.0f, 0}, {0.0f, 0}};
                                    })},
                      WrongTypeCase{R"({"ratio":3,"seconds":-2})", With([](RunRecord& r) {
                                        r.ratio = 3.0f;
                                        r.seconds = -2.0;
                                    })}));

class JsonMalformedTests : public ::testing::TestWithParam<const char*> {};

TEST_P(JsonMalformedTests, MalformedTextGivesNothing) {
    EXPECT_FALSE(JsonUtility::FromJson<RunRecord>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Texts, JsonMalformedTests,
                         ::testing::Values("", "{", R"({"version":41,})", "[1,2]", "41", R"({"a":1} {"b":2})",
                                           "{'version':41}", "{\"name\":\"\xFF\"}"));

class JsonHostileNestingTests : public ::testing::TestWithParam<velmora::test::HostileNesting> {};

TEST_P(JsonHostileNestingTests, DeepNestingIsRefusedWithoutBuildingIt) {
    const std::string good = JsonUtility::ToJson(SampleRun());
    EXPECT_FALSE(JsonFields::ParseObject(velmora::test::Hostile(good, GetParam())));
    EXPECT_FALSE(JsonUtility::FromJson<RunRecord>(velmora::test::Hostile(good, GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Nestings, JsonHostileNestingTests, ::testing::ValuesIn(velmora::test::HostileNestings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonTests, NestingUpToTheLimitReadsAndOneLevelMoreIsRefused) {
    const std::string good = JsonUtility::ToJson(SampleRun());
    for (const bool objects : {false, true}) {
        // The root object is the first level, so the member may nest one level less than the limit.
        const std::string atLimit =
            velmora::test::WithMember(good, velmora::test::NestedJson(JsonFields::MaxDepth - 1, objects), true);
        const std::optional<Json> document = JsonFields::ParseObject(atLimit);
        ASSERT_TRUE(document) << "objects " << objects;
        EXPECT_EQ(velmora::test::JsonDepth(*document), JsonFields::MaxDepth);
        EXPECT_EQ(JsonUtility::FromJson<RunRecord>(atLimit), SampleRun());

        EXPECT_FALSE(JsonFields::ParseObject(
            velmora::test::WithMember(good, velmora::test::NestedJson(JsonFields::MaxDepth, objects), true)));
    }
    EXPECT_TRUE(JsonFields::ParseObject(velmora::test::NestedJson(JsonFields::MaxDepth, true)));
    EXPECT_FALSE(JsonFields::ParseObject(velmora::test::NestedJson(JsonFields::MaxDepth + 1, true)));
}

TEST(JsonTests, ObjectsReadAsTheLibraryReadsThemRepeatedNamesIncluded) {
    // Few members are looked through and many are looked up; either way a repeated name keeps its first place and
    // its last value.
    for (const int members : {3, 1000}) {
        std::string text = "{";
        for (int member = 0; member < members; ++member) {
            text += "\"m" + std::to_string(member) + "\":[" + std::to_string(member) + "],";
        }
        text += R"("m1":{"again":true},"m0":null})";
        const std::optional<Json> document = JsonFields::ParseObject(text);
        ASSERT_TRUE(document) << members;
        EXPECT_EQ(document->size(), static_cast<std::size_t>(members));
        EXPECT_EQ(document->begin().key(), "m0");
        EXPECT_TRUE(document->at("m0").is_null());
        EXPECT_EQ(*document, Json::parse(text));
    }
}

TEST(JsonTests, InvalidUtf8InStringsIsWrittenAsReplacementCharacters) {
    RunRecord run = Zero();
    run.name = "bad \xFF byte";
    EXPECT_NE(JsonUtility::ToJson(run).find("bad \xEF\xBF\xBD byte"), std::string::npos);
}

} // namespace
} // namespace engine::test
