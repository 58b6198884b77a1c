// The result description: names as Oracle gives them, static types and text sizes.
#include <gtest/gtest.h>

#include "dialect_fixture.h"

namespace nexor::db::dialect::testing {
namespace {

using Columns = std::vector<ColumnInfo>;

ColumnInfo number(const char* name) { return ColumnInfo{name, FieldType::Float, 0}; }
ColumnInfo text(const char* name, int size) { return ColumnInfo{name, FieldType::Text, size}; }
ColumnInfo date(const char* name) { return ColumnInfo{name, FieldType::DateTime, 0}; }

TEST_F(DialectTest, ResultDescriptionNamesTypesAndSizes) {
  struct Case {
    const char* sql;
    Columns columns;
  };
  const std::vector<Case> cases = {
      {"select * from nexor.nexor_session", {text("NAME", 100), text("C_VALUE", 4000), number("N_VALUE")}},
      {"select c.*, 1 from nexor.cep c", {text("CEP", 8), number("CODIGO_CIDADE"), number("1")}},
      {"select RAZAO_SOCIAL NOME, c.razao_social \"Razão Social\", COUNT(*)QTD, count( 1 ), "
       "SUM(nvl(CODIGO_CLIENTE,0))EXPEDIDO from nexor_fin.cliente c group by razao_social",
       {text("NOME", 100), text("Razão Social", 100), number("QTD"), number("COUNT(1)"), number("EXPEDIDO")}},
      {"SELECT SYSDATE Data, USER, :DATA DATA2, :T T, NVL(MAX(TRUNC(P.DATA_EMISSAO)), :DATA) V FROM NEXOR_VEN.PEDIDO P",
       {date("DATA"), text("USER", 30), date("DATA2"), text("T", 4000), date("V")}},
      {"SELECT '  ' CONECTOR, '                              ' CAMPO, 'ação' A FROM DUAL WHERE 1 = 0",
       {text("CONECTOR", 2), text("CAMPO", 30), text("A", 4)}},
      {"SELECT E.NOME || 'x' N, SUBSTR(E.NOME, 1, 10) S, TO_CHAR(E.ID_ENTIDADE) T, ROWID FROM NEXOR_VEN.ENTIDADE E",
       {text("N", 101), text("S", 10), text("T", 40), number("ROWID")}},
      {"SELECT NULL X, 0 C FROM DUAL UNION ALL SELECT 'abc', 1 FROM DUAL", {text("X", 3), number("C")}},
      {"SELECT T.N FROM (SELECT NUMERO N FROM NEXOR.CLAUSULA_IN) T", {number("N")}},
      {"SELECT DECODE(SITUACAO, 'A', 1, 2) D, CASE WHEN FECHADO = 1 THEN DATA_EMISSAO END E FROM NEXOR_VEN.PEDIDO",
       {number("D"), date("E")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    Rewrite rw = rewrite(c.sql, {BindSpec{"DATA", FieldType::DateTime}, BindSpec{"T", FieldType::Text}});
    EXPECT_EQ(rw.kind, StatementKind::Query);
    EXPECT_EQ(rw.columns, c.columns);
    EXPECT_EQ(prepareError(rw.sql), "") << rw.sql;
    // Every item carries its name, so SQLite reports the same one.
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, rw.sql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_column_count(stmt), static_cast<int>(c.columns.size()));
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) EXPECT_EQ(sqlite3_column_name(stmt, i), c.columns[i].name);
    sqlite3_finalize(stmt);
  }
}

}  // namespace
}  // namespace nexor::db::dialect::testing
