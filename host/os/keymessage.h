#pragma once

class QObject;

namespace os {

enum class KeyMessage { Down = 0x0100, Up = 0x0101 };

/// Delivers a key to a window at once, with the modifiers that the user is holding.
void sendKeyMessage(QObject *window, KeyMessage message, int key);

} // namespace os
