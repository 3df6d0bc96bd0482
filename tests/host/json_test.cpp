/*
 * Holds three JSON helpers against Qt's own parser. parseJson must agree with Qt except that it
 * refuses repeated keys, filledJsonContainer accepts a stricter set of texts, and appendJsonString
 * must write strings that Qt reads back unchanged.
 */
#include "support/testing.h"
#include "tolmar/json.h"

namespace {

// Builds arrays within arrays: nested(2) is "[[]]". The tests use it on both sides of the depth
// limit, 1024 being accepted and 1025 refused.
QByteArray nested(int depth)
{
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

} // namespace

TEST(ParseJson, RefusesAnObjectThatNamesAKeyTwice)
{
    // Each text, and the key that comes again.
    const std::pair<QByteArray, QByteArray> duplicates[] = {
        {R"({"a": 1, "a": 2})", R"("a": 2)"},
        {R"({"a": {}, "b": null, "a": []})", R"("a": [])"},
        {R"({"a": {"a": 1}, "b": 2, "a": 3})", R"("a": 3)"},
        {R"({"x": {"b": 1, "c": [{"b": 1}], "b": {}}})", R"("b": {})"},
        {R"([1, [{"k": []}, {"k": [], "k": {}}]])", R"("k": {})"},
        {R"({"a": 1, "\u0061": 2})", R"("\u0061")"},
        {R"({"é": 1, "\u00E9": 2})", R"("\u00E9")"},
        {R"({"😀": 1, "\ud83d\ude00": 2})", R"("\ud83d)"},
        {R"({"a\"b": 1, "a\u0022b": 2})", R"("a\u0022b")"},
        {R"({"/\n": 1, "\/\u000a": 2})", R"("\/)"},
        {R"({"q": 1, "\q": 2})", R"("\q")"},
        {R"({"}": "{\"a\": 1}", "}": 2})", R"("}": 2)"},
    };
    for (const auto &[text, repeated] : duplicates) {
        QJsonParseError error;
        EXPECT_TRUE(tolmar::parseJson(text, &error).isNull()) << text.constData();
        EXPECT_EQ(error.error, QJsonParseError::IllegalValue) << text.constData();
        // The error points at the opening quote of the repeated key. In {"a": 1, "a": 2} that is
        // offset 9, not the 1 of the first "a".
        EXPECT_EQ(error.offset, text.lastIndexOf(repeated)) << text.constData();
    }
}

TEST(ParseJson, ParsesEverythingElseAsQtDoes)
{
    // These come close to a repeat without being one: keys that differ in case, equal keys in
    // sibling or nested objects, key-like text inside string values, and two different lone
    // surrogates.
    const QByteArray texts[] = {
        R"({"a": 1, "A": 2, "a\\": 3, "": 4, " ": 5})",
        R"({"a": {"a": {"a": 1}}, "b": ["a", "a", {"a": 1}]})",
        R"([{"a": 1}, {"a": 2}])",
        R"({"a": "}\"{", "b": "\"a\": 1", "c": "\\", "d": "{", "e": "]"})",
        R"({"\ud800": 1, "\udc00": 2, "\u00e9": 3, "e": 4})",
        R"({"\a": 1, "\b": 2})",
        "\xEF\xBB\xBF {\"a\": 1}\n",
        nested(1024),
        // What Qt refuses, it still refuses.
        nested(1025),
        "",
        "{",
        R"({"a": 1,})",
        R"({"a" 1})",
        R"({"a": "b)",
        R"("a")",
        R"({"a": 1} x)",
        R"({"\u00": 1})",
    };
    for (const QByteArray &text : texts) {
        QJsonParseError expected;
        const QJsonDocument byQt = QJsonDocument::fromJson(text, &expected);
        QJsonParseError error;
        const QJsonDocument document = tolmar::parseJson(text, &error);
        // When both refuse a text, both documents are null and equal, so the error code below is
        // what compares the reasons. The offsets are not compared.
        EXPECT_EQ(document, byQt) << text.left(40).constData();
        EXPECT_EQ(error.error, expected.error) << text.left(40).constData();
    }
}

