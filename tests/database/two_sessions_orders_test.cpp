// Two workstations on one order at once: one moves it to another company or cancels it while the
// other's transaction doing the same is still open. The second waits for the first (the server's
// row lock) or is told at once that another workstation is writing (a file) and, tried again, is
// refused; either way every order is whole afterwards: copied at most once with all its items, and
// the stock held by open orders only, as their items give it.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "database/lock_wait.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/postgres/postgres_connection.h"
#include "support/engine_database.h"
#include "support/server_test_support.h"

namespace {

using namespace nexor;

const char* const kMove = "BEGIN NEXOR_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA(101, 2); END;";
const char* const kCancel =
    "BEGIN NEXOR_VEN.PKG_PEDIDO.CANCELAR(101, TO_DATE('16/12/2026 09:15', 'DD/MM/YYYY HH24:MI'), 3); END;";

// Two companies, the second numbering its orders by the shared sequence, and order 101 (open, of
// the first) with an item by weight and one by the unit.
class TwoSessionsOrders : public test::OnEachEngine {
 protected:
  void SetUp() override {
    OnEachEngine::SetUp();
    if (IsSkipped()) return;
    for (const char* statement : {
             "INSERT INTO NEXOR_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Matriz')",
             "INSERT INTO NEXOR_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'Filial')",
             "INSERT INTO NEXOR_VEN.PARAMETROS (CODIGO_EMPRESA, SQ_PEDIDO) VALUES (2, 'NEXOR_VEN.SQ_PEDIDO')",
             "INSERT INTO NEXOR_VEN.MOTIVO_CANCELAMENTO (SEQUENCIAL_MOTIVO_CANCELAMENTO, DESCRICAO) "
             "VALUES (3, 'Cliente')",
             "INSERT INTO NEXOR_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_UNIDADE_MEDIDA, "
             "CODIGO_UNIDADE_PESO, PESO_LIQUIDO) VALUES (10, '1001', 'KG', 'KG', 12.5)",
             "INSERT INTO NEXOR_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_UNIDADE_MEDIDA, "
             "PESO_LIQUIDO) VALUES (11, '1002', 'UN', 0.5)",
             "INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO) "
             "VALUES (101, '101', 1, 'A')",
             "INSERT INTO NEXOR_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
             "QUANTIDADE) VALUES (1, 101, 10, 50)",
             "INSERT INTO NEXOR_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
             "QUANTIDADE) VALUES (2, 101, 11, 4)",
         })
      connection().execute(statement);
  }

  // "ORA-NNNNN: first line" of what the call raised, "" when it went through.
  static std::string attempt(db::Connection& session, const char* call) {
    try {
      session.execute(call);
      return "";
    } catch (const db::Error& e) {
      const std::string message = e.message();
      return message.substr(0, message.find('\n'));
    }
  }

  // `first` in this session's open transaction, `second` in another session meanwhile, then
  // `first` committed. What the second said: while the first held the order (a file answers at
  // once; the server makes it wait until the commit) and, on a file, tried again after the commit.
  std::pair<std::string, std::string> interleave(const char* first, const char* second) {
    std::shared_ptr<db::Connection> other = database->connect();
    connection().startTransaction();
    connection().execute(first);
    std::pair<std::string, std::string> said;
    if (!onServer()) {
      said.first = attempt(*other, second);
      connection().commit();
      said.second = attempt(*other, second);
      return said;
    }
    auto& waiting = dynamic_cast<db::postgres::PostgresConnection&>(*other);
    // Long enough for a loaded machine: the commit below ends the wait.
    waiting.executeNative("SET lock_timeout = '30s'");
    std::thread workstation([&] { said.second = attempt(*other, second); });
    const bool waited = test::someoneWaitsOnALock(*database, std::chrono::seconds(20));
    said.first = waited ? "waited" : "went through unheld";
    connection().commit();
    workstation.join();
    return said;
  }

