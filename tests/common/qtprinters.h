// Lets GoogleTest print Qt texts readably in failure messages; included into every test file.
#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray &b, std::ostream *os) {
  *os << "bytes \"" << b.toStdString() << '"';
}
