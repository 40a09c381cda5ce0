// Reading level-5 MAT files into a workspace. The file is read as one block of bytes (mapped
// when possible); every count is checked against the bytes left in its block, every dimension
// product in 64 bits against the values its data element holds.
#include "dataedit/matinflate.h"
#include "dataedit/matlab5workspace.h"
#include "dataedit/matvalues.h"
#include "foundation/stringutils.h"

#include <QFile>

namespace {

constexpr int64_t HeaderSize = 128;
constexpr int MaxDims = 32;
// Cells and structures recurse through ReadNested and ReadArray; this bounds the call depth
// whatever the file contains.
constexpr int MaxNesting = 64;
// Holds for the product of the dimensions in ReadHeader, which refuses larger arrays before any
// values are allocated.
constexpr int64_t MaxCells = INT32_MAX;

// A run of bytes being read: the file, or an inflated element (then Base is the compressed
// element's file position).
struct TBlock {
  // Data is borrowed, from the file's bytes or the inflater's buffer, and must outlive the block.
  // Pos counts from Data, not from the start of the file.
  const char *Data = nullptr;
  int64_t Size = 0;
  int64_t Pos = 0;
  int64_t Base = 0;
  bool Inflated = false;
  int64_t Left() const { return Size - Pos; }
};

// A view into the block it was read from. Count is the number of data bytes, without tag and
// padding.
struct TSubElement {
  uint32_t Type = 0;
  const char *Data = nullptr;
  int64_t Count = 0;
};

// kind stays unset when the answer is false, so callers must not use it then. The character types
// are left out, which makes numeric arrays holding them go unread.
bool NumKindOf(uint32_t type, TMatNumKind &kind) {
  switch (type) {
    case mtl5dtInt8:
      kind = mnkInt8;
      return true;
    case mtl5dtUInt8:
      kind = mnkUInt8;
      return true;
    case mtl5dtInt16:
      kind = mnkInt16;
      return true;
    case mtl5dtUInt16:
      kind = mnkUInt16;
      return true;
    case mtl5dtInt32:
      kind = mnkInt32;
      return true;
    case mtl5dtUInt32:
      kind = mnkUInt32;
      return true;
    case mtl5dtSinlge:
      kind = mnkSingle;
      return true;
    case mtl5dtDouble:
      kind = mnkDouble;
      return true;
    case mtl5dtInt64:
      kind = mnkInt64;
      return true;
    case mtl5dtUInt64:
      kind = mnkUInt64;
      return true;
    default:
      return false;
  }
}

// The kind of one character unit of a character array's data type, false for no characters.
bool CharKindOf(uint32_t type, TMatNumKind &kind) {
  // The UTF types are treated as plain units of their width and not decoded: a UTF-8 character of
  // two bytes gives two units.
  if (type == mtl5dtUTF8) type = mtl5dtUInt8;
  if (type == mtl5dtUTF16) type = mtl5dtUInt16;
  if (type == mtl5dtUTF32) type = mtl5dtUInt32;
  return type != mtl5dtSinlge && type != mtl5dtDouble && NumKindOf(type, kind);
}

}  // namespace

// Walks the elements recursively and appends what it reads to the workspace and the catalogue,
// both held by reference. Entries made before a failure stay there, so LoadMATBytes hands it fresh
// objects and drops them when ReadFile fails.
class TMatlab5Reader {
 public:
  TMatlab5Reader(TMatlab5Workspace &ws, bool swap, int64_t subsystem, TMatlab5MatrixInfoArray &cat)
      : FWs(ws), FSwap(swap), FSubsystem(subsystem), FCatalogue(cat) {}

