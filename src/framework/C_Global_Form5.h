#pragma once
// The common frame of every window: caption, centred on the screen, and the white toolbar strip at
// the top that the descendants fill with their buttons. Content goes below it, in the form's
// vertical layout.

#include <QFrame>
#include <QMenu>

#include "platform/ui/form.h"

class TF_Global_Form5 : public nexor::ui::Form {
  Q_OBJECT
 public:
  explicit TF_Global_Form5(QWidget* parent = nullptr, const QString& name = "F_Global_Form5");

  QFrame* Panel_ToolBar;
  QFrame* Panel_TopToolBar;
  QFrame* ToolBar1;
  QFrame* Panel_Separator_1;
  QFrame* Bevel_Panel;

 protected:
  void showEvent(QShowEvent* event) override;
};

// A toolbar divider.
QFrame* Divisor(QWidget* parent, const QString& name = {});

// Gives `control` the context menu `menu`: it pops up on a right click, in place of any menu given
// before, and the shortcuts of its items work while the focus is inside `control` (a menu of the
// whole form: pass the form).
void AssociaMenu(QWidget* control, QMenu* menu);
