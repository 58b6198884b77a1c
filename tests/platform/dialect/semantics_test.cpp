// Oracle's statements give Oracle's rows on each engine, through the dialect and the engine's own
// function library: outer joins, ROWNUM, NULL rules, subqueries, DML.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <stdexcept>

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/postgres/oracle_library.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/db/sqlite/sequences.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/sqlite_engine.h"
#include "support/server_test_support.h"

namespace nexor::db::dialect::testing {
namespace {

using Rows = std::vector<std::string>;

// Values bound by name; "" binds NULL, as the engines do for empty text.
struct BoundValue {
  std::string name;
  FieldType type;
  std::string text;
};

struct TableSpec {
  const char* name;                                          // Oracle's SCHEMA.TABLE
  std::vector<std::pair<const char*, const char*>> columns;  // name, Oracle type
};

const std::vector<TableSpec>& tables() {
  static const std::vector<TableSpec> specs = {
      {"NEXOR_VEN.ENTIDADE",
       {{"ID_ENTIDADE", "NUMBER(10)"},
        {"CODIGO_ENTIDADE", "NUMBER(10)"},
        {"NOME", "VARCHAR2(100)"},
        {"CEP", "VARCHAR2(8)"}}},
      {"NEXOR_FIN.CLIENTE",
       {{"CODIGO_CLIENTE", "NUMBER(10)"},
        {"ID_ENTIDADE", "NUMBER(10)"},
        {"NOME_FANTAZIA", "VARCHAR2(60)"},
        {"RAZAO_SOCIAL", "VARCHAR2(100)"}}},
      {"NEXOR.CEP", {{"CEP", "VARCHAR2(8)"}, {"CODIGO_CIDADE", "NUMBER(10)"}}},
      {"NEXOR.CIDADE", {{"ID_CIDADE", "NUMBER(10)"}, {"NOME", "VARCHAR2(60)"}}},
      {"NEXOR_VEN.PEDIDO",
       {{"SEQUENCIAL_PEDIDO", "NUMBER(10)"}, {"VALOR_TOTAL", "NUMBER(15,2)"}, {"SEQUENCIAL_ROMANEIO", "NUMBER(10)"}}},
      {"NEXOR_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", "NUMBER(10)"}, {"SEQUENCIAL_PEDIDO", "NUMBER(10)"}}},
      {"NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE",
       {{"ID_PEDIDO_DISTRIBUICAO_REDE", "NUMBER(10)"},
        {"SEQUENCIAL_ITEM_PEDIDO", "NUMBER(10)"},
        {"CODIGO_CLIENTE_1", "NUMBER(10)"},
        {"CODIGO_CLIENTE_2", "NUMBER(10)"}}},
      {"NEXOR.NEXOR_SESSION", {{"NAME", "VARCHAR2(100)"}, {"C_VALUE", "VARCHAR2(4000)"}, {"N_VALUE", "NUMBER"}}},
      {"NEXOR_VEN.ROMANEIO",
       {{"SEQUENCIAL_ROMANEIO", "NUMBER(10)"},
        {"CODIGO_OBJETO_CUSTO", "VARCHAR2(20)"},
        {"USUARIO_VISTO", "VARCHAR2(30)"}}},
  };
  return specs;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// NUMBER(p,s) numeric(p,s), VARCHAR2(n) varchar(n), as the schema converter writes them.
std::string serverType(const std::string& oracle) {
  if (oracle.rfind("NUMBER", 0) == 0) return "numeric" + oracle.substr(6);
  return "varchar" + oracle.substr(8);
}

// On each engine: "sqlite" in memory, "postgres" a database of its own on the server, dropped after.
class SemanticsTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgres") {
      if (server_test::serverAddress().empty()) GTEST_SKIP() << "NEXOR_TEST_POSTGRES is not set: no server to test on";
      std::random_device random;
      serverDatabase_ = "nexor_semantics_" + std::to_string(random());
      postgres::PostgresConnection::open(server_test::serverAddress())
          ->executeNative("CREATE DATABASE " + serverDatabase_);
      auto server = postgres::PostgresConnection::open(
          server_test::addressOfDatabase(server_test::serverAddress(), serverDatabase_));
      postgres::installOracleLibrary(*server);
      for (const char* schema : {"nexor", "nexor_ven", "nexor_fin"})
        server->executeNative(std::string("CREATE SCHEMA ") + schema);
      for (const TableSpec& t : tables()) {
        std::string ddl = "CREATE TABLE " + lower(t.name) + " (";
        for (std::size_t i = 0; i < t.columns.size(); ++i)
          ddl += (i ? ", " : "") + lower(t.columns[i].first) + " " + serverType(t.columns[i].second);
        server->executeNative(ddl + ")");
      }
      server->executeNative("CREATE SEQUENCE nexor_ven.sq_pedido_distribuicao_rede");
      db = server;
    } else {
      auto file = sqlite::openTrusted(":memory:", "TESTER");
      auto& native = static_cast<sqlite::SqliteConnection&>(*file);
      for (const TableSpec& t : tables()) {
        std::string mapped = t.name;
        mapped.replace(mapped.find('.'), 1, "__");
        std::string ddl = "CREATE TABLE " + mapped + " (";
        for (std::size_t i = 0; i < t.columns.size(); ++i)
          ddl += std::string(i ? ", " : "") + t.columns[i].first + " " + t.columns[i].second;
        native.executeNative(ddl + ")");
      }
      sqlite::createSequence(*file, "NEXOR_VEN.SQ_PEDIDO_DISTRIBUICAO_REDE", 1);
      db = file;
    }
    db->session().user = "TESTER";
    installOracleDialect();
    for (const char* row :
         {"INSERT INTO NEXOR_VEN.ENTIDADE VALUES (1, 10, 'A', '111')",
          "INSERT INTO NEXOR_VEN.ENTIDADE VALUES (2, 20, 'B', '222')",
          "INSERT INTO NEXOR_VEN.ENTIDADE VALUES (3, 30, 'C', NULL)", "INSERT INTO NEXOR.CEP VALUES ('111', 100)",
          "INSERT INTO NEXOR.CEP VALUES ('222', 999)",  // 999: a city that is missing
          "INSERT INTO NEXOR.CIDADE VALUES (100, 'Cidade100')", "INSERT INTO NEXOR.NEXOR_SESSION VALUES ('b', NULL, 2)",
          "INSERT INTO NEXOR.NEXOR_SESSION VALUES ('a', NULL, NULL)",
          "INSERT INTO NEXOR.NEXOR_SESSION VALUES ('c', NULL, 1)"})
      exec(row);
  }
  void TearDown() override {
    db.reset();
    uninstallOracleDialect();
    if (!serverDatabase_.empty())
      postgres::PostgresConnection::open(server_test::serverAddress())
          ->executeNative("DROP DATABASE IF EXISTS " + serverDatabase_ + " WITH (FORCE)");
  }

  void exec(const std::string& oracleSql) { db->execute(oracleSql); }

  // Runs the statement and returns the rows, each value as text ("NULL" for NULL, numbers in
  // their shortest form), cells joined by '|'; an Oracle error as std::runtime_error.
  Rows run(const std::string& oracleSql, const std::vector<BoundValue>& values = {}) {
    BindList binds;
    for (const BoundValue& v : values) {
      Value value;
      if (!v.text.empty()) value = v.type == FieldType::Float ? Value(std::stod(v.text)) : Value(v.text);
      binds.push_back(Bind{v.name, value, v.type});
    }
    Result result;
    try {
      result = db->execute(oracleSql, binds);
    } catch (const Error& e) {
      throw std::runtime_error(e.message().substr(0, e.message().find('\n')));
    }
    Rows rows;
    for (const auto& row : result.rows) {
      std::string line;
      for (std::size_t i = 0; i < row.size(); ++i) {
        if (i) line += '|';
        const Value& v = row[i];
        if (v.isNull()) {
          line += "NULL";
        } else if (v.type() == ValueType::Float) {
          char buf[32];
          std::snprintf(buf, sizeof buf, "%.15g", v.toFloat());
          line += buf;
        } else {
          line += v.toText();
        }
      }
      rows.push_back(line);
    }
    return rows;
  }

  std::shared_ptr<Connection> db;

 private:
  std::string serverDatabase_;
};

