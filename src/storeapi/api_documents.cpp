#include "khalixbexilapi.h"

#include "cloud/kxaipvxsummaryinvoker.h"
#include "common/kbexilutils.h"
#include "common/pageutils.h"
#include "common/replies.h"
#include "common/visiblepaths.h"
#include "folders.h"
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixmainwindow.h"
#include "mrvlite/ui/filedialogs.h"
#include "orx/ksafe.h"

#include <QFileDialog>
#include <QStandardPaths>

namespace {

/// Empty when the arguments name a document that can be opened.
QString documentError(const QVariantMap &args)
{
    const QString path = args.value("name").toString();
    if (args.isEmpty())
        return "param is empty";
    if (path.isEmpty())
        return "param name is empty";
    if (!isSupportedDocument(path))
        return "file is not document";
    if (!QFileInfo::exists(path))
        return "file is not exists";
    return orx::ksafe::mayOpen(path) ? "" : "file is not document";
}

/// Empty when the user cancels.
QString choosePresentation()
{
    auto *dialog = new QFileDialog(
        KHalixApplication::instance()->currentMainWindow(), KHalixBexilAPI::tr("Open"),
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
        KHalixBexilAPI::tr("Presentation Files") + "(*.ppt *.pptx)");
    dialog->setFileMode(QFileDialog::ExistingFile);
    return mrvlite::execFileDialog(dialog).value(0);
}

/// The path is empty when the user chose nothing.
void beautify(const QString &path, const QVariantMap &args)
{
    QVariantMap reportData = args.value("reportData").toMap();
    reportData.insert("act", "select");
    reportData.insert("file_name", path.isEmpty() ? "null" : path);
    if (path.isEmpty()) {
        reportData.insert("upload_status", "cancel");
        KBexilUtils::reportEvent("bexil_serv_func", variantMapToStringHash(reportData));
        return;
    }
    KxAiPvxSummaryInvoker::instance()->invoke(path, args.value("action").toString(),
                                              args.value("origin").toString(), reportData);
}

} // namespace

void KHalixBexilAPI::openDocument(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    if (const QString error = documentError(args); !error.isEmpty())
        setResult(context, errorReply(error));
    else if (KHalixMainWindow *window = KHalixApplication::instance()->currentMainWindow())
        window->notifyOpenFiles({args.value("name").toString()});
}

void KHalixBexilAPI::openDiskFile(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    const bool asFolder = args.value("bFolder").toBool();
    // A folder is shown only where the page may learn of it, and a file that the desktop would run
    // is not there for the page.
    const QString named = args.value("name").toString();
    const QString path = asFolder ? visiblepaths::visiblePath(named) : named;
    const bool exists =
        !path.isEmpty() && QFileInfo::exists(path) && (asFolder || orx::ksafe::mayOpen(path));
    setResult(context, flagText(exists));
    if (!exists)
        return;
    if (asFolder)
        orx::ksafe::exploreTo(toNativeSeparatorsPath(QFileInfo(QDir::cleanPath(path)).path()));
    else
        openDownloadedFile(path, /*openAsFile=*/true, /*force=*/true);
}

void KHalixBexilAPI::openAiPvxBeautify(KxWebViewJSContext &context)
{
    if (!KxAiPvxSummaryInvoker::instance()->isCompatible()) {
        setResult(context, errorReply("kaipvx plugin not compatible."));
        return;
    }
    const QVariantMap args = parseContextArgs(context);
    if (args.value("action").toString().isEmpty()) {
        setResult(context, errorReply("json no action param"));
        return;
    }
    setResult(context, flagText(true));
    // The page may close while the dialog is open, so nothing after this uses the object.
    beautify(choosePresentation(), args);
}
