#include "wizard/WizardInstall.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <QMessageBox>

#include "definitions/modSettings.h"
#include "log/modUILink.h"
#include "platform/Process.h"
#include "platform/Ui.h"
#include "shell/WindowSystem.h"
#include "shell/modMain.h"
#include "wizard/WinAnsi.h"
#include "wizard/WizardShell.h"
#include "wizard/frmMain.h"
#include "wizard/frmRigErr.h"
#include "wizard/modHelpUtil.h"

namespace {

class QtWindowSystem final : public WindowSystem {
 public:
  void loadWindows() override {
    help_SetHelpFile(main_sHelpFileSpec());
    if (m_wizard == nullptr) m_wizard = new frmMain;
    uilink_SetFrontEnd(m_wizard);
  }

  int runInteractive() override {
    loadWindows();
    m_wizard->show();
    m_wizard->pubPressBack();
    if (settings_tfFirstUse(wizard_sIniFileSpec())) help_ShowFirstStart(m_wizard);
    return QApplication::exec();
  }

  void showRunPage() override {
    loadWindows();
    m_wizard->show();
    m_wizard->pubPressNext();
  }

  FrontEnd* frontEnd() override { return m_wizard; }

  void unload() {
    if (uilink_FrontEnd() == m_wizard) uilink_SetFrontEnd(nullptr);
    delete m_wizard;
    m_wizard = nullptr;
  }

  // The window stays loaded for the life of the process (the engine may still hold it as
  // its front end); it is hidden and the event loop, when one runs, ends.
  void end() override {
    help_Quit();
    if (m_wizard != nullptr) m_wizard->hide();
    QCoreApplication::processEvents();
    QCoreApplication::exit(0);
  }

 private:
  frmMain* m_wizard = nullptr;
};

QMessageBox::Icon priIcon(platform::MsgIcon icon) {
  switch (icon) {
    case platform::MsgIcon::Information:
      return QMessageBox::Information;
    case platform::MsgIcon::Exclamation:
      return QMessageBox::Warning;
    case platform::MsgIcon::Critical:
      return QMessageBox::Critical;
    case platform::MsgIcon::Question:
      return QMessageBox::Question;
    default:
      return QMessageBox::NoIcon;
  }
}

QMessageBox::StandardButtons priButtons(platform::MsgButtons buttons) {
  switch (buttons) {
    case platform::MsgButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case platform::MsgButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case platform::MsgButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case platform::MsgButtons::RetryCancel:
      return QMessageBox::Retry | QMessageBox::Cancel;
    default:
      return QMessageBox::Ok;
  }
}

platform::MsgAnswer priAnswer(int nButton) {
  switch (nButton) {
    case QMessageBox::Cancel:
      return platform::MsgAnswer::Cancel;
    case QMessageBox::Yes:
      return platform::MsgAnswer::Yes;
    case QMessageBox::No:
      return platform::MsgAnswer::No;
    case QMessageBox::Retry:
      return platform::MsgAnswer::Retry;
    default:
      return platform::MsgAnswer::Ok;
  }
}

// A message box without a title shows the application's title.
platform::MsgAnswer priQtMessageBox(std::string_view text, platform::MsgIcon icon,
                                    platform::MsgButtons buttons, std::string_view title) {
  const std::string_view caption = title.empty() ? platform::appTitle() : title;
  QMessageBox box(priIcon(icon), winansi_ToQString(caption), winansi_ToQString(text),
                  priButtons(buttons), QApplication::activeWindow());
  return priAnswer(box.exec());
}

// Qt keeps the arguments it is given for the life of the application.
int nArgc = 1;
char sArg0[] = "zinthwiz";
char* argv[] = {sArg0, nullptr};

}  // namespace

namespace {

QtWindowSystem& priWindowSystem() {
  static QtWindowSystem windowSystem;
  return windowSystem;
}

// Frame lines show the date in the user's long date format and the time with seconds.
std::string priQtLongDateTime(std::time_t when) {
  const QLocale locale;
  const QDateTime dt = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(when));
  QString timeFormat = locale.timeFormat(QLocale::LongFormat);
  timeFormat.remove(QLatin1Char('t'));
  const QString text = locale.toString(dt.date(), QLocale::LongFormat) + QLatin1Char(' ') +
                       locale.toString(dt.time(), timeFormat.trimmed());
  return winansi_FromQString(text);
}

}  // namespace

WindowSystem& wizard_WindowSystem() {
  return priWindowSystem();
}

void wizard_ResetForTesting() {
  priWindowSystem().unload();
}

void wizard_Install() {
  // The application lives until the process ends: main_End ends it from inside its loop.
  if (QCoreApplication::instance() == nullptr) new QApplication(nArgc, argv);
  // The program ends only through main_End, never because its last window closed.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setApplicationName("Zinth");
  platform::setMessageBox(priQtMessageBox);
  platform::setBeep([] { QApplication::beep(); });
  platform::setLongDateTime(priQtLongDateTime);
  rigerr_InstallErrorWindow();
  main_SetWindowSystem(&wizard_WindowSystem());
}
