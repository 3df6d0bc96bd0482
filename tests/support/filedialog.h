#pragma once

#include <QFileDialog>

#include <functional>

namespace test {

/// Plays the user of the file dialog that the next call opens.
void inNextFileDialog(const std::function<void(QFileDialog *)> &act);

/// Types the path into that dialog and confirms it, overwriting without being asked.
void chooseInNextFileDialog(const QString &path);

} // namespace test
