// Inflating the compressed elements of level-5 MAT files within the size their inner tag claims.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The largest inflated element read (a level-5 variable holds less than 2 GiB).
inline constexpr int64_t MaxInflatedElement = int64_t(1) << 31;

// Inflates the zlib stream Src of Count bytes into Out, a complete element: its 8-byte tag (in
// the byte order Swap says) and the byte count that tag claims. The output grows in chunks and
// never beyond that count. False with a reason for a corrupt or short stream, a claim beyond
// MaxInflatedElement or beyond what Count compressed bytes can hold, or more output than claimed.
bool InflateMatElement(const char *Src, int64_t Count, bool Swap, QByteArray &Out, QString &reason);
