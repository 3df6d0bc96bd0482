#include "keymessage.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace os {

void sendKeyMessage(QObject *window, KeyMessage message, int key)
{
    QKeyEvent event(message == KeyMessage::Down ? QEvent::KeyPress : QEvent::KeyRelease, key,
                    QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(window, &event);
}

} // namespace os
