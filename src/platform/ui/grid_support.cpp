#include "platform/ui/grid_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QTimer>
#include <algorithm>

#include "platform/db/field.h"
#include "platform/db/format.h"
#include "platform/ui/dataset_model.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

namespace nexor::ui {

std::vector<int> allRows(const db::Dataset& dataset) {
  // Every row, the one being inserted too: the rows are indexed with it, and its blank cells count
  // for nothing.
  std::vector<int> rows(dataset.active() ? dataset.rowCount() : 0);
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int>(i);
  return rows;
}

std::optional<double> summarize(const db::Dataset& dataset, const Summary& summary, const std::vector<int>& rows) {
  const db::Field* field = dataset.findField(summary.fieldName);
  if (!field) return std::nullopt;
  double total = 0;
  int count = 0;
  std::optional<double> low, high;
  for (int row : rows) {
    db::Value v = dataset.valueAt(row, *field);
    if (v.isNull()) continue;
    ++count;
    if (summary.kind == SummaryKind::Count) continue;
    double x = v.toFloat();
    total += x;
    low = low ? std::min(*low, x) : x;
    high = high ? std::max(*high, x) : x;
  }
  switch (summary.kind) {
    case SummaryKind::Count:
      return count;
    case SummaryKind::Sum:
      return count ? std::optional<double>(total) : std::nullopt;
    case SummaryKind::Average:
      return count ? std::optional<double>(total / count) : std::nullopt;
    case SummaryKind::Min:
      return low;
    case SummaryKind::Max:
      return high;
  }
  return std::nullopt;
}

QString summaryText(const db::Dataset& dataset, const Summary& summary, const std::vector<int>& rows) {
  std::optional<double> value = summarize(dataset, summary, rows);
  QString text;
  if (value) {
    std::string mask = summary.format;
    if (mask.empty()) {
      if (const db::Field* field = dataset.findField(summary.fieldName)) mask = field->displayFormat();
    }
    text = QString::fromStdString(db::formatFloat(mask, *value));
  }
  if (summary.onGetText) summary.onGetText(value, text);
  return text;
}

const Summary* summaryUnder(const std::vector<Summary>& summaries, std::string_view column) {
  for (const Summary& s : summaries) {
    if (sameField(s.shownUnder(), column)) return &s;
  }
  return nullptr;
}

QString SummaryTexts::text(const db::Dataset* dataset, const std::vector<Summary>& summaries, std::string_view column,
                           const std::function<std::vector<int>()>& rows) {
  const Summary* summary = summaryUnder(summaries, column);
  if (!summary || !dataset || !dataset->active()) return {};
  if (texts_.empty()) {
    const std::vector<int> summed = rows();
    for (const Summary& s : summaries) texts_.emplace_back(s.shownUnder(), summaryText(*dataset, s, summed));
  }
  for (const auto& [under, text] : texts_) {
    if (sameField(under, column)) return text;
  }
  return {};
}

bool validateModelEdit(db::Dataset* dataset, int record, const CellValidator& validator, const std::string& fieldName,
                       const QString& text) {
  if (!validator) return true;
  if (dataset && record >= 0 && dataset->currentRow() != record) {
    // Leaving a row posts it; a refused post keeps the edit out as well.
    if (!runGuarded([&] { dataset->setRecNo(record + 1); }) || dataset->currentRow() != record) return false;
  }
  bool ok = false;
  QString error;
  // A validator that fails has told its failure already.
  if (!runGuarded([&] { ok = validator(fieldName, text, error); })) return false;
  if (!ok && !error.isEmpty()) messageDlg(error.toStdString(), MessageKind::Error, buttons::Ok);
  return ok;
}

GridDelegate::GridDelegate(QObject* parent, CellOf cellOf, Commit commit)
    : QStyledItemDelegate(parent), cellOf_(std::move(cellOf)), commit_(std::move(commit)) {}

QRect GridDelegate::buttonRect(const QRect& cell) {
  const int side = std::min(cell.height(), 20);
  return QRect(cell.right() - side + 1, cell.top(), side, cell.height());
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (!hasButton || !hasButton(index)) return QStyledItemDelegate::paint(painter, option, index);
  QStyleOptionViewItem text = option;
  text.rect.setRight(buttonRect(option.rect).left() - 1);
  QStyledItemDelegate::paint(painter, text, index);
  QStyleOptionButton button;
  button.rect = buttonRect(option.rect);
  button.text = QStringLiteral("…");
  button.state =
      option.state & QStyle::State_Enabled ? QStyle::State_Enabled | QStyle::State_Raised : QStyle::State_None;
  const QWidget* widget = option.widget;
  (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
  if (event->type() == QEvent::MouseButtonPress && hasButton && onButton && hasButton(index) &&
      buttonRect(option.rect).contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
    onButton(index);
    return true;
  }
  if (event->type() == QEvent::MouseButtonRelease && isHyperlink && onHyperlink && isHyperlink(index)) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint())) {
      onHyperlink(index);
      return true;
    }
  }
  return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const bool link = isHyperlink && isHyperlink(index);
  if (link) {
    option->font.setUnderline(true);
    option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Link));
  }
  if (!onCellStyle) return;
  CellContext cell = cellOf_(index);
  if (cell.row < 0) return;
  cell.selected = option->state & QStyle::State_Selected;
  cell.focused = option->state & QStyle::State_HasFocus;
  CellStyle style;
  onCellStyle(cell, style);
  if (style.background) {
    option->backgroundBrush = *style.background;
    if (cell.selected) option->palette.setColor(QPalette::Highlight, *style.background);
  }
  // A link keeps its colour on an unselected row whatever the row's text colour.
  if (style.text) {
    if (!link || cell.selected) option->palette.setColor(QPalette::Text, *style.text);
    option->palette.setColor(QPalette::HighlightedText, *style.text);
  }
  if (style.bold) option->font.setBold(*style.bold);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  if (editor) editor->setProperty("nexorIndex", QVariant::fromValue(QPersistentModelIndex(index)));
  return editor;
}

