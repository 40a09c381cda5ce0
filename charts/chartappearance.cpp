// The chart's appearance properties, its crosshairs and its 50 movable text labels.
#include "charts/deridicore.h"

namespace {
// Assigns without comparing, so the setters below call RedrawIfAuto even when the value is
// unchanged. Both arguments must have exactly the same type, because T is deduced from each of
// them.
template <typename T>
void Store(T &field, T value) {
  field = value;
}
}  // namespace

void TDEridiCore::SetChartFrameColor(TColor value) {
  Store(FChartFrameColor, value);
  RedrawIfAuto();
}
void TDEridiCore::SetShadowColor(TColor value) {
  Store(FShadowColor, value);
  RedrawIfAuto();
}
void TDEridiCore::SetShadowBakColor(TColor value) {
  Store(FShadowBakColor, value);
  RedrawIfAuto();
}
void TDEridiCore::SetChartColor(TColor value) {
  Store(FChartColor, value);
  RedrawIfAuto();
}
void TDEridiCore::SetWindColor(TColor value) {
  Store(FWindColor, value);
  RedrawIfAuto();
}
void TDEridiCore::SetGridColor(TColor value) {
  Store(FGridColor, value);
  RedrawIfAuto();
}
void TDEridiCore::SetShadowStyle(TShadowStyle value) {
  Store(FShadowStyle, value);
  RedrawIfAuto();
}
void TDEridiCore::SetCaption(const QString &value) {
  FCaption = value;
  RedrawIfAuto();
}
void TDEridiCore::SetCaptionTrim(int value) {
  // 0 is kept as a special value; anything else is forced into 5..100, so 3 and -4 both become 5
  // and 250 becomes 100.
  Store(FCaptionTrim, value == 0 ? 0 : std::clamp(value, 5, 100));
  RedrawIfAuto();
}
void TDEridiCore::SetCaptionPosX(int value) {
  Store(FCaptionPosX, value);
  RedrawIfAuto();
}
void TDEridiCore::SetCaptionPosY(int value) {
  Store(FCaptionPosY, value);
  RedrawIfAuto();
}
void TDEridiCore::SetCaptionAlignment(TAlignment value) {
  Store(FCaptionAlignment, value);
  RedrawIfAuto();
}
void TDEridiCore::SetCaptionAnchorHoriz(TCaptionAnchorHoriz value) {
  Store(FCaptionAnchorHoriz, value);
  RedrawIfAuto();
}
void TDEridiCore::SetCaptionAnchorVert(TCaptionAnchorVert value) {
  Store(FCaptionAnchorVert, value);
  RedrawIfAuto();
}
void TDEridiCore::SetGridStyle(GridStyleType value) {
  Store(FGridStyle, value);
  RedrawIfAuto();
}
void TDEridiCore::SetGridDx(double value) {
  // Values below -3 are ignored: the old distance stays and no redraw is requested. -3 itself is
  // accepted.
  if (value < -3) return;
  FGridDx = value;
  RedrawIfAuto();
}
void TDEridiCore::SetGridDy(double value) {
  if (value < -3) return;
  FGridDy = value;
  RedrawIfAuto();
}

void TDEridiCore::SetAvoidDuplicateMarks(bool value) {
  // Unlike the setters above, this one returns early on an unchanged value and otherwise calls
  // RepaintChart directly, without going through RedrawIfAuto.
  if (value == FAvoidDupMarks) return;
  FAvoidDupMarks = value;
  RepaintChart();
}

void TDEridiCore::SetMinDupMarkDist(int value) {
  if (value == FMinDupMarkDist) return;
  // Out-of-range distances are pulled to the nearest limit, so 0 is stored as 1 and 7 as 3.
  FMinDupMarkDist = std::clamp(value, 1, 3);
  RepaintChart();
}

void TDEridiCore::SetJointLayers(const TJointLayers &value) {
  AssignKeepingHandler(*FJointLayers, value);
  RedrawIfAuto();
}

void TDEridiCore::SetBackGroundImg(const TBakGndImg &value) {
  AssignKeepingHandler(*FBackGroundImg, value);
  RedrawIfAuto();
}

