// Construction, reset and display-list properties of the chart core, and showing and clearing
// the lists.
#include "charts/deridicore.h"

#include "charts/charterrors.h"

#include <QImage>

#include <algorithm>

// Builds the scales, property objects, crosshairs and labels the chart owns, brings them to their
// defaults, and governs when the lists are painted, cleared and shared. Display setters store a
// value and end in RepaintChart, directly or through RedrawIfAuto, which paints only while
// painting is not suppressed and the chart is visible. Charts on the same data form a star of one
// master and up to four users; each keeps its own counters, so SyncSharedData has to follow a
// change to the list or to FLastElemOnShow. Layers are numbered from 1 by callers but stored from
// index 0, while classes and list items count from 0.
TDEridiCore::TDEridiCore()
    : FJointLayers(std::make_unique<TJointLayers>(this)),
      FBackGroundImg(std::make_unique<TBakGndImg>()),
      FMTrace(MaxMTracePoints) {
  for (int i = 0; i < NrOfLayers; ++i) {
    FScalesX[i] = std::make_unique<TScale>();
    FScalesY[i] = std::make_unique<TScale>();
    FScalePropsX[i] = std::make_unique<TScalePropsHoriz>();
    FScalePropsY[i] = std::make_unique<TScalePropsVert>();
  }
  for (auto &ch : FCrossHairs) ch = std::make_unique<TCrossHair>();
  for (auto &lbl : FTextLabels) lbl = std::make_unique<TCustomTextLabel>();
  // A throwaway image supplies the logical resolution without needing a window; the aspect values
  // are inches per pixel, for example 1/96 at 96 dpi.
  const QImage probe(10, 10, QImage::Format_RGB32);
  Fxasp = 1.0 / probe.logicalDpiX();
  Fyasp = 1.0 / probe.logicalDpiY();
  // Runs last because the reset dereferences the objects created above. Overrides in derived
  // classes are not reached from a constructor, so a derived class has to reset its own state.
  TDEridiCore::ResetComp();
}

// Users keep a copy of the data; the master forgets this chart.
TDEridiCore::~TDEridiCore() {
  // Only one of the two steps finds work: SetUseDataOf refuses a master to a chart that has users,
  // and links newcomers to the real master.
  LeaveMaster();
  for (int i = 0; i < FDataUsersNum; ++i) {
    FDataUsers[i]->FUseDataOf = nullptr;
    FDataUsers[i]->FData.Unshare();
  }
}

// Painting is suppressed first so that change handlers fired during the reset cannot paint
// half-set state; nothing in this body switches it on again. ClearZoomHistory stays last because
// it records the current ranges as the first history entry.
void TDEridiCore::ResetComp() {
  FSuppressPaint = true;
  FIsometric = false;
  ResetAppearance();
  ResetLayers();
  ResetLists();
  ResetMouse();
  WireScaleEvents();
  ResetDrawingState();
  ResetLabels();
  ApplyLayout(FStandardLayout);
  ClearZoomHistory();
}

