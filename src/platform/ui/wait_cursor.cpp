#include "platform/ui/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace nexor::ui {

WaitCursor::WaitCursor(CursorKind kind) : active_(qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
  if (active_)
    QGuiApplication::setOverrideCursor(QCursor(kind == CursorKind::DatabaseWait ? Qt::BusyCursor : Qt::WaitCursor));
}

WaitCursor::~WaitCursor() {
  if (active_) QGuiApplication::restoreOverrideCursor();
}

}  // namespace nexor::ui
