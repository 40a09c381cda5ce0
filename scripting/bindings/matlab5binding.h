// The object behind a script's TMatlab5Workspace: the workspace of MAT level-5 files as an
// object of the run.
#pragma once

#include "dataedit/matlab5workspace.h"

#include <QObject>

class TScriptMatlab5Workspace : public QObject, public TMatlab5Workspace {
  Q_OBJECT
};
