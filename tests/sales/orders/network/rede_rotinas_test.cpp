// The distribution's routines as the close and reopen blocks call them: the orders made per store,
// what they refuse, and a fault part-way that leaves nothing done.

#include <gtest/gtest.h>

#include <functional>

#include "platform/db/error.h"
#include "platform/db/routines.h"
#include "sales/orders/network/rede_fixture.h"

namespace {

// TearDown clears routine faults before the base teardown, so a fault set by one test does not
// carry over to the next test on the same connection.
class RedeRotinasTest : public nexor::test::EmCadaMotor<rede_testing::RedeTest> {
 protected:
  void TearDown() override {
    nexor::db::clearRoutineFaults(*conexao);
    RedeTest::TearDown();
  }
  // The close block's tail: the order closed, its distribution made, committed together.
  void fecha(int Pedido) {
    // The update, the routine and the commit run as one block. When the routine raises, the order
    // stays open (FECHADO 0), as the refusal test checks.
    sql("BEGIN UPDATE NEXOR_VEN.PEDIDO SET FECHADO = 1, REVALIDAR_PEDIDO = 0 WHERE SEQUENCIAL_PEDIDO = "
        ":SEQUENCIAL_PEDIDO; NEXOR_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE(:SEQUENCIAL_PEDIDO); COMMIT; END;",
        {{"SEQUENCIAL_PEDIDO", nexor::db::Value(Pedido)}});
  }
  // Reopening clears the cancellation and then undoes the distribution in the same block. A failed
  // undo leaves the order cancelled, as the undo test checks.
  void reabre(int Pedido) {
    sql("begin UPDATE NEXOR_VEN.PEDIDO PE SET SITUACAO = 'A', DATA_CANCELAMENTO = NULL, "
        "SEQUENCIAL_MOTIVO_CANCELAMENTO = NULL, FECHADO = 0 WHERE PE.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO; "
        "NEXOR_VEN.PKG_PEDIDO.DESFAZ_PEDIDO_DISTRIB_REDE(:SEQUENCIAL_PEDIDO); commit; end;",
        {{"SEQUENCIAL_PEDIDO", nexor::db::Value(Pedido)}});
  }
  // 50 kg of item 1 and 4 boxes of item 16 over stores 510 (slot 3) and 511 (slot 7).
  void distribuiInteiro() {
    // Item 1's 30.5 + 19.5 = 50 kg covers its whole quantity.
    distribuicao(900, 1, {{3, {510, 30.5}}, {7, {511, 19.5}}});
    // Item 16's four boxes all go to 510. Slot 7 holds 511 with a NULL quantity, so 511 gets no
    // line for item 16.
    distribuicao(901, 16, {{3, {510, 4}}, {7, {511, -1}}});
  }
  // The weight the reservations of the orders `Onde` names hold.
  double reservados(const std::string& Onde) {
    // NVL turns an empty sum into 0, so `numero` returns 0 rather than -1. `Onde` is appended
    // after AND and can refer to both E and P.
    return numero(
        "SELECT NVL(SUM(E.QUANTIDADE_RESERVADA_PESO), 0) FROM NEXOR_VEN.ESTOQUE_RESERVADO E, "
        "NEXOR_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = E.SEQUENCIAL_PEDIDO AND " +
        Onde);
  }
  // This counts the orders whose origin is order 101, that is, the orders made for each store.
  double derivados() { return numero("SELECT COUNT(*) FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = 101"); }
};

TEST_P(RedeRotinasTest, ClosingMakesOneOrderPerStoreWithItsQuantitiesAndCancelsTheOrder) {
  distribuiInteiro();
  fecha(101);
  // Two orders are made, one for store 510 and one for store 511.
  EXPECT_EQ(derivados(), 2);
  EXPECT_EQ(
      numero("SELECT SUM(I.QUANTIDADE) FROM NEXOR_VEN.ITEM_PEDIDO I, NEXOR_VEN.PEDIDO P WHERE "
             "I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND P.SEQUENCIAL_PEDIDO_ORIGEM = 101 AND P.CODIGO_CLIENTE "
             "= 510 AND I.SEQUENCIAL_PRODUTO = 1"),
      30.5);
  EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_VEN.ITEM_PEDIDO I, NEXOR_VEN.PEDIDO P WHERE I.SEQUENCIAL_PEDIDO = "
                   "P.SEQUENCIAL_PEDIDO AND P.CODIGO_CLIENTE = 511 AND P.SEQUENCIAL_PEDIDO_ORIGEM = 101"),
            1)
      << "a store without quantity of an item gets no line of it";
  // A store's order takes the store's own sales region: 510 has region 41 in the fixture.
  EXPECT_EQ(numero("SELECT SEQUENCIAL_REGIAO_VENDA FROM NEXOR_VEN.PEDIDO WHERE CODIGO_CLIENTE = 510 AND "
                   "SEQUENCIAL_PEDIDO_ORIGEM = 101"),
            41);
  EXPECT_EQ(sql("SELECT SITUACAO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101").rows[0][0].toText(), "C");
  // The original order is cancelled with reason 3, which the fixture names "Distribuição".
  EXPECT_EQ(numero("SELECT SEQUENCIAL_MOTIVO_CANCELAMENTO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"), 3);
  // The stock the order held is now held by the stores' orders, item by item.
  EXPECT_EQ(reservados("E.SEQUENCIAL_PEDIDO = 101"), 0);
  // Store 510's order now reserves the 30.5 kg of product 1 that order 101 held.
  EXPECT_EQ(
      reservados("P.SEQUENCIAL_PEDIDO_ORIGEM = 101 AND P.CODIGO_CLIENTE = 510 AND E.SEQUENCIAL_PRODUTO_PRINCIPAL = 1"),
      30.5);
  // Every item of the store orders has a reservation of its own.
  EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_VEN.ITEM_PEDIDO I, NEXOR_VEN.PEDIDO P WHERE I.SEQUENCIAL_PEDIDO = "
                   "P.SEQUENCIAL_PEDIDO AND P.SEQUENCIAL_PEDIDO_ORIGEM = 101 AND NOT EXISTS (SELECT 1 FROM "
                   "NEXOR_VEN.ESTOQUE_RESERVADO E WHERE E.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO)"),
            0);
  fecha(101);
  EXPECT_EQ(derivados(), 2) << "a cancelled order is not distributed again";

  // Reopening deletes both store orders and gives order 101 its reservations back.
  reabre(101);
  EXPECT_EQ(derivados(), 0);
  EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_VEN.ESTOQUE_RESERVADO E WHERE NOT EXISTS (SELECT 1 FROM "
                   "NEXOR_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = E.SEQUENCIAL_PEDIDO)"),
            0)
      << "the stores' orders took their reservations with them";
  EXPECT_GT(reservados("E.SEQUENCIAL_PEDIDO = 101"), 0) << "the reopened order holds its stock again";
  // No item rows are left behind from the deleted store orders.
  EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO <> 101 AND SEQUENCIAL_PEDIDO "
                   "NOT IN (SELECT SEQUENCIAL_PEDIDO FROM NEXOR_VEN.PEDIDO)"),
            0);
}

