#include "platform/db/sqlite/dialect/functions/function_call.h"

#include <cmath>

#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/sqlite/dialect/functions/date_format.h"

namespace nexor::db::dialect {

FunctionCall::FunctionCall(sqlite3_context* context, int argc, sqlite3_value** argv)
    : context_(context), argc_(argc), argv_(argv) {}

const SessionState* FunctionCall::session() const {
  return static_cast<const SessionState*>(sqlite3_user_data(context_));
}

const Nls& FunctionCall::nls() {
  if (!nls_) nls_ = Nls::of(session());
  return *nls_;
}

bool FunctionCall::isNull(int i) const {
  switch (sqlite3_value_type(argv_[i])) {
    case SQLITE_NULL:
      return true;
    case SQLITE_TEXT:
      return sqlite3_value_bytes(argv_[i]) == 0;
    default:
      return false;
  }
}

bool FunctionCall::isNumeric(int i) const {
  int type = sqlite3_value_type(argv_[i]);
  return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

bool FunctionCall::isText(int i) const { return sqlite3_value_type(argv_[i]) == SQLITE_TEXT && !isNull(i); }

std::string_view FunctionCall::bytes(int i) const {
  const void* data =
      sqlite3_value_type(argv_[i]) == SQLITE_BLOB ? sqlite3_value_blob(argv_[i]) : sqlite3_value_text(argv_[i]);
  int size = sqlite3_value_bytes(argv_[i]);
  return data ? std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(size)) : std::string_view();
}

std::optional<Number> FunctionCall::number(int i) {
  switch (sqlite3_value_type(argv_[i])) {
    case SQLITE_NULL:
      return std::nullopt;
    case SQLITE_INTEGER:
      return Number::ofInteger(sqlite3_value_int64(argv_[i]));
    case SQLITE_FLOAT:
      return Number{false, 0, sqlite3_value_double(argv_[i])};
    case SQLITE_TEXT:
      return parseNumberText(bytes(i), nls());
    default:
      throw Error::oracle(932, "inconsistent datatypes: expected NUMBER got BLOB");
  }
}

std::optional<std::int64_t> FunctionCall::integer(int i) {
  auto n = number(i);
  if (!n) return std::nullopt;
  if (n->isInteger) return n->integer;
  double t = std::trunc(n->real);
  if (!std::isfinite(t) || std::fabs(t) > 9.2e18) throw Error::oracle(1426, "numeric overflow");
  return static_cast<std::int64_t>(t);
}

std::optional<std::string> FunctionCall::text(int i) {
  switch (sqlite3_value_type(argv_[i])) {
    case SQLITE_NULL:
      return std::nullopt;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      return numberText(*number(i), nls());
    default: {
      if (isNull(i)) return std::nullopt;
      return std::string(bytes(i));
    }
  }
}

std::optional<DateTime> FunctionCall::date(int i) {
  switch (sqlite3_value_type(argv_[i])) {
    case SQLITE_NULL:
      return std::nullopt;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      return DateTime{sqlite3_value_double(argv_[i])};
    case SQLITE_TEXT: {
      std::string_view t = bytes(i);
      if (t.find_first_not_of(' ') == std::string_view::npos) return std::nullopt;
      return parseDateModel(t, nls().dateFormat, localNow());
    }
    default:
      throw Error::oracle(932, "inconsistent datatypes: expected DATE got BLOB");
  }
}

void FunctionCall::resultNull() { sqlite3_result_null(context_); }

void FunctionCall::resultText(std::string_view text) {
  if (text.empty())
    sqlite3_result_null(context_);
  else
    sqlite3_result_text64(context_, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void FunctionCall::resultNumber(const Number& n) {
  if (n.isInteger)
    sqlite3_result_int64(context_, n.integer);
  else
    sqlite3_result_double(context_, n.real);
}

void FunctionCall::resultDate(DateTime d) { sqlite3_result_double(context_, d.days); }

void FunctionCall::resultValue(sqlite3_value* v) {
  if (sqlite3_value_type(v) == SQLITE_TEXT && sqlite3_value_bytes(v) == 0)
    sqlite3_result_null(context_);
  else
    sqlite3_result_value(context_, v);
}

void defineFunction(sqlite3* db, const char* name, int argc, Purity purity,
                    void (*entry)(sqlite3_context*, int, sqlite3_value**), const SessionState* session) {
  int flags = SQLITE_UTF8 | (purity == Purity::Deterministic ? SQLITE_DETERMINISTIC : 0);
  int rc = sqlite3_create_function_v2(db, name, argc, flags, const_cast<SessionState*>(session), entry, nullptr,
                                      nullptr, nullptr);
  if (rc != SQLITE_OK) throw Error(0, std::string("cannot register function ") + name + ": " + sqlite3_errmsg(db));
}

}  // namespace nexor::db::dialect
