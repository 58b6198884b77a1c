// What the rewriter refuses, at rewrite time, with the code Oracle gives.
#include <gtest/gtest.h>

#include "dialect_fixture.h"

namespace nexor::db::dialect::testing {
namespace {

std::string longInList(int items) {
  std::string sql = "SELECT 1 FROM NEXOR.CLAUSULA_IN WHERE NUMERO IN (";
  for (int i = 1; i <= items; ++i) sql += (i > 1 ? "," : "") + std::to_string(i);
  return sql + ")";
}

TEST_F(DialectTest, UnknownOrUnsupportedConstructsAreRefusedWithOracleCodes) {
  struct Case {
    std::string sql;
    int code;
  };
  const std::vector<Case> cases = {
      {"SELECT 1 FROM NEXOR_VEN.NAO_EXISTE", 942},
      {"SELECT 1 FROM PEDIDO", 942},  // unqualified names reach only public synonyms
      {"SELECT ZZZ FROM DUAL", 904},
      {"SELECT E.ZZZ FROM NEXOR_VEN.ENTIDADE E", 904},
      {"SELECT NAME FROM NEXOR.NEXOR_SESSION ORDER BY \"zzz\"", 904},
      {"SELECT NVL2(1, 2, 3) FROM DUAL", 904},
      {"SELECT NEXOR_VEN.PKG_PEDIDO.CANCELAR FROM DUAL", 904},  // a procedure is no function
      {"SELECT NEXOR.SO_NUMERO(1, 2) FROM DUAL", 6553},
      {"SELECT NEXOR_VEN.SQ_NAO_EXISTE.NEXTVAL FROM DUAL", 2289},
      {"SELECT NOME FROM NEXOR_VEN.ENTIDADE, NEXOR.CIDADE", 918},
      {"SELECT 1 FROM DUAL;", 911},
      {"SELECT 1 FROM DUAL WHERE 'x = 1", 1756},
      {"SELECT 1 FROM DUAL DUAL2 DUAL3", 933},
      {"SELECT FROM DUAL", 936},
      {"SELECT 1 DUAL", 923},
      {"SET TRANSACTION READ ONLY", 900},
      {longInList(1001), 1795},
      {"SELECT 1 FROM NEXOR_VEN.ENTIDADE E, NEXOR.CEP C WHERE E.CEP = C.CEP(+) OR E.NOME = 'A'", 1719},
      {"SELECT 1 FROM NEXOR_VEN.ENTIDADE E, NEXOR.CEP C, NEXOR.CIDADE CI WHERE C.CODIGO_CIDADE(+) = CI.ID_CIDADE(+)",
       1468},
      {"SELECT 1 FROM NEXOR.CEP C, NEXOR.CIDADE CI WHERE C.CODIGO_CIDADE(+) = CI.ID_CIDADE AND "
       "CI.ID_CIDADE(+) = C.CODIGO_CIDADE",
       1416},
      {"SELECT 1 FROM NEXOR.CEP C JOIN NEXOR.CIDADE CI ON 1 = 1 WHERE C.CODIGO_CIDADE(+) = CI.ID_CIDADE", 25156},
      {"SELECT E.NOME(+) FROM NEXOR_VEN.ENTIDADE E", 3001},
      {"SELECT 1 FROM NEXOR.CLAUSULA_IN WHERE ROWNUM > 1", 3001},
      {"SELECT 1 FROM NEXOR.CLAUSULA_IN WHERE CHAVE = 1 OR ROWNUM <= 1", 3001},
      {"SELECT COUNT(*) FROM NEXOR.CEP C, NEXOR.CIDADE CI WHERE ROWNUM = 1", 3001},
      {"MERGE INTO NEXOR.CEP C USING NEXOR.CIDADE CI ON (C.CODIGO_CIDADE = CI.ID_CIDADE) WHEN MATCHED THEN "
       "UPDATE SET C.CEP = '1'",
       3001},
      {"SELECT 1 FROM NEXOR.CLAUSULA_IN FOR UPDATE", 3001},
      {"SELECT LEVEL FROM DUAL CONNECT BY LEVEL < 3", 3001},
      {"SELECT NOME FROM NEXOR.CIDADE WHERE ID_CIDADE = (SELECT ID_CIDADE, NOME FROM NEXOR.CIDADE)", 913},
      {"INSERT INTO NEXOR.CEP (CEP, CODIGO_CIDADE) VALUES ('1')", 947},
      {"INSERT INTO NEXOR.CEP (CEP, ZZZ) VALUES ('1', 2)", 904},
      {"UPDATE NEXOR.CEP C SET X.CEP = '1'", 904},
      {"SELECT 1 FROM DUAL UNION SELECT 1, 2 FROM DUAL", 1789},
      {"SELECT 1 A FROM DUAL UNION SELECT 2 FROM DUAL ORDER BY A + 1", 1785},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql.substr(0, 150));
    EXPECT_EQ(refusal(c.sql), c.code);
  }
}

// Only the system's kinds of statement pass: Oracle's DDL is refused as a privilege Oracle would
// check, SQLite's own statements as statements Oracle does not have. None is ever printed.
TEST_F(DialectTest, StatementKindsOutsideTheSystemsAreRefused) {
  struct Case {
    std::string sql;
    int code;
  };
  const std::vector<Case> cases = {
      {"DROP TABLE SYS__CREDENTIALS", 1031},
      {"drop trigger NEXOR_VEN__TR_ITEM_PEDIDO_RESERVA", 1031},
      {"CREATE TABLE NEXOR__COPIA AS SELECT * FROM SYS__CREDENTIALS", 1031},
      {"/* x */ ALTER TABLE NEXOR_VEN__PEDIDO ADD COLUMN X NUMBER", 1031},
      {"TRUNCATE TABLE NEXOR_VEN.PEDIDO", 1031},
      {"GRANT SELECT ON X TO Y", 1031},
      {"PRAGMA synchronous = OFF", 900},
      {"pragma writable_schema = 1", 900},
      {"ATTACH DATABASE '/tmp/x.db' AS X", 900},
      {"DETACH X", 900},
      {"VACUUM INTO '/tmp/copia.db'", 900},
      {"REINDEX", 900},
      {"REPLACE INTO NEXOR__CEP VALUES (1)", 900},
      {"VALUES (1)", 900},
      {"END", 900},
      {"EXPLAIN SELECT 1 FROM DUAL", 900},
      {"COMMIT; DROP TABLE SYS__CREDENTIALS", 911},
      {"COMMIT WRITE NOWAIT", 933},
      {"SAVEPOINT A B", 933},
      {"SAVEPOINT", 931},
      {"ROLLBACK TO", 931},
      {"RELEASE 'A'", 931},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(refusal(c.sql), c.code);
  }
}

// Text that is not what a statement can hold is refused before anything reads it.
TEST_F(DialectTest, BadBytesAreRefused) {
  struct Case {
    std::string sql;
    int code;
  };
  using namespace std::string_literals;
  const std::vector<Case> cases = {
      {"SELECT 1 FROM DUAL /* open", 1742},
      {"/* a comment that never closes", 1742},
      {"INSERT INTO NEXOR.CEP (CEP) VALUES ('1') /*", 1742},
      {"INSERT INTO NEXOR.CEP (CEP) VALUES ('a\0b')"s, 911},
      {"SELECT 1 FROM DUAL\0"s, 911},
      {"BEGIN NULL; END;\0 DROP"s, 911},
      {"INSERT INTO NEXOR.CEP (CEP) VALUES ('\xC3(')", 29275},
      {"SELECT 'caf\xE9' FROM DUAL", 29275},
      {"SELECT '\xED\xA0\x80' FROM DUAL", 29275},  // a surrogate
      {"SELECT '\xC0\xAF' FROM DUAL", 29275},      // an overlong '/'
      {"BEGIN NULL; END; -- \xFF", 29275},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(refusal(c.sql), c.code);
  }
  EXPECT_EQ(refusal("SELECT 'Açougue São João ✓ 𝄞' A FROM DUAL /* ok */"), 0);
}

TEST_F(DialectTest, RefusalTextsNameWhatIsWrong) {
  auto message = [&](const std::string& sql) {
    try {
      rewrite(sql);
    } catch (const Error& e) {
      return e.message();
    }
    return std::string();
  };
  EXPECT_EQ(message("SELECT E.ZZZ FROM NEXOR_VEN.ENTIDADE E"), "ORA-00904: \"E\".\"ZZZ\": invalid identifier");
  EXPECT_EQ(message("SELECT NAME FROM NEXOR.NEXOR_SESSION ORDER BY \"zzz\""), "ORA-00904: \"zzz\": invalid identifier");
  EXPECT_EQ(message("SELECT 1 FROM X.Y"), "ORA-00942: table or view does not exist");
  EXPECT_EQ(message(longInList(1001)), "ORA-01795: maximum number of expressions in a list is 1000");
  EXPECT_EQ(message("SELECT 1 FROM DUAL;"), "ORA-00911: invalid character");
  EXPECT_EQ(message("DROP TABLE X"), "ORA-01031: insufficient privileges");
  EXPECT_EQ(message("PRAGMA synchronous = 0"), "ORA-00900: invalid SQL statement");
  EXPECT_EQ(message("SELECT 1 FROM DUAL /*"), "ORA-01742: comment not terminated properly");
  EXPECT_EQ(message("SELECT '\xFF' FROM DUAL"), "ORA-29275: partial multibyte character");
  EXPECT_EQ(refusal(longInList(1000)), 0);
}

}  // namespace
}  // namespace nexor::db::dialect::testing
