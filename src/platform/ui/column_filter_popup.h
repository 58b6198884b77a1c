#pragma once
// The list a column's filter button drops down: "(Todos)" and the column's values, each ticked
// while the filter lets it through. Every tick applies at once.

#include <QFrame>
#include <QStringList>
#include <functional>

class QListWidget;
class QListWidgetItem;

namespace nexor::ui {

inline constexpr const char* kFilterAll = "(Todos)";
inline constexpr const char* kFilterBlank = "(Vazios)";

class ColumnFilterPopup : public QFrame {
  Q_OBJECT
 public:
  // `chosen` empty: no filter, every value passes.
  ColumnFilterPopup(QWidget* parent, const QStringList& values, const QStringList& chosen);

  // The values now let through; empty for all.
  std::function<void(const QStringList& chosen)> onChange;

  QListWidget* list() const { return list_; }

 private:
  void itemChanged(QListWidgetItem* item);

  QListWidget* list_;
  bool updating_ = false;
};

}  // namespace nexor::ui
