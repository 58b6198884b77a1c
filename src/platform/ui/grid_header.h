#pragma once
// The column titles of a grid view: as tall as the tallest of the headers it is shown beside (the
// frozen parts of one grid), at least a set height, and with a filter button on the columns the
// user may filter, shown under the mouse and, lit, while a filter is on.

#include <QHeaderView>
#include <QPointer>
#include <functional>
#include <vector>

namespace nexor::ui {

class GridHeader : public QHeaderView {
  Q_OBJECT
 public:
  explicit GridHeader(QWidget* parent = nullptr);

  // Headers shown side by side keep one height.
  static void keepInStep(const std::vector<GridHeader*>& headers);
  void setMinimumHeight(int height);
  // Captions changed or columns were shown or hidden: the headers beside it take the new height.
  void captionsChanged();

  std::function<bool(int logical)> filterable;
  std::function<bool(int logical)> filtering;
  // The filter button's area of a section, in the header's coordinates.
  QRect filterButtonRect(int logical) const;

  QSize sizeHint() const override;

 signals:
  void filterButtonClicked(int logical, const QPoint& globalPos);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  int ownHeight() const;

  std::vector<QPointer<GridHeader>> siblings_;  // they may go first when the grid is destroyed
  int minimumHeight_ = 0;
  bool pressedFilter_ = false;
  int hovered_ = -1;
};

}  // namespace nexor::ui
