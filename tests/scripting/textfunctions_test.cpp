// The script functions for texts, number formats, codecs, digests and the clipboard: results,
// var outputs and trace lines, and the codecs against coreutils and Python.
#include "scriptcases.h"

#include "tests/common/filetesthelpers.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// Each entry holds a name, a Pascal script and the exact output lines. Where a function writes a
// trace line, that line comes before the value, because the argument is evaluated before couts
// prints it. Some results need care: DecodeBin(5) is 2^5 = 32; EncodeBin(12) is 2, the lowest set
// bit of 1100b. NumberedPos ignores case when its last argument is true, so the hits are 2 and 5
// and the second is 5; StringIx ignores case when its argument is false. Positions in both count
// from 1.
const TScriptCase TextCases[] = {
    {"BoolToStrStyles",
     "begin couts(BoolToStr(true, 9)); couts(BoolToStr(false, 4)); couts(BoolToStr(true, 2));"
     " couts(BoolToStr(false, 7)); couts(BoolToStr(true, -1)); end.",
     {"TRUE", "0", ".T.", "BAD", "TRUE"}},
    {"IntList",
     "var a: TIntArray; begin couts(IntList([1, 2, 3], '; ')); SetLength(a, 0);"
     " couts('<' + IntList(a, ',') + '>'); end.",
     {"1; 2; 3", "<>"}},
    {"FieldsAndFormats",
     "begin couts('[' + LeftString('ab', 4) + '][' + RightString('ab', 4) + '][' +"
     " CenterString('ab', 6) + ']'); couts(Decimal(42, 5)); couts(Hex(255, 4));"
     " couts(strff(3.14159, 8, 3)); couts(SigDigStr(1234.5678, 10, 3, true)); end.",
     {"[ab  ][  ab][  ab  ]", "00042", "00FF", "   3.142", "1235"}},
    {"Bits",
     "begin couts(IntToStr(DecodeBin(5))); couts(IntToStr(DecodeBin(32)));"
     " couts(IntToStr(EncodeBin(12))); couts(IntToStr(EncodeBin(0))); end.",
     {"DecodeBin (5): 32", "32", "DecodeBin (32): 0", "0", "EncodeBin (12): 2", "2",
      "EncodeBin (0): 31", "31"}},
    {"NumberedPositions",
     "begin couts(IntToStr(NumberedPos('ab', 'xAbyabzab', 1, 2, true)));"
     " couts(IntToStr(NumberedPosBw('ab', 'abxab', 5, 2, false))); end.",
     {"NumberedPos (\"ab\",\"xAbyabzab\",1,2,TRUE): 5", "5",
      "NumberedPosBw (\"ab\",\"abxab\",5,2,FALSE): 1", "1"}},
    {"CharactersAndTokens",
     "var t: TStrArray; n: integer; begin couts(ReplaceCharInString('a-b-c', '-', '+'));"
     " couts(ReplaceControlChars('a'#9'b', '_')); couts('[' + StripLTBlanks('  x y ') + ']');"
     " n := Tokenize('a,b,,c', ',', t); couts(IntToStr(n) + ' ' + t[0] + '|' + t[n - 1]);"
     " couts(IntToStr(StringIx('B', false, ['a', 'b']))); couts(BoolToStr(IsNaN(0.0 / 0.0), 0));"
     " couts(BoolToStr(IsNaN(1.5), 0)); end.",
     {"a+b+c", "a_b", "[x y]", "4 a|c", "2", "TRUE", "FALSE"}},
    // sha1sum of the UTF-16 code units of "abc", low bytes first
    {"Sha1OfAString",
     "begin couts(SHA1DigestToHex(SHA1FromString('abc'))); end.",
     {"9F04F41A848514162050E3D68C1A7ABB441DC2B5"}},
};

class TextFunctions : public ScriptCaseTest {};

// The whole table runs inside one test, so SetUp and TearDown do not run between entries.
TEST_F(TextFunctions, Cases) {
  for (const TScriptCase &c : TextCases) Check(c);
}

TEST_F(TextFunctions, ClipboardTraceShowsFiftyCharactersWithLineBreaksAsDots) {
  const TScriptCase c = {
      "Clipboard",
      "var s: string; begin s := StringOfChar('a', 29) + #13#10 + StringOfChar('b', 29);"
      " CopyTextToClipboard(s); couts(IntToStr(Length(CopyTextFromClipboard))); end.",
      {"CopyTextToClipboard (\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaa\u00b7\u00b7bbbbbbbbbbbbbbbbb..\");",
       "CopyTextFromClipboard: \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaa\u00b7\u00b7bbbbbbbbbbbbbbbbb..\"",
       "60"}};
  Check(c);
  // Only the trace is shortened: the clipboard itself must hold the full text with its real CR and
  // LF.
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QString(29, u'a') + QStringLiteral("\r\n") + QString(29, u'b'));
}

