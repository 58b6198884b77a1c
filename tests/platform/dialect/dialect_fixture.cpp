#include "dialect_fixture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

#include "platform/db/dialect/parser.h"
#include "platform/db/sqlite/dialect/sqlite_printer.h"

namespace nexor::db::dialect::testing {

namespace {

std::string text(sqlite3_value* v) {
  const unsigned char* t = sqlite3_value_text(v);
  return t ? reinterpret_cast<const char*>(t) : "";
}

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

void fail(sqlite3_context* ctx, const char* message) { sqlite3_result_error(ctx, message, -1); }

// '1234,5' -> 1234.5; ORA-01722 otherwise.
void oraNum(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) return sqlite3_result_value(ctx, argv[0]);
  std::string s = text(argv[0]);
  for (char& c : s) {
    if (c == ',')
      c = '.';
    else if (c == '.')
      return fail(ctx, "ORA-01722: invalid number");
  }
  char* end = nullptr;
  double d = std::strtod(s.c_str(), &end);
  while (end && *end == ' ') ++end;
  if (s.empty() || !end || *end) return fail(ctx, "ORA-01722: invalid number");
  sqlite3_result_double(ctx, d);
}

std::string numberText(double d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", d);
  std::string s = buf;
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

void oraText(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) return sqlite3_result_value(ctx, argv[0]);
  std::string s = numberText(sqlite3_value_double(argv[0]));
  sqlite3_result_text(ctx, s.c_str(), -1, SQLITE_TRANSIENT);
}

void oraConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  std::string out;
  for (int i = 0; i < argc; ++i) {
    if (isNull(argv[i])) continue;
    out += sqlite3_value_type(argv[i]) == SQLITE_TEXT ? text(argv[i]) : numberText(sqlite3_value_double(argv[i]));
  }
  if (out.empty()) return sqlite3_result_null(ctx);
  sqlite3_result_text(ctx, out.c_str(), -1, SQLITE_TRANSIENT);
}

void oraDiv(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
  double b = sqlite3_value_double(argv[1]);
  if (b == 0) return fail(ctx, "ORA-01476: divisor is equal to zero");
  sqlite3_result_double(ctx, sqlite3_value_double(argv[0]) / b);
}

bool like(const char* v, const char* p) {
  if (!*p) return !*v;
  if (*p == '%') return like(v, p + 1) || (*v && like(v + 1, p));
  if (*v && (*p == '_' || *p == *v)) return like(v + 1, p + 1);
  return false;
}

void oraLike(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
  std::string v = text(argv[0]), p = text(argv[1]);
  sqlite3_result_int(ctx, like(v.c_str(), p.c_str()));
}

// ASCII stand-in: the value upper-cased, then LIKE.
void oraLikeUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
  std::string v = text(argv[0]), p = text(argv[1]);
  for (char& c : v)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c ^ 0x20);
  sqlite3_result_int(ctx, like(v.c_str(), p.c_str()));
}

// ASCII case only: the accent pairs are left to the real function's tests.
void oraLikeFolded(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
  const bool upper = text(argv[2]) == "U";
  std::string v = text(argv[0]), p = text(argv[1]);
  for (char& c : v)
    if (upper ? (c >= 'a' && c <= 'z') : (c >= 'A' && c <= 'Z')) c = static_cast<char>(c ^ 0x20);
  sqlite3_result_int(ctx, like(v.c_str(), p.c_str()));
}

void oraNvl(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_result_value(ctx, isNull(argv[0]) ? argv[1] : argv[0]);
}

void oraStoreText(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  if (static_cast<int>(text(argv[0]).size()) > sqlite3_value_int(argv[1]))
    return fail(ctx, "ORA-12899: value too large for column");
  sqlite3_result_value(ctx, argv[0]);
}

void oraStoreNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  double d = sqlite3_value_double(argv[0]);
  if (!isNull(argv[2])) {
    double f = std::pow(10.0, sqlite3_value_int(argv[2]));
    d = std::round(d * f) / f;
  }
  sqlite3_result_double(ctx, d);
}

template <bool Multiply>
void chain(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  double total = Multiply ? 1 : 0;
  bool whole = true;
  for (int i = 0; i < argc; ++i) {
    if (isNull(argv[i])) return sqlite3_result_null(ctx);
    whole = whole && sqlite3_value_type(argv[i]) == SQLITE_INTEGER;
    total = Multiply ? total * sqlite3_value_double(argv[i]) : total + sqlite3_value_double(argv[i]);
  }
  if (whole) return sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(total));
  sqlite3_result_double(ctx, total);
}

