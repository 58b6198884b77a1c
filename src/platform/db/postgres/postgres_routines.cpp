// The routines of the registry as the server's own functions: calls from C++ and from blocks, and
// the package state their bodies leave in the session's settings.

#include <charconv>
#include <cmath>

#include "platform/db/error.h"
#include "platform/db/postgres/postgres_catalog.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/postgres/postgres_printer.h"
#include "platform/db/postgres/session_settings.h"
#include "platform/db/routines.h"
#include "platform/db/sql_params.h"

namespace nexor::db::postgres {

namespace {

// The server's text of a number (blind to the process locale); nullopt for other text.
std::optional<double> numberOf(const std::string& text) {
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(number))
    return std::nullopt;
  return number;
}

// A number as the C++ bodies keep codes: whole numbers as integers.
Value numberValue(double number) {
  if (number == std::trunc(number) && std::fabs(number) < 9e15) return Value(static_cast<long long>(number));
  return Value(number);
}

// A setting's text as the value it stood for: '' is NULL; a number stays a number where the session
// held one (or nothing yet, for the company).
Value settingValue(const std::string& text, bool numeric) {
  if (text.empty()) return Value();
  if (numeric)
    if (const std::optional<double> number = numberOf(text)) return numberValue(*number);
  return Value(text);
}

// What the server answers for a routine declared with `type`: numbers come back as numeric.
Value conformed(Value value, FieldType type) {
  if (type == FieldType::Integer && value.type() == ValueType::Float) return numberValue(value.toFloat());
  return value;
}

}  // namespace

std::string PostgresConnection::serverCall(const Routine& routine, const std::vector<Value>& args,
                                           std::vector<std::string>& names, BindList& binds) const {
  if (!catalog_->holdsRoutine(routine.name))
    throw Error::oracle(6550, "line 1, column 7: PLS-00201: identifier '" + routine.name +
                                  "' must be declared (the server holds no such routine)");
  std::string text = PostgresSyntax().tableFunction(routine.name) + "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string name = "A" + std::to_string(i + 1);
    const RoutineParam& param = routine.params.at(i);
    // An Out argument goes in as NULL: the server's INOUT takes what the body assigns. A value of
    // another type than declared (or of no declared type) goes as untyped text, which the server
    // reads as its parameter's type.
    const FieldType declared = param.type == FieldType::Unknown ? FieldType::Text : param.type;
    binds.push_back(Bind{name, param.mode == ParamMode::Out ? Value() : args[i], declared});
    names.push_back(name);
    text += (i ? ", $" : "$") + std::to_string(i + 1);
  }
  return text + ")";
}

Value PostgresConnection::callFunction(const Routine& routine, const std::vector<Value>& args, bool fromQuery) {
  std::vector<std::string> names;
  BindList binds;
  const std::string call = serverCall(routine, args, names, binds);
  routinesFromSql_ = fromQuery;
  const Result result = run("SELECT " + call, names, binds, true, true, catalog_->mayChangeSession(routine.name));
  return conformed(result.rows.at(0).at(0), routine.returnType);
}

void PostgresConnection::callProcedure(const Routine& routine, std::vector<Value>& args, bool fromQuery) {
  std::vector<std::string> names;
  BindList binds;
  const std::string call = serverCall(routine, args, names, binds);
  routinesFromSql_ = fromQuery;
  const Result result = run("CALL " + call, names, binds, true, true, true);
  // The CALL's row holds the INOUT parameters, in declaration order.
  std::size_t column = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (routine.params[i].mode == ParamMode::In) continue;
    if (result.rows.empty() || column >= result.rows[0].size())
      throw Error::oracle(6550, "line 1, column 7: PLS-00306: wrong number or types of arguments in call to '" +
                                    routine.name + "' (the server's procedure gives back fewer values)");
    args[i] = conformed(result.rows[0][column++], routine.params[i].type);
  }
}

TableRows PostgresConnection::callTableFunction(const Routine& routine, const std::vector<Value>& args,
                                                bool fromQuery) {
  std::vector<std::string> names;
  BindList binds;
  const std::string call = serverCall(routine, args, names, binds);
  routinesFromSql_ = fromQuery;
  Result result = run("SELECT * FROM " + call, names, binds, true, true, catalog_->mayChangeSession(routine.name));
  for (auto& row : result.rows)
    for (std::size_t c = 0; c < row.size() && c < routine.columns.size(); ++c)
      row[c] = conformed(std::move(row[c]), routine.columns[c].type);
  return TableRows(std::move(result.rows));
}

void PostgresConnection::beforeRoutines(const std::vector<std::string>& routines) {
  for (const std::string& name : routines) raiseRoutineFault(*this, name);
  if (!routines.empty()) routinesFromSql_ = true;
}

bool PostgresConnection::mayChangeSession(const std::vector<std::string>& routines) const {
  for (const std::string& name : routines)
    if (catalog_->mayChangeSession(name)) return true;
  return false;
}

std::string PostgresConnection::readBackNames() const {
  // Every setting the client publishes that a body may change, and the package variables the
  // bodies set themselves (nexor_oracle.ora_set_var lists them in nexor.var_names).
  std::string names = std::string(kCompanySetting) + "," + kReplicationModeSetting;
  for (const auto& [parameter, value] : session_.nls) names += "," + nlsSetting(parameter);
  for (const auto& [variable, value] : session_.packageVariables) names += "," + variableSetting(variable);
  return names;
}

void PostgresConnection::readBackSession() {
  takeSessionBack(run(kReadBackText, {"NAMES"}, {Bind{"NAMES", Value(readBackNames()), FieldType::Text}}, false, true));
}

void PostgresConnection::takeSessionBack(const Result& settings) {
  for (const auto& row : settings.rows) {
    if (row[1].toInteger() != 0) continue;  // never set in this session
    const std::string name = row[0].toText();
    // Empty text arrives as NULL, as Oracle has it: an empty setting is one set to NULL.
    const std::string text = row[2].isNull() ? std::string() : row[2].toText();
    if (name == kCompanySetting) {
      session_.company = settingValue(text, session_.company.isNull() || session_.company.type() != ValueType::Text);
    } else if (name == kReplicationModeSetting) {
      session_.replicationMode = text == "1";
    } else if (name.starts_with(kNlsPrefix)) {
      if (!text.empty()) session_.nls[upperAscii(name.substr(std::string_view(kNlsPrefix).size()))] = text;
    } else if (name.starts_with(kVariablePrefix)) {
      const std::string variable = upperAscii(name.substr(std::string_view(kVariablePrefix).size()));
      auto known = session_.packageVariables.find(variable);
      const bool numeric = known != session_.packageVariables.end() &&
                           (known->second.type() == ValueType::Integer || known->second.type() == ValueType::Float);
      session_.packageVariables[variable] = settingValue(text, numeric);
    } else {
      continue;
    }
    published_[name] = text;
  }
}

}  // namespace nexor::db::postgres
