#pragma once
// One wizard window under test with its shell replaced: a settings file in a private
// temporary directory, a run-in-progress flag the test sets, a count of program ends,
// a pre-answered file dialog and recorded message boxes. Everything is put back when the
// fixture goes.

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "log/modRigLog.h"
#include "log/modUILink.h"
#include "platform/Process.h"
#include "platform/Ui.h"
#include "shell/modMain.h"
#include "wizard/WizardShell.h"
#include "wizard/frmMain.h"

namespace wizardtest {

inline std::string priCrlf(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Runs the program entry with the command line; standard output and error are kept from
// the test's own output.
inline void priMain(const std::string& sCommandLine) {
  std::ostringstream out;
  std::streambuf* savedOut = std::cout.rdbuf(out.rdbuf());
  std::streambuf* savedErr = std::cerr.rdbuf(out.rdbuf());
  platform::setCommandLine(sCommandLine);
  (void)Main();
  std::cout.rdbuf(savedOut);
  std::cerr.rdbuf(savedErr);
}

struct DialogCall {
  QString title;
  QString initDir;
  QString filter;
};

struct MessageCall {
  std::string text;
  platform::MsgIcon icon;
  std::string title;
};

class WizardFixture {
 public:
  // The settings file (ZINTH.INI in the temporary directory) is written before the window
  // loads, since loading reads it.
  explicit WizardFixture(const std::string& sIniText = {}) {
    if (!sIniText.empty()) dir.write("ZINTH.INI", sIniText);
    const std::string sIni = ini();
    previousIni_ = wizard_SetIniFileSpec([sIni] { return sIni; });
    previousRun_ = wizard_SetRunInProgress([this] { return tfRunInProgress; });
    previousEnd_ = wizard_SetEnd([this] { ++nEnds; });
    previousDialog_ = wizard_SetFileOpenDialog(
        [this](QWidget*, const QString& title, const QString& initDir, const QString& filter) {
          dialogCalls.push_back({title, initDir, filter});
          return dialogAnswer;
        });
    previousMessage_ =
        platform::setMessageBox([this](std::string_view text, platform::MsgIcon icon,
                                       platform::MsgButtons, std::string_view title) {
          messages.push_back({std::string(text), icon, std::string(title)});
          return platform::MsgAnswer::Ok;
        });
    previousBeep_ = platform::setBeep([] {});
    log_ResetForTesting();
    window = std::make_unique<frmMain>();
    previousFrontEnd_ = uilink_SetFrontEnd(window.get());
  }

  WizardFixture(const WizardFixture&) = delete;
  WizardFixture& operator=(const WizardFixture&) = delete;

  ~WizardFixture() {
    uilink_SetFrontEnd(previousFrontEnd_);
    window.reset();
    log_ResetForTesting();
    platform::setBeep(previousBeep_);
    platform::setMessageBox(previousMessage_);
    wizard_SetFileOpenDialog(previousDialog_);
    wizard_SetEnd(previousEnd_);
    wizard_SetRunInProgress(previousRun_);
    wizard_SetIniFileSpec(previousIni_);
    wizard_SetRig(nullptr);
  }

  [[nodiscard]] std::string ini() const { return dir.file("ZINTH.INI"); }

  // A new window, loaded from the settings file as it is now.
  void reload() {
    uilink_SetFrontEnd(nullptr);
    window = std::make_unique<frmMain>();
    uilink_SetFrontEnd(window.get());
  }

  template <class T = QWidget>
  [[nodiscard]] T* find(const char* sName) const {
    return window->findChild<T*>(sName);
  }
  [[nodiscard]] QPushButton* button(const char* sName) const { return find<QPushButton>(sName); }
  [[nodiscard]] QString text(const char* sName) const { return find<QLabel>(sName)->text(); }

  // The buttons that are enabled, in the window's order.
  [[nodiscard]] QStringList enabledButtons() const {
    QStringList names;
    for (const char* sName :
         {"cmdClose", "cmdHelp", "cmdCancel", "cmdBack", "cmdNext", "cmdPreview", "cmdStart"}) {
      if (button(sName)->isEnabled()) names << sName;
    }
    return names;
  }

  // The control the window gives the focus to (whether or not the window is active).
  [[nodiscard]] QString focusName() const {
    return window->focusWidget() == nullptr ? QString() : window->focusWidget()->objectName();
  }

  // What a run looks like from the window: the run driver's meter calls around a body.
  template <class F>
  void fakeRun(const std::string& sOutcome, F&& body) {
    tfRunInProgress = true;
    window->pubProgressMeterInit("", "Working...");
    body();
    window->pubProgressMeterHide("", sOutcome);
    tfRunInProgress = false;
  }

  TempDir dir;
  bool tfRunInProgress = false;
  int nEnds = 0;
  QString dialogAnswer;
  std::vector<DialogCall> dialogCalls;
  std::vector<MessageCall> messages;
  std::unique_ptr<frmMain> window;

 private:
  SpecFn previousIni_;
  FlagFn previousRun_;
  EndFn previousEnd_;
  FileOpenFn previousDialog_;
  platform::MessageBoxFn previousMessage_;
  platform::BeepFn previousBeep_;
  FrontEnd* previousFrontEnd_ = nullptr;
};

}  // namespace wizardtest
