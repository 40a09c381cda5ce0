// The report of a variable selection run: its head, the columns excluded for their missing
// cells, the collinearity survey, the table of the best sub-models and the chosen one. Lines of
// fixed width from pre-translated texts.
#pragma once

#include "regression/mlrreport.h"
#include "regression/varselcalc.h"

#include <QString>
#include <QStringList>

#include <vector>

// The keys the report translates.
const QStringList &VarSelReportKeys();

QStringList VarSelReportHead(const TReportTexts &Tr, const QString &DataFileName, int n,
                             int NumColumns, int Target, const QString &TargetName);
// Columns excluded because their missing cells differ from the target's.
QStringList VarSelMissingLines(const TReportTexts &Tr, const std::vector<int> &Columns,
                               const std::vector<QString> &Names);
// One line per column but the target: "excl." for excluded ones, else "incl." or "  -  " and
// the variance inflation factor of R2[col - 1] ("infinite" above 0.999999).
QStringList VarSelSurveyLines(const TReportTexts &Tr, const TVarSelProblem &P, int Target,
                              const TDoubleArray &R2, const std::vector<QString> &Names);
// The title of the list of sub-models and the selection mode.
QStringList VarSelTableTitle(const TReportTexts &Tr, TVarSelSearch Mode);
// The line of an aborted run.
QStringList VarSelAbortLines(const TReportTexts &Tr);
// The table of Rows with the Headers of the result list's seven columns and the chosen row
// (-1: none). Annealing adds the criterion and cooling rate line first.
QStringList VarSelTableLines(const TReportTexts &Tr, TVarSelSearch Mode, const QStringList &Headers,
                             const std::vector<TVarSelRow> &Rows, int Chosen,
                             const QString &CriterionText, const QString &CoolingText);
