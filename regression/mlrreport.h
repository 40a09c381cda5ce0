// The regression window's text report: problem size, quality of the fit (or of the classifier;
// through the origin the uncentred r2; the adjusted r2 by (n - ofs) / (n - k - ofs)), F and
// Durbin-Watson tests, the analysis of variance, the coefficients and a table of every
// data-table row. Fixed-width lines; built on a worker from pre-translated texts.
#pragma once

#include "regression/mlrcalc.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// The translations the report uses, made on the user-interface thread (the translator is not
// thread-safe); a key missing from the table is its own text.
struct TReportTexts {
  QHash<QString, QString> Texts;
  QString operator()(const QString &Key) const { return Texts.value(Key, Key); }
};
// The keys the report translates.
const QStringList &MLRReportKeys();
TReportTexts MakeReportTexts(const std::function<QString(const QString &)> &Translate);

// Names from the data table.
struct TMLRReportNames {
  QString DataFileName;
  QString TargetName;
  std::vector<QString> DescriptorNames;  // in list order
  std::vector<QString> RowNames;         // per data-table row
};

// Digits of the residual column: 4 - round(log10 of the residuals' spread), within 0..7; 4
// when all residuals are equal.
int ResidualDecimals(double MinResid, double MaxResid);

// What the ridge window's report shows otherwise: its title, the ridge parameter, no AIC, the
// intercept line of the standardized mode, "-" for the error, t and p of a coefficient without
// standard error (NaN in VecdX) or without spread, and its title of the object table.
struct TRidgeReportPart {
  double Lambda = 0;
};

// CR LF ends every line. Progress (may be empty) hears 80..100 while the object table grows.
QString MLRReport(const TMLRSetup &Setup, const TMLRResult &R, const TMLRReportNames &Names,
                  const TReportTexts &Tr, const std::function<void(int Percent)> &Progress = {},
                  const TRidgeReportPart *Ridge = nullptr);
