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
};

// Computes a summary over `rows` (visible row numbers) of the dataset; nullopt when no row has a
// value (Count gives 0 then).
std::optional<double> summarize(const db::Dataset& dataset, const Summary& summary, const std::vector<int>& rows);
// The summary's text as a footer shows it.
QString summaryText(const db::Dataset& dataset, const Summary& summary, const std::vector<int>& rows);
std::vector<int> allRows(const db::Dataset& dataset);

// A cell as the draw callback sees it.
struct CellContext {
  int row = -1;  // dataset row
  std::string fieldName;
  db::Value value;
  bool selected = false;
  bool focused = false;
};

struct CellStyle {
  std::optional<QColor> text;
  std::optional<QColor> background;
  std::optional<bool> bold;
};

using CellStyleHandler = std::function<void(const CellContext& cell, CellStyle& style)>;
// A cell editor's validation: set `error` (and return false) to refuse `text`.
using CellValidator = std::function<bool(const std::string& fieldName, const QString& text, QString& error)>;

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
