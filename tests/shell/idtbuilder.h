// An encoder of the native data file written from its record tables, independent of the
// program's writer: the tests build their expected and their damaged files with it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <string>

// Layout of one generation, as the file format's tables give it.
struct Layout {
  std::string name;
  int version;
  int recordSize;
  int chartBlocks;
  int valuesPerRecord;
  int classesPerRecord;
  bool states;
  int nameMax;
  int namesPerRecord;
  bool extras;  // scales, nominal identifiers, comment
};

extern const Layout Gen1, Gen2, Gen3, Gen4, Gen5;

class Builder {
 public:
  explicit Builder(const Layout &l) : L(l) {}
  QByteArray bytes;
  const Layout &L;

  // Appends an empty record of the type; its start.
  uint8_t *Record(uint8_t type);
  static void Int(uint8_t *p, int v);
  static void Dbl(uint8_t *p, double v);
  static void Str(uint8_t *p, const QByteArray &s);

  void Header(int rows, int cols, int version, const QByteArray &shortComment, int commentLength,
              const QByteArray &signature = "$(IDT-Varelo)$");
  uint8_t *Charts(int focus);
  // Count items, Per to a record; item(record payload, index in record, index in list).
  template <typename F>
  void List(uint8_t type, int count, int per, F item) {
    for (int done = 0; done < count; done += per) {
      uint8_t *r = Record(type) + 1;
      for (int i = 0; i < per && done + i < count; ++i) item(r, i, done + i);
    }
  }
  void Names(uint8_t type, const QList<QByteArray> &names);
  // Measurement scales, padded with interval.
  void Scales(const QList<uint8_t> &scales);
  // 151 entries (values 0..150) for each column; value 1 of column c is "id<c>".
  void NominalIDs(const QList<int> &columns);
  // The comment, padded with blanks.
  void Comment(const QByteArray &text);
};
