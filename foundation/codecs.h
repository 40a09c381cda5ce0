// Base64 (RFC 4648 alphabet and padding) and Ascii85 between streams. Each routine reads from the
// input's current position to its end and writes at the output's current position; neither
// rewinds. A read or write that a stream refuses raises EQKTDStructError.
//
// Ascii85 here writes a final group of n = 1..3 bytes as the unpadded n-byte big-endian value in
// n + 1 digits (the byte 41 hex gives "!b"). The common Ascii85 pads the group with zero bytes and
// keeps the leading n + 1 digits ("5l"), so for lengths not divisible by 4 the two differ; files
// written by this program depend on the form used here. Whole groups agree with the common form.
#pragma once

class QIODevice;

// Lines of 60 characters (45 bytes), the last shorter; with InsertCLRF every line, the last too,
// ends with CR LF. An empty input writes nothing.
void EncodeBase64(QIODevice &InStream, QIODevice &OutStream, bool InsertCLRF);

// CR and LF are ignored. 0 done; -1 a character outside 2B..7A hex was met: decoding stops, and
// the bytes of the current run of 88 characters are not written. Characters inside that range
// that are not in the alphabet decode as the value 127; a group cut short by the end of the input
// gives the bytes its characters cover.
int DecodeBase64(QIODevice &InStream, QIODevice &OutStream);

// "z" for four zero bytes, "~>" at the end; with InsertCRLF a CR LF after every twelve groups of
// five characters ("z" groups are not counted).
void EncodeAscii85(QIODevice &InStream, QIODevice &OutStream, bool InsertCRLF);

// Decodes up to "~>" or the end of the input, skipping CR and LF. 0 done; -1 a character outside
// "!".."u" and -2 a "z" inside a group were met, -3 a group whose value leaves 32 bits (the group
// is skipped); decoding goes on after each of them and the last one met decides the result.
int DecodeAscii85(QIODevice &InStream, QIODevice &OutStream);