TEST_P(SemanticsTest, OuterJoinChainsKeepRowsWithMissingMiddleRowsInAnyFromOrder) {
  const Rows expected = {"A|Cidade100", "B|NULL", "C|NULL"};
  for (const char* from :
       {"NEXOR_VEN.ENTIDADE E, NEXOR.CEP CE, NEXOR.CIDADE CI", "NEXOR.CIDADE CI, NEXOR.CEP CE, NEXOR_VEN.ENTIDADE E"}) {
    SCOPED_TRACE(from);
    EXPECT_EQ(run(std::string("SELECT E.NOME, CI.NOME CIDADE FROM ") + from +
                  " WHERE E.CEP = CE.CEP(+) AND CE.CODIGO_CIDADE = CI.ID_CIDADE (+) ORDER BY E.NOME"),
              expected);
  }
}

TEST_P(SemanticsTest, OuterJoinConditionsWithoutMarkerStayInWhereAndMarkedConstantsJoin) {
  EXPECT_EQ(run("SELECT E.NOME FROM NEXOR_VEN.ENTIDADE E, NEXOR.CEP CE, NEXOR.CIDADE CI WHERE E.CEP = CE.CEP(+) "
                "AND CE.CODIGO_CIDADE = CI.ID_CIDADE(+) AND CI.NOME IS NULL ORDER BY 1"),
            (Rows{"B", "C"}));
  EXPECT_EQ(run("SELECT E.NOME, CE.CODIGO_CIDADE FROM NEXOR_VEN.ENTIDADE E, NEXOR.CEP CE "
                "WHERE CE.CEP (+) = E.CEP AND CE.CEP(+) = '111' ORDER BY E.NOME"),
            (Rows{"A|100", "B|NULL", "C|NULL"}));
}

