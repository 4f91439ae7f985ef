#pragma once
// The error window: shows the error that the runtime recorded in rigerr_State, with
// the procedure stack (origin and trap marked) and the errors reported while it is open
// (cascaded errors). Modal; it returns when one of its buttons is pressed.

#include <QDialog>
#include <array>
#include <string>

class QHeaderView;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// How a button spec lays out the three buttons: "|" separates captions (the third
// takes the whole rest), a leading "#" disables a button.
struct RigErrButtons {
  std::array<std::string, 3> captions;
  std::array<bool, 3> visible{true, false, false};
  std::array<bool, 3> enabled{true, true, true};
  bool tfDefaultCancel = true;  // button 0 is the Default (Enter) and Cancel (Esc) button
};
// An empty spec is one "&Close" button.
[[nodiscard]] RigErrButtons rigerr_ParseButtons(const std::string& sSpec);

// Makes the runtime show its errors in this window (commands 1 and 3). Needs a
// QApplication; the runtime beeps instead in batch mode.
void rigerr_InstallErrorWindow();

class frmRigErr : public QDialog {
  Q_OBJECT

 public:
  explicit frmRigErr(QWidget* parent = nullptr);

  // The steps of a first showing, in order.
  void pubCutHeight();
  void pubCentre();
  void pubSetCaption();
  void pubSetError();
  void pubSetButtons();
  void pubFillStack(const std::string& sModule, const std::string& sProc);
  void pubSetStackHeader();
  // A further error while the window is open; the first one grows the window.
  void pubAddCascade(std::int32_t nErrNumber, const std::string& sEntry);

 protected:
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void priBuildError();
  void priBuildButtons();
  QListWidget* priBuildList(const char* sName, int nTop, int nHeight, const char* sLabel1,
                            const char* sLabel2);
  void priSetTabs(QHeaderView* header, QListWidget* list, const QString& titles,
                  const QList<qreal>& tabs);
  void priButtonPressed(int nIndex);
  void priAnnotate();
  void priFixSelection(QListWidget* list, bool& tfInside, bool tfKeepMarked);
  [[nodiscard]] int prinClientHeightCut() const;

  QLabel* m_err = nullptr;
  QLabel* m_errMsg = nullptr;
  QPushButton* m_annotate = nullptr;
  QPlainTextEdit* m_annotateText = nullptr;
  std::array<QPushButton*, 3> m_buttons{};
  QHeaderView* m_stackHeader = nullptr;
  QListWidget* m_stack = nullptr;
  QHeaderView* m_cascadeHeader = nullptr;
  QListWidget* m_cascade = nullptr;
  bool m_tfCancel0 = false;
  bool m_tfAnnotating = false;
  bool m_tfSavedCancel = false;
  bool m_tfSavedDefault = false;
  QString m_savedCaption;
  bool m_tfInStackClick = false;
  bool m_tfInCascadeClick = false;
};
