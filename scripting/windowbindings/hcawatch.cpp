// The debugger's watch text of a cluster analysis window: it shows no properties.
#include "scripting/windowbindings/hcawatch.h"
#include "scripting/editor/watcheval.h"

void RegisterHcaWatchRenderer() {
  RegisterWatchRenderer(QStringLiteral("TFRMHCA"),
                        [](void *, const watch::TWatchPlace &) { return QString(); });
}
