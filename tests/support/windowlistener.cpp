// Stands for a program with a message window:  windowlistener CLASS TITLE [hang-up]
// Prints "ready", then the kind and the bytes of one message, and takes it unless told to hang up.

#include "os/messagewindow.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>

#include <iostream>

int main(int argc, char **argv)
{
    constexpr int kPatienceMs = 60000;

    const QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QLocalServer server;
    if (!server.listen(os::MessageWindow::address(arguments.value(1), arguments.value(2))))
        return EXIT_FAILURE;
    std::cout << "ready" << std::endl;
    if (!server.waitForNewConnection(kPatienceMs))
        return EXIT_FAILURE;

    QLocalSocket *sender = server.nextPendingConnection();
    QDataStream stream(sender);
    quint64 kind = 0;
    QByteArray data;
    do {
        if (!sender->waitForReadyRead(kPatienceMs))
            return EXIT_FAILURE;
        stream.startTransaction();
        stream >> kind >> data;
    } while (!stream.commitTransaction());

    if (arguments.value(3) != "hang-up") {
        sender->putChar(1);
        sender->flush();
    }
    std::cout << kind << '\n' << data.toStdString() << std::endl;
    return EXIT_SUCCESS;
}
