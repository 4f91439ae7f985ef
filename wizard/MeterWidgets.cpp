/*
 * Paints two mouse-transparent overlays: one inverts whatever lies beneath it, the other redraws
 * its kept dots whenever Qt repaints.
 */
#include "wizard/MeterWidgets.h"

#include <QPainter>

MeterBar::MeterBar(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MeterBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setCompositionMode(QPainter::RasterOp_NotDestination);
  painter.fillRect(rect(), Qt::white);
}

ShipTrail::ShipTrail(QWidget* window) : QWidget(window) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(window->rect());
}

void ShipTrail::addDot(QPoint centre) {
  m_dots.push_back(centre);
  // With kRadius 2 this is a 7 x 7 rectangle reaching 3 pixels from the centre on both sides, one
  // more than the radius, for the outline and its antialiased edge.
  update(QRect(centre - QPoint(kRadius + 1, kRadius + 1), QSize(2 * kRadius + 3, 2 * kRadius + 3)));
}

void ShipTrail::erase() {
  m_dots.clear();
  update();
}

void ShipTrail::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::red);
  painter.setBrush(Qt::red);
  for (const QPoint& centre : m_dots) painter.drawEllipse(centre, kRadius, kRadius);
}