  // Reads every top-level element of the file from byte 128.
  bool ReadFile(const char *data, int64_t size) {
    TBlock file{data, size, HeaderSize, 0, false};
    while (file.Left() > 0) {
      const int64_t at = file.Pos;
      uint32_t type;
      int64_t count;
      if (!ReadTag(file, type, count)) return false;
      // Base is the file position of the first byte behind the tag, so that Fail can turn a
      // position in the block into one in the file.
      TBlock body{file.Data + file.Pos, count, 0, at + 8, false};
      // Compressed elements are not padded; other data elements are, to 8 bytes.
      file.Pos = std::min(
          file.Size, file.Pos + (type == mtl5dtCompressed ? count : (count + 7) & ~int64_t(7)));
      // The subsystem element is recognised by the position of its tag. file.Pos has moved on
      // already, so skipping it cannot stall the loop.
      if (at == FSubsystem) continue;
      if (type == mtl5dtMatrix && !ReadArray(body, 0, QString(), at)) return false;
      if (type == mtl5dtCompressed && !ReadCompressed(body, at)) return false;
    }
    return true;
  }

  TReadFailure Failure;

 private:
  // Returns false in every case, so that callers can return its result directly. Positions in an
  // inflated block do not exist in the file; there the compressed element is the place and the
  // inflated byte goes into the text.
  bool Fail(const TBlock &b, int64_t at, const QString &reason) {
    if (b.Inflated)
      Failure = BinaryReadFailure(
          b.Base, reason + QStringLiteral(" (inflated byte %1 of the compressed element)").arg(at));
    else
      Failure = BinaryReadFailure(b.Base + at, reason);
    return false;
  }

  // A full 8-byte tag whose byte count lies within the block; the position is left behind it.
  bool ReadTag(TBlock &b, uint32_t &type, int64_t &count) {
    if (b.Left() < 8) return Fail(b, b.Pos, QStringLiteral("an element tag ends early"));
    type = MatNumber<uint32_t>(b.Data + b.Pos, FSwap);
    count = MatNumber<uint32_t>(b.Data + b.Pos + 4, FSwap);
    // The 32-bit count is held in 64 bits and cannot turn negative, and the test above makes
    // Left() - 8 at least 0. On failure the position stays at the tag.
    if (count > b.Left() - 8)
      return Fail(b, b.Pos,
                  QStringLiteral("an element of %1 bytes reaches beyond its data").arg(count));
    b.Pos += 8;
    return true;
  }

  // A sub-element, small or full; the position is left behind its padding.
  bool ReadSub(TBlock &b, TSubElement &e, const char *what) {
    if (b.Left() < 8)
      return Fail(b, b.Pos, QStringLiteral("the %1 end early").arg(QLatin1String(what)));
    const uint32_t word = MatNumber<uint32_t>(b.Data + b.Pos, FSwap);
    // A full tag starts with a type code, whose upper 16 bits are zero. In the small form they
    // hold the byte count and the data sits in the tag's second half: 0x00040005 is type 5 with 4
    // bytes.
    if (word > 0xFFFF) {
      e = {word & 0xFFFF, b.Data + b.Pos + 4, int64_t(word >> 16)};
      if (e.Count > 4)
        return Fail(b, b.Pos, QStringLiteral("a small element of %1 bytes").arg(e.Count));
      b.Pos += 8;
      return true;
    }
    int64_t count;
    if (!ReadTag(b, e.Type, count)) return false;
    e.Data = b.Data + b.Pos;
    e.Count = count;
    // 13 bytes of data take up 16. The last sub-element of a block may lack its padding, hence the
    // limit at the block's end.
    b.Pos = std::min(b.Size, b.Pos + ((count + 7) & ~int64_t(7)));
    return true;
  }

  bool ReadCompressed(const TBlock &body, int64_t at);
  bool ReadStreamed(TMatInflater &inf, int64_t at, bool &ok);
  bool ReadArray(TBlock &b, int level, const QString &name, int64_t at);
  bool ReadHeader(TBlock &b, TMatlab5MatrixInfo &info, int64_t &cells);
  bool ReadCell(TBlock &b, int level, const QString &name, int64_t cells);
  bool ReadStruct(TBlock &b, int level, const QString &name, int64_t cells);
  bool ReadNested(TBlock &b, int level, const QString &name);
  bool ReadNumeric(TBlock &b, const TMatlab5MatrixInfo &info, int64_t cells);
  bool ReadChars(TBlock &b, const QString &name);

