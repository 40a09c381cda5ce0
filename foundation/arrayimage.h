// Integer tables saved as pictures (bitmap, PNG or JPEG files, or the clipboard).
#pragma once

#include "foundation/basetypes.h"

#include <QString>

#include <functional>

class QImage;

// Takes a picture for the clipboard; true when it was taken. Empty: the system clipboard, which
// needs a running QGuiApplication.
using TImageClipboardHook = std::function<bool(const QImage &Image)>;
void SetImageClipboard(TImageClipboardHook Hook);

// Each cell (Data[x][y], a colour $00BBGGRR) becomes a MagFact × MagFact square. An empty FName
// puts the picture on the clipboard, else the extension chooses the format: ".bmp", ".png" or
// ".jpg" (any case); the file is replaced only when the new one is complete. 0; -1 for another
// extension (taking precedence) or a file name without one; -2 when MagFact lies outside 1 … 10;
// -3 when the table is empty, the picture too large (over 32767 pixels across) or not written.
int SaveMatrixAsImg(const QString &FName, const TInt2DArray &Data, int MagFact);
