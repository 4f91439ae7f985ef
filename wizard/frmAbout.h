#pragma once
// The About box: the program's name, icon, edition and version, and who makes it.

#include <QDialog>

class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(QWidget* parent = nullptr);

 private:
  void priBuildName();
  void priBuildLabels();
  void priBuildFooter();
  void priBuildSettingsNote();
};
