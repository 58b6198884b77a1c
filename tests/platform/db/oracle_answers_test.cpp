// Oracle's answers for the system's SQL on each engine the machine has: SQLite always, the
// PostgreSQL server when NEXOR_TEST_POSTGRES names one. The same Oracle text, the same rows.

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "engine_test_support.h"
#include "platform/db/datetime.h"
#include "platform/db/postgres/oracle_library.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/db/sqlite/sequences.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "support/server_test_support.h"

namespace {

using namespace nexor::db;
using engine_test::errorOf;

const char* const kItemColumns =
    "(ID NUMBER(10), NOME VARCHAR2(5), VALOR NUMBER(15,2), DATA DATE, CONSTRAINT PK_ITEM PRIMARY KEY (ID))";

// A database of its own on the server for the whole suite: the dialect names real schemas.
class ServerDatabase {
 public:
  explicit ServerDatabase(const std::string& address) : address_(address) {
    std::random_device random;
    name_ = "nexor_answers_" + std::to_string(random());
    postgres::PostgresConnection::open(address_)->executeNative("CREATE DATABASE " + name_);
    try {
      fill();
    } catch (...) {
      drop();
      throw;
    }
  }
  ~ServerDatabase() { drop(); }
  ServerDatabase(const ServerDatabase&) = delete;
  ServerDatabase& operator=(const ServerDatabase&) = delete;

  std::shared_ptr<postgres::PostgresConnection> open() const {
    return postgres::PostgresConnection::open(server_test::addressOfDatabase(address_, name_));
  }

