#pragma once

#include "mrvlite/util/kbxinfoc.h"

/// Times the load of a web page and reports each outcome as "bexil_common_webpage_perf".
class KBexilWebPageProfiler
{
public:
    explicit KBexilWebPageProfiler(QString pageType);

    void markInit();
    /// Also starts a load.
    void markCefReady();
    void markLoadStart();
    void markLoadEnd();
    /// The first mark of a load counts.
    void markScriptReady();

    /// Once for each load.
    void reportSuccess();
    void reportFailure(const QString &reason) const;

private:
    void post(KEventParams params, qint64 end) const;

    // Milliseconds since the epoch; 0 is "not yet".
    qint64 m_start;
    qint64 m_cefReady = 0;
    qint64 m_loadStart = 0;
    qint64 m_loadEnd = 0;
    qint64 m_scriptReady = 0;
    qint64 m_finish = 0;
    QString m_pageType;
};