// The script encodes the fixture's bytes into the work folder, decodes that again and writes
// the SHA-1 of the input.
TEST_F(TextFunctions, CodecsAndDigestsAgreeWithCoreutilsAndPython) {
  const QString input = GoldenPath("codec_input.bin");
  // The call to arg fills in every %1, each inside a Pascal string literal, so a path with a
  // single quote would break the script. Pass creates new streams at each call, and only its
  // decoding branches print, namely the decoder's return value.
  const QString source =
      QStringLiteral(
          "var i, o, d: TMemoryStream;"
          "procedure Pass(enc: boolean; kind: string; inName, outName: string);"
          "begin i := TMemoryStream.Create; o := TMemoryStream.Create; i.LoadFromFile(inName);"
          " if kind = 'b64' then begin if enc then EncodeBase64(i, o, false)"
          "  else couts(IntToStr(DecodeBase64(i, o))); end"
          " else begin if enc then EncodeAscii85(i, o, false)"
          "  else couts(IntToStr(DecodeAscii85(i, o))); end;"
          " o.SaveToFile(outName); i.Free; o.Free; end;"
          "begin FuncMon(false); Pass(true, 'b64', '%1', 'out.b64'); Pass(true, 'a85', '%1', "
          "'out.a85');"
          " Pass(false, 'b64', 'out.b64', 'back.b64'); Pass(false, 'a85', 'out.a85', 'back.a85');"
          " couts(SHA1DigestToHex(SHA1FromFile('%1')));"
          " d := TMemoryStream.Create; d.LoadFromFile('%1');"
          " couts(SHA1DigestToHex(SHA1FromStream(d))); d.Free; end.")
          .arg(input);
  // An assertion, since the comparisons below read files that only a completed run has written.
  ASSERT_EQ(Run(source), 0) << Compiler.Text().toStdString() << Output.Text().toStdString();
  // The encoded files are compared with reference output as well as decoded again: a round trip
  // alone would pass if encoder and decoder shared the same mistake.
  EXPECT_EQ(ReadWork("out.b64"), Golden("codec_input.b64"));
  EXPECT_EQ(ReadWork("out.a85"), Golden("codec_input.a85"));
  EXPECT_EQ(ReadWork("back.b64"), Golden("codec_input.bin"));
  EXPECT_EQ(ReadWork("back.a85"), Golden("codec_input.bin"));
  // SHA1DigestToHex writes upper-case digits, so the reference is raised to match. Nothing is
  // trimmed here, so any further text in it would fail the comparison.
  const QString sha = QString::fromLatin1(Golden("codec_input.sha1")).toUpper();
  // The call that switches the monitor off still reports itself. Then come the results of the
  // Base64 and Ascii85 decoders, and the digest taken from the file and from the stream.
  EXPECT_EQ(Output.Lines(), QStringList({"FuncMon(FALSE)", "0", "0", sha, sha}));
}

TEST_F(TextFunctions, CodecTraceLines) {
  // Streams appear in the trace under fixed words, while the boolean argument shows its value.
  Check({"CodecTraces",
         "var i, o: TMemoryStream; begin i := TMemoryStream.Create; o := TMemoryStream.Create;"
         " EncodeBase64(i, o, true); EncodeAscii85(i, o, false); DecodeBase64(i, o);"
         " DecodeAscii85(i, o); i.Free; o.Free; end.",
         {"EncodeBase64 (Instream,OutStream,TRUE);", "EncodeAscii85 (Instream,OutStream,FALSE);",
          "DecodeBase64 (Instream,OutStream): *", "DecodeAscii85 (Instream,OutStream): *"}});
}

TEST_F(TextFunctions, ANilStreamIsARunTimeError) {
  // Nothing in the script catches the error, so Run gives -1, and the message goes to the script's
  // output, not to the compiler's messages.
  EXPECT_EQ(Run("var o: TMemoryStream; begin o := TMemoryStream.Create; EncodeBase64(nil, o, "
                "false); end."),
            -1);
  EXPECT_TRUE(Output.Text().contains("The stream has not been created"))
      << Output.Text().toStdString();
}

}  // namespace