  // A matrix and its name share one index in two parallel lists, so both have to be appended
  // together.
  void Keep2D(TDouble2DArray &&a, const QString &name) {
    FWs.FNumeric2DMatrix.push_back(std::move(a));
    FWs.FNameOf2DMatrix.push_back(name);
  }

  TMatlab5Workspace &FWs;
  bool FSwap;
  // File position of the tag to skip, or -1 for none, which matches no element because reading
  // starts at 128.
  int64_t FSubsystem;
  TMatlab5MatrixInfoArray &FCatalogue;
};

bool TMatlab5Reader::ReadCompressed(const TBlock &body, int64_t at) {
  TMatInflater inf(body.Data, body.Size, FSwap);
  // Has no data and serves only Fail: failures of the inflater are reported at the file position
  // of the compressed element.
  const TBlock element{nullptr, 0, 0, at, false};
  if (!inf.Start()) return Fail(element, 0, inf.Reason);
  bool ok = false;
  if (ReadStreamed(inf, at, ok)) return ok || Fail(element, 0, inf.Reason);
  // ReadStreamed declined without any Take, so Fill may continue behind the bytes it already
  // buffered. Finish then verifies the checksum before anything is parsed.
  if (!inf.Fill(inf.Size()) || !inf.Finish()) return Fail(element, 0, inf.Reason);
  TBlock inner{inf.Data(), inf.Size(), 0, at, true};
  uint32_t type;
  int64_t count;
  if (!ReadTag(inner, type, count)) return false;
  // Compressed elements other than arrays are passed over without an error.
  if (type != mtl5dtMatrix) return true;
  TBlock array{inner.Data + 8, count, 0, at, true};
  return ReadArray(array, 0, QString(), at);
}

// A 2-D numeric array whose header and values tag lie in the first inflated bytes and whose
// values are all there: its columns are inflated one by one, the element is never held whole.
// False, with nothing read, for any other element, which is then inflated whole; true when the
// element was dealt with here, ok telling whether it read (else inf.Reason tells why not).
bool TMatlab5Reader::ReadStreamed(TMatInflater &inf, int64_t at, bool &ok) {
  // Enough for flags, dimensions, a name of usual length and the values tag. A longer header sends
  // the element down the whole-element path.
  constexpr int64_t HeadSize = 4096;
  const int64_t head = std::min(inf.Size(), HeadSize);
  // Here true means dealt with: ok is still false, so ReadCompressed reports the inflater's
  // reason.
  if (!inf.Fill(head)) return true;
  if (head < 16 || MatNumber<uint32_t>(inf.Data(), FSwap) != mtl5dtMatrix) return false;
  TBlock b{inf.Data() + 8, head - 8, 0, at, true};
  TMatlab5MatrixInfo info;
  info.Offset = at;
  int64_t cells = 0;
  // A header that does not fit the first bytes need not be damaged. The failure noted by
  // ReadHeader is taken back, and the second reading from the whole element decides.
  const TReadFailure before = Failure;
  if (!ReadHeader(b, info, cells) || b.Left() < 8) {
    Failure = before;
    return false;
  }
  TMatNumKind kind;
  // The tag is read raw, in the full form only. The first word of a small element matches no type
  // code, so NumKindOf turns it away and such short arrays are inflated whole.
  const uint32_t type = MatNumber<uint32_t>(b.Data + b.Pos, FSwap);
  const int64_t count = MatNumber<uint32_t>(b.Data + b.Pos + 4, FSwap);
  // Matrix tag, header and values tag come first. With 16 bytes each for flags and dimensions and
  // 8 for a short name, b.Pos is 40 and the values start at 56.
  const int64_t from = 8 + b.Pos + 8;  // the first value in the element
  // Too few values also lead to a refusal here instead of an error; ReadNumeric then finds the
  // same shortage and reports it with its position.
  if (info.NrOfDims != 2 || cells == 0 || info.ClassType < mtl5atDouble ||
      info.ClassType > mtl5atUInt64 || !NumKindOf(type, kind) ||
      count / MatNumKindSize(kind) < cells || count > inf.Size() - from)
    return false;
  // Entered only once the element is certain to be handled here, because ReadArray makes its own
  // entry on the other path and the array would be listed twice.
  FCatalogue.push_back(info);
  const int64_t rows = info.SizeOfDim[0], bytes = rows * MatNumKindSize(kind);
  TDoubleArray column((size_t(bytes) + 7) / 8);  // 8-aligned, for the one-copy path
  TDouble2DArray a;
  a.reserve(static_cast<size_t>(info.SizeOfDim[1]));
  for (int64_t c = 0; c < info.SizeOfDim[1]; ++c) {
    char *raw = reinterpret_cast<char *>(column.data());
    // Ascending columns keep to the order Take demands. The first ones may come partly or wholly
    // from the buffered bytes.
    if (!inf.Take(from + c * bytes, bytes, raw)) return true;
    a.push_back(MatValueArray(raw, rows, kind, FSwap));
  }
  // The checksum is verified before the matrix is kept, so columns from a corrupt stream do not
  // reach the workspace.
  if (!inf.Finish()) return true;
  Keep2D(std::move(a), info.MatrixName);
  ok = true;
  return true;
}

