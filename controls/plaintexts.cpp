// Labels and tool tips as plain text, for the whole program.
#include "controls/plaintexts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QTabBar>
#include <QTextDocument>
#include <QToolTip>

namespace {

// The tool tip Qt would show for a help event at Pos of W, or a null text where W shows none of
// its own (the event then goes on to its parent).
QString ToolTipAt(QWidget *W, const QPoint &Pos) {
  if (auto *view = qobject_cast<QAbstractItemView *>(W->parentWidget());
      view && view->viewport() == W && view->model()) {
    if (auto *header = qobject_cast<QHeaderView *>(view)) {
      const int section = header->logicalIndexAt(Pos);
      if (section < 0) return {};
      return header->model()
          ->headerData(section, header->orientation(), Qt::ToolTipRole)
          .toString();
    }
    return view->indexAt(Pos).data(Qt::ToolTipRole).toString();
  }
  if (auto *tabs = qobject_cast<QTabBar *>(W)) {
    const int tab = tabs->tabAt(Pos);
    if (tab >= 0) return tabs->tabToolTip(tab);
  }
  return W->toolTip();
}

class TPlainTexts : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject *Watched, QEvent *Event) override {
    if (Event->type() == QEvent::Polish) {
      // The tool tip's own label shows what the tool tip filter made of the text.
      if (auto *label = qobject_cast<QLabel *>(Watched);
          label && label->textFormat() == Qt::AutoText && label->windowType() != Qt::ToolTip)
        label->setTextFormat(Qt::PlainText);
      return false;
    }
    if (Event->type() != QEvent::ToolTip || !Watched->isWidgetType()) return false;
    auto *widget = static_cast<QWidget *>(Watched);
    const auto *help = static_cast<QHelpEvent *>(Event);
    const QString tip = ToolTipAt(widget, help->pos());
    if (tip.isEmpty() || !Qt::mightBeRichText(tip)) return false;
    QToolTip::showText(help->globalPos(), PlainToolTip(tip), widget, QRect(),
                       widget->toolTipDuration());
    return true;
  }
};

}  // namespace

void ShowTextsPlain(QCoreApplication &App) {
  const QString name = QStringLiteral("PlainTexts");
  if (App.findChild<QObject *>(name, Qt::FindDirectChildrenOnly)) return;
  auto *filter = new TPlainTexts(&App);
  filter->setObjectName(name);
  App.installEventFilter(filter);
}

QString PlainToolTip(const QString &Text) {
  return Qt::mightBeRichText(Text) ? Qt::convertFromPlainText(Text, Qt::WhiteSpaceNormal) : Text;
}
