#pragma once

#include "onlinefontinfo.h"

#include <functional>

/// Pages see Md5Mismatch as status 8, and every other failure as status 7.
enum class FontInstallResult {
    Installed = 0,
    /// Also an entry that unpacks to more than kMaxFontFileSize.
    NotUnpacked = 1,
    Md5Mismatch = 2,
    /// The font file could not be moved into place.
    NotPlaced = 3,
    /// The font database cannot read the unpacked file.
    NotAFont = 4,
};

/// The failure codes of a font that was not installed, as a library page hears them, beside the
/// download's own (kbexilresnetwork::DownloadError): a wrong MD5 is WrongMd5 and a font that cannot
/// be put in place WriteFailure there; these two name what the download's do not.
inline constexpr int kFontNotUnpacked = 10;
inline constexpr int kNotAFont = 11;

/// Room for the largest real fonts, collections of a CJK family in all its weights at about
/// 120 MiB, twice over. More than this is a bomb, not a font.
inline constexpr quint64 kMaxFontFileSize = quint64(256) << 20;

/// Holds a package or an unpack folder for its install, so that no sweep, in this process or
/// another, takes it for a leftover. Every process of the suite shares the fonts folder.
class InstallHold
{
public:
    /// Holds the path when it can; `wait` says whether to wait for another holder to let go. A
    /// named pipe is held without waiting for a writer.
    InstallHold(const QString &path, bool wait);
    ~InstallHold();
    Q_DISABLE_COPY_MOVE(InstallHold)

    bool isHeld() const { return m_isHeld; }

private:
    int m_handle;
    bool m_isHeld = false;
};

/// Removes what the font installs of a killed process left: the unpack folders and the packages
/// that no install holds, in this process or another. Reads and deletes off the GUI thread.
void sweepInstallLeftovers();

/// Makes the first entry of the font's downloaded package its font file, unless the font file
/// there is the one asked for already: the one of the font's MD5, or any when it has none. A font
/// file of another MD5 is replaced. An installed font is in the registry (fontregistry.h), which
/// learns of it before its file is placed. The package is deleted whatever the result, and a
/// failure leaves nothing else behind either. The font's name has to be a single path element.
///
/// `isDropped` is asked, on this thread, just before the font is put in place: a dropped install
/// places nothing, and gives NotUnpacked.
///
/// It reads and writes for as long as a font file takes to unpack and hash: never call it on the
/// GUI thread, but through installOnlineFontLater().
[[nodiscard]] FontInstallResult installOnlineFont(const OnlineFontInfo &font,
                                                  const QString &package,
                                                  const std::function<bool()> &isDropped = {});