// Flags, dimensions and name; cells is the product of the dimensions.
bool TMatlab5Reader::ReadHeader(TBlock &b, TMatlab5MatrixInfo &info, int64_t &cells) {
  TSubElement flags, dims, name;
  if (!ReadSub(b, flags, "array flags")) return false;
  const int64_t dimsAt = b.Pos;
  if (!ReadSub(b, dims, "dimensions") || !ReadSub(b, name, "array name")) return false;
  if (flags.Count < 4) return Fail(b, 0, QStringLiteral("the array flags are missing"));
  const uint32_t word = MatNumber<uint32_t>(flags.Data, FSwap);
  info.Imaginary = word & 0x800;
  info.Global = word & 0x400;
  info.Logical = word & 0x200;
  // The low byte is the class. Codes beyond the known range become undefined, so that the array is
  // still catalogued but its contents are not read.
  info.ClassType =
      (word & 0xFF) <= mtl5atObjectFromMatrix ? TMatlab5ArrayType(word & 0xFF) : mtl5atUndefined;
  info.NrOfDims = int32_t(dims.Count / 4);
  if (info.NrOfDims < 1 || info.NrOfDims > MaxDims)
    return Fail(b, dimsAt, QStringLiteral("%1 dimensions").arg(info.NrOfDims));
  cells = 1;
  for (int k = 0; k < info.NrOfDims; ++k) {
    const int32_t d = MatNumber<int32_t>(dims.Data + 4 * k, FSwap);
    info.SizeOfDim.push_back(d);
    // The limit is tested after each factor, so a later 0 does not rescue an oversized product:
    // 100000 x 100000 x 0 is refused at the second dimension.
    if (d < 0 || __builtin_mul_overflow(cells, int64_t(d), &cells) || cells > MaxCells)
      return Fail(b, dimsAt, QStringLiteral("the dimensions are negative or too large"));
  }
  // A name handed down by the parent, such as c{2} or s.x, takes precedence over the one stored in
  // the element.
  if (info.MatrixName.isEmpty())
    info.MatrixName = QString::fromLatin1(name.Data, qsizetype(name.Count));
  return true;
}

