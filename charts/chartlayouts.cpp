// The seven standard layouts of the chart: margins, caption and the first four scales per axis.
#include "charts/deridicore.h"

namespace {

// Holds the preset layouts as a constant table and writes a chosen one into the chart. ApplyLayout
// turns the layout value into a table index, copies the scale rows into the layers' property
// objects, stores the caption fields and margins, and ends in SetBounds, which lays everything out
// again. SetStandardLayout wraps this with painting held back.
struct TScaleRow {
  bool Visible;
  bool Far;  // top for x, right for y
  int CapX, CapY;
  TAlignment Align;
  TScaleUnitAnchor Anchor;
  // Pixels from the plot's edge outward, so scales on the same side can stand next to each other.
  int Pos;
};

struct TLayoutRow {
  int L, R, T, B;
  int CapX, CapY;
  TAlignment Align;
  TCaptionAnchorHoriz AnchorH;
  std::array<TScaleRow, 4> X, Y;
};

constexpr TScaleRow HiddenX{false, false, 10, 100, taCenter, uaSclCenter, 0};
constexpr TScaleRow HiddenY{false, false, 10, 100, taRightJustify, uaSclTopLft, 0};
constexpr TScaleRow X1{true, false, 0, 22, taCenter, uaSclCenter, 0};
// With pos 0, 50, 100 and 150 four scales share a left margin of 200, each with 50 px of its own.
constexpr TScaleRow YL(int pos) {
  return {true, false, 0, -23, taRightJustify, uaSclTopLft, pos};
}

// clang-format off
const std::array<TLayoutRow, 7> Layouts{{
    {50, 20, 20, 40, 0, -16, taRightJustify, cahChartRight,
     {X1, HiddenX, HiddenX, HiddenX},
     {TScaleRow{true, false, 0, -16, taLeftJustify, uaSclTopLft, 0}, HiddenY, HiddenY, HiddenY}},
    {100, 20, 24, 40, 0, -16, taRightJustify, cahChartRight,
     {X1, HiddenX, HiddenX, HiddenX}, {YL(0), YL(50), HiddenY, HiddenY}},
    {150, 20, 24, 40, 0, -16, taRightJustify, cahChartRight,
     {X1, HiddenX, HiddenX, HiddenX}, {YL(0), YL(50), YL(100), HiddenY}},
    {200, 20, 24, 40, 0, -16, taRightJustify, cahChartRight,
     {X1, HiddenX, HiddenX, HiddenX}, {YL(0), YL(50), YL(100), YL(150)}},
    {50, 50, 24, 40, 0, -20, taCenter, cahChartCenter,
     {X1, HiddenX, HiddenX, HiddenX},
     {YL(0), TScaleRow{true, true, 0, -23, taLeftJustify, uaSclTopLft, 0}, HiddenY, HiddenY}},
    {100, 20, 24, 70, 0, -16, taRightJustify, cahChartRight,
     {TScaleRow{true, false, -20, 7, taRightJustify, uaSclTopLft, 0},
      TScaleRow{true, false, -20, 7, taRightJustify, uaSclTopLft, 30}, HiddenX, HiddenX},
     {YL(0), YL(50), HiddenY, HiddenY}},
    {50, 50, 64, 40, 0, -60, taCenter, cahChartCenter,
     {TScaleRow{true, false, 0, 20, taCenter, uaSclCenter, 0},
      TScaleRow{true, true, 0, -40, taCenter, uaSclCenter, 0}, HiddenX, HiddenX},
     {TScaleRow{true, false, 0, -40, taRightJustify, uaSclTopLft, 0},
      TScaleRow{true, true, 0, -40, taLeftJustify, uaSclTopLft, 0},
      TScaleRow{false, false, 0, -23, taRightJustify, uaSclTopLft, 0},
      TScaleRow{false, false, 0, -23, taRightJustify, uaSclTopLft, 0}}},
}};
// clang-format on

void ApplyScaleRow(TScaleProps &p, const TScaleRow &r) {
  p.SetCaptionPosX(r.CapX);
  p.SetCaptionPosY(r.CapY);
  p.SetCaptionAlignment(r.Align);
  p.SetCaptionAnchor(r.Anchor);
  p.SetScalePos(r.Pos);
  p.SetVisible(r.Visible);
}

}  // namespace

void TDEridiCore::ApplyLayout(TrcLayout value) {
  // The enum value is the index, so the rows must stay in the order of TrcLayout; values outside
  // 0..6 are clamped to the first or last row.
  const TLayoutRow &row = Layouts[std::clamp(int(value), 0, int(Layouts.size()) - 1)];
  const bool syncing = FInScaleSync;
  // While the flag is set ScalePropsChanged returns at once, so half-written rows are not laid
  // out.
  FInScaleSync = true;
  for (int i = 0; i < NrOfLayers; ++i) {
    // The table describes four scales per axis; layers beyond them are hidden.
    const TScaleRow &rx = i < 4 ? row.X[size_t(i)] : HiddenX;
    const TScaleRow &ry = i < 4 ? row.Y[size_t(i)] : HiddenY;
    FScalePropsX[i]->SetScaleLocation(rx.Far ? slTop : slBottom);
    FScalePropsY[i]->SetScaleLocation(ry.Far ? slRight : slLeft);
    ApplyScaleRow(*FScalePropsX[i], rx);
    ApplyScaleRow(*FScalePropsY[i], ry);
  }
  FInScaleSync = syncing;
  FCaptionPosX = row.CapX;
  FCaptionPosY = row.CapY;
  FCaptionAlignment = row.Align;
  FCaptionAnchorHoriz = row.AnchorH;
  FCaptionAnchorVert = cavChartTop;
  // Both the margin in effect and the requested one are set, since FitRimsToLabels starts from the
  // latter.
  FRcLRim = FSetLRim = row.L;
  FRcRRim = FSetRRim = row.R;
  FRcTRim = row.T;
  FRcBRim = row.B;
  SetBounds(Left(), Top(), FWidth, FHeight);
}

void TDEridiCore::SetStandardLayout(TrcLayout value) {
  const bool saved = FSuppressPaint;
  FSuppressPaint = true;
  // SetBounds restores the flag it found, here true, so painting stays off until the next line.
  ApplyLayout(value);
  SetSuppressPaint(saved);
}
