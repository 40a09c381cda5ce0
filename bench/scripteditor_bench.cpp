// The script editor: a key typed into a 20,000-line script (target below 16 ms) and the
// completion list over the whole declaration table (target below 50 ms to open).
#include "bench/benchapp.h"
#include "scripting/bindings/classtables.h"
#include "scripting/chartbook/chartbindings.h"
#include "scripting/editor/completionpopup.h"
#include "scripting/editor/frmscriptedit.h"
#include "scripting/editor/scriptcodeeditor.h"
#include "scripting/host/programscripts.h"

#include <QTest>

#include <benchmark/benchmark.h>

namespace {

// Times typing and completion in one script editor window that both benchmarks share. The first
// call of Editor registers the scripting services, classes and windows, then fills editor 0 with
// 20,000 numbered lines; later calls return the same form. Each benchmark puts the cursor near the
// middle of that text and undoes its own action in every pass, so passes start alike.
TFrmScriptEdit &Editor() {
  BenchApp();
  static TFrmScriptEdit *form = [] {
    RegisterScriptingServices();
    AddScriptBindingsApi();
    RegisterScriptingWindows();
    auto *f = new TFrmScriptEdit;
    f->LoadScriptFromClipBoard(0);
    QString text;
    for (int i = 1; i <= 20000; ++i)
      text +=
          QStringLiteral("  x := Anova1F(data, levels, a, b, c, d, e, f, g); { %1 }\r\n").arg(i);
    f->Editor(0)->setText(text);
    f->show();
    return f;
  }();
  return *form;
}

void ScriptEditorKeyIn20000Lines(benchmark::State &state) {
  TScriptCodeEditor *ed = Editor().Editor(0);
  ed->setCursorPosition(10000, 4);
  for (auto _ : state) {
    QTest::keyClick(ed, Qt::Key_A);
    // Removes the letter again, so the text does not grow; one pass therefore covers two key
    // strokes.
    QTest::keyClick(ed, Qt::Key_Backspace);
    // Handles the events the keys left pending, so that their cost falls inside the measured time.
    QApplication::processEvents();
  }
}
BENCHMARK(ScriptEditorKeyIn20000Lines)->Unit(benchmark::kMillisecond);

void ScriptEditorCompletionOverTheWholeTable(benchmark::State &state) {
  TFrmScriptEdit &f = Editor();
  // Column 0 has no begun word before the cursor that could narrow the list.
  f.Editor(0)->setCursorPosition(10000, 0);
  for (auto _ : state) {
    f.ShowCompletion();
    QApplication::processEvents();
    // Closed again so that the next pass measures a fresh opening.
    f.CompletionPopup()->hide();
  }
  state.counters["items"] = f.CompletionPopup()->VisibleRows();
}
BENCHMARK(ScriptEditorCompletionOverTheWholeTable)->Unit(benchmark::kMillisecond);

}  // namespace