  // "order:company:situation:items:quantity" of every order.
  std::string pedidos() {
    std::string text;
    for (const auto& r : connection()
                             .execute("SELECT P.SEQUENCIAL_PEDIDO, P.CODIGO_EMPRESA, P.SITUACAO, "
                                      "COUNT(I.SEQUENCIAL_ITEM_PEDIDO), SUM(I.QUANTIDADE) FROM NEXOR_VEN.PEDIDO P "
                                      "LEFT JOIN NEXOR_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO "
                                      "GROUP BY P.SEQUENCIAL_PEDIDO, P.CODIGO_EMPRESA, P.SITUACAO ORDER BY 1")
                             .rows)
      text += (text.empty() ? "" : " ") + r[0].toText() + ":" + r[1].toText() + ":" + r[2].toText() + ":" +
              r[3].toText() + ":" + r[4].toText();
    return text;
  }
  // The open items' reservations as their items give them, none of any other: 0 when whole.
  std::int64_t reservasDivergentes() {
    return connection()
        .execute(
            "SELECT (SELECT COUNT(*) FROM NEXOR_VEN.ESTOQUE_RESERVADO E WHERE NOT EXISTS (SELECT 1 FROM "
            "NEXOR_VEN.V_RESERVA_ITEM_ABERTO V WHERE V.SEQUENCIAL_ITEM_PEDIDO = E.SEQUENCIAL_ITEM_PEDIDO AND "
            "V.SEQUENCIAL_PEDIDO = E.SEQUENCIAL_PEDIDO AND V.QUANTIDADE_RESERVADA = E.QUANTIDADE_RESERVADA AND "
            "V.QUANTIDADE_RESERVADA_PESO = E.QUANTIDADE_RESERVADA_PESO)) + (SELECT COUNT(*) FROM "
            "NEXOR_VEN.V_RESERVA_ITEM_ABERTO V WHERE NOT EXISTS (SELECT 1 FROM NEXOR_VEN.ESTOQUE_RESERVADO E "
            "WHERE E.SEQUENCIAL_ITEM_PEDIDO = V.SEQUENCIAL_ITEM_PEDIDO)) FROM DUAL")
        .rows.at(0)
        .at(0)
        .toInteger();
  }
  std::string motivo() {
    return connection()
        .execute("SELECT SEQUENCIAL_MOTIVO_CANCELAMENTO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101")
        .rows.at(0)
        .at(0)
        .toText();
  }
};

TEST_P(TwoSessionsOrders, ACancellationWhileTheOrderIsBeingMovedFindsItCancelledAndItIsCopiedOnce) {
  const auto said = interleave(kMove, kCancel);
  EXPECT_EQ(said.first.substr(0, 9), onServer() ? "waited" : "ORA-00054") << said.first;
  EXPECT_EQ(said.second, "ORA-20001: Pedido 101 já está cancelado.");
  // The copy, numbered by the shared sequence, open in the other company with both items.
  const std::string copias = pedidos();
  const std::size_t copia = copias.find(':'), original = copias.find(' ');
  EXPECT_EQ(copias.substr(copia, original - copia), ":2:A:2:54") << copias;
  EXPECT_EQ(copias.substr(original + 1), "101:1:C:2:54") << copias;
  EXPECT_EQ(motivo(), "") << "the move cancelled it, with no reason of the other's";
  EXPECT_EQ(reservasDivergentes(), 0);
  EXPECT_EQ(connection().execute("SELECT COUNT(*) FROM NEXOR_VEN.ESTOQUE_RESERVADO").rows[0][0].toInteger(), 2);
}

TEST_P(TwoSessionsOrders, AMoveWhileTheOrderIsBeingCancelledFindsItCancelledAndCopiesNothing) {
  const auto said = interleave(kCancel, kMove);
  EXPECT_EQ(said.first.substr(0, 9), onServer() ? "waited" : "ORA-00054") << said.first;
  EXPECT_EQ(said.second, "ORA-20001: Pedido 101 já está cancelado.");
  EXPECT_EQ(pedidos(), "101:1:C:2:54");
  EXPECT_EQ(motivo(), "3");
  EXPECT_EQ(reservasDivergentes(), 0);
  EXPECT_EQ(connection().execute("SELECT COUNT(*) FROM NEXOR_VEN.ESTOQUE_RESERVADO").rows[0][0].toInteger(), 0);
}

NEXOR_ON_EACH_ENGINE(TwoSessionsOrders);

}  // namespace