// The outermost value must be an array or object with something in it; empty ones may occur
// inside. Unlike parseJson, this function lets a repeated key pass. Numbers, escapes and UTF-8
// must be strictly well formed.
TEST(FilledJsonContainer, TakesWhatEveryParserReadsAlikeAndNothingElse)
{
    // Each text, and where its JSON begins, or -1 when it is refused.
    const std::pair<QByteArray, int> texts[] = {
        {"[1]", 0},
        {" {\"a\": [1, {\"b\": null}], \"c\": \"\"} \r\n\t", 0},
        {R"([-0.5e+10, 0, 1E3, -0, 2.25E-2, true, false, null, [], {}])", 0},
        {R"(["\"\\\/\b\f\n\r\t\u00e9\uD83D\ude00"])", 0},
        {"[\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"]", 0},
        {R"({"a": 1, "a": 2})", 0},
        {"\xEF\xBB\xBF[1]", 3},
        {nested(1024), 0},
        {"[]", -1},
        {"{}", -1},
        {" [ ] ", -1},
        {"", -1},
        {"\"a\"", -1},
        {"1", -1},
        {"[1,]", -1},
        {"[01]", -1},
        {"[1.]", -1},
        {"[.5]", -1},
        {"[+1]", -1},
        {"[1e]", -1},
        {"[tru]", -1},
        {"[NaN]", -1},
        {R"(["\q"])", -1},
        {R"(["\u00"])", -1},
        {"[\"\x01\"]", -1},
        {"[\"a]", -1},
        {R"({"a" 1})", -1},
        {R"({1: 2})", -1},
        {R"({"a": 1,})", -1},
        {"[1] x", -1},
        {"[1]]", -1},
        {"[1", -1},
        {nested(1025), -1},
        {"[\"\xC0\xAF\"]", -1},
        {"[\"\xED\xA0\x80\"]", -1},
        {"[\"\xF4\x90\x80\x80\"]", -1},
        {"[\"\xE2\x82\"]", -1},
        {"[\"\x80\"]", -1},
        {QByteArray("[\"\0\"]", 5), -1},
    };
    // The offset skips a byte order mark but not white space: the text with the mark begins at 3,
    // the one with a leading space at 0.
    for (const auto &[text, begin] : texts) {
        EXPECT_EQ(tolmar::filledJsonContainer(text).value_or(-1), begin)
            << text.left(40).constData();
        // What it takes, Qt takes as the same value.
        if (begin >= 0) {
            QJsonParseError error;
            QJsonDocument::fromJson(text.mid(begin), &error);
            EXPECT_EQ(error.error, QJsonParseError::NoError) << text.left(40).constData();
        }
    }
}

TEST(AppendJsonString, WritesAStringThatParsesBackWithinItsLimit)
{
    // All 128 ASCII characters, with the null and the other control characters that JSON allows
    // only in escaped form.
    QByteArray every;
    for (int byte = 0; byte < 0x80; ++byte)
        every += char(byte);
    const QByteArray texts[] = {
        "",
        "plain",
        every,
        "\"\\/",
        "\xC3\xA9 \xF0\x9F\x98\x80",
        "\xFF bad \xC0",
        "\xEF\xBB\xBF[0]",
        QByteArray(100, '\x01'),
    };
    for (const QByteArray &text : texts) {
        // The string starts with "[" to show that the limit covers the whole result, not just the
        // added part. With "plain" the result is ["plain, closed by a quote: 8 characters, so a
        // limit of 8 succeeds and 7 fails.
        QString out = "[";
        ASSERT_TRUE(tolmar::appendJsonString(out, text, 1 << 20)) << text.constData();
        const QJsonArray parsed = QJsonDocument::fromJson((out + "]").toUtf8()).array();
        // Malformed bytes are expected to come back as QString::fromUtf8 decodes them. The size is
        // passed because a null inside the text would otherwise end it.
        EXPECT_EQ(parsed.at(0).toString(), QString::fromUtf8(text.constData(), text.size()))
            << text.constData();

        // Exactly as long as it needs, and not a character less.
        const int size = out.size();
        QString fits = "[";
        EXPECT_TRUE(tolmar::appendJsonString(fits, text, size));
        QString tooShort = "[";
        EXPECT_FALSE(tolmar::appendJsonString(tooShort, text, size - 1));
        // A refused append must leave the string as it was, without a partial value.
        EXPECT_EQ(tooShort, "[");
    }
}
