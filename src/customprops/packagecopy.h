#pragma once

#include "tolmar/filestamp.h"

#include <QByteArrayList>
#include <QTemporaryFile>

#include <zip.h>

#include <optional>

namespace kbexil {

/// A ZIP package on its way to becoming an edited copy. libzip reads the source and writes a
/// temporary file beside the copy's path, so the entries that stay are copied once, still
/// compressed. Nothing is left of a copy that is destroyed before moveIntoPlace().
///
/// Entry names are matched without regard to case. An archive whose names readers would take in
/// different ways does not open.
class PackageCopy
{
public:
    /// The copy replaces only what was judged to lie at its path.
    PackageCopy(const QString &sourcePath, const QString &copyPath,
                const tolmar::JudgedTarget &judged);
    ~PackageCopy();
    Q_DISABLE_COPY_MOVE(PackageCopy)

    // The steps, in order. The entries are at hand while the archive is open.
    [[nodiscard]] bool openFiles();
    [[nodiscard]] bool openArchive();
    [[nodiscard]] bool closeArchive();
    [[nodiscard]] bool moveIntoPlace();

    bool contains(const QByteArray &name) const { return indexOf(name) >= 0; }
    /// An absent entry reads as empty. Fails for one that is damaged, or too large to edit.
    std::optional<QByteArray> read(const QByteArray &name);
    /// Adds the entry, or replaces it under the name that it has. A replaced entry moves to the
    /// end.
    [[nodiscard]] bool write(const QByteArray &name, const QByteArray &bytes);

    /// libzip's words for the failure of an archive or entry operation.
    QString errorText();
    /// For a failure that libzip has a word for, but did not see.
    void failWith(int zipError);

private:
    zip_int64_t indexOf(const QByteArray &name) const;
    bool hasUnambiguousNames() const;

    // The files, as libzip sees them.
    static zip_int64_t sourceCallback(void *self, void *data, zip_uint64_t length,
                                      zip_source_cmd_t command);
    zip_int64_t perform(zip_source_cmd_t command, void *data, zip_uint64_t length);
    zip_int64_t describeSource(zip_stat_t &status) const;
    zip_int64_t seek(QFile &file, void *arguments, zip_uint64_t length);
    zip_int64_t fail(int zipError, int systemError = 0);

    QString m_copyPath;
    tolmar::JudgedTarget m_judged;
    QFile m_source;
    QTemporaryFile m_copy;
    zip_t *m_archive = nullptr;
    zip_error_t m_error{};
    /// libzip reads these as late as when the archive closes.
    QByteArrayList m_writtenEntries;
};

} // namespace kbexil
