#include "ksafe.h"

#include "documents.h"
#include "journal.h"
#include "product.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace orx::ksafe {
namespace {

bool isSuiteDocument(const QStringList &suffixes)
{
    return std::any_of(suffixes.begin(), suffixes.end(), [](const QString &suffix) {
        return documents::editorFor(suffix) != documents::Editor::None;
    });
}

/// Text that the desktop shows as it stands. Web pages, launchers, scripts and JSON's parent type
/// derive from text too, so a type is plain text only by its own name.
bool isPlainText(const QMimeType &type)
{
    static const QStringList texts{"text/plain", "text/csv", "text/tab-separated-values",
                                   "application/json"};
    return texts.contains(type.name());
}

/// SVG and EPS pictures are text that a browser or an interpreter runs.
bool isPicture(const QMimeType &type)
{
    return type.name().startsWith("image/") && !type.inherits("text/plain");
}

/// A document that the suite opens, a PDF, a picture or plain text.
bool isOpenableType(const QMimeType &type, const QStringList &suffixes)
{
    return isSuiteDocument(suffixes) || isPicture(type) || isPlainText(type);
}

/// What a document of the suite may be made of when its content says no more: an archive or a
/// compound file (the office formats), or bytes of no known kind (the suite's own formats).
bool isDocumentForm(const QMimeType &type)
{
    static const QStringList forms{"application/zip", "application/x-ole-storage",
                                   "application/octet-stream"};
    return forms.contains(type.name());
}

/// What the content of a text file is taken for often rests on its first characters ("%" makes
/// MATLAB, "\begin" TeX): text of any kind will do, but for a web page or a script.
bool readsAsText(const QMimeType &type)
{
    return type.name().startsWith("text/") && type.name() != "text/html"
           && !type.inherits("application/x-executable");
}

bool contentFits(const QMimeType &byContent, const QStringList &suffix)
{
    return isOpenableType(byContent, byContent.suffixes()) || readsAsText(byContent)
           || (isSuiteDocument(suffix) && isDocumentForm(byContent))
           || byContent.name() == "application/x-zerosize";
}

/// Whatever its type, a file that starts so is run by the system.
bool startsLikeAProgram(const QString &path)
{
    QFile file(path);
    const QByteArray start = file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
    return start.startsWith("#!")
           || start
                  == "\x7f"
                     "ELF";
}

std::function<void(const QString &)> &refusalListener()
{
    static std::function<void(const QString &)> listener;
    return listener;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("orx::ksafe", text);
}

/// Empty, or why the desktop is not handed the path.
QString refusal(const QString &path)
{
    const QString name = QDir::toNativeSeparators(path);
    if (!QFileInfo::exists(path))
        return tr("%1 is not there any more.").arg(name);
    if (!mayOpen(path))
        return tr("%1 is not opened from here, because of its type.").arg(name);
    return {};
}

void tell(const QString &words)
{
    journal::log("ksafe", "warning", words);
    if (refusalListener())
        refusalListener()(words);
}

/// Why the desktop did not open the address that it was handed.
QString cannotOpen(const QUrl &url)
{
    if (!url.isLocalFile())
        return tr("No application on this desktop opens %1.").arg(url.toDisplayString());
    const QString path = QDir::toNativeSeparators(url.toLocalFile());
    if (QFileInfo(url.toLocalFile()).isDir())
        return tr("No application on this desktop shows the folder %1.").arg(path);
    return tr("No application on this desktop opens %1.").arg(path);
}

/// Starts the desktop's opener on the address; false when there is none. The opener says by its
/// exit status whether it found an application (3 and 4 say that it did not), so `failed` hears of
/// any other end than 0. The process belongs to the application rather than to `context`: closing
/// the page that asked must not end an opener that waits for its application to close.
bool startOpener(const QUrl &url, const QObject *context, const std::function<void()> &failed)
{
    const QString opener = QStandardPaths::findExecutable("xdg-open");
    if (opener.isEmpty())
        return false;
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());

    const auto finished = qOverload<int, QProcess::ExitStatus>(&QProcess::finished);
    // A process that failed to start never finishes.
    const auto failedToStart = [](QProcess::ProcessError error) {
        return error == QProcess::FailedToStart;
    };
    QObject::connect(process, finished, process, &QObject::deleteLater);
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, failedToStart](auto error) {
                         if (failedToStart(error))
                             process->deleteLater();
                     });
    QObject::connect(process, finished, context, [failed](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0)
            failed();
    });
    QObject::connect(process, &QProcess::errorOccurred, context,
                     [failed, failedToStart](auto error) {
                         if (failedToStart(error))
                             failed();
                     });
    process->start(opener, {url.toString(QUrl::FullyEncoded)});
    return true;
}

} // namespace

void exploreTo(const QString &folder)
{
    journal::action("exploreTo", {{"path", folder}});
    if (product::isHalixShelllessMode())
        return;
    // The desktop would open, or even run, anything that is not a folder.
    if (const QFileInfo file(folder); file.exists() && !file.isDir())
        tell(tr("%1 is not a folder that can be shown.").arg(QDir::toNativeSeparators(folder)));
    else if (const QString problem = openOnDesktop(QUrl::fromLocalFile(folder)); !problem.isEmpty())
        tell(problem);
}

void setRefusalListener(std::function<void(const QString &)> listener)
{
    refusalListener() = std::move(listener);
}

QString openOnDesktop(const QUrl &url, const QObject *context,
                      std::function<void(const QString &)> failed)
{
    if (url.isLocalFile()) {
        if (const QString problem = refusal(url.toLocalFile()); !problem.isEmpty())
            return problem;
    }
    // The headless shell's handlers of QDesktopServices stand in for the desktop.
    if (product::isHalixShelllessMode())
        return QDesktopServices::openUrl(url) ? QString() : cannotOpen(url);

    const QObject *listener = context ? context : QCoreApplication::instance();
    const auto report = [url, failed = std::move(failed)] {
        const QString words = cannotOpen(url);
        if (failed)
            failed(words);
        else
            tell(words);
    };
    return startOpener(url, listener, report) ? QString() : cannotOpen(url);
}

bool mayOpen(const QString &path)
{
    const QFileInfo file(path);
    if (file.isDir())
        return true;
    if (!file.isFile() || startsLikeAProgram(path))
        return false;
    const QMimeDatabase types;
    const QStringList suffix{file.suffix()};
    return isOpenableType(types.mimeTypeForFile(file, QMimeDatabase::MatchExtension), suffix)
           && contentFits(types.mimeTypeForFile(file, QMimeDatabase::MatchContent), suffix);
}

bool KProcess::checkUrl(const QString &url)
{
    const QUrl parsed(url);
    return parsed.isValid() && !parsed.host().isEmpty()
           && (parsed.scheme() == "http" || parsed.scheme() == "https");
}

} // namespace orx::ksafe
