#include "platform/ui/text_limit.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace nexor::ui {

void setMaxLength(QPlainTextEdit* memo, int maxCharacters) {
  QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxCharacters] {
    const QString text = memo->toPlainText();
    if (text.size() <= maxCharacters) return;
    // What went over the limit is taken off where it was typed or pasted, not at the end.
    QTextCursor cursor = memo->textCursor();
    const int excess = static_cast<int>(text.size()) - maxCharacters;
    const int end = cursor.position();
    const int start = end - excess >= 0 ? end - excess : 0;
    cursor.setPosition(start);
    cursor.setPosition(start + excess, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    memo->setTextCursor(cursor);
  });
}

}  // namespace nexor::ui
