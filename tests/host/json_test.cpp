#include "support/testing.h"
#include "tolmar/json.h"

namespace {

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
        EXPECT_EQ(error.offset, text.lastIndexOf(repeated)) << text.constData();
    }
}

TEST(ParseJson, ParsesEverythingElseAsQtDoes)
{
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
        EXPECT_EQ(document, byQt) << text.left(40).constData();
        EXPECT_EQ(error.error, expected.error) << text.left(40).constData();
    }
}
