#pragma once

#include <QFileDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace test {

/// Plays the user of the file dialog that the next call opens.
void inNextFileDialog(const std::function<void(QFileDialog *)> &act);

/// Types the path into that dialog and confirms it, overwriting without being asked.
void chooseInNextFileDialog(const QString &path);

/// Presses the default button of that dialog, as a user does who presses Return without reading.
void acceptNextFileDialog();

/// Plays a user who, for as long as this lives, accepts every modal dialog with its default
/// button, and closes one that is still there after that.
class AcceptingUser
{
public:
    AcceptingUser();
    ~AcceptingUser();
    Q_DISABLE_COPY_MOVE(AcceptingUser)

private:
    QTimer m_timer;
    QList<QPointer<QDialog>> m_pressed;
};

} // namespace test
