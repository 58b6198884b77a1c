#include "platform/ui/qt_dates.h"

namespace nexor::ui {

QDate toQDate(db::DateTime date) {
  const db::CivilDateTime c = db::decodeDateTime(date);
  return QDate(c.year, c.month, c.day);
}

db::DateTime fromQDate(const QDate& date) { return db::encodeDate(date.year(), date.month(), date.day()); }

}  // namespace nexor::ui
