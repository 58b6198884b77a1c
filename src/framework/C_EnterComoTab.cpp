#include "framework/C_EnterComoTab.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/ui/banded_view.h"
#include "platform/ui/form.h"
#include "platform/ui/grid_view.h"

namespace {

// The grid or memo the focus is in: a cell editor belongs to its grid, a memo's viewport to its memo.
template <class T>
T* dentroDe(QWidget* foco, const QWidget* form) {
  for (QWidget* w = foco; w && w != form; w = w->parentWidget()) {
    if (auto* achado = qobject_cast<T*>(w)) return achado;
  }
  return nullptr;
}

}  // namespace

void EnterComoTab(nexor::ui::Form& Form, QChar& Key, TEnterNoMemo NoMemo) {
  if (Key != QChar('\r')) return;
  QWidget* foco = QApplication::focusWidget();
  if (!foco || foco->window() != &Form) foco = Form.activeControl();
  if (auto* grade = dentroDe<nexor::ui::GridView>(foco, &Form)) {
    grade->moveToNextColumn(false);
    return;
  }
  // A banded grid that walks its cells on Enter keeps the key.
  if (auto* grade = dentroDe<nexor::ui::BandedView>(foco, &Form); grade && grade->enterMovesToNextCell()) return;
  const bool memo = dentroDe<QPlainTextEdit>(foco, &Form) || dentroDe<QTextEdit>(foco, &Form);
  if (memo && NoMemo == TEnterNoMemo::QuebraLinha) return;
  Key = QChar(0);
  Form.selectNext(true);
}
