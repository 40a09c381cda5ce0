// The translator ROdezovedi2000: key and translation pairs of a language file, looked up by text.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;
class QObject;
class ROdezovedi2000;

// TranslateTo arrives with its placeholders filled; the handler may change it.
using TTranslateEvent =
    std::function<void(ROdezovedi2000 *Sender, const QString &TranslateFrom, QString &TranslateTo)>;
// TranslateIt arrives true; false skips the object's own properties.
using TTranslateObjectEvent =
    std::function<void(ROdezovedi2000 *Sender, QObject *Obj, bool &TranslateIt)>;

// A missing key is no error: the text is its own translation. Not thread-safe (UI thread only).
class ROdezovedi2000 {
 public:
  explicit ROdezovedi2000(const QString &AppName);
  // Writes the auto-create file when AutoCreateItlFile is on (a failure is only logged).
  ~ROdezovedi2000();
  ROdezovedi2000(const ROdezovedi2000 &) = delete;
  ROdezovedi2000 &operator=(const ROdezovedi2000 &) = delete;

  // Replaces the whole table by the records of the 8-bit stream, read from position 0.
  // False when the stream cannot be read; the table is then empty.
  bool LoadFromStream(QIODevice &InStream);

  // Translation of s with "<%1%>", "<%2%>", ... replaced by Params[0], Params[1], ... A text
  // that starts with TranslationPrefix and is no key itself is translated without the prefix.
  QString Translate(const QString &s, const QStringList &Params = {});

  // Replaces every text property (and item text) of obj that starts with TranslationPrefix by
  // the translation of the rest behind the prefix. The name is never touched.
  void TranslateObject(QObject *obj);
  // TranslateObject on comp and, depth first, on everything comp owns (its QObject children).
  void TranslateComponent(QObject *comp);

  const QString &TranslationPrefix() const { return FTranslationPrefix; }
  void SetTranslationPrefix(const QString &prefix) { FTranslationPrefix = prefix; }
  bool AutoCreateItlFile() const { return FAutoCreateItlFile; }
  void SetAutoCreateItlFile(bool on) { FAutoCreateItlFile = on; }
  const QString &AppName() const { return FCurrentAppname; }

  // The normalised keys in file order (duplicates included).
  const QStringList &Keys() const { return FFrom; }
  // True when a lookup of s finds a record.
  bool Contains(const QString &s) const;

  // Writes the records of the missing texts requested so far, then the whole table, one record
  // a line with CR LF, as 8-bit text. False when the file cannot be written (an old file stays).
  bool SaveAutoCreateFile(const QString &FileName) const;
  // The executable's name with ".itl", without a folder: the file lands in the current directory.
  static QString AutoCreateFileName();

  TTranslateEvent OnTranslate;
  TTranslateObjectEvent OnTranslateObject;

 private:
  void AddRecord(const QString &record);
  void RecordMissing(const QString &s);
  QString TranslatePrefixed(const QString &text);
  void TranslateProperties(QObject *obj);
  void TranslateItemTexts(QObject *obj);

  QStringList FFrom;
  QStringList FTo;
  QHash<QString, int> FIndex;  // normalised key -> its first index in FFrom
  QString FTranslationPrefix;
  QStringList AutoCreateFileList;
  QSet<QString> FAutoCreateSeen;  // lower-cased texts already in AutoCreateFileList
  bool FAutoCreateItlFile = false;
  QString FCurrentAppname;
};

// The program's single translator, application name "Varelo"; its table stays empty until the
// start-up loads the active language file.
extern ROdezovedi2000 *const Translator;

// True when text is at least as long as prefix and begins with it (case-sensitive).
bool BFStartsWith(const QString &text, const QString &prefix);
