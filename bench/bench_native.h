#pragma once
// The floor of a screen's statement: its own Oracle text as the dialect translates it, prepared on
// the session's sqlite3 handle (which has the functions the text calls registered) and bound with
// the values the screen bound, then stepped with a bare sqlite3_step loop that reads every column
// as SQLite holds it. The difference to the screen's time is what our layers add: the dialect, the
// values, the dataset and the grid.

#include <sqlite3.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/sql_params.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/statement.h"
#include "platform/db/sqlite/statement_translator.h"

namespace nexor::bench {

// The parameters of a query as it binds them.
inline db::BindList bindsOf(db::Query& q) {
  db::BindList binds;
  for (int i = 0; i < q.paramCount(); ++i) {
    const db::Param& p = q.param(i);
    binds.push_back(db::Bind{p.name(), p.value(), p.dataType()});
  }
  return binds;
}

class NativeStatement {
 public:
  NativeStatement(db::sqlite::SqliteConnection& connection, const std::string& oracleText, const db::BindList& binds)
      : db_(connection.handle()) {
    std::vector<db::sqlite::BindType> types;
    for (const db::Bind& b : binds)
      types.push_back({db::upperAscii(b.name), b.type != db::FieldType::Unknown ? b.type : db::fieldTypeOf(b.value)});
    const auto factory = db::sqlite::translatorFactory();
    if (!factory) throw std::runtime_error("the Oracle dialect is not installed");
    const db::sqlite::TranslatedStatement t = factory(connection.catalog())->translate(oracleText, types);
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, t.sql.c_str(), static_cast<int>(t.sql.size()), &raw, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db_));
    stmt_.reset(raw);
    for (std::size_t n = 0; n < t.bindNames.size(); ++n) {
      const db::Value* value = nullptr;
      for (const db::Bind& b : binds)
        if (db::upperAscii(b.name) == t.bindNames[n]) value = &b.value;
      if (!value) throw std::runtime_error("unbound :" + t.bindNames[n]);
      values_.push_back(*value);
    }
    for (int c = 0; c < sqlite3_column_count(raw); ++c) names_.push_back(db::upperAscii(sqlite3_column_name(raw, c)));
  }

  // The column's position, or -1.
  int column(const std::string& name) const {
    for (std::size_t c = 0; c < names_.size(); ++c)
      if (names_[c] == name) return static_cast<int>(c);
    return -1;
  }

  // Steps the statement to its end; `onRow(stmt)` reads what it needs of each row after every
  // column has been read once. The number of rows.
  template <typename OnRow>
  std::size_t run(OnRow&& onRow) {
    sqlite3_stmt* s = stmt_.get();
    bind();
    const int columns = sqlite3_column_count(s);
    std::size_t rows = 0;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      ++rows;
      for (int c = 0; c < columns; ++c) {
        switch (sqlite3_column_type(s, c)) {
          case SQLITE_INTEGER:
            sink_ += static_cast<double>(sqlite3_column_int64(s, c));
            break;
          case SQLITE_FLOAT:
            sink_ += sqlite3_column_double(s, c);
            break;
          case SQLITE_TEXT: {
            const unsigned char* text = sqlite3_column_text(s, c);
            sink_ += text ? sqlite3_column_bytes(s, c) : 0;
            break;
          }
          default:
            break;
        }
      }
      onRow(s);
    }
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
    sqlite3_reset(s);
    return rows;
  }

  // Every row's figures, to compare with the screen's dataset.
  Figures figures() {
    bind();
    Figures f = figuresOf(stmt_.get());
    sqlite3_reset(stmt_.get());
    return f;
  }

  // What the reads added up to, so that no read is left out as unused.
  double sink() const { return sink_; }

 private:
  void bind() {
    sqlite3_reset(stmt_.get());
    for (std::size_t n = 0; n < values_.size(); ++n)
      db::sqlite::bindValue(stmt_.get(), static_cast<int>(n) + 1, values_[n]);
  }

  sqlite3* db_;
  db::sqlite::Statement stmt_;
  std::vector<db::Value> values_;
  std::vector<std::string> names_;
  double sink_ = 0;
};

// Steps `sql` to its end with ?1 bound to `key`; `onRow(stmt)` reads each row.
template <typename OnRow>
void stepByKey(sqlite3* db, const char* sql, double key, OnRow&& onRow) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
  const db::sqlite::Statement stmt(raw);
  sqlite3_bind_double(raw, 1, key);
  int rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) onRow(raw);
  if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
}

// The floor of an order's header as the detail opens it: the order's row with its customer's and
// agent's names, every column read.
inline void readOrderHeader(sqlite3* db, double pedido) {
  stepByKey(db,
            "SELECT p.*, c.RAZAO_SOCIAL, r.NOME_FANTASIA FROM NEXOR_VEN__PEDIDO p JOIN NEXOR_FIN__CLIENTE c ON "
            "c.CODIGO_CLIENTE = p.CODIGO_CLIENTE JOIN NEXOR_FIN__REPRESENTANTE r ON r.CODIGO_REPRESENTANTE = "
            "p.CODIGO_REPRESENTANTE WHERE p.SEQUENCIAL_PEDIDO = ?1",
            pedido, [](sqlite3_stmt* s) {
              for (int c = 0; c < sqlite3_column_count(s); ++c) benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            });
}

}  // namespace nexor::bench
