#pragma once

#include <QString>

#include <functional>

class QObject;
class QUrl;

namespace orx::ksafe {

/// Shows the folder in the desktop's file manager. When the desktop cannot, the words that say so
/// go to the listener of setRefusalListener().
void exploreTo(const QString &folder);

/// Where exploreTo() tells the user that a folder was not shown, and openOnDesktop() that an
/// opener failed that nobody else hears: the shell shows it in its window. Without a listener the
/// words go to the journal only.
void setRefusalListener(std::function<void(const QString &words)> listener);

/// Hands the address to the desktop's opener (`xdg-open`); a local path only when mayOpen() allows
/// it. Empty when the opener started, or the words that tell the user why it was not opened.
///
/// The opener runs on its own, for as long as it takes (some wait for the application to close),
/// and the call does not wait for it. When it then fails, `failed` gets the words (the refusal
/// listener when there is no `failed`), on the GUI thread, unless `context` is gone by then. Call
/// it on the GUI thread.
/// The headless shell starts no opener: its stand-in for the desktop records the address.
QString openOnDesktop(const QUrl &url, const QObject *context = nullptr,
                      std::function<void(const QString &words)> failed = {});

/// Whether the desktop or the suite may be handed the local path on a page's word: a folder, or a
/// file whose type, by its name and by its content, is a document that the suite opens
/// (`documents::editorFor`), a picture or plain text. A web page is none of these, nor is a file
/// that starts as a script or a program does. The execute bit does not count: every file on some
/// disks and shares has it. False for a path that does not exist.
bool mayOpen(const QString &path);

class KProcess
{
public:
    /// Whether the text is an http or https address with a host.
    static bool checkUrl(const QString &url);
};

} // namespace orx::ksafe
