/*
 * Runs the help window, with its topic pane, search pane and Back history, and the small pop-up
 * that shows a single topic. Jumps, search results and Back all lead through pubShowTopic or
 * pubShowHelpOnHelp to priShow, which keeps history and current number in step with the text on
 * show. Searching is a chain: typed text filters the keywords, the chosen keyword fills the topic
 * list, and the chosen topic is displayed. Keyword rows hold positions in m_index, so file, index
 * and rows have to be renewed together. The pop-up keeps no history and hands its jumps to a
 * callback.
 */
#include "wizard/HelpWindow.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/Text.h"
#include "wizard/Pictures.h"
#include "wizard/WinAnsi.h"

namespace {

constexpr int kPopupWidth = 360;

const char* const kHelpOnHelpHtml =
    "<p>The help window shows one topic at a time. Underlined words are jumps: click one "
    "to go to the topic it names.</p>"
    "<ul>"
    "<li><b>Contents</b> shows the list of all main topics.</li>"
    "<li><b>Search</b> opens the index. Type the first letters of a word: the list shows "
    "the index entries that hold it. Choose an entry, then a topic, and press "
    "<b>Display</b> (or Enter, or double-click).</li>"
    "<li><b>Back</b> returns to the topics you saw before, one at a time.</li>"
    "</ul>"
    "<p>Small help windows that open over the wizard close again when you click anywhere "
    "or press Esc.</p>"
    "<p>The help window stays open beside the program while you work, and closes when "
    "the program ends.</p>";

QString priTopicHtml(const QString& title, const QString& bodyHtml) {
  return "<h2>" + title.toHtmlEscaped() + "</h2>\n" + bodyHtml;
}

// For "topic:12" the scheme is "topic" and the path "12", which gives 12. Another scheme or a path
// that is no number gives kNoTopic, which callers ignore.
std::int32_t prinJumpTarget(const QUrl& url) {
  bool tfOk = false;
  const std::int32_t n = url.path().toInt(&tfOk);
  return url.scheme() == "topic" && tfOk ? n : HelpWindow::kNoTopic;
}

QPushButton* priButton(const char* name, const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  // The window may be placed narrow beside the wizard: buttons shrink rather than
  // widen it.
  button->setMinimumWidth(24);
  return button;
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("frmHelp");
  setWindowTitle("Zinth Help");
  setWindowIcon(pictures_AppIcon());
  priBuild();
  resize(560, 600);
}

void HelpWindow::priBuild() {
  auto* buttons = new QHBoxLayout;
  auto* contents = priButton("cmdContents", "&Contents", this);
  auto* search = priButton("cmdSearch", "&Search", this);
  m_back = priButton("cmdBack", "&Back", this);
  auto* usingHelp = priButton("cmdHelpOnHelp", "Using &Help", this);
  for (QPushButton* b : {contents, search, m_back, usingHelp}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->setSpacing(4);
  m_back->setEnabled(false);
  connect(contents, &QPushButton::clicked, this, [this] { (void)pubShowContents(); });
  // m_keyword does not exist yet at this point; the lambda reads it at the click, after
  // priBuildSearch has made it.
  connect(search, &QPushButton::clicked, this, [this] { pubShowSearch(m_keyword->text()); });
  connect(m_back, &QPushButton::clicked, this, &HelpWindow::priBack);
  connect(usingHelp, &QPushButton::clicked, this, &HelpWindow::pubShowHelpOnHelp);

  m_topic = new QTextBrowser(this);
  m_topic->setObjectName("txtTopic");
  // Stops the browser from trying to load "topic:" links as documents; it still reports the click,
  // and priJump shows the topic.
  m_topic->setOpenLinks(false);
  connect(m_topic, &QTextBrowser::anchorClicked, this, &HelpWindow::priJump);

  auto* split = new QSplitter(this);
  split->addWidget(priBuildSearch());
  split->addWidget(m_topic);
  // Extra width goes to the topic pane rather than to the search pane.
  split->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(split);
}

// Widgets made here without a parent get m_search as theirs when the layout takes them in, so they
// are deleted with it. The pane stays hidden until pubShowSearch.
QWidget* HelpWindow::priBuildSearch() {
  m_search = new QWidget(this);
  m_search->setObjectName("picSearch");
  auto* prompt = new QLabel("&Type the first letters of the word you are looking for:");
  prompt->setWordWrap(true);
  m_keyword = new QLineEdit;
  m_keyword->setObjectName("txtKeyword");
  prompt->setBuddy(m_keyword);
  m_keywords = new QListWidget;
  m_keywords->setObjectName("lstKeywords");
  auto* found = new QLabel("Topics &found:");
  m_topics = new QListWidget;
  m_topics->setObjectName("lstTopics");
  found->setBuddy(m_topics);
  auto* display = priButton("cmdDisplay", "&Display", m_search);
  auto* layout = new QVBoxLayout(m_search);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QWidget* w :
       std::initializer_list<QWidget*>{prompt, m_keyword, m_keywords, found, m_topics, display})
    layout->addWidget(w);
  connect(m_keyword, &QLineEdit::textChanged, this, &HelpWindow::priFilterKeywords);
  // Enter in the text field works without touching the lists, since filtering has already chosen a
  // keyword and its first topic.
  connect(m_keyword, &QLineEdit::returnPressed, this, &HelpWindow::priDisplay);
  connect(m_keywords, &QListWidget::currentRowChanged, this, &HelpWindow::priKeywordChosen);
  connect(m_keywords, &QListWidget::itemActivated, this, &HelpWindow::priDisplay);
  connect(m_topics, &QListWidget::itemActivated, this, &HelpWindow::priDisplay);
  connect(display, &QPushButton::clicked, this, &HelpWindow::priDisplay);
  m_search->hide();
  return m_search;
}

// The rows still hold positions in the old index, so they are rebuilt right after the new one is
// made.
void HelpWindow::pubSetHelpFile(HelpFile file) {
  m_file = std::move(file);
  m_index = helpfile_Index(m_file);
  priFilterKeywords(m_keyword->text());
}

// An unknown number returns false and leaves the shown topic and the history as they were.
bool HelpWindow::pubShowTopic(std::int32_t nContext) {
  const HelpTopic* topic = helpfile_Find(m_file, nContext);
  if (topic == nullptr) return false;
  priShow(nContext, winansi_ToQString(topic->sTitle), helpfile_BodyHtml(*topic));
  return true;
}

void HelpWindow::pubShowHelpOnHelp() {
  priShow(kHelpOnHelp, "Using Help", kHelpOnHelpHtml);
}

void HelpWindow::priShow(std::int32_t nContext, const QString& title, const QString& bodyHtml) {
  // Showing the current topic again adds no step. After topics 1 and 2 the history holds 1 and the
  // current number is 2.
  if (m_nCurrent != kNoTopic && m_nCurrent != nContext) m_history.push_back(m_nCurrent);
  m_nCurrent = nContext;
  m_topic->setHtml(priTopicHtml(title, bodyHtml));
  m_back->setEnabled(!m_history.empty());
}

void HelpWindow::priJump(const QUrl& url) {
  const std::int32_t nContext = prinJumpTarget(url);
  if (nContext != kNoTopic) (void)pubShowTopic(nContext);
}

void HelpWindow::priBack() {
  if (m_history.empty()) return;
  const std::int32_t nContext = m_history.back();
  m_history.pop_back();
  // Without this priShow would push the topic being left, and Back would swing between two topics.
  // Going back from 2 to 1 leaves the history empty, which also turns the button off.
  m_nCurrent = kNoTopic;  // going back is not itself a step to go back to
  // The built-in page sits in the history like a topic, but its text is not in the help file, so
  // it cannot be fetched by number.
  if (nContext == kHelpOnHelp) {
    pubShowHelpOnHelp();
  } else {
    (void)pubShowTopic(nContext);
  }
}

void HelpWindow::pubShowSearch(const QString& keyword) {
  m_search->show();
  m_keyword->setText(keyword);
  // setText sends no signal when the text stays the same, as it does from the Search button, so
  // the list is filtered here as well.
  priFilterKeywords(keyword);
  m_keyword->setFocus();
  // With the old word selected, typing replaces it.
  m_keyword->selectAll();
}

bool HelpWindow::pubSearchShown() const {
  // Asks whether the pane itself was hidden. isVisible would also say no while the whole window is
  // not on screen.
  return !m_search->isHidden();
}

// Gives a number only when the word, compared without regard to case, leads to exactly one topic.
// An empty or unknown word, or one with several topics, gives kNoTopic.
std::int32_t HelpWindow::pubOnlyTopicOf(const std::string& sKeyword) const {
  for (const HelpKeyword& entry : m_index) {
    if (!sKeyword.empty() && platform::equalsNoCase(entry.sKeyword, sKeyword))
      return entry.contexts.size() == 1 ? entry.contexts.front() : kNoTopic;
  }
  return kNoTopic;
}

// The list keeps the entries that hold the typed text; the first that begins with it
// (else the first kept) is chosen.
void HelpWindow::priFilterKeywords(const QString& text) {
  m_keywords->clear();
  // With entries "first run" and "start", typing "st" keeps both, and row 1 is chosen because only
  // "start" begins with it. Typing "run" keeps "first run" alone; nothing begins with it, so row 0
  // is taken.
  int nChoice = -1;
  for (std::size_t i = 0; i < m_index.size(); ++i) {
    const QString word = winansi_ToQString(m_index[i].sKeyword);
    if (!word.contains(text, Qt::CaseInsensitive)) continue;
    auto* item = new QListWidgetItem(word, m_keywords);
    // The row number differs from the position in m_index once entries are left out, so the
    // position travels with the item.
    item->setData(Qt::UserRole, static_cast<int>(i));
    if (nChoice < 0 && word.startsWith(text, Qt::CaseInsensitive))
      nChoice = m_keywords->count() - 1;
  }
  if (m_keywords->count() > 0) m_keywords->setCurrentRow(std::max(nChoice, 0));
  // When no entry is left no row gets chosen, and this call is what empties the topic list.
  priKeywordChosen();
}

void HelpWindow::priKeywordChosen() {
  m_topics->clear();
  const QListWidgetItem* item = m_keywords->currentItem();
  if (item == nullptr) return;
  const HelpKeyword& keyword = m_index[static_cast<std::size_t>(item->data(Qt::UserRole).toInt())];
  for (const std::int32_t nContext : keyword.contexts) {
    // Not checked for null: the numbers in m_index were taken from the topics of this same m_file.
    // Changing one without the other would break that.
    const HelpTopic* topic = helpfile_Find(m_file, nContext);
    auto* line = new QListWidgetItem(winansi_ToQString(topic->sTitle), m_topics);
    line->setData(Qt::UserRole, nContext);
  }
  // Choosing the first topic lets Display work at once.
  m_topics->setCurrentRow(0);
}

void HelpWindow::priDisplay() {
  const QListWidgetItem* item = m_topics->currentItem();
  if (item != nullptr) (void)pubShowTopic(item->data(Qt::UserRole).toInt());
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
  // F1 inside the help explains the help itself. Esc puts away an open search pane first; with
  // none open it goes on to the base class like other keys.
  if (event->key() == Qt::Key_F1) {
    pubShowHelpOnHelp();
  } else if (event->key() == Qt::Key_Escape && pubSearchShown()) {
    m_search->hide();
  } else {
    QWidget::keyPressEvent(event);
  }
}

// The pop-up has no parent and deletes itself on closing, so it has to be created with new, and
// its pointer must not be used after it closes.
HelpPopup::HelpPopup(const HelpTopic& topic, std::function<void(std::int32_t)> onJump)
    : QFrame(nullptr, Qt::Popup), m_nContext(topic.nContext), m_onJump(std::move(onJump)) {
  setObjectName("frmHelpPopup");
  setAttribute(Qt::WA_DeleteOnClose);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setAutoFillBackground(true);
  m_text = new QLabel(this);
  m_text->setObjectName("lblPopupText");
  m_text->setWordWrap(true);
  m_text->setTextFormat(Qt::RichText);
  m_text->setText("<p><b>" + winansi_ToQString(topic.sTitle).toHtmlEscaped() + "</b></p>" +
                  helpfile_BodyHtml(topic));
  m_text->setFixedWidth(kPopupWidth);
  connect(m_text, &QLabel::linkActivated, this, [this](const QString& link) {
    const std::int32_t nContext = prinJumpTarget(QUrl(link));
    // The pop-up goes away before the jump is followed. Deletion waits for the event loop, so
    // m_onJump can still be called here; it may be empty, hence the test.
    close();
    if (nContext != HelpWindow::kNoTopic && m_onJump) m_onJump(nContext);
  });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 6, 8, 6);
  layout->addWidget(m_text);
}

void HelpPopup::pubShowNear(QPoint globalPos) {
  // The size has to be settled first, as the placing below uses width() and height().
  adjustSize();
  const QScreen* screen = QGuiApplication::screenAt(globalPos);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(globalPos, size());
  QPoint at = globalPos + QPoint(8, 8);
  // Shifts the pop-up back onto the screen: with an area from 0 to 1919 and a width of 380, a wish
  // for x 1908 becomes 1539. The inner max keeps the upper limit from falling below the lower one,
  // which std::clamp does not allow, when the pop-up is wider than the area.
  at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
  at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
  move(at);
  show();
}

void HelpPopup::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
  } else {
    QFrame::keyPressEvent(event);
  }
}

// A Qt::Popup window also receives presses made outside it, so a click elsewhere closes it too.
void HelpPopup::mousePressEvent(QMouseEvent*) {
  close();
}
