// Names and texts from a file are shown as plain text in every window: a data file whose column
// and row names are HTML is loaded, every registered window is shown, and no label or tool tip
// takes those names as HTML. One name is an <img> of a pipe: a window that read it would hang
// there; the pipe's watch lets it go on and the test fails.
#include "showntexts.h"

#include "controls/plaintexts.h"
#include "datatable/datatable.h"
#include "exploration/exploration.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/windowregistry.h"
#include "tests/common/pipewatch.h"
#include "tests/regression/modelwindowworld.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

void LetEventsArrive() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

class OutsideTexts : public ModelWindowWorld {
 protected:
  void SetUp() override {
    ShowTextsPlain(*qApp);  // before the first window, as the program body does
    ModelWindowWorld::SetUp();
  }
  void RegisterFolderWindows() override {
    RegisterProgramWindowsOnce();
    RegisterExplorationWindows();
  }

  bool HoldsName(const QString &Text) const {
    return std::any_of(Names.begin(), Names.end(),
                       [&](const QString &n) { return Text.contains(n); });
  }

  // A tool tip Qt shows for a help event at Pos of W: shown as HTML, it must not hold a name.
  void CheckToolTip(const QString &Where, QWidget *W, const QPoint &Pos) {
    QHelpEvent help(QEvent::ToolTip, Pos, W->mapToGlobal(Pos));
    QApplication::sendEvent(W, &help);
    const QString shown = QToolTip::text();
    ++Checked;
    LastShown = shown;
    if (Qt::mightBeRichText(shown) && HoldsName(shown))
      Faults << Where + QStringLiteral(": tool tip shown as HTML: ") + shown;
    QToolTip::hideText();
  }

  void CheckItemTips(const QString &Where, QAbstractItemView *View) {
    QAbstractItemModel *model = View->model();
    if (!model) return;
    if (auto *header = qobject_cast<QHeaderView *>(View)) {
      for (int s = 0; s < std::min(header->count(), 40); ++s)
        if (HoldsName(model->headerData(s, header->orientation(), Qt::ToolTipRole).toString()) &&
            !header->isSectionHidden(s)) {
          const int at = header->sectionViewportPosition(s) + header->sectionSize(s) / 2;
          CheckToolTip(Where, header->viewport(),
                       header->orientation() == Qt::Horizontal ? QPoint(at, header->height() / 2)
                                                               : QPoint(header->width() / 2, at));
        }
      return;
    }
    for (int r = 0; r < std::min(model->rowCount(), 40); ++r)
      for (int c = 0; c < std::min(model->columnCount(), 40); ++c) {
        const QModelIndex index = model->index(r, c);
        const QRect cell = View->visualRect(index);
        if (HoldsName(index.data(Qt::ToolTipRole).toString()) && cell.isValid() &&
            View->viewport()->rect().contains(cell.center()))
          CheckToolTip(Where, View->viewport(), cell.center());
      }
  }

  // Every label and tool tip of Form as shown now.
  void Inspect(const QString &Class, QWidget *Form) {
    QList<QWidget *> widgets{Form};
    widgets << Form->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
      const QString where = Class + u'/' +
                            (w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className())
                                                       : w->objectName());
      if (auto *label = qobject_cast<QLabel *>(w)) {
        const bool rich =
            label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        if (rich && HoldsName(label->text()))
          Faults << where + QStringLiteral(": label shown as HTML: ") + label->text();
        if (label->testAttribute(Qt::WA_WState_Polished) && label->textFormat() == Qt::AutoText)
          Faults << where + QStringLiteral(": label that guesses its format: ") + label->text();
      }
      if (!w->isVisible()) continue;
      if (HoldsName(w->toolTip())) CheckToolTip(where, w, w->rect().center());
      if (auto *view = qobject_cast<QAbstractItemView *>(w)) CheckItemTips(where, view);
      if (auto *tabs = qobject_cast<QTabBar *>(w))
        for (int i = 0; i < tabs->count(); ++i)
          if (HoldsName(tabs->tabToolTip(i))) CheckToolTip(where, tabs, tabs->tabRect(i).center());
    }
  }

  void ShowAndInspect(const QString &Class, QWidget *Form) {
    QWidget *frame = FrameOf(Form);
    const bool hidden = !frame->isVisible();
    frame->show();
    LetEventsArrive();
    Inspect(Class, Form);
    if (hidden) frame->hide();
  }

  QStringList Names, Faults;
  int Checked = 0;    // tool tips shown so far
  QString LastShown;  // the last one's text
};

