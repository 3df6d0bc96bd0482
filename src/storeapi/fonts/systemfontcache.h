#pragma once

#include "os/fontfaces.h"

#include <QMap>
#include <QSet>

#include <optional>
#include <vector>

struct FontRecord
{
    os::FontFace face;
    /// Whether the face came from a file in the user's font folder.
    bool isStoreFont = false;
};

/// Where a face of the user's font folder came from.
struct StoreFontEntry
{
    /// As Qt's font database reports it.
    QString family;
    QString filePath;
    /// The file's id in that database.
    int fontId = -1;
};

/// Whether `a` goes before `b`: faces for Chinese, Japanese or Korean first, among them those with
/// a Chinese name, and otherwise by name in any letter case.
bool compareFontRecords(const FontRecord &a, const FontRecord &b);

/// The TrueType and OpenType faces that the process can use, one for each name. It is filled once
/// and never refreshed. GUI thread only.
class SystemFontCache
{
public:
    static SystemFontCache &instance();

    /// The number of records. The first call makes them, after it has added the files in the
    /// user's font folder to Qt's font database.
    int enumerateSystemFonts();
    /// Null for an index that has none.
    const FontRecord *record(int index) const;
    /// Whether a face has exactly this name.
    bool hasFace(const QString &name) const;
    /// By face name.
    const QMap<QString, StoreFontEntry> &storeFontIndex() const { return m_storeFontIndex; }

    /// Takes a face as it was enumerated, unless its format is unusable or its name is known.
    /// A store face goes to its sorted place, a system face to the end.
    void addFontRecord(os::FontFace face, const std::optional<StoreFontEntry> &storeFont = {});

private:
    void registerStoreFonts(const QMap<QString, QString> &files);

    std::vector<FontRecord> m_records;
    /// Case-folded.
    QSet<QString> m_knownNames;
    QMap<QString, StoreFontEntry> m_storeFontIndex;
    bool m_isFilled = false;
};

/// The process's cache, filled.
const SystemFontCache &getSystemFontCache();
