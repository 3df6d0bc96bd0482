#include "json.h"

#include <QSet>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <vector>

namespace tolmar {

namespace {

/// Qt refuses a text whose arrays and objects nest deeper, before it parses the inner ones.
constexpr std::size_t kQtNestingLimit = 1024;

struct Container
{
    bool isObject = false;
    bool expectsKey = false;
    QSet<QString> keys;
};

/// One pass that follows strings and containers and notes each object's keys, unescaped as Qt
/// unescapes them. It trusts the text's syntax: whatever it misreads in a broken text, Qt refuses.
class KeyScanner
{
public:
    explicit KeyScanner(const QByteArray &text)
        : m_text(text)
    {}

    /// Why Qt must not see the text, if it must not.
    std::optional<QJsonParseError> findRefusal()
    {
        for (; m_at < m_text.size(); ++m_at) {
            if (auto refusal = step())
                return refusal;
        }
        return std::nullopt;
    }

private:
    std::optional<QJsonParseError> step()
    {
        switch (m_text[m_at]) {
        case '{':
        case '[':
            return open(m_text[m_at] == '{');
        case '}':
        case ']':
            if (!m_open.empty())
                m_open.pop_back();
            return std::nullopt;
        case ',':
            if (!m_open.empty() && m_open.back().isObject)
                m_open.back().expectsKey = true;
            return std::nullopt;
        case '"':
            return readString();
        default:
            return std::nullopt;
        }
    }

    std::optional<QJsonParseError> open(bool isObject)
    {
        if (m_open.size() == kQtNestingLimit)
            return refusal(QJsonParseError::DeepNesting);
        m_open.push_back({isObject, isObject, {}});
        return std::nullopt;
    }

    /// Leaves the position on the closing quote.
    std::optional<QJsonParseError> readString()
    {
        const int start = m_at++;
        const bool isKey = !m_open.empty() && m_open.back().expectsKey;
        QString text;
        int run = m_at;
        for (; m_at < m_text.size() && m_text[m_at] != '"'; ++m_at) {
            if (m_text[m_at] != '\\')
                continue;
            if (isKey) {
                text += QString::fromUtf8(m_text.constData() + run, m_at - run);
                text += unescape();
            } else {
                ++m_at;
            }
            run = m_at + 1;
        }
        // An unterminated string, which Qt refuses.
        if (!isKey || m_at >= m_text.size())
            return std::nullopt;
        text += QString::fromUtf8(m_text.constData() + run, m_at - run);
        Container &object = m_open.back();
        object.expectsKey = false;
        if (object.keys.contains(text))
            return refusal(QJsonParseError::IllegalValue, start);
        object.keys.insert(text);
        return std::nullopt;
    }

    /// From the backslash to the escape's last character. Qt takes an unknown escape as the
    /// character itself, and a \u escape as one UTF-16 unit, even half of a pair.
    QChar unescape()
    {
        if (++m_at == m_text.size())
            return {};
        switch (m_text[m_at]) {
        case 'b':
            return QChar(0x8);
        case 'f':
            return QChar(0xc);
        case 'n':
            return QChar(0xa);
        case 'r':
            return QChar(0xd);
        case 't':
            return QChar(0x9);
        case 'u':
            return hexUnit();
        default:
            return QChar(uchar(m_text[m_at]));
        }
    }

    /// Four hex digits make the unit; with fewer Qt refuses the text.
    QChar hexUnit()
    {
        constexpr int kDigits = 4;
        constexpr int kHexBase = 16;
        const QByteArray digits = m_text.mid(m_at + 1, kDigits);
        const bool isHex = std::all_of(digits.begin(), digits.end(),
                                       [](char digit) { return std::isxdigit(uchar(digit)); });
        if (digits.size() < kDigits || !isHex)
            return {};
        m_at += kDigits;
        return QChar(digits.toUShort(nullptr, kHexBase));
    }

    QJsonParseError refusal(QJsonParseError::ParseError kind, int offset = -1) const
    {
        QJsonParseError error;
        error.error = kind;
        error.offset = offset < 0 ? m_at : offset;
        return error;
    }