// Every case must make the close throw with its message and leave no store order, with order 101
// still open and approved.
TEST_P(RedeRotinasTest, WhatCannotBeDistributedIsRefusedAndNothingOfTheCloseStays) {
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"part of an item",
       [&] {
         // Only 30 of item 1's 50 kg is distributed, and item 16 has no row at all.
         distribuicao(900, 1, {{3, {510, 30}}});
       },
       "tem 30 distribuído de 50"},
      {"a quantity without store",
       [&] {
         distribuiInteiro();
         // Slot 9 gets a quantity but holds no store.
         nativo("UPDATE NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE SET QUANTIDADE_9 = 1 WHERE SEQUENCIAL_ITEM_PEDIDO = 16");
       },
       "coluna sem loja"},
      {"a fault of the routine",
       [&] {
         distribuiInteiro();
         // The named routine raises this message instead of running.
         nexor::db::setRoutineFault(*conexao, "NEXOR_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE", "falha na rede");
       },
       "falha na rede"},
      {"a fault on the second store's order",
       [&] {
         distribuiInteiro();
         // The trigger fires only for store 511's order, so an order already made for 510 in the
         // same call must be rolled back with the rest.
         falhaAoGravar("falha_loja", "BEFORE INSERT", "NEXOR_VEN__PEDIDO", "falha na loja", "NEW.CODIGO_CLIENTE = 511");
       },
       "falha na loja"},
  };
  for (const Caso& c : casos) {
    // The server runs its own body of the routine, which the fault switch does not reach.
    if (noServidor() && std::string(c.nome) == "a fault of the routine") continue;
    // Each case starts with no distribution rows, no trigger and no routine fault, so nothing from
    // the previous case leaks in.
    nativo("DELETE FROM NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE");
    semFalha("falha_loja", "NEXOR_VEN__PEDIDO");
    nexor::db::clearRoutineFaults(*conexao);
    c.prepara();
    try {
      fecha(101);
      // Reaching this line means the close succeeded, which no case allows.
      ADD_FAILURE() << c.nome << ": closed";
    } catch (const nexor::db::Error& e) {
      // The message only has to contain the expected text.
      EXPECT_NE(std::string(e.what()).find(c.mensagem), std::string::npos) << c.nome << ": " << e.what();
    }
    EXPECT_EQ(derivados(), 0) << c.nome;
    EXPECT_EQ(numero("SELECT FECHADO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"), 0) << c.nome;
    EXPECT_EQ(sql("SELECT SITUACAO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101").rows[0][0].toText(), "A")
        << c.nome;
  }
}