// Crosshairs and text labels with their defaults, each change repainting the chart.
void TDEridiCore::ResetLabels() {
  for (int n = 1; n <= NrOfCrossHairs; ++n) {
    TCrossHair &ch = *FCrossHairs[size_t(n - 1)];
    // The handler is taken off before the defaults are set and put back at the end; otherwise a
    // reset could trigger a repaint for each property on the way.
    ch.OnChange = nullptr;
    ch.SetPos(0, 0);
    // Crosshair n starts on layer n. Crosshairs are numbered from 1, while the array that holds
    // them starts at 0.
    ch.SetLayer(n);
    ch.SetColor(0x0000FF);
    ch.SetMode(chOff);
    ch.SetLineType(psDashDotDot);
    ch.SetLineWid(1);
    // The crosshairs are drawn over the cached picture: a change never replays the items.
    ch.OnChange = [this](QObject *) { CrossHairsChanged(); };
  }
  for (auto &lbl : FTextLabels) {
    lbl->OnChange = nullptr;
    lbl->SetPosX(0);
    lbl->SetPosY(0);
    lbl->SetLayer(1);
    lbl->SetAttachToData(tlamBoth);
    lbl->SetAlignment(taCenter);
    lbl->SetVerticalAlignment(vaCenter);
    lbl->SetColorBkg(0xFFFFFF);
    lbl->SetColorBorder(0);
    lbl->SetShadowDx(3);
    lbl->SetShadowDy(3);
    lbl->SetColorShadow(0x808080);
    lbl->SetTransparent(false);
    lbl->SetCaption(QString());
    // The label takes the chart's text font as it is now, so that font has to be set up before
    // ResetLabels runs.
    lbl->SetFont(FTextFont);
    lbl->SetVisible(false);
    // tlOff is also what marks a label as free for AddTextLabel.
    lbl->SetMode(tlOff);
    lbl->OnChange = [this](QObject *) { RepaintChart(); };
  }
}

// An invalid number gives 0, which callers cannot tell from a crosshair that really stands at 0.
double TDEridiCore::CrossHairPosX(int chnum) const {
  return chnum >= 1 && chnum <= NrOfCrossHairs ? CrossHair(chnum).PosX() : 0;
}
double TDEridiCore::CrossHairPosY(int chnum) const {
  return chnum >= 1 && chnum <= NrOfCrossHairs ? CrossHair(chnum).PosY() : 0;
}

void TDEridiCore::SetCrossHairPosX(int chnum, double value) {
  if (chnum < 1 || chnum > NrOfCrossHairs) return;
  CrossHair(chnum).SetPosX(value);
  // A crosshair that is switched off just stores the position, which then counts once its mode is
  // turned on.
  if (CrossHair(chnum).Mode() != chOff) CrossHairsChanged();
}

void TDEridiCore::SetCrossHairPosY(int chnum, double value) {
  if (chnum < 1 || chnum > NrOfCrossHairs) return;
  CrossHair(chnum).SetPosY(value);
  if (CrossHair(chnum).Mode() != chOff) CrossHairsChanged();
}

void TDEridiCore::CrossHairSetPos(int chnum, double x, double y) {
  if (chnum < 1 || chnum > NrOfCrossHairs) return;
  CrossHair(chnum).SetPos(x, y);
  if (CrossHair(chnum).Mode() != chOff) CrossHairsChanged();
}

void TDEridiCore::CrossHairSetup(int ch, TColor chColor, TCrossHMode Mode, TPenStyle LineType,
                                 int LineWidth) {
  if (ch < 1 || ch > NrOfCrossHairs) return;
  TCrossHair &c = CrossHair(ch);
  c.SetColor(chColor);
  c.SetMode(Mode);
  c.SetLineType(LineType);
  c.SetLineWid(LineWidth);
  // Called whatever the mode, because switching a crosshair to chOff must also remove it from the
  // picture.
  CrossHairsChanged();
}

