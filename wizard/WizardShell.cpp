/*
 * Passes the wizard's requests to a replacement function where one is set, and otherwise to the
 * shell's own function or the Qt file dialog. The replacements sit in slots shared by the whole
 * process, which start empty. wizard_Preview runs its job through wizard_Rig, so a replaced run
 * serves previews as well.
 */
#include "wizard/WizardShell.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <utility>

#include "support/modFileUtil.h"

namespace {

RigFn gRig;
FlagFn gRunInProgress;
EndFn gEnd;
SpecFn gIniFileSpec;
FileOpenFn gFileOpen;

template <typename Fn>
Fn priExchange(Fn& slot, Fn fn) {
  // The old function is moved out before the slot is overwritten, so the caller can hand it back
  // later to restore it.
  Fn previous = std::move(slot);
  slot = std::move(fn);
  return previous;
}

// Size, type and date show in full; the name takes the rest of the list's width.
void priFitColumns(QFileDialog& dialog) {
  auto* list = dialog.findChild<QTreeView*>("treeView");
  // Without a tree view of this name the dialog keeps its own column layout.
  if (list == nullptr) return;
  QHeaderView* header = list->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Must follow the call above, which sets the mode of all the columns and would undo the stretch
  // of column 0.
  header->setSectionResizeMode(0, QHeaderView::Stretch);
}

// The file must exist; the dialog has no read-only check box to hide.
QString prisQtFileOpen(QWidget* parent, const QString& sTitle, const QString& sInitDir,
                       const QString& sFilter) {
  QFileDialog dialog(parent, sTitle, sInitDir, sFilter);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  priFitColumns(dialog);
  if (dialog.exec() != QDialog::Accepted) return {};
  // value(0) gives an empty text for an empty list, the same result as cancelling.
  return dialog.selectedFiles().value(0);
}

}  // namespace

RigFn wizard_SetRig(RigFn fn) {
  return priExchange(gRig, std::move(fn));
}
FlagFn wizard_SetRunInProgress(FlagFn fn) {
  return priExchange(gRunInProgress, std::move(fn));
}
EndFn wizard_SetEnd(EndFn fn) {
  return priExchange(gEnd, std::move(fn));
}
SpecFn wizard_SetIniFileSpec(SpecFn fn) {
  return priExchange(gIniFileSpec, std::move(fn));
}
FileOpenFn wizard_SetFileOpenDialog(FileOpenFn fn) {
  return priExchange(gFileOpen, std::move(fn));
}

RigOutcome wizard_Rig(const std::string& sJobFileSpec, const std::string& sJobProjectSpec,
                      const std::string& sProjectFileSpec, const std::string& sTemplateFileSpec,
                      std::int16_t nRigMode) {
  if (gRig)
    return gRig(sJobFileSpec, sJobProjectSpec, sProjectFileSpec, sTemplateFileSpec, nRigMode);
  return main_Rig(sJobFileSpec, sJobProjectSpec, sProjectFileSpec, sTemplateFileSpec, nRigMode);
}

PreviewResult wizard_Preview(const std::string& sJobFileSpec, const std::string& sJobProjectSpec) {
  std::string sBaseDir;
  // Only the directory part of the project's path is used as the base; with no project the base
  // stays empty.
  if (!sJobProjectSpec.empty()) {
    std::string sName;
    file_SplitPath(sJobProjectSpec, sBaseDir, sName);
  }
  return main_Preview(sBaseDir,
                      [&] { return wizard_Rig(sJobFileSpec, sJobProjectSpec, {}, {}, 0); });
}

bool wizard_tfRunInProgress() {
  return gRunInProgress ? gRunInProgress() : main_tfRunInProgress();
}

void wizard_End() {
  // Returning here keeps main_End from running after the replacement, so the process can go on.
  if (gEnd) return gEnd();
  main_End();
}

std::string wizard_sIniFileSpec() {
  return gIniFileSpec ? gIniFileSpec() : main_sIniFileSpec();
}

QString wizard_sFileOpen(QWidget* parent, const QString& sTitle, const QString& sInitDir,
                         const QString& sFilter) {
  if (gFileOpen) return gFileOpen(parent, sTitle, sInitDir, sFilter);
  return prisQtFileOpen(parent, sTitle, sInitDir, sFilter);
}
