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

// The active file is the user's (UserDir + "varelo.itl"); the installation's own (HomeDir +
// "varelo.itl") names the language of a user who has none yet. Reads that language into
// MsgDlgLanguage, copies HomeDir's file of the language over the user's active file (creating
// UserDir; a failed copy leaves the old file) and loads the user's file, or the installation's
// while the user has none. Nothing is written below HomeDir, which may be read-only or shared;
// an empty UserDir loads the installation's file as it is.
// False when neither file can be read; the program must not start then
// (MissingLanguageFileMessage is the text to show).
bool LoadProgramLanguage(ROdezovedi2000 &translator, const QString &HomeDir,
                         const QString &UserDir);

// Shown untranslated, since there is no language file to translate it with.
QString MissingLanguageFileMessage();
