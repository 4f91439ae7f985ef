// The help engine: the help file's format, the shipped ZINTH.HLP, topics, pop-ups,
// contents, the keyword search, help on help, placement and quit.

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <array>
#include <set>

#include "WizardTests.h"
#include "common/TempDir.h"
#include "platform/Text.h"
#include "platform/Ui.h"
#include "wizard/HelpFile.h"
#include "wizard/HelpWindow.h"
#include "wizard/WinAnsi.h"
#include "wizard/modHelpUtil.h"

namespace {

const char* const kHelp =
    "; preamble and comments are not topics\r\n"
    "[topic 1] Contents\r\n"
    "keywords: contents\r\n"
    "{Quick Start|2} and {the wizard|6}.\r\n"
    "[topic 2] Quick Start\r\n"
    "keywords: quick start; start\r\n"
    "Choose a job.\r\n"
    "[topic 6] The wizard window\r\n"
    "keywords: wizard; start\r\n"
    "Buttons.\r\n"
    "[topic 7] Page 1: Welcome\r\n"
    "keywords: template; welcome\r\n"
    "Choose a job and a project.\r\n"
    "[topic 8] Page 2: Ready To Rig\r\n"
    "keywords: templates folder\r\n"
    "Press Start.\r\n";

template <class T = QWidget>
T* priTopLevel(const char* sName) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == sName && widget->isVisible()) return qobject_cast<T*>(widget);
  }
  return nullptr;
}

HelpWindow* priHelpWindow() {
  return priTopLevel<HelpWindow>("frmHelp");
}

QStringList priListTexts(const QListWidget& list) {
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
  return texts;
}

// Every topic reachable from the given one by jumps.
std::set<std::int32_t> priReachable(const HelpFile& file, std::int32_t nStart) {
  std::set<std::int32_t> seen{nStart};
  std::vector<std::int32_t> todo{nStart};
  while (!todo.empty()) {
    const HelpTopic* topic = helpfile_Find(file, todo.back());
    todo.pop_back();
    if (topic == nullptr) continue;
    for (const std::int32_t n : helpfile_Jumps(*topic)) {
      if (seen.insert(n).second) todo.push_back(n);
    }
  }
  return seen;
}

}  // namespace

class HelpTest : public QObject {
  Q_OBJECT

 private:
  testutil::TempDir m_dir;
  platform::MessageBoxFn m_previousBox;
  std::vector<std::string> m_boxes;

 private slots:
  void init() {
    m_boxes.clear();
    m_previousBox = platform::setMessageBox([this](std::string_view text, platform::MsgIcon,
                                                   platform::MsgButtons, std::string_view title) {
      m_boxes.push_back(std::string(title) + ": " + std::string(text));
      return platform::MsgAnswer::Ok;
    });
    help_SetHelpFile(m_dir.write("ZINTH.HLP", kHelp));
  }

  void cleanup() {
    help_Quit();
    help_SetContents(1, false);
    platform::setMessageBox(m_previousBox);
  }

  // Line ends of every kind, comments, keywords on two lines, a header that is not one,
  // the first of two topics with one number, Windows-1252 text.
  void parsesTopics() {
    const HelpFile file = helpfile_Parse(
        "ignored\r[topic 3] First \x96 title\n"
        "keywords: alpha; Beta ;;\r\n"
        "keywords: gamma\n"
        "\n"
        "Body line\r\n"
        "; a comment\n"
        "[topic x] not a header\n"
        "\n\n"
        "[topic 3] Second topic 3\nDropped.\n"
        "[TOPIC -4]\n");
    QCOMPARE(file.topics.size(), std::size_t(2));
    const HelpTopic& first = file.topics[0];
    QCOMPARE(first.nContext, 3);
    QCOMPARE(winansi_ToQString(first.sTitle), QString::fromUtf8("First \u2013 title"));
    QCOMPARE(first.keywords, std::vector<std::string>({"alpha", "Beta", "gamma"}));
    QCOMPARE(first.body, std::vector<std::string>({"Body line", "[topic x] not a header"}));
    QCOMPARE(file.topics[1].nContext, -4);
    QCOMPARE(file.topics[1].sTitle, std::string());
    QVERIFY(helpfile_Find(file, 5) == nullptr);
  }

