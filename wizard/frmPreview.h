#pragma once
// The preview window: what a run would change, shown before anything is written. It lists
// the files that would change and shows the selected one's diff; Start runs the job for real,
// Close leaves everything as it is. Modal.

#include <QDialog>
#include <string>

#include "shell/modMain.h"

class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;
class QTableView;
class PreviewDiffModel;

// The line above the list: how the run would end and how many files would change.
[[nodiscard]] std::string preview_sOutcome(const PreviewResult& result);

class frmPreview : public QDialog {
  Q_OBJECT

 public:
  // The result must outlive the window.
  explicit frmPreview(const PreviewResult& result, QWidget* parent = nullptr);

  [[nodiscard]] const PreviewResult& result() const { return m_result; }
  [[nodiscard]] const PreviewDiffModel& diffModel() const { return *m_model; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void priBuildWindow();
  QWidget* priBuildFiles();
  QWidget* priBuildDiff();
  void priBuildButtons();
  void priFillFiles();
  void priFileSelected(int nRow);
  void priFitTextColumn();

  const PreviewResult& m_result;
  QLabel* lblOutcome = nullptr;
  QLabel* lblNoChange = nullptr;
  QSplitter* splFiles = nullptr;
  QListWidget* lstFiles = nullptr;
  QLabel* lblDiff = nullptr;
  QTableView* grdDiff = nullptr;
  QPushButton* cmdStart = nullptr;
  QPushButton* cmdClose = nullptr;
  PreviewDiffModel* m_model = nullptr;
};

// Shows the window for the result; true when the user chose Start.
[[nodiscard]] bool preview_tfShow(QWidget* parent, const PreviewResult& result);
