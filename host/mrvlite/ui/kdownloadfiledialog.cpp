#include "kdownloadfiledialog.h"

#include "filedialogs.h"
#include "orx/dirs.h"

#include <QMessageBox>
#include <QPointer>

QString KDownloadFileDialog::getExistingDirectory(QWidget *parent, const QString &caption,
                                                  const QString &startFolder,
                                                  QFileDialog::Options options)
{
    const QPointer<QWidget> liveParent(parent);
    while (liveParent == parent) {
        QString folder = mrvlite::getExistingDirectory(parent, caption, startFolder, options);
        if (folder.isEmpty() || checkDownloadLocation(folder, liveParent))
            return folder;
    }
    return {};
}

bool KDownloadFileDialog::checkDownloadLocation(const QString &path, QWidget *parent)
{
    if (!orx::dirs::forbidsDownloadsIn(path))
        return true;

    auto *notice = new QMessageBox(
        QMessageBox::Warning, tr("Choose another folder"),
        tr("Downloads cannot go to\n%1\nIt is the home folder itself, or holds the suite's files, "
           "the system's or your settings. Choose a folder of your documents.")
            .arg(path),
        QMessageBox::Ok, parent);
    notice->setTextFormat(Qt::PlainText);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->exec();
    return false;
}
