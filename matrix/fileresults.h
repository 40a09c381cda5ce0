// The result codes of the binary record files of the matrix classes, whose numbers callers and
// scripts keep, and the failure record their readers and writers leave.
#pragma once

#include "foundation/ascresult.h"
#include "foundation/readfailure.h"

// LoadBinary of TMatrix, TIntMatrix, TMat3D and TMat4D.
enum TMatBinResult : int {
  mbrOK = 0,
  mbrBadFormat = -1,      // another cell format
  mbrBadDimensions = -2,  // layers or time slots the class has not, or lacks (wins over the format)
  mbrBadSize = -3,        // no header, bad counts, a file shorter than they announce
  mbrBadSlotRange = -4,   // TMat4D: the first time slot lies beyond the file
  mbrNoFile = -5,         // the file does not exist
  mbrTooLarge = -6        // TMat4D: more than 2^31 - 1 bytes to load
};

// TMat4D::ReadLayer.
enum TLayerReadResult : int {
  lrOK = 0,
  lrBadTimeSlot = -1,
  lrBadLayer = -2,
  lrOtherSize = -3,  // the file's columns or rows differ from the array's
  lrUnreadable = -4  // no file, or it ends early
};

// TMat4D::ReadBinary.
enum TSlotReadResult : int { srOK = 0, srRefused = -1 };

// TMat4D::SaveBinary and AppendToBinaryFile.
enum TSlotWriteResult : int {
  swOK = 0,
  swBadSlotRange = -1,  // the first time slot lies beyond the array
  swOtherSize = -2,     // AppendToBinaryFile: the file's columns, rows or layers differ
  swNotWritten = -3     // no file to append to, a header that does not read, or a write error
};
