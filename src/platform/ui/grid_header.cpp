#include "platform/ui/grid_header.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

namespace nexor::ui {

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsClickable(true);
  setDefaultAlignment(Qt::AlignCenter | Qt::AlignVCenter);
  setStretchLastSection(false);
}

void GridHeader::keepInStep(const std::vector<GridHeader*>& headers) {
  for (GridHeader* h : headers) h->siblings_.assign(headers.begin(), headers.end());
}

void GridHeader::setMinimumHeight(int height) {
  minimumHeight_ = height;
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
  QHeaderView::paintSection(painter, rect, logical);
  if (!filterable || !filterable(logical)) return;
  const int side = std::min(14, rect.height() - 2);
  QStyleOption arrow;
  arrow.initFrom(this);
  arrow.rect = QRect(rect.right() - 1 - side, rect.top() + (rect.height() - side) / 2, side, side);
  painter->save();
  if (filtering && filtering(logical)) painter->fillRect(arrow.rect, palette().highlight());
  style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, this);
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

void GridHeader::mouseReleaseEvent(QMouseEvent* event) {
  if (pressedFilter_) {
    pressedFilter_ = false;
    return;
  }
  QHeaderView::mouseReleaseEvent(event);
}

}  // namespace nexor::ui