 private:
  void drop() {
    postgres::PostgresConnection::open(address_)->executeNative("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  }
  void fill() {
    auto setup = open();
    setup->executeNative("CREATE EXTENSION IF NOT EXISTS orafce");
    postgres::installOracleLibrary(*setup);
    setup->executeNative("CREATE SCHEMA nexor_t");
    setup->executeNative(
        "CREATE TABLE nexor_t.item (id numeric(10) CONSTRAINT pk_item PRIMARY KEY, nome varchar(5), "
        "valor numeric(15,2), data timestamp(0))");
    setup->executeNative("CREATE TABLE nexor_t.cor (id numeric(10), cor varchar(10))");
    setup->executeNative("CREATE SEQUENCE nexor_t.sq_item START WITH 100");
  }

  std::string address_, name_;
};

class OracleAnswers : public ::testing::TestWithParam<std::string> {
 protected:
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    if (GetParam() == "postgres") {
      if (server_test::serverAddress().empty()) GTEST_SKIP() << "NEXOR_TEST_POSTGRES is not set: no server to test on";
      if (!server_) server_ = std::make_unique<ServerDatabase>(server_test::serverAddress());
      db = server_->open();
      db->startTransaction();  // each test's rows go with its rollback
    } else {
      db = sqlite::openTrusted(":memory:", "VENDAS");
      auto& native = static_cast<sqlite::SqliteConnection&>(*db);
      native.executeNative(std::string("CREATE TABLE NEXOR_T__ITEM ") + kItemColumns);
      native.executeNative("CREATE TABLE NEXOR_T__COR (ID NUMBER(10), COR VARCHAR2(10))");
      sqlite::createSequence(*db, "NEXOR_T.SQ_ITEM", 100);
    }
    dialect::installOracleDialect();
  }
  void TearDown() override {
    if (db) {
      // The server's database serves the whole suite: what a test committed goes.
      if (db->inTransaction()) db->rollback();
      db->execute("DELETE FROM NEXOR_T.ITEM");
      db->execute("DELETE FROM NEXOR_T.COR");
    }
    db.reset();
    dialect::uninstallOracleDialect();
  }

  Value one(const std::string& sql, const BindList& binds = {}) {
    Result r = db->execute(sql, binds);
    EXPECT_EQ(r.rows.size(), 1u) << sql;
    return r.rows.empty() ? Value() : r.rows[0].at(0);
  }
  void fill() {
    db->execute("INSERT INTO NEXOR_T.ITEM (ID, NOME, VALOR) VALUES (1, 'um', 10)");
    db->execute("INSERT INTO NEXOR_T.ITEM (ID, NOME, VALOR) VALUES (2, 'dois', NULL)");
    db->execute("INSERT INTO NEXOR_T.ITEM (ID, NOME, VALOR) VALUES (3, 'tres', 5)");
    db->execute("INSERT INTO NEXOR_T.COR (ID, COR) VALUES (1, 'azul')");
    db->execute("INSERT INTO NEXOR_T.COR (ID, COR) VALUES (3, 'verde')");
  }

  static std::unique_ptr<ServerDatabase> server_;
  std::shared_ptr<Connection> db;
};

std::unique_ptr<ServerDatabase> OracleAnswers::server_;

struct Answer {
  const char* expression;
  Value expected;
};

TEST_P(OracleAnswers, ExpressionsGiveOraclesValues) {
  const Answer answers[] = {
      {"'a' || NULL || 'b'", "ab"},
      {"NULL || ''", Value()},
      {"DECODE(NULL, NULL, 'igual', 'outro')", "igual"},
      {"DECODE(2, 1, 'um', 2, 'dois')", "dois"},
      {"DECODE(3, 1, 'um')", Value()},
      {"NVL('', 'vazio')", "vazio"},
      {"5 / 2", 2.5},
      {"0.1 + 0.2 - 0.3", 0},
      {"TO_CHAR(0.5)", ",5"},
      {"TO_CHAR(-12.5)", "-12,5"},
      {"TO_CHAR(1, '09')", " 01"},
      {"'1234,5' + 1", 1235.5},
      {"SUBSTR('abcdef', 0, 3)", "abc"},
      {"SUBSTR('abcdef', -2)", "ef"},
      {"TRIM('   ')", Value()},
      {"LENGTH('')", Value()},
      {"LPAD('7', 3, '0')", "007"},
      {"INSTR('a,b,c', ',', 1, 2)", 4},
      {"ROUND(2.5)", 3},
      {"TRUNC(-2.7)", -2},
      {"TRUNC(0.29, 2)", 0.29},
      {"MOD(-7, 3)", -1},
      {"GREATEST(1, NULL, 3)", Value()},
      {"TO_DATE('15/03/2024 10:30:00') + 1", DateTime{45367.4375}},
      {"TO_DATE('16/03/2024') - TO_DATE('15/03/2024 12:00:00')", 0.5},
      {"ADD_MONTHS(TO_DATE('31/01/2024'), 1)", DateTime{45351}},
      {"LAST_DAY(TO_DATE('10/02/2024'))", DateTime{45351}},
      {"TRUNC(TO_DATE('15/03/2024 10:30:00'))", DateTime{45366}},
      {"MONTHS_BETWEEN(TO_DATE('15/03/2024'), TO_DATE('15/01/2024'))", 2},
      {"MONTHS_BETWEEN(TO_DATE('29/02/2024'), TO_DATE('31/01/2024'))", 1},
      {"TO_CHAR(TO_DATE('05/03/2024 14:07:09'), 'DD/MM/YYYY HH24:MI')", "05/03/2024 14:07"},
      {"TO_CHAR(TO_DATE('05/03/2024 14:07:09'))", "05/03/2024 14:07:09"},
      {"ROUND(TO_DATE('15/03/2024 13:00:00'))", DateTime{45367}},
      {"UPPER('ação')", "AÇÃO"},
      {"REPLACE('abcb', 'b')", "ac"},
      {"CHR(65) || CONCAT('b', NULL)", "Ab"},
      {"TO_NUMBER('1234,5') * 2", 2469},
      {"TO_CHAR(1234.5, 'FM9G990D00')", "1.234,50"},
      {"NVL(NULL, 0) + COALESCE(NULL, 2)", 2},
      {"CASE WHEN 'abc' LIKE 'a_c' THEN 1 ELSE 0 END", 1},
      {"CASE WHEN 'a\\c' LIKE 'a\\c' THEN 1 ELSE 0 END", 1},
      {"CASE WHEN UPPER('abc') LIKE 'abc' THEN 1 ELSE 0 END", 0},
      {"CASE WHEN 1 = 1 THEN 0 ELSE 1 / 0 END", 0},  // the branch not taken does not raise
      {"CASE WHEN 1 = 1 THEN 0 ELSE TO_NUMBER('x') END", 0},
      {"NULL / 0", Value()},
      {"INSTR('abc', 'b', 0)", 0},
      // Compared in the first argument's type: '2' after '10' as text, 10 after 2 as a number.
      {"GREATEST('2', 10)", "2"},
      {"LEAST(2, '10')", 2},
      {"TO_CHAR(1E50)", "1E+50"},
      {"TO_CHAR(-25 / 1E51)", "-2,5E-50"},
      {"TO_CHAR(1234.5, 'FML9G990D00')", "R$1.234,50"},
      {"TO_CHAR(100, '99')", "###"},
      {"TO_CHAR(-1234.5, '999G990D00')", "  -1.234,50"},
      {"TO_CHAR(0.004, 'fm990d00')", "0,00"},
      {"TRIM(TO_CHAR(999999.995, '999G990D00'))", "###########"},
      {"POWER(2, 10)", 1024},
      {"1.5 * 2 + 0.25", 3.25},
      {"(1 + 2 + 3) * 0", 0},
      {"1 + NULL + 2", Value()},
      {"2 * NULL", Value()},
      {"2 * 3 * 4", 24},
      {"1E-70 * 1E-70", 0},
      {"1 + 2 + 3 + 4", 10},
      {"1 + 2 + NULL + 4", Value()},
      {"'a' || NULL", "a"},
      {"NULL || 'b' || NULL", "b"},
      {"'' || NULL || ''", Value()},
  };
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.expression);
    const Value got = one(std::string("SELECT ") + a.expression + " X FROM DUAL");
    if (a.expected.isNull()) {
      EXPECT_TRUE(got.isNull()) << got.toText();
    } else if (a.expected.type() == ValueType::Text) {
      EXPECT_EQ(got.toText(), a.expected.toText());
    } else {
      ASSERT_FALSE(got.isNull());
      EXPECT_NEAR(got.toFloat(), a.expected.toFloat(), 1e-9);
    }
  }
}

