/*
 * Feeds server-sent event text to EventStream as raw bytes and compares the events, turned into
 * JSON, with those the stream should give. One test repeats this for each cut of the same bytes
 * into two pieces; the other looks at byte order marks and ids.
 */
#include "companions/kbexilbase/eventstream.h"
#include "support/testing.h"

TEST(EventStream, GivesTheSameEventsWhereverTheBytesAreCut)
{
    // CRLF, CR and LF line ends are mixed, so some cuts fall between a CR and its LF, inside the
    // mark or inside é. An event without data and one without its closing blank line must give
    // nothing.
    const QByteArray bytes = "\xEF\xBB\xBF"
                             "data: é\r\ndata:  two\r\n\r\n"
                             ": comment\nevent: unused\n\n"
                             "id: 7\revent: word\rdata\r\r"
                             "data:a:b\n\n"
                             "data: unfinished\n";
    // One space after the colon is dropped, so "data:  two" gives " two"; the id 7 carries over to
    // the last event.
    const QJsonValue expected = test::json(R"([{"event": "message", "data": "é\n two", "id": ""},
                                               {"event": "word", "data": "", "id": "7"},
                                               {"event": "message", "data": "a:b", "id": "7"}])");
    for (int cut = 0; cut < bytes.size(); ++cut) {
        EventStream stream;
        QJsonArray events;
        for (const QByteArray &piece : {bytes.left(cut), bytes.mid(cut)}) {
            for (const QVariantMap &event : stream.feed(piece))
                events.append(QJsonObject::fromVariantMap(event));
        }
        EXPECT_EQ(QJsonValue(events), expected) << "cut at " << cut;
    }
}

TEST(EventStream, TakesOnlyTheFirstByteOrderMarkAndNoIdWithANull)
{
    const QByteArray mark = "\xEF\xBB\xBF";
    // The second mark becomes part of the field name, so "a" is no data. The explicit length 7
    // keeps the null in the id line.
    const QByteArray bytes = mark + mark + "data: a\n\n" + QByteArray("id: 1\0\n", 7)
                             + "data: b\n\n" + mark + "data: c\n\nid: 2\ndata: d\n\n";
    QJsonArray events;
    for (const QVariantMap &event : EventStream().feed(bytes))
        events.append(QJsonObject::fromVariantMap(event));
    EXPECT_EQ(QJsonValue(events), test::json(R"([{"event": "message", "data": "b", "id": ""},
                                                 {"event": "message", "data": "d", "id": "2"}])"));
}