// Fills one label from the arguments and, for its looks, from the label numbered PropertyTemplate;
// any number outside the valid range, such as 0, selects the built-in defaults. Layer and text
// colour never come from the template. The target number is not checked here, so callers must pass
// a valid one.
void TDEridiCore::FillTextLabel(int target, double PosX, double PosY, TColor TxtColor,
                                const QString &Txt, int PropertyTemplate) {
  const TCustomTextLabel *t = PropertyTemplate >= 1 && PropertyTemplate <= NrOfTextLabels
                                  ? FTextLabels[size_t(PropertyTemplate - 1)].get()
                                  : nullptr;
  TCustomTextLabel &lbl = TextLabel(target);
  lbl.SetPosX(PosX);
  lbl.SetPosY(PosY);
  lbl.SetLayer(FActiveLayer);
  lbl.SetAttachToData(t ? t->AttachToData() : tlamBoth);
  lbl.SetAlignment(t ? t->Alignment() : taCenter);
  lbl.SetShadowDx(t ? t->ShadowDx() : 0);
  lbl.SetShadowDy(t ? t->ShadowDy() : 0);
  lbl.SetColorShadow(t ? t->ColorShadow() : 0x808080);
  // Without a template the label blends in with the chart: its background and frame colours are
  // the chart's current ones, copied now and not followed later.
  lbl.SetColorBkg(t ? t->ColorBkg() : FChartColor);
  lbl.SetColorBorder(t ? t->ColorBorder() : FChartFrameColor);
  lbl.SetTransparent(t ? t->Transparent() : false);
  lbl.SetCaption(Txt);
  lbl.SetFontColor(TxtColor);
  // A template that is itself off must not pass that on: the new label would still count as free
  // and the next AddTextLabel would overwrite it.
  lbl.SetMode(t && t->Mode() != tlOff ? t->Mode() : tlsimple);
  lbl.SetVisible(true);
}

int TDEridiCore::AddTextLabel(double PosX, double PosY, TColor TxtColor, const QString &Txt,
                              int PropertyTemplate) {
  // Takes the first label whose mode is tlOff. Visibility does not matter, so a label that is
  // merely hidden stays occupied. The result is the label's number, or 0 when all are in use.
  for (int n = 1; n <= NrOfTextLabels; ++n)
    if (TextLabel(n).Mode() == tlOff) {
      FillTextLabel(n, PosX, PosY, TxtColor, Txt, PropertyTemplate);
      return n;
    }
  return 0;
}

void TDEridiCore::SetTextLabel(int Idx, double PosX, double PosY, TColor TxtColor,
                               const QString &Txt, int PropertyTemplate) {
  if (Idx >= 1 && Idx <= NrOfTextLabels)
    FillTextLabel(Idx, PosX, PosY, TxtColor, Txt, PropertyTemplate);
}

void TDEridiCore::SetAllLabels(bool clear) {
  // The flag is set directly but restored through the setter, so whatever the setter does when
  // suppression ends happens once for all labels. If the caller had already suppressed painting,
  // it stays suppressed.
  const bool saved = FSuppressPaint;
  FSuppressPaint = true;
  for (auto &lbl : FTextLabels) {
    // Clearing frees the labels for AddTextLabel; hiding keeps their modes, so their numbers stay
    // taken and they can be shown again.
    if (clear)
      lbl->SetMode(tlOff);
    else
      lbl->SetVisible(false);
  }
  SetSuppressPaint(saved);
}

void TDEridiCore::HideAllTextLabels() {
  SetAllLabels(false);
}
void TDEridiCore::ClearAllTextLabels() {
  SetAllLabels(true);
}

// Writes the fields directly, past the setters, so no redraw is requested here; the caller has to
// see to that.
void TDEridiCore::ResetAppearance() {
  FAvoidDupMarks = false;
  FMinDupMarkDist = 1;
  F3DRim = 0;
  FShadowColor = clGrayText;
  FShadowBakColor = clBtnFace;
  FShadowStyle = ssFlying;
  FChartFrameColor = 0;
  FChartColor = 0xFFFFFF;
  FWindColor = clBtnFace;
  FGridColor = 0;
  FCaption.clear();
  FCaptionTrim = 100;
  FCaptionPosX = 0;
  FCaptionPosY = -15;
  FCaptionAlignment = taRightJustify;
  FCaptionAnchorHoriz = cahChartRight;
  FCaptionAnchorVert = cavChartTop;
  FGridStyle = gsNone;
  FGridDx = FGridDy = 0;
  FStandardLayout = rcl_X1Bottom_Y1Left;
}
