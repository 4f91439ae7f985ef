#pragma once
// Whether a window looks finished: every visible label, button, check box, frame title and
// field shows its whole text, no two buttons overlap or touch, and nothing sticks out of
// the widget that holds it or out of the window. Each fault is one readable line naming
// the widget and the pixels missing. Header only: the wizard's and the card's tests use
// it, and the two programs share no code.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>
#include <functional>
#include <vector>

namespace layoutcheck {

inline QString priName(const QWidget* widget) {
  return widget->objectName().isEmpty() ? QString(widget->metaObject()->className())
                                        : widget->objectName();
}

inline QRect priInWindow(const QWidget* widget, const QWidget* window) {
  return {widget->mapTo(window, QPoint(0, 0)), widget->size()};
}

inline void priShort(QStringList& faults, const QWidget* widget, const char* sWhat, int nNeeded,
                     int nRoom) {
  if (nNeeded <= nRoom) return;
  faults << QString("%1: %2 needs %3 px, has %4 (short by %5)")
                .arg(priName(widget), sWhat)
                .arg(nNeeded)
                .arg(nRoom)
                .arg(nNeeded - nRoom);
}

// Widgets inside composite controls (a combo box's own line edit, a list's viewport) are
// that control's business.
inline bool pritfOwnPart(const QWidget* widget, const QWidget* window) {
  for (const QWidget* up = widget->parentWidget(); up != nullptr && up != window;
       up = up->parentWidget()) {
    if (qobject_cast<const QComboBox*>(up) != nullptr ||
        qobject_cast<const QAbstractScrollArea*>(up) != nullptr ||
        qobject_cast<const QAbstractSpinBox*>(up) != nullptr) {
      return true;
    }
  }
  return false;
}

inline void priCheckLabel(const QLabel* label, QStringList& faults) {
  if (label->text().isEmpty() || !label->pixmap().isNull()) return;
  const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                    -label->margin(), -label->margin());
  if (label->wordWrap()) {
    priShort(faults, label, "wrapped text height", label->heightForWidth(label->width()),
             label->height());
    return;
  }
  // A label shows "&" as a mnemonic only when it has a buddy to jump to.
  const int nFlags = label->buddy() != nullptr ? Qt::TextShowMnemonic : 0;
  const QSize text = QFontMetrics(label->font()).size(nFlags, label->text());
  priShort(faults, label, "text width", text.width(), room.width());
  priShort(faults, label, "text height", text.height(), room.height());
}

// A push button's text stays clear of its bevel by two pixels on either side.
inline void priCheckButton(const QAbstractButton* button, QStringList& faults) {
  if (const auto* check = qobject_cast<const QCheckBox*>(button)) {
    priShort(faults, check, "check box width", check->sizeHint().width(), check->width());
    return;
  }
  const int nFrame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
  const QSize text = QFontMetrics(button->font()).size(Qt::TextShowMnemonic, button->text());
  const int nIcon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
  priShort(faults, button, "button text width", text.width() + nIcon,
           button->width() - 2 * (nFrame + 2));
  priShort(faults, button, "button text height", text.height(), button->height() - 2 * nFrame);
}

// One line of the field's font fits the field's text area.
inline void priCheckField(const QWidget* field, QStringList& faults) {
  const int nLine = QFontMetrics(field->font()).height();
  if (const auto* combo = qobject_cast<const QComboBox*>(field)) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    const QRect edit = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, combo);
    priShort(faults, field, "text line height", nLine, edit.height());
  } else if (const auto* area = qobject_cast<const QAbstractScrollArea*>(field)) {
    priShort(faults, field, "text line height", nLine, area->viewport()->height());
  } else {
    const int nFrame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
    priShort(faults, field, "text line height", nLine, field->height() - 2 * nFrame);
  }
}

inline void priCheckHeader(const QHeaderView* header, QStringList& faults) {
  const QFontMetrics metrics(header->font());
  for (int i = 0; i < header->count(); ++i) {
    const QString title = header->model()->headerData(i, header->orientation()).toString();
    priShort(faults, header, qPrintable("column title " + title),
             metrics.horizontalAdvance(title) + 8, header->sectionSize(i));
  }
  priShort(faults, header, "header height", metrics.height(), header->height());
}

inline void priCheckTitle(const QGroupBox* frame, QStringList& faults) {
  const int nTitle = QFontMetrics(frame->font()).horizontalAdvance(frame->title());
  priShort(faults, frame, "frame title width", nTitle + 16, frame->width());
}

inline void priCheckInside(const QWidget* widget, const QWidget* window, QStringList& faults) {
  const QRect inWindow = priInWindow(widget, window);
  if (!window->rect().contains(inWindow)) {
    const QRect over = inWindow.united(window->rect());
    faults << QString("%1: outside the window by %2 px across, %3 px down")
                  .arg(priName(widget))
                  .arg(over.width() - window->width())
                  .arg(over.height() - window->height());
  }
  const QWidget* parent = widget->parentWidget();
  if (parent != window && !parent->rect().contains(widget->geometry())) {
    faults << QString("%1: cut off by %2").arg(priName(widget), priName(parent));
  }
}

// Every fault of the window as it is now (shown or not: what would show counts).
inline QStringList faults(const QWidget* window) {
  QStringList found;
  std::vector<std::pair<const QWidget*, QRect>> buttons;
  for (const QWidget* widget : window->findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(window) || widget->isWindow() || pritfOwnPart(widget, window)) {
      continue;
    }
    bool tfChecked = true;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      priCheckLabel(label, found);
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
      priCheckButton(button, found);
      buttons.emplace_back(button, priInWindow(button, window));
    } else if (const auto* header = qobject_cast<const QHeaderView*>(widget)) {
      priCheckHeader(header, found);
    } else if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) {
      priCheckTitle(frame, found);
    } else if (qobject_cast<const QComboBox*>(widget) != nullptr ||
               qobject_cast<const QLineEdit*>(widget) != nullptr ||
               qobject_cast<const QAbstractScrollArea*>(widget) != nullptr) {
      priCheckField(widget, found);
    } else {
      tfChecked = false;
    }
    if (tfChecked) priCheckInside(widget, window, found);
  }
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    for (std::size_t j = i + 1; j < buttons.size(); ++j) {
      // Grown by one pixel, a button meets any button it touches.
      if (!buttons[i].second.adjusted(-1, -1, 1, 1).intersects(buttons[j].second)) continue;
      found << QString("%1 and %2: buttons overlap or touch")
                   .arg(priName(buttons[i].first), priName(buttons[j].first));
    }
  }
  return found;
}

// Runs check with the application's font at its usual size, then at 1.5 times that size;
// check builds its windows itself, since windows take their sizes when they are built.
inline void atFontScales(const std::function<void(double)>& check) {
  const QFont usual = QApplication::font();
  for (const double scale : {1.0, 1.5}) {
    QFont font = usual;
    font.setPointSizeF(QFontInfo(usual).pointSizeF() * scale);
    QApplication::setFont(font);
    check(scale);
  }
  QApplication::setFont(usual);
}

}  // namespace layoutcheck
