// Global script functions for filters, kernels, generated signals and Fourier transforms.
#include "foundation/colors.h"
#include "foundation/numerics.h"
#include "foundation/openarrays.h"
#include "scripting/library/arrayargs.h"
#include "scripting/library/libraryapi.h"
#include "scripting/library/scriptapi.h"
#include "statistics/fastfourier.h"
#include "statistics/filters.h"

namespace {

using D1 = TDoubleArray;
using D2 = TDouble2DArray;
using I1 = TIntArray;
using I2 = TInt2DArray;

using TKernelFilter = int (*)(int, const D2 &, D2 &, const TOnPercentDoneEvent &);
// Shared body of the two numbered-kernel natives, whose heads have the same parameter order:
// kernel number, input, var output, feedback. The filter works on a C++ copy of the output array,
// so the script sees nothing of the result until StoreArray puts it back.
void NumberedKernel(TPsCall &c, TKernelFilter filter) {
  D2 out = ArgArray<D2>(c, 2);
  c.SetInt(filter(ArgI(c, 0), ArgArray<D2>(c, 1), out, ScriptProgressEvent(c.Bool(3))));
  // The copy goes back whatever code the filter returned, so after a failure the script's array
  // holds what the filter left in it.
  StoreArray(c.Arg(2), out);
}

void NApplyCompassKernel(TPsCall &c) {
  NumberedKernel(c, ApplyCompassKernel);
}

void NApplyKirschKernel(TPsCall &c) {
  NumberedKernel(c, ApplyKirschKernel);
}

// Differs from NumberedKernel in argument 0, which is the kernel matrix itself here and not a
// number; the output and the feedback flag keep positions 2 and 3.
void NKernelConvolve(TPsCall &c) {
  D2 out = ArgArray<D2>(c, 2);
  c.SetInt(
      KernelConvolve(ArgArray<D2>(c, 0), ArgArray<D2>(c, 1), out, ScriptProgressEvent(c.Bool(3))));
  StoreArray(c.Arg(2), out);
}

// The checks of the sinc kernels, a later failing one overwriting an earlier code: -1 even
// length, -2 length outside 3..999, -3 windowing outside 0..2, -4 a cut-off outside 0..0.5.
int SincKernelCheck(const TPsCall &c, int cutOffs) {
  const int len = ArgI(c, 0), windowing = ArgI(c, 1);
  int code = 0;
  // The tests run in sequence without returning early, so the last one that fails decides. Length
  // 10 alone gives -1, length 1000 gives -1 and then -2, and length 10 with windowing 3 and a
  // cut-off of 0.7 ends at -4.
  if (len % 2 == 0) code = -1;
  if (len < 3 || len > 999) code = -2;
  if (windowing < 0 || windowing > 2) code = -3;
  for (int k = 0; k < cutOffs; ++k) {
    // The cut-offs start at argument 2, after length and windowing, so cutOffs must equal the
    // number of cut-off parameters in the head: 1 for the low-pass and high-pass rows, 2 for the
    // band rows. A larger count would read the kernel array as a number.
    const double f = c.Real(2 + k);
    if (f < 0 || f > 0.5) code = -4;
  }
  return code;
}

using TOneCutOff = void (*)(int, int, double, D1 &);
// The code is set as the result before anything is calculated, and a refused call returns there,
// so the script's kernel array keeps its old contents for every code but 0.
void SincKernel(TPsCall &c, TOneCutOff calc) {
  const int code = SincKernelCheck(c, 1);
  c.SetInt(code);
  if (code != 0) return;
  D1 kernel = ArgArray<D1>(c, 3);
  calc(ArgI(c, 0), ArgI(c, 1), c.Real(2), kernel);
  StoreArray(c.Arg(3), kernel);
}

using TTwoCutOffs = void (*)(int, int, double, double, D1 &);
// The second cut-off moves the var kernel from argument 3 to argument 4; otherwise the sequence is
// that of SincKernel, with both cut-offs checked before calc runs.
void SincBandKernel(TPsCall &c, TTwoCutOffs calc) {
  const int code = SincKernelCheck(c, 2);
  c.SetInt(code);
  if (code != 0) return;
  D1 kernel = ArgArray<D1>(c, 4);
  calc(ArgI(c, 0), ArgI(c, 1), c.Real(2), c.Real(3), kernel);
  StoreArray(c.Arg(4), kernel);
}

void NCalcSincLPKernel(TPsCall &c) {
  SincKernel(c, CalcSincLPKernel);
}

void NCalcSincHPKernel(TPsCall &c) {
  SincKernel(c, CalcSincHPKernel);
}

void NCalcSincBPKernel(TPsCall &c) {
  SincBandKernel(c, CalcSincBPKernel);
}

void NCalcSincBSKernel(TPsCall &c) {
  SincBandKernel(c, CalcSincBSKernel);
}

void NConvertRGBtoHSI(TPsCall &c) {
  // Argument 0 (r) is the yardstick, so the loop starts at 1 and compares g and b with it. A
  // mismatch returns -1 before the outputs are touched.
  for (int k = 1; k < 3; ++k) {
    if (ColsOf(c.Arg(k)) != ColsOf(c.Arg(0)) || RowsOf(c.Arg(k)) != RowsOf(c.Arg(0))) {
      c.SetInt(-1);
      return;
    }
  }
  // The loops below index g and b by the lengths of r's columns, and h, s and i by the length of
  // its first column. A ragged input would run past the end of a shorter column, so each of the
  // three is checked before it is read.
  for (int k = 0; k < 3; ++k) RequireRectangular(c.Arg(k));
  const I2 r = ArgArray<I2>(c, 0), g = ArgArray<I2>(c, 1), b = ArgArray<I2>(c, 2);
  // h is declared first because s and i are copies of it, which gives all three the shape of r. An
  // empty r makes zero columns, and r[0] is then not evaluated.
  D2 h(r.size(), D1(r.empty() ? 0 : r[0].size())), s = h, i = h;
  for (size_t col = 0; col < r.size(); ++col)
    for (size_t row = 0; row < r[col].size(); ++row)
      RGBToHSI(r[col][row], g[col][row], b[col][row], h[col][row], s[col][row], i[col][row]);
  StoreArray(c.Arg(3), h);
  StoreArray(c.Arg(4), s);
  StoreArray(c.Arg(5), i);
  c.SetInt(0);
}

// TGaussPeakParams is array[1..3] of double: position, width, amplitude.
void NCreateGaussianPeaks(TPsCall &c) {
  TPeakParamsList peaks;
  for (const D1 &p : ArgArray<D2>(c, 0)) {
    TGaussPeakParams g;
    // A row with fewer than three values is filled up with 0 instead of being read past its end:
    // {5, 2} becomes position 5, width 2, amplitude 0.
    g.Position = p.size() > 0 ? p[0] : 0;
    g.Width = p.size() > 1 ? p[1] : 0;
    g.Amplitude = p.size() > 2 ? p[2] : 0;
    peaks.push_back(g);
  }
  // The routine receives the signal as the script passed it, with its length and present values,
  // and its result replaces the script's array even when the code reports a failure.
  D1 signal = ArgArray<D1>(c, 1);
  c.SetInt(CreateGaussianPeaks(peaks, signal));
  StoreArray(c.Arg(1), signal);
}

void NCreateGaussianRBF(TPsCall &c) {
  // The data array is loaded before the call, so the routine starts from the size and contents the
  // script gave it.
  D2 data = ArgArray<D2>(c, 4);
  c.SetInt(CreateGaussianRBF(ArgI(c, 0), ArgI(c, 1), c.Real(2), c.Real(3), data));
  StoreArray(c.Arg(4), data);
}

// Data is a value parameter whose elements the script sees changed (dynamic arrays are shared).
void NCreateSigmoidArray(TPsCall &c) {
  D1 data = ArgArray<D1>(c, 0);
  c.SetInt(CreateSigmoidArray(data, c.Real(1), c.Real(2), c.Real(3), ArgI(c, 4)));
  StoreArray(c.Arg(0), data);
}

void NEdgeVector(TPsCall &c) {
  D1 dest = ArgArray<D1>(c, 4);
  // Orient and EdgeOp arrive as ordinals and are cast unchanged, so the enumerators a script sees
  // must stand in the same order as those of the C++ types. EdgeIx is argument 3 although the
  // trace line prints it before EdgeOp.
  c.SetInt(EdgeVector(ArgArray<D2>(c, 0), TOrientation(c.Int(1)), TEdgeOp(c.Int(2)),
                      ArgArray<I1>(c, 3), dest));
  StoreArray(c.Arg(4), dest);
}

// The Fourier driver: -1 unless the length is a power of two up to 2^23, -2 (wins) when the
// imaginary part is not as long; the values go to the transform and back where they lie.
void Fourier(TPsCall &c, bool inverse, double tukey) {
  ClearUpperVectorState();
  // These are references into the script's own items, not copies. Nothing is written through them
  // before the checks have passed, so a refused call leaves both arrays as they were.
  auto &re = MutableItems(c.Arg(0));
  auto &im = MutableItems(c.Arg(1));
  const size_t n = re.size();
  // A power of two has a single bit set, so n & (n - 1) clears it to 0: 8 & 7 is 0, but 6 & 5 is 4
  // and is refused. The test n >= 1 is needed because 0 would pass the bit test. The upper bound
  // is 8388608 values.
  int code = n >= 1 && n <= (size_t(1) << 23) && (n & (n - 1)) == 0 ? 0 : -1;
  if (im.size() != n) code = -2;
  c.SetInt(code);
  if (code != 0) return;
  TFastFourier ff;
  ff.SetSpectrumSize(int(n));
  const auto window = TFastFourierWgtWin(c.Int(2));
  // The two directions call the same setters in opposite order, so merging the branches would
  // change the call sequence for one of them.
  if (inverse) {
    ff.SetWeightingWindow(window);
    ff.SetTukeyAlpha(tukey);
  } else {
    ff.SetTukeyAlpha(tukey);
    ff.SetWeightingWindow(window);
  }
  ff.Clear();
  // The spectrum counts from 1 and the script's items from 0, hence the k + 1 here and in the loop
  // that reads back. Both parts are loaded completely before the transform starts.
  for (size_t k = 0; k < n; ++k) {
    ff.SetRealSpec(int(k) + 1, RealOf(re[k]));
    ff.SetImagSpec(int(k) + 1, RealOf(im[k]));
  }
  if (inverse) {
    ff.InverseTransform();
  } else {
    ff.Transform();
  }
  // The results overwrite the items one by one, so the arrays keep their length, and the input
  // values are gone after a successful call.
  for (size_t k = 0; k < n; ++k) {
    PutReal(re[k], ff.RealSpec(int(k) + 1));
    PutReal(im[k], ff.ImagSpec(int(k) + 1));
  }
}

void NFFT(TPsCall &c) {
  // 0.5 stands in for the parameter that FFT2 reads from argument 3, so FFT (re, im, w) gives the
  // same as FFT2 (re, im, w, 0.5). NFFTInv and NFFTInv2 are paired in the same way.
  Fourier(c, false, 0.5);
}

void NFFT2(TPsCall &c) {
  Fourier(c, false, c.Real(3));
}

void NFFTInv(TPsCall &c) {
  Fourier(c, true, 0.5);
}

void NFFTInv2(TPsCall &c) {
  Fourier(c, true, c.Real(3));
}

void NInterpolXYTable(TPsCall &c) {
  // The order is turned round: the script passes the argument first and the table second, while
  // the routine takes the table first.
  c.SetReal(InterpolXYTable(ArgArray<D2>(c, 1), true, c.Real(0)));
}

void NSquash(TPsCall &c) {
  c.SetReal(Squash(c.Real(0), c.Real(1), c.Real(2), c.Real(3)));
}

}  // namespace