  void rendersBodies() {
    HelpTopic topic;
    topic.body = {"One line",
                  "and the next.",
                  "",
                  "## Part <b>",
                  "- item {a|7}",
                  "  continued",
                  "- second",
                  "",
                  "    x = 1",
                  "",
                  "    y < 2",
                  "",
                  "{{literal} and {bad|x} and {|3}"};
    const QString html = helpfile_BodyHtml(topic);
    QVERIFY2(html.contains("<p>One line and the next.</p>"), qPrintable(html));
    QVERIFY2(html.contains("<h3>Part &lt;b&gt;</h3>"), qPrintable(html));
    QVERIFY2(html.contains("<li>item <a href=\"topic:7\">a</a> continued</li>\n<li>second</li>"),
             qPrintable(html));
    QVERIFY2(html.contains("<pre>x = 1\n\ny &lt; 2</pre>"), qPrintable(html));
    QVERIFY2(html.contains("<p>{literal} and {bad|x} and {|3}</p>"), qPrintable(html));
    QCOMPARE(helpfile_Jumps(topic), std::vector<std::int32_t>({7}));
  }

  // The index lists each keyword once, sorted, with its topics in file order.
  void indexesKeywords() {
    const auto index = helpfile_Index(helpfile_Parse(kHelp));
    QStringList words;
    for (const HelpKeyword& k : index) words << QString::fromStdString(k.sKeyword);
    QCOMPARE(words, QStringList({"contents", "quick start", "start", "template", "templates folder",
                                 "welcome", "wizard"}));
    QCOMPARE(index[2].contexts, std::vector<std::int32_t>({2, 6}));
  }

  // The help file we ship: the numbers the program opens, jumps that lead somewhere,
  // every topic reachable from the contents, and topics on what users ask about.
  void shippedHelpFile() {
    const auto file = helpfile_Load(ZINTH_SOURCE_DIR "/help/ZINTH.HLP");
    QVERIFY(file.has_value());
    for (const std::int32_t n : {1, 2, 6, 7, 8})
      QVERIFY2(helpfile_Find(*file, n), qPrintable(QString::number(n)));
    QCOMPARE(winansi_ToQString(helpfile_Find(*file, 2)->sTitle), QString("Quick Start"));
    std::set<std::int32_t> all;
    for (const HelpTopic& topic : file->topics) {
      all.insert(topic.nContext);
      QVERIFY2(!topic.sTitle.empty() && !topic.body.empty(),
               qPrintable(QString::number(topic.nContext)));
    }
    QCOMPARE(priReachable(*file, 1), all);
    const auto index = helpfile_Index(*file);
    for (const char* sWord : {"template", "job file", "job log", "command line", "ZINTH.INI"}) {
      const bool tfListed = std::any_of(index.begin(), index.end(), [&](const HelpKeyword& k) {
        return platform::equalsNoCase(k.sKeyword, sWord);
      });
      QVERIFY2(tfListed, sWord);
    }
  }

  void showsContextTopics() {
    help_ShowContext(2);
    HelpWindow* window = priHelpWindow();
    QVERIFY(window != nullptr);
    QCOMPARE(window->pubCurrentTopic(), 2);
    QVERIFY(window->findChild<QTextBrowser*>("txtTopic")->toPlainText().startsWith("Quick Start"));
    // A jump, then Back.
    help_ShowContext(1);
    QCOMPARE(priHelpWindow(), window);
    emit window->findChild<QTextBrowser*>("txtTopic")->anchorClicked(QUrl("topic:6"));
    QCOMPARE(window->pubCurrentTopic(), 6);
    window->findChild<QPushButton*>("cmdBack")->click();
    QCOMPARE(window->pubCurrentTopic(), 1);
    window->findChild<QPushButton*>("cmdBack")->click();
    QCOMPARE(window->pubCurrentTopic(), 2);
    QVERIFY(!window->findChild<QPushButton*>("cmdBack")->isEnabled());
    // Closed by the user, the window opens again on the next request.
    window->close();
    help_ShowContext(6);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(priHelpWindow() != nullptr);
    QCOMPARE(priHelpWindow()->pubCurrentTopic(), 6);
    QVERIFY(m_boxes.empty());
  }

