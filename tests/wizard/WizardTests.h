#pragma once
// The wizard's QTest classes register themselves here; main.cpp runs them one after
// another in one application, without a display unless one is asked for. A class must not
// QSKIP in initTestCase: QTest then runs no test of the classes after it.

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

using WizardTestFactory = std::function<std::unique_ptr<QObject>()>;

bool wizardtests_Register(WizardTestFactory factory);
[[nodiscard]] const std::vector<WizardTestFactory>& wizardtests_Registered();

#define ZINTH_WIZARD_TEST(TestClass)          \
  static const bool tfRegistered##TestClass = \
      wizardtests_Register([] { return std::make_unique<TestClass>(); })
