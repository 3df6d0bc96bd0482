#pragma once

#include <QFileDialog>

// QFileDialog's static functions keep their dialog on the stack, and crash when its parent is
// deleted meanwhile. Here that counts as cancelling.
namespace mrvlite {

/// Runs the dialog modally and deletes it. The chosen paths; none when cancelled.
QStringList execFileDialog(QFileDialog *dialog);

/// Empty when cancelled.
QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &startFolder,
                             QFileDialog::Options options);

} // namespace mrvlite
