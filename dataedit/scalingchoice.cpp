// Arguments and messages of the scaling dialog.
#include "dataedit/scalingchoice.h"

#include "datatable/datatable.h"
#include "shell/matrixscaling.h"

#include <array>
#include <numeric>
#include <utility>

// Turns the scaling dialog's choices into an argument record and a result's flags into message
// keys. ScalingArguments asks the two predicates which parameters the type reads and passes 0 for
// the others.
bool ScalingUsesA(int ScalingType) {
  return ScalingType >= 2 && ScalingType <= 7;
}

bool ScalingUsesB(int ScalingType) {
  return ScalingType == 5 || ScalingType == 7;
}

TScalingArguments ScalingArguments(const TDataTable &Table, int Mode, int ScalingType, double A,
                                   double B) {
  TScalingArguments args{
      Mode, ScalingType, {}, ScalingUsesA(ScalingType) ? A : 0, ScalingUsesB(ScalingType) ? B : 0};
  // With modes other than rows and columns n is 0, so the item list stays empty.
  const int n = Mode == sgColumns ? Table.NrOfColumns() : Mode == sgRows ? Table.NrOfRows() : 0;
  args.Items.resize(size_t(n));
  // Items are 1-based: three columns give 1, 2, 3.
  std::iota(args.Items.begin(), args.Items.end(), 1);
  return args;
}

QStringList ScalingFlagMessages(int Flags) {
  static const std::array<std::pair<int, const char *>, 6> messages = {{
      {sfCategorial, "MSG_some_categorial_vars"},
      {sfSumZero, "MSG_sum_zero"},
      {sfNegativeSquareSum, "MSG_qsum_negative"},
      {sfRangeZero, "MSG_diff_zero"},
      {sfVarianceZero, "MSG_vari_zero"},
      {sfMaxAbsZero, "MSG_maxi_zero"},
  }};
  QStringList keys;
  // The table's order decides, not the bit value: 0x84 gives MSG_qsum_negative before
  // MSG_diff_zero.
  for (const auto &[flag, key] : messages)
    if (Flags & flag) keys << QString::fromLatin1(key);
  return keys;
}
