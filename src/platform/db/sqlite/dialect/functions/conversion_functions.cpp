// ora_num, ora_text, ora_date and TO_CHAR / TO_NUMBER / TO_DATE with and without format models.

#include "platform/db/datetime.h"
#include "platform/db/sqlite/dialect/functions/date_format.h"
#include "platform/db/sqlite/dialect/functions/function_call.h"
#include "platform/db/sqlite/dialect/functions/number_format.h"
#include "platform/db/sqlite/dialect/functions/registration.h"

namespace nexor::db::dialect {

namespace {

void oraNum(FunctionCall& call) {
  if (auto n = call.number(0))
    call.resultNumber(*n);
  else
    call.resultNull();
}

void oraText(FunctionCall& call) {
  if (sqlite3_value_type(call.raw(0)) == SQLITE_BLOB) return call.resultValue(call.raw(0));
  if (auto t = call.text(0))
    call.resultText(*t);
  else
    call.resultNull();
}

void oraDate(FunctionCall& call) {
  if (auto d = call.date(0))
    call.resultDate(*d);
  else
    call.resultNull();
}

// TO_CHAR of a number, or of text (which a format model reads as a number first).
void oraToChar(FunctionCall& call) {
  if (call.argumentCount() == 1) return oraText(call);
  auto format = call.text(1);
  auto n = call.number(0);
  if (!n || !format) return call.resultNull();
  call.resultText(formatNumberModel(*n, *format, call.nls()));
}

void oraToCharDate(FunctionCall& call) {
  auto d = call.date(0);
  std::optional<std::string> format = call.argumentCount() > 1 ? call.text(1) : call.nls().dateFormat;
  if (!d || !format) return call.resultNull();
  call.resultText(formatDateModel(*d, *format));
}

void oraToNumber(FunctionCall& call) {
  if (call.argumentCount() == 1 || call.isNumeric(0)) return oraNum(call);
  auto format = call.text(1);
  auto text = call.text(0);
  if (!format || !text || text->find_first_not_of(' ') == std::string::npos) return call.resultNull();
  call.resultNumber(parseNumberModel(*text, *format, call.nls()));
}

// Numbers are day numbers already; text is read with the given model or NLS_DATE_FORMAT.
void oraToDate(FunctionCall& call) {
  if (call.argumentCount() == 1 || call.isNumeric(0)) return oraDate(call);
  auto format = call.text(1);
  auto text = call.text(0);
  if (!format || !text || text->find_first_not_of(' ') == std::string::npos) return call.resultNull();
  call.resultDate(parseDateModel(*text, *format, localNow()));
}

}  // namespace

void registerConversionFunctions(sqlite3* db, const SessionState* session) {
  defineFunction(db, "ora_num", 1, Purity::Raising, sqliteEntry<oraNum>, session);
  defineFunction(db, "ora_text", 1, Purity::Deterministic, sqliteEntry<oraText>, session);
  defineFunction(db, "ora_date", 1, Purity::Raising, sqliteEntry<oraDate>, session);
  for (int argc : {1, 2}) {
    defineFunction(db, "ora_to_char", argc, Purity::Raising, sqliteEntry<oraToChar>, session);
    defineFunction(db, "ora_to_char_date", argc, Purity::Raising, sqliteEntry<oraToCharDate>, session);
    defineFunction(db, "ora_to_number", argc, Purity::Raising, sqliteEntry<oraToNumber>, session);
    defineFunction(db, "ora_to_date", argc, Purity::Raising, sqliteEntry<oraToDate>, session);
  }
}

}  // namespace nexor::db::dialect
