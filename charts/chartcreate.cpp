// Copying one chart into another.
#include "charts/deridi.h"

// Settings, lists, layers and owned objects. The destination stops using another chart's data
// and takes a copy of the source's lists; charts that use the destination's data see the copy.
// The source's sharing links are not taken over: its partners would not know this chart.
void TDEridiCore::AssignCore(const TDEridiCore &S) {
  // Without this test, assigning a chart to itself would still make it leave its master.
  if (&S == this) return;
  // The earlier value is put back at the end instead of false, so a call made while the flag is
  // already raised does not lower it too soon.
  const bool syncing = FInScaleSync;
  FInScaleSync = true;
  LeaveMaster();
  // Sharing first and then unsharing leaves the chart with its own copy of the list, so items
  // added to either chart later do not show up in the other.
  FData.ShareWith(S.FData);
  FData.Unshare();
  FAnno.ShareWith(S.FAnno);
  FAnno.Unshare();
  // EndItem counts items only as they are added, so the counters have to be copied along with the
  // list.
  FItemCount = S.FItemCount;
  FLastElemOnShow = S.FLastElemOnShow;
  FAnnoBelowChart = S.FAnnoBelowChart;
  FAnnoTextOnTop = S.FAnnoTextOnTop;
  FAnnosVisible = S.FAnnosVisible;
  FAnnoMode = S.FAnnoMode;
  FItClassVisib = S.FItClassVisib;
  FAnnoClassVisib = S.FAnnoClassVisib;
  FDataTag = S.FDataTag;
  FGridStyle = S.FGridStyle;
  FGridColor = S.FGridColor;
  FGridDx = S.FGridDx;
  FGridDy = S.FGridDy;
  FRcLRim = S.FRcLRim;
  FRcRRim = S.FRcRRim;
  FSetLRim = S.FSetLRim;
  FSetRRim = S.FSetRRim;
  FRcTRim = S.FRcTRim;
  FRcBRim = S.FRcBRim;
  F3DRim = S.F3DRim;
  FShadowStyle = S.FShadowStyle;
  FShadowColor = S.FShadowColor;
  FShadowBakColor = S.FShadowBakColor;
  FMouseAction = S.FMouseAction;
  FMCurFixed = S.FMCurFixed;
  FPanGridDx = S.FPanGridDx;
  FPanGridDy = S.FPanGridDy;
  FPanGridOffsX = S.FPanGridOffsX;
  FPanGridOffsY = S.FPanGridOffsY;
  FDataColor = S.FDataColor;
  FChartFrameColor = S.FChartFrameColor;
  FFillColor = S.FFillColor;
  FChartColor = S.FChartColor;
  FPenStyle = S.FPenStyle;
  FWindColor = S.FWindColor;
  FStandardLayout = S.FStandardLayout;
  FLineWidth = S.FLineWidth;
  FCaption = S.FCaption;
  FCaptionTrim = S.FCaptionTrim;
  FCaptionPosX = S.FCaptionPosX;
  FCaptionPosY = S.FCaptionPosY;
  FCaptionAlignment = S.FCaptionAlignment;
  FCaptionAnchorHoriz = S.FCaptionAnchorHoriz;
  FCaptionAnchorVert = S.FCaptionAnchorVert;
  FClassDefault = S.FClassDefault;
  FActiveLayer = S.FActiveLayer;
  FAvoidDupMarks = S.FAvoidDupMarks;
  FMinDupMarkDist = S.FMinDupMarkDist;
  FAutoRedraw = S.FAutoRedraw;
  FTextBkStyle = S.FTextBkStyle;
  FTextAlignment = S.FTextAlignment;
  FTransparentItems = S.FTransparentItems;
  Fxasp = S.Fxasp;
  Fyasp = S.Fyasp;
  FIsometric = S.FIsometric;
  FTextFont = S.FTextFont;
  for (int i = 0; i < NrOfLayers; ++i) {
    FScalesX[i]->Assign(*S.FScalesX[i]);
    FScalesY[i]->Assign(*S.FScalesY[i]);
    CopyScaleProps(*FScalePropsX[i], *S.FScalePropsX[i]);
    CopyScaleProps(*FScalePropsY[i], *S.FScalePropsY[i]);
    FScalePropsX[i]->SetScaleLocation(S.FScalePropsX[i]->ScaleLocation());
    FScalePropsY[i]->SetScaleLocation(S.FScalePropsY[i]->ScaleLocation());
    FLayerVisib[i] = S.FLayerVisib[i];
    FMouseAffLayer[i] = S.FMouseAffLayer[i];
  }
  FCpkx = S.FCpkx;
  FCpdx = S.FCpdx;
  FCpky = S.FCpky;
  FCpdy = S.FCpdy;
  // The stack and its position belong together; either one alone would not describe a valid zoom
  // history.
  FZoomStack = S.FZoomStack;
  FZStackPoi = S.FZStackPoi;
  FZoomRange = S.FZoomRange;
  // This setter requests a redraw, and FAutoRedraw already has the source's value by now. Assign
  // therefore suppresses painting around the whole copy.
  SetBackGroundImg(*S.FBackGroundImg);
  // The change handlers capture the chart they belong to, so taking over the source's would make
  // changes here repaint the source.
  for (int n = 0; n < NrOfCrossHairs; ++n) AssignKeepingHandler(*FCrossHairs[n], *S.FCrossHairs[n]);
  for (int n = 0; n < NrOfTextLabels; ++n) AssignKeepingHandler(*FTextLabels[n], *S.FTextLabels[n]);
  SetJointLayers(*S.FJointLayers);
  FInScaleSync = syncing;
  // Comes last, so that charts sharing this data meet the finished copy and not a half-filled one.
  SyncSharedData();
}

void TCustomDEridi::Assign(const TCustomDEridi &Source) {
  if (&Source == this) return;
  const bool saved = SuppressPaint();
  // The qualified call goes straight to the core's setter and bypasses any override in a derived
  // class.
  TDEridiCore::SetSuppressPaint(true);
  AssignCore(Source);
  WireScaleEvents();
  // The event handlers are taken over as well, so both charts call the same ones from now on.
  OnScalesRendered = Source.OnScalesRendered;
  OnBeforeRenderData = Source.OnBeforeRenderData;
  OnDataRendered = Source.OnDataRendered;
  OnBeforeRendedEridiItem = Source.OnBeforeRendedEridiItem;
  OnBeforeRenderText = Source.OnBeforeRenderText;
  OnScaleTickDrawn = Source.OnScaleTickDrawn;
  OnBeforeTickLabel = Source.OnBeforeTickLabel;
  // The chart keeps its own position and size; only the contents come from the source.
  SetBounds(x(), y(), Width(), Height());
  ScalePropsChanged();
  // The coefficients copied by AssignCore fit the source's size, so they are worked out again for
  // this chart's bounds.
  CalcTransformParams();
  TDEridiCore::SetSuppressPaint(saved);
  // Follows the restored setting, so a caller that had suppressed painting beforehand still has it
  // suppressed here.
  Repaint();
}