TEST_P(SemanticsTest, RownumLimitsBeforeSortingAndInEachUnionMember) {
  // Oracle numbers the rows as they come (b, a, c here) and sorts the first two.
  EXPECT_EQ(run("SELECT NAME FROM NEXOR.NEXOR_SESSION WHERE ROWNUM <= 2 ORDER BY NAME DESC"), (Rows{"b", "a"}));
  EXPECT_EQ(run("SELECT NAME FROM NEXOR.NEXOR_SESSION WHERE ROWNUM < 2"), (Rows{"b"}));
  EXPECT_EQ(run("SELECT NAME FROM NEXOR.NEXOR_SESSION WHERE ROWNUM = 2"), Rows{});
  EXPECT_EQ(run("SELECT NAME FROM NEXOR.NEXOR_SESSION WHERE N_VALUE = 1 AND ROWNUM = 1 UNION ALL "
                "SELECT NAME FROM NEXOR.NEXOR_SESSION WHERE ROWNUM = 1 UNION ALL "
                "SELECT NAME FROM NEXOR.NEXOR_SESSION WHERE N_VALUE IS NULL AND ROWNUM = 1"),
            (Rows{"c", "b", "a"}));
  EXPECT_EQ(run("SELECT COUNT(*) FROM NEXOR.NEXOR_SESSION WHERE NAME <> 'x' AND ROWNUM = 1"), (Rows{"1"}));
  EXPECT_EQ(run("SELECT rownum - 1 N, S.NAME FROM (SELECT NAME FROM NEXOR.NEXOR_SESSION ORDER BY NAME) S"),
            (Rows{"0|a", "1|b", "2|c"}));
}

