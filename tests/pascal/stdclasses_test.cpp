// The engine's standard classes (string lists, streams) and script texts as the editor writes them.
#include "pascal_helpers.h"

#include "platform/pascal/psclasses.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs scripts against the built-in string list and stream classes, and script texts shaped like
// the editor's, comparing printed lines, files on disk or error texts. Most tests go through
// RunScript; those that need a host callback set up the script object themselves, attaching it
// before the step that uses it.
TEST(StandardClasses, StringListMembers) {
  TScriptRun r = RunScript(
      "var sl, other: TStringList; i: Integer;\n"
      "begin\n"
      "  sl := TStringList.Create;\n"
      "  try\n"
      "    sl.Add('pear'); sl.Add('apple'); sl.Append('fig');\n"
      "    Print(IntToStr(sl.Count) + ' ' + sl[1] + ' ' + sl.Strings[2]);\n"
      "    sl.Sort; Print(sl.CommaText);\n"
      "    Print(IntToStr(sl.IndexOf('FIG')) + IntToStr(sl.IndexOf('kiwi')));\n"
      "    sl.Delete(0); sl.Insert(0, 'x=1'); Print(sl.Values['x'] + sl.Names[0]);\n"
      "    sl.Values['y'] := '2'; Print(IntToStr(sl.Count));\n"
      "    sl.Text := 'a'#13#10'b'#13#10; Print(IntToStr(sl.Count) + sl[1]);\n"
      "    sl.CommaText := 'one,\"two words\",three'; Print(sl[1]);\n"
      "    other := TStringList.Create; other.Sorted := True; other.Add('b'); other.Add('a');\n"
      "    sl.AddStrings(other); Print(sl.CommaText); other.Free;\n"
      "    sl[0] := 'changed'; Print(sl[0]);\n"
      "  finally\n"
      "    sl.Free;\n"
      "  end;\n"
      "  try sl.Add('freed'); except Print(ExceptionMessage); end;\n"
      "end.");
  ASSERT_TRUE(r.Compiled) << qPrintable(r.Error);
  ASSERT_TRUE(r.Executed) << qPrintable(r.Error);
  // IndexOf ignores case, so 'FIG' is found at 1 and 'kiwi' gives -1, printed together as "1-1".
  // After Delete and Insert the list is x=1, fig, pear; setting the absent name y appends a line,
  // hence 4. The sorted list hands over a before b although b was added first. Using the list
  // after Free raises a catchable error, which gives the last line.
  EXPECT_EQ(r.Output,
            QStringList({"3 apple fig", "apple,fig,pear", "1-1", "1x", "4", "2b", "two words",
                         "one,\"two words\",three,a,b", "changed", "Invalid object reference"}));
}

TEST(StandardClasses, StringListIndexErrorIsCatchable) {
  TScriptRun r = RunScript(
      "var sl: TStringList; begin sl := TStringList.Create; try Print(sl[3]); except"
      " on E: EStringListError do Print(E.Message); end; sl.Free; end.");
  // Executed is also false when compiling fails, so this one check covers both stages.
  ASSERT_TRUE(r.Executed) << qPrintable(r.Error);
  EXPECT_EQ(r.Output, QStringList({"List index out of bounds (3)"}));
}