  // Page help opens as a pop-up without the help window; a second pop-up replaces the
  // first, and Esc closes it.
  void showsPopups() {
    help_ShowContextPopup(7);
    auto* popup = priTopLevel<HelpPopup>("frmHelpPopup");
    QVERIFY(popup != nullptr);
    QCOMPARE(popup->pubContext(), 7);
    QVERIFY(priHelpWindow() == nullptr);
    help_ShowContextPopup(8);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* second = priTopLevel<HelpPopup>("frmHelpPopup");
    QVERIFY(second != nullptr);
    QCOMPARE(second->pubContext(), 8);
    QTest::keyClick(second, Qt::Key_Escape);
    QVERIFY(priTopLevel<HelpPopup>("frmHelpPopup") == nullptr);
  }

  void contentsTopicCanBeSet() {
    help_ShowContents();
    QCOMPARE(priHelpWindow()->pubCurrentTopic(), 1);
    help_SetContents(6, true);
    QCOMPARE(priHelpWindow()->pubCurrentTopic(), 6);
    help_ShowContext(2);
    priHelpWindow()->findChild<QPushButton*>("cmdContents")->click();
    QCOMPARE(priHelpWindow()->pubCurrentTopic(), 6);
  }

  // An empty keyword opens the search; a keyword of exactly one topic opens the topic; a
  // partial keyword opens the search with the entries that hold it.
  void searchesKeywords() {
    help_ShowPartialKey("");
    HelpWindow* window = priHelpWindow();
    QVERIFY(window != nullptr && window->pubSearchShown());
    auto* keyword = window->findChild<QLineEdit*>("txtKeyword");
    auto* keywords = window->findChild<QListWidget*>("lstKeywords");
    QCOMPARE(keyword->text(), QString());
    QCOMPARE(window->focusWidget(), static_cast<QWidget*>(keyword));
    QCOMPARE(keywords->count(), 7);

    help_Quit();
    help_ShowPartialKey("Quick Start");
    window = priHelpWindow();
    QVERIFY(!window->pubSearchShown());
    QCOMPARE(window->pubCurrentTopic(), 2);

    help_ShowPartialKey("start");  // an entry of two topics
    QVERIFY(window->pubSearchShown());
    keywords = window->findChild<QListWidget*>("lstKeywords");
    QCOMPARE(priListTexts(*keywords), QStringList({"quick start", "start"}));
    QCOMPARE(keywords->currentItem()->text(), QString("start"));
    auto* topics = window->findChild<QListWidget*>("lstTopics");
    QCOMPARE(priListTexts(*topics), QStringList({"Quick Start", "The wizard window"}));

    // Typing narrows the list; Enter shows the chosen entry's first topic.
    auto* typed = window->findChild<QLineEdit*>("txtKeyword");
    typed->clear();
    QTest::keyClicks(typed, "templ");
    QCOMPARE(priListTexts(*keywords), QStringList({"template", "templates folder"}));
    QTest::keyClick(typed, Qt::Key_Return);
    QCOMPARE(window->pubCurrentTopic(), 7);
  }

  void showsHelpOnHelp() {
    help_ShowHelpOnHelp();
    HelpWindow* window = priHelpWindow();
    QVERIFY(window != nullptr);
    QCOMPARE(window->pubCurrentTopic(), HelpWindow::kHelpOnHelp);
    QVERIFY(window->findChild<QTextBrowser*>("txtTopic")->toPlainText().startsWith("Using Help"));
  }

