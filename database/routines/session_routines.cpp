#include "database/routines/session_routines.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "database/routines/routine_builders.h"
#include "platform/db/connection.h"
#include "platform/db/routines.h"

namespace nexor::database {

namespace {

using db::CallContext;
using db::FieldType;
using db::Routine;
using db::RoutineKind;
using db::RoutineParam;
using db::Value;

// Codes kept as the whole numbers they are, so GET_EMPRESA reads back 1 and not 1.0.
Value wholeNumber(const Value& v) {
  if (v.isNull()) return v;
  double d = v.toFloat();
  if (d == static_cast<double>(static_cast<long long>(d))) return Value(static_cast<long long>(d));
  return Value(d);
}

Value packageValue(CallContext& c, const char* name) {
  auto& vars = c.connection.session().packageVariables;
  auto it = vars.find(name);
  return it == vars.end() ? Value() : it->second;
}

// --- pending inconsistencies: rows the accounting posting left for GRAVA_INCONSISTENCIA -------
// Kept as package state (a JSON list of rows), so they belong to the session and survive the
// rollback of the failed posting, as a package collection would.

nlohmann::json toJson(const Value& v) {
  switch (v.type()) {
    case db::ValueType::Null:
      return nullptr;
    case db::ValueType::Integer:
      return {{"i", v.toInteger()}};
    case db::ValueType::Float:
      return {{"f", v.toFloat()}};
    case db::ValueType::DateTime:
      return {{"d", v.toDateTime().days}};
    default:
      return {{"t", v.toText()}};
  }
}

Value fromJson(const nlohmann::json& j) {
  if (j.is_null()) return Value();
  if (j.contains("i")) return Value(j["i"].get<long long>());
  if (j.contains("f")) return Value(j["f"].get<double>());
  if (j.contains("d")) return Value(db::DateTime{j["d"].get<double>()});
  return Value(j["t"].get<std::string>());
}

nlohmann::json pendingRows(CallContext& c) {
  Value stored = packageValue(c, kPendingInconsistencies);
  if (stored.isNull()) return nlohmann::json::array();
  return nlohmann::json::parse(stored.toText());
}

const char* const kInconsistencyColumns[] = {"CODIGO_EMPRESA", "DATA",      "CHAVE",
                                             "ESPECIE",        "DOCUMENTO", "DESCRICAO_ERRO"};

}  // namespace

void registerSessionRoutines(db::RoutineRegistry& registry) {
  // The installation's conventions: what the company's Oracle sessions run with.
  registry.add(procedure("NEXOR.SET_NLS_PARAMETERS", {}, [](CallContext& c, std::vector<Value>&) {
    auto& nls = c.connection.session().nls;
    nls["NLS_NUMERIC_CHARACTERS"] = ",.";
    nls["NLS_DATE_FORMAT"] = "DD/MM/YYYY HH24:MI:SS";
    nls["NLS_CURRENCY"] = "R$";
    nls["NLS_SORT"] = "BINARY";
    nls["NLS_COMP"] = "BINARY";
  }));

  registry.add(procedure(
      "NEXOR.PKG_NEXOR.SET_EMPRESA", {in("P_EMPRESA", FieldType::Float)},
      [](CallContext& c, std::vector<Value>& args) { c.connection.session().company = wholeNumber(args[0]); }));
  registry.add(function("NEXOR.PKG_NEXOR.GET_EMPRESA", {}, FieldType::Float,
                        [](CallContext& c, const std::vector<Value>&) { return c.connection.session().company; }));

  // The session's prohibitions (1 = not allowed); NULL until the host sets them.
  registry.add(procedure(
      "NEXOR.PKG_NEXOR.SET_PERMISSOES",
      {in("P_NO_INSERT", FieldType::Float), in("P_NO_UPDATE", FieldType::Float), in("P_NO_DELETE", FieldType::Float)},
      [](CallContext& c, std::vector<Value>& args) {
        auto& vars = c.connection.session().packageVariables;
        vars[kNoInsert] = wholeNumber(args[0]);
        vars[kNoUpdate] = wholeNumber(args[1]);
        vars[kNoDelete] = wholeNumber(args[2]);
      }));
  for (auto [name, variable] :
       {std::pair{"NEXOR.PKG_NEXOR.GET_NO_INSERT", kNoInsert}, std::pair{"NEXOR.PKG_NEXOR.GET_NO_UPDATE", kNoUpdate},
        std::pair{"NEXOR.PKG_NEXOR.GET_NO_DELETE", kNoDelete}}) {
    const char* var = variable;
    registry.add(function(name, {}, FieldType::Float,
                          [var](CallContext& c, const std::vector<Value>&) { return packageValue(c, var); }));
  }

  registry.add(function("NEXOR.PKG_ERRO.MENSAGEM_ERRO", {in("P_MENSAGEM", FieldType::Text)}, FieldType::Text,
                        [](CallContext& c, const std::vector<Value>& args) -> Value {
                          if (args[0].isNull()) return Value();
                          return errorWording(args[0].toText(), [&c](int code) {
                            db::Result r = c.connection.execute(
                                "select mensagem from nexor.mensagem_erro where codigo_erro = :codigo",
                                {db::Bind{"CODIGO", Value(code), FieldType::Float}});
                            return r.rows.empty() ? std::string() : r.rows[0][0].toText();
                          });
                        }));

  // The accounting posting's stand-in queues what it found wrong; GRAVA writes it to the table
  // the inconsistency list shows, ZERA forgets it.
  registry.add(procedure(
      "NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.ADICIONA_INCONSISTENCIA",
      {in("P_CODIGO_EMPRESA", FieldType::Float), in("P_DATA", FieldType::DateTime), in("P_CHAVE", FieldType::Text),
       in("P_ESPECIE", FieldType::Text), in("P_DOCUMENTO", FieldType::Text), in("P_DESCRICAO_ERRO", FieldType::Text)},
      [](CallContext& c, std::vector<Value>& args) {
        nlohmann::json rows = pendingRows(c);
        nlohmann::json row = nlohmann::json::array();
        for (const Value& v : args) row.push_back(toJson(v));
        rows.push_back(row);
        c.connection.session().packageVariables[kPendingInconsistencies] = Value(rows.dump());
      }));
  registry.add(procedure("NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", {},
                         [](CallContext& c, std::vector<Value>&) {
                           for (const auto& row : pendingRows(c)) {
                             db::BindList binds;
                             for (std::size_t i = 0; i < std::size(kInconsistencyColumns); ++i)
                               binds.push_back(db::Bind{kInconsistencyColumns[i], fromJson(row[i])});
                             c.connection.execute(
                                 "insert into nexor_fis.inconsistencia_contabilizacao (codigo_empresa, data, chave, "
                                 "especie, documento, descricao_erro) values (:codigo_empresa, :data, :chave, "
                                 ":especie, :documento, :descricao_erro)",
                                 binds);
                           }
                         }));
  registry.add(procedure("NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", {},
                         [](CallContext& c, std::vector<Value>&) {
                           c.connection.session().packageVariables.erase(kPendingInconsistencies);
                         }));
}

std::string errorWording(const std::string& message, const std::function<std::string(int code)>& lookup) {
  std::string first = message.substr(0, message.find('\n'));
  std::string_view line = first;
  // "ORA-nnnnn: text"
  bool oracle = line.size() >= 11 && line.substr(0, 4) == "ORA-" && line.substr(9, 2) == ": ";
  for (std::size_t i = 4; oracle && i < 9; ++i) oracle = std::isdigit(static_cast<unsigned char>(line[i])) != 0;
  if (!oracle) return message;
  int code = std::stoi(std::string(line.substr(4, 5)));
  // Application errors already carry the wording their raiser chose.
  if (code >= 20000 && code <= 20999) return std::string(line.substr(11));
  std::string wording = lookup(code);
  return wording.empty() ? first : wording;
}

}  // namespace nexor::database
