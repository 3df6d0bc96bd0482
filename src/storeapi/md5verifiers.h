#pragma once

#include "downloadrequest.h"
#include "mrvlite/util/kthreadpool.h"

#include <functional>

/// The store core's switch, read afresh; off without a store core. Safe on any thread.
bool isMd5CheckEnabled();

/// What can be told at once of a file that lies where a download is to go.
enum class ExistingFile { Missing, NotTheAddOns, WrongSize, NeedsMd5, Fits };

/// The checks that a request allows before a file at its path counts as the download: that the
/// add-on wrote it and it is unchanged since (writtenfiles), its size when the request has one, and
/// its MD5 when it has one and the switch is on. Give an empty MD5 where it is not the file's.
ExistingFile inspectExistingFile(const QString &path, qint64 size, const QString &md5);

/// The file's MD5: the record's, for a file that the add-on wrote and that is unchanged since, and
/// else read from the file, which the record then learns when the add-on wrote it. Empty for a
/// file that cannot be read. It may read for as long as a large file takes: never call it on the
/// GUI thread.
QString fileMd5(const QString &path);

/// Calls `then` once, from the pool through `context`'s thread, with whether the file has this MD5
/// (or the switch has gone off); nothing happens once `context` is gone.
void verifyFileMd5(const QString &path, const QString &md5, QObject *context,
                   const std::function<void(bool isWanted)> &then);

/// Compares a file with an MD5, whatever the case of its letters. Any file passes while the switch
/// is off.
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

/// Chooses where a template goes: to its newest numbered copy when that is the add-on's unchanged
/// file and the very one that is asked for, and else to the next free number. Without an MD5 to go
/// by, and for a template that gets custom properties, it is the default path, whose file the
/// download checks.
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