void AddSignalFunctionsApi() {
  TScriptApiProvider p;
  p.Name = QStringLiteral("library signals");
  // Each row lists head, native and trace template in the field order of TScriptHead; the two
  // flags are left out and stay false. The natives fetch arguments by position, so a parameter
  // moved in a head must also be moved in the c.Arg, c.Real and similar indices of its native.
  // Names outside braces in a template, such as InData, are plain text, which keeps whole arrays
  // out of the trace line.
  p.LibraryHeads = {
      {"function ApplyCompassKernel (Kernel: integer; InData: TDouble2DArray; var OutData: "
       "TDouble2DArray; Feedback: boolean): integer;",
       NApplyCompassKernel, "ApplyCompassKernel ({Kernel},InData,OutData,{Feedback:b}): {R}"},
      {"function ApplyKirschKernel (Kernel: integer; InData: TDouble2DArray; var OutData: "
       "TDouble2DArray; Feedback: boolean): integer;",
       NApplyKirschKernel, "ApplyKirschKernel ({Kernel},InData,OutData,{Feedback:b}): {R}"},
      {"function CalcSincBPKernel (KLength, Windowing: integer; CutOffFQ1, CutOffFQ2: double; var "
       "FilterKernel: TDoubleArray): integer;",
       NCalcSincBPKernel,
       "CalcSincBPKernel ([{KLength,Windowing}],[{CutOffFQ1,CutOffFQ2:r}],FilterKernel): {R}"},
      {"function CalcSincBSKernel (KLength, Windowing: integer; CutOffFQ1, CutOffFQ2: double; var "
       "FilterKernel: TDoubleArray): integer;",
       NCalcSincBSKernel,
       "CalcSincBSKernel ([{KLength,Windowing}],[{CutOffFQ1,CutOffFQ2:r}],FilterKernel): {R}"},
      {"function CalcSincHPKernel (KLength, Windowing: integer; CutOffFQ: double; var "
       "FilterKernel: TDoubleArray): integer;",
       NCalcSincHPKernel,
       "CalcSincHPKernel ([{KLength,Windowing}],[{CutOffFQ:r}],FilterKernel): {R}"},
      {"function CalcSincLPKernel (KLength, Windowing: integer; CutOffFQ: double; var "
       "FilterKernel: TDoubleArray): integer;",
       NCalcSincLPKernel,
       "CalcSincLPKernel ([{KLength,Windowing}],[{CutOffFQ:r}],FilterKernel): {R}"},
      {"function ConvertRGBtoHSI (r,g,b: TInt2DArray; var h,s,i: TDouble2DArray): integer;",
       NConvertRGBtoHSI, "ConvertRGBToHSI (rd,gr,bl,hue,sat,intens): {R}"},
      {"function CreateGaussianPeaks (PeakParams: TPeakParamsList; var Signal: TDoubleArray): "
       "integer;",
       NCreateGaussianPeaks, "CreateGaussianPeaks (PeakParams,Signal): {R}"},
      {"function CreateGaussianRBF (PosX, PosY: integer; KWidth, Ampl: double; var Data: "
       "TDouble2DArray): integer;",
       NCreateGaussianRBF, "CreateGaussianRBF ([{PosX,PosY}],[{KWidth,Ampl:r}],Data): {R}"},
      {"function CreateSigmoidArray (Data: TDoubleArray; Slope, YOffset, Ampl: double; XOffset: "
       "integer): integer;",
       NCreateSigmoidArray, "CreateSigmoidArray (Data,{Slope,YOffset,Ampl:r},{XOffset}): {R}"},
      {"function EdgeVector (Src: TDouble2DArray; Orient: TOrientation; EdgeOp: TEdgeOp; EdgeIx: "
       "TIntArray; var Dest: TDoubleArray): integer;",
       NEdgeVector, "EdgeVector (Src,{Orient},{EdgeIx:list},{EdgeOp},Dest): {R}"},
      {"function FFT (var DataReal, DataImag: TDoubleArray; Weighting: TFastFourierWgtWin): "
       "integer;",
       NFFT, "FFT (DataReal,DataImag,{Weighting}): {R}"},
      {"function FFT2 (var DataReal, DataImag: TDoubleArray; Weighting: TFastFourierWgtWin; param: "
       "double): integer;",
       NFFT2, "FFT2 (DataReal,DataImag,{Weighting},{param:r}): {R}"},
      {"function FFTInv (var DataReal, DataImag: TDoubleArray; Weighting: TFastFourierWgtWin): "
       "integer;",
       NFFTInv, "FFTInv (DataReal,DataImag,{Weighting}): {R}"},
      {"function FFTInv2 (var DataReal, DataImag: TDoubleArray; Weighting: TFastFourierWgtWin; "
       "param: double): integer;",
       NFFTInv2, "FFTInv2 (DataReal,DataImag,{Weighting},{param:r}): {R}"},
      {"function InterpolXYTable (Arg: double; XYTable: TDouble2DArray): double;", NInterpolXYTable,
       "InterpolXYTable({Arg:r4}, XYTable): {R:r4}"},
      {"function KernelConvolve (Kernel, InData: TDouble2DArray; var OutData: TDouble2DArray; "
       "Feedback: boolean): integer;",
       NKernelConvolve, "KernelConvolve (Kernel,InData,OutData,{Feedback:b}): {R}"},
      {"function Squash (x: double; offset, slope, amplitude: double): double;", NSquash,
       "Squash ({x,offset,slope,amplitude:r}): {R:r}"},
  };
  // The provider is moved into the table, so p must be complete by now and is not to be used
  // afterwards.
  AddScriptApiProvider(std::move(p));
}
