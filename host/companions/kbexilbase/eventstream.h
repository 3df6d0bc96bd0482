#pragma once

#include <QList>
#include <QVariantMap>

/// Reads a "text/event-stream" that arrives in pieces of any size.
class EventStream
{
public:
    /// The events that these bytes complete, each as {"event", "data", "id"}.
    QList<QVariantMap> feed(const QByteArray &bytes);
    /// The bytes held for the event that has not ended yet, its texts as UTF-16.
    qint64 pendingSize() const { return m_line.size() + m_dataSize; }

private:
    void takeField(const QByteArray &line);

    QByteArray m_line;
    bool m_afterCarriageReturn = false;
    bool m_atStart = true;
    QString m_type;
    QStringList m_data;
    qint64 m_dataSize = 0;
    QString m_lastId;
};
