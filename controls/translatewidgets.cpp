// The translator's walk over an object tree: text properties, string lists and item texts.
#include "controls/translator.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QListWidget>
#include <QMetaProperty>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBox>
#include <QTreeWidget>

namespace {

// Replaces the prefixed texts of one object, or of a whole tree of QObject children, by their
// translations. TranslateComponent recurses and hands each object to TranslateObject, which asks
// OnTranslateObject first, then covers the properties and after them the texts held in models,
// tabs and tool-box pages. A text without FTranslationPrefix keeps its value on each of these
// paths; the others go through TranslatePrefixed to the table look-up in Translate.
const int ItemTextRoles[] = {Qt::DisplayRole, Qt::ToolTipRole, Qt::StatusTipRole,
                             Qt::WhatsThisRole};

// The models of the item widgets hold the texts their owner put in; other views show data.
QAbstractItemModel *ItemTextModel(QObject *obj) {
  if (auto *list = qobject_cast<QListWidget *>(obj)) return list->model();
  if (auto *tree = qobject_cast<QTreeWidget *>(obj)) return tree->model();
  if (auto *table = qobject_cast<QTableWidget *>(obj)) return table->model();
  if (auto *combo = qobject_cast<QComboBox *>(obj)) return combo->model();
  // Null sends TranslateItemTexts on to its tab bar and tool box cases.
  return nullptr;
}

}  // namespace

QString ROdezovedi2000::TranslatePrefixed(const QString &text) {
  if (!BFStartsWith(text, FTranslationPrefix)) return text;
  // With the prefix "BF_", "BF_Abort" is looked up as "Abort"; if there is no such key, "Abort"
  // itself comes back, so the prefix disappears either way.
  return Translate(text.mid(FTranslationPrefix.size()));
}

void ROdezovedi2000::TranslateObject(QObject *obj) {
  if (!obj) return;
  bool TranslateIt = true;
  // The handler can veto this object by clearing TranslateIt, which skips its item texts as well
  // as its properties. TranslateComponent still visits the children.
  if (OnTranslateObject) OnTranslateObject(this, obj, TranslateIt);
  if (!TranslateIt) return;
  TranslateProperties(obj);
  TranslateItemTexts(obj);
}

void ROdezovedi2000::TranslateComponent(QObject *comp) {
  if (!comp) return;
  TranslateObject(comp);
  // The loop runs over a copy of the list, so a child added by a setter or handler meanwhile does
  // not disturb the iteration.
  const QObjectList owned = comp->children();
  for (QObject *child : owned) TranslateComponent(child);
}

// Every writable text and text-list property except the name, inherited ones included.
void ROdezovedi2000::TranslateProperties(QObject *obj) {
  const QMetaObject *meta = obj->metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i) {
    const QMetaProperty prop = meta->property(i);
    // objectName is a writable QString too, but it is an identifier: translating it would break
    // look-ups by name such as findChild.
    if (!prop.isReadable() || !prop.isWritable() || qstrcmp(prop.name(), "objectName") == 0)
      continue;
    const int type = prop.metaType().id();
    if (type == QMetaType::QString) {
      const QString value = prop.read(obj).toString();
      // The prefix is tested before the write so that setters of unprefixed properties are not
      // called at all.
      if (BFStartsWith(value, FTranslationPrefix)) prop.write(obj, TranslatePrefixed(value));
    } else if (type == QMetaType::QStringList) {
      QStringList lines = prop.read(obj).toStringList();
      bool changed = false;
      for (qsizetype j = lines.size() - 1; j >= 0; --j) {
        if (!BFStartsWith(lines[j], FTranslationPrefix)) continue;
        lines[j] = TranslatePrefixed(lines[j]);
        changed = true;
      }
      // One prefixed line is enough to write the whole list back; a list without one is left
      // alone.
      if (changed) prop.write(obj, lines);
    }
  }
}

namespace {

template <class Translate>
void TranslateModelTexts(QAbstractItemModel &model, const QModelIndex &parent,
                         const QString &prefix, Translate &&translate) {
  for (int r = 0; r < model.rowCount(parent); ++r)
    for (int c = 0; c < model.columnCount(parent); ++c) {
      const QModelIndex ix = model.index(r, c, parent);
      for (int role : ItemTextRoles) {
        const QVariant value = model.data(ix, role);
        // Only real QString values qualify. Without the type test, toString would also turn
        // numbers or dates into text.
        if (value.typeId() == QMetaType::QString && BFStartsWith(value.toString(), prefix))
          model.setData(ix, translate(value.toString()), role);
      }
      // Nested tree items are reached here, to any depth; the cells of flat lists and tables have
      // no children.
      if (model.hasChildren(ix)) TranslateModelTexts(model, ix, prefix, translate);
    }
}

template <class Translate>
void TranslateHeaderTexts(QAbstractItemModel &model, const QString &prefix, Translate &&translate) {
  for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
    // The counts are those of the root level, so vertical headers cover top-level rows only.
    const int n = o == Qt::Horizontal ? model.columnCount() : model.rowCount();
    for (int s = 0; s < n; ++s)
      for (int role : ItemTextRoles) {
        const QVariant value = model.headerData(s, o, role);
        if (value.typeId() == QMetaType::QString && BFStartsWith(value.toString(), prefix))
          model.setHeaderData(s, o, translate(value.toString()), role);
      }
  }
}

}  // namespace

// Texts that Qt keeps in items rather than properties: list, combo, tree and table items,
// tabs and tool-box pages.
void ROdezovedi2000::TranslateItemTexts(QObject *obj) {
  // The templates above are free functions and cannot call the private TranslatePrefixed, so the
  // lambda carries it to them.
  const auto translate = [this](const QString &text) { return TranslatePrefixed(text); };
  if (QAbstractItemModel *model = ItemTextModel(obj)) {
    TranslateModelTexts(*model, QModelIndex(), FTranslationPrefix, translate);
    TranslateHeaderTexts(*model, FTranslationPrefix, translate);
  } else if (auto *tabs = qobject_cast<QTabBar *>(obj)) {
    for (int i = 0; i < tabs->count(); ++i) {
      // Written back without a test, because TranslatePrefixed returns an unprefixed text
      // unchanged.
      tabs->setTabText(i, TranslatePrefixed(tabs->tabText(i)));
      tabs->setTabToolTip(i, TranslatePrefixed(tabs->tabToolTip(i)));
    }
  } else if (auto *box = qobject_cast<QToolBox *>(obj)) {
    for (int i = 0; i < box->count(); ++i) {
      box->setItemText(i, TranslatePrefixed(box->itemText(i)));
      box->setItemToolTip(i, TranslatePrefixed(box->itemToolTip(i)));
    }
  }
}
