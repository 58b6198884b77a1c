#pragma once
// Finding named components and declaring them compactly. Every named component is a child whose
// objectName is its name, so handlers and tests find it by that name.

#include <QObject>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <string>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QWidget;

namespace nexor::ui {

class Button;
class MenuItem;
class PageControl;
class SpeedButton;

// The descendant of `root` named `name` (nullptr when there is none).
template <class T>
T* tryFind(const QObject& root, const QString& name) {
  return root.findChild<T*>(name);
}

// The descendant of `root` named `name`; a missing component is a programming error.
template <class T>
T& find(const QObject& root, const QString& name) {
  if (T* found = tryFind<T>(root, name)) return *found;
  throw std::logic_error("component not found: " + root.objectName().toStdString() + "." + name.toStdString());
}

// Names `widget` and adds it to its parent's layout when the parent has one.
QWidget* place(QWidget* widget, const QString& name);

template <class T, class... Args>
T* make(QWidget* parent, const QString& name, Args&&... args) {
  T* w = new T(std::forward<Args>(args)..., parent);
  place(w, name);
  return w;
}

// A container whose children are laid out in a row (toolbars, button bars) or a column.
QFrame* panel(QWidget* parent, const QString& name, Qt::Orientation orientation = Qt::Vertical);
QFrame* toolbar(QWidget* parent, const QString& name);
QGroupBox* groupBox(QWidget* parent, const QString& name, const QString& caption,
                    Qt::Orientation orientation = Qt::Vertical);

Button* button(QWidget* parent, const QString& name, const QString& caption, const QString& hint = {},
               const QString& shortcut = {});
SpeedButton* speedButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint = {},
                         const QString& shortcut = {});
MenuItem* menuItem(QMenu* menu, const QString& name, const QString& caption, const QString& shortcut = {});

QLabel* label(QWidget* parent, const QString& name, const QString& caption);
QLineEdit* edit(QWidget* parent, const QString& name, int maxLength = 0);
QPlainTextEdit* memo(QWidget* parent, const QString& name);
QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption);
QRadioButton* radioButton(QWidget* parent, const QString& name, const QString& caption);
QComboBox* comboBox(QWidget* parent, const QString& name, const QStringList& items = {}, bool editable = false);
PageControl* pageControl(QWidget* parent, const QString& name);
QWidget* tabSheet(PageControl* pages, const QString& name, const QString& caption);

// The control's own Visible and Enabled flags, whatever its parents' state (QWidget::isVisible and
// isEnabled also answer for the parents).
bool visibleFlag(const QWidget* widget);
bool enabledFlag(const QWidget* widget);

}  // namespace nexor::ui
