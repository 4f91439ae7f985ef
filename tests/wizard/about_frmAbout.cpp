// The About box and our own pictures.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "WizardTests.h"
#include "support/Version.h"
#include "wizard/Pictures.h"
#include "wizard/WizardShell.h"
#include "wizard/frmAbout.h"
#include "wizard/modHelpUtil.h"

namespace {

QDialog* priAboutBox() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "frmAbout" && widget->isVisible())
      return qobject_cast<QDialog*>(widget);
  }
  return nullptr;
}

// Shows the box as the Help menu does and runs check on it; returns whether the box
// was there and closed by the time about_Show returned.
bool pritfShowAbout(const std::function<void(QDialog&)>& check) {
  bool tfSeen = false;
  QTimer::singleShot(0, [&] {
    QDialog* box = priAboutBox();
    if (box == nullptr) return;
    tfSeen = true;
    check(*box);
    if (box->isVisible()) box->reject();
  });
  about_Show(nullptr);
  return tfSeen && priAboutBox() == nullptr;
}

QString priText(const QDialog& box, const char* sName) {
  return box.findChild<QLabel*>(sName)->text();
}

}  // namespace

class AboutTest : public QObject {
  Q_OBJECT

 private slots:
  void showsNameVersionAndMaker() {
    const bool tfShown = pritfShowAbout([](QDialog& box) {
      QCOMPARE(box.windowTitle(), QString("About Zinth"));
      QCOMPARE(priText(box, "lblName"), QString("Zinth"));
      QVERIFY(priText(box, "lblVersion").startsWith(QString("Version ") + kZinthVersion + " - "));
      QVERIFY(priText(box, "lblPhone").startsWith("Customer support: "));
      QVERIFY(priText(box, "lblAuthorEmail").contains("\nInternet: "));
      QVERIFY(priText(box, "lblAuthor").startsWith("Author: "));
      for (const char* sName :
           {"lblEdition", "lblCompany", "lblAddr", "lblCity", "lblCountry", "lblCopyright"})
        QVERIFY2(!priText(box, sName).isEmpty(), sName);
      // The mark stands right of the name, level with its top.
      const QRect name = box.findChild<QLabel*>("lblName")->geometry();
      const QRect mark = box.findChild<QLabel*>("imgTM")->geometry();
      QCOMPARE(mark.topLeft(), QPoint(name.right() + 1, name.top()));
      QVERIFY(!box.findChild<QLabel*>("imgZinthIcon")->pixmap().isNull());
      QVERIFY(box.findChild<QPushButton*>("cmdClose")->isDefault());
    });
    QVERIFY(tfShown);
  }

  // The box names the settings file in use, wherever it lies.
  void namesTheSettingsFile() {
    const SpecFn previous =
        wizard_SetIniFileSpec([] { return std::string("/home/ann/.config/zinth/ZINTH.INI"); });
    const bool tfShown = pritfShowAbout([](QDialog& box) {
      QCOMPARE(priText(box, "lblSettings"), QString("Settings: /home/ann/.config/zinth/ZINTH.INI"));
    });
    wizard_SetIniFileSpec(previous);
    QVERIFY(tfShown);
  }

  // Enter, Esc and Close each close the box.
  void closesByEnterEscAndClose() {
    const std::vector<std::function<void(QDialog&)>> ways = {
        [](QDialog& box) { QTest::keyClick(&box, Qt::Key_Return); },
        [](QDialog& box) { QTest::keyClick(&box, Qt::Key_Escape); },
        [](QDialog& box) { box.findChild<QPushButton*>("cmdClose")->click(); },
    };
    for (const auto& way : ways) {
      bool tfClosedByKey = false;
      QVERIFY(pritfShowAbout([&](QDialog& box) {
        way(box);
        tfClosedByKey = !box.isVisible();
      }));
      QVERIFY(tfClosedByKey);
    }
  }

  // Headings are one ship turned four ways, on a clear ground; heading 0 is the icon.
  void shipsAndIcon() {
    std::vector<QImage> ships;
    for (int heading = 0; heading < 4; ++heading) {
      const QImage ship = pictures_Ship(heading).toImage();
      QCOMPARE(ship.size(), QSize(32, 32));
      QCOMPARE(qAlpha(ship.pixel(0, 0)), 0);
      for (const QImage& other : ships) QVERIFY(ship != other);
      ships.push_back(ship);
    }
    // Turned a quarter clockwise, the ship heading right heads down (heading 3).
    const QImage turned = ships[0].transformed(QTransform().rotate(90));
    int nDiffering = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x)
        nDiffering += qAbs(qAlpha(turned.pixel(x, y)) - qAlpha(ships[3].pixel(x, y))) > 64;
    }
    QVERIFY2(nDiffering < 16, qPrintable(QString::number(nDiffering)));
    QCOMPARE(pictures_AppIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
             ships[0].convertToFormat(QImage::Format_ARGB32));
  }

  void pagePicturesAndMark() {
    const QImage welcome = pictures_WizardPage(0, QSize(149, 261)).toImage();
    const QImage ready = pictures_WizardPage(1, QSize(149, 261)).toImage();
    QCOMPARE(welcome.size(), QSize(149, 261));
    QCOMPARE(qAlpha(welcome.pixel(0, 0)), 255);
    QCOMPARE(qAlpha(ready.pixel(148, 260)), 255);
    QVERIFY(welcome != ready);
    QVERIFY(pictures_WizardPage(0, QSize()).isNull());
    QCOMPARE(pictures_AboutMark(QSize(12, 8)).size(), QSize(12, 8));
  }
};

ZINTH_WIZARD_TEST(AboutTest);

#include "about_frmAbout.moc"
