#include "kbexilcommonjsapi.h"

#include "common/companions.h"
#include "common/kbexilutils.h"
#include "common/moduleidentity.h"
#include "common/monitoring.h"
#include "handlers/kbexilcommonutilhandler.h"
#include "handlers/kbexiljsutilhandler.h"
#include "handlers/kxbexilresourcehandler.h"
#include "kbexilcommonhttpaccess.h"
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixmainwindow.h"
#include "mrvlite/cloud/kcloudsvrproxy.h"
#include "mrvlite/util/ancestors.h"
#include "mrvlite/util/kxloggerlite.h"
#include "mrvlite/web/kxwebviewcontainer.h"

#include <QSet>

namespace {

/// A page's line in the journal, the shell's only record, which keeps only so many bytes: enough
/// for any message, and a page's whole minute of them is a small part of it.
constexpr int kMaxPageLogLine = 4096;
constexpr int kMaxPageLogLinesPerMinute = 60;
constexpr qint64 kMinuteMs = 60000;

QString cutPageLine(const QString &text)
{
    if (text.size() <= kMaxPageLogLine)
        return text;
    return text.left(kMaxPageLogLine) + QString("… (cut from %1 characters)").arg(text.size());
}

} // namespace

KBexilCommonJsApi::KBexilCommonJsApi(KxWebViewJsApiRunner *container, QWidget *hostWidget)
    : KxCommonJsApi(container)
    , m_hostWidget(hostWidget)
{
    KHalixApplication *application = KHalixApplication::instance();
    if (const KCloudSvrProxy *proxy = application ? application->cloudSvrProxy() : nullptr)
        connect(proxy, &KCloudSvrProxy::userInfoChange, this, &KBexilCommonJsApi::onUserInfoChange);
    subscribeToResourceDownloads();
}

KBexilCommonJsApi::~KBexilCommonJsApi()
{
    // Before the network access manager, which owns their replies.
    qDeleteAll(findChildren<KBexilCommonHttpAccess *>(QString(), Qt::FindDirectChildrenOnly));
}

void KBexilCommonJsApi::init()
{
    IKBexilCoreLite *core = getBexilCoreLite();
    if (IKBexilShellThemeStyleHelper *helper = core ? core->shellThemeStyleHelper() : nullptr)
        helper->registerModule(getModuleName(), getRegistryInfo());
    KxCommonJsApi::init();
}

void KBexilCommonJsApi::initHandlers()
{
    KxCommonJsApi::initHandlers();
    setHandler("common.bexilresource", new KxBexilResourceHandler(this));
    setHandler("bexil.util", new KBexilJsUtilHandler(this));
    setHandler("common.util", new KBexilCommonUtilHandler(this));

    if (IKBexilCoreLite *core = getBexilCoreLite()) {
        for (const char *name :
             {"common.payment", "common.event", "common.plugin", "bexil.halix.ai"})
            setHandler(name, core->createJsHandler(name, this));
    }
}

QWidget *KBexilCommonJsApi::getParentWidget()
{
    return KHalixApplication::findRelativeHalixMainWindow(this);
}

mrvlite::KxCommonWebDialog *KBexilCommonJsApi::createWebDialog(QWidget * /*parent*/, int /*width*/,
                                                               int /*height*/, bool /*modal*/,
                                                               bool /*resizable*/)
{
    return nullptr;
}

QString KBexilCommonJsApi::getLocalStoragePath()
{
    return KBexilUtils::getLocalStorageDbPath(GetSelfModuleName());
}

QString KBexilCommonJsApi::getModuleVersion() const
{
    return GetSelfModuleVersion();
}

void KBexilCommonJsApi::CallbackToJS(const QString &name, const QString &text, bool /*flag*/)
{
    callbackToJS(name, text);
}

void KBexilCommonJsApi::writeLogInfo(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    const QString text = args.value("text").toString();
    if (text.isEmpty())
        return;
    writePageLogLine(kLogTag, "--XX jscall XX-- " + text,
                     args.value("level").toString() == "error");
}

void KBexilCommonJsApi::writePageLogLine(const QString &tag, const QString &text, bool isError)
{
    if (!m_pageLogMinute.isValid() || m_pageLogMinute.hasExpired(kMinuteMs)) {
        m_pageLogMinute.start();
        m_pageLogLines = 0;
    }
    ++m_pageLogLines;
    if (m_pageLogLines == kMaxPageLogLinesPerMinute + 1)
        KxLoggerLite::writeWarning(tag, "the page writes too much; the rest of this minute's "
                                        "lines are dropped");
    if (m_pageLogLines > kMaxPageLogLinesPerMinute)
        return;
    (isError ? KxLoggerLite::writeError : KxLoggerLite::writeInfo)(tag, cutPageLine(text));
}

void KBexilCommonJsApi::reportLegacyWebApiUse()
{
    const auto *browser = mrvlite::findAncestor<KxWebViewContainer>(this);
    if (!browser)
        return;
    static QSet<QString> reportedUrls;
    const QString url = browser->url().toString();
    if (reportedUrls.contains(url))
        return;
    reportedUrls.insert(url);

    SREMonitorRecord record;
    record.module = "bexil_legacy_web_api";
    record.operation = "getUserAccountInfoState";
    record.details = {{"web_version", "web1"}, {"url", url}};
    postMonitorRecord(record);
}