TEST_P(SemanticsTest, InlineViewOrderReachesTheClientThroughAnalyticLevels) {
  EXPECT_EQ(run("SELECT X.NAME, X.TOTAL FROM (SELECT TMP.NAME, COUNT(*) OVER () TOTAL FROM (SELECT NAME FROM "
                "NEXOR.NEXOR_SESSION ORDER BY NAME DESC) TMP) X"),
            (Rows{"c|3", "b|3", "a|3"}));
  EXPECT_EQ(run("select * from( SELECT NAME FROM NEXOR.NEXOR_SESSION )order by name"), (Rows{"a", "b", "c"}));
}

TEST_P(SemanticsTest, NullsSortLastAscendingAndFirstDescending) {
  EXPECT_EQ(run("SELECT NAME FROM NEXOR.NEXOR_SESSION ORDER BY N_VALUE"), (Rows{"c", "b", "a"}));
  EXPECT_EQ(run("SELECT NAME FROM NEXOR.NEXOR_SESSION ORDER BY N_VALUE DESC"), (Rows{"a", "b", "c"}));
  EXPECT_EQ(run("SELECT NAME, ROW_NUMBER() OVER (ORDER BY N_VALUE) R FROM NEXOR.NEXOR_SESSION ORDER BY NAME"),
            (Rows{"a|3", "b|2", "c|1"}));
}

TEST_P(SemanticsTest, DecodeMatchesNullAndEvaluatesOnlyTheChosenBranchWhileNvlEvaluatesBoth) {
  std::vector<BoundValue> nullBind = {{"A", FieldType::Float, ""}};
  EXPECT_EQ(run("SELECT DECODE(:A, NULL, 'nulo', 'valor') FROM DUAL", nullBind), (Rows{"nulo"}));
  std::vector<BoundValue> zero = {{"A", FieldType::Float, "0"}};
  EXPECT_EQ(run("SELECT DECODE(:A, 0, 0, 1 / :A) FROM DUAL", zero), (Rows{"0"}));
  EXPECT_THROW(run("SELECT NVL(1, 1 / :A) FROM DUAL", zero), std::runtime_error);
  EXPECT_EQ(run("SELECT 5 / 2, 'a' || NULL || 'b', NVL('', 'vazio') FROM DUAL WHERE '' IS NULL"),
            (Rows{"2.5|ab|vazio"}));
}

TEST_P(SemanticsTest, TextComparedWithNumberConvertsTheTextSide) {
  exec("INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, VALOR_TOTAL) VALUES (5, 1234.5)");
  std::vector<BoundValue> text = {{"S", FieldType::Text, "5"}, {"V", FieldType::Text, "1234,5"}};
  EXPECT_EQ(
      run("SELECT SEQUENCIAL_PEDIDO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :S AND VALOR_TOTAL = :V", text),
      (Rows{"5"}));
  EXPECT_EQ(run("SELECT 1 FROM NEXOR_VEN.PEDIDO WHERE VALOR_TOTAL IN ('1234,5', '7')"), (Rows{"1"}));
}

TEST_P(SemanticsTest, CountDistinctOverCountsDistinctValuesWithoutNulls) {
  for (const char* row :
       {"(1, 10, 'X', '')", "(2, 10, 'X', '')", "(3, NULL, 'X', '')", "(4, 20, 'X', '')", "(5, 7, 'Y', '')"})
    exec(std::string("INSERT INTO NEXOR_FIN.CLIENTE VALUES ") + row);
  EXPECT_EQ(run("SELECT CODIGO_CLIENTE, COUNT(DISTINCT ID_ENTIDADE) OVER (PARTITION BY NOME_FANTAZIA) N "
                "FROM NEXOR_FIN.CLIENTE ORDER BY CODIGO_CLIENTE"),
            (Rows{"1|2", "2|2", "3|2", "4|2", "5|1"}));
}

