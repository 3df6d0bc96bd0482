#include "writtenfiles.h"

#include "mrvlite/util/kxloggerlite.h"
#include "numberedpaths.h"
#include "orx/dirs.h"
#include "tolmar/files.h"

#include <QDir>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QThreadPool>
#include <QWaitCondition>

namespace writtenfiles {
namespace {

struct Entry
{
    Record record;
    /// Written before the record kept device, inode and change time: only the size and the
    /// modification time in milliseconds are known.
    bool isOld = false;
    /// The user's own file, which they chose to save over in a save dialog.
    bool isUsersChoice = false;

    bool operator==(const Entry &other) const
    {
        return record.stamp == other.record.stamp && record.md5 == other.record.md5
               && record.request == other.record.request && isOld == other.isOld
               && isUsersChoice == other.isUsersChoice;
    }
};

using Entries = QHash<QString, Entry>;

constexpr qint64 kNanosecondsPerMs = 1000000;

QString recordFile()
{
    return orx::dirs::officeData() + "/bexilcommon/writtenfiles.json";
}

QString keyOf(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Times, device and inode go as texts, since a JSON number holds no more than 53 bits exactly.

QJsonObject toJson(const Entry &entry)
{
    const tolmar::FileStamp &stamp = entry.record.stamp;
    const qint64 modifiedMs = stamp.modifiedNs / kNanosecondsPerMs;
    QJsonObject json{
        {"size", double(stamp.size)}, {"modified", double(modifiedMs)}, {"md5", entry.record.md5}};
    if (!entry.isOld) {
        json.insert("modifiedNs", QString::number(stamp.modifiedNs));
        json.insert("changedNs", QString::number(stamp.changedNs));
        json.insert("device", QString::number(stamp.device));
        json.insert("inode", QString::number(stamp.inode));
    }
    if (!entry.record.request.isEmpty())
        json.insert("request", entry.record.request);
    if (entry.isUsersChoice)
        json.insert("usersChoice", true);
    return json;
}

Entry fromJson(const QJsonObject &json)
{
    Entry entry;
    tolmar::FileStamp &stamp = entry.record.stamp;
    stamp.size = qint64(json["size"].toDouble(-1));
    entry.isOld = !json.contains("changedNs");
    stamp.modifiedNs = entry.isOld ? qint64(json["modified"].toDouble()) * kNanosecondsPerMs
                                   : json["modifiedNs"].toString().toLongLong();
    stamp.changedNs = json["changedNs"].toString().toLongLong();
    stamp.device = json["device"].toString().toULongLong();
    stamp.inode = json["inode"].toString().toULongLong();
    entry.record.md5 = json["md5"].toString();
    entry.record.request = json["request"].toString();
    entry.isUsersChoice = json["usersChoice"].toBool();
    return entry;
}

bool matches(const Entry &entry, const tolmar::FileStamp &now)
{
    if (!entry.isOld)
        return entry.record.stamp == now;
    return entry.record.stamp.size == now.size
           && entry.record.stamp.modifiedNs
                  == now.modifiedNs / kNanosecondsPerMs * kNanosecondsPerMs;
}

/// Nothing lies there, not even a link that leads nowhere.
bool isFree(const QString &path)
{
    const QFileInfo file(path);
    return !file.exists() && !file.isSymLink();
}

/// A file that is gone from a folder that is there; one on a disk that is away stays known.
bool isGone(const QString &path)
{
    return isFree(path) && QFileInfo(path).dir().exists();
}

/// The record in memory, and its file.
class Store
{
public:
    static Store &instance()
    {
        static Store store;
        return store;
    }

    Store() = default;
    /// A write on the pool ends before the record goes, at exit or with the add-on.
    ~Store() { waitUntilSaved(); }
    Q_DISABLE_COPY_MOVE(Store)

    /// The entries, read again when the file is another's or another process wrote it; while a
    /// write is to come, the memory is ahead of the file.
    Entries &entries(const QMutexLocker &)
    {
        const QString file = recordFile();
        if (file != m_file || (!m_isSaveQueued && tolmar::fileStampOf(file) != m_fileStamp))
            load(file);
        return m_entries;
    }

    QMutex &lock() { return m_lock; }

    /// Has the pool write the record soon; one write at a time takes every change before it.
    void save(const QMutexLocker &)
    {
        m_hasUnsaved = true;
        if (std::exchange(m_isSaveQueued, true))
            return;
        QThreadPool::globalInstance()->start([this] { write(); });
    }

    void waitUntilSaved()
    {
        QMutexLocker locker(&m_lock);
        while (m_isSaveQueued)
            m_saved.wait(&m_lock);
    }

private:
    void load(const QString &file)
    {
        m_file = file;
        m_fileStamp = tolmar::fileStampOf(file);
        m_entries.clear();
        const QJsonObject json = tolmar::readJsonFile(file);
        for (auto item = json.begin(); item != json.end(); ++item)
            m_entries.insert(item.key(), fromJson(item.value().toObject()));
    }

    /// Writes until the file holds every change; the record in memory loses the files that are
    /// gone on the way, and no lock is held while the disk works.
    void write()
    {
        QMutexLocker locker(&m_lock);
        for (;;) {
            const QString file = m_file;
            const Entries before = m_entries;
            m_hasUnsaved = false;
            locker.unlock();
            const QStringList gone = goneFrom(before);
            locker.relock();
            for (const QString &path : gone) {
                if (m_file == file && m_entries.value(path) == before.value(path))
                    m_entries.remove(path);
            }
            const Entries after = m_entries;
            locker.unlock();

            writeFile(file, after);
            locker.relock();
            if (!m_hasUnsaved)
                break;
        }
        m_fileStamp = tolmar::fileStampOf(m_file);
        m_isSaveQueued = false;
        m_saved.wakeAll();
    }

    static QStringList goneFrom(const Entries &entries)
    {
        QStringList gone;
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            if (isGone(entry.key()))
                gone.append(entry.key());
        }
        return gone;
    }

    static void writeFile(const QString &file, const Entries &entries)
    {
        QJsonObject json;
        for (auto entry = entries.begin(); entry != entries.end(); ++entry)
            json.insert(entry.key(), toJson(entry.value()));
        QDir().mkpath(QFileInfo(file).path());
        if (!tolmar::replaceFile(file, QJsonDocument(json).toJson(QJsonDocument::Compact)))
            KxLoggerLite::writeWarning("writtenfiles", "cannot save " + file);
    }

    QMutex m_lock;
    QWaitCondition m_saved;
    QString m_file;
    std::optional<tolmar::FileStamp> m_fileStamp;
    Entries m_entries;
    /// Whether the memory holds what the file does not yet.
    bool m_hasUnsaved = false;
    bool m_isSaveQueued = false;
};

/// Of the add-on's files, and of the user's choices too when asked.
std::optional<Record> unchangedIn(const Entries &entries, const QString &path,
                                  bool takesUsersChoice = false)
{
    const auto entry = entries.constFind(keyOf(path));
    if (entry == entries.constEnd() || (entry->isUsersChoice && !takesUsersChoice))
        return std::nullopt;
    const std::optional<tolmar::FileStamp> now = tolmar::fileStampOf(path);
    if (!now || !matches(*entry, *now))
        return std::nullopt;
    Record record = entry->record;
    record.stamp = *now;
    return record;
}

/// A file whose request is not known serves any.
bool servesRequest(const Record &record, const QString &request)
{
    return record.request.isEmpty() || record.request == request;
}

void recordAs(const QString &path, const Entry &recorded)
{
    const std::optional<tolmar::FileStamp> stamp = tolmar::fileStampOf(path);
    Store &store = Store::instance();
    const QMutexLocker locker(&store.lock());
    Entries &entries = store.entries(locker);
    if (stamp) {
        Entry entry = recorded;
        entry.record.stamp = *stamp;
        entries.insert(keyOf(path), entry);
    } else {
        entries.remove(keyOf(path));
    }
    store.save(locker);
}

} // namespace

QString requestKey(const QString &name, const QString &url)
{
    return name + '\n' + url;
}

void record(const QString &path, const QString &md5, const QString &request)
{
    recordAs(path, Entry{{{}, md5.toLower(), request}, false, false});
}

void recordUsersChoice(const QString &path)
{
    recordAs(path, Entry{{}, false, true});
}

std::optional<Record> unchanged(const QString &path)
{
    Store &store = Store::instance();
    const QMutexLocker locker(&store.lock());
    return unchangedIn(store.entries(locker), path);
}

std::optional<Record> unchangedFor(const QString &path, const QString &request)
{
    std::optional<Record> own = unchanged(path);
    return own && servesRequest(*own, request) ? own : std::nullopt;
}

Target replaceableTarget(const QString &path, const QString &request)
{
    Store &store = Store::instance();
    const QMutexLocker locker(&store.lock());
    const Entries &entries = store.entries(locker);
    if (isFree(path))
        return {path, {}};
    if (const std::optional<Record> own = unchangedIn(entries, path, true))
        return {path, {own->stamp}};
    for (int number = 1;; ++number) {
        const QString candidate = numberedPath(path, number);
        if (isFree(candidate))
            return {candidate, {}};
        const std::optional<Record> own = unchangedIn(entries, candidate);
        if (own && servesRequest(*own, request))
            return {candidate, {own->stamp}};
    }
}

bool holdsFileFor(const QString &path, qint64 size, const QString &md5, const QString &request)
{
    const std::optional<Record> own = unchanged(path);
    return own && own->stamp.size == size && !md5.isEmpty() && own->md5 == md5.toLower()
           && own->request == request;
}

void flush()
{
    Store::instance().waitUntilSaved();
}

} // namespace writtenfiles