bool TMatlab5Reader::ReadArray(TBlock &b, int level, const QString &name, int64_t at) {
  // An array element without any bytes stands for an empty array, for instance an unset cell. It
  // is accepted and gets no catalogue entry.
  if (b.Size == 0) return true;
  if (level >= MaxNesting) return Fail(b, 0, QStringLiteral("arrays nested too deeply"));
  TMatlab5MatrixInfo info;
  info.MatrixName = name;
  info.Offset = at;
  info.SubElementLevel = level + 1;
  int64_t cells = 0;
  if (!ReadHeader(b, info, cells)) return false;
  // Entered before the contents are read, so a parent precedes its children in the catalogue, and
  // empty arrays or classes without a branch below are listed too.
  FCatalogue.push_back(info);
  if (cells == 0) return true;
  switch (info.ClassType) {
    case mtl5atCellArray:
      return ReadCell(b, level, info.MatrixName, cells);
    case mtl5atStructure:
      return ReadStruct(b, level, info.MatrixName, cells);
    case mtl5atCharacterArray:
      return ReadChars(b, info.MatrixName);
    default:
      if (info.ClassType >= mtl5atDouble && info.ClassType <= mtl5atUInt64)
        return ReadNumeric(b, info, cells);
      return true;
  }
}

bool TMatlab5Reader::ReadNested(TBlock &b, int level, const QString &name) {
  const int64_t at = b.Pos;
  uint32_t type;
  int64_t count;
  if (!ReadTag(b, type, count)) return false;
  // A nested block in plain file data gets its own file position as Base; within inflated data it
  // keeps that of the compressed element.
  TBlock nested{b.Data + b.Pos, count, 0, b.Inflated ? b.Base : b.Base + b.Pos, b.Inflated};
  b.Pos += count;
  if (type != mtl5dtMatrix)
    return Fail(b, at, QStringLiteral("a nested element of type %1").arg(type));
  // The catalogue offset is that of the nested tag, not of the data behind it.
  return ReadArray(nested, level + 1, name, b.Inflated ? b.Base : b.Base + at);
}

bool TMatlab5Reader::ReadCell(TBlock &b, int level, const QString &name, int64_t cells) {
  // Each cell needs at least an 8-byte tag, so 100 cells require 800 bytes. This stops a huge
  // count before the loop starts.
  if (cells > b.Left() / 8)
    return Fail(b, b.Pos, QStringLiteral("%1 cells do not fit the array").arg(cells));
  // Cells are numbered from 1 in storage order, with one running index even when the array has
  // several dimensions.
  for (int64_t k = 1; k <= cells; ++k)
    if (!ReadNested(b, level, name + QStringLiteral("{%1}").arg(k))) return false;
  return true;
}

bool TMatlab5Reader::ReadStruct(TBlock &b, int level, const QString &name, int64_t cells) {
  TSubElement length, names;
  if (!ReadSub(b, length, "field names") || !ReadSub(b, names, "field names")) return false;
  const int32_t len = length.Count >= 4 ? MatNumber<int32_t>(length.Data, FSwap) : 0;
  // A positive length is needed for the loop below to advance.
  if (len <= 0) return Fail(b, 0, QStringLiteral("a field-name length of %1").arg(len));
  TStrArray fields;
  // The names lie in slots of len bytes: a length of 32 and 96 bytes give 3 fields. An incomplete
  // slot at the end is ignored.
  for (int64_t p = 0; p + len <= names.Count; p += len) {
    const char *f = names.Data + p;
    // A name ends at its first zero byte, or at the end of its slot when there is none.
    fields.push_back(QString::fromLatin1(f, qsizetype(std::find(f, f + len, '\0') - f)));
  }
  // Dividing avoids an overflow of cells times fields, and the test for no fields has to come
  // first to avoid a division by zero.
  if (!fields.empty() && cells > b.Left() / 8 / int64_t(fields.size()))
    return Fail(b, b.Pos, QStringLiteral("the fields do not fit the structure"));
  for (int64_t j = 1; j <= cells; ++j) {
    // The first element carries the bare name, later ones an index: s.x, then s(2).x. All fields
    // of one element are stored before those of the next.
    const QString base = j == 1 ? name : name + QStringLiteral("(%1)").arg(j);
    for (const QString &field : fields)
      if (!ReadNested(b, level, base + QLatin1Char('.') + field)) return false;
  }
  return true;
}

