// The dendrogram's picture.
#include "charts/dendrogrammodel.h"
#include "shell/imageexport.h"

#include <QPainter>

#include <array>

// Fills the TApplyBackground by hand, because OneBackgroundColor handles a single colour and four
// have to change together here.
int SaveDendrogramImage(const QString &FName, TDendrogramModel &Dendrogram, TColor BgColor,
                        bool AdjustBackground, double Dpi) {
  using TGet = TColor (TDendrogramModel::*)() const;
  using TSet = void (TDendrogramModel::*)(TColor);
  // Each getter stands beside its setter, and the position in this table is also the index into
  // the saved colours. A further background colour needs a new row and a larger size in both
  // arrays.
  static constexpr std::array<std::pair<TGet, TSet>, 4> colours = {{
      {&TDendrogramModel::ColorScaleBackGnd, &TDendrogramModel::SetColorScaleBackGnd},
      {&TDendrogramModel::ColorDendrogramBackGnd, &TDendrogramModel::SetColorDendrogramBackGnd},
      {&TDendrogramModel::ColorEmptyArea, &TDendrogramModel::SetColorEmptyArea},
      {&TDendrogramModel::ColorLabelsBG, &TDendrogramModel::SetColorLabelsBG},
  }};
  const TApplyBackground apply = [&](TColor c) {
    std::array<TColor, 4> old{};
    for (size_t i = 0; i < colours.size(); ++i) {
      old[i] = (Dendrogram.*colours[i].first)();
      (Dendrogram.*colours[i].second)(c);
    }
    // The saved colours are captured by value because the local array is gone when this runs; the
    // dendrogram is captured by reference and must still exist.
    return std::function<void()>([&Dendrogram, old] {
      for (size_t i = 0; i < colours.size(); ++i) (Dendrogram.*colours[i].second)(old[i]);
    });
  };
  const TExportPicture picture{QSize(Dendrogram.Width(), Dendrogram.Height()),
                               [&](QPainter &p) { Dendrogram.DrawPicture(p, false); },
                               Dendrogram.objectName()};
  return WriteWithBackground(FName, picture, Dpi, AdjustBackground, BgColor, apply);
}
