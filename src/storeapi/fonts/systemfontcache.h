#pragma once

#include "os/fontfaces.h"

#include <QSet>

#include <vector>

struct FontRecord
{
    os::FontFace face;
    /// Whether the face came from a file in the user's font folder.
    bool isStoreFont = false;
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
    /// Whether a face has exactly this name. Fills the cache.
    bool hasFace(const QString &name);

    /// Takes a face as it was enumerated, unless its format is unusable or its name is known.
    void addFontRecord(os::FontFace face, bool isStoreFont);

private:
    void registerStoreFonts(const QStringList &paths);

    std::vector<FontRecord> m_records;
    /// Case-folded.
    QSet<QString> m_knownNames;
    bool m_isFilled = false;
};
