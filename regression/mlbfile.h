// The stored linear model: one linear equation with the names, statistics and quality figures
// needed to apply and describe it, and its file (".mlb": 8-byte little-endian doubles, 8-bit
// names in Windows-1252). Variable indices run from 1; the target is entry NrVars + 1.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct MLRMod {
  int32_t NrVars = 0;
  double RSqr = 0;
  double FStat = 0;
  double Lambda = 0;     // not 0 for a ridge model
  double StdCoeffs = 0;  // 1: the coefficients refer to standardized descriptors
  int32_t NrObj = 0;
  double StdDev = 0;
  std::vector<double> Coeffs;                   // NrVars + 1; the constant last
  std::vector<std::array<double, 4>> VarStats;  // NrVars + 1 rows: mean, variance, min, max
  std::vector<QString> VarNames;                // NrVars + 1, each at most 50 characters
  bool IsLDA = false;
  double OptThresh = 0;
  double DichoV1 = 0;  // assigned at or below OptThresh
  double DichoV2 = 0;  // assigned above OptThresh
};

// Names "1", "2", ..., "Target"; every value 0 except the variance 1 of the variables. A negative
// count is taken as 0. EQKTError "insufficient memory" when the storage cannot be had.
MLRMod CreateMLRModel(int NrVars);

// Setters ignore an index outside 1..NrVars; getters then give "" , 0, (0, 1) or (0, 0).
// Names are cut to 50 characters of the 8-bit code page.
void SetMLRVarName(MLRMod &Model, int i, const QString &Name);
void SetMLRTargetName(MLRMod &Model, const QString &Name);
QString GetMLRVarName(const MLRMod &Model, int i);
QString GetMLRTargetName(const MLRMod &Model);
double GetMLRConstant(const MLRMod &Model);
double GetMLRCoeff(const MLRMod &Model, int i);
void SetMLRCoeff(MLRMod &Model, int i, double Value);  // i = NrVars + 1 sets the constant
void SetMLRVarMeanVar(MLRMod &Model, int i, double Mean, double Variance);
void SetMLRVarRange(MLRMod &Model, int i, double Minimum, double Maximum);
void GetMLRVarMeanVar(const MLRMod &Model, int i, double &Mean, double &Variance);
void GetMLRVarRange(const MLRMod &Model, int i, double &Minimum, double &Maximum);
void SetMLRTargetMeanVar(MLRMod &Model, double Mean, double Variance);
void SetMLRTargetRange(MLRMod &Model, double Minimum, double Maximum);

// Writes a version 4 file through a temporary file, so a failed save keeps the old one; false
// with the system's message in ErrorText when it fails.
bool SaveMLRModel(const MLRMod &Model, const QString &FileName, QString &ErrorText);
// Reads a file of any version; false, the record unchanged, when the file cannot be opened, is
// shorter than its declared size, declares fewer than 1 variable or has no version number.
// Name lengths beyond an entry's capacity are taken as the capacity.
bool LoadMLRModel(MLRMod &Model, const QString &FileName);
