#pragma once
// A most number of characters for a multi-line edit, as a single-line edit has: typing stops at the
// limit and pasted text is cut to it.

class QPlainTextEdit;

namespace nexor::ui {

void setMaxLength(QPlainTextEdit* memo, int maxCharacters);

}  // namespace nexor::ui