void firstArgument(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (argc == 0) return sqlite3_result_null(ctx);
  sqlite3_result_value(ctx, argv[0]);
}

void sysdate(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_double(ctx, 45000.5); }
void user(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_text(ctx, "TESTER", -1, SQLITE_STATIC); }

void nextval(sqlite3_context* ctx, int, sqlite3_value** argv) {
  static std::map<std::string, int> counters;
  sqlite3_result_int(ctx, ++counters[text(argv[0])]);
}

struct Single {
  sqlite3_value* value = nullptr;
  int rows = 0;
};

void singleStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
  auto* s = static_cast<Single*>(sqlite3_aggregate_context(ctx, sizeof(Single)));
  if (++s->rows == 1) s->value = sqlite3_value_dup(argv[0]);
}

void singleFinal(sqlite3_context* ctx) {
  auto* s = static_cast<Single*>(sqlite3_aggregate_context(ctx, 0));
  if (!s || s->rows == 0) return sqlite3_result_null(ctx);
  if (s->rows > 1) {
    sqlite3_value_free(s->value);
    return fail(ctx, "ORA-01427: single-row subquery returns more than one row");
  }
  sqlite3_result_value(ctx, s->value);
  sqlite3_value_free(s->value);
}

void registerStandIns(sqlite3* db) {
  auto fn = [&](const char* name, void (*f)(sqlite3_context*, int, sqlite3_value**)) {
    sqlite3_create_function(db, name, -1, SQLITE_UTF8, nullptr, f, nullptr, nullptr);
  };
  for (const char* name : {"ora_date",       "ora_upper",          "ora_lower",        "ora_substr",
                           "ora_instr",      "ora_length",         "ora_trim",         "ora_ltrim",
                           "ora_rtrim",      "ora_replace",        "ora_chr",          "ora_lpad",
                           "ora_rpad",       "ora_round",          "ora_trunc",        "ora_round_date",
                           "ora_trunc_date", "ora_to_char",        "ora_to_char_date", "ora_to_number",
                           "ora_to_date",    "ora_greatest",       "ora_least",        "ora_add_months",
                           "ora_last_day",   "ora_months_between", "ora_mod",          "ora_power",
                           "ora_floor",      "ora_ceil",           "ora_sign",         "ora_abs",
                           "ora_store_date", "ora_call",           "ora_sys_context",  "ora_dec",
                           "ora_seconds",    "ora_date_seconds",   "ora_store_char",   "ora_translate"})
    fn(name, firstArgument);
  fn("ora_num", oraNum);
  fn("ora_text", oraText);
  fn("ora_concat", oraConcat);
  fn("ora_div", oraDiv);
  fn("ora_add", chain<false>);
  fn("ora_mul", chain<true>);
  fn("ora_like", oraLike);
  fn("ora_like_upper", oraLikeUpper);
  fn("ora_like_folded", oraLikeFolded);
  fn("ora_nvl", oraNvl);
  fn("ora_store_text", oraStoreText);
  fn("ora_store_number", oraStoreNumber);
  fn("ora_sysdate", sysdate);
  fn("ora_user", user);
  fn("ora_uid", sysdate);
  fn("ora_nextval", nextval);
  sqlite3_create_function(db, "ora_single", 1, SQLITE_UTF8, nullptr, nullptr, singleStep, singleFinal);
}

std::string ddlType(const OracleType& t) {
  switch (t.kind) {
    case OracleType::Kind::Number:
      return "NUMBER";
    case OracleType::Kind::Date:
      return "DATE";
    case OracleType::Kind::Blob:
      return "BLOB";
    default:
      return "VARCHAR2(" + std::to_string(t.size) + ")";
  }
}

}  // namespace

