#include "json.h"

#include <QSet>
#include <QString>

#include <algorithm>
#include <cctype>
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

} // namespace tolmar
