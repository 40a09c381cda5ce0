// The Python read-back in the running program: a data set loaded as the main window loads it
// comes back from a script that changes nothing (or only reads) unchanged and unannounced, while
// every real change of a value, mark, name, class number or the comment is kept and announced.
#include "controls/messagedialog.h"
#include "datatable/datatable.h"
#include "scripting/python/pythonbridge.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/datachecksums.h"
#include "shell/frmprogrambody.h"
#include "shell/frmvarelo.h"
#include "shell/idtfile_dataset.h"
#include "tests/datatable/filehelpers.h"
#include "tests/shell/shellfixture.h"
#include "tests/common/testpaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>

#include <bit>
#include <functional>

namespace {

const QString Head =
    QStringLiteral("import varelo as vr\nfrom varelo import *\nimport numpy as np\n");

class TAnnouncements : public QObject, public TBroadcastReceiver {
 public:
  void BroadcastReceived(int ChangeBits, int) override { Bits.push_back(ChangeBits); }
  std::vector<int> Bits;
};

// A data set file: a sample as shipped, or one written into Folder first.
struct TDataSetCase {
  std::string Name;
  std::function<QString(const QString &Folder)> File;
};

// Fill's data set with Comment, saved as a native file in Folder by the program's saver.
QString SavedAsIdt(const QString &File, const std::function<void(TDataTable &)> &Fill,
                   const QString &Comment) {
  Fill(CurrentDataTable());
  CurrentDataComment = Comment;
  EXPECT_TRUE(SaveVrloFile(File));
  CurrentDataTable().Clear();
  CurrentDataComment.clear();
  return File;
}

std::vector<TDataSetCase> DataSetCases() {
  std::vector<TDataSetCase> cases;
  const QDir samples((VareloSourceDir() + QStringLiteral("/resources/samples")));
  for (const QString &name : samples.entryList({"*.asc", "*.idt", "*.xml"}, QDir::Files)) {
    const QString path = samples.filePath(name);
    cases.push_back(
        {QString(name).replace(u'.', u'_').toStdString(), [path](auto) { return path; }});
  }
  // Every cell state, awkward names and a comment with markup, through both text formats.
  cases.push_back({"awkward_asc", [](const QString &folder) {
                     TDataTable t;
                     FillAwkward(t);
                     t.ExportAsASC(folder + "awkward.asc", 6);
                     return folder + "awkward.asc";
                   }});
  cases.push_back({"awkward_xml", [](const QString &folder) {
                     TDataTable t;
                     FillAwkward(t);
                     t.SaveAsXMLFile(folder + "awkward.xml", 17, "varelo");
                     return folder + "awkward.xml";
                   }});
  cases.push_back({"awkward_idt", [](const QString &folder) {
                     return SavedAsIdt(folder + "awkward.idt", FillAwkward,
                                       QString::fromUtf8("<p>Größe &amp; Maß</p>\r\n<p>two</p>"));
                   }});
  cases.push_back({"wine_idt", [](const QString &folder) {
                     return SavedAsIdt(
                         folder + "wine.idt",
                         [](TDataTable &t) {
                           bool cut = false;
                           t.ImportASC((VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc")),
                                       MaxDataCells, cut);
                         },
                         QStringLiteral("Wine recognition data"));
                   }});
  return cases;
}

class PythonReadBack : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    ASSERT_TRUE(PythonEngineLoaded && NumpyPresent);
    ASSERT_TRUE(BootstrapSettings(Env()));
    OnMsgDialogShown = [this](TMessageForm &form) {
      Shown << form.MessageText();
      form.Button(form.Button(mbOK) ? mbOK : mbCancel)->click();
    };
    FFrm = std::make_unique<TFrmVarelo>();
    CreateStartWindows();
    FFrm->show();
  }
  void TearDown() override {
    SetChartWindow(9, nullptr);
    CloseMainWindow(FFrm);
    ShellWorld::TearDown();
  }
  static void Deliver() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  // Loads File as a file named on the command line is loaded; the announcements after it count.
  void Load(const QString &File) {
    ASSERT_EQ(FFrm->OpenFileByExtension(File), 0);
    ASSERT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
    // The load's own announcements go out on timers, which a slow run (the sanitizers', a loaded
    // machine) can leave waiting past a few turns of the event loop: all of them first.
    SettleBroadcasts();
    SetChartWindow(9, &Heard);
    Before.Clone(&CurrentDataTable());
    CommentBefore = CurrentDataComment;
  }
  void Run(const QString &Script) {
    TDouble2DArray res = DataSetResultMatrix();
    QString error;
    ASSERT_EQ(ExecutePyScript(Head + Script, nullptr, false, {}, {}, {}, res, error), 0)
        << error.toStdString();
    Deliver();
  }
  // Every value to the last bit (those of cells without a number too), every state, name, class
  // number and the comment.
  void ExpectUnchanged() const {
    const TDataTable &t = CurrentDataTable();
    ExpectSameTable(t, Before);
    for (int c = 1; c <= t.NrOfColumns(); ++c) {
      EXPECT_EQ(t.ColName(c), Before.ColName(c));
      for (int r = 1; r <= t.NrOfRows(); ++r)
        EXPECT_EQ(std::bit_cast<uint64_t>(t.Elem(c, r)), std::bit_cast<uint64_t>(Before.Elem(c, r)))
            << c << "," << r;
    }
    for (int r = 1; r <= t.NrOfRows(); ++r) EXPECT_EQ(t.RowName(r), Before.RowName(r));
    EXPECT_EQ(CurrentDataComment, CommentBefore);
    EXPECT_FALSE(DataChangedSinceSave());
  }

