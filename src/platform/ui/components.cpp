#include "platform/ui/components.h"

#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "platform/ui/buttons.h"
#include "platform/ui/page_control.h"

namespace nexor::ui {
namespace {

QBoxLayout* boxLayout(QWidget* owner, Qt::Orientation orientation) {
  auto* layout = orientation == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(owner))
                                               : static_cast<QBoxLayout*>(new QVBoxLayout(owner));
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  return layout;
}

template <class B>
void decorate(B* b, const QString& hint, const QString& shortcut) {
  if (!hint.isEmpty()) b->setToolTip(hint);
  if (!shortcut.isEmpty()) b->setShortcut(QKeySequence(shortcut));
}

bool typedInto(const QWidget* widget) {
  return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
         qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

// A caption laid out just before an input names it, so messages about the input can say what the
// person reads there. Captions with '&' are left alone: a buddy would turn the '&' into a shortcut.
void nameByPrecedingLabel(QLayout& layout, QWidget* input) {
  if (!typedInto(input) || layout.count() == 0) return;
  auto* label = qobject_cast<QLabel*>(layout.itemAt(layout.count() - 1)->widget());
  if (label && !label->buddy() && !label->text().contains('&')) label->setBuddy(input);
}

}  // namespace

QWidget* place(QWidget* widget, const QString& name) {
  if (!name.isEmpty()) widget->setObjectName(name);
  QWidget* parent = widget->parentWidget();
  if (parent && parent->layout() && !qobject_cast<PageControl*>(parent)) {
    QLayout* layout = parent->layout();
    nameByPrecedingLabel(*layout, widget);
    layout->addWidget(widget);
  }
  return widget;
}

QFrame* panel(QWidget* parent, const QString& name, Qt::Orientation orientation) {
  auto* frame = new QFrame(parent);
  place(frame, name);
  boxLayout(frame, orientation);
  return frame;
}

QFrame* toolbar(QWidget* parent, const QString& name) {
  QFrame* bar = panel(parent, name, Qt::Horizontal);
  bar->layout()->setAlignment(Qt::AlignLeft);
  bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return bar;
}

QGroupBox* groupBox(QWidget* parent, const QString& name, const QString& caption, Qt::Orientation orientation) {
  auto* box = new QGroupBox(caption, parent);
  place(box, name);
  boxLayout(box, orientation);
  return box;
}

Button* button(QWidget* parent, const QString& name, const QString& caption, const QString& hint,
               const QString& shortcut) {
  auto* b = new Button(parent, name, caption);
  place(b, name);
  decorate(b, hint, shortcut);
  return b;
}

SpeedButton* speedButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint,
                         const QString& shortcut) {
  auto* b = new SpeedButton(parent, name, caption);
  place(b, name);
  decorate(b, hint, shortcut);
  return b;
}

MenuItem* menuItem(QMenu* menu, const QString& name, const QString& caption, const QString& shortcut) {
  auto* item = new MenuItem(menu, name, caption);
  if (!shortcut.isEmpty()) item->setShortcut(QKeySequence(shortcut));
  menu->addAction(item);
  return item;
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption) {
  auto* l = new QLabel(caption, parent);
  place(l, name);
  return l;
}

QLineEdit* edit(QWidget* parent, const QString& name, int maxLength) {
  auto* e = new QLineEdit(parent);
  place(e, name);
  if (maxLength > 0) e->setMaxLength(maxLength);
  return e;
}

QPlainTextEdit* memo(QWidget* parent, const QString& name) {
  auto* m = new QPlainTextEdit(parent);
  place(m, name);
  m->setTabChangesFocus(true);
  return m;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption) {
  auto* c = new QCheckBox(caption, parent);
  place(c, name);
  return c;
}

QRadioButton* radioButton(QWidget* parent, const QString& name, const QString& caption) {
  auto* r = new QRadioButton(caption, parent);
  place(r, name);
  return r;
}

QComboBox* comboBox(QWidget* parent, const QString& name, const QStringList& items, bool editable) {
  auto* c = new QComboBox(parent);
  place(c, name);
  c->setEditable(editable);
  c->addItems(items);
  return c;
}

PageControl* pageControl(QWidget* parent, const QString& name) {
  auto* p = new PageControl(parent, name);
  place(p, name);
  return p;
}

QWidget* tabSheet(PageControl* pages, const QString& name, const QString& caption) {
  return pages->addPage(name, caption);
}

bool visibleFlag(const QWidget* widget) {
  if (!widget) return false;
  if (widget->isWindow() || !widget->parentWidget()) return widget->isVisible();
  return widget->isVisibleTo(widget->parentWidget());
}

bool enabledFlag(const QWidget* widget) { return widget && !widget->testAttribute(Qt::WA_ForceDisabled); }

}  // namespace nexor::ui
