// Lets GoogleTest print Qt texts readably in failure messages; included into every test file.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray &b, std::ostream *os) {
  *os << "bytes \"" << b.toStdString() << '"';
}
inline void PrintTo(const QRect &r, std::ostream *os) {
  *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}
inline void PrintTo(const QPoint &p, std::ostream *os) { *os << p.x() << ',' << p.y(); }
