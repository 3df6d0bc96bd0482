#include "filedialogs.h"

#include <QPointer>

#include <climits>

namespace mrvlite {

QStringList execFileDialog(QFileDialog *dialog)
{
    const QPointer<QFileDialog> guard(dialog);
    const bool accepted = dialog->exec() == QDialog::Accepted && guard;
    const QStringList paths = accepted ? guard->selectedFiles() : QStringList();
    delete guard;
    return paths;
}

QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &startFolder,
                             QFileDialog::Options options)
{
    // A page names the start folder, and the dialog takes minutes over an absurdly long one.
    auto *dialog =
        new QFileDialog(parent, caption, startFolder.size() < PATH_MAX ? startFolder : QString());
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOptions(options);
    return execFileDialog(dialog).value(0);
}

} // namespace mrvlite
