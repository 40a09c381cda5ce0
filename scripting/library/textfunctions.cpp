// The script functions for texts, number formats, codecs, digests and the clipboard.
#include "foundation/bincoding.h"
#include "foundation/checksums.h"
#include "foundation/codecs.h"
#include "foundation/formatting.h"
#include "foundation/numtotext.h"
#include "foundation/stringutils.h"
#include "foundation/tokenizers.h"
#include "scripting/library/arrayargs.h"
#include "scripting/library/libraryapi.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/scriptargs.h"
#include "scripting/library/writerule.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cmath>

namespace {

using C = TPsCall;

// A script char arrives as a string, of which the first UTF-16 unit counts; an empty string gives
// the null character instead of an index past the end.
QChar CharArg(const C &c, int i) {
  const QString s = c.Str(i);
  return s.isEmpty() ? QChar() : s[0];
}

// Copies the script's array byte by byte into a digest of fixed size. Elements beyond that size
// are ignored, a shorter array leaves the remaining bytes 0, and a value without an array gives
// all zeros. Each element keeps its low 8 bits.
TSHACode DigestArg(const C &c, int i) {
  TSHACode d{};
  const TPsValue &v = c.Arg(i);
  for (size_t k = 0; v.B && k < d.size() && k < v.B->Items.size(); ++k)
    d[k] = uint8_t(v.B->Items[k].I);
  return d;
}

// All the SHA1From functions return through here: the raw bytes become a script array, which a
// script can pass on to SHA1DigestToHex, where DigestArg reads it back.
void SetDigest(const C &c, const TSHACode &d) {
  *c.Result = StaticByteArray(d.data(), int(d.size()));
}

// Without a graphical application object (a program without windows) there is no clipboard.
QClipboard *Clipboard() {
  // The cast gives null for a missing application object as well as for one without a GUI, so
  // QGuiApplication::clipboard() is reached only when a GUI application exists. Callers have to
  // test the pointer.
  return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
             ? QGuiApplication::clipboard()
             : nullptr;
}

// Arguments are narrowed to the type named in the head. A Width declared as byte keeps only its
// low 8 bits, so 300 would act as 44 in CenterString, LeftString and RightString.
std::vector<TScriptHead> FormatHeads() {
  return {
      {"function BoolToStr (x: boolean; Format: integer): string;",
       [](C &c) { c.SetStr(BoolToText(c.Bool(0), int(c.Int(1)))); }},
      {"function CenterString (Instring: string; Width: byte): string;",
       [](C &c) { c.SetStr(CenterString(c.Str(0), uint8_t(c.Int(1)))); }},
      {"function Decimal (x, dp: integer): string;",
       [](C &c) { c.SetStr(Decimal(int(c.Int(0)), int(c.Int(1)))); }},
      {"function DecodeBin (ix: integer): integer;",
       [](C &c) { c.SetInt(DecodeBin(int(c.Int(0)))); }, "DecodeBin ({ix}): {R}"},
      {"function EncodeBin (value: integer): integer;",
       [](C &c) { c.SetInt(EncodeBin(int(c.Int(0)))); }, "EncodeBin ({value}): {R}"},
      {"function Hex (x, dp: integer): string;",
       [](C &c) { c.SetStr(Hex(int(c.Int(0)), int(c.Int(1)))); }},
      {"function IntList (NumList: TIntArray; Separator: string): string;",
       [](C &c) {
         // The separator goes between the numbers only: 1, 2, 3 with ";" gives "1;2;3", a single
         // number stands alone, and an empty array gives an empty string.
         QStringList parts;
         for (int64_t n : ArgArray<std::vector<int64_t>>(c, 0)) parts << QString::number(n);
         c.SetStr(parts.join(c.Str(1)));
       }},
      {"function IsNaN (Value: double): boolean;", [](C &c) { c.SetBool(std::isnan(c.Real(0))); }},
      {"function LeftString (Instring: string; Width: byte): string;",
       [](C &c) { c.SetStr(LeftString(c.Str(0), uint8_t(c.Int(1)))); }},
      {"function RightString (Instring: string; Width: byte): string;",
       [](C &c) { c.SetStr(RightString(c.Str(0), uint8_t(c.Int(1)))); }},
      {"function SigDigStr (Data: extended; Width, NSigDig: integer; NoBlanks: boolean): string;",
       [](C &c) { c.SetStr(SigDigStr(c.Real(0), int(c.Int(1)), int(c.Int(2)), c.Bool(3))); }},
      {"function strff (r: extended; FieldWidth, DecP: integer): string;",
       [](C &c) { c.SetStr(strff(c.Real(0), int(c.Int(1)), int(c.Int(2)))); }},
  };
}

// Char parameters in this table go through CharArg, so a longer string passed for one counts by
// its first character and an empty one as the null character.
std::vector<TScriptHead> StringHeads() {
  return {
      {"function NumberedPos (SubStr, MainStr: string; StartIx, Count: integer; IgnoreCase : "
       "boolean): integer;",
       [](C &c) {
         c.SetInt(NumberedPos(c.Str(0), c.Str(1), int(c.Int(2)), int(c.Int(3)), c.Bool(4)));
       },
       "NumberedPos (\"{SubStr}\",\"{MainStr}\",{StartIx,Count},{IgnoreCase:b}): {R}"},
      {"function NumberedPosBw (SubStr, MainStr: string; StartIx, Count: integer; IgnoreCase : "
       "boolean): integer;",
       [](C &c) {
         c.SetInt(NumberedPosBw(c.Str(0), c.Str(1), int(c.Int(2)), int(c.Int(3)), c.Bool(4)));
       },
       "NumberedPosBw (\"{SubStr}\",\"{MainStr}\",{StartIx,Count},{IgnoreCase:b}): {R}"},
      {"function ReplaceCharInString (Instring: string; OldChar, NewChar: char): string;",
       [](C &c) { c.SetStr(ReplaceCharInString(c.Str(0), CharArg(c, 1), CharArg(c, 2))); }},
      {"function ReplaceControlChars (Instring: string; ReplacementChar: char): string;",
       [](C &c) { c.SetStr(ReplaceControlChars(c.Str(0), CharArg(c, 1))); }},
      {"function StringIx (InString: string; CaseSensitive: boolean; SArray: TStrArray): integer;",
       [](C &c) { c.SetInt(StringIx(c.Str(0), c.Bool(1), ArgArray<TStrArray>(c, 2))); }},
      {"function StripLTBlanks (InString: string): string;",
       [](C &c) { c.SetStr(StripLTBlanks(c.Str(0))); }},
      {"function Tokenize (InString: string; Separator: string; var Tokens: TStrArray): integer;",
       [](C &c) {
         // The tokens are gathered in a local array first and then stored into the script's var
         // parameter, while the function result carries what Tokenize returned.
         TOpenStringArray tokens;
         c.SetInt(Tokenize(c.Str(0), c.Str(1), tokens));
         StoreArray(c.Arg(2), tokens);
       }},
  };
}

// For the codecs, argument 0 is the stream read and argument 1 the stream written; the decoders
// return an integer to the script, the encoders nothing. SHA1FromFile first passes its name
// through ScriptFileName, which takes a relative name from the work folder and raises an error for
// control characters. It does not apply the write rule, as the file is only read.
std::vector<TScriptHead> CodecHeads() {
  return {
      {"function DecodeAscii85 (InStream, OutStream: TStream): integer;",
       [](C &c) { c.SetInt(DecodeAscii85(StreamArg(c, 0), StreamArg(c, 1))); },
       "DecodeAscii85 (Instream,OutStream): {R}"},
      {"function DecodeBase64 (InStream, OutStream: TStream): integer;",
       [](C &c) { c.SetInt(DecodeBase64(StreamArg(c, 0), StreamArg(c, 1))); },
       "DecodeBase64 (Instream,OutStream): {R}"},
      {"procedure EncodeAscii85 (InStream, OutStream: TStream; InsertCRLF: boolean);",
       [](C &c) { EncodeAscii85(StreamArg(c, 0), StreamArg(c, 1), c.Bool(2)); },
       "EncodeAscii85 (Instream,OutStream,{InsertCRLF:b});"},
      {"procedure EncodeBase64 (InStream, OutStream: TStream; InsertCLRF: boolean);",
       [](C &c) { EncodeBase64(StreamArg(c, 0), StreamArg(c, 1), c.Bool(2)); },
       "EncodeBase64 (Instream,OutStream,{InsertCLRF:b});"},
      {"function SHA1DigestToHex (Digest: TSHACode): string;",
       [](C &c) { c.SetStr(SHA1DigestToHex(DigestArg(c, 0))); }},
      {"function SHA1FromFile (const FName: string): TSHACode;",
       [](C &c) { SetDigest(c, SHA1FromFile(ScriptFileName(c.Str(0)))); }},
      {"function SHA1FromStream (InStream: TStream): TSHACode;",
       [](C &c) { SetDigest(c, SHA1FromStream(StreamArg(c, 0))); }},
      {"function SHA1FromString (const InString: string): TSHACode;",
       [](C &c) { SetDigest(c, SHA1FromString(c.Str(0))); }},
  };
}

// Both functions ask Clipboard() anew on each call and keep no pointer, so they also work when the
// heads were registered before the application object existed.
std::vector<TScriptHead> ClipboardHeads() {
  return {
      {"function CopyTextFromClipboard: string;",
       [](C &c) {
         // Without a clipboard the script receives an empty string, the same as from a clipboard
         // that holds no text; no error is raised.
         QClipboard *clipboard = Clipboard();
         c.SetStr(clipboard ? clipboard->text() : QString());
       },
       "CopyTextFromClipboard: \"{R:c50}\""},
      {"procedure CopyTextToClipboard (Text: string);",
       [](C &c) {
         // Without a clipboard the text is dropped and the script runs on.
         if (QClipboard *clipboard = Clipboard()) clipboard->setText(c.Str(0));
       },
       "CopyTextToClipboard (\"{Text:c50}\");"},
  };
}

}  // namespace

// Gathers the four tables into a single provider and hands it over by move, so p must not be used
// after the last call. A further table has to be added to the loop's list, or scripts will not see
// its functions.
void AddScriptTextApi() {
  TScriptApiProvider p;
  p.Name = QStringLiteral("library texts");
  for (auto heads : {FormatHeads(), StringHeads(), CodecHeads(), ClipboardHeads()})
    p.LibraryHeads.insert(p.LibraryHeads.end(), heads.begin(), heads.end());
  AddScriptApiProvider(std::move(p));
}
