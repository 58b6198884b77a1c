// Conversions of values written to NUMBER(p,s), VARCHAR2(n), CHAR(n) and DATE columns, with Oracle's
// errors where the value does not fit.

#include <cmath>

#include "platform/db/error.h"
#include "platform/db/rounding.h"
#include "platform/db/sqlite/dialect/functions/function_call.h"
#include "platform/db/sqlite/dialect/functions/registration.h"
#include "platform/db/sqlite/dialect/functions/utf8.h"

namespace nexor::db::dialect {

namespace {

// "S.T.C" → "S"."T"."C"
std::string quotedColumnName(std::string_view name) {
  std::string out = "\"";
  for (char c : name) out += c == '.' ? std::string("\".\"") : std::string(1, c);
  return out + "\"";
}

void storeNumber(FunctionCall& call) {
  auto n = call.number(0);
  if (!n) return call.resultNull();
  std::int64_t precision = call.integer(1).value_or(0);
  std::int64_t scale = call.integer(2).value_or(0);
  // NUMBER without precision keeps the value as it is.
  if (precision <= 0) return call.resultNumber(*n);
  if (scale < -84 || scale > 127) throw Error::oracle(1728, "numeric scale specifier is out of range (-84 to 127)");
  double rounded = n->isInteger && scale >= 0
                       ? static_cast<double>(n->integer)
                       : roundHalfAwayFromZero(significant15(n->toDouble()), static_cast<int>(scale));
  if (std::fabs(rounded) >= std::pow(10.0, static_cast<double>(precision - scale)))
    throw Error::oracle(1438, "value larger than specified precision allowed for this column");
  if (n->isInteger && scale >= 0) return call.resultNumber(*n);
  call.resultDouble(rounded);
}

// The characters of a text bound for a column of `size` characters (no limit when 0); ORA-12899
// when they do not fit.
std::size_t checkedLength(FunctionCall& call, const std::string& text, std::int64_t size) {
  std::size_t actual = characterCount(text);
  if (size > 0 && actual > static_cast<std::size_t>(size)) {
    std::string name = call.text(2).value_or("");
    throw Error::oracle(12899, "value too large for column " + quotedColumnName(name) +
                                   " (actual: " + std::to_string(actual) + ", maximum: " + std::to_string(size) + ")");
  }
  return actual;
}

void storeText(FunctionCall& call) {
  if (sqlite3_value_type(call.raw(0)) == SQLITE_BLOB) return call.resultValue(call.raw(0));
  auto text = call.text(0);
  if (!text) return call.resultNull();
  checkedLength(call, *text, call.integer(1).value_or(0));
  call.resultText(*text);
}

// CHAR(n) holds n characters: shorter values get blanks up to n.
void storeChar(FunctionCall& call) {
  auto text = call.text(0);
  if (!text) return call.resultNull();
  const std::int64_t size = call.integer(1).value_or(0);
  const std::size_t length = checkedLength(call, *text, size);
  if (static_cast<std::int64_t>(length) < size) text->append(static_cast<std::size_t>(size) - length, ' ');
  call.resultText(*text);
}

// Oracle dates hold whole seconds.
void storeDate(FunctionCall& call) {
  auto d = call.date(0);
  if (!d) return call.resultNull();
  call.resultDate(DateTime{std::round(d->days * 86400.0) / 86400.0});
}

}  // namespace

void registerStoreFunctions(sqlite3* db, const SessionState* session) {
  defineFunction(db, "ora_store_number", 4, Purity::Raising, sqliteEntry<storeNumber>, session);
  defineFunction(db, "ora_store_text", 3, Purity::Raising, sqliteEntry<storeText>, session);
  defineFunction(db, "ora_store_char", 3, Purity::Raising, sqliteEntry<storeChar>, session);
  defineFunction(db, "ora_store_date", 1, Purity::Raising, sqliteEntry<storeDate>, session);
}

}  // namespace nexor::db::dialect
