#pragma once

#include <QFile>
#include <QStringList>

#include <optional>
#include <utility>

/// A file that is written under a hidden name beside its target, and takes the target's name only
/// when it is committed. Destroying it before that removes it, and the folders that open() created
/// for it while they are empty; a folder that was there before stays.
///
/// It is locked while it is open, which tells it from what a killed process left behind; such
/// leftovers are removed from the folder whenever another one is opened there.
class PartialFile
{
public:
    explicit PartialFile(QString targetPath);
    ~PartialFile();
    Q_DISABLE_COPY_MOVE(PartialFile)

    /// Creates the target's folders too.
    [[nodiscard]] bool open();
    [[nodiscard]] bool write(const QByteArray &bytes);
    /// Replaces the target once the bytes are on the disk: only the file that was there when this
    /// was opened, unchanged, or nothing, since whoever chose the target judged what lay there
    /// then.
    [[nodiscard]] bool commit();

    qint64 size() const { return m_size; }
    /// Why the last of the three operations failed.
    QString errorString() const { return m_errorString; }

private:
    bool fail(const QString &reason);

    /// Size and modification time in nanoseconds; nothing where no file was.
    using Stamp = std::optional<std::pair<qint64, qint64>>;
    static Stamp stampOf(const QByteArray &path);
    void removeCreatedFolders();

    QString m_targetPath;
    Stamp m_targetWhenOpened;
    QFile m_file;
    /// Deepest first; none once the file is committed.
    QStringList m_createdFolders;
    qint64 m_size = 0;
    qint64 m_sizeSentToDisk = 0;
    QString m_errorString;
};
