// The schema's triggers keep the same rows on both engines: who changed an order, and the
// reservations that follow the open orders and their items.

#include <gtest/gtest.h>

#include <string>

#include "platform/db/connection.h"
#include "support/engine_database.h"
#include "support/server_test_support.h"

namespace {

using namespace nexor;

// Products by weight (kg in boxes of 12.5 kg), by the unit (12 of 0.5 kg to the box) and by the box
// (of 20 kg).
class SchemaTriggers : public test::OnEachEngine {
 protected:
  void SetUp() override {
    OnEachEngine::SetUp();
    if (IsSkipped()) return;
    produto(1, "KG", "KG", 12.5, 1);
    produto(2, "UN", nullptr, 0.5, 12);
    produto(3, "CX", nullptr, 20, 1);
  }

  db::Result sql(const std::string& text, const db::BindList& binds = {}) { return connection().execute(text, binds); }
  void produto(int sequencial, const char* unidade, const char* unidadePeso, double pesoLiquido, int embalagem) {
    sql("INSERT INTO NEXOR_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_UNIDADE_MEDIDA, "
        "CODIGO_UNIDADE_PESO, PESO_LIQUIDO, QUANTIDADE_EMBALAGEM) VALUES (:S, TO_CHAR(:S), :U, :UP, :PESO, :EMB)",
        {{"S", db::Value(sequencial)},
         {"U", db::Value(unidade)},
         {"UP", unidadePeso ? db::Value(unidadePeso) : db::Value()},
         {"PESO", db::Value(pesoLiquido)},
         {"EMB", db::Value(embalagem)}});
  }
  void pedido(int sequencial, const char* situacao) {
    sql("INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO) "
        "VALUES (:S, TO_CHAR(:S), 1, :SIT)",
        {{"S", db::Value(sequencial)}, {"SIT", db::Value(situacao)}});
  }
  void item(int sequencial, int pedido, int produto, double quantidade) {
    sql("INSERT INTO NEXOR_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
        "QUANTIDADE) VALUES (:I, :P, :PR, :Q)",
        {{"I", db::Value(sequencial)},
         {"P", db::Value(pedido)},
         {"PR", db::Value(produto)},
         {"Q", db::Value(quantidade)}});
  }
  void reserva(int item, double caixas, double peso) {
    sql("UPDATE NEXOR_VEN.ESTOQUE_RESERVADO SET QUANTIDADE_RESERVADA = :C, QUANTIDADE_RESERVADA_PESO = :P "
        "WHERE SEQUENCIAL_ITEM_PEDIDO = :I",
        {{"C", db::Value(caixas)}, {"P", db::Value(peso)}, {"I", db::Value(item)}});
  }
  // "item:product=boxes/kg" of the order's reservations, item by item.
  std::string reservas(int pedido) {
    std::string text;
    for (const auto& r : sql("SELECT SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE_RESERVADA, QUANTIDADE_RESERVADA_PESO, "
                             "SEQUENCIAL_PRODUTO_PRINCIPAL FROM NEXOR_VEN.ESTOQUE_RESERVADO WHERE "
                             "SEQUENCIAL_PEDIDO = :P ORDER BY 1",
                             {{"P", db::Value(pedido)}})
                             .rows)
      text +=
          (text.empty() ? "" : " ") + r[0].toText() + ":" + r[3].toText() + "=" + r[1].toText() + "/" + r[2].toText();
    return text;
  }
  std::int64_t reservasAoTodo() {
    return sql("SELECT COUNT(*) FROM NEXOR_VEN.ESTOQUE_RESERVADO").rows.at(0).at(0).toInteger();
  }
};

// The order list's insert names no EXPEDIDO: a new order is not shipped, so the stock screen lists
// its items.
TEST_P(SchemaTriggers, ANewOrderIsNotShipped) {
  pedido(1, "A");
  EXPECT_EQ(sql("SELECT EXPEDIDO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1").rows.at(0).at(0).toInteger(), 0);
}

TEST_P(SchemaTriggers, AnOrderUpdateRecordsWhoChangedItUnlessTheStatementSetsTheDate) {
  pedido(1, "A");
  EXPECT_TRUE(sql("SELECT USUARIO_ALTERACAO FROM NEXOR_VEN.PEDIDO").rows[0][0].isNull());
  EXPECT_EQ(sql("UPDATE NEXOR_VEN.PEDIDO SET FECHADO = 1 WHERE SEQUENCIAL_PEDIDO = 1").rowsAffected, 1);
  auto row = sql("SELECT USUARIO_ALTERACAO, CASE WHEN DATA_ALTERACAO BETWEEN SYSDATE - 1 / 1440 AND SYSDATE "
                 "THEN 'now' END FROM NEXOR_VEN.PEDIDO")
                 .rows.at(0);
  EXPECT_EQ(row[0], db::Value("VENDAS"));
  EXPECT_EQ(row[1], db::Value("now"));

  // The payment-link answer writes the acquirer's time itself.
  sql("UPDATE NEXOR_VEN.PEDIDO SET CARTAO_SITUACAO = 'A', "
      "DATA_ALTERACAO = TO_DATE('02/03/2024 18:00:00', 'DD/MM/YYYY HH24:MI:SS') WHERE SEQUENCIAL_PEDIDO = 1");
  EXPECT_EQ(sql("SELECT TO_CHAR(DATA_ALTERACAO, 'DD/MM/YYYY HH24:MI') FROM NEXOR_VEN.PEDIDO").rows[0][0],
            db::Value("02/03/2024 18:00"));
}

TEST_P(SchemaTriggers, AnInsertedItemOfAnOpenOrderReservesItsVolumesAndWeight) {
  pedido(1, "A");
  item(11, 1, 1, 25);  // 2 boxes of 12.5 kg
  item(12, 1, 2, 30);  // 30 units of 0.5 kg, counted by the unit as the stock screen counts them
  item(13, 1, 3, 4);   // 4 boxes of 20 kg
  item(14, 1, 3, 0);
  EXPECT_EQ(reservas(1), "11:1=2/25 12:2=30/15 13:3=4/80");
  pedido(2, "E");
  item(21, 2, 3, 1);
  EXPECT_EQ(reservas(2), "21:3=1/20");
  // Invoiced and cancelled orders hold no stock.
  pedido(3, "F");
  item(31, 3, 3, 1);
  pedido(4, "C");
  item(41, 4, 3, 1);
  EXPECT_EQ(reservas(3) + reservas(4), "");
  // Another product for the item: the reservation follows it.
  sql("UPDATE NEXOR_VEN.ITEM_PEDIDO SET SEQUENCIAL_PRODUTO = 1 WHERE SEQUENCIAL_ITEM_PEDIDO = 21");
  EXPECT_EQ(reservas(2), "21:1=0/1");
}

TEST_P(SchemaTriggers, AnItemsReservationFollowsItsQuantityAndGoesWithIt) {
  pedido(1, "A");
  item(1, 1, 3, 40);
  item(2, 1, 3, 0);
  item(3, 1, 3, 10);
  // What a pallet reservation made of the first: a changed quantity keeps the proportion.
  reserva(1, 2, 40.5);
  EXPECT_EQ(reservas(1), "1:3=2/40.5 3:3=10/200");
  sql("UPDATE NEXOR_VEN.ITEM_PEDIDO SET QUANTIDADE = 60 WHERE SEQUENCIAL_ITEM_PEDIDO = 1");
  EXPECT_EQ(reservas(1), "1:3=3/60.75 3:3=10/200");
  // 60 to 50 is 2.5 boxes, whole 3 (not 2 by whole-number division), and the weight exact.
  reserva(1, 3, 45);
  sql("UPDATE NEXOR_VEN.ITEM_PEDIDO SET QUANTIDADE = 50 WHERE SEQUENCIAL_ITEM_PEDIDO = 1");
  EXPECT_EQ(reservas(1), "1:3=3/37.5 3:3=10/200");
  reserva(1, 2, 45);
  sql("UPDATE NEXOR_VEN.ITEM_PEDIDO SET QUANTIDADE = 62.5 WHERE SEQUENCIAL_ITEM_PEDIDO = 1");
  EXPECT_EQ(reservas(1), "1:3=3/56.25 3:3=10/200");
  // From nothing there is no proportion: the item reserves what its quantity gives; to nothing it
  // holds nothing.
  sql("UPDATE NEXOR_VEN.ITEM_PEDIDO SET QUANTIDADE = 5 WHERE SEQUENCIAL_ITEM_PEDIDO = 2");
  sql("UPDATE NEXOR_VEN.ITEM_PEDIDO SET QUANTIDADE = 0 WHERE SEQUENCIAL_ITEM_PEDIDO = 3");
  EXPECT_EQ(reservas(1), "1:3=3/56.25 2:3=5/100 3:3=0/0");
  // Product and quantity in one statement: 25 kg of the product by weight, reserved once.
  sql("UPDATE NEXOR_VEN.ITEM_PEDIDO SET SEQUENCIAL_PRODUTO = 1, QUANTIDADE = 25 WHERE SEQUENCIAL_ITEM_PEDIDO = 2");
  EXPECT_EQ(reservas(1), "1:3=3/56.25 2:1=2/25 3:3=0/0");
  sql("DELETE FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO IN (1, 3)");
  EXPECT_EQ(reservas(1), "2:1=2/25");
}

TEST_P(SchemaTriggers, AReservationItsItemGaveIsWorkedOutAgainFromTheNewQuantity) {
  pedido(1, "A");
  item(1, 1, 1, 5);
  item(2, 1, 2, 3);
  EXPECT_EQ(reservas(1), "1:1=0/5 2:2=3/1.5");  // 5 kg is no whole box of 12.5 kg
  // Whole boxes scaled from nothing stay nothing; worked out again, 500 kg are 40 boxes.
  sql("UPDATE NEXOR_VEN.ITEM_PEDIDO SET QUANTIDADE = 500 WHERE SEQUENCIAL_ITEM_PEDIDO = 1");
  EXPECT_EQ(reservas(1), "1:1=40/500 2:2=3/1.5");
  for (double q : {7.0, 19.0, 31.0})
    for (int i : {1, 2})
      sql("UPDATE NEXOR_VEN.ITEM_PEDIDO SET QUANTIDADE = :Q WHERE SEQUENCIAL_ITEM_PEDIDO = :I",
          {{"Q", db::Value(q)}, {"I", db::Value(i)}});
  EXPECT_EQ(reservas(1), "1:1=2/31 2:2=31/15.5");
}

TEST_P(SchemaTriggers, CancellingReleasesTheOrdersStockAndClosingOrReactivatingKeepsItFollowingTheItems) {
  pedido(1, "E");
  item(11, 1, 3, 4);
  sql("UPDATE NEXOR_VEN.PEDIDO SET FECHADO = 1, SITUACAO = 'A' WHERE SEQUENCIAL_PEDIDO = 1");
  EXPECT_EQ(reservas(1), "11:3=4/80");
  sql("UPDATE NEXOR_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 1");
  EXPECT_EQ(reservas(1), "");
  sql("UPDATE NEXOR_VEN.PEDIDO SET SITUACAO = 'E' WHERE SEQUENCIAL_PEDIDO = 1");
  EXPECT_EQ(reservas(1), "11:3=4/80");
  // An order's reservations go with it; one left without its items (older versions) too.
  sql("INSERT INTO NEXOR_VEN.ESTOQUE_RESERVADO (SEQUENCIAL_PRODUTO_PRINCIPAL, SEQUENCIAL_PEDIDO, "
      "QUANTIDADE_RESERVADA) VALUES (3, 1, 9)");
  sql("DELETE FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 1");
  EXPECT_EQ(reservas(1), ":3=9/");
  sql("DELETE FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1");
  EXPECT_EQ(reservasAoTodo(), 0);
}

NEXOR_ON_EACH_ENGINE(SchemaTriggers);

}  // namespace
