// Variable lists in the settings and on the clipboard.
#include "shell/varlists.h"

#include "controls/reportlistdata.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "datatable/datatable_files.h"
#include "foundation/registryhelpers.h"
#include "foundation/tokenizers.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/selectionmodel.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

// Without a translator the key itself comes back, its %1% places unfilled.
QString Tr(const QString &key, const QStringList &params = {}) {
  return Translator ? Translator->Translate(key, params) : key;
}

// Storing and loading both pass through here, so "C:/Data/Iris.sta" and "D:/iris.STA" both become
// "iris.sta" and match.
QString StoredFileName(const QString &DataFileName) {
  return QFileInfo(DataFileName).fileName().toLower();
}

// Trimming drops the blank that Column0Entries leaves at the end, so a value of blanks alone
// counts as empty.
QString MainValue(const QString &name) {
  return GetRegValue(HKEY_CURRENT_USER, MainRegKey, name).trimmed();
}

// Rows count from 1. Column numbers 3, 7 and 12 give "3 7 12 "; a list without entries gives an
// empty text, which on storing replaces the earlier value.
QString Column0Entries(const TRLData &list) {
  QString text;
  for (int r = 1; r <= list.NrOfRows(); ++r)
    if (const QString e = list.GetElem(0, r); !e.isEmpty()) text += e + u' ';
  return text;
}

// Appends a row per column number of the text; the number of rows added.
int AppendStoredColumns(const QString &text, TRLData &list) {
  // The numbers are checked against the data set open now, so it must be loaded before the lists
  // are. With 10 columns, "3 99 x 5" adds rows for 3 and 5 and returns 2.
  const TDataTable &data = CurrentDataTable();
  int added = 0;
  for (const QString &part : text.split(u' ', Qt::SkipEmptyParts)) {
    int col = 0;
    if (!WholeIntOfText(part, col) || col < 1 || col > data.NrOfColumns()) continue;
    // The list grows by one row before its cells are set; rows already there stay, and a number
    // given twice gets two rows.
    const int r = list.NrOfRows() + 1;
    list.SetNrOfRows(r);
    list.SetElem(0, r, QString::number(col));
    list.SetElem(1, r, QString::number(col));
    list.SetElem(2, r, Tr(ScaleName(data.MScaleType(col))));
    list.SetElem(3, r, data.ColName(col));
    ++added;
  }
  return added;
}

void LoadDescriptors(const QString &DescValue, TRLData *Descriptors) {
  if (!Descriptors || DescValue.isEmpty()) return;
  const QString text = MainValue(DescValue);
  if (text.isEmpty()) return;
  AppendStoredColumns(text, *Descriptors);
  // The count in the header is of all rows, also those present before the load.
  Descriptors->SetCommonHeader(Tr(QStringLiteral("List of Descriptors [<%1%> of <%2%>]"),
                                  {QString::number(Descriptors->NrOfRows()),
                                   QString::number(CurrentDataTable().NrOfColumns())}));
}

}  // namespace

void StoreVarListsInRegistry(const QString &DataFileName, const QString &FNameValue,
                             const QString &DescValue, const QString &TargetValue,
                             const TRLData *Descriptors, const TRLData *Target) {
  if (!FNameValue.isEmpty())
    SetRegValue(HKEY_CURRENT_USER, MainRegKey, FNameValue, StoredFileName(DataFileName));
  if (!TargetValue.isEmpty() && Target)
    SetRegValue(HKEY_CURRENT_USER, MainRegKey, TargetValue, Column0Entries(*Target));
  if (!DescValue.isEmpty() && Descriptors)
    SetRegValue(HKEY_CURRENT_USER, MainRegKey, DescValue, Column0Entries(*Descriptors));
}

int LoadVarListsFromRegistry(const QString &DataFileName, const QString &FNameValue,
                             const QString &DescValue, const QString &TargetValue, TRLData *Target,
                             TRLData *Descriptors) {
  // The name is compared before either list is touched, which is what leaves both unchanged on -1.
  // Past this point the answer is 0 even if no number could be restored.
  if (MainValue(FNameValue) != StoredFileName(DataFileName)) return -1;
  if (Target && !TargetValue.isEmpty())
    if (const QString text = MainValue(TargetValue); !text.isEmpty())
      AppendStoredColumns(text, *Target);
  LoadDescriptors(DescValue, Descriptors);
  return 0;
}

int LoadVarListFromRegistry(const QString &DataFileName, const QString &FNameValue,
                            const QString &DescValue, TRLData *Descriptors) {
  return LoadVarListsFromRegistry(DataFileName, FNameValue, DescValue, QString(), nullptr,
                                  Descriptors);
}

QString VarListClipboardText(const TRLData &List, int NumCol, int NameCol, bool WithHeader) {
  QString text;
  if (WithHeader) text = List.CommonHeader() + QStringLiteral("\r\n");
  for (int r = 1; r <= List.NrOfRows(); ++r)
    text += List.GetElem(NumCol, r) + u'\t' + List.GetElem(NameCol, r) + QStringLiteral("\r\n");
  return text;
}

void CopyVarListToClipboard(const TRLData &List, int NumCol, int NameCol, bool WithHeader) {
  QGuiApplication::clipboard()->setText(VarListClipboardText(List, NumCol, NameCol, WithHeader));
}

int PasteVarListFromClipboard(TRLData &List, int NumCol, int NameCol, bool ByName) {
  return PasteVarListFromText(QGuiApplication::clipboard()->text(), List, NumCol, NameCol, ByName);
}

int PasteVarListFromText(const QString &Text, TRLData &List, int NumCol, int NameCol, bool ByName) {
  const auto outside = [&](int c) { return c < 1 || c > List.NrOfColumns(); };
  if (outside(NumCol) || outside(NameCol)) return -2;
  TOpenStringArray lines;
  Tokenize(Text, QStringLiteral("\r\n"), lines);
  while (!lines.empty() && lines.back().isEmpty()) lines.pop_back();
  // Only the first line can be a header; a text of nothing else ends in -1 below.
  if (!lines.empty() && !lines.front().contains(u'\t')) lines.erase(lines.begin());
  if (lines.empty()) return -1;
  const TDataTable &data = CurrentDataTable();
  std::vector<int> cols;
  for (const QString &line : lines) {
    const qsizetype tab = line.indexOf(u'\t');
    int col = 0;
    // In a later line without a tab, tab is -1: mid(0, 255) and left(-1) then both take the whole
    // line, so a bare name or number still works.
    if (ByName)
      col = data.FindColIndex(line.mid(tab + 1, 255).toLower());
    else if (!WholeIntOfText(line.left(tab), col))
      col = 0;
    // One bad line rejects the whole paste; List is first changed after the loop, when each line
    // has its column.
    if (col < 1 || col > data.NrOfColumns()) return -1;
    cols.push_back(col);
  }
  List.SetNrOfRows(0);
  List.SetNrOfRows(int(cols.size()));
  for (int r = 1; r <= int(cols.size()); ++r) {
    // Column 0 is what Column0Entries reads when the list is stored. The name comes from the data
    // set, so an outdated one pasted by number is replaced.
    List.SetElem(0, r, QString::number(cols[r - 1]));
    List.SetElem(NumCol, r, QString::number(cols[r - 1]));
    List.SetElem(NameCol, r, data.ColName(cols[r - 1]));
  }
  return int(cols.size());
}
