// Tag-by-tag scanners of the program's XML formats, from a stream, a text file or a text.
// Every tag list ends with a placeholder for unknown tags: its index is the answer for a tag not
// in the list and at the end of the source. Element text and attribute values come back with
// their entities decoded; text written without escaping reads as it was written.
#pragma once

#include "foundation/basetypes.h"

#include <QString>

class QIODevice;
class TTextFile;

// Reads the next tag (comments, declarations and processing instructions are skipped) and, for
// an opening tag, its content up to the first closing tag of the same name. The result is the
// 0-based index of the tag name in Tags (entries in lower case). Content that holds child
// elements is returned as written, so that it can be scanned further.
int ReadXMLTagFromStream(QIODevice &stream, const TStrArray &Tags, QString &attributes,
                         QString &content);
int ReadXMLTagFromText(TTextFile &F, const TStrArray &Tags, QString &attributes, QString &content);
// Reads from the 1-based position of the text, which the call advances.
int ParseXMLTag(const QString &text, int &position, const TStrArray &Tags, QString &attributes,
                QString &content);

// The value of the named attribute (name compared without case), decoded; empty when absent
// or when the attribute text is malformed before it.
QString GetXMLAttribute(const QString &attributes, const QString &name);
