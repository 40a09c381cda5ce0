// Chart drawing primitives on a QPainter: marker symbols, control frames, font sizes in screen
// points and the TrueType test.
#pragma once

#include "foundation/basetypes.h"

#include <cstdint>

class QPainter;
class QString;

// Draws marker Kind centred on pixel (X, Y) in the pen colour, without antialiasing; rectangles
// and ellipses exclude their right and bottom coordinates and a line does not paint its end point.
// Kinds 0..51 are symbols; they keep the brush colour, and those drawn as outlines or fills leave
// the brush style solid. Kinds 52..255 write the character of that code (200..209 the digits
// 0..9) centred on the point, with the brush cleared; that setting stays. On a printer (the
// painter's device type) the small crosses and the checkerboard are drawn as lines.
void DrawChartElement(QPainter &Canvas, uint8_t Kind, int X, int Y);

// Draws the frame style (taken modulo 128; fsNone and values above 5 draw nothing) along the
// inclusive corners. The pen keeps the last colour used.
void DrawFrame(QPainter &Canvas, TFrameStyle FrameStyle, int Left, int Top, int Right, int Bottom,
               TColor ColorHighlight, TColor ColorLight, TColor ColorShadow, TColor ColorDarkShadow,
               TColor ColorSimple);

// Sets the painter's font to Size points as measured on the screen: on a device of another
// resolution the font gets the pixel height those points have on the screen. Size < 1 is ignored.
void SetCanvasFontSize(QPainter &Canvas, int Size);

// True when the installed font family FontName (any case) is a scalable outline font.
// EQKTError when no such family is installed.
bool IsTrueTypeFont(const QString &FontName);
