#pragma once
// Day numbers and the dates of Qt's date editors.

#include <QDate>

#include "platform/db/datetime.h"

namespace nexor::ui {

// The calendar day of a day number (its time is dropped).
QDate toQDate(db::DateTime date);
// Midnight of the day.
db::DateTime fromQDate(const QDate& date);

}  // namespace nexor::ui
