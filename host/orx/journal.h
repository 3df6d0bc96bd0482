#pragma once

#include <QJsonObject>
#include <QString>

/// The profile's "journal.jsonl": one flushed line for each thing that happened. Safe on any thread
/// and between processes. Cookies and keys must never be handed to it.
namespace orx::journal {

void log(const QString &tag, const QString &level, const QString &text);
void event(const QString &name, const QJsonObject &data);
void action(const QString &operation, const QJsonObject &data = {});

QString filePath();

} // namespace orx::journal
