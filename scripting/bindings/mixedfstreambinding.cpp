// The script class TMixedFStream: text lines, numbers as text and binary numbers on one file.
// A stream opened for writing (fmCreate, fmOpenWrite, fmOpenReadWrite) passes the write rule
// first; a file that cannot be opened raises EFOpenError (EFCreateError for fmCreate), a write
// that fails EWriteError.
#include "scripting/bindings/bindinghelpers.h"
#include "scripting/bindings/classtables.h"

#include "foundation/streams.h"
#include "scripting/library/writerule.h"

namespace {

using T = TMixedFStream;

T &S(const TPsCall &c) {
  return ScriptSelf<T>(c);
}

void CreateStream(TPsCall &c) {
  const uint16_t mode = uint16_t(c.Int(1));
  const bool create = (mode & fmCreate) == fmCreate;
  const bool writes = create || (mode & 3) != fmOpenRead;
  try {
    // The stream keeps the file it opened, whatever happens to the name afterwards.
    if (writes) {
      TScriptWriteFile file(c.Str(0));
      auto stream = std::make_unique<T>(file.Path(), mode);
      // It opened through a descriptor path; the script sees the name it gave.
      stream->setProperty("ScriptFileName", ScriptFileName(c.Str(0)));
      file.Commit();
      c.SetObject(AdoptScriptObject(std::move(stream)));
    } else {
      c.SetObject(AdoptScriptObject(std::make_unique<T>(ScriptFileName(c.Str(0)), mode)));
    }
  } catch (const EQKTFileSysError &e) {
    throw EPsScriptError(create ? QStringLiteral("EFCreateError") : QStringLiteral("EFOpenError"),
                         e.Message());
  }
}

// "function ReadX (var error: boolean): X;": the value, the flag into the var parameter.
TPsNative BinaryRead(double (T::*op)(bool &)) {
  return [op](TPsCall &c) {
    bool error = false;
    c.SetReal((S(c).*op)(error));
    SetVarBool(c, 0, error);
  };
}

// Scripts give the separator's character code ("." or ","); the scanner takes its TDecPSep.
int DecimalSeparator(int DecPoint) {
  return DecPoint == '.' ? dsDot : DecPoint == ',' ? dsComma : DecPoint;
}

// A write that did not go through (a stream opened for reading, a full disk) raises.
TPsNative Written(bool (T::*op)(const QString &)) {
  return [op](TPsCall &c) {
    if (!(S(c).*op)(c.Str(0)))
      throw EPsScriptError(QStringLiteral("EWriteError"), QStringLiteral("Stream write error"));
  };
}

std::vector<TBindingRow> Methods() {
  return {
      {"constructor Create(const AFileName: string; Mode: Word);", CreateStream, bkDirect},
      {"function Eos: boolean;", [](TPsCall &c) { c.SetBool(S(c).Eos()); }, bkDirect},
      FreeRow("procedure Free;", "TMixedFStream"),
      {"function ReadDecimal: integer;", [](TPsCall &c) { c.SetInt(S(c).ReadDecimal()); },
       bkDirect},
      {"function ReadDouble (var error: boolean): double;", BinaryRead(&T::ReadDouble), bkDirect},
      {"function ReadExtended (var error: boolean): extended;", BinaryRead(&T::ReadExtended),
       bkDirect},
      {"function ReadFPNum (AllowExp: boolean; DecPoint: integer): double;",
       [](TPsCall &c) { c.SetReal(S(c).ReadFPNum(c.Bool(0), DecimalSeparator(ArgI(c, 1)))); },
       bkDirect},
      {"function ReadInteger (var error: boolean): integer;",
       [](TPsCall &c) {
         bool error = false;
         c.SetInt(S(c).ReadInteger(error));
         SetVarBool(c, 0, error);
       },
       bkDirect},
      {"function ReadLn (EOLMode: integer): string;",
       [](TPsCall &c) { c.SetStr(S(c).ReadLn(ArgI(c, 0))); }, bkDirect},
      {"procedure Write (AString: string);", Written(&T::Write), bkDirect},
      {"procedure WriteLn (AString: string);", Written(&T::WriteLn), bkDirect},
  };
}

std::vector<TPropertyRow> Properties() {
  return {
      {"Position", "int64", [](TPsCall &c) { c.SetInt(S(c).pos()); },
       [](TPsCall &c) {
         if (c.Int(0) >= 0) S(c).seek(c.Int(0));
       }},
  };
}

}  // namespace

const TClassBinding &TMixedFStreamBinding() {
  static const TClassBinding b{QStringLiteral("TMixedFStream"), Methods(), Properties()};
  return b;
}
