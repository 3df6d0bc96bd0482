#pragma once

#include "onlinefontinfo.h"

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

/// Removes what the font installs of a killed process left: the unpack folders that no install
/// holds, in this process or another, and the packages of the tasks that never reached their
/// install. Called before any download of this process; one shell runs on a profile, so no other
/// process waits to install a package of its own. Reads and deletes off the GUI thread.
void sweepInstallLeftovers();

/// Makes the first entry of the font's downloaded package its font file, unless that exists. The
/// package is deleted whatever the result, and a failure leaves nothing else behind either. The
/// font's name has to be a single path element.
///
/// It reads and writes for as long as a font file takes to unpack and hash: never call it on the
/// GUI thread, but through installOnlineFontLater().
[[nodiscard]] FontInstallResult installOnlineFont(const OnlineFontInfo &font,
                                                  const QString &package);
