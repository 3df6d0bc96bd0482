#include "khalixbexillibrarypagejsapi.h"

#include "common/companions.h"
#include "common/onlinefontfolder.h"
#include "common/pageutils.h"
#include "khalixium/khalixmainwindow.h"
#include "mrvlite/util/jsonhelper.h"
#include "mrvlite/util/kccpluginssettings.h"
#include "orx/ksafe.h"
#include "storeapi/documentwindow.h"
#include "storeapi/templateediting.h"

#include <QDateTime>
#include <QFileInfo>
#include <QUuid>
#include <tuple>

namespace {

constexpr int kDocumentAddedMaxIntervalMs = 15000;

kbexil::CustomProps documentProperties(QVariantMap requested)
{
    // A web context is not for the file.
    const QString temporary = "MRVBexilFrontendTemp";
    if (requested.value(temporary).toMap().contains("webContextJsonData"))
        requested.remove(temporary);
    requested.insert("TemperatoryDocUUID", QUuid::createUuid().toString(QUuid::WithoutBraces));
    return valuesAsText(requested);
}

/// Tells the store core that the document which is about to appear came from the library. Without
/// the record the document still opens; the store core only takes it for one of the user's own.
void recordDocumentAdded()
{
    const QVariantMap record{{"entryName", "knewdocs_theme_template"},
                             {"triggerTimeMs", QDateTime::currentMSecsSinceEpoch()},
                             {"maxIntervalMs", kDocumentAddedMaxIntervalMs},
                             {"isDirtyDoc", true}};
    std::ignore = KCCPluginsSettings().store("kbexilcore/ondocumentadded",
                                             JsonHelper::variantMapSerialize(record));
}

void syncFontList(const QString &name)
{
    IKBexilCoreLite *core = getBexilCoreLite();
    if (!core)
        return;
    const auto base64 = [](const QString &text) { return QString(text.toUtf8().toBase64()); };
    const QString action = "syncFontList";
    const QVariantMap info{{"name", base64(name)}, {"fontFile", base64(onlineFontFilePath(name))}};
    const QVariantMap message{{"action", action}, {"module", "BexilLibrary"}, {"info", info}};
    QMetaObject::invokeMethod(core, "BroadcastMessage", Qt::QueuedConnection,
                              Q_ARG(QString, action), Q_ARG(QVariantMap, message));
}

} // namespace

void KHalixBexilLibraryPageJSAPI::setupDocumentWebContext(KDownloadInfo *task, const QString &path,
                                                          const std::function<void()> &onReady)
{
    const bool force = task->options().forceOpen;
    const auto open = [this, force, onReady](const QString &file) {
        onReady();
        openDownloadedFile(file, true, force);
    };
    if (const QVariantMap &requested = task->options().customProps; requested.isEmpty()) {
        task->finish();
        open(path);
    } else {
        editAndFinishTask(task, {path, "khalixthirdapp", documentProperties(requested)}, this,
                          open);
    }
}

void KHalixBexilLibraryPageJSAPI::openReusedFile(const QString &path,
                                                 const TemplateOpenOptions &options,
                                                 const std::function<void()> &onReady)
{
    const bool force = options.forceOpen;
    const auto open = [this, force, onReady](const QString &file) {
        onReady();
        openDownloadedFile(file, true, force);
    };
    if (options.customProps.isEmpty())
        open(path);
    else
        editTemplate({path, "khalixbexillibrary", valuesAsText(options.customProps)}, this, open);
}

void KHalixBexilLibraryPageJSAPI::openDownloadedFile(const QString &path, bool openAsFile,
                                                     bool force)
{
    KHalixMainWindow *window = force ? mainWindowForDocument(path) : nullptr;
    if (!window)
        return;
    if (openAsFile)
        window->notifyOpenFiles({path});
    else
        window->notifyNewFiles({path});

    recordDocumentAdded();
    for (const QString &name : std::exchange(m_pendingFontNames, {}))
        syncFontList(name);

    // The host names a document's tab after its file.
    placeTabAfterCurrent(nullptr, QFileInfo(path).fileName());
    reportDocumentCreated();
}

void KHalixBexilLibraryPageJSAPI::openMallAITemplate(KxWebViewJSContext &context)
{
    const QString path = parseContextArgs(context).value("name").toString();
    const bool canOpen = QFileInfo(path).isFile() && orx::ksafe::mayOpen(path);
    if (canOpen)
        openDownloadedFile(path, false, true);
    setResult(context, QString::number(canOpen));
}
