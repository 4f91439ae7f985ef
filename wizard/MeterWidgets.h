#pragma once
// The two drawn parts of the progress display: the meter bar, which inverts the meter
// line beneath it, and the ship's trail of red dots on the window.

#include <QPoint>
#include <QWidget>
#include <vector>

// A filled rectangle drawn in invert mode: where it covers the meter line, the line's
// colours show inverted.
class MeterBar : public QWidget {
  Q_OBJECT

 public:
  explicit MeterBar(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The dots the ship leaves, drawn over the window below its controls. Window
// coordinates; the widget covers the window's whole client area.
class ShipTrail : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRadius = 2;

  explicit ShipTrail(QWidget* window);
  void addDot(QPoint centre);
  void erase();
  [[nodiscard]] const std::vector<QPoint>& dots() const { return m_dots; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Qt repaints from what is kept, so the dots of the current lap are remembered.
  std::vector<QPoint> m_dots;
};