bool TMatlab5Reader::ReadNumeric(TBlock &b, const TMatlab5MatrixInfo &info, int64_t cells) {
  const int nd = info.NrOfDims;
  const int64_t at = b.Pos;
  TSubElement real;
  TMatNumKind kind;
  if (!ReadSub(b, real, "values")) return false;
  // Arrays of one or more than four dimensions and unknown value types are no error: they stay in
  // the catalogue without values.
  if (nd < 2 || nd > 4 || !NumKindOf(real.Type, kind)) return true;
  const int size = MatNumKindSize(kind);
  // The size comes from the stored type, not from the array's class, as a double array may be
  // stored in smaller integers. Surplus values are ignored.
  if (real.Count / size < cells)
    return Fail(b, at, QStringLiteral("%1 values for %2 cells").arg(real.Count / size).arg(cells));
  const TIntArray &d = info.SizeOfDim;
  // Converts stored column q, counted through all layers: with 3 columns, column 1 of layer 2 is q
  // = 2 * 3 + 1 = 7.
  const auto run = [&](int64_t q, double *dest) {
    ConvertMatValues(real.Data + q * d[0] * size, d[0], kind, FSwap, dest);
  };
  if (nd == 2) {
    TDouble2DArray a;
    a.reserve(static_cast<size_t>(d[1]));
    for (int64_t c = 0; c < d[1]; ++c)
      a.push_back(MatValueArray(real.Data + c * d[0] * size, d[0], kind, FSwap));
    Keep2D(std::move(a), info.MatrixName);
    return true;
  }
  TDoubleArray column(static_cast<size_t>(d[0]));
  // The third and fourth dimensions are walked as one, so the same loop serves both array shapes.
  const int64_t layers = nd == 3 ? d[2] : int64_t(d[2]) * d[3];
  // In the target the layer is the innermost index, so a stored column is not contiguous there. It
  // is converted into column first and then placed value by value through cellOf.
  const auto scatter = [&](auto &a, auto cellOf) {
    for (int64_t l = 0; l < layers; ++l)
      for (int64_t c = 0; c < d[1]; ++c) {
        run(l * d[1] + c, column.data());
        for (int64_t r = 0; r < d[0]; ++r) cellOf(a, c, r, l) = column[size_t(r)];
      }
  };
  if (nd == 3) {
    TDouble3DArray a(
        static_cast<size_t>(d[1]),
        TDouble2DArray(static_cast<size_t>(d[0]), TDoubleArray(static_cast<size_t>(d[2]))));
    scatter(a, [](TDouble3DArray &x, int64_t c, int64_t r, int64_t l) -> double & {
      return x[c][r][l];
    });
    FWs.FNumeric3DMatrix.push_back(std::move(a));
    FWs.FNameOf3DMatrix.push_back(info.MatrixName);
    return true;
  }
  TDouble4DArray a(static_cast<size_t>(d[1]),
                   TDouble3DArray(static_cast<size_t>(d[0]),
                                  TDouble2DArray(static_cast<size_t>(d[2]),
                                                 TDoubleArray(static_cast<size_t>(d[3])))));
  const int64_t d2 = d[2];
  scatter(a, [d2](TDouble4DArray &x, int64_t c, int64_t r, int64_t l) -> double & {
    // Splits the running layer into the third and fourth index, the third varying fastest: with d2
    // = 2, layer 5 becomes [1][2].
    return x[c][r][l % d2][l / d2];
  });
  FWs.FNumeric4DMatrix.push_back(std::move(a));
  FWs.FNameOf4DMatrix.push_back(info.MatrixName);
  return true;
}

bool TMatlab5Reader::ReadChars(TBlock &b, const QString &name) {
  TSubElement data;
  TMatNumKind kind;
  if (!ReadSub(b, data, "characters")) return false;
  if (!CharKindOf(data.Type, kind)) return true;
  const int size = MatNumKindSize(kind);
  // The text's length follows from the stored bytes, not from the dimensions. Several rows
  // therefore become one string in column order: the rows ab and cd give acbd.
  const int64_t n = data.Count / size;
  if (n == 0) return true;
  // ConvertMatValues delivers doubles, which hold units of up to 32 bits exactly.
  TDoubleArray codes(static_cast<size_t>(n));
  // Signed units keep their sign before they are cut to 16 bits.
  ConvertMatValues(data.Data, n, kind, FSwap, codes.data());
  QString text(qsizetype(n), Qt::Uninitialized);
  for (int64_t k = 0; k < n; ++k)
    text[qsizetype(k)] = QChar(char16_t(int64_t(codes[size_t(k)]) & 0xFFFF));
  FWs.FCharacterArray.push_back(text);
  FWs.FNameOfCharacterArray.push_back(name);
  return true;
}

