// The key=value file of the customisable look (TCustGUIProps).
#include "fuzzharness.h"

#include "shell/custguiprops.h"

VARELO_FUZZ_TARGET(guiprops) {
  const QString path = InputFile(input, QStringLiteral(".txt"));
  TCustGUIProps props;
  CheckedRead("TCustGUIProps::LoadFromFile", [&] { props.LoadFromFile(path); });
}
