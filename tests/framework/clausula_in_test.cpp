/*
 * Checks the helper table NEXOR.CLAUSULA_IN on every engine. InsereClausulaIn stores each value
 * under a key in one column chosen by the value's type (NUMERO, DATA or CARACTER). LimpaClausulaIn
 * removes one key's rows, and InsereNumerosClausulaIn loads a list of numbers over several
 * statements. The fixture's conta counts rows matching a condition, which shows which column was
 * filled and that other keys stay untouched. Readers are checked by matching a separate table
 * against those columns with IN subqueries.
 */
#include <algorithm>
#include <vector>

#include "framework/U_ClausulaIn.h"
#include "pesquisa_fixture.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"

namespace {

class ClausulaInTest : public nexor::test::EmCadaMotor<pesquisa_testing::BibliotecaTest> {
 protected:
  // The condition is pasted into the SQL text as is.
  long long conta(const std::string& onde) {
    return sql("SELECT COUNT(*) N FROM NEXOR.CLAUSULA_IN WHERE " + onde).rows[0][0].toInteger();
  }
};

// 123 and 123.5 go to NUMERO, both dates to DATA and "ABC" to CARACTER. In the reader table, row 1
// is (123.5, comHora, 'ABC') and row 2 is (123, dia, 'X'). So the numbers match 2 rows, the dates
// 2 and the text 1.
TEST_P(ClausulaInTest, ValuesGoToTheirColumnTypedSoThatReadersFindThem) {
  const nexor::db::DateTime dia = nexor::db::encodeDate(2024, 12, 16);
  const nexor::db::DateTime comHora = nexor::db::encodeDateTime({2024, 12, 16, 14, 5, 0, 0});
  InsereClausulaIn(2, 123);
  InsereClausulaIn(2, 123.5);
  InsereClausulaIn(2, dia);
  InsereClausulaIn(2, comHora);
  InsereClausulaIn(2, "ABC");

  // Readers compare with numbers and dates in their own SQL.
  tabelaDeTeste("CREATE TABLE NEXOR__TESTE_LEITOR (N NUMBER, D DATE, C VARCHAR2(10))");
  sql("INSERT INTO NEXOR.TESTE_LEITOR (N, D, C) VALUES (123.5, :D, 'ABC')", {{"D", comHora}});
  sql("INSERT INTO NEXOR.TESTE_LEITOR (N, D, C) VALUES (123, :D, 'X')", {{"D", dia}});
  const auto achados = [this](const std::string& onde) {
    return sql("SELECT COUNT(*) N FROM NEXOR.TESTE_LEITOR WHERE " + onde).rows[0][0].toInteger();
  };
  EXPECT_EQ(achados("N IN (SELECT NUMERO FROM NEXOR.CLAUSULA_IN WHERE CHAVE = 2)"), 2);
  EXPECT_EQ(achados("D IN (SELECT DATA FROM NEXOR.CLAUSULA_IN WHERE CHAVE = 2)"), 2);
  EXPECT_EQ(achados("C IN (SELECT CARACTER FROM NEXOR.CLAUSULA_IN WHERE CHAVE = 2)"), 1);
  // One column filled per row.
  EXPECT_EQ(conta("CHAVE = 2 AND NUMERO IS NOT NULL AND DATA IS NULL AND CARACTER IS NULL"), 2);
  EXPECT_EQ(conta("CHAVE = 2 AND DATA IS NOT NULL AND NUMERO IS NULL AND CARACTER IS NULL"), 2);
}

// Clearing key 1 removes both of its rows. Key 3, which holds the same value 10, and key 99 keep
// theirs.
TEST_P(ClausulaInTest, ClearingAKeyLeavesTheOtherKeysAlone) {
  InsereClausulaIn(1, 10);
  InsereClausulaIn(1, 11);
  InsereClausulaIn(3, 10);
  InsereClausulaIn(99, "P");
  LimpaClausulaIn(1);
  EXPECT_EQ(conta("CHAVE = 1"), 0);
  EXPECT_EQ(conta("CHAVE = 3 AND NUMERO = 10"), 1);
  EXPECT_EQ(conta("CHAVE = 99"), 1);
}

// A null Value and a Blob each throw with MSG_TipoDadoInvalido. The final count over all rows is
// 0, so nothing was written.
TEST_P(ClausulaInTest, NullAndBlobValuesAreRefusedAndInsertNothing) {
  for (const nexor::db::Value& v : {nexor::db::Value(), nexor::db::Value(nexor::db::Blob{1, 2})}) {
    try {
      InsereClausulaIn(2, v);
      ADD_FAILURE() << "accepted a " << nexor::db::valueTypeName(v.type());
    } catch (const nexor::db::Error& e) {
      EXPECT_STREQ(e.what(), MSG_TipoDadoInvalido);
    }
  }
  EXPECT_EQ(conta("1 = 1"), 0);
}

}  // namespace

// Past one statement's rows and with a last statement of fewer: every number once, as the single
// insert types it, under its key only.
TEST_P(ClausulaInTest, ManyNumbersAtOnceGoInAsOneByOneWould) {
  // 450 values: even i gives -i and odd i gives i + 0.5 (0, 1.5, -2, 3.5, ...), mixing signs and
  // fractions. Comparing with the sorted copy means NumerosClausulaIn is expected to return them
  // in ascending order.
  std::vector<double> numeros;
  for (int i = 0; i < 450; ++i) numeros.push_back(i % 2 ? i + 0.5 : -i);
  // A row under key 3 is inserted first, to show that the batch for key 2 leaves it alone.
  InsereClausulaIn(3, 7);
  InsereNumerosClausulaIn(2, numeros);
  std::sort(numeros.begin(), numeros.end());
  EXPECT_EQ(NumerosClausulaIn(2), numeros);
  EXPECT_EQ(conta("CHAVE = 2 AND DATA IS NULL AND CARACTER IS NULL"), 450);
  EXPECT_EQ(NumerosClausulaIn(3), std::vector<double>{7});
  // An empty list inserts no row for its key.
  InsereNumerosClausulaIn(4, {});
  EXPECT_EQ(conta("CHAVE = 4"), 0);
}

NEXOR_ON_EACH_ENGINE(ClausulaInTest);
