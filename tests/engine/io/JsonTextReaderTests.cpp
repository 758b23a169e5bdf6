#include "engine/io/JsonTextReader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace engine::JsonFields {
namespace {

// The reader must take and give exactly what the JSON library's own reader does, so the library is the judge.
void ExpectReadAsTheLibraryReads(const std::string& text) {
    const Json expected = Json::parse(text, nullptr, false);
    JsonDocumentBuilder builder;
    const bool read = JsonTextReader::Read(text, builder);
    ASSERT_EQ(read, !expected.is_discarded()) << text;
    if (read) {
        // The compact text tells an unsigned, a signed and a floating number apart, as the comparison does not.
        EXPECT_EQ(builder.TakeDocument().dump(), expected.dump()) << text;
    }
}

class JsonTextReaderTests : public ::testing::TestWithParam<const char*> {};

TEST_P(JsonTextReaderTests, TakesAndGivesWhatTheLibraryDoes) {
    ExpectReadAsTheLibraryReads(GetParam());
    ExpectReadAsTheLibraryReads(std::string(R"({"v":)") + GetParam() + "}");
    ExpectReadAsTheLibraryReads(std::string("[ ") + GetParam() + " ,\t" + GetParam() + "\n]");
}

INSTANTIATE_TEST_SUITE_P(Numbers, JsonTextReaderTests,
                         ::testing::Values("0", "-0", "7", "-7", "01", "-01", "1.", ".5", "1.5", "-0.25", "1e", "1e+",
                                           "1E-2", "1e+2", "2E3", "-", "--1", "+1", "1.5e", "0x10",
                                           "18446744073709551615", "18446744073709551616", "-9223372036854775808",
                                           "-9223372036854775809", "99999999999999999999999", "1e308", "1e309",
                                           "-1e309", "1e-400", "0.1", "123.456e-7", "1.0", "5e-324", "1 2"));

INSTANTIATE_TEST_SUITE_P(Literals, JsonTextReaderTests,
                         ::testing::Values("true", "false", "null", "tru", "nul", "True", "nulll", "falsey", "t"));

INSTANTIATE_TEST_SUITE_P(Strings, JsonTextReaderTests,
                         ::testing::Values(R"("")", R"("abc")", R"("\"")", R"("\\\/\b\f\n\r\t")", R"("\u0000")",
                                           R"("\u00e9\u00E9")", R"("\u20AC")", R"("\uD83D\uDE00")", R"("\uD83D")",
                                           R"("\uDE00")", R"("\uD83Dx")", R"("\uD83D\u0041")", R"("\uD83D\\u0041")",
                                           R"("\u12")", R"("\u12G4")", R"("\x")", R"("\)", "\"a\x01\"", "\"\x7F\"",
                                           "\"a\tb\"", "\"\xC3\xA9\"", "\"\xE2\x82\xAC\"", "\"\xF0\x9F\x98\x80\"",
                                           "\"\xC0\x80\"", "\"\xC1\xBF\"", "\"\xC2\x7F\"", "\"\xE0\x80\x80\"",
                                           "\"\xE0\xA0\x80\"", "\"\xED\x9F\xBF\"", "\"\xED\xA0\x80\"",
                                           "\"\xEF\xBF\xBF\"", "\"\xF0\x8F\xBF\xBF\"", "\"\xF0\x90\x80\x80\"",
                                           "\"\xF4\x8F\xBF\xBF\"", "\"\xF4\x90\x80\x80\"", "\"\xF5\x80\x80\x80\"",
                                           "\"\x80\"", "\"\xE2\x82\"", "\"\xE2\x82", R"("abc)", "\"", "'a'"));

INSTANTIATE_TEST_SUITE_P(Containers, JsonTextReaderTests,
                         ::testing::Values("[]", "{}", "[1,2]", "[1,]", "[,1]", "[", "]", R"({"a":1,})", R"({"a" 1})",
                                           "{1:2}", R"({"a":1 "b":2})", R"( [ 1 , { "x" : [ ] } ] )", "[[[]]]",
                                           R"({"a":1,"a":2,"b":{"a":[]}})", "[1] x", "[1]]", R"({"a":1}})", "", "   ",
                                           "\f[]", "/* c */ []", "[]\n", "[1\r\n,2]", R"({"":0})"));

TEST(JsonTextReaderTests, AByteOrderMarkIsSkippedOnlyWholeAndFirst) {
    for (const char* text : {"\xEF\xBB\xBF{}", "\xEF\xBB\xBF", "\xEF\xBB{}", "\xEF{}", " \xEF\xBB\xBF{}",
                             "{}\xEF\xBB\xBF", "\xEF\xBB\xBF\xEF\xBB\xBF{}"}) {
        ExpectReadAsTheLibraryReads(text);
    }
}

TEST(JsonTextReaderTests, ANulWhereATokenMayStartEndsTheText) {
    for (const std::string& text : {std::string("{}\0", 3), std::string("{} \0x", 5), std::string("[1\0]", 4),
                                    std::string("[\0]", 3), std::string("\0{}", 3), std::string("[\"a\0\"]", 6),
                                    std::string("[tr\0ue]", 7), std::string("[\\u00\0\"]", 8)}) {
        ExpectReadAsTheLibraryReads(text);
    }
}

TEST(JsonTextReaderTests, EveryByteIsJudgedWhereverItFallsInALongString) {
    // Long runs of plain bytes are scanned several at a time, so each byte is tried at every place in such a run.
    for (int byte = 0; byte < 256; ++byte) {
        for (std::size_t at = 0; at < 18; ++at) {
            std::string text = "[\"" + std::string(40, 'a') + "\"]";
            text[2 + at] = static_cast<char>(byte);
            ExpectReadAsTheLibraryReads(text);
        }
    }
}

TEST(JsonTextReaderTests, DamagedCopiesOfADocumentReadAsTheLibraryReadsThem) {
    const std::string document =
        "\xEF\xBB\xBF{\"version\":41,\"seed\":18446744073709551615,\"banked\":-9223372036854775808,\"ratio\":0.7,"
        "\"tiny\":-2.5e-3,\"flags\":[true,false,null],\"name\":\"Vault \xC2\xB7 \xE9\x87\x91\\u00e9\\uD83D\\uDE00\","
        "\"pile\":\"H4sIAAAAAAAAA+3BMQEAAADCoPVPbQ0PoAAAAAAAAAAA\",\"nested\":{\"a\":[{},[],{\"b\":\"\\n\\t\\\"\"}]}}";
    ExpectReadAsTheLibraryReads(document);
    // Bytes that matter to the grammar, and some that matter to nothing.
    const std::string bytes = std::string("{}[]\",:\\/-+.eE0123456789tfnu \t\n\r\xEF\xBB\xBF\x80\xC3\xED\xF4") + '\0';
    std::mt19937 random(45);
    for (int damage = 0; damage < 4000; ++damage) {
        std::string damaged = document;
        const std::size_t at = random() % damaged.size();
        const char byte = bytes[random() % bytes.size()];
        switch (damage % 4) {
        case 0:
            damaged[at] = byte;
            break;
        case 1:
            damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(at), byte);
            break;
        case 2:
            damaged.erase(at, 1);
            break;
        default:
            damaged.resize(at);
            break;
        }
        ExpectReadAsTheLibraryReads(damaged);
        if (HasFatalFailure()) {
            return;
        }
    }
}

} // namespace
} // namespace engine::JsonFields
