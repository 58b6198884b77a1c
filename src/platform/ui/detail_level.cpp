#include "platform/ui/detail_level.h"

#include <QApplication>
#include <QStyle>
#include <numeric>

namespace nexor::ui {

DetailLevel::DetailLevel() { model_.setReadOnly(true); }

DetailColumn& DetailLevel::addColumn(const std::string& fieldName, const QString& caption, int width) {
  columns_.push_back(DetailColumn{fieldName, caption, width > 0 ? width : 80, true});
  syncColumns();
  return columns_.back();
}

DetailColumn* DetailLevel::column(std::string_view fieldName) {
  for (DetailColumn& c : columns_) {
    if (sameField(c.fieldName, fieldName)) return &c;
  }
  return nullptr;
}

void DetailLevel::syncColumns() {
  std::vector<std::string> names;
  for (const DetailColumn& c : columns_) names.push_back(c.fieldName);
  model_.setColumns(names);
  for (const DetailColumn& c : columns_) {
    if (!c.caption.isEmpty()) model_.setColumnCaption(c.fieldName, c.caption);
  }
}

int DetailLevel::contentWidth() const {
  return std::accumulate(columns_.begin(), columns_.end(), 0,
                         [](int sum, const DetailColumn& c) { return sum + (c.visible ? c.width : 0); });
}

void DetailLevel::paint(QPainter* painter, const QStyleOptionViewItem& option, const RowToPaint& row, int left,
                        const GroupingModel& grouping) const {
  using Kind = GroupingModel::RowKind;
  const QRect line = option.rect;
  const QPalette& palette = option.palette;
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  painter->save();
  painter->setClipRect(line);
  painter->fillRect(line, palette.base());
  int x = left;
  for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
    const DetailColumn& column = columns_[c];
    if (!column.visible) continue;
    const QRect cell(x, line.top(), column.width, line.height());
    x += column.width;
    if (cell.right() < line.left() || cell.left() > line.right()) continue;
    QColor background = palette.color(QPalette::Base);
    QColor text = palette.color(QPalette::Text);
    QFont font = option.font;
    QString shown;
    Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter;
    bool check = false, checked = false;
    if (row.kind == Kind::DetailCaptions) {
      background = palette.color(QPalette::Button);
      text = palette.color(QPalette::ButtonText);
      font.setBold(true);
      shown = model_.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
      alignment = Qt::AlignCenter;
    } else if (row.kind == Kind::DetailFooter) {
      background = palette.color(QPalette::Window);
      font.setBold(true);
      shown = grouping.detailFooterText(row.record, c);
    } else {
      const QModelIndex at = model_.index(model_.rowOfRecord(row.detailRecord), c);
      shown = at.data(Qt::DisplayRole).toString();
      alignment = Qt::Alignment(at.data(Qt::TextAlignmentRole).toInt());
      check = model_.isCheckColumn(c);
      checked = check && model_.isChecked(row.detailRecord, c);
      if (row.selected) {
        background = palette.color(QPalette::Highlight);
        text = palette.color(QPalette::HighlightedText);
      }
      if (onCellStyle) {
        CellContext context;
        context.row = row.detailRecord;
        context.viewRow = row.place;
        context.fieldName = column.fieldName;
        context.value = model_.value(row.detailRecord, c);
        context.selected = row.selected;
        context.focused = row.focused;
        CellStyle cellStyle;
        onCellStyle(context, cellStyle);
        if (cellStyle.background) background = *cellStyle.background;
        if (cellStyle.text) text = *cellStyle.text;
        if (cellStyle.bold) font.setBold(*cellStyle.bold);
      }
    }
    painter->fillRect(cell, background);
    painter->setPen(palette.color(QPalette::Midlight));
    painter->drawRect(cell.adjusted(0, 0, -1, -1));
    if (check) {
      QStyleOptionViewItem box = option;
      box.rect = cell;
      box.state = (option.state & QStyle::State_Enabled) | (checked ? QStyle::State_On : QStyle::State_Off);
      const QRect indicator = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &box, widget);
      box.rect = QRect(cell.center() - indicator.center() + indicator.topLeft(), indicator.size());
      style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
      continue;
    }
    const QRect inside = cell.adjusted(3, 0, -3, 0);
    painter->setFont(font);
    painter->setPen(text);
    painter->drawText(inside, int(alignment), QFontMetrics(font).elidedText(shown, Qt::ElideRight, inside.width()));
  }
  painter->restore();
}

}  // namespace nexor::ui
