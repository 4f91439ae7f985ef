#pragma once
// The help engine's windows: the help window (topics, jumps, Back, the keyword search)
// and the small pop-up window. modHelpUtil drives them; nothing else should.

#include <QFrame>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "wizard/HelpFile.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  void pubSetHelpFile(HelpFile file);
  // False when the file holds no such topic; the window then stays as it was.
  bool pubShowTopic(std::int32_t nContext);
  // Opens the keyword search with the keyword typed in.
  void pubShowSearch(const QString& keyword);
  void pubShowHelpOnHelp();
  // The topic that Contents shows (1 until set).
  void pubSetContentsTopic(std::int32_t nContext) { m_nContents = nContext; }
  bool pubShowContents() { return pubShowTopic(m_nContents); }
  // The topic shown: its context number, kHelpOnHelp, or kNoTopic.
  [[nodiscard]] std::int32_t pubCurrentTopic() const { return m_nCurrent; }
  [[nodiscard]] bool pubSearchShown() const;
  // The topic of an index entry equal to the keyword (letter case ignored) when that
  // entry names exactly one topic; kNoTopic otherwise.
  [[nodiscard]] std::int32_t pubOnlyTopicOf(const std::string& sKeyword) const;

  static constexpr std::int32_t kNoTopic = -1;
  static constexpr std::int32_t kHelpOnHelp = -2;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void priBuild();
  QWidget* priBuildSearch();
  void priShow(std::int32_t nContext, const QString& title, const QString& bodyHtml);
  void priJump(const QUrl& url);
  void priBack();
  void priFilterKeywords(const QString& text);
  void priKeywordChosen();
  void priDisplay();

  HelpFile m_file;
  std::vector<HelpKeyword> m_index;
  std::vector<std::int32_t> m_history;
  std::int32_t m_nCurrent = kNoTopic;
  std::int32_t m_nContents = 1;
  QTextBrowser* m_topic = nullptr;
  QWidget* m_search = nullptr;
  QLineEdit* m_keyword = nullptr;
  QListWidget* m_keywords = nullptr;
  QListWidget* m_topics = nullptr;
  QPushButton* m_back = nullptr;
};

// A topic in a small frameless window near the mouse; any click or Esc closes it, a
// jump in it calls onJump with the context number.
class HelpPopup : public QFrame {
  Q_OBJECT

 public:
  HelpPopup(const HelpTopic& topic, std::function<void(std::int32_t)> onJump);
  void pubShowNear(QPoint globalPos);
  [[nodiscard]] std::int32_t pubContext() const { return m_nContext; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::int32_t m_nContext;
  std::function<void(std::int32_t)> m_onJump;
  QLabel* m_text = nullptr;
};