TEST_P(OracleAnswers, LikeIsCaseSensitiveCharacterWiseWithoutADefaultEscape) {
  // `upper`: UPPER(value) LIKE UPPER(pattern), the search dialogs' form; -1 where not asked.
  struct Case {
    const char* value;
    const char* pattern;
    const char* escape;
    int matches, upper;
  };
  const Case cases[] = {
      {"abc", "ABC", nullptr, 0, 1},    {"ação", "a_ão", nullptr, 1, 1},
      {"ação", "a__ão", nullptr, 0, 0}, {"PEDIDO 12", "%dido%", nullptr, 0, 1},
      {"a\\b", "a\\b", nullptr, 1, 1},  {"50%", "50!%", "!", 1, -1},
      {"500", "50!%", "!", 0, -1},      {"abc", "", nullptr, 0, 0},
      {"", "%", nullptr, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.value) + " LIKE " + k.pattern);
    BindList binds = {{"V", k.value}, {"P", k.pattern}};
    std::string sql = "SELECT COUNT(*) FROM DUAL WHERE :V LIKE :P";
    if (k.escape) {
      sql += " ESCAPE :E";
      binds.push_back({"E", k.escape});
    }
    EXPECT_EQ(one(sql, binds).toInteger(), k.matches);
    if (k.upper < 0) continue;
    EXPECT_EQ(
        one("SELECT COUNT(*) FROM DUAL WHERE UPPER(:V) LIKE UPPER(:P)", {{"V", k.value}, {"P", k.pattern}}).toInteger(),
        k.upper);
  }
}

