// Collecting the user script buttons from the script folder.
#include "shell/userscriptbuttons.h"

#include "foundation/filesys.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

bool IsImageName(const QString &Name) {
  static const QStringList formats = {
      QStringLiteral("bmp"), QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
      QStringLiteral("gif"), QStringLiteral("ico"), QStringLiteral("xpm"), QStringLiteral("svg")};
  // Only the text after the last dot counts, in lower case, so "Run.PNG" passes and a name without
  // a dot fails; the file's content is not read.
  return formats.contains(QFileInfo(Name).suffix().toLower());
}

}  // namespace

std::vector<TUserButtonRow> UserScriptButtonRows(const QString &Folder,
                                                 const TScriptTagReader &ReadTags) {
  std::vector<TUserButtonRow> rows;
  if (!ReadTags || Folder.isEmpty()) return rows;
  const QString dir = Folder.endsWith(u'/') ? Folder : Folder + u'/';
  for (const auto &[mask, language] :
       {std::pair{"*.iscr", ScriptLangPascal}, {"*.py", ScriptLangPython}}) {
    QStringList files;
    ScanFolder(dir + QLatin1String(mask), true, &files);
    for (const QString &file : files) {
      TScriptFileTags tags;
      if (!ReadTags(file, language, tags) || tags.BtnNumber <= 0) continue;
      rows.push_back({file, tags.BtnHint.trimmed(), tags.BtnPicture.trimmed(), tags.BtnNumber});
    }
  }
  const auto before = [](const TUserButtonRow &a, const TUserButtonRow &b) {
    if (a.Number != b.Number) return a.Number < b.Number;
    const int byName = QFileInfo(a.Path).fileName().compare(QFileInfo(b.Path).fileName());
    // The path settles equal file names from different subfolders, so the order does not hang on
    // the scan; partial_sort would leave equal rows in no set order.
    return byName != 0 ? byName < 0 : a.Path < b.Path;
  };
  // Twelve rows keep 9 and four keep 4. partial_sort orders just these; the unsorted rest behind
  // them is cut off by the resize.
  const size_t kept = std::min(rows.size(), size_t(MaxUserScriptButtons));
  std::partial_sort(rows.begin(), rows.begin() + std::ptrdiff_t(kept), rows.end(), before);
  rows.resize(kept);
  return rows;
}

QString UserButtonIconFile(const QString &ScriptPath, const QString &Icon) {
  // Both kinds of slash are refused on every platform, and ".." anywhere in the name, so "a..png"
  // gives no icon either.
  if (Icon.isEmpty() || Icon.contains(u'/') || Icon.contains(u'\\') ||
      Icon.contains(QStringLiteral("..")) || !IsImageName(Icon))
    return QString();
  const QFileInfo file(QFileInfo(ScriptPath).absoluteDir(), Icon);
  return file.isFile() ? file.absoluteFilePath() : QString();
}
