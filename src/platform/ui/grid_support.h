#pragma once
// What the table view and the banded view share: column settings, footer summaries, cell styles
// from a draw callback, and the delegate that keeps a refused value in its editor.

#include <QColor>
#include <QFont>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/dataset.h"

namespace nexor::ui {

enum class SummaryKind { Sum, Count, Average, Min, Max };

struct Summary {
  std::string fieldName;
  SummaryKind kind = SummaryKind::Sum;
  std::string format;  // formatFloat mask; empty: the field's display format
  // The column the text shows under; empty: the summarized field's own.
  std::string column = {};
  // Last say on the text (the original's OnGetText); `value` is empty when no row has one.
  std::function<void(std::optional<double> value, QString& text)> onGetText = {};

  const std::string& shownUnder() const { return column.empty() ? fieldName : column; }
};

// Computes a summary over `rows` (visible row numbers) of the dataset; nullopt when no row has a
// value (Count gives 0 then).
std::optional<double> summarize(const db::Dataset& dataset, const Summary& summary, const std::vector<int>& rows);
// The summary's text as a footer shows it.
QString summaryText(const db::Dataset& dataset, const Summary& summary, const std::vector<int>& rows);
std::vector<int> allRows(const db::Dataset& dataset);
// The summary shown under `column`, nullptr when none is.
const Summary* summaryUnder(const std::vector<Summary>& summaries, std::string_view column);

// Footer texts over a set of rows, worked out once per change of the rows rather than at every
// paint.
class SummaryTexts {
 public:
  void invalidate() { texts_.clear(); }
  // `rows` gives the rows summed; it is called only when the texts are stale.
  QString text(const db::Dataset* dataset, const std::vector<Summary>& summaries, std::string_view column,
               const std::function<std::vector<int>()>& rows);

 private:
  std::vector<std::pair<std::string, QString>> texts_;
};

// A cell as the draw callback sees it.
struct CellContext {
  int row = -1;  // dataset row
  std::string fieldName;
  db::Value value;
  bool selected = false;
  bool focused = false;
  int viewRow = -1;  // place of the row among the rows of its level, as the view orders them
};

struct CellStyle {
  std::optional<QColor> text;
  std::optional<QColor> background;
  std::optional<bool> bold;
};

using CellStyleHandler = std::function<void(const CellContext& cell, CellStyle& style)>;
// A cell editor's validation: set `error` (and return false) to refuse `text`.
using CellValidator = std::function<bool(const std::string& fieldName, const QString& text, QString& error)>;

// A user's edit that comes through the model (a tick): the dataset goes to `record` first, so
// that the validator reads the row being edited; a refusal with a text shows it. True when the
// edit may be written.
bool validateModelEdit(db::Dataset* dataset, int record, const CellValidator& validator, const std::string& fieldName,
                       const QString& text);

// Paints cells with the draw callback's colours and commits editors through `commit`; a refused
// value shows its message once and keeps the editor open.
class GridDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  // `cellOf` maps a view index to the dataset row and field (row -1 for rows that are not data).
  using CellOf = std::function<CellContext(const QModelIndex& index)>;
  // Writes the editor's text; false with the message when refused.
  using Commit = std::function<bool(const QModelIndex& index, const QString& text, QString& error)>;

  GridDelegate(QObject* parent, CellOf cellOf, Commit commit);

  CellStyleHandler onCellStyle;
  // Cells with a button at their right (the original's button editors): a click on it runs
  // onButton instead of starting an edit.
  std::function<bool(const QModelIndex& index)> hasButton;
  std::function<void(const QModelIndex& index)> onButton;
  // Cells that read as links: a click on one runs onHyperlink (a single click, no edit).
  std::function<bool(const QModelIndex& index)> isHyperlink;
  std::function<void(const QModelIndex& index)> onHyperlink;
  static QRect buttonRect(const QRect& cell);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  // Public so that what a cell is painted with can be read without painting it.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  bool tryCommit(QWidget* editor) const;

  CellOf cellOf_;
  Commit commit_;
  mutable bool refusing_ = false;
};

}  // namespace nexor::ui