// The lookups' accent-blind search, TRANSLATE over UPPER or LOWER, then LIKE.
TEST_P(OracleAnswers, LikeOfTranslatedCaseFoldsAccents) {
  struct Case {
    const char* value;
    const char* pattern;
    int byUpper, byLower;
  };
  const Case cases[] = {
      {"Família", "%AMILIA", 1, 0},
      {"Família", "%amilia", 0, 1},
      {"familia", "FAMILIA", 1, 0},
      {"Ação!", "ACAO!", 1, 0},
      {"", "%", 0, 0},
  };
  for (const auto& [value, pattern, byUpper, byLower] : cases) {
    SCOPED_TRACE(std::string(value) + " LIKE " + pattern);
    const BindList binds = {{"V", value}, {"P", pattern}};
    EXPECT_EQ(one("SELECT COUNT(*) FROM DUAL WHERE TRANSLATE(UPPER(:V), 'ÁÃÇÍ', 'AACI') LIKE :P", binds).toInteger(),
              byUpper);
    EXPECT_EQ(one("SELECT COUNT(*) FROM DUAL WHERE TRANSLATE(LOWER(:V), 'áãçí', 'aaci') LIKE :P", binds).toInteger(),
              byLower);
  }
}

TEST_P(OracleAnswers, ConversionsFollowTheSessionsNls) {
  db->session().nls["NLS_NUMERIC_CHARACTERS"] = ".,";
  db->session().nls["NLS_DATE_FORMAT"] = "YYYY-MM-DD";
  EXPECT_EQ(one("SELECT TO_CHAR(:N) X FROM DUAL", {{"N", 0.5}}).toText(), ".5");
  EXPECT_DOUBLE_EQ(one("SELECT :T + 1 X FROM DUAL", {{"T", "1.5"}}).toFloat(), 2.5);
  EXPECT_EQ(errorOf([&] { db->execute("SELECT :T + 1 X FROM DUAL", {{"T", "1,5"}}); }).code(), 1722);
  EXPECT_EQ(one("SELECT TO_CHAR(1234.5, 'FM9G990D00') X FROM DUAL").toText(), "1,234.50");
  EXPECT_EQ(one("SELECT TO_CHAR(:D) X FROM DUAL", {{"D", DateTime{45366.5}}}).toText(), "2024-03-15");
  db->session().nls["NLS_CURRENCY"] = "US$";
  EXPECT_EQ(one("SELECT TO_CHAR(5, 'FML9') X FROM DUAL").toText(), "US$5");
}

