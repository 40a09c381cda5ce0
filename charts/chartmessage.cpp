// A chart's centred message, fitted to the plot area now and after every resize.
#include "charts/chartmessage.h"

#include "charts/deridicore.h"

#include <QEvent>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QWidget>

namespace {

const int MessageLabel = 1;

// The label's box reaches 4 px beyond the text on each side, and its shadow lies beside it.
int TextRoom(const TDEridiCore &C, int ChartWidth, const TChartMessageLook &Look) {
  return ChartWidth - C.MarginLeft() - C.MarginRight() - C.ShadowWidth() - 10 - Look.ShadowDx;
}

// Sets the label for a chart of this size and returns the text it shows; Tips, when given, gets
// the whole text as its tool tip while the label shows less.
QString Place(TDEridiCore &C, const QString &Text, const TChartMessageLook &Look, QSize Size,
              QWidget *Tips) {
  const QFontMetrics fm(C.TextLabel(MessageLabel).Font());
  const QString shown =
      ChartMessageLines(Text, fm, std::max(TextRoom(C, Size.width(), Look), 1)).join(u'\n');
  if (Tips) {
    const bool whole = QString(shown).replace(u'\n', u' ').simplified() == Text.simplified();
    if (!whole)
      Tips->setToolTip(Text);
    else if (Tips->toolTip() == Text)
      Tips->setToolTip(QString());
  }
  const int x = C.MarginLeft() + (Size.width() - C.MarginLeft() - C.MarginRight()) / 2;
  C.SetTextLabel(MessageLabel, x, Size.height() / 2, Look.Text, shown, 0);
  TCustomTextLabel &l = C.TextLabel(MessageLabel);
  l.SetAttachToData(tlamNone);
  l.SetAlignment(taCenter);
  l.SetVerticalAlignment(vaCenter);
  l.SetFontColor(Look.Text);
  if (Look.Background) l.SetColorBkg(*Look.Background);
  l.SetShadowDx(Look.ShadowDx);
  l.SetShadowDy(Look.ShadowDy);
  l.SetMode(tlShadow);
  l.SetVisible(true);
  return shown;
}

// The sizes a placed message depends on.
struct TPlacement {
  int Width = 0, Height = 0, Left = 0, Right = 0, Shadow = 0;
  bool operator==(const TPlacement &) const = default;
};

TPlacement PlacementOf(const TDEridiCore &C) {
  return {C.Width(), C.Height(), C.MarginLeft(), C.MarginRight(), C.ShadowWidth()};
}

// Keeps the message inside the chart: the label is placed in pixels, so before a paint after a
// change of the chart's size or margins it is placed again, as long as it still shows the
// message.
class TMessageKeeper : public QObject {
 public:
  TMessageKeeper(QWidget *Widget, TDEridiCore &Chart) : QObject(Widget), C(Chart), W(Widget) {
    setObjectName(KeeperName);
    Widget->installEventFilter(this);
  }

  void Show(const QString &Text, const TChartMessageLook &Look) {
    FText = Text;
    FLook = Look;
    PlaceNow();
  }

  static inline const QString KeeperName = QStringLiteral("ChartMessageKeeper");

 protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override {
    if (Watched == W && Event->type() == QEvent::Paint && FPlaced != PlacementOf(C) && Showing())
      PlaceNow();
    return false;
  }

 private:
  void PlaceNow() {
    FPlaced = PlacementOf(C);
    FShown = Place(C, FText, FLook, QSize(C.Width(), C.Height()), W);
  }

  bool Showing() const {
    const TCustomTextLabel &l = C.TextLabel(MessageLabel);
    return l.Mode() != tlOff && l.Visible() && l.Caption() == FShown;
  }

  TDEridiCore &C;
  QWidget *W;
  QString FText, FShown;
  TChartMessageLook FLook;
  TPlacement FPlaced;
};

}  // namespace

QStringList ChartMessageLines(const QString &Text, const QFontMetrics &Fm, int Room) {
  QStringList lines;
  for (const QString &paragraph : Text.split(u'\n')) {
    QString line;
    for (const QString &word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
      const QString shown = Fm.horizontalAdvance(word) > Room
                                ? Fm.elidedText(word, Qt::ElideRight, Room)
                                : word;
      const QString longer = line.isEmpty() ? shown : line + u' ' + shown;
      if (line.isEmpty() || Fm.horizontalAdvance(longer) <= Room) {
        line = longer;
      } else {
        lines << line;
        line = shown;
      }
    }
    lines << line;
  }
  return lines;
}

void PlaceChartMessage(TDEridiCore &Chart, const QString &Text, const TChartMessageLook &Look) {
  auto *widget = dynamic_cast<QWidget *>(&Chart);
  if (!widget) {
    Place(Chart, Text, Look, QSize(Chart.Width(), Chart.Height()), nullptr);
    return;
  }
  auto *keeper = static_cast<TMessageKeeper *>(
      widget->findChild<QObject *>(TMessageKeeper::KeeperName, Qt::FindDirectChildrenOnly));
  if (!keeper) keeper = new TMessageKeeper(widget, Chart);
  keeper->Show(Text, Look);
}