DialectTest::DialectTest() {
  using C = MemoryCatalog::ColumnSpec;
  catalog.addTable("NEXOR_VEN.ENTIDADE", {C{"ID_ENTIDADE", "NUMBER(10)"}, C{"CODIGO_ENTIDADE", "NUMBER(10)"},
                                          C{"NOME", "VARCHAR2(100)"}, C{"CEP", "VARCHAR2(8)"}});
  catalog.addTable("NEXOR_FIN.CLIENTE", {C{"CODIGO_CLIENTE", "NUMBER(10)"}, C{"ID_ENTIDADE", "NUMBER(10)"},
                                         C{"NOME_FANTAZIA", "VARCHAR2(60)"}, C{"RAZAO_SOCIAL", "VARCHAR2(100)"}});
  catalog.addTable("NEXOR.CEP", {C{"CEP", "VARCHAR2(8)"}, C{"CODIGO_CIDADE", "NUMBER(10)"}});
  catalog.addTable("NEXOR.CIDADE", {C{"ID_CIDADE", "NUMBER(10)"}, C{"NOME", "VARCHAR2(60)"}});
  catalog.addTable(
      "NEXOR_VEN.PEDIDO",
      {C{"SEQUENCIAL_PEDIDO", "NUMBER(10)", false}, C{"CODIGO_CLIENTE", "NUMBER(10)"}, C{"FECHADO", "NUMBER(1)"},
       C{"SITUACAO", "VARCHAR2(1)"}, C{"DATA_EMISSAO", "DATE"}, C{"VALOR_TOTAL", "NUMBER(15,2)"},
       C{"PESO_TOTAL", "NUMBER(15,3)"}, C{"USUARIO_DIGITACAO", "VARCHAR2(30)"}, C{"ORDER_NUMBER_LINK", "NUMBER(10)"},
       C{"SEQUENCIAL_ROMANEIO", "NUMBER(10)"}, C{"ORDEM_CARREGAMENTO", "NUMBER(5)"}});
  catalog.addTable(
      "NEXOR_VEN.ITEM_PEDIDO",
      {C{"SEQUENCIAL_ITEM_PEDIDO", "NUMBER(10)"}, C{"SEQUENCIAL_PEDIDO", "NUMBER(10)"}, C{"QUANTIDADE", "NUMBER(15,3)"},
       C{"TIPO_UNIDADE_MEDIDA", "VARCHAR2(1)"}, C{"DATA_DESCARTE", "DATE"}, C{"USUARIO_DESCARTE", "VARCHAR2(30)"}});
  catalog.addTable("NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE",
                   {C{"ID_PEDIDO_DISTRIBUICAO_REDE", "NUMBER(10)"}, C{"SEQUENCIAL_ITEM_PEDIDO", "NUMBER(10)"},
                    C{"CODIGO_CLIENTE_1", "NUMBER(10)"}, C{"CODIGO_CLIENTE_2", "NUMBER(10)"}});
  catalog.addTable("NEXOR.CLAUSULA_IN", {C{"CHAVE", "NUMBER(10)"}, C{"NUMERO", "NUMBER"}, C{"DATA", "DATE"},
                                         C{"CARACTER", "VARCHAR2(4000)"}});
  catalog.addTable("NEXOR.NEXOR_SESSION",
                   {C{"NAME", "VARCHAR2(100)"}, C{"C_VALUE", "VARCHAR2(4000)"}, C{"N_VALUE", "NUMBER"}});
  catalog.addTable("NEXOR_VEN.ROMANEIO",
                   {C{"SEQUENCIAL_ROMANEIO", "NUMBER(10)"}, C{"CODIGO_OBJETO_CUSTO", "VARCHAR2(20)"},
                    C{"USUARIO_VISTO", "VARCHAR2(30)"}});
  catalog.addTable("NEXOR.LOG_NEXOR", {C{"ACTION", "VARCHAR2(100)"}, C{"USUARIO", "VARCHAR2(30)"}, C{"DATA", "DATE"}});
  catalog.addTable("DBA_JOBS", {C{"JOB", "NUMBER"}, C{"WHAT", "VARCHAR2(4000)"}, C{"LAST_DATE", "DATE"}});
  catalog.addSequence("NEXOR_VEN.SQ_PEDIDO_DISTRIBUICAO_REDE");
  catalog.addSequence("NEXOR_VEN.SQ_ROMANEIO");

  auto param = [](const char* name, FieldType type) {
    RoutineParam p;
    p.name = name;
    p.type = type;
    return p;
  };
  auto routine = [&](const char* name, RoutineKind kind, std::vector<RoutineParam> params, FieldType result,
                     std::vector<ColumnInfo> columns = {}) {
    Routine r;
    r.name = name;
    r.kind = kind;
    r.params = std::move(params);
    r.returnType = result;
    r.columns = std::move(columns);
    catalog.addRoutine(std::move(r));
  };
  routine("NEXOR.SO_NUMERO", RoutineKind::Function, {param("P", FieldType::Text)}, FieldType::Text);
  routine("NEXOR.PKG_NEXOR.GET_EMPRESA", RoutineKind::Function, {}, FieldType::Float);
  routine("NEXOR.PERMISSAO_EMPRESA", RoutineKind::Function, {param("P_EMPRESA", FieldType::Float)}, FieldType::Float);
  routine("NEXOR_VEN.PKG_PEDIDO.CANCELAR", RoutineKind::Procedure, {}, FieldType::Unknown);
  routine("NEXOR_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL", RoutineKind::TableFunction,
          {param("P_EMPRESA", FieldType::Float), param("P_MATERIAL", FieldType::Float),
           param("P_DATA", FieldType::DateTime)},
          FieldType::Unknown,
          {ColumnInfo{"CODIGO_MATERIAL", FieldType::Float, 0}, ColumnInfo{"SALDO", FieldType::Float, 0}});

  if (sqlite3_open(":memory:", &db) != SQLITE_OK) throw std::runtime_error("cannot open sqlite");
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  registerStandIns(db);
  for (const char* name : {"NEXOR_VEN.ENTIDADE", "NEXOR_FIN.CLIENTE", "NEXOR.CEP", "NEXOR.CIDADE", "NEXOR_VEN.PEDIDO",
                           "NEXOR_VEN.ITEM_PEDIDO", "NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE", "NEXOR.CLAUSULA_IN",
                           "NEXOR.NEXOR_SESSION", "NEXOR_VEN.ROMANEIO", "NEXOR.LOG_NEXOR", "DBA_JOBS", "DUAL"}) {
    const CatalogObject* obj = catalog.findObject(name);
    std::string ddl = "CREATE TABLE \"" + obj->mappedName + "\" (";
    for (std::size_t i = 0; i < obj->columns.size(); ++i)
      ddl += (i ? ", \"" : "\"") + obj->columns[i].name + "\" " + ddlType(obj->columns[i].type);
    exec(ddl + ")");
  }
  exec("INSERT INTO DUAL VALUES ('X')");
}

