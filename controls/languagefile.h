// Start-up choice of the language: the active language file, refreshed from the file of the
// language it declares, loaded into the translator.
#pragma once

#include "foundation/basetypes.h"

#include <QString>

class ROdezovedi2000;

inline const QString ActiveLanguageFileName = QStringLiteral("varelo.itl");

// "varelo-eng.itl", "varelo-ger.itl", "varelo-fra.itl" or "varelo-esp.itl"; English for
// lgUnknown.
QString LanguageFileName(TLanguage language);

// The language of the "[$dlglanguage$]=" lines of a language file (any case; a later line
// overrides an earlier one): German, French or Spanish when the line names lggerman, lgfrench or
// lgspanish, else English. lgUnknown when the file cannot be read.
TLanguage LanguageOfFile(const QString &FileName);

// Reads the language of HomeDir's active file into MsgDlgLanguage, copies the file of that
// language over the active file (unless HomeDirReadOnly; a failed copy leaves the old file) and
// loads the active file into translator. False when the active file is missing or unreadable;
// the program must not start then (MissingLanguageFileMessage is the text to show).
bool LoadProgramLanguage(ROdezovedi2000 &translator, const QString &HomeDir, bool HomeDirReadOnly);

// Shown untranslated, since there is no language file to translate it with.
QString MissingLanguageFileMessage();
