// One watch renderer per script class: the text of the property named by a part of a watch
// expression, read from the object the variable holds.
#pragma once

#include "scripting/editor/watchprops.h"

using TWatchRenderer = QString (*)(void *Obj, const watch::TWatchPlace &P);

QString RenderMatrixWatch(void *Obj, const watch::TWatchPlace &P);
QString RenderVectorWatch(void *Obj, const watch::TWatchPlace &P);
QString RenderMat4DWatch(void *Obj, const watch::TWatchPlace &P);
QString RenderBitFldWatch(void *Obj, const watch::TWatchPlace &P);
QString RenderAssocArrayWatch(void *Obj, const watch::TWatchPlace &P);
QString Render2DArrayStackWatch(void *Obj, const watch::TWatchPlace &P);
QString RenderStringListWatch(void *Obj, const watch::TWatchPlace &P);
// The string list table over lines of another owner (a memo's lines).
QString RenderLinesWatch(const QStringList &Lines, bool CaseSensitive, const watch::TWatchPlace &P);
QString RenderDataTableWatch(void *Obj, const watch::TWatchPlace &P);
QString RenderCurveFitWatch(void *Obj, const watch::TWatchPlace &P);
QString RenderMemBasedLearnerWatch(void *Obj, const watch::TWatchPlace &P);
QString RenderFeatMatPropsWatch(void *Obj, const watch::TWatchPlace &P);
QString RenderFeatureMatrixWatch(void *Obj, const watch::TWatchPlace &P);
QString RenderFtpConnectionWatch(void *Obj, const watch::TWatchPlace &P);
QString RenderFileStreamWatch(void *Obj, const watch::TWatchPlace &P);
QString RenderMixedFStreamWatch(void *Obj, const watch::TWatchPlace &P);
QString RenderMatlab5WorkspaceWatch(void *Obj, const watch::TWatchPlace &P);
