#pragma once

#include "tolmar/filestamp.h"

#include <QFile>
#include <QStringList>

/// A file that is written under a hidden name beside its target, and takes the target's name only
/// when it is committed. Destroying it before that removes it, and the folders that open() created
/// for it while they are empty; a folder that was there before stays.
///
/// It is locked while it is open, which tells it from what a killed process left behind; such
/// leftovers are removed from the folder whenever another one is opened there.
class PartialFile
{
public:
    /// Whoever chose the target judged what lay there then; only that may be replaced.
    PartialFile(QString targetPath, const tolmar::JudgedTarget &judged);
    ~PartialFile();
    Q_DISABLE_COPY_MOVE(PartialFile)

    /// Creates the target's folders too.
    [[nodiscard]] bool open();
    [[nodiscard]] bool write(const QByteArray &bytes);
    /// Puts the file at the target once the bytes are on the disk, while the target is as judged
    /// (see tolmar::placeAsJudged).
    [[nodiscard]] bool commit();
    /// Whether the last commit failed only because another file lay at the target by then.
    bool foundTargetChanged() const { return m_foundTargetChanged; }

    qint64 size() const { return m_size; }
    /// Why the last of the three operations failed.
    QString errorString() const { return m_errorString; }

private:
    bool fail(const QString &reason);

    void removeCreatedFolders();

    QString m_targetPath;
    tolmar::JudgedTarget m_judged;
    bool m_foundTargetChanged = false;
    QFile m_file;
    /// Deepest first; none once the file is committed.
    QStringList m_createdFolders;
    qint64 m_size = 0;
    qint64 m_sizeSentToDisk = 0;
    QString m_errorString;
};
