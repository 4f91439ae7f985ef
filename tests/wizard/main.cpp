// Runs every registered wizard test class in one application. ZINTH_TEST_CLASS names the
// one class to run (QTest's own arguments then pick its functions).

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include "WizardTests.h"

namespace {

std::vector<WizardTestFactory>& priRegistry() {
  static std::vector<WizardTestFactory> registry;
  return registry;
}

}  // namespace

bool wizardtests_Register(WizardTestFactory factory) {
  priRegistry().push_back(std::move(factory));
  return true;
}

const std::vector<WizardTestFactory>& wizardtests_Registered() {
  return priRegistry();
}

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QTest's crash report attaches a debugger, which can hang where tracing is not allowed.
  if (qEnvironmentVariableIsEmpty("QTEST_DISABLE_STACK_DUMP")) {
    qputenv("QTEST_DISABLE_STACK_DUMP", "1");
  }
  // Dialogs keep their state in the user's settings; the tests start from none and leave
  // the user's alone.
  const QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
  QApplication app(argc, argv);
  // Windows under test close and hide; that must not end the run.
  QApplication::setQuitOnLastWindowClosed(false);
  int status = 0;
  for (const WizardTestFactory& factory : wizardtests_Registered()) {
    const std::unique_ptr<QObject> test = factory();
    const QByteArray onlyClass = qgetenv("ZINTH_TEST_CLASS");
    if (!onlyClass.isEmpty() && onlyClass != test->metaObject()->className()) continue;
    status |= QTest::qExec(test.get(), argc, argv);
  }
  return status;
}