DialectTest::~DialectTest() { sqlite3_close(db); }

Rewrite DialectTest::rewrite(const std::string& sql, const std::vector<BindSpec>& binds) {
  return rewriteStatement(sql, binds, catalog, SqlitePrinter{});
}

std::string DialectTest::prepareError(const std::string& sqliteSql) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sqliteSql.c_str(), -1, &stmt, nullptr);
  std::string error = rc == SQLITE_OK ? "" : sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  return error;
}

void DialectTest::exec(const std::string& sqliteSql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sqliteSql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "?";
    sqlite3_free(error);
    throw std::runtime_error(message + " in " + sqliteSql);
  }
}

std::vector<std::string> DialectTest::run(const std::string& oracleSql, const std::vector<BoundValue>& values) {
  std::vector<BindSpec> specs;
  for (const auto& v : values) specs.push_back(BindSpec{v.name, v.type});
  Rewrite rw = rewrite(oracleSql, specs);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, rw.sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in " + rw.sql);
  for (std::size_t i = 0; i < rw.bindNames.size(); ++i) {
    for (const auto& v : values) {
      if (v.name != rw.bindNames[i]) continue;
      int index = static_cast<int>(i + 1);
      if (v.text.empty())
        sqlite3_bind_null(stmt, index);
      else if (v.type == FieldType::Float || v.type == FieldType::DateTime)
        sqlite3_bind_double(stmt, index, std::strtod(v.text.c_str(), nullptr));
      else
        sqlite3_bind_text(stmt, index, v.text.c_str(), -1, SQLITE_TRANSIENT);
    }
  }
  std::vector<std::string> rows;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string row;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
      const unsigned char* t = sqlite3_column_text(stmt, c);
      row += (c ? "|" : "") + (t ? std::string(reinterpret_cast<const char*>(t)) : std::string("NULL"));
    }
    rows.push_back(row);
  }
  std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  if (!error.empty()) throw std::runtime_error(error);
  return rows;
}

int DialectTest::refusal(const std::string& oracleSql, const std::vector<BindSpec>& binds) {
  try {
    rewrite(oracleSql, binds);
  } catch (const Error& e) {
    return e.code();
  }
  return 0;
}

}  // namespace nexor::db::dialect::testing