TEST_P(OracleAnswers, TextBecomesADateByTheSessionsDateFormat) {
  const Answer dates[] = {
      {"TO_DATE('15/03/2024')", DateTime{45366}},
      {"TO_DATE(' 15-03-2024 18:00')", DateTime{45366.75}},
      {"TO_DATE('15032024')", DateTime{45366}},
      {"TO_DATE('1/3/2024')", DateTime{45352}},
      {"TO_DATE('15/03/24 06', 'DD/MM/RR HH24')", DateTime{45366.25}},
      {"TO_DATE('075 2024', 'DDD YYYY')", DateTime{45366}},
      {"TO_DATE('03/15/2024 06:00 PM', 'MM/DD/YYYY HH:MI AM')", DateTime{45366.75}},
      {"TO_DATE('   ')", Value()},
      // The model TO_CHAR writes the list's dates in, in either case.
      {"TO_DATE('29/02/2024 18:00:30', 'DD/MM/YYYY HH24:MI:SS')", DateTime{45351.75 + 30.0 / 86400}},
      {"TO_DATE('01/01/0001 00:00:00', 'dd/mm/yyyy hh24:mi:ss')", DateTime{-693593}},
      {"TO_DATE(TO_CHAR(TO_DATE('15/03/2024 10:30:00'), 'DD/MM/YYYY HH24:mi:ss'), 'DD/MM/YYYY HH24:MI:SS')",
       DateTime{45366.4375}},
  };
  for (const Answer& a : dates) {
    SCOPED_TRACE(a.expression);
    const Value got = one(std::string("SELECT ") + a.expression + " X FROM DUAL");
    if (a.expected.isNull()) {
      EXPECT_TRUE(got.isNull()) << got.toText();
    } else {
      EXPECT_DOUBLE_EQ(got.toDateTime().days, a.expected.toDateTime().days);
    }
  }
  const std::pair<const char*, int> failures[] = {
      {"TO_DATE('31/02/2024')", 1839},
      {"TO_DATE('ab/03/2024')", 1858},
      {"TO_DATE('15/03/2024 10:30:00 5')", 1830},
      {"TO_DATE('15/03/2024 25:00')", 1850},
      {"TO_DATE('15/03/2024 10:60')", 1851},
      {"TO_DATE('15/03/0000')", 1841},
      {"TO_DATE('15/03/2024', 'DD/MM/YYYY XX')", 1821},
      {"TO_DATE('30/02/2024 10:00:00', 'DD/MM/YYYY HH24:MI:SS')", 1839},
      {"TO_DATE('00/02/2024 10:00:00', 'DD/MM/YYYY HH24:MI:SS')", 1847},
      {"TO_DATE('15/13/2024 10:00:00', 'DD/MM/YYYY HH24:MI:SS')", 1843},
      {"TO_DATE('15/03/2024 24:00:00', 'DD/MM/YYYY HH24:MI:SS')", 1850},
      {"TO_DATE('15/03/2024 10:00:60', 'DD/MM/YYYY HH24:MI:SS')", 1852},
      {"TO_DATE('15/03/0000 10:00:00', 'DD/MM/YYYY HH24:MI:SS')", 1841},
  };
  for (const auto& [expression, code] : failures) {
    SCOPED_TRACE(expression);
    EXPECT_EQ(errorOf([&] { db->execute(std::string("SELECT ") + expression + " X FROM DUAL"); }).code(), code);
  }
  // A text compared with a date is read by the session's format, not DD/MM/YYYY.
  db->session().nls["NLS_DATE_FORMAT"] = "YYYY-MM-DD HH24:MI";
  EXPECT_DOUBLE_EQ(one("SELECT TO_DATE(:T) X FROM DUAL", {{"T", "2024-03-15 12:00"}}).toDateTime().days, 45366.5);
  EXPECT_EQ(one("SELECT COUNT(*) X FROM DUAL WHERE TO_DATE('15/03/2024', 'DD/MM/YYYY') = :T", {{"T", "2024-03-15"}})
                .toInteger(),
            1);
  EXPECT_EQ(errorOf([&] { db->execute("SELECT TO_DATE('15/13/2024') X FROM DUAL"); }).code(), 1843);
}

TEST_P(OracleAnswers, FailingExpressionsRaiseOraclesErrors) {
  const std::pair<const char*, int> failures[] = {
      {"1 / 0", 1476},
      {"TO_NUMBER('1.5')", 1722},
      {"'abc' + 1", 1722},
      {"TO_DATE('32/01/2024')", 1847},
      {"TO_DATE('15/13/2024')", 1843},
      {"NVL(1, 1 / 0)", 1476},
      {"POWER(-8, 1 / 3)", 1428},
      {"POWER(10, 400)", 1426},
      {"1E70 * 1E70", 1426},
      {"TO_CHAR(1, '9X9')", 1481},
      {"CASE WHEN 'ab' LIKE 'a\\b' ESCAPE '\\' THEN 1 END", 1424},
      {"CASE WHEN 'ab' LIKE 'a%' ESCAPE 'xy' THEN 1 END", 1425},
  };
  for (const auto& [expression, code] : failures) {
    SCOPED_TRACE(expression);
    EXPECT_EQ(errorOf([&] { db->execute(std::string("SELECT ") + expression + " X FROM DUAL"); }).code(), code);
  }
  fill();
  EXPECT_EQ(errorOf([&] { db->execute("SELECT (SELECT ID FROM NEXOR_T.ITEM) X FROM DUAL"); }).code(), 1427);
  const Error tooLong = errorOf([&] { db->execute("INSERT INTO NEXOR_T.ITEM (ID, NOME) VALUES (9, 'longo demais')"); });
  EXPECT_EQ(tooLong.code(), 12899);
  EXPECT_NE(tooLong.message().find("\"NEXOR_T\".\"ITEM\".\"NOME\" (actual: 12, maximum: 5)"), std::string::npos)
      << tooLong.message();
}