TEST_P(RedeRotinasTest, UndoingKeepsEverythingWhenADerivedOrderHasGoneOnOrTheRoutineFails) {
  distribuiInteiro();
  fecha(101);
  if (!noServidor()) {  // the server runs its own body, which the fault switch does not reach
    // A failing undo routine makes the reopen throw.
    nexor::db::setRoutineFault(*conexao, "NEXOR_VEN.PKG_PEDIDO.DESFAZ_PEDIDO_DISTRIB_REDE", "falha ao desfazer");
    EXPECT_THROW(reabre(101), nexor::db::Error);
    nexor::db::clearRoutineFaults(*conexao);
  }
  // Store 511's order has moved on to 'F', so undoing it is refused.
  nativo("UPDATE NEXOR_VEN__PEDIDO SET SITUACAO = 'F' WHERE CODIGO_CLIENTE = 511 AND SEQUENCIAL_PEDIDO_ORIGEM = 101");
  // The reopen throws, and neither store order nor the cancellation is undone.
  EXPECT_THROW(reabre(101), nexor::db::Error);
  EXPECT_EQ(derivados(), 2);
  EXPECT_EQ(sql("SELECT SITUACAO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101").rows[0][0].toText(), "C");
}

TEST_P(RedeRotinasTest, AWaitingOrderOrOneNotDistributedMakesNoOrders) {
  distribuiInteiro();
  // An order in state 'E' is closed without any store orders being made.
  nativo("UPDATE NEXOR_VEN__PEDIDO SET SITUACAO = 'E' WHERE SEQUENCIAL_PEDIDO = 101");
  fecha(101);
  // With DISTRIBUICAO_REDE 0, the close still closes the order (FECHADO becomes 1) but makes no
  // store orders.
  nativo(
      "UPDATE NEXOR_VEN__PEDIDO SET SITUACAO = 'A', FECHADO = 0, DISTRIBUICAO_REDE = 0 WHERE SEQUENCIAL_PEDIDO = 101");
  fecha(101);
  EXPECT_EQ(derivados(), 0);
  EXPECT_EQ(numero("SELECT FECHADO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"), 1);
}

NEXOR_ON_EACH_ENGINE(RedeRotinasTest);

}  // namespace
