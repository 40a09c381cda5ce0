// Script header tags: the "#tag value" lines near the top of ".iscr" and ".py" files that name
// the author, caption, version, minimum program version, button and the like.
#pragma once

#include <QString>
#include <QStringList>

// The outputs of a parse, with the values they keep when no tag sets them.
struct TScriptMetaTags {
  QString ScriptType = QStringLiteral("user");
  QString DateTime, Author, ProgName, Caption, AccessRights, Version;
  QString BtnHint, BtnPicture, EncryptParam;
  bool ReadOnly = false;
  bool Encrypt = false;
  double MinVrloVersion = 1.0;
  int BtnNumber = -1;
};

// How many leading non-empty lines the callers examine.
inline constexpr int ScrMetaAnal = 25;
// The program version scripts are checked against.
inline constexpr double VrloVersion = 5.2;

// Reads the tags of Lines (at most MaxLines non-empty lines; Language 0 VrloPascal, 1 Python)
// into Tags; returns the encryption kind (0 none, 1 "system", 2 "user", 3 other).
int ParseScriptMetaTags(const QStringList &Lines, int MaxLines, int Language,
                        TScriptMetaTags &Tags);

// The same for a file, of which only the lines examined are read (byte-order mark honoured, else
// Windows-1252); without a "datetime" tag the file's modification time "yyyy-MM-dd hh-mm-ss" is
// taken. A file that cannot be read gives -1 and leaves Tags as a parse of no lines.
int ReadScriptFileMetaTags(const QString &FileName, int MaxLines, int Language,
                           TScriptMetaTags &Tags);
