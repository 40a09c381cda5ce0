// A script uses the matrix clipboard's slots through MatClipBd: its golden trace and the slots,
// pages and window read back.
#include "windowscriptworld.h"

#include "dataedit/frmauxmats.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "shell/frmwindowframe.h"
#include "shell/windowregistry.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QTabWidget>

namespace {

// Scripts fill the slots of MatClipBd with tables, captions and visibility, and the tests read
// them back from the real TFrmAuxmats form behind it. A slot keeps its own copy, so its contents
// outlast the script's table.
class MatClipBdScript : public WindowScriptWorld {};

TEST_F(MatClipBdScript, SlotIndexRulesAndTheWindow) {
  auto *clip = qobject_cast<TFrmAuxmats *>(GlobalForm(QStringLiteral("TFrmAuxmats")));
  ASSERT_NE(clip, nullptr);
  // Read before the run, as the script must leave this caption as it was.
  const QString masterCaption = clip->SlotCaption(0);
  QFile f((VareloTestData() + QStringLiteral("/tmatclipbd.iscr")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  RunOk(QString::fromUtf8(f.readAll()));
  ExpectGolden(QStringLiteral("tmatclipbd"));
  // the freed script table left its copies; index 9 and -1 wrote nowhere
  const TDataTable *slot3 = clip->SlotGrid(3)->Data;
  EXPECT_EQ(slot3->ColName(1), "copied");
  EXPECT_EQ(slot3->Elem(1, 2), 5.5);
  EXPECT_EQ(slot3->NrOfRows(), 3);
  EXPECT_EQ(clip->SlotGrid(0)->Data->ColName(1), "master");
  // Writes to bad indices use a table whose column is named "nowhere"; slot 3 is left out because
  // its name was checked above.
  for (int ix = 1; ix <= 8; ++ix) {
    if (ix != 3) {
      EXPECT_NE(clip->SlotGrid(ix)->Data->ColName(1), "nowhere") << ix;
    }
  }
  EXPECT_EQ(clip->SlotCaption(3), "three");
  EXPECT_EQ(clip->SlotCaption(0), masterCaption);
  // Visible[12] hid slot 8 and selected its page
  EXPECT_FALSE(clip->SlotVisible(8));
  EXPECT_TRUE(clip->SlotVisible(3));
  // Slot 0 has a page too, so the page index equals the slot number.
  EXPECT_EQ(clip->PGCtrl->currentIndex(), 8);
  const QWidget *frame = OuterFrame(clip);
  EXPECT_EQ(frame->pos(), QPoint(10, 20));
  EXPECT_EQ(frame->size(), QSize(500, 360));
  EXPECT_TRUE(frame->isVisible());
}

// Slot 5 gets a value, a caption and visibility so that Reset has all three to undo.
TEST_F(MatClipBdScript, ResetEmptiesEverySlot) {
  RunOk(
      QStringLiteral("var t: TDataTable;\nbegin\nt := TDataTable.Create(nil);\nt.Resize(2, 2);"
                     "\nt.Elem[2, 2] := 7;\nMatClipBd.ClipBd[5] := t;\nMatClipBd.Caption[5] := 'E';"
                     "\nMatClipBd.Visible[5] := true;\nt.Free;\nMatClipBd.Reset;\nend."));
  auto *clip = qobject_cast<TFrmAuxmats *>(GlobalForm(QStringLiteral("TFrmAuxmats")));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->SlotGrid(5)->Data->Elem(2, 2), 0);
  EXPECT_NE(clip->SlotCaption(5), "E");
  EXPECT_FALSE(clip->SlotVisible(5));
  EXPECT_EQ(Out().last(), "MatClipBd.Reset;");
}

}  // namespace
