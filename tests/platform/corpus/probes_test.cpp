// Oracle's rules probed through the whole stack: NULLs, ordering, arithmetic, conversions, dates
// and the errors of each.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/db/routines.h"
#include "platform/db/sqlite/sqlite_engine.h"
#include "probes_fixture.h"

namespace corpus {
namespace {

using nexor::db::Bind;
using nexor::db::BindList;
using nexor::db::Error;
using nexor::db::FieldType;
using nexor::db::Value;

TEST_P(OracleProbes, NullRules) {
  expectAll({
      {"SELECT 'a' || NULL || 'b' X FROM DUAL", "ab"},
      {"SELECT NULL || '' X FROM DUAL", "<null>"},
      {"SELECT NVL('', 'vazio') X FROM DUAL", "vazio"},
      {"SELECT LENGTH('') X FROM DUAL", "<null>"},
      {"SELECT TRIM('   ') X, ' ' Y FROM DUAL", "<null> | ' '"},
      {"SELECT COUNT(*) X FROM DUAL WHERE '' IS NULL", "1"},
      {"SELECT DECODE(NULL, NULL, 'igual', 'diferente') X FROM DUAL", "igual"},
      {"SELECT DECODE(1, 1, 'um', 1 / 0) X FROM DUAL", "um"},
      {"SELECT DECODE(2, 1, 'um') X FROM DUAL", "<null>"},
      {"SELECT NVL(1, 1 / 0) X FROM DUAL", "ORA-01476: divisor is equal to zero"},
      {"SELECT CASE WHEN NULL = NULL THEN 1 ELSE 0 END X FROM DUAL", "0"},
      {"SELECT REPLACE('12.345.678/0001-90', '.') X, REPLACE('abc', NULL) Y FROM DUAL", "12345678/0001-90 | abc"},
      // Only order 1000 has a card status; the NULL ones never differ.
      {"SELECT COUNT(*) X FROM NEXOR_VEN.PEDIDO WHERE CARTAO_SITUACAO <> 'A'", "1"},
      {"SELECT SUBSTR('abcdef', 0, 3) A, SUBSTR('abcdef', -2) B, SUBSTR('abc', 2, 0) C FROM DUAL", "abc | ef | <null>"},
  });
}

TEST_P(OracleProbes, OrderingPutsNullsLastAscendingAndComparesCodePoints) {
  const std::string three = "(SELECT 2 N FROM DUAL UNION ALL SELECT NULL FROM DUAL UNION ALL SELECT 1 FROM DUAL)";
  expectAll({
      {"SELECT N FROM " + three + " ORDER BY N", "1; 2; <null>"},
      {"SELECT N FROM " + three + " ORDER BY N DESC", "<null>; 2; 1"},
      {"SELECT N, ROW_NUMBER() OVER (ORDER BY N) R FROM " + three + " ORDER BY 2", "1 | 1; 2 | 2; <null> | 3"},
      {"SELECT 1 X FROM DUAL WHERE 'Z' < 'a' AND 'z' < 'É' AND 'abc' LIKE 'a%' AND NOT 'abc' LIKE 'A%'", "1"},
      {"SELECT UPPER('ação é') X, LOWER('ÇÃO') Y FROM DUAL", "AÇÃO É | ção"},
  });
}

TEST_P(OracleProbes, ArithmeticIsDecimalAndDivisionReal) {
  expectAll({
      {"SELECT 5 / 2 A, -7 / 2 B, 4 / 2 C FROM DUAL", "2.5 | -3.5 | 2"},
      {"SELECT 1 / 0 X FROM DUAL", "ORA-01476: divisor is equal to zero"},
      {"SELECT 0.1 + 0.2 A, 1.1 * 3 B, 0.3 - 0.1 - 0.2 C, 0.3 / 0.1 D FROM DUAL", "0.3 | 3.3 | 0 | 3"},
      {"SELECT COUNT(*) X FROM DUAL WHERE 0.1 + 0.2 = 0.3", "1"},
      {"SELECT SUM(V) S, AVG(V) A FROM (SELECT 0.1 V FROM DUAL UNION ALL SELECT 0.2 FROM DUAL)", "0.3 | 0.15"},
      {"SELECT SUM(QUANTIDADE * VALOR_UNITARIO) X FROM NEXOR_VEN.ITEM_PEDIDO", "844"},
      {"SELECT '2,5' + 1 A, 'abc' + 1 B FROM DUAL", "ORA-01722: invalid number"},
      {"SELECT '2,5' + 1 A FROM DUAL", "3.5"},
  });
}

TEST_P(OracleProbes, ConversionsUseTheSessionsNumericCharacters) {
  expectAll({
      {"SELECT TO_CHAR(1, '09') A, TO_CHAR(0.5) B, TO_CHAR(-0.5) C, TO_CHAR(12) D FROM DUAL", "' 01' | ,5 | -,5 | 12"},
      {"SELECT TO_CHAR(1234.5, 'FM9999990D0000') A, TO_CHAR(1234567.891, '999G999G990D00') B FROM DUAL",
       "1234,5000 | '   1.234.567,89'"},
      {"SELECT TO_CHAR(123, '09') X FROM DUAL", "###"},
      {"SELECT TO_NUMBER('1234,5') A, TO_NUMBER(' -,5 ') B FROM DUAL", "1234.5 | -0.5"},
      {"SELECT TO_NUMBER('1.5') X FROM DUAL", "ORA-01722: invalid number"},
      {"SELECT LENGTH(0.5) A, 12 || '' B, 1E20 || '' C FROM DUAL", "2 | 12 | 100000000000000000000"},
      {"SELECT 1 X FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = '1000'", "1"},
      {"SELECT 1 X FROM NEXOR_VEN.PEDIDO WHERE NUMERO_PEDIDO = 1000", "1"},
      {"SELECT 1 X FROM NEXOR_VEN.PEDIDO WHERE TRUNC(SEQUENCIAL_PEDIDO) IN ('1000', '1001,0')", "1; 1"},
      {"SELECT 'Nota: ' || TO_CHAR(12.5) || ' Série: ' || 'A' X FROM DUAL", "Nota: 12,5 Série: A"},
  });
}

TEST_P(OracleProbes, DatesAreDayNumbersReadWithTheNlsFormat) {
  expectAll({
      {"SELECT SYSDATE A, TRUNC(SYSDATE) B, SYSDATE + 1 / 24 C FROM DUAL",
       "15/03/2024 10:30:00 | 15/03/2024 00:00:00 | 15/03/2024 11:30:00"},
      {"SELECT TRUNC(SYSDATE) - 90 A, TRUNC(SYSDATE) - TO_DATE('01/03/2024', 'DD/MM/YYYY') B FROM DUAL",
       "16/12/2023 00:00:00 | 14"},
      {"SELECT COUNT(*) X FROM DUAL WHERE TRUNC(SYSDATE) = '15/03/2024'", "1"},
      // Whole seconds apart, whatever the day numbers' binary fractions.
      {"SELECT (TO_DATE('15/03/2024 01:00', 'DD/MM/YYYY HH24:MI') - TO_DATE('15/03/2024', 'DD/MM/YYYY')) * 24 H, "
       "SYSDATE - TO_DATE('13/03/2024 02:10:30', 'DD/MM/YYYY HH24:MI:SS') D FROM DUAL",
       "1 | 2.346875"},
      {"SELECT COUNT(*) X FROM NEXOR_VEN.PEDIDO WHERE '18/03/2024' BETWEEN DATA_EMISSAO AND DATA_ENTREGA", "3"},
      {"SELECT ADD_MONTHS(TO_DATE('31/01/2024', 'DD/MM/YYYY'), 1) A, LAST_DAY(SYSDATE) B FROM DUAL",
       "29/02/2024 00:00:00 | 31/03/2024 10:30:00"},
      {"SELECT TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:mi:ss') X FROM DUAL", "15/03/2024 10:30:00"},
      {"SELECT TO_DATE('31/02/2024', 'DD/MM/YYYY') X FROM DUAL", "ORA-01839: date not valid for month specified"},
      {"SELECT TO_DATE('15/13/2024', 'DD/MM/YYYY') X FROM DUAL", "ORA-01843: not a valid month"},
  });
}

TEST_P(OracleProbes, RoundingWorksOnTheDecimalValue) {
  expectAll({
      {"SELECT ROUND(2.675, 2) A, ROUND(1.005, 2) B, ROUND(-2.5) C, ROUND(1234.5678, -2) D FROM DUAL",
       "2.68 | 1.01 | -3 | 1200"},
      {"SELECT TRUNC(0.29, 2) A, TRUNC(-1.5) B, TRUNC(36.45678, 4) C FROM DUAL", "0.29 | -1 | 36.4567"},
      {"SELECT TRUNC(ROUND((7 / DECODE(0, 0, 1, 0)), 1)) A, ROUND((10 / 3) + 0.499) B FROM DUAL", "7 | 4"},
  });
  // NUMBER(p,s) columns round what they store, half away from zero.
  db.connection().execute(
      "UPDATE NEXOR_VEN.ITEM_PEDIDO SET QUANTIDADE_EXPEDIDO = 2.5, ACRESCIMO_FINANCEIRO = 1.005 "
      "WHERE SEQUENCIAL_ITEM_PEDIDO = 2000");
  EXPECT_EQ(answer("SELECT QUANTIDADE_EXPEDIDO, ACRESCIMO_FINANCEIRO FROM NEXOR_VEN.ITEM_PEDIDO "
                   "WHERE SEQUENCIAL_ITEM_PEDIDO = 2000"),
            "3 | 1.01");
}

TEST_P(OracleProbes, OuterJoinsKeepRowsAndWhereConditions) {
  expectAll({
      {"SELECT D.DUMMY, C.CODIGO_CLIENTE FROM DUAL D, NEXOR_FIN.CLIENTE C WHERE D.DUMMY = C.UF(+)", "X | <null>"},
      {"SELECT C.CODIGO_CLIENTE, P.SEQUENCIAL_PEDIDO FROM NEXOR_FIN.CLIENTE C, NEXOR_VEN.PEDIDO P "
       "WHERE C.CODIGO_CLIENTE = P.CODIGO_CLIENTE (+) AND P.SITUACAO (+) = 'E' ORDER BY 1, 2",
       "100 | <null>; 101 | 1001; 102 | <null>"},
      {"SELECT C.CODIGO_CLIENTE, P.SEQUENCIAL_PEDIDO FROM NEXOR_FIN.CLIENTE C, NEXOR_VEN.PEDIDO P "
       "WHERE C.CODIGO_CLIENTE = P.CODIGO_CLIENTE (+) AND P.SITUACAO = 'E'",
       "101 | 1001"},
      // A chain through a missing middle row: the order without a manifest keeps its row.
      {"SELECT P.SEQUENCIAL_PEDIDO, R.SEQUENCIAL_ROMANEIO, E.RAZAO_SOCIAL FROM NEXOR_FIS.EMPRESA E, "
       "NEXOR_VEN.ROMANEIO R, NEXOR_VEN.PEDIDO P WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO (+) "
       "AND R.CODIGO_EMPRESA = E.CODIGO_EMPRESA (+) ORDER BY 1",
       "1000 | 50 | Frigorífico Serra Azul; 1001 | 50 | Frigorífico Serra Azul; 1002 | <null> | <null>"},
      {"SELECT C.CODIGO_CLIENTE FROM NEXOR_FIN.CLIENTE C, NEXOR_VEN.PEDIDO P "
       "WHERE C.CODIGO_CLIENTE = P.CODIGO_CLIENTE (+) OR P.SITUACAO (+) = 'E'",
       "ORA-01719: outer join operator (+) not allowed in operand of OR or IN"},
  });
}

// Every error of the dialect's list from a minimal case, with its exact first line.
TEST_P(OracleProbes, ErrorsArriveInOracleFormWithTheirExactTexts) {
  std::string longList = "SELECT 1 FROM DUAL WHERE 1 IN (0";
  for (int i = 1; i <= 1000; ++i) longList += "," + std::to_string(i);
  longList += ")";
  expectAll({
      {"BEGIN RAISE_APPLICATION_ERROR(-20001, 'Pedido sem itens'); END;", "ORA-20001: Pedido sem itens"},
      {"INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO) "
       "VALUES (1000, '1', 1, 'A')",
       "ORA-00001: unique constraint (NEXOR_VEN.PK_PEDIDO) violated"},
      {"INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO) VALUES (3000, 1, 'A')",
       "ORA-01400: cannot insert NULL into (\"NEXOR_VEN\".\"PEDIDO\".\"NUMERO_PEDIDO\")"},
      {"UPDATE NEXOR_VEN.PEDIDO SET SITUACAO = '' WHERE SEQUENCIAL_PEDIDO = 1000",
       "ORA-01407: cannot update (\"NEXOR_VEN\".\"PEDIDO\".\"SITUACAO\") to NULL"},
      {"INSERT INTO NEXOR_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) "
       "VALUES (9, 4000, 500)",
       "ORA-02291: integrity constraint (NEXOR_VEN.FK_ITEM_PEDIDO_PEDIDO) violated - parent key not found"},
      {"DELETE FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1000",
       "ORA-02292: integrity constraint (NEXOR_VEN.FK_ITEM_PEDIDO_PEDIDO) violated - child record found"},
      {"SELECT 1 / 0 X FROM DUAL", "ORA-01476: divisor is equal to zero"},
      {"SELECT TO_NUMBER('12a') X FROM DUAL", "ORA-01722: invalid number"},
      {"SELECT TO_DATE('15/03/2024 10', 'DD/MM/YYYY') X FROM DUAL",
       "ORA-01830: date format picture ends before converting entire input string"},
      {"SELECT TO_DATE('15/13/2024', 'DD/MM/YYYY') X FROM DUAL", "ORA-01843: not a valid month"},
      {"SELECT TO_DATE('32/01/2024', 'DD/MM/YYYY') X FROM DUAL",
       "ORA-01847: day of month must be between 1 and last day of month"},
      {"SELECT TO_DATE('xx/03/2024', 'DD/MM/YYYY') X FROM DUAL",
       "ORA-01858: a non-numeric character was found where a numeric was expected"},
      {"UPDATE NEXOR_VEN.PEDIDO SET FECHADO = 25 WHERE SEQUENCIAL_PEDIDO = 1000",
       "ORA-01438: value larger than specified precision allowed for this column"},
      {"UPDATE NEXOR_VEN.PEDIDO SET SITUACAO = 'AB' WHERE SEQUENCIAL_PEDIDO = 1000",
       "ORA-12899: value too large for column \"NEXOR_VEN\".\"PEDIDO\".\"SITUACAO\" (actual: 2, maximum: 1)"},
      {"DECLARE V VARCHAR2(3); BEGIN V := 'abcd'; END;",
       "ORA-06502: PL/SQL: numeric or value error: character string buffer too small"},
      {"DECLARE V NUMBER; BEGIN SELECT SEQUENCIAL_PEDIDO INTO V FROM NEXOR_VEN.PEDIDO WHERE 1 = 0; END;",
       "ORA-01403: no data found"},
      {"DECLARE V NUMBER; BEGIN SELECT SEQUENCIAL_PEDIDO INTO V FROM NEXOR_VEN.PEDIDO; END;",
       "ORA-01422: exact fetch returns more than requested number of rows"},
      {"SELECT (SELECT SEQUENCIAL_PEDIDO FROM NEXOR_VEN.PEDIDO) X FROM DUAL",
       "ORA-01427: single-row subquery returns more than one row"},
      {"GRANT SELECT ON NEXOR_VEN.PEDIDO TO OUTRO", "ORA-01031: insufficient privileges"},
      {"PRAGMA foo(", "ORA-00900: invalid SQL statement"},
      {"ROLLBACK TO SAVEPOINT NUNCA", "ORA-01086: savepoint 'NUNCA' never established in this session or is invalid"},
      {"SELECT 1 X FROM DUAL /* sem fim", "ORA-01742: comment not terminated properly"},
      {"SELECT 'S\xE3o' X FROM DUAL", "ORA-29275: partial multibyte character"},
      {"SELECT NAO_EXISTE FROM DUAL", "ORA-00904: \"NAO_EXISTE\": invalid identifier"},
      {"SELECT 1 FROM DUAL;", "ORA-00911: invalid character"},
      {"SELECT 1 FROM NEXOR.NAO_EXISTE", "ORA-00942: table or view does not exist"},
      {"SELECT :A X FROM DUAL", "ORA-01008: not all variables bound"},
      {longList, "ORA-01795: maximum number of expressions in a list is 1000"},
      {"SELECT NEXOR_VEN.SQ_NAO_EXISTE.NEXTVAL X FROM DUAL", "ORA-02289: sequence does not exist"},
      {"BEGIN NAO_EXISTE_PROC; END;",
       "ORA-06550: line 1, column 7: PLS-00201: identifier 'NAO_EXISTE_PROC' must be declared"},
  });
}

// A function that writes, to show queries may not (a C++ routine of the test: SQLite only).
const bool kWriterRegistered = [] {
  nexor::db::Routine r;
  r.name = "CORPUS_PROBE.GRAVA_LOG";
  r.kind = nexor::db::RoutineKind::Function;
  r.returnType = FieldType::Float;
  r.function = [](nexor::db::CallContext& c, const std::vector<Value>&) {
    c.connection.execute("INSERT INTO NEXOR.LOG_NEXOR (USUARIO) VALUES (USER)");
    return Value(1);
  };
  nexor::db::RoutineRegistry::global().add(r);
  return true;
}();

TEST_F(OracleProbesOnSqlite, AQueryMayNotCallAFunctionThatWrites) {
  EXPECT_EQ(answer("SELECT CORPUS_PROBE.GRAVA_LOG X FROM DUAL"),
            "ORA-14551: cannot perform a DML operation inside a query");
}

TEST(OracleSessions, BusyAndInvalidLoginErrors) {
  prepareCorpusProcess();
  const std::string path = ::testing::TempDir() + "corpus_busy_" + std::to_string(::getpid()) + ".db";
  std::remove(path.c_str());
  {
    auto first = nexor::db::sqlite::openTrusted(path, kCorpusUser);
    first->execute("BEGIN NEXOR.SET_NLS_PARAMETERS; END;");
    auto native = dynamic_cast<nexor::db::sqlite::SqliteConnection*>(first.get());
    native->executeNative("CREATE TABLE NEXOR__PROBE (N NUMBER)");
    auto second = nexor::db::sqlite::openTrusted(path, kCorpusUser);
    first->startTransaction();
    first->execute("INSERT INTO NEXOR.PROBE (N) VALUES (1)");
    try {
      second->execute("INSERT INTO NEXOR.PROBE (N) VALUES (2)");
      ADD_FAILURE() << "the second writer should be refused";
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired");
    }
    first->rollback();
  }
  try {
    nexor::db::sqlite::connect({path, "VENDEDOR", "senha errada"});
    ADD_FAILURE() << "an unknown login should be refused";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "ORA-01017: invalid username/password; logon denied");
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
}

// The close block's validation text is kept in a VARCHAR2(250): one character more is refused and
// the order stays open.
TEST_F(OracleProbesOnSqlite, CloseBlockRefusesAValidationTextOverItsVariable) {
  nexor::db::Routine r;
  r.name = "CORPUS_PROBE.PKG_PEDIDO.VALIDAR_PEDIDO";
  r.kind = nexor::db::RoutineKind::Function;
  r.params = {nexor::db::RoutineParam{"P_SEQUENCIAL_PEDIDO", FieldType::Float, nexor::db::ParamMode::In, false, {}}};
  r.returnType = FieldType::Text;
  r.function = [](nexor::db::CallContext&, const std::vector<Value>& args) {
    return Value(std::string(static_cast<std::size_t>(args[0].toFloat() == 1000 ? 251 : 250), 'x'));
  };
  nexor::db::RoutineRegistry::global().add(r);
  const std::string block =
      "DECLARE V_ERRO VARCHAR2(250); BEGIN V_ERRO ::= CORPUS_PROBE.PKG_PEDIDO.VALIDAR_PEDIDO(:SEQUENCIAL_PEDIDO); "
      "IF V_ERRO IS NOT NULL THEN RAISE_APPLICATION_ERROR(-20001, V_ERRO); END IF; UPDATE NEXOR_VEN.PEDIDO SET "
      "FECHADO = 1 WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO; COMMIT; END;";
  EXPECT_EQ(answer(block, {Bind{"SEQUENCIAL_PEDIDO", Value(1000.0), FieldType::Float}}),
            "ORA-06502: PL/SQL: numeric or value error: character string buffer too small");
  EXPECT_EQ(answer(block, {Bind{"SEQUENCIAL_PEDIDO", Value(1001.0), FieldType::Float}}),
            "ORA-20001: " + std::string(250, 'x'));
  EXPECT_EQ(answer("SELECT FECHADO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO IN (1000, 1001) ORDER BY 1"), "0; 0");
}

// Refused constructs and statement kinds fail in the rewriter: SQLite never sees their text (its
// trace shows it), and nothing is stored.
TEST_F(OracleProbesOnSqlite, RefusedConstructsNeverReachTheEngine) {
  using namespace std::string_literals;
  const std::string inserted = answer("SELECT COUNT(*) FROM NEXOR.CLAUSULA_IN");
  for (const std::string& sql :
       {"SELECT LEVEL FROM DUAL CONNECT BY LEVEL <= 3"s,
        "MERGE INTO NEXOR.CLAUSULA_IN C USING DUAL D ON (1 = 1) WHEN MATCHED THEN UPDATE SET C.NUMERO = 1"s,
        "SELECT NEXOR_VEN.SQ_PEDIDO.CURRVAL FROM DUAL"s, "DROP TRIGGER NEXOR_VEN__TR_RESERVA"s,
        "CREATE TABLE NEXOR__HASHES AS SELECT * FROM SYS__CREDENTIALS"s, "PRAGMA synchronous = OFF"s,
        "INSERT INTO NEXOR.CLAUSULA_IN (CHAVE, CARACTER) VALUES (70, 'a\0b')"s,
        "INSERT INTO NEXOR.CLAUSULA_IN (CHAVE, CARACTER) VALUES (70, 'caf\xE9')"s,
        "INSERT INTO NEXOR.CLAUSULA_IN (CHAVE, CARACTER) VALUES (70, 'x') /* "s}) {
    db.clearTrace();
    EXPECT_NE(answer(sql).rfind("ORA-", 0), std::string::npos) << sql;
    for (const std::string& traced : db.trace()) {
      for (const char* word : {"LEVEL", "MATCHED", "CURRVAL", "TRIGGER", "SYS__CREDENTIALS", "synchronous", "70"})
        EXPECT_EQ(traced.find(word), std::string::npos) << traced;
    }
  }
  EXPECT_EQ(answer("SELECT COUNT(*) FROM NEXOR.CLAUSULA_IN"), inserted);
}

NEXOR_ON_EACH_ENGINE(OracleProbes);

}  // namespace
}  // namespace corpus
