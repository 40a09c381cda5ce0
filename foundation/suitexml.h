// The frame that the suite's XML elements share: the lines in front of the first child element
// and the search for the start tag of an element with a given data ID.
#pragma once

#include <QString>

#include <functional>

class QIODevice;
struct TReadFailure;

// Optionally the XML declaration (encoding="windows-1252"), then an empty line, the comment
// "<!-- ClassName / QKT Component Suite -->" and the start tag <Tag sig="QKTCSuite" vers="1.0"
// id="DataID">, DataID escaped. False when a write fails.
bool WriteSuiteXMLHead(QIODevice &Out, bool CreateHeader, const QString &ClassName,
                       const QString &Tag, const QString &DataID);

// Reads lines through NextLine (false at the end) until one holds "<Tag" and "qktcsuite" in any
// case and, for a non-empty DataID, an id attribute equal to DataID without regard to case.
// FoundID receives that id, decoded and in lower case. False when the lines end first.
bool FindSuiteXMLStart(const std::function<bool(QString &Line)> &NextLine, const QString &Tag,
                       const QString &DataID, QString &FoundID);
// The failure of a search that found no such element: "no <Tag> element" (with the id, when
// DataID is not empty).
TReadFailure MissingXMLElement(const QString &Tag, const QString &DataID);

// The integer at the start of an element text or attribute value (0 when there is none);
// raises EIntOverflow beyond 32 bits.
int XMLInt(const QString &Text);

// Text for an element or a double-quoted attribute: & < > and " escaped.
QString XMLEscaped(const QString &Text);
