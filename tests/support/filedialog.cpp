#include "filedialog.h"

#include "mrvlite/app/kcoreapplication.h"

#include <QLineEdit>
#include <QTimer>

namespace test {

void inNextFileDialog(const std::function<void(QFileDialog *)> &act)
{
    KCoreApplication::instance()->setDismissesDialogs(false);
    auto *timer = new QTimer(KCoreApplication::instance());
    timer->callOnTimeout([timer, act] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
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
        static_cast<QDialog *>(dialog)->accept();
    });
}

} // namespace test
