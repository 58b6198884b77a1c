// Statement-level rules of Oracle probed through the whole stack: a statement reads the data as it
// started, NEXTVAL gives one number per row, CHAR values carry their blanks, PL/SQL conversions
// fail as PL/SQL does, and grouped queries and UNIONs refuse what Oracle refuses.
#include <gtest/gtest.h>

#include "probes_fixture.h"

namespace corpus {
namespace {

using nexor::db::Bind;
using nexor::db::FieldType;
using nexor::db::Value;

class StatementRules : public OracleProbes {
 protected:
  // Rows of NEXOR.CLAUSULA_IN under `key` with the given numbers.
  void keyed(int key, std::initializer_list<int> numbers) {
    for (int n : numbers)
      db.connection().execute("INSERT INTO NEXOR.CLAUSULA_IN (CHAVE, NUMERO) VALUES (" + std::to_string(key) + ", " +
                              std::to_string(n) + ")");
  }
  std::string numbersOf(int key) {
    return answer("SELECT NUMERO FROM NEXOR.CLAUSULA_IN WHERE CHAVE = " + std::to_string(key) + " ORDER BY 1");
  }
};

TEST_P(StatementRules, AStatementReadsItsTableAsItWasWhenItStarted) {
  const std::string share =
      "UPDATE NEXOR.CLAUSULA_IN A SET NUMERO = NUMERO / (SELECT SUM(B.NUMERO) FROM NEXOR.CLAUSULA_IN B "
      "WHERE B.CHAVE = A.CHAVE) * 100 WHERE CHAVE = :K";
  keyed(61, {1, 3});
  db.connection().execute(share, {Bind{"K", Value(61.0), FieldType::Float}});
  EXPECT_EQ(numbersOf(61), "25; 75");

  keyed(62, {1, 3});
  EXPECT_EQ(answer("BEGIN " + share + "; END;", {Bind{"K", Value(62.0), FieldType::Float}}), "");
  EXPECT_EQ(numbersOf(62), "25; 75");

  // Rows 3, 1, 2 of one key (in a column no index covers, so SQLite changes rows as it finds them):
  // the maximum is 3 for every row, as the statement found the table.
  auto threeOneTwo = [&](const char* key) {
    for (int n : {3, 1, 2})
      db.connection().execute("INSERT INTO NEXOR.CLAUSULA_IN (CHAVE, NUMERO, CARACTER) VALUES (60, :N, :K)",
                              {Bind{"N", Value(n), FieldType::Float}, Bind{"K", Value(key), FieldType::Text}});
  };
  auto numbersUnder = [&](const char* key) {
    return answer("SELECT NUMERO FROM NEXOR.CLAUSULA_IN WHERE CARACTER = '" + std::string(key) + "' ORDER BY 1");
  };
  const std::string highest = "(SELECT MAX(B.NUMERO) FROM NEXOR.CLAUSULA_IN B WHERE B.CARACTER = A.CARACTER)";
  threeOneTwo("U");
  db.connection().execute("UPDATE NEXOR.CLAUSULA_IN A SET NUMERO = 0 WHERE CARACTER = 'U' AND NUMERO = " + highest);
  EXPECT_EQ(numbersUnder("U"), "0; 1; 2");
  threeOneTwo("B");
  EXPECT_EQ(
      answer("BEGIN UPDATE NEXOR.CLAUSULA_IN A SET NUMERO = 0 WHERE NOT EXISTS (SELECT 1 FROM "
             "NEXOR.CLAUSULA_IN B WHERE B.CARACTER = A.CARACTER AND B.NUMERO > A.NUMERO) AND CARACTER = 'B'; END;"),
      "");
  EXPECT_EQ(numbersUnder("B"), "0; 1; 2");
  threeOneTwo("D");
  db.connection().execute("DELETE NEXOR.CLAUSULA_IN A WHERE CARACTER = 'D' AND NUMERO = " + highest);
  EXPECT_EQ(numbersUnder("D"), "1; 2");

  keyed(63, {1, 3, 5});
  db.connection().execute(
      "DELETE NEXOR.CLAUSULA_IN A WHERE CHAVE = 63 AND NUMERO > (SELECT MIN(B.NUMERO) FROM NEXOR.CLAUSULA_IN B "
      "WHERE B.CHAVE = A.CHAVE)");
  EXPECT_EQ(numbersOf(63), "1");
  db.connection().execute(
      "INSERT INTO NEXOR.CLAUSULA_IN (CHAVE, NUMERO) SELECT CHAVE, (SELECT COUNT(*) FROM NEXOR.CLAUSULA_IN B "
      "WHERE B.CHAVE = 63) FROM NEXOR.CLAUSULA_IN WHERE CHAVE = 63");
  EXPECT_EQ(numbersOf(63), "1; 1");
}

TEST_P(StatementRules, NextvalGivesOneNumberPerRowWhereverTheRowNamesIt) {
  const std::string twice = "SELECT NEXOR_VEN.SQ_ROMANEIO.NEXTVAL A, nexor_ven.sq_romaneio.nextval B FROM DUAL";
  nexor::db::Result first = db.connection().execute(twice);
  nexor::db::Result second = db.connection().execute(twice);
  const double n = first.rows[0][0].toFloat();
  EXPECT_EQ(first.rows[0][1].toFloat(), n);
  EXPECT_EQ(second.rows[0][0].toFloat(), n + 1);
  EXPECT_EQ(second.rows[0][1].toFloat(), n + 1);

  db.connection().execute(
      "INSERT INTO NEXOR.CLAUSULA_IN (CHAVE, NUMERO, CARACTER) VALUES (64, NEXOR_VEN.SQ_ROMANEIO.NEXTVAL, "
      "NEXOR_VEN.SQ_ROMANEIO.NEXTVAL)");
  keyed(65, {1, 2, 3});
  db.connection().execute(
      "INSERT INTO NEXOR.CLAUSULA_IN (CHAVE, NUMERO, CARACTER) SELECT 66, NEXOR_VEN.SQ_ROMANEIO.NEXTVAL, "
      "NEXOR_VEN.SQ_ROMANEIO.NEXTVAL FROM NEXOR.CLAUSULA_IN WHERE CHAVE = 65");
  EXPECT_EQ(answer("SELECT COUNT(*), COUNT(DISTINCT NUMERO), MIN(NUMERO) - " + std::to_string(n) +
                   ", MAX(NUMERO) - MIN(NUMERO) FROM NEXOR.CLAUSULA_IN WHERE CHAVE IN (64, 66) AND "
                   "TO_CHAR(NUMERO) = CARACTER"),
            "4 | 4 | 2 | 3");

  // A reference some rows skip draws for itself: no number ever reaches two rows.
  db.connection().execute(
      "INSERT INTO NEXOR.CLAUSULA_IN (CHAVE, NUMERO, CARACTER) SELECT 67, CASE WHEN NUMERO >= 2 THEN "
      "NEXOR_VEN.SQ_ROMANEIO.NEXTVAL END, NEXOR_VEN.SQ_ROMANEIO.NEXTVAL FROM NEXOR.CLAUSULA_IN WHERE CHAVE = 65");
  EXPECT_EQ(answer("SELECT COUNT(*), COUNT(DISTINCT N) FROM (SELECT NUMERO N FROM NEXOR.CLAUSULA_IN WHERE CHAVE = 67 "
                   "UNION ALL SELECT TO_NUMBER(CARACTER) FROM NEXOR.CLAUSULA_IN WHERE CHAVE = 67) WHERE N IS NOT NULL"),
            "5 | 5");
}

TEST_P(StatementRules, CharColumnsAndLiteralsCompareBlankPadded) {
  db.connection().execute(
      "INSERT INTO NEXOR_FIN.LIMITE_SOLICITACAO (ID_LIMITE_SOLICITACAO, CODIGO_CLIENTE, ORIGEM) VALUES (1, 100, 'A')");
  const std::string row = "SELECT ID_LIMITE_SOLICITACAO FROM NEXOR_FIN.LIMITE_SOLICITACAO WHERE ";
  expectAll({
      {"SELECT LENGTH(ORIGEM) L, ORIGEM || '|' C FROM NEXOR_FIN.LIMITE_SOLICITACAO", "2 | A |"},
      {row + "ORIGEM = 'A'", "1"},
      {row + "ORIGEM = 'A   '", "1"},
      {row + "'A' = ORIGEM AND ORIGEM IN ('B', 'A') AND ORIGEM BETWEEN 'A' AND 'A'", "1"},
      {row + "ORIGEM <> 'A'", ""},
      // Function results and binds are VARCHAR2: compared without padding, as in Oracle.
      {row + "ORIGEM = SUBSTR('A', 1)", ""},
      {"SELECT 1 X FROM DUAL WHERE 'A' = 'A  ' AND 'A ' < 'AB'", "1"},
      {"SELECT COUNT(*) X FROM (SELECT 'A' V FROM DUAL) WHERE V = 'A '", "1"},
      {"UPDATE NEXOR_FIN.LIMITE_SOLICITACAO SET ORIGEM = 'ABC'",
       "ORA-12899: value too large for column \"NEXOR_FIN\".\"LIMITE_SOLICITACAO\".\"ORIGEM\" (actual: 3, maximum: "
       "2)"},
  });
  EXPECT_EQ(answer(row + "ORIGEM = :O", {Bind{"O", Value("A"), FieldType::Text}}), "");
  EXPECT_EQ(answer(row + "ORIGEM = :O", {Bind{"O", Value("A "), FieldType::Text}}), "1");
}

TEST_P(StatementRules, PlsqlConversionsFailAsPlsqlAndSqlErrorsKeepTheirOwnHandler) {
  expectAll({
      {"DECLARE V NUMBER; BEGIN V := TO_NUMBER('abc'); END;",
       "ORA-06502: PL/SQL: numeric or value error: character to number conversion error"},
      {"DECLARE V NUMBER; BEGIN V := 'abc'; END;",
       "ORA-06502: PL/SQL: numeric or value error: character to number conversion error"},
      {"DECLARE V NUMBER; BEGIN SELECT TO_NUMBER('abc') INTO V FROM DUAL; "
       "EXCEPTION WHEN VALUE_ERROR THEN NULL; END;",
       "ORA-01722: invalid number"},
  });
  nexor::db::Result r = db.connection().execute(
      "DECLARE V NUMBER; BEGIN SELECT TO_NUMBER('abc') INTO V FROM DUAL; "
      "EXCEPTION WHEN VALUE_ERROR THEN :R := 'value'; WHEN INVALID_NUMBER THEN :R := 'number'; END;",
      {Bind{"R", Value(), FieldType::Text}});
  ASSERT_EQ(r.outputs.size(), 1u);
  EXPECT_EQ(r.outputs[0].value, Value("number"));
}

TEST_P(StatementRules, GroupedQueriesAndUnionsRefuseWhatOracleRefuses) {
  expectAll({
      {"SELECT SITUACAO, COUNT(*) N FROM NEXOR_VEN.PEDIDO", "ORA-00937: not a single-group group function"},
      {"SELECT SITUACAO, FECHADO, COUNT(*) N FROM NEXOR_VEN.PEDIDO GROUP BY SITUACAO",
       "ORA-00979: not a GROUP BY expression"},
      {"SELECT SITUACAO FROM NEXOR_VEN.PEDIDO GROUP BY SITUACAO HAVING FECHADO = 0",
       "ORA-00979: not a GROUP BY expression"},
      {"SELECT SITUACAO FROM NEXOR_VEN.PEDIDO GROUP BY SITUACAO ORDER BY FECHADO",
       "ORA-00979: not a GROUP BY expression"},
      {"SELECT * FROM NEXOR.CLAUSULA_IN GROUP BY CHAVE", "ORA-00979: not a GROUP BY expression"},
      {"SELECT CHAVE - NUMERO X FROM NEXOR.CLAUSULA_IN GROUP BY CHAVE + NUMERO",
       "ORA-00979: not a GROUP BY expression"},
      {"SELECT CHAVE + NUMERO X FROM NEXOR.CLAUSULA_IN C GROUP BY C.CHAVE + C.NUMERO", ""},
      {"SELECT 1 X FROM DUAL UNION SELECT 'a' FROM DUAL",
       "ORA-01790: expression must have same datatype as corresponding expression"},
      {"SELECT SYSDATE X FROM DUAL UNION ALL SELECT 1 FROM DUAL",
       "ORA-01790: expression must have same datatype as corresponding expression"},
      // Grouped columns in any spelling, expressions of them, constants and aggregates pass.
      {"SELECT P.SITUACAO, NVL(SITUACAO, 'x') || '-' || COUNT(*) T, 1 U, SUM(COUNT(*)) OVER () W "
       "FROM NEXOR_VEN.PEDIDO P GROUP BY SITUACAO HAVING COUNT(*) > 0 ORDER BY NVL(P.SITUACAO, 'x') DESC",
       "E | E-1 | 1 | 3; A | A-2 | 1 | 3"},
      {"SELECT NULL X FROM DUAL UNION ALL SELECT 1 FROM DUAL UNION ALL SELECT COUNT(*) FROM DUAL", "<null>; 1; 1"},
      // The statements of a block are refused the same way: a cursor loop, SELECT INTO, INSERT.
      {"BEGIN FOR R IN (SELECT SITUACAO, FECHADO, COUNT(*) N FROM NEXOR_VEN.PEDIDO GROUP BY SITUACAO) LOOP NULL; "
       "END LOOP; END;",
       "ORA-00979: not a GROUP BY expression"},
      {"DECLARE V NUMBER; BEGIN SELECT CHAVE INTO V FROM NEXOR.CLAUSULA_IN GROUP BY NUMERO; END;",
       "ORA-00979: not a GROUP BY expression"},
      {"BEGIN INSERT INTO NEXOR.CLAUSULA_IN (CHAVE, CARACTER) SELECT 1, 'a' FROM DUAL UNION SELECT 2, SYSDATE "
       "FROM DUAL; END;",
       "ORA-01790: expression must have same datatype as corresponding expression"},
      {"DECLARE V NUMBER; BEGIN SELECT MAX(N) INTO V FROM (SELECT 1 N FROM DUAL UNION ALL SELECT 'a' FROM DUAL); "
       "END;",
       "ORA-01790: expression must have same datatype as corresponding expression"},
  });
}

NEXOR_ON_EACH_ENGINE(StatementRules);

}  // namespace
}  // namespace corpus
