// What the program's HTML views may load or open of what a file, a script or a web page names:
// the HTML of a data set's comment, of a script's hints or of the info page is anyone's.
#pragma once

#include <QString>

#include <cstdint>

class QImage;

enum TLinkKind : int { lkRefused, lkAddress, lkFile };
// What a link may open: http, https and mailto addresses, or a relative name of an existing file
// inside ProgramDir (Target then holds its full path); anything else is refused.
TLinkKind HtmlLinkTarget(const QString &Href, const QString &ProgramDir, QString &Target);
// The largest picture file an HTML view shows, and the most memory its decoding may take.
inline constexpr int64_t HtmlPictureMaxBytes = int64_t(4) << 20;
inline constexpr int HtmlPictureMaxDecodedMB = 64;
// The picture Src names: a relative name of a plain file inside ProgramDir, as for a link, of at
// most HtmlPictureMaxBytes. A null image for anything else (an address, a pipe, a device, a name
// that leads out of the folder, a file too large or no picture), and nothing is read of it.
QImage HtmlPicture(const QString &Src, const QString &ProgramDir);
