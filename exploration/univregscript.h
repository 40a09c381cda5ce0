// The regression equation as a VrloPascal script: the 29 lines of the template with the model's
// description, the x column and the formula filled in.
#pragma once

#include "exploration/univregmodel.h"

#include <QString>
#include <QStringList>

// The description and the formula of the model (the splines give the formula "0").
QString ScriptFuncDesc(const TUnivRegFit &Fit, int XCol);
QString ScriptFormula(const TUnivRegFit &Fit);
// The lines of the script file.
QStringList RegressionScript(const TUnivRegFit &Fit, int XCol);
// The script's file name: Chosen without folder and extension, with ".iscr".
QString EquationScriptName(const QString &Chosen);