TEST_P(OracleAnswers, StatementsKeepOraclesRules) {
  fill();
  // '' is NULL, bound or written.
  db->execute("INSERT INTO NEXOR_T.ITEM (ID, NOME) VALUES (4, :NOME)", {{"NOME", ""}});
  EXPECT_EQ(one("SELECT COUNT(*) FROM NEXOR_T.ITEM WHERE NOME IS NULL").toInteger(), 1);
  db->execute("DELETE FROM NEXOR_T.ITEM WHERE ID = 4");

  // Result names in upper case; NULLs first in a descending sort; three-part names.
  Result sorted = db->execute("SELECT NEXOR_T.ITEM.NOME, valor FROM NEXOR_T.ITEM ORDER BY VALOR DESC");
  ASSERT_EQ(sorted.columns.size(), 2u);
  EXPECT_EQ(sorted.columns[0].name, "NOME");
  EXPECT_EQ(sorted.columns[1].name, "VALOR");
  ASSERT_EQ(sorted.rows.size(), 3u);
  EXPECT_EQ(sorted.rows[0][0].toText(), "dois");
  EXPECT_EQ(sorted.rows[2][0].toText(), "tres");

  // (+) keeps the items without a colour; MINUS; ROWNUM.
  Result joined =
      db->execute("SELECT I.ID, C.COR FROM NEXOR_T.ITEM I, NEXOR_T.COR C WHERE I.ID = C.ID(+) ORDER BY I.ID");
  ASSERT_EQ(joined.rows.size(), 3u);
  EXPECT_TRUE(joined.rows[1][1].isNull());
  // Behind other tables written with commas, the outer join's condition still names the first.
  Result behind = db->execute(
      "SELECT I.ID, C.COR FROM NEXOR_T.ITEM I, NEXOR_T.ITEM J, NEXOR_T.COR C "
      "WHERE J.ID = I.ID AND I.ID = C.ID(+) ORDER BY I.ID");
  ASSERT_EQ(behind.rows.size(), 3u);
  EXPECT_EQ(behind.rows[2][1].toText(), "verde");
  Result minus = db->execute("SELECT ID FROM NEXOR_T.ITEM MINUS SELECT ID FROM NEXOR_T.COR");
  ASSERT_EQ(minus.rows.size(), 1u);
  EXPECT_EQ(minus.rows[0][0].toInteger(), 2);
  EXPECT_EQ(db->execute("SELECT ID FROM NEXOR_T.ITEM WHERE ROWNUM <= 2").rows.size(), 2u);
  Result numbered = db->execute("SELECT ROWNUM N, NOME FROM NEXOR_T.ITEM WHERE ID > 1 ORDER BY ID");
  ASSERT_EQ(numbered.rows.size(), 2u);
  EXPECT_EQ(numbered.rows[1][0].toInteger(), 2);

  // SYSDATE and USER without parentheses.
  EXPECT_EQ(one("SELECT USER FROM DUAL").toText(), db->session().user);
  EXPECT_EQ(one("SELECT COUNT(*) FROM DUAL WHERE SYSDATE - TRUNC(SYSDATE) < 1").toInteger(), 1);

  // NEXTVAL draws once per row however often the row names it.
  db->execute(
      "INSERT INTO NEXOR_T.ITEM (ID, VALOR) SELECT NEXOR_T.SQ_ITEM.NEXTVAL, NEXOR_T.SQ_ITEM.NEXTVAL FROM "
      "NEXOR_T.COR");
  Result drawn = db->execute("SELECT ID, VALOR FROM NEXOR_T.ITEM WHERE ID >= 100 ORDER BY ID");
  ASSERT_EQ(drawn.rows.size(), 2u);
  EXPECT_EQ(drawn.rows[0][0].toInteger(), 100);
  EXPECT_EQ(drawn.rows[0][1].toInteger(), 100);
  EXPECT_EQ(drawn.rows[1][0].toInteger(), 101);
  EXPECT_EQ(drawn.rows[1][1].toInteger(), 101);

  // MERGE inserts what has no match; NUMBER(15,2) rounds.
  db->execute(
      "MERGE INTO NEXOR_T.COR C USING (SELECT ID, NOME FROM NEXOR_T.ITEM WHERE ID < 100) I ON (C.ID = I.ID) "
      "WHEN NOT MATCHED THEN INSERT (ID, COR) VALUES (I.ID, I.NOME)");
  Result colours = db->execute("SELECT ID, COR FROM NEXOR_T.COR ORDER BY ID");
  ASSERT_EQ(colours.rows.size(), 3u);
  EXPECT_EQ(colours.rows[0][1].toText(), "azul");
  EXPECT_EQ(colours.rows[1][1].toText(), "dois");
  db->execute("UPDATE NEXOR_T.ITEM SET VALOR = :V WHERE ID = 1", {{"V", "2,345"}});
  EXPECT_DOUBLE_EQ(one("SELECT VALOR FROM NEXOR_T.ITEM WHERE ID = 1").toFloat(), 2.35);
}

