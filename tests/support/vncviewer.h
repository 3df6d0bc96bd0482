#pragma once

#include "support/testing.h"

#include <QPoint>
#include <QProcessEnvironment>
#include <QSize>
#include <QTcpSocket>

#include <initializer_list>

namespace test {

/// A real screen for the real `halix`: Qt's VNC platform, on a port of its own, and a viewer that
/// moves its mouse. The shell gets input as from a user, gestures included.
class VncViewer
{
public:
    VncViewer();

    /// What the shell's environment needs to draw on this screen.
    void prepare(QProcessEnvironment &environment) const;
    /// Connects once the shell listens, and reads the screen's size; false when it never does.
    [[nodiscard]] bool connectToShell();
    QSize screenSize() const { return m_size; }
    /// A press and a release of the left button.
    void click(QPoint point);
    /// Presses the keys, X key symbols, in order and releases them in reverse: a chord such as
    /// Ctrl+W.
    void pressChord(std::initializer_list<quint32> keys);

private:
    bool readExactly(char *data, qint64 size);
    void sendPointer(QPoint point, quint8 buttons);
    void sendKey(quint32 key, bool down);

    quint16 m_port = 0;
    QTcpSocket m_socket;
    QSize m_size;
};

} // namespace test
