#pragma once

#include <QString>
#include <QVector>

#include <array>

namespace os {

enum class Charset : quint8 {
    Ansi = 0,
    Default = 1,
    Symbol = 2,
    ShiftJis = 128,
    Hangul = 129,
    Gb2312 = 134,
    Big5 = 136,
    Greek = 161,
    Turkish = 162,
    Vietnamese = 163,
    Hebrew = 177,
    Arabic = 178,
    Baltic = 186,
    Russian = 204,
    Thai = 222,
    EastEurope = 238,
};

/// Bits of the first code-page word, numbered as in an OpenType font's "OS/2" table.
namespace CodePage {
enum : quint32 {
    Latin1 = 0x00000001,
    Latin2 = 0x00000002,
    Cyrillic = 0x00000004,
    Greek = 0x00000008,
    Turkish = 0x00000010,
    Hebrew = 0x00000020,
    Arabic = 0x00000040,
    Baltic = 0x00000080,
    Vietnamese = 0x00000100,
    Thai = 0x00010000,
    Japanese = 0x00020000,
    SimplifiedChinese = 0x00040000,
    KoreanWansung = 0x00080000,
    TraditionalChinese = 0x00100000,
    KoreanJohab = 0x00200000,
    Symbol = 0x80000000,
};
} // namespace CodePage

namespace FontType {
enum : quint32 { Raster = 1, Device = 2, TrueType = 4 };
}

namespace MetricsFlag {
enum : quint32 { PostScriptOpenType = 0x20000, TrueTypeOpenType = 0x40000 };
}

struct FontFace
{
    QString name;
    /// The first one that the face covers.
    Charset charset = Charset::Default;
    std::array<quint32, 2> codePages{};
    quint32 fontType = 0;
    quint32 metricsFlags = 0;
};

/// The faces of the machine's fonts and of those that the application has added to Qt's font
/// database; only those of one family when it is named. A name may come more than once, for each
/// style and format. GUI thread only.
QVector<FontFace> enumerateFontFaces(const QString &family = {});

/// Whether the font database can read a face from the file, which it is not told of. Safe on any
/// thread.
bool isReadableFontFile(const QString &path);

} // namespace os
