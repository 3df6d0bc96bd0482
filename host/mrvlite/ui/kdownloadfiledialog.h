#pragma once

#include <QCoreApplication>
#include <QFileDialog>

/// Choosing where downloads go, within what the host allows (orx::dirs::forbidsDownloadsIn).
/// Both functions may run a modal dialog.
class KDownloadFileDialog
{
    Q_DECLARE_TR_FUNCTIONS(KDownloadFileDialog)

public:
    KDownloadFileDialog() = delete;

    /// As QFileDialog's, but asks again while the choice is forbidden. Empty when cancelled.
    static QString getExistingDirectory(QWidget *parent, const QString &caption,
                                        const QString &startFolder, QFileDialog::Options options);

    /// Whether a download may go to this file or folder. Tells the user when it may not.
    static bool checkDownloadLocation(const QString &path, QWidget *parent);
};
