#pragma once

#include "downloadrequest.h"
#include "mrvlite/util/kthreadpool.h"

/// The store core's switch, read afresh; off without a store core. Safe on any thread.
bool isMd5CheckEnabled();

/// Compares a file with an MD5, letter case included. Any file passes while the switch is off.
class KBexilPageMd5Verifier : public mrvlite::KRunnable
{
    Q_OBJECT

public:
    KBexilPageMd5Verifier(QString filePath, QString targetMd5);

    void run() override;

signals:
    void sigVerified(bool match);

private:
    QString m_filePath;
    QString m_targetMd5;
};

/// Chooses where a template goes: to its newest numbered copy when that is the very file that is
/// asked for, and else to the next free number. Without an MD5 to go by, it is the default path.
class KTemplateSavePathMd5Verifier : public mrvlite::KRunnable
{
    Q_OBJECT

public:
    KTemplateSavePathMd5Verifier(QString defaultPath, TemplateRequest request);

    void run() override;

signals:
    void sigVerified(const QString &savePath);

private:
    /// Empty when the MD5 decides.
    QString reasonForDefaultPath() const;
    QString chooseNumberedPath() const;
    void reportMismatch(const QString &localMd5, qint64 localSize) const;

    QString m_defaultPath;
    TemplateRequest m_request;
};