TEST_P(SemanticsTest, ScalarSubqueryWithSeveralRowsRaisesInsteadOfTakingTheFirst) {
  exec("INSERT INTO NEXOR.CIDADE VALUES (200, 'Outra')");
  EXPECT_EQ(run("SELECT (SELECT NOME FROM NEXOR.CIDADE WHERE ID_CIDADE = 200) FROM DUAL"), (Rows{"Outra"}));
  EXPECT_EQ(run("SELECT (SELECT NOME FROM NEXOR.CIDADE WHERE ID_CIDADE = 0) FROM DUAL"), (Rows{"NULL"}));
  try {
    run("SELECT (SELECT NOME FROM NEXOR.CIDADE) FROM DUAL");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "ORA-01427: single-row subquery returns more than one row");
  }
}

TEST_P(SemanticsTest, MergeInsertsOnlySourceRowsWithoutMatchAndNextvalIsPerRow) {
  for (int item : {1, 2, 3})
    exec("INSERT INTO NEXOR_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (" +
         std::to_string(item) + ", 5)");
  exec("INSERT INTO NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE VALUES (100, 1, NULL, NULL)");
  std::vector<BoundValue> binds = {{"SEQUENCIAL_PEDIDO", FieldType::Float, "5"}};
  run("MERGE INTO NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE PDR USING (SELECT IP.SEQUENCIAL_ITEM_PEDIDO FROM "
      "NEXOR_VEN.ITEM_PEDIDO IP WHERE IP.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) IT ON (PDR.SEQUENCIAL_ITEM_PEDIDO = "
      "IT.SEQUENCIAL_ITEM_PEDIDO) WHEN NOT MATCHED THEN INSERT (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO) "
      "VALUES (NEXOR_VEN.SQ_PEDIDO_DISTRIBUICAO_REDE.NEXTVAL, IT.SEQUENCIAL_ITEM_PEDIDO)",
      binds);
  Rows rows = run("SELECT SEQUENCIAL_ITEM_PEDIDO FROM NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE ORDER BY 1");
  EXPECT_EQ(rows, (Rows{"1", "2", "3"}));
  EXPECT_EQ(run("SELECT COUNT(DISTINCT ID_PEDIDO_DISTRIBUICAO_REDE) FROM NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE"),
            (Rows{"3"}));
}

TEST_P(SemanticsTest, AliasedDeleteAndUpdateWithQualifiedTargetsTouchTheRightRows) {
  exec("INSERT INTO NEXOR_VEN.ROMANEIO VALUES (1, NULL, 'TESTER')");
  exec("INSERT INTO NEXOR_VEN.ROMANEIO VALUES (2, NULL, 'OUTRO')");
  exec("INSERT INTO NEXOR_VEN.ROMANEIO VALUES (3, NULL, 'TESTER')");
  exec("INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO) VALUES (9, 3)");
  run("delete /*PRG# 0231*/ from nexor_ven.romaneio r where not exists (select 1 from nexor_ven.pedido where "
      "sequencial_romaneio = r.sequencial_romaneio) and usuario_visto = user");
  EXPECT_EQ(run("SELECT SEQUENCIAL_ROMANEIO FROM NEXOR_VEN.ROMANEIO ORDER BY 1"), (Rows{"2", "3"}));
  run("UPDATE NEXOR_VEN.ROMANEIO R SET R.CODIGO_OBJETO_CUSTO = 12 WHERE R.SEQUENCIAL_ROMANEIO = 3");
  EXPECT_EQ(run("SELECT CODIGO_OBJETO_CUSTO FROM NEXOR_VEN.ROMANEIO WHERE CODIGO_OBJETO_CUSTO IS NOT NULL"),
            (Rows{"12"}));
  run("DELETE NEXOR_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 2");
  EXPECT_EQ(run("SELECT COUNT(*) FROM NEXOR_VEN.ROMANEIO"), (Rows{"1"}));
}

NEXOR_ON_EACH_ENGINE(SemanticsTest);

}  // namespace
}  // namespace nexor::db::dialect::testing
