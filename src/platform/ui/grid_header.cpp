#include "platform/ui/grid_header.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <algorithm>

namespace nexor::ui {

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsClickable(true);
  setDefaultAlignment(Qt::AlignCenter | Qt::AlignVCenter);
  setStretchLastSection(false);
  setMouseTracking(true);
}

void GridHeader::keepInStep(const std::vector<GridHeader*>& headers) {
  for (GridHeader* h : headers) h->siblings_.assign(headers.begin(), headers.end());
}

void GridHeader::setMinimumHeight(int height) {
  minimumHeight_ = height;
  // A header made taller than its captions lets long ones run on to a second line.
  const bool wrap = height > QHeaderView::sizeHint().height();
  Qt::Alignment alignment = Qt::AlignCenter;
  if (wrap) alignment |= Qt::Alignment(Qt::TextWordWrap);
  setDefaultAlignment(alignment);
  setTextElideMode(wrap ? Qt::ElideNone : Qt::ElideRight);
  captionsChanged();
}

int GridHeader::ownHeight() const { return std::max(QHeaderView::sizeHint().height(), minimumHeight_); }

QSize GridHeader::sizeHint() const {
  QSize hint = QHeaderView::sizeHint();
  int height = ownHeight();
  for (const GridHeader* h : siblings_) {
    if (h && h != this && !h->isHidden() && h->count() > h->hiddenSectionCount())
      height = std::max(height, h->ownHeight());
  }
  hint.setHeight(height);
  return hint;
}

void GridHeader::captionsChanged() {
  // A taller caption in one header makes its neighbours as tall.
  for (GridHeader* h : siblings_) {
    if (h && h != this) emit h->geometriesChanged();
  }
  emit geometriesChanged();
}

QRect GridHeader::filterButtonRect(int logical) const {
  const int side = std::min(14, height() - 2);
  const int right = sectionViewportPosition(logical) + sectionSize(logical) - 2;
  return QRect(right - side, (height() - side) / 2, side, side);
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const {
  // The button shows under the mouse, and on the columns a filter is on.
  const bool on = filtering && filtering(logical);
  const bool hasButton = filterable && filterable(logical) && (on || logical == hovered_);
  const int side = std::min(14, rect.height() - 2);
  // The caption and the sort mark keep to the left of the button; the header's own drawing
  // leaves the painter clipped.
  painter->save();
  if (hasButton) {
    QStyleOptionHeader plain;
    initStyleOption(&plain);
    plain.rect = rect;
    style()->drawControl(QStyle::CE_HeaderSection, &plain, painter, this);
  }
  QHeaderView::paintSection(painter, hasButton ? rect.adjusted(0, 0, -side - 3, 0) : rect, logical);
  painter->restore();
  if (!hasButton) return;
  const QRect button(rect.right() - 1 - side, rect.top() + (rect.height() - side) / 2, side, side);
  painter->save();
  painter->setClipRect(rect);
  if (on) painter->fillRect(button, palette().highlight());
  // A small triangle pointing down.
  const QPointF centre = QRectF(button).center();
  const qreal half = side / 4.0;
  const QPointF arrow[3] = {centre + QPointF(-half, -half / 2), centre + QPointF(half, -half / 2),
                            centre + QPointF(0, half / 2 + 1)};
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(on ? palette().highlightedText() : palette().buttonText());
  painter->drawPolygon(arrow, 3);
  painter->restore();
}

void GridHeader::mousePressEvent(QMouseEvent* event) {
  const int logical = logicalIndexAt(event->position().toPoint());
  if (logical >= 0 && filterable && filterable(logical) &&
      filterButtonRect(logical).contains(event->position().toPoint())) {
    // The button is no title click: it sorts nothing.
    pressedFilter_ = true;
    emit filterButtonClicked(logical, event->globalPosition().toPoint());
    return;
  }
  QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent* event) {
  const int logical = logicalIndexAt(event->position().toPoint());
  if (logical != hovered_) {
    hovered_ = logical;
    viewport()->update();
  }
  QHeaderView::mouseMoveEvent(event);
}

void GridHeader::leaveEvent(QEvent* event) {
  hovered_ = -1;
  viewport()->update();
  QHeaderView::leaveEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event) {
  if (pressedFilter_) {
    pressedFilter_ = false;
    return;
  }
  QHeaderView::mouseReleaseEvent(event);
}

}  // namespace nexor::ui