bool GridDelegate::tryCommit(QWidget* editor) const {
  const auto index = editor->property("nexorIndex").value<QPersistentModelIndex>();
  if (!index.isValid()) return true;
  QString text;
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    text = line->text();
  } else {
    text = editor->property(editor->metaObject()->userProperty().name()).toString();
  }
  QString error;
  if (commit_(index, text, error)) return true;
  if (!error.isEmpty()) {
    // The message box takes the focus from the editor; that must not count as leaving it.
    refusing_ = true;
    messageDlg(error.toStdString(), MessageKind::Error, buttons::Ok);
    refusing_ = false;
  }
  return false;
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const {
  // Editors normally commit in eventFilter; this covers the view closing an editor by itself.
  if (!refusing_) tryCommit(editor);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<QWidget*>(object);
  if (!editor) return QStyledItemDelegate::eventFilter(object, event);
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
      if (!tryCommit(editor)) return true;
      editor->setProperty("nexorIndex", QVariant());
      emit closeEditor(editor, key == Qt::Key_Backtab ? EditPreviousItem : key == Qt::Key_Tab ? EditNextItem : NoHint);
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The view moves on as for Enter outside an editor.
        QKeyEvent again(QEvent::KeyPress, key, Qt::NoModifier);
        if (QWidget* view = editor->parentWidget() ? editor->parentWidget()->parentWidget() : nullptr) {
          QCoreApplication::sendEvent(view, &again);
        }
      }
      return true;
    }
  }
  if (event->type() == QEvent::FocusOut && !refusing_) {
    if (!editor->property("nexorIndex").isValid()) return false;
    if (!tryCommit(editor)) {
      QTimer::singleShot(0, editor, [editor] { editor->setFocus(); });
      return true;
    }
    editor->setProperty("nexorIndex", QVariant());
    emit closeEditor(editor, NoHint);
    return true;
  }
  if (event->type() == QEvent::FocusOut && refusing_) return true;
  return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace nexor::ui
