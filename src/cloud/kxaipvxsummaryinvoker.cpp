/*
 * Passes a request as JSON to another program's window, looking for that window until it appears.
 * invoke() stores the request and queues a first search; onWaitForHwndTimeOut() then either sends
 * the request, arms the timer for another search, or gives up. The request lives in members and
 * not in the queued call, so a newer one simply replaces it. m_lastOpenData is emptied when a
 * request ends, whatever its outcome.
 */
#include "kxaipvxsummaryinvoker.h"

#include "common/kbexilutils.h"
#include "common/moduleidentity.h"
#include "common/pageutils.h"
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixmainwindow.h"
#include "mrvlite/util/jsonhelper.h"
#include "mrvlite/util/kxloggerlite.h"
#include "orx/ksafe.h"
#include "orx/settings.h"
#include "os/messagewindow.h"

#include <QFile>
#include <QFileInfo>

#include <tuple>

using namespace std::chrono_literals;

namespace {

constexpr char kWindowClass[] = "KxAiPvxMsgWndClass_Summary";
constexpr char kWindowTitle[] = "KxAiPvxMsgWnd_Summary";
/// Holds the path of one of the add-on's files.
constexpr char kCompatibleKey[] = "kaipvx/bexil/AiPvxSummaryCompatible";

constexpr quint64 kRequestMessage = 2;
constexpr auto kSendTimeout = 1000ms;
constexpr auto kSearchInterval = 200ms;
// The retries follow a first search that is made at once, so there are up to 151 searches, over
// 150 intervals of 200 ms, or about 30 seconds.
constexpr int kMaxRetries = 150;

} // namespace

KxAiPvxSummaryInvoker::KxAiPvxSummaryInvoker()
{
    // Single shot, because each search decides for itself whether another one follows.
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setTimerType(Qt::PreciseTimer);
    m_searchTimer.setInterval(kSearchInterval);
    connect(&m_searchTimer, &QTimer::timeout, this, &KxAiPvxSummaryInvoker::onWaitForHwndTimeOut);
}

KxAiPvxSummaryInvoker *KxAiPvxSummaryInvoker::instance()
{
    static KxAiPvxSummaryInvoker invoker;
    return &invoker;
}

bool KxAiPvxSummaryInvoker::isCompatible() const
{
    // Evaluated at the first call and then kept, so a setting that clearCompatible() empties later
    // does not change the answer in this process.
    static const bool compatible =
        QFile::exists(orx::KPluginsSettings().value(kCompatibleKey).toString());
    return compatible;
}

QStringList KxAiPvxSummaryInvoker::supportInterfaces() const
{
    return {"AiPvxMoreDesign", "AiPvxFullTextBeautify"};
}

void KxAiPvxSummaryInvoker::invoke(const QString &filePath, const QString &action,
                                   const QString &origin, const QVariantMap &reportData)
{
    // Like every file handed to the suite, though the user picked it: the dialog takes any name.
    if (!QFileInfo(filePath).isFile() || !orx::ksafe::mayOpen(filePath))
        return;
    // The request goes on to the add-on even when there is no main window to open the file in.
    if (KHalixMainWindow *window = KHalixApplication::instance()->currentMainWindow())
        window->notifyOpenFiles({filePath});

    const QVariantMap request{
        {"filePath", filePath}, {"action", action}, {"reportData", reportData}, {"origin", origin}};
    m_reportData = reportData;
    m_lastOpenData = JsonHelper::variantMapSerialize(request).toUtf8();
    m_dataTimeOutCntLeft = kMaxRetries;
    // The new request starts the chain afresh on the next turn; an older request's chain ends.
    m_searchTimer.stop();
    // Queues a search only if none is queued. Two calls in the same turn of the event loop thus
    // lead to one search, which sends the second call's request.
    if (!std::exchange(m_isSearchQueued, true)) {
        QMetaObject::invokeMethod(this, &KxAiPvxSummaryInvoker::onWaitForHwndTimeOut,
                                  Qt::QueuedConnection);
    }
}

void KxAiPvxSummaryInvoker::onWaitForHwndTimeOut()
{
    // Cleared before anything else, so that an invoke() from here on can queue a search of its
    // own.
    m_isSearchQueued = false;
    m_searchTimer.stop();
    if (m_lastOpenData.isEmpty())
        return;
    if (const auto window = os::MessageWindow::find(kWindowClass, kWindowTitle)) {
        send(*window);
    } else if (m_dataTimeOutCntLeft > 0) {
        searchAgainLater();
    } else {
        // Logged before giveUp(), which empties the data that the log line contains.
        log("Failed");
        giveUp();
        clearCompatible();
    }
}

void KxAiPvxSummaryInvoker::send(os::MessageWindow &window)
{
    const QStringList target{"target:", QString::number(window.handle())};
    // Once the window is found the searching is over: a send that fails or times out is not
    // repeated.
    m_dataTimeOutCntLeft = 0;
    switch (window.sendCopyData(kRequestMessage, m_lastOpenData, kSendTimeout)) {
    case os::SendResult::Delivered:
        log("Success", target);
        m_lastOpenData.clear();
        break;
    // The window exists but did not answer within a second. This counts against the add-on, just
    // like a window that never appeared.
    case os::SendResult::TimedOut:
        giveUp();
        clearCompatible();
        break;
    case os::SendResult::Failed:
        // A window that has just closed says nothing about the add-on's compatibility.
        log("Failed", target);
        giveUp();
        break;
    }
}

void KxAiPvxSummaryInvoker::searchAgainLater()
{
    --m_dataTimeOutCntLeft;
    m_searchTimer.start();
    log("TimeOut", {"m_dataTimeOutCntLeft", QString::number(m_dataTimeOutCntLeft)});
}

void KxAiPvxSummaryInvoker::giveUp()
{
    // The report is made from m_reportData, so it must come before the clearing.
    reportFail();
    m_lastOpenData.clear();
    m_reportData.clear();
}

void KxAiPvxSummaryInvoker::reportFail()
{
    // A request that came without report data fails without an event.
    if (m_reportData.isEmpty())
        return;
    m_reportData.insert("upload_status", "fail");
    KBexilUtils::reportEvent("bexil_serv_func", variantMapToStringHash(m_reportData));
}

void KxAiPvxSummaryInvoker::clearCompatible()
{
    // Kept or not, the hand-off is over; one that is not kept is only tried again.
    std::ignore = orx::KPluginsSettings().store(kCompatibleKey, "");
}

void KxAiPvxSummaryInvoker::log(const QString &outcome, const QStringList &details) const
{
    // The method name is fixed text, whichever method logs. After the first search without a
    // window the line reads "TimeOut", that name, "m_lastOpenData:", the JSON, and
    // "m_dataTimeOutCntLeft 149".
    const QStringList start{outcome, "KxAiPvxSummaryInvoker::onWaitForHwndTimeOut",
                            "m_lastOpenData:", QString::fromUtf8(m_lastOpenData)};
    KxLoggerLite::writeInfo(GetSelfModuleName(), (start + details).join(' '));
}
