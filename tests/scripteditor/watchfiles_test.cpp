// Watch expressions on the file and network classes in a paused debug run: an FTP connection
// (whose password shows masked), the engine's file stream, a mixed file stream and a MAT
// workspace read from a file written by scipy.
#include "scripting/bindings/classtables.h"
#include "tests/scripteditor/watch_helpers.h"
#include "tests/scripting/scripting_helpers.h"
#include "tests/common/testpaths.h"

#include <QFile>

namespace {

// Pauses one script that holds open an FTP object, two file streams and a loaded MAT workspace,
// and compares the watch texts of their properties. The test copies the MAT file into the work
// directory first, because the script opens it by its bare name. It then queues a table of fixed
// texts followed by three expressions checked by hand, runs the script once and reads the answers
// by position.
const char *Files = R"(program f;
var ftp: TFtpConnection; fs: TFileStream; ms: TMixedFStream; ws: TMatlab5Workspace;
  n: integer;
begin
  ftp := TFtpConnection.Create(nil);
  ftp.Host := 'ftp.example.org'; ftp.UserId := 'ann'; ftp.Pwd := 'Hidden-Secret-1';
  ftp.TimeOut := 750;
  fs := TFileStream.Create('stream.bin', fmCreate); fs.Write('abcdef', 6); fs.Seek(2, soFromBeginning);
  ms := TMixedFStream.Create('mixed.txt', fmCreate); ms.WriteLn('line');
  ws := TMatlab5Workspace.Create;
  fs.Free; fs := TFileStream.Create('fromscipy5.mat', fmOpenRead); ws.LoadMATFile(fs);
  n := 0;
end.)";
constexpr int FilesStopLine = 12;

struct TFileWatchCase {
  const char *Expr;
  const char *Text;
};

class FileWatch : public RunnerTest {
 protected:
  static void SetUpTestSuite() { AddScriptBindingsApi(); }
  std::map<int, QStringList> Stops, Texts;
};

TEST_F(FileWatch, PropertiesOfTheFileAndNetworkClasses) {
  // QFile::copy does not overwrite, so this fails if the work directory already holds the file.
  ASSERT_TRUE(QFile::copy((VareloSourceDir() + QStringLiteral("/tests/scripting/data/fromscipy5.mat")),
                          WorkDir + QStringLiteral("fromscipy5.mat")));
  // The mask has 8 stars for a password of 15 characters, so it does not give away the length.
  // 'line' takes 6 bytes because WriteLn adds a two-byte line end. Matrix names count from 1: with
  // one matrix of a kind, indices 0 and 2 are both refused.
  const std::vector<TFileWatchCase> cases = {
      {"ftp", "class TFTPCONNECTION"},
      {"ftp.host", "'ftp.example.org'"},
      {"FTP.UserId", "'ann'"},
      {"ftp.passive", "TRUE"},
      {"ftp.pwd", "'********'"},
      {"ftp.timeout", "750"},
      {"ftp.port", "(unknown property)"},
      {"fs", "class TFILESTREAM"},
      {"fs.position", "8"},
      {"fs.size", "656"},
      {"ms", "class TMIXEDFSTREAM"},
      {"ms.position", "6"},
      {"ms.size", "6"},
      {"ms.eos", "(unknown property)"},
      {"ws", "class TMATLAB5WORKSPACE"},
      {"ws.nrof2dmats", "1"},
      {"ws.nrof3dmats", "1"},
      {"ws.nrof4dmats", "1"},
      {"ws.nrofchararrays", "1"},
      {"ws.nameof2dmat[1]", "'A'"},
      {"ws.nameof3dmat[1]", "'cube'"},
      {"ws.nameof4dmat[1]", "'hyper'"},
      {"ws.nameofchararray[1]", "'txt'"},
      {"ws.nameof2dmat[2]", "(invalid parameter)"},
      {"ws.nameof2dmat[0]", "(invalid parameter)"},
      {"ws.nameof2dmat", "(syntax error)"},
      {"ws.nrof2dmats[1]", "(syntax error)"},
  };
  for (const TFileWatchCase &c : cases) Stops[FilesStopLine] << c.Expr;
  // These texts depend on the work directory or are checked in part, so they follow the table and
  // are found at cases.size() and the two places after it.
  Stops[FilesStopLine] << "fs.filename"
                       << "ms.filename"
                       << "ws.matfileheader";
  ASSERT_EQ(DebugWatches(Runner, QString::fromLatin1(Files), Stops, Texts), 0)
      << Output.Lines().join('\n').toStdString();
  const QStringList &texts = Texts[FilesStopLine];
  ASSERT_EQ(texts.size(), int(cases.size()) + 3);
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(texts[int(i)], cases[i].Text) << cases[i].Expr;
  EXPECT_EQ(texts[int(cases.size())], u'\'' + WorkDir + QStringLiteral("fromscipy5.mat'"));
  EXPECT_EQ(texts[int(cases.size()) + 1], u'\'' + WorkDir + QStringLiteral("mixed.txt'"));
  const QString header = texts[int(cases.size()) + 2];
  EXPECT_TRUE(
      header.startsWith(QLatin1String("Version:256, ByteSwapping:FALSE, 'MATLAB 5.0 MAT-file")))
      << header.toStdString();
  // The text must end in a quote with no blank before it, so padding at the end of the header is
  // cut.
  EXPECT_TRUE(header.endsWith(u'\'') && !header.endsWith(QLatin1String(" '")));
  for (const QString &t : texts) EXPECT_FALSE(t.contains(QLatin1String("Hidden-Secret-1")));
}

}  // namespace
