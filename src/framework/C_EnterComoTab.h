#pragma once
// Enter as Tab, the key-press rule of the base forms: Enter moves the focus to the next control in
// tab order (disabled and hidden controls are skipped; from the last control it wraps to the first).
// In a data grid it moves the grid's selected column one to the right, from the last column to the
// first, and the grid still gets the key; a banded grid that walks its cells on Enter keeps the
// key to itself. In a memo it starts a new line where the form allows it.

#include <QChar>

namespace nexor::ui {
class Form;
}

enum class TEnterNoMemo { QuebraLinha, MudaFoco };

// For the form's key-press handler: swallows the key (`Key` := 0) when it moved the focus.
void EnterComoTab(nexor::ui::Form& Form, QChar& Key, TEnterNoMemo NoMemo);
