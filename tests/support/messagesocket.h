#pragma once

#include <QByteArray>
#include <QString>

namespace test {

/// Connects a socket, made beforehand, to a message window's address: a name in the abstract
/// namespace, after the address's first character.
bool connectToMessageWindow(int socket, const QString &address);

/// What a message window takes: the kind and the size of the data, big-endian, then the data. A
/// header alone may announce any size.
QByteArray messageHeader(quint64 kind, quint32 size);
QByteArray message(quint64 kind, const QByteArray &data);

} // namespace test