namespace {
// Indexed by layer number minus 1. A shortened list would still compile and leave the remaining
// layers at 0.
constexpr std::array<TColor, NrOfLayers> LayerColors{
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
}  // namespace

// Scales as transparent helpers, their property objects wired to the chart and coloured by layer,
// layer flags, joint layers, background and zoom confinement.
void TDEridiCore::ResetLayers() {
  // Marks a scale synchronisation as under way, because the loop goes on writing to property
  // objects whose change handlers it has already installed.
  FInScaleSync = true;
  for (int i = 0; i < NrOfLayers; ++i) {
    for (TScale *s : {FScalesX[i].get(), FScalesY[i].get()}) {
      s->ResetComp();
      s->SetIsHelperComponent(true);
      s->SetTransparent(true);
      s->SetFrameStyle(fsNone);
      s->SetColorBackGnd(FWindColor);
      s->OnZoomPan = [this](QObject *) { ScaleZoomPanned(); };
    }
    FScalePropsX[i]->ResetComp();
    FScalePropsY[i]->ResetComp();
    FScalePropsX[i]->SetScaleLocation(slBottom);
    FScalePropsY[i]->SetScaleLocation(slLeft);
    for (TScaleProps *p : {static_cast<TScaleProps *>(FScalePropsX[i].get()),
                           static_cast<TScaleProps *>(FScalePropsY[i].get())}) {
      p->OnChange = [this](QObject *) { ScalePropsChanged(); };
      p->DateFormat().OnChange = [this](QObject *) { ScalePropsChanged(); };
    }
    FScalesX[i]->SetMouseAction(maZoom);
    for (TScaleProps *p : {static_cast<TScaleProps *>(FScalePropsX[i].get()),
                           static_cast<TScaleProps *>(FScalePropsY[i].get())})
      p->SetColorScale(LayerColors[size_t(i)]);
    // Layers go in pairs that share an offset: layers 1 and 2 get position 0, layers 3 and 4 get
    // 30 (x) and 50 (y), layers 15 and 16 get 210 and 350. Within a pair the types alternate.
    FScalePropsX[i]->SetScaleType(i % 2 == 0 ? sctXT : sctXB);
    FScalePropsX[i]->SetScalePos(i / 2 * 30);
    FScalePropsY[i]->SetScaleType(i % 2 == 0 ? sctYR : sctYL);
    FScalePropsY[i]->SetScalePos(i / 2 * 50);
    // After a reset only layer 1 follows the mouse.
    FMouseAffLayer[i] = i == 0;
    FLayerVisib[i] = true;
  }
  FInScaleSync = false;
  FJointLayers->ResetComp();
  FJointLayers->OnChange = [this](QObject *) { RepaintChart(); };
  // The handler is detached while the name is cleared, so a repeated reset does not call
  // RepaintChart from here.
  FBackGroundImg->OnChange = nullptr;
  FBackGroundImg->SetName(QString());
  FBackGroundImg->OnChange = [this](QObject *) { RepaintChart(); };
  FZoomRange.fill(0);
  FMouseAction = maNone;
}

void TDEridiCore::ResetLists() {
  for (TChartItemList *list : {&FData, &FAnno}) {
    list->Clear();
    list->ClearLongTexts();
    list->SetAllocSize(1000);
  }
  FItemCount.fill(0);
  FItemCount[tkNone] = 1;
  FLastElemOnShow = 0;
  FAnnoMode = false;
  FAnnoBelowChart = false;
  FAnnoTextOnTop = true;
  FAnnosVisible = true;
  // The trace buffer keeps its full size from the constructor; only this count decides which
  // points are valid.
  FNumMTrace = 0;
  FColorMTrace = 0xFFFFFF;
  FMTraceInvert = true;
  FItClassVisib.fill(true);
  FAnnoClassVisib.fill(true);
}

void TDEridiCore::ResetDrawingState() {
  FDataColor = 0;
  FFillColor = 12632256;
  FPenStyle = psSolid;
  FLineWidth = 1;
  FClassDefault = 0;
  FDataTag = 0;
  FActiveLayer = 1;
  FTransparentItems = false;
  FTextAlignment = taCenter;
  FTextBkStyle = tbClear;
  FAutoRedraw = true;
}

// PictureChanged comes before the test so that a change made while painting is off is still noted
// for the next paint.
void TDEridiCore::RepaintChart() {
  PictureChanged();
  if (!FSuppressPaint && ChartVisible()) Repaint();
}

void TDEridiCore::RedrawIfAuto() {
  if (FAutoRedraw) RepaintChart();
}

// Only the change from true to false repaints, so nested or repeated calls with false cost
// nothing.
void TDEridiCore::SetSuppressPaint(bool value) {
  const bool was = FSuppressPaint;
  FSuppressPaint = value;
  if (was && !value) RepaintChart();
}

int TDEridiCore::ItemCount(int kind) const {
  return kind >= 0 && kind < NrOfItemKinds ? FItemCount[kind] : 0;
}

TrcItem TDEridiCore::TypeOfFirstItem() const {
  return FData.Count() > 0 ? FData[0].ItemKind : tkNone;
}

TrcItem TDEridiCore::TypeOfLastItem() const {
  return FData.Count() > 0 ? FData[FData.Count() - 1].ItemKind : tkNone;
}

void TDEridiCore::SetAllocSize(int value) {
  FData.SetAllocSize(value);
  FAnno.SetAllocSize(value);
}

// The index is tested before the item is read. An index outside the list and an item that is not a
// text both give an empty string.
QString TDEridiCore::ListLongText(const TChartItemList &list, int idx) const {
  if (idx < 0 || idx >= list.Count() || !IsTextKind(list[idx].ItemKind)) return QString();
  return list.ItemText(list[idx]);
}

void TDEridiCore::SetListLongText(TChartItemList &list, int idx, const QString &text) {
  if (idx < 0 || idx >= list.Count() || !IsTextKind(list[idx].ItemKind)) return;
  list.SetItemText(list[idx], text);
}

void TDEridiCore::SetAnnoMode(bool value) {
  FAnnoMode = value;
  RepaintChart();
}
void TDEridiCore::SetAnnoBelowChart(bool value) {
  FAnnoBelowChart = value;
  RepaintChart();
}
void TDEridiCore::SetAnnoTextOnTop(bool value) {
  FAnnoTextOnTop = value;
  RepaintChart();
}
void TDEridiCore::SetAnnosVisible(bool value) {
  FAnnosVisible = value;
  RepaintChart();
}

// With 3 points stored, idx 3 reads slot 2, while idx 0 or 4 returns Dflt with its Flag
// overwritten.
TColoredPoint TDEridiCore::GetMTracePoint(int idx, TColoredPoint Dflt) const {
  if (idx < 1 || idx > FNumMTrace) {
    Dflt.Flag = 0xFFFF;
    return Dflt;
  }
  return FMTrace[size_t(idx - 1)];
}

bool TDEridiCore::GetMAffLayer(int layer) const {
  return LayerOk(layer) && FMouseAffLayer[layer - 1];
}
void TDEridiCore::SetMAffLayer(int layer, bool value) {
  if (LayerOk(layer)) FMouseAffLayer[layer - 1] = value;
}
bool TDEridiCore::GetLayerVisib(int layer) const {
  return LayerOk(layer) && FLayerVisib[layer - 1];
}
// An unchanged value returns early and saves a full repaint; the class setters below do the same.
void TDEridiCore::SetLayerVisib(int layer, bool value) {
  if (!LayerOk(layer) || FLayerVisib[layer - 1] == value) return;
  FLayerVisib[layer - 1] = value;
  RepaintChart();
}

namespace {
bool ClassOk(int cnum) {
  return cnum >= 0 && cnum < NrOfItemClasses;
}
}  // namespace

bool TDEridiCore::GetClassVisib(int cnum) const {
  return ClassOk(cnum) && FItClassVisib[cnum];
}
void TDEridiCore::SetClassVisib(int cnum, bool value) {
  if (!ClassOk(cnum) || FItClassVisib[cnum] == value) return;
  FItClassVisib[cnum] = value;
  RepaintChart();
}
bool TDEridiCore::GetAnnoClassVisib(int cnum) const {
  return ClassOk(cnum) && FAnnoClassVisib[cnum];
}
void TDEridiCore::SetAnnoClassVisib(int cnum, bool value) {
  if (!ClassOk(cnum) || FAnnoClassVisib[cnum] == value) return;
  FAnnoClassVisib[cnum] = value;
  RepaintChart();
}

void TDEridiCore::SetClassDefault(uint8_t value) {
  if (value != 255) FClassDefault = value;
}

void TDEridiCore::SetActiveLayer(int value) {
  if (!LayerOk(value)) return;
  FActiveLayer = value;
  RedrawIfAuto();
}

void TDEridiCore::SetTextAlignment(TAlignment value) {
  FTextAlignment = value;
  RedrawIfAuto();
}

TFontStyles TDEridiCore::TextFontStyle() const {
  return TFontStyles((FTextFont.bold() ? fsBold : 0) | (FTextFont.italic() ? fsItalic : 0) |
                     (FTextFont.underline() ? fsUnderline : 0) |
                     (FTextFont.strikeOut() ? fsStrikeOut : 0));
}

// All four attributes are overwritten, so a bit missing from value switches its attribute off; the
// rest of the font stays.
void TDEridiCore::SetTextFontStyle(TFontStyles value) {
  FTextFont.setBold(value & fsBold);
  FTextFont.setItalic(value & fsItalic);
  FTextFont.setUnderline(value & fsUnderline);
  FTextFont.setStrikeOut(value & fsStrikeOut);
}

void TDEridiCore::ShowGraf() {
  if (ChartVisible()) {
    // Set before SyncSharedData, which copies this count to the sharing charts.
    FLastElemOnShow = FData.Count();
    SyncSharedData();
    if (FAutoRedraw)
      ShowPlotArea(0, true);
    else
      RepaintChart();
  }
  RepaintSharingCharts();
}

// The counters belong to each chart and would disagree with the shared list if they were not
// copied along with it.
void TDEridiCore::TakeDataOf(const TDEridiCore &Source) {
  FData.ShareWith(Source.FData);
  FLastElemOnShow = Source.FLastElemOnShow;
  FItemCount = Source.FItemCount;
}

// Any member of the star may be the sender. With master M and users A and B, a call on A updates M
// and then B from A, and skips A itself.
void TDEridiCore::SyncSharedData() {
  TDEridiCore *master = FUseDataOf ? FUseDataOf : this;
  if (master != this) master->TakeDataOf(*this);
  for (int i = 0; i < master->FDataUsersNum; ++i)
    if (master->FDataUsers[i] != this) master->FDataUsers[i]->TakeDataOf(*this);
}

// The master and every chart on the same data, each when it redraws by itself.
void TDEridiCore::RepaintSharingCharts() {
  TDEridiCore *master = FUseDataOf ? FUseDataOf : this;
  if (master != this && master->FAutoRedraw) master->RepaintChart();
  for (int i = 0; i < master->FDataUsersNum; ++i) {
    TDEridiCore *u = master->FDataUsers[i];
    if (u != this && u->FAutoRedraw) u->RepaintChart();
  }
}

// Closes the gap in the master's table and nulls the freed slots: users A, B, C become A, C with a
// count of 2 when B leaves. FData is not touched, so the caller decides whether to unshare it or
// take another list.
void TDEridiCore::LeaveMaster() {
  TDEridiCore *m = FUseDataOf;
  if (!m) return;
  auto end = std::remove(m->FDataUsers.begin(), m->FDataUsers.begin() + m->FDataUsersNum, this);
  m->FDataUsersNum = int(end - m->FDataUsers.begin());
  std::fill(end, m->FDataUsers.end(), nullptr);
  FUseDataOf = nullptr;
}

void TDEridiCore::SetUseDataOf(TDEridiCore *Source) {
  if (!Source) {
    LeaveMaster();
    FData.Unshare();
    RepaintChart();
    return;
  }
  // Resolving to the real master keeps sharing one level deep: if B uses A, linking C to B links
  // it to A. It also makes the next test catch a Source that already uses this chart.
  TDEridiCore *master = Source->FUseDataOf ? Source->FUseDataOf : Source;
  if (master == this)
    throw EQKTDEridiError(QStringLiteral("DEridi: Cannot share data with myself"));
  if (FDataUsersNum > 0)
    throw EQKTDEridiError(
        QStringLiteral("DEridi: Cannot use foreign data. Other DEridis are using my own data."));
  // Tested before the capacity check, so a chart already linked to a full master does not get an
  // error.
  if (master == FUseDataOf) return;
  if (master->FDataUsersNum >= int(master->FDataUsers.size()))
    throw EQKTDEridiError(QStringLiteral("DEridi: Max. number of data shares exceeded"));
  // Every check that can throw lies above, so a refused request leaves the existing link intact.
  LeaveMaster();
  master->FDataUsers[master->FDataUsersNum++] = this;
  FUseDataOf = master;
  TakeDataOf(*master);
  RepaintChart();
}

void TDEridiCore::ShowGrafNewOnly() {
  if (!ChartVisible()) return;
  // FLastElemOnShow is the index of the first item not yet drawn, so it may advance only after
  // this call. With 100 items shown and 103 in the list, items 100 to 102 are drawn and the count
  // becomes 103.
  ShowPlotArea(FLastElemOnShow, false);
  FLastElemOnShow = FData.Count();
  SyncSharedData();
}

void TDEridiCore::ClearGraf() {
  ClearPlotArea();
  FData.Clear();
  FData.ClearLongTexts();
  FNumMTrace = 0;
  FItemCount.fill(0);
  FLastElemOnShow = 0;
  // Last, so that sharing charts receive the emptied list together with the zeroed counters.
  SyncSharedData();
}

// Needs no SyncSharedData, since TakeDataOf hands over only the data list and its counters.
void TDEridiCore::ClearAnnotations() {
  FAnno.Clear();
  FAnno.ClearLongTexts();
  RepaintChart();
}

void TDEridiCore::ClearMouseTrace() {
  FNumMTrace = 0;
  RepaintChart();
}

// Clamps into copies first so the originals are still there to compare: (40000, -5) becomes
// (30000, -5) and returns true, while (30000, -5) returns false.
bool ClampScreenCoords(int &x, int &y) {
  const int cx = std::clamp(x, -30000, 30000), cy = std::clamp(y, -30000, 30000);
  const bool changed = cx != x || cy != y;
  x = cx;
  y = cy;
  return changed;
}
