#include "kbexilwebpageprofiler.h"

#include "common/kbexilutils.h"
#include "mrvlite/util/kxloggerlite.h"

#include <QDateTime>

namespace {

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

QString duration(qint64 from, qint64 to)
{
    return from && to ? QString::number(to - from) : QString();
}

} // namespace

KBexilWebPageProfiler::KBexilWebPageProfiler(QString pageType)
    : m_start(now())
    , m_pageType(std::move(pageType))
{}

void KBexilWebPageProfiler::markInit()
{
    m_start = now();
    m_cefReady = 0;
}

void KBexilWebPageProfiler::markCefReady()
{
    markLoadStart();
    m_cefReady = m_loadStart;
}

void KBexilWebPageProfiler::markLoadStart()
{
    m_loadStart = now();
    m_loadEnd = m_scriptReady = m_finish = 0;
}

void KBexilWebPageProfiler::markLoadEnd()
{
    m_loadEnd = now();
}

void KBexilWebPageProfiler::markScriptReady()
{
    if (!m_scriptReady)
        m_scriptReady = now();
}

void KBexilWebPageProfiler::reportSuccess()
{
    if (m_finish)
        return;
    m_finish = now();
    if (!m_scriptReady)
        m_scriptReady = m_finish;
    post({{"load_type", "webloadsuc"}}, m_finish);
}

void KBexilWebPageProfiler::reportFailure(const QString &reason) const
{
    post({{"load_type", "webloadfai"}, {"error_reason", reason}}, now());
}

void KBexilWebPageProfiler::post(KEventParams params, qint64 end) const
{
    params.insert({{"cef_time", duration(m_start, m_cefReady)},
                   {"webload_time", duration(m_loadStart, m_loadEnd)},
                   {"jsinit_time", duration(m_loadStart, m_scriptReady)},
                   {"total_time", duration(m_start, end)},
                   {"version", "6.0"},
                   {"pagetype", m_pageType},
                   {"apptype", KBexilUtils::componentName()}});
    KBexilUtils::reportEvent("bexil_common_webpage_perf", params);

    QString line;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        line += it.key() + ':' + it.value() + "; ";
    KxLoggerLite::writeInfo("KBexilWebPageProfiler", line);
}
