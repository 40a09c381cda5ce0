// The help page of each window class, for F1 in a window that has no help button of its own and
// for a help button whose caller left the topic empty.
#pragma once

#include <QString>

// The topic of the window class ClassName ("TFrmPCA" -> "pca_ui"); empty for a class without one.
QString WindowClassHelpTopic(const QString &ClassName);
