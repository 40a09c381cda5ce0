// The baseline correction of spectra held in a table, without its window: the settings, the
// pivot list and its mouse edits, the preview of one spectrum and the correction of many, each
// with its own estimate, written over the source, appended to it or into a slot.
#pragma once

#include "dataedit/emptycells.h"
#include "foundation/basetypes.h"
#include "shell/baselineestimation.h"

#include <functional>
#include <optional>
#include <vector>

class TDataTable;

// Mode 0: a spectrum is a column (its positions are the rows); mode 1: a row.
struct TBLSettings {
  TBLCorrType CorrType = bcEilers;
  double Stiffness = 0.01;
  double Asymmetry = 0.001;
  int Smoothing = 10000;
  bool NegPeaks = false;
  int NbHood = 4;
  int PolyOrder = 4;
  int NIter = 7;
  int Mode = 0;
  int First = 1, Last = 1;  // the range, positions from 1
  TIntArray Pivots;         // positions from 1, the first and the last at the range ends
};

enum TBLWriteMode : int { blwOverwrite = 0, blwAppend = 1, blwClipboard = 2 };

// Ten pivots at round(First + k (Last - First) / 9), k = 0..9.
TIntArray SpreadPivots(int First, int Last);

// The values of spectrum s (positions 1..length) as an array from 0, NaN for an empty cell.
TDoubleArray ReadSpectrum(const TDataTable &Table, int Mode, int s);

// SpectrumBaseLine's code for a range that holds a NaN: a baseline fitted over a gap has no
// meaning, so there is none.
inline constexpr int blEmptyCellInRange = -7;

// The first empty cell of the range First..Last of the spectra, in their order.
std::optional<TCellPos> FirstEmptyOfSpectra(const TDataTable &Table,
                                            const std::vector<int> &Spectra, const TBLSettings &S);

// The baseline of one spectrum with the settings (pivots taken sorted): EstimateBaseLineOfSignal
// with the range and pivots from 0. BaseLine gets the spectrum's length, 0 outside the range and
// everywhere when the estimate fails or the range holds a NaN; returns the estimate's code, or
// blEmptyCellInRange.
int SpectrumBaseLine(const TDoubleArray &Spectrum, const TBLSettings &S, TDoubleArray &BaseLine);

// The height of each pivot (sorted): the mean of the NbHood values on each side, the ends
// repeating.
TDoubleArray PivotHeights(const TDoubleArray &Spectrum, const TIntArray &SortedPivots, int NbHood);

// Pivot edits by the mouse at chart position x. The pivots are kept sorted; the first and the
// last never move and are never deleted.
// The index of the pivot nearest to x (the first of equals), -1 without pivots.
int NearestPivot(const TIntArray &Pivots, double x);
// Moves the nearest pivot to round(x) held in First..Last unless it is the first or the last or
// another pivot sits exactly at x; the index it ends at, -1 when nothing moved.
int MovePivot(TIntArray &Pivots, double x, int First, int Last);
// Adds a pivot at round(x) held in First..Last.
void InsertPivot(TIntArray &Pivots, double x, int First, int Last);
// Removes the pivot nearest to x unless it is the first or the last; false when none left.
bool DeletePivot(TIntArray &Pivots, double x);
// Keeps the first two pivots and the last.
void ReducePivots(TIntArray &Pivots);

// Called before each spectrum with the spectra done and their total; false stops the work
// before the next spectrum.
using TBLProgress = std::function<bool(int Done, int Total)>;

// Prepares the target of clipboard mode: Slot gets one column (mode 1: row) per spectrum over
// all positions of Source, cleared, with Source's row (column) names.
void PrepareBaseLineSlot(TDataTable &Slot, const TDataTable &Source, int Mode, int NSpectra);

// Corrects each of Spectra (numbers from 1) with its own estimate: the corrected values go over
// the spectrum (blwOverwrite), into one new column (row) per spectrum appended to Source
// (blwAppend), or into column (row) j of Slot, prepared with PrepareBaseLineSlot, which first
// receives the uncorrected spectrum (blwClipboard). Positions outside the range, and spectra
// whose estimate fails or whose range holds an empty cell, keep their values; an empty cell
// stays empty in every target. The estimates run on Threads workers (0: one per
// core) while the table is read and written only by the calling thread, in order; a stop
// leaves the spectra from the one refused on as they were. Returns the number of spectra done.
int ApplyBaseLineCorrection(TDataTable &Source, const std::vector<int> &Spectra,
                            const TBLSettings &S, TBLWriteMode WriteMode, TDataTable *Slot,
                            const TBLProgress &Progress = {}, int Threads = 0);