  std::unique_ptr<TFrmVarelo> FFrm;
  QStringList Shown;
  TAnnouncements Heard;
  TDataTable Before;
  QString CommentBefore;
};

class UnchangedDataSet : public PythonReadBack,
                         public ::testing::WithParamInterface<TDataSetCase> {};

// Scripts that leave the data set as it is, though some rebind or copy what they read.
TEST_P(UnchangedDataSet, ScriptsThatChangeNothingAnnounceNothing) {
  Load(GetParam().File(Path("")));
  const char *const scripts[] = {
      "",
      "print(vr.nrofrows, vr.nrofcolumns, vr.datafname, np.nansum(vr.dstore), vr.comment)\n"
      "print(len(colname), rowname[-1], sum(rowattrib), vr.resmat.shape)\n",
      "vr.dstore = np.asfortranarray(vr.dstore.copy())\ncolname = list(colname)\n"
      "rowname = rowname[:]\nrowattrib = [int(a) for a in rowattrib]\n",
      "vr.comment = '  ' + vr.comment + ' '\n",
      // Names as new str objects of the same text.
      "colname = [''.join(n) for n in colname]\nrowname = [''.join(n) for n in rowname]\n",
  };
  for (const char *script : scripts) {
    SCOPED_TRACE(script);
    Run(QString::fromUtf8(script));
    ExpectUnchanged();
    EXPECT_TRUE(Heard.Bits.empty());
    Heard.Bits.clear();
  }
}

INSTANTIATE_TEST_SUITE_P(DataSets, UnchangedDataSet, ::testing::ValuesIn(DataSetCases()),
                         [](const auto &info) { return info.param.Name; });

struct TChangeCase {
  const char *Name, *Script;
  std::function<bool(const TDataTable &)> Kept;
};

class ChangedDataSet : public PythonReadBack, public ::testing::WithParamInterface<TChangeCase> {};

TEST_P(ChangedDataSet, IsKeptAndAnnounced) {
  Load((VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc")));
  Run(QString::fromUtf8(GetParam().Script));
  EXPECT_TRUE(GetParam().Kept(CurrentDataTable()));
  EXPECT_TRUE(DataChangedSinceSave());
  ASSERT_FALSE(Heard.Bits.empty());
  EXPECT_EQ(Heard.Bits.back(), bcEverything);
}

const double LastBitUp = std::nextafter(2.43, 3.0);

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedDataSet,
    ::testing::Values(
        TChangeCase{"Value", "vr.dstore[0, 0] = 14.5\n",
                    [](const TDataTable &t) { return t.Elem(1, 1) == 14.5; }},
        TChangeCase{"LastBitOfAValue", "vr.dstore[0, 2] = np.nextafter(vr.dstore[0, 2], 3)\n",
                    [](const TDataTable &t) { return t.Elem(3, 1) == LastBitUp; }},
        TChangeCase{"NaN", "vr.dstore[1, 1] = np.nan\n",
                    [](const TDataTable &t) { return (t.CellState(2, 2) & csNaN) != 0; }},
        TChangeCase{"ColumnName", "colname[1] = 'Malic'\n",
                    [](const TDataTable &t) { return t.ColName(2) == "Malic"; }},
        TChangeCase{"RowNameInPlace", "rowname[0] = 'First'\n",
                    [](const TDataTable &t) { return t.RowName(1) == "First"; }},
        TChangeCase{"RowNamesRebound", "rowname = ['X'] + rowname[1:]\n",
                    [](const TDataTable &t) { return t.RowName(1) == "X"; }},
        TChangeCase{"ClassNumber", "rowattrib[177] = 2\n",
                    [](const TDataTable &t) { return t.RowAttrib(178) == 2; }},
        TChangeCase{"Comment", "vr.comment = 'new text'\n",
                    [](const TDataTable &t) {
                      return t.Comment() == "<p>new text</p>" &&
                             CurrentDataComment == "<p>new text</p>";
                    }}),
    [](const auto &info) { return std::string(info.param.Name); });

}  // namespace