    const QByteArray &m_text;
    int m_at = 0;
    std::vector<Container> m_open;
};

constexpr ushort kFirstPrintable = 0x20;
constexpr uchar kFirstMultiByte = 0x80;

/// The size of the byte order mark that the text begins with, if it does.
int byteOrderMarkSize(const QByteArray &text)
{
    constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
    return text.startsWith(kByteOrderMark) ? int(sizeof(kByteOrderMark)) - 1 : 0;
}

/// The letter of the character's short escape in a JSON string, or 0.
char shortEscape(ushort unit)
{
    constexpr std::pair<char, char> kShortEscapes[] = {
        {'"', '"'}, {'\\', '\\'}, {'\b', 'b'}, {'\f', 'f'}, {'\n', 'n'}, {'\r', 'r'}, {'\t', 't'},
    };
    for (const auto &[character, letter] : kShortEscapes) {
        if (unit == ushort(character))
            return letter;
    }
    return 0;
}

/// What a JSON string writes for the character beyond itself: \n and the like, or \u00XX.
int escapeLength(ushort unit)
{
    constexpr int kShort = 1;
    constexpr int kHex = 5;
    if (shortEscape(unit))
        return kShort;
    return unit < kFirstPrintable ? kHex : 0;
}

/// Follows the JSON grammar over UTF-8 bytes, with a stack of what is open.
class GrammarCheck
{
public:
    explicit GrammarCheck(const QByteArray &text)
        : m_at(text.constData())
        , m_end(text.constData() + text.size())
    {}

    /// Whether the rest is one object or array with something in it.
    bool isFilledContainer()
    {
        skipSpace();
        if (m_at == m_end || (*m_at != '{' && *m_at != '['))
            return false;
        Expect expect = Expect::Value;
        for (; m_at != m_end; skipSpace()) {
            if (!step(expect))
                return false;
        }
        return m_filled && expect == Expect::End;
    }

private:
    enum class Expect { Value, ValueOrClose, Key, KeyOrClose, Colon, Close, End };

    /// Reads one token; false when it does not belong there. Close means a comma or the end of
    /// the innermost container.
    bool step(Expect &expect)
    {
        const char next = *m_at;
        switch (expect) {
        case Expect::ValueOrClose:
        case Expect::KeyOrClose:
            if (next == (expect == Expect::KeyOrClose ? '}' : ']'))
                return close(expect);
            m_filled = m_filled || m_open.size() == 1;
            expect = expect == Expect::KeyOrClose ? Expect::Key : Expect::Value;
            return step(expect);
        case Expect::Value:
            if (next == '{' || next == '[') {
                if (m_open.size() == kQtNestingLimit)
                    return false;
                m_open.push_back(next);
                ++m_at;
                expect = next == '{' ? Expect::KeyOrClose : Expect::ValueOrClose;
                return true;
            }
            expect = m_open.empty() ? Expect::End : Expect::Close;
            return scalar();
        case Expect::Key:
            expect = Expect::Colon;
            return next == '"' && string();
        case Expect::Colon:
            expect = Expect::Value;
            return accept(':');
        case Expect::Close:
            if (next == ',') {
                ++m_at;
                expect = m_open.back() == '{' ? Expect::Key : Expect::Value;
                return true;
            }
            return next == (m_open.back() == '{' ? '}' : ']') && close(expect);
        case Expect::End:
            return false;
        }
        return false;
    }

    bool close(Expect &expect)
    {
        m_open.pop_back();
        ++m_at;
        expect = m_open.empty() ? Expect::End : Expect::Close;
        return true;
    }

    bool scalar()
    {
        switch (*m_at) {
        case '"':
            return string();
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        default:
            return number();
        }
    }

    bool word(const char *text)
    {
        for (; *text; ++text, ++m_at) {
            if (m_at == m_end || *m_at != *text)
                return false;
        }
        return true;
    }

    bool number()
    {
        accept('-');
        if (!accept('0') && !digits())
            return false;
        if (accept('.') && !digits())
            return false;
        if (accept('e') || accept('E')) {
            if (!accept('+'))
                accept('-');
            return digits();
        }
        return true;
    }

    bool digits()
    {
        const char *start = m_at;
        while (m_at != m_end && std::isdigit(uchar(*m_at)))
            ++m_at;
        return m_at != start;
    }

    bool accept(char wanted)
    {
        const bool found = m_at != m_end && *m_at == wanted;
        m_at += found;
        return found;
    }