TEST(StandardClasses, FilesThroughStringListsAndStreams) {
  QTemporaryDir dir;
  // The trailing slash is needed because the script text joins file names directly to this path;
  // arg fills in every %1 at once.
  QString base = dir.path() + "/";
  TScriptRun r = RunScript(
      QString("var sl: TStringList; fs: TFileStream; ms: TMemoryStream; buf: string; n: Integer;\n"
              "begin\n"
              "  sl := TStringList.Create; sl.Add('caf' + Chr(233)); sl.Add('two'); "
              "sl.SaveToFile('%1lines.txt'); sl.Clear;\n"
              "  sl.LoadFromFile('%1lines.txt'); Print(sl[0] + IntToStr(sl.Count)); sl.Free;\n"
              "  fs := TFileStream.Create('%1data.bin', fmCreate); n := fs.Write('abcdef', 6); "
              "fs.Free;\n"
              "  fs := TFileStream.Create('%1data.bin', fmOpenRead); fs.Position := 2; n := "
              "fs.Read(buf, 3);\n"
              "  Print(buf + IntToStr(n) + IntToStr(fs.Size));\n"
              "  ms := TMemoryStream.Create; ms.CopyFrom(fs, 0); Print(IntToStr(ms.Size)); "
              "ms.Seek(-2, soFromEnd);\n"
              "  ms.Read(buf, 10); Print(buf); ms.SaveToFile('%1copy.bin'); ms.Free; fs.Free;\n"
              "  try fs := TFileStream.Create('%1missing/x.bin', fmOpenRead); except on E: "
              "EFOpenError do Print('no file'); end;\n"
              "end.")
          .arg(base));
  ASSERT_TRUE(r.Compiled) << qPrintable(r.Error);
  ASSERT_TRUE(r.Executed) << qPrintable(r.Error);
  // Reading 3 bytes from position 2 of abcdef gives cde, then the count 3 and size 6. CopyFrom
  // with count 0 copies the whole source even though its position is already 5, so the memory
  // stream holds 6 bytes. Asking for 10 bytes when 2 remain shortens buf to ef instead of failing.
  EXPECT_EQ(r.Output,
            QStringList({QString("caf") + QChar(0xE9) + "2", "cde36", "6", "ef", "no file"}));
  QFile lines(base + "lines.txt");
  ASSERT_TRUE(lines.open(QIODevice::ReadOnly));
  // Saved text takes one byte per character here, E9 for the accented letter, and CR LF follows
  // the last line too.
  EXPECT_EQ(lines.readAll(), QByteArray("caf\xE9\r\ntwo\r\n"));
  EXPECT_EQ(QFileInfo(base + "copy.bin").size(), 6);
}

TEST(StandardClasses, HostCanRefuseFileAccess) {
  TPSScript s;
  s.Script = QStringList{
      "var sl: TStringList; begin sl := TStringList.Create; sl.SaveToFile('/x/y.txt'); end."};
  ASSERT_TRUE(s.Compile());
  // Reads pass anywhere, writes only below /tmp/, so saving to /x/y.txt is refused and ends the
  // run with an error naming the path.
  s.Exec()->OnFileAccess = [](const QString &name, bool write) {
    return !write || name.startsWith("/tmp/");
  };
  EXPECT_FALSE(s.Execute());
  EXPECT_EQ(s.ExecErrorToString(), "Access to file \"/x/y.txt\" refused");
}

TEST(StandardClasses, HostReachesTheLinesOfAScriptList) {
  QStringList seen;
  TPSScript s;
  s.Script = QStringList{
      "var sl: TStringList; begin sl := TStringList.Create; sl.Add('q'); Take(sl); end."};
  s.OnCompile = [&seen](TPSScript &sc) {
    sc.AddFunction("procedure Take(List: TStringList);", [&seen](TPsCall &c) {
      // The lines are copied during the call, so the check after the run does not depend on the
      // script's list object. A null result leaves seen empty and fails that check.
      if (QStringList *l = PsStringListOf(*c.Exec, c.Object(0))) seen = *l;
    });
  };
  ASSERT_TRUE(s.Compile());
  ASSERT_TRUE(s.Execute());
  EXPECT_EQ(seen, QStringList({"q"}));
}

// The meta-tag block the editor inserts, a program line with a comment, CR LF line ends.
TEST(ScriptTexts, EditorTemplateWithMetaTagsRuns) {
  // RunScript splits at LF only, so each line keeps its CR, which the compiler must accept as
  // blank space, also after the // comment.
  TScriptRun r = RunScript(
      "{\r\n  #AUTHOR  Jane Doe\r\n  #DATETIME 2026-01-02 03:04:05\r\n  #VERSION 1.0\r\n"
      "  #CAPTION a short description of the purpose of the script\r\n  #MINVRLOVERSION  5.200\r\n"
      "  #READONLY FALSE\r\n  #INSTALLBTN 0 scrbtn_1.bmp "
      "this_text_is_shown_when_the_mouse_hovers_the_button\r\n}\r\n"
      "  Program Calibrate; // main\r\n\r\nbegin\r\n  Print('calibrated');\r\nend.\r\n");
  ASSERT_TRUE(r.Executed) << qPrintable(r.Error);
  EXPECT_EQ(r.Output, QStringList({"calibrated"}));
}

// Outside a comment # starts a character code in Pascal, so the tags compile only if the brace
// comment is skipped across all its lines.
TEST(ScriptTexts, HeaderTagsInsideBraceComment) {
  TScriptRun r =
      RunScript("{\n#author Jane Doe\n#caption Peak finder\n#minvrloversion 5.1\n}\nbegin end.");
  EXPECT_TRUE(r.Executed) << qPrintable(r.Error);
}

}  // namespace
