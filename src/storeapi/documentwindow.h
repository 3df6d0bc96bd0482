#pragma once

#include <QString>

class KHalixMainWindow;

/// The main window in which a downloaded file is to open; null when the file is no document of the
/// suite, or there is no window.
KHalixMainWindow *mainWindowForDocument(const QString &path);

/// Tells the host that the store brought about a document.
void reportDocumentCreated();