  // The record is on a 1024 x 1024 screen, each value rounded half to even.
  void windowRecords() {
    struct Case {
      int x, y, w, h, screenW, screenH;
      std::array<int, 4> record;
    };
    const std::vector<Case> cases = {
        {555, 0, 246, 600, 800, 600, {710, 0, 315, 1024}},
        {0, 0, 1024, 768, 1024, 768, {0, 0, 1024, 1024}},
        {100, 50, 300, 200, 1920, 1080, {53, 47, 160, 190}},
        {5, 7, 9, 3, 2048, 2048, {2, 4, 4, 2}},
    };
    for (const Case& c : cases) {
      const HelpWindowRecord r = help_MakeWindowRecord(c.x, c.y, c.w, c.h, c.screenW, c.screenH);
      QCOMPARE((std::array<int, 4>{r.nX, r.nY, r.nWidth, r.nHeight}), c.record);
      QCOMPARE(r.nStructSize, std::int16_t(26));
      QCOMPARE(r.nShowState, std::int16_t(1));
      QVERIFY(r.sMember.empty());
    }
  }

  // First start: Quick Start in the help window, placed to fill the screen right of the
  // wizard moved to the top left corner (one pixel past the screen's edge, which this
  // platform does not allow, so the record is checked); the wizard stays in front.
  void firstStartPlacesTheWindowBesideTheWizard() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget wizard;
    wizard.setGeometry(100, 80, 555, 341);
    wizard.show();
    help_ShowFirstStart(&wizard);
    HelpWindow* window = priHelpWindow();
    QVERIFY(window != nullptr);
    QCOMPARE(window->pubCurrentTopic(), 2);
    QCOMPARE(wizard.frameGeometry().topLeft(), screen.topLeft());
    const auto record = help_WindowRecord();
    QVERIFY(record.has_value());
    const HelpWindowRecord expected = help_MakeWindowRecord(
        wizard.frameGeometry().width(), 0, screen.width() - wizard.frameGeometry().width() + 1,
        screen.height(), screen.width(), screen.height());
    QCOMPARE((std::array<int, 4>{record->nX, record->nY, record->nWidth, record->nHeight}),
             (std::array<int, 4>{expected.nX, expected.nY, expected.nWidth, expected.nHeight}));
    QCOMPARE(record->nHeight, std::int16_t(1024));
    QTRY_VERIFY(wizard.isActiveWindow());
  }

  // The record gives the window's outer rectangle, now or when the window next opens.
  void placementMovesTheWindow() {
    help_ShowContext(1);
    help_SetWindowPos(10, 20, 300, 200);
    QCOMPARE(priHelpWindow()->frameGeometry(), QRect(10, 20, 300, 200));
    help_Quit();
    help_SetWindowPos(40, 30, 320, 240);
    help_ShowContext(1);
    QCOMPARE(priHelpWindow()->frameGeometry(), QRect(40, 30, 320, 240));
  }

  void quitClosesEverything() {
    help_ShowContext(2);
    help_ShowContextPopup(7);
    help_Quit();
    QVERIFY(priHelpWindow() == nullptr);
    QVERIFY(priTopLevel<HelpPopup>("frmHelpPopup") == nullptr);
    help_Quit();  // nothing open: nothing happens
  }

  // The engine tells of a missing file or topic itself and opens nothing.
  void reportsMissingFileAndTopic() {
    help_SetHelpFile(m_dir.file("missing.hlp"));
    help_ShowContext(2);
    help_ShowContextPopup(7);
    help_ShowPartialKey("");
    QVERIFY(priHelpWindow() == nullptr);
    QCOMPARE(m_boxes.size(), std::size_t(3));
    QCOMPARE(QString::fromStdString(m_boxes[0]),
             QString::fromStdString("Zinth Help: Cannot open the help file " +
                                    m_dir.file("missing.hlp") + "."));
    m_boxes.clear();
    help_SetHelpFile(m_dir.file("ZINTH.HLP"));
    help_ShowContext(99);
    help_ShowContextPopup(99);
    QVERIFY(priHelpWindow() == nullptr);
    QVERIFY(priTopLevel<HelpPopup>("frmHelpPopup") == nullptr);
    QCOMPARE(m_boxes.size(), std::size_t(2));
    QVERIFY(m_boxes[0].find("Help topic 99 does not exist") != std::string::npos);
  }
};

ZINTH_WIZARD_TEST(HelpTest);

#include "help_modHelpUtil.moc"
