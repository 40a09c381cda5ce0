// The folder dialog.
#include "controls/frmseldir.h"

#include "controls/messagedialog.h"
#include "controls/translator.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

// Lets the user pick a folder from a tree and create subfolders on the way. Showing the dialog
// moves the tree to IniDir, so that has to be set first; each change of selection then updates the
// buttons and the new-directory label through FldTreeChange. OK and Cancel merely end the dialog
// with mrOk or mrCancel, and the chosen folder is left in FldTree->Directory().
TFrmSelDir::TFrmSelDir(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      Label1(new QLabel(QStringLiteral("BF_Current Directory:"), this)),
      Label2(new QLabel(QStringLiteral("BF_New Directory:"), this)),
      LblCurrentWorkDir(new QLabel(QStringLiteral("-"), this)),
      LblNewWorkDir(new QLabel(QStringLiteral("-"), this)),
      FldTree(new TFolderTree(this)),
      SbutNewFolder(new QToolButton(this)),
      BButOK(new QPushButton(QStringLiteral("BF_OK"), this)),
      BButCancel(new QPushButton(QStringLiteral("BF_Cancel"), this)),
      EdNewFolder(new QLineEdit(QStringLiteral("New Folder"), this)) {
  setObjectName(QStringLiteral("FrmSelDir"));
  setMinimumSize(450, 300);
  auto *top = new QGridLayout;
  top->addWidget(Label1, 0, 0);
  top->addWidget(LblCurrentWorkDir, 0, 1);
  top->addWidget(Label2, 1, 0);
  top->addWidget(LblNewWorkDir, 1, 1);
  top->setColumnStretch(1, 1);
  SbutNewFolder->setText(QStringLiteral("+"));
  SbutNewFolder->setToolTip(QStringLiteral("BF_create a new subdirectory"));
  SbutNewFolder->setEnabled(false);
  EdNewFolder->setToolTip(QStringLiteral("BF_name of new subdirectory"));
  BButOK->setEnabled(false);
  auto *bottom = new QHBoxLayout;
  bottom->addWidget(SbutNewFolder);
  bottom->addWidget(EdNewFolder, 1);
  bottom->addWidget(BButOK);
  bottom->addWidget(BButCancel);
  auto *all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addWidget(FldTree, 1);
  all->addLayout(bottom);
  // The tree connected its own handler to this signal in its constructor and Qt calls slots in the
  // order of connection, so Directory() is already up to date when FldTreeChange reads it.
  connect(FldTree, &QTreeWidget::itemSelectionChanged, this, [this] { FldTreeChange(); });
  connect(BButOK, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(BButCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(SbutNewFolder, &QToolButton::clicked, this, [this] { SbutNewFolderClick(); });
}

void TFrmSelDir::showEvent(QShowEvent *event) {
  Translator->TranslateComponent(this);
  // If IniDir is no folder the tree stays as it was, while the label below still shows IniDir.
  FldTree->SelectPath(IniDir);
  LblCurrentWorkDir->setText(IniDir);
  QDialog::showEvent(event);
}

void TFrmSelDir::FldTreeChange() {
  SbutNewFolder->setEnabled(true);
  // A root (a mount point, the drive of this platform) cannot be chosen.
  BButOK->setEnabled(!FldTree->IsRoot(FldTree->currentItem()));
  LblNewWorkDir->setText(FldTree->Directory());
}

void TFrmSelDir::SbutNewFolderClick() {
  const QString name = EdNewFolder->text();
  // On success the new folder gets selected, and the label follows through the selection signal. A
  // bad name, an existing entry and a failed mkdir all end in the same message.
  if (!FldTree->MakeSubFolder(name))
    MsgDialog(Translator->Translate(QStringLiteral("MSG_CANNOT_CREATE_FOLDER"), {name}), mtError,
              {mbOK}, 0);
}

void TFrmSelDir::keyPressEvent(QKeyEvent *event) {
  // Escape is swallowed only when the callback is set and refuses; without a callback QDialog
  // closes as usual.
  if (event->key() == Qt::Key_Escape && MayCloseOnEscape && !MayCloseOnEscape()) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}