TEST_P(OracleAnswers, DecodeOfAnOuterJoinedKeyComparedWithAConstantKeepsItsRows) {
  // The server prints the null tests these stand for; the rows stay Oracle's.
  fill();
  struct Case {
    const char* condition;
    const char* ids;
  };
  const Case cases[] = {
      {"DECODE(C.ID, NULL, 0, 1) = 1", "1,3"},
      {"DECODE(C.ID, NULL, 0, 1) = 0", "2"},
      {"DECODE(C.ID, NULL, 0, 1) <> 1", "2"},
      {"1 = DECODE(C.ID, NULL, 0, 1)", "1,3"},
      {"DECODE(C.ID, NULL, 1, 0) = 1.0", "2"},
      {"DECODE(C.ID, NULL, 1, 1) = 1", "1,2,3"},
      {"DECODE(C.ID, NULL, 0, 1) = 2", ""},
      {"DECODE(C.ID, NULL, 0, 1) <> 2", "1,2,3"},
      {"DECODE(C.ID, NULL, 0) = 0", "2"},
      {"DECODE(C.COR, NULL, 0, 1) = 1 AND DECODE(I.VALOR, NULL, 0, 1) = 1", "1,3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    const Result r =
        db->execute(std::string("SELECT I.ID FROM NEXOR_T.ITEM I LEFT JOIN NEXOR_T.COR C ON C.ID = I.ID WHERE ") +
                    c.condition + " ORDER BY I.ID");
    std::string ids;
    for (const auto& row : r.rows) ids += (ids.empty() ? "" : ",") + row[0].toText();
    EXPECT_EQ(ids, c.ids);
  }
}

TEST_P(OracleAnswers, AnOptionalFilterWrittenWithDecodeKeepsItsRows) {
  // The server prints NVL(c, 0) = DECODE(k, 0, NVL(c, 0), v) as the OR it amounts to; the rows,
  // and what NOT makes of an unknown, stay Oracle's.
  fill();
  struct Case {
    const char* condition;
    std::optional<double> p;
    const char* ids;
  };
  const char* const filter = "NVL(C.ID, 0) = DECODE(NVL(:P, 0), 0, NVL(C.ID, 0), :P)";
  const std::string reversed = "DECODE(NVL(:P, 0), 0, NVL(C.ID, 0), :P) = NVL(C.ID, 0)";
  const std::string negated = std::string("NOT (") + filter + ")";
  const std::string nullKey = "NOT (NVL(C.ID, 0) = DECODE(:P, 0, NVL(C.ID, 0), :P))";
  const std::string nullable = "NOT (C.ID = DECODE(NVL(:P, 0), 0, C.ID, :P))";
  const Case cases[] = {
      {filter, 0, "1,2,3"},
      {filter, 3, "3"},
      {filter, 2, ""},
      {reversed.c_str(), 3, "3"},
      {negated.c_str(), 0, ""},
      {negated.c_str(), 3, "1,2"},
      {nullKey.c_str(), 3, "1,2"},
      {nullable.c_str(), 0, ""},
      {nullable.c_str(), 1, "3"},
      {filter, std::nullopt, "1,2,3"},
      {nullKey.c_str(), std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.condition) + " with :P " + (c.p ? std::to_string(*c.p) : "NULL"));
    const Result r =
        db->execute(std::string("SELECT I.ID FROM NEXOR_T.ITEM I LEFT JOIN NEXOR_T.COR C ON C.ID = I.ID WHERE ") +
                        c.condition + " ORDER BY I.ID",
                    {{"P", c.p ? Value(*c.p) : Value(), FieldType::Float}});
    std::string ids;
    for (const auto& row : r.rows) ids += (ids.empty() ? "" : ",") + row[0].toText();
    EXPECT_EQ(ids, c.ids);
  }
}