TEST_F(OutsideTexts, NamesFromAFileAreShownAsPlainTextInEveryWindow) {
  QTemporaryDir dir;
  TPipeWatch pipe(dir.filePath("name.pipe"));
  ASSERT_TRUE(pipe.Made());
  Names = {QStringLiteral("<img src=") + pipe.Path() + u'>', QStringLiteral("<b>x</b>")};
  TDataTable &data = CurrentDataTable();
  for (int i = 0; i < 4; ++i) {
    data.SetColName(i + 1, Names[i % 2] + QString::number(i));
    data.SetRowName(i + 1, Names[i % 2] + QString::number(i));
  }
  data.SetComment(QStringLiteral("<p>") + Names[0] + QStringLiteral("</p>"));
  const QString file = dir.filePath("names.asc");
  ASSERT_TRUE(data.ExportAsASC(file, 6).isEmpty());
  ASSERT_EQ(FFrm->OpenFileByExtension(file), 0);
  LetEventsArrive();
  ASSERT_EQ(CurrentDataTable().ColName(1), Names[0] + u'0');
  for (const QString &name : RegisteredWindowClasses()) {
    bool atStart = false;
    QWidget *form = BuiltRegisteredWindow(name, atStart);
    if (!form) continue;
    QPointer<QWidget> frame = FrameOf(form);
    ShowAndInspect(name, form);
    if (frame && !atStart) {
      delete frame;
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  ShowAndInspect(QStringLiteral("TFrmVarelo"), FFrm.get());
  ShowAndInspect(QStringLiteral("TFrmDataEdit"), FrmDataEdit);
  EXPECT_FALSE(pipe.Opened());
  for (const QString &fault : Faults) ADD_FAILURE() << fault.toStdString();
}

// The tool tips that carry a name: a widget's own (an installed script's button hint), an item's,
// a header section's and a tab's, shown through the main window's hint timing too.
TEST_F(OutsideTexts, ToolTipsShowNamesAsTheyStand) {
  QTemporaryDir dir;
  TPipeWatch pipe(dir.filePath("tip.pipe"));
  ASSERT_TRUE(pipe.Made());
  const QString name = QStringLiteral("<img src=") + pipe.Path() + QStringLiteral("><b>x</b>");
  Names = {name};
  QWidget window;
  window.resize(400, 300);
  auto *layout = new QVBoxLayout(&window);
  auto *button = new QToolButton(&window);
  button->setText(QStringLiteral("script"));
  button->setToolTip(name);
  auto *tabs = new QTabBar(&window);
  tabs->addTab(QStringLiteral("tab"));
  tabs->setTabToolTip(0, name);
  auto *table = new QTableWidget(2, 2, &window);
  auto *item = new QTableWidgetItem(QStringLiteral("cell"));
  item->setToolTip(name);
  table->setItem(0, 0, item);
  auto *heading = new QTableWidgetItem(QStringLiteral("column"));
  heading->setToolTip(name);
  table->setHorizontalHeaderItem(1, heading);
  for (QWidget *w : {static_cast<QWidget *>(button), static_cast<QWidget *>(tabs),
                     static_cast<QWidget *>(table)})
    layout->addWidget(w);
  window.show();
  LetEventsArrive();
  Inspect(QStringLiteral("window"), &window);
  const int checked = Checked;
  EXPECT_EQ(checked, 4);
  CheckToolTip(QStringLiteral("button"), button, button->rect().center());
  EXPECT_TRUE(LastShown.contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt;")))
      << LastShown.toStdString();
  EXPECT_FALSE(pipe.Opened());
  for (const QString &fault : Faults) ADD_FAILURE() << fault.toStdString();
}

}  // namespace
