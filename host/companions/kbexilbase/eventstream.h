#pragma once

#include <QList>
#include <QVariantMap>

/// Reads a "text/event-stream" that arrives in pieces of any size.
class EventStream
{
public:
    /// The events that these bytes complete, each as {"event", "data", "id"}.
    QList<QVariantMap> feed(const QByteArray &bytes);

private:
    void takeField(const QByteArray &line);

    QByteArray m_line;
    bool m_afterCarriageReturn = false;
    bool m_atStart = true;
    QString m_type;
    QStringList m_data;
    QString m_lastId;
};
