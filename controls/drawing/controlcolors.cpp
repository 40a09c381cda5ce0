// Colour constants and names of the controls.
#include "controls/drawing/controlcolors.h"

#include "foundation/colors.h"

using namespace VclColors;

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

namespace {

// RGB of the system colours by index (0x00BBGGRR), as the usual light desktop theme has them.
constexpr std::array<TColor, 25> SystemRGB = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000,
    0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D,
    0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xE1FFFF};

}  // namespace

TColor ColorToRGB(TColor Color) {
  if ((Color & 0xFF000000) != clSystemColor) return Color;
  const TColor index = Color & 0xFF;
  return index < SystemRGB.size() ? SystemRGB[index] : 0;
}

QColor ToQColor(TColor Color) {
  return TColorToQColor(ColorToRGB(Color));
}

QString ColorToString(TColor Color) {
  for (const TVclColorName &c : VclColorTable)
    if (c.Value == Color) return QString::fromLatin1(c.Name);
  return u'$' + ColorToHexStr(Color);
}

void SchemeLineColors(TColorScheme Scheme, TColor &Grey, TColor &Light) {
  Grey = Scheme == csBWG ? clGray : ColorToRGB(clBtnShadow);
  Light = Scheme == csBWG ? clWhite : ColorToRGB(clBtnHighlight);
}
