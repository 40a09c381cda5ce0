// Colour constants and names of the controls.
#include "controls/drawing/controlcolors.h"

#include "foundation/colors.h"

using namespace VclColors;

// Translates between colour constants, their names and the colours Qt paints with. The table's
// order is part of its contract: the selector's palettes take runs of it by position, so inserting
// or moving a row changes what they offer. ColorToString searches the same table from the top,
// while ToQColor and SchemeLineColors resolve system constants to RGB.
const std::array<TVclColorName, 47> VclColorTable = {{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
}};

QColor ToQColor(TColor Color) {
  return TColorToQColor(ColorToRGB(Color));
}

// Compares the value unresolved, so a system constant yields its own name and not that of the RGB
// colour behind it. If two rows had equal values, the earlier would win. A value outside the
// table, such as 0x123456, becomes "$00123456".
QString ColorToString(TColor Color) {
  for (const TVclColorName &c : VclColorTable)
    if (c.Value == Color) return QString::fromLatin1(c.Name);
  return u'$' + ColorToHexStr(Color);
}

void SchemeLineColors(TColorScheme Scheme, TColor &Grey, TColor &Light) {
  // Schemes other than csBWG take the system colours.
  Grey = Scheme == csBWG ? clGray : ColorToRGB(clBtnShadow);
  Light = Scheme == csBWG ? clWhite : ColorToRGB(clBtnHighlight);
}
