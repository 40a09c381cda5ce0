// Repainting the curve digitizer's view of a 2000 x 1500 image with 10^4 digitized points at
// 400 % zoom: only the exposed part of the image is scaled and drawn. A frame is 16 ms.
#include "dataedit/frmdigiimageview.h"
#include "dataedit/frmdigitize.h"

#include "benchapp.h"

#include <QImage>
#include <QToolButton>

#include <benchmark/benchmark.h>

namespace {

struct TDigitizerFixture {
  TDigitizerFixture() {
    QImage image(2000, 1500, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, 128));
    form.resize(1100, 760);
    form.SetImage(image, QStringLiteral("bench"));
    for (int k = 0; k < 10000; ++k)
      form.Points.Add(100 + (k * 37) % 1800, 100 + (k * 53) % 1300, k % 500 == 0);
    form.SetZoomPosition(400);
    form.ImgScan->Scroll(3000, 2000);
    form.SButDigi->setChecked(true);
  }
  TFrmDigitize form;
};

void BM_DigitizerRepaint400(benchmark::State &state) {
  TDigitizerFixture &f = BenchWorld<TDigitizerFixture>();
  QWidget *view = f.form.ImgScan->viewport();
  QImage target(view->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    view->render(&target);
    benchmark::DoNotOptimize(target.bits());
  }
}
BENCHMARK(BM_DigitizerRepaint400)->Unit(benchmark::kMillisecond);

}  // namespace
