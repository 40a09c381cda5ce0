// Head and foot of simple HTML pages, and conversion of characters to and from HTML references.
#pragma once

#include <QString>

#include <cstdint>

// Each line ends with CR LF. The texts are plain text and are escaped as EncodeHTMLEntities
// does. An empty Charset gives "iso-8859-1".
QString WriteHTMLHeader(const QString &Title, const QString &Author, const QString &Charset,
                        const QString &StyleSheet, bool WithBody);
QString WriteHTMLFooter(bool WithBody);

// Escapes "&", "<", ">" and the double quote, and writes every character from 128 on as "&#n;".
QString EncodeHTMLEntities(const QString &Text);
// Replaces the references HTMLEntityToChar knows; a lone "&" and unknown references stay.
QString DecodeHTMLEntities(const QString &Text);
// The character of one reference from "&" to ";"; 0 when unknown.
uint16_t HTMLEntityToChar(const QString &Entity);