bool TMatlab5Workspace::IsML5File(QFile &IFile) {
  if (CountSubstr(QStringLiteral(".mat"), IFile.fileName(), true) != 1) return false;
  char magic[8];
  return IFile.seek(0) && IFile.read(magic, 8) == 8 && std::memcmp(magic, "MATLAB 5", 8) == 0;
}

int TMatlab5Workspace::LoadMATFile(QFile &IFile, TMatlab5MatrixInfoArray *Catalogue) {
  if (!IsML5File(IFile)) {
    FReadFailure = BinaryReadFailure(0, QStringLiteral("not a level-5 MAT file"));
    return ml5NotLevel5;
  }
  const int64_t size = IFile.size();
  // Mapping can fail, for example on a file system without support for it; the file is then read
  // into memory.
  uchar *mapped = IFile.map(0, size);
  QByteArray whole;
  if (!mapped && IFile.seek(0)) whole = IFile.read(size);
  const char *data = mapped ? reinterpret_cast<const char *>(mapped) : whole.constData();
  // After a short read only the bytes really obtained are passed on, so the checks work with the
  // true length.
  const int64_t have = mapped ? size : whole.size();
  const int code = LoadMATBytes(data, have, Catalogue);
  // The mapping may go now, because the workspace holds converted values and copied strings, no
  // pointers into the bytes.
  if (mapped) IFile.unmap(mapped);
  return code;
}

int TMatlab5Workspace::LoadMATBytes(const char *data, int64_t size,
                                    TMatlab5MatrixInfoArray *Catalogue) {
  if (size < HeaderSize) {
    FReadFailure = BinaryReadFailure(size, QStringLiteral("the header ends early"));
    return ml5Damaged;
  }
  const char m0 = data[126], m1 = data[127];
  if ((m0 != 'I' && m0 != 'M') || (m1 != 'I' && m1 != 'M')) {
    FReadFailure = BinaryReadFailure(126, QStringLiteral("no byte-order mark"));
    return ml5NotLevel5;
  }
  // Everything is read into a separate workspace. On failure this one keeps its former contents
  // and only FReadFailure changes.
  TMatlab5Workspace fresh;
  TMatlab5Header &header = fresh.FMATFileHeader;
  header.ByteSwapping = m0 == 'M' && m1 == 'I';
  header.DescriptiveText = QString::fromLatin1(data, 116);
  header.Version = MatNumber<uint16_t>(data + 124, header.ByteSwapping);
  const uint64_t subsystem = MatNumber<uint64_t>(data + 116, header.ByteSwapping);
  // Zero or eight blanks mean that there is no subsystem data; an offset beyond the file is
  // treated alike.
  const bool noSubsystem =
      subsystem == 0 || subsystem == 0x2020202020202020ULL || subsystem > uint64_t(size);
  TMatlab5MatrixInfoArray catalogue;
  TMatlab5Reader reader(fresh, header.ByteSwapping, noSubsystem ? -1 : int64_t(subsystem),
                        catalogue);
  if (!reader.ReadFile(data, size)) {
    FReadFailure = reader.Failure;
    return ml5Damaged;
  }
  // The move below replaces the whole object, so the cleared failure also removes one left by an
  // earlier load.
  fresh.FReadFailure.Clear();
  *this = std::move(fresh);
  // Handed over on success only; after a failure the caller's catalogue is as before.
  if (Catalogue) *Catalogue = std::move(catalogue);
  return ml5OK;
}
