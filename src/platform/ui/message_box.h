#pragma once
// The Qt box a question is shown in, apart from showing it, so that its keys can be checked.

#include "platform/ui/messages.h"

class QMessageBox;

namespace nexor::ui {

// Icon, title, text and the Portuguese buttons; Enter presses the first button, Esc the one that
// changes nothing.
void prepareMessageBox(QMessageBox& box, const Question& question);

}  // namespace nexor::ui
