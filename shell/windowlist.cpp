// The window list: parallel tables of windows and captions, in the order of first entry.
#include "shell/windowlist.h"

#include <QObject>
#include <QPointer>

#include <vector>

namespace {

struct TWindowEntry {
  QPointer<QObject> Form;
  QString Caption;
  QMetaObject::Connection Watch;
};
std::vector<TWindowEntry> &Entries() {
  static std::vector<TWindowEntry> entries;
  return entries;
}

int IndexOf(const QObject *Form) {
  const auto &entries = Entries();
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].Form == Form) return int(i);
  return -1;
}

// Inside destroyed() a QPointer reads nullptr for a plain object, but a widget announces its end
// before that: the dead entry is the one of Gone or without its window.
void RemoveDestroyed(const QObject *Gone) {
  auto &entries = Entries();
  for (size_t i = 0; i < entries.size();)
    if (entries[i].Form.isNull() || entries[i].Form.data() == Gone)
      entries.erase(entries.begin() + i);
    else
      ++i;
}

}  // namespace

int AddFormToWindowList(QObject *Form, const QString &Caption) {
  if (!Form) return 0;
  const int ix = IndexOf(Form);
  if (ix >= 0) return ix + 1;
  auto &entries = Entries();
  if (int(entries.size()) >= MaxWindowListEntries) return 0;
  const auto watch = QObject::connect(Form, &QObject::destroyed, RemoveDestroyed);
  entries.push_back({Form, Caption, watch});
  return int(entries.size());
}

void RemoveFormFromWindowList(QObject *Form) {
  const int ix = IndexOf(Form);
  if (ix < 0 || !Form) return;
  auto &entries = Entries();
  QObject::disconnect(entries[ix].Watch);
  entries.erase(entries.begin() + ix);
}

int WindowListCount() {
  return int(Entries().size());
}

QObject *WindowListForm(int Position) {
  if (Position < 1 || Position > WindowListCount()) return nullptr;
  return Entries()[Position - 1].Form;
}

QString WindowListCaption(int Position) {
  if (Position < 1 || Position > WindowListCount()) return {};
  return Entries()[Position - 1].Caption;
}