    /// From the opening quote to past the closing one.
    bool string()
    {
        for (++m_at; m_at != m_end; ++m_at) {
            const uchar byte = uchar(*m_at);
            if (byte == '"') {
                ++m_at;
                return true;
            }
            if (byte < kFirstPrintable || (byte == '\\' && !escape())
                || (byte >= kFirstMultiByte && !multiByte()))
                return false;
        }
        return false;
    }

    /// From the backslash to the escape's last character.
    bool escape()
    {
        constexpr int kHexDigits = 4;
        if (++m_at == m_end)
            return false;
        if (*m_at != '\0' && std::strchr("\"\\/bfnrt", *m_at))
            return true;
        if (*m_at != 'u' || m_end - m_at <= kHexDigits)
            return false;
        for (int digit = 0; digit < kHexDigits; ++digit) {
            if (!std::isxdigit(uchar(*++m_at)))
                return false;
        }
        return true;
    }

    /// From the first byte of a character to its last: well formed, as the Unicode standard's
    /// table of them has it.
    bool multiByte()
    {
        const uchar first = uchar(*m_at);
        int length = 0;
        uchar low = 0x80;
        uchar high = 0xBF;
        if (first >= 0xC2 && first <= 0xDF) {
            length = 2;
        } else if (first >= 0xE0 && first <= 0xEF) {
            length = 3;
            low = first == 0xE0 ? 0xA0 : 0x80;
            high = first == 0xED ? 0x9F : 0xBF;
        } else if (first >= 0xF0 && first <= 0xF4) {
            length = 4;
            low = first == 0xF0 ? 0x90 : 0x80;
            high = first == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (m_end - m_at < length)
            return false;
        for (int at = 1; at < length; ++at) {
            const uchar next = uchar(m_at[at]);
            if (next < (at == 1 ? low : 0x80) || next > (at == 1 ? high : 0xBF))
                return false;
        }
        m_at += length - 1;
        return true;
    }

    void skipSpace()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
    }

    const char *m_at;
    const char *const m_end;
    std::vector<char> m_open;
    bool m_filled = false;
};

} // namespace

QJsonDocument parseJson(const QByteArray &text, QJsonParseError *error)
{
    if (const auto refusal = KeyScanner(text).findRefusal()) {
        if (error)
            *error = *refusal;
        return {};
    }
    return QJsonDocument::fromJson(text, error);
}

std::optional<int> filledJsonContainer(const QByteArray &text)
{
    const int start = byteOrderMarkSize(text);
    if (!GrammarCheck(QByteArray::fromRawData(text.constData() + start, text.size() - start))
             .isFilledContainer())
        return std::nullopt;
    return start;
}

bool appendJsonString(QString &out, const QByteArray &utf8, int limit)
{
    // A byte below 0x80 is a character of its own, whatever surrounds it; the others make at least
    // one character in four bytes, but for a leading byte order mark, which Qt drops. So a text far
    // too long is known before it is converted.
    qint64 ascii = 0;
    qint64 escapes = 0;
    for (const char byte : utf8) {
        if (uchar(byte) < kFirstMultiByte) {
            ++ascii;
            escapes += escapeLength(uchar(byte));
        }
    }
    constexpr int kQuotes = 2;
    constexpr int kLongestSequence = 4;
    const qint64 others = utf8.size() - ascii - byteOrderMarkSize(utf8);
    const qint64 least =
        out.size() + kQuotes + ascii + escapes + (others + kLongestSequence - 1) / kLongestSequence;
    if (least > limit)
        return false;

    const QString text = QString::fromUtf8(utf8.constData(), utf8.size());
    qint64 size = out.size() + kQuotes + text.size();
    for (const QChar character : text)
        size += escapeLength(character.unicode());
    if (size > limit)
        return false;

    out.reserve(int(size));
    out += '"';
    for (const QChar character : text) {
        const ushort unit = character.unicode();
        if (const char escape = shortEscape(unit)) {
            out += '\\';
            out += QLatin1Char(escape);
        } else if (unit < kFirstPrintable) {
            constexpr char kHex[] = "0123456789abcdef";
            constexpr int kNibble = 4;
            constexpr ushort kNibbleMask = 0xF;
            out += QLatin1String("\\u00");
            out += QLatin1Char(kHex[unit >> kNibble]);
            out += QLatin1Char(kHex[unit & kNibbleMask]);
        } else {
            out += character;
        }
    }
    out += '"';
    return true;
}

} // namespace tolmar