TEST_P(OracleAnswers, AStatementRunAgainAfterItsTableChangedReadsTheTableAsItIsNow) {
  // The server keeps the statements it ran prepared; a table changed under one must not fail it.
  if (GetParam() != "postgres") GTEST_SKIP() << "the server's kept statements";
  fill();
  auto& server = static_cast<postgres::PostgresConnection&>(*db);
  const char* const query = "SELECT NOME, VALOR FROM NEXOR_T.ITEM WHERE ID = :ID";
  for (int run = 0; run < 3; ++run) EXPECT_EQ(db->execute(query, {{"ID", 1}}).rows.at(0).at(0).toText(), "um");
  server.executeNative("ALTER TABLE nexor_t.item ALTER COLUMN nome TYPE varchar(12)");
  server.executeNative("UPDATE nexor_t.item SET nome = 'um bem longo' WHERE id = 1");
  EXPECT_EQ(db->execute(query, {{"ID", 1}}).rows.at(0).at(0).toText(), "um bem longo");
  server.executeNative("ALTER TABLE nexor_t.item DROP COLUMN valor");
  EXPECT_EQ(errorOf([&] { db->execute(query, {{"ID", 1}}); }).code(), 904);
  EXPECT_TRUE(db->inTransaction());
}

TEST_P(OracleAnswers, BlocksKeepOraclesRules) {
  fill();
  db->commit();
  // A failing block loses its own changes; the application error keeps its code and text.
  const Error raised = errorOf([&] {
    db->execute(
        "BEGIN UPDATE NEXOR_T.ITEM SET NOME = 'novo' WHERE ID = 1; "
        "RAISE_APPLICATION_ERROR(-20001, 'Pedido sem itens'); END;");
  });
  EXPECT_EQ(raised.code(), 20001);
  EXPECT_EQ(raised.message().substr(0, 27), "ORA-20001: Pedido sem itens");
  EXPECT_EQ(one("SELECT NOME FROM NEXOR_T.ITEM WHERE ID = 1").toText(), "um");

  // SELECT INTO without a row, handled; SQL%NOTFOUND after an UPDATE of nothing; variables bound.
  db->execute(
      "DECLARE V_NOME VARCHAR2(5); BEGIN "
      "BEGIN SELECT NOME INTO V_NOME FROM NEXOR_T.ITEM WHERE ID = 99; "
      "EXCEPTION WHEN NO_DATA_FOUND THEN V_NOME := 'nada'; END; "
      "UPDATE NEXOR_T.ITEM SET NOME = V_NOME WHERE ID = 98; "
      "IF SQL%NOTFOUND THEN INSERT INTO NEXOR_T.ITEM (ID, NOME) VALUES (98, V_NOME); END IF; END;");
  EXPECT_EQ(one("SELECT NOME FROM NEXOR_T.ITEM WHERE ID = 98").toText(), "nada");
  EXPECT_EQ(errorOf([&] {
              db->execute("DECLARE V NUMBER; BEGIN SELECT ID INTO V FROM NEXOR_T.ITEM WHERE ID < 3; END;");
            }).code(),
            1422);

  // A cursor loop numbers the rows in the order it read them.
  db->execute(
      "DECLARE V_ORDEM NUMBER := 0; BEGIN FOR R IN (SELECT ID FROM NEXOR_T.ITEM WHERE ID < 10 ORDER BY ID DESC) "
      "LOOP V_ORDEM := V_ORDEM + 1; UPDATE NEXOR_T.ITEM SET VALOR = V_ORDEM WHERE ID = R.ID; END LOOP; END;");
  EXPECT_EQ(one("SELECT VALOR FROM NEXOR_T.ITEM WHERE ID = 1").toInteger(), 3);
}

NEXOR_ON_EACH_ENGINE(OracleAnswers);

}  // namespace
