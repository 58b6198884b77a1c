// The IN-lists of a search (NEXOR.CLAUSULA_IN) are each session's own on both engines: two
// workstations filtering at once never read or clear each other's rows.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/U_ClausulaInSQL.h"
#include "platform/db/connection.h"
#include "support/engine_database.h"
#include "support/server_test_support.h"

namespace {

using namespace nexor;

class SessionTables : public test::OnEachEngine {
 protected:
  static void insere(db::Connection& c, int chave, double numero) {
    c.execute(std::string(SQL_InsereClausulaIn) + SQL_ColunaNumero + SQL_ValoresClausulaIn,
              {{"CHAVE", db::Value(chave)}, {"DADOS", db::Value(numero)}});
  }
  static std::string numeros(db::Connection& c, int chave) {
    std::string text;
    for (const auto& row : c.execute(SQL_NumerosClausulaIn, {{"Chave", db::Value(chave)}}).rows)
      text += (text.empty() ? "" : ",") + row[0].toText();
    return text;
  }
};

TEST_P(SessionTables, EachSessionReadsAndClearsOnlyItsOwnList) {
  db::Connection& a = connection();
  std::shared_ptr<db::Connection> b = database->connect();
  for (int pedido : {1, 2, 3})
    a.execute(
        "INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO) "
        "VALUES (:P, TO_CHAR(:P), 1, 'A')",
        {{"P", db::Value(pedido)}});

  insere(a, 2, 1);
  insere(a, 2, 2);
  b->execute(SQL_LimpaClausulaIn, {{"Chave", db::Value(2)}});
  insere(*b, 2, 3);
  EXPECT_EQ(numeros(a, 2), "1,2");
  EXPECT_EQ(numeros(*b, 2), "3");
  // A search's sub-query reads its own session's list.
  const char* filtrados =
      "SELECT COUNT(*) FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO IN "
      "(SELECT NUMERO FROM NEXOR.CLAUSULA_IN WHERE CHAVE = 2)";
  EXPECT_EQ(a.execute(filtrados).rows.at(0).at(0).toInteger(), 2);
  EXPECT_EQ(b->execute(filtrados).rows.at(0).at(0).toInteger(), 1);

  // A transaction's rows go with its rollback; what was committed before stays.
  a.startTransaction();
  insere(a, 2, 9);
  EXPECT_EQ(numeros(a, 2), "1,2,9");
  a.rollback();
  EXPECT_EQ(numeros(a, 2), "1,2");

  // A workstation that starts later finds no list of anyone's.
  EXPECT_EQ(numeros(*database->connect(), 2), "");
}

NEXOR_ON_EACH_ENGINE(SessionTables);

}  // namespace
