// Saving and loading a chart's lists, copying annotations between charts and the item dump file.
#include "charts/chartfile.h"
#include "charts/deridicore.h"
#include "charts/itemdump.h"
#include "foundation/codepage1252.h"
#include "foundation/errors.h"
#include "foundation/safesave.h"

#include <QIODevice>

#include <algorithm>

namespace {

// Moves a chart's data and annotation lists to and from files, copies annotations between charts
// and writes a text dump of the data items. The save and load pairs funnel into SaveList and
// LoadList, told apart by the anno flag. A failed write is thrown as an exception, while a failed
// read comes back as a negative number. Text items refer to their long text by a number in LWid,
// so loading and copying renumber them for the receiving list.
[[noreturn]] void RaiseNotWritten(const QString &FName, const QString &ErrorText) {
  throw EQKTFileSysError(QStringLiteral("Cannot write file \"%1\": %2").arg(FName, ErrorText));
}

}  // namespace

void TDEridiCore::SaveList(const TChartItemList &list, const QString &FName, bool anno) const {
  QString error;
  if (!WriteChartFile(FName, anno, list, error)) RaiseNotWritten(FName, error);
}

void TDEridiCore::SaveData(const QString &FName) const {
  SaveList(FData, FName, false);
}

void TDEridiCore::SaveAnno(const QString &FName) const {
  SaveList(FAnno, FName, true);
}

// The file is read whole before the list changes. Text items take the next free long-text
// numbers in the order of the records, the lines the same numbers in their order; an item whose
// line is missing keeps its abbreviation as its text.
int TDEridiCore::LoadList(TChartItemList &list, const QString &FName, bool anno, bool AppendIt) {
  TChartFileContent content;
  // When appending, the texts already held use up part of the NrOfLongTexts limit, so the reader
  // is handed the remainder.
  const int base = AppendIt ? list.NumLongTexts() : 0;
  const int N = ReadChartFile(FName, anno, NrOfLongTexts - base, content);
  // Leaving here keeps the list, the counts and the picture as they were before the failed read.
  if (N < 0) return N;
  if (!AppendIt) {
    list.Clear();
    list.ClearLongTexts();
    if (!anno) {
      FItemCount.fill(0);
      FLastElemOnShow = 0;
    }
  }
  size_t line = 0;
  for (TrcChartItem &it : content.Items) {
    if (!anno) ++FItemCount[it.ItemKind];
    if (!IsTextKind(it.ItemKind) || it.LWid == 0) continue;
    // With the text table full, the item gets LWid 0, the mark for no long text, instead of a
    // number taken from the file.
    if (list.NumLongTexts() >= NrOfLongTexts) {
      it.LWid = 0;
      continue;
    }
    it.LWid =
        list.AddLongText(line < content.Lines.size() ? content.Lines[line] : it.Text.ToString());
    ++line;
  }
  // Must follow the loop, since the move gives the renumbered items away.
  list.Append(std::move(content.Items));
  if (!anno) SyncSharedData();
  RepaintChart();
  return N;
}

int TDEridiCore::LoadData(const QString &FName, bool AppendIt) {
  return LoadList(FData, FName, false, AppendIt);
}

int TDEridiCore::LoadAnno(const QString &FName, bool AppendIt) {
  return LoadList(FAnno, FName, true, AppendIt);
}

void TDEridiCore::CopyAnnoFrom(const TDEridiCore &SrcChart, const std::vector<uint8_t> &ClassFilter,
                               bool AppendIt) {
  const TChartItemList &src = SrcChart.FAnno;
  // Items and texts are gathered before the own list is cleared, so SrcChart may be this same
  // chart.
  TRcItemContainer copies;
  copies.reserve(
      size_t(ClassFilter.empty() ? src.Count() : SrcChart.CountAnnoByClass(ClassFilter)));
  std::vector<QString> texts;
  for (int i = 0; i < src.Count(); ++i) {
    const TrcChartItem &it = src[i];
    if (ClassFilter.empty() ||
        std::find(ClassFilter.begin(), ClassFilter.end(), it.ItemClass) != ClassFilter.end()) {
      copies.push_back(it);
      // Items without a long text add an empty string, which keeps texts and copies in step by
      // index.
      texts.push_back(IsTextKind(it.ItemKind) && it.LWid != 0 ? src.ItemText(it) : QString());
    }
  }
  if (!AppendIt) {
    FAnno.Clear();
    FAnno.ClearLongTexts();
    FLastElemOnShow = 0;
  }
  for (size_t i = 0; i < copies.size(); ++i) {
    TrcChartItem &it = copies[i];
    // The copied LWid still counts in the source's table and is replaced by the number given here.
    if (IsTextKind(it.ItemKind) && it.LWid != 0) it.LWid = FAnno.AddLongText(texts[i]);
  }
  FAnno.Append(std::move(copies));
  RepaintChart();
}

void TDEridiCore::SaveDataASC(const QString &FName) const {
  QString error;
  const bool saved = SaveThroughTemporary(
      FName,
      [&](QIODevice &f) {
        for (int i = 0; i < FData.Count(); ++i) {
          const QString text = QStringLiteral("\r\n------ item %1 ------\r\n  ").arg(i) +
                               ItemToText(FData[i], -1) + QStringLiteral("\r\n");
          const QByteArray bytes = EncodeWin1252(text);
          // A short write counts as a failure and stops the dump.
          if (f.write(bytes) != bytes.size()) return false;
        }
        return true;
      },
      error);
  if (!saved) RaiseNotWritten(FName, error);
}
