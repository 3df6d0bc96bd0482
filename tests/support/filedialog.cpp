/*
 * Answers modal dialogs from timers, because the call that opens one blocks in an event loop of
 * its own and only events still reach it. While a user is played, the application's own dismissal
 * of dialogs is off, and it is turned on again afterwards. The helpers for a single dialog build
 * on inNextFileDialog(), while AcceptingUser polls with its own timer until it is destroyed.
 */
#include "filedialog.h"

#include "mrvlite/app/kcoreapplication.h"
#include "support/testing.h"

#include <QLineEdit>
#include <QPushButton>

namespace test {
namespace {

/// False when the dialog has none.
bool pressDefaultButton(QDialog *dialog)
{
    const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    const auto found = std::find_if(buttons.begin(), buttons.end(), [](const QPushButton *button) {
        return button->isDefault() && button->isVisible() && button->isEnabled();
    });
    if (found == buttons.end())
        return false;
    (*found)->click();
    return true;
}

} // namespace

void inNextFileDialog(const std::function<void(QFileDialog *)> &act)
{
    KCoreApplication::instance()->setDismissesDialogs(false);
    auto *timer = new QTimer(KCoreApplication::instance());
    // Ticks until the active modal widget is a file dialog; a modal dialog of another type is
    // passed over.
    timer->callOnTimeout([timer, act] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            // Stopped first, so that an event loop started by act cannot lead to a second run.
            timer->stop();
            KCoreApplication::instance()->setDismissesDialogs(true);
            act(dialog);
        }
    });
    timer->start(1);
}

void chooseInNextFileDialog(const QString &path)
{
    inNextFileDialog([path](QFileDialog *dialog) {
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText(path);
        // QFileDialog makes accept() protected, so the call goes through the base class, where it
        // is public and virtual.
        static_cast<QDialog *>(dialog)->accept();
    });
}

void acceptNextFileDialog()
{
    inNextFileDialog([](QFileDialog *dialog) {
        if (!pressDefaultButton(dialog))
            ADD_FAILURE() << "The dialog has no default button";
    });
}

AcceptingUser::AcceptingUser()
{
    KCoreApplication::instance()->setDismissesDialogs(false);
    m_timer.callOnTimeout([this] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Return did nothing there, or it came back after a question: the user gives up.
        if (m_pressed.contains(dialog) || !pressDefaultButton(dialog))
            return dialog->reject();
        m_pressed.append(dialog);
    });
    m_timer.start(1);
}

AcceptingUser::~AcceptingUser()
{
    KCoreApplication::instance()->setDismissesDialogs(true);
}

} // namespace test
