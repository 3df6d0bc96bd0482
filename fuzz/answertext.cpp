// The texts of a page's answers that are made from a body: the check that takes a JSON body as the
// server sent it, held against Qt's parser (which takes more), and the writer of a body as a JSON
// string, whose text Qt's parser must read back as the body's text, within the writer's limit and
// not past it.
//
// Input: a byte that gives the writer's limit in 255ths of what the text needs, then the body.

#include "support/fuzzing.h"
#include "tolmar/json.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

/// Whether the number that ends at `end` is beyond a double's range, which JSON does not bound but
/// Qt refuses.
bool isBeyondADouble(const QByteArray &json, int end)
{
    int start = end;
    while (start > 0 && json[start - 1] != '\0' && std::strchr("0123456789+-.eE", json[start - 1]))
        --start;
    errno = 0;
    std::strtod(json.mid(start, end - start).toStdString().c_str(), nullptr);
    return errno == ERANGE;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    fuzz::Input input(fuzz::bytesOf(data, size));
    const quint8 share = input.takeByte();
    const QByteArray body = input.rest();

    if (const std::optional<int> begin = tolmar::filledJsonContainer(body)) {
        // Not Qt's parser itself, which loses memory where an object names a key twice: its
        // guard refuses those at the string of the repeated key.
        const QByteArray json = body.mid(*begin);
        QJsonParseError error;
        const QJsonDocument document = tolmar::parseJson(json, &error);
        const bool repeatsAKey =
            error.error == QJsonParseError::IllegalValue && json.mid(error.offset).startsWith('"');
        const bool beyondADouble =
            error.error == QJsonParseError::IllegalNumber && isBeyondADouble(json, error.offset);
        FUZZ_CHECK(error.error == QJsonParseError::NoError || repeatsAKey || beyondADouble);
        FUZZ_CHECK(error.error != QJsonParseError::NoError || !document.object().isEmpty()
                   || !document.array().isEmpty());
    }

    QString text = "[";
    FUZZ_CHECK(tolmar::appendJsonString(text, body, std::numeric_limits<int>::max()));
    const QJsonArray parsed = QJsonDocument::fromJson((text + ']').toUtf8()).array();
    FUZZ_CHECK(parsed.size() == 1);
    // Qt's parser drops a U+FEFF within a string, which a page's own parser keeps.
    const QChar kByteOrderMark(0xFEFF);
    FUZZ_CHECK(parsed.at(0).toString().remove(kByteOrderMark)
               == QString::fromUtf8(body.constData(), body.size()).remove(kByteOrderMark));

    constexpr int kWhole = 255;
    const int limit = int(qint64(text.size()) * share / kWhole);
    QString limited = "[";
    const bool fits = text.size() <= limit;
    FUZZ_CHECK(tolmar::appendJsonString(limited, body, limit) == fits);
    FUZZ_CHECK(limited == (fits ? text : QString("[")));
    return 0;
}
