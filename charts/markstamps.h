// Plot symbols for many points: each symbol is drawn once per pen and brush into a small image,
// and its pixels are then copied straight into the target image at every point. Painters on
// other devices, or with a transform, clip or composition mode, get DrawChartElement itself.
#pragma once

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <unordered_map>
#include <vector>

class QPainter;

class TMarkStamps {
 public:
  // As DrawChartElement(Canvas, Kind, X, Y) for the symbols 0..51, with the painter's pen and
  // brush.
  void Draw(QPainter &Canvas, uint8_t Kind, int X, int Y);
  // As Draw at every point in turn, also through a translation or a rectangular clip; a point
  // whose place a later point takes again is not stamped, nor a pixel a later symbol covers.
  // False, with nothing drawn, when the painter or symbol cannot be stamped.
  bool DrawAll(QPainter &Canvas, uint8_t Kind, const std::vector<QPoint> &Points);

 private:
  struct TPixel {
    int16_t dx, dy;
    uint32_t argb;
  };
  struct TStamp {
    bool Exact = false;  // every pixel fully opaque or fully clear
    std::vector<TPixel> Pixels;
  };
  const TStamp &Stamp(QPainter &Canvas, uint8_t Kind);
  // Whether a pixel of the area was written in this round of DrawAll.
  bool Claim(std::vector<uint32_t> &Marks, size_t Index);

  std::unordered_map<uint64_t, TStamp> FStamps;
  std::vector<uint32_t> FCovered, FPlaced;
  uint32_t FRound = 0;
};
