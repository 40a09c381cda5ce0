// The language files of the home folder: which language each one declares, and making one of
// them the user's active language file "varelo.itl".
#pragma once

#include <QString>

#include <vector>

struct TLanguageFileEntry {
  QString Path;
  QString Language;
};

// Every "varelo-*.itl" in Home and its subfolders whose first line with "[Varelo Language]"
// (any case) declares a language: the text after the marker and its "=", cut before the first
// "|". Files without such a line are left out.
std::vector<TLanguageFileEntry> ScanLanguageFiles(const QString &Home);
// The language a line declares, empty when it holds no marker.
QString DeclaredLanguage(const QString &Line);

// Copies Chosen over UserDir + "varelo.itl" (creating UserDir; through a temporary file, so a
// failed copy keeps the active file) when it is one of the files ScanLanguageFiles lists for
// Home; false for any other file or a failed copy. Home itself is only read.
bool MakeActiveLanguageFile(const QString &Chosen, const QString &Home, const QString &UserDir);
