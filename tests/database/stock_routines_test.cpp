/*
 * Runs the stock routines on both engines through Oracle SQL: the sales, available and commercial
 * balance table functions, the average weight and shipped volume functions, the stock job, the job
 * queue's run and the stock screen's own statements. StockRoutinesTest fixes the server clock at
 * 10:30 on kHoje and registers the routines and the block runner before the base setup connects,
 * then writes two companies, three warehouses, two materials and three products; saldosMaterial10
 * adds the balances and orders the expected figures are traced from. StockJobTest adds chambers,
 * addresses, boxes and job 41 on top. One test drives its own database file with two connections
 * to see that the one-pass read follows every change.
 */
#include "database/routines/stock_routines.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/routines/stock_balance.h"
#include "database/schema_builder.h"
#include "platform/db/datetime.h"
#include "platform/db/dialect/plsql/block_runner.h"
#include "platform/db/error.h"
#include "platform/db/routines.h"
#include "platform/db/server_clock.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/sqlite_engine.h"
#include "platform/db/sqlite/statement_translator.h"
#include "sales/stock_and_manifests/U_ConsultaEstoqueVendasSQL.h"
#include "support/engine_database.h"
#include "support/server_test_support.h"

using namespace nexor;
using db::DateTime;
using db::Value;

namespace {

// dia(n) is n whole days from kHoje; a fraction of a day is time of day, so kHoje.days + 10.5/24
// is 10:30.
const DateTime kHoje = db::encodeDate(2024, 3, 15);
DateTime dia(int offset) { return DateTime{kHoje.days + offset}; }

// Two companies: 1 with warehouses 1 and 2, 2 with warehouse 3. Material 10 (products 100 and
// 101) lives in warehouse 1, material 20 (product 200) in warehouse 2. On both engines, the rows
// written and the routines called through Oracle SQL.
class StockRoutinesTest : public test::OnEachEngine {
 protected:
  void SetUp() override {
    // The clock is fixed first, so sysdate and every NULL day read as kHoje; TearDown undoes it
    // and the block runner only after the base teardown, so no later test inherits either.
    db::ServerClock::setFixed(DateTime{kHoje.days + 10.5 / 24});
    database::registerStockRoutines(db::RoutineRegistry::global());
    // Lets the embedded engine run the BEGIN ... END blocks the tests send.
    db::sqlite::setBlockRunner(db::dialect::runBlock);
    test::OnEachEngine::SetUp();
    if (IsSkipped()) return;
    sql("INSERT INTO NEXOR_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico')");
    sql("INSERT INTO NEXOR_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'Filial')");
    for (const char* almoxarifado : {"1, 1, 'Resfriados'", "2, 1, 'Congelados'", "3, 2, 'Filial'"})
      sql(std::string("INSERT INTO NEXOR_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, NOME) VALUES (") +
          almoxarifado + ")");
    sql("INSERT INTO NEXOR_MAT.MATERIAL (CODIGO_MATERIAL, TIPO_MATERIAL, CODIGO_ALMOXARIFADO) VALUES (10, 'P', 1)");
    sql("INSERT INTO NEXOR_MAT.MATERIAL (CODIGO_MATERIAL, TIPO_MATERIAL, CODIGO_ALMOXARIFADO) VALUES (20, 'P', 2)");
    for (const char* produto : {"100, '100', 10", "101, '101', 10", "200, '200', 20"})
      sql(std::string("INSERT INTO NEXOR_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL) VALUES (") +
          produto + ")");
  }
  void TearDown() override {
    test::OnEachEngine::TearDown();
    db::sqlite::setBlockRunner(nullptr);
    db::ServerClock::setFixed(std::nullopt);
  }

  db::Result sql(const std::string& text, const db::BindList& binds = {}) { return connection().execute(text, binds); }

  // In saldo's insert, qe and pe fill QUANTIDADE_ESTOQUE and PESO_ESTOQUE and each later pair the
  // next quantity and weight columns; all but the first pair default to zero, so {..., 40, 800} is
  // stock alone.
  struct Saldo {
    int empresa, almoxarifado, material, produto;
    DateTime data;
    double qe, pe, qr = 0, pr = 0, qb = 0, pb = 0, qd = 0, pd = 0, qp = 0, pp = 0;
  };
  void saldo(const Saldo& s) {
    sql("INSERT INTO NEXOR_MAT.SALDO (CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, SEQUENCIAL_PRODUTO, DATA, "
        "QUANTIDADE_ESTOQUE, PESO_ESTOQUE, QUANTIDADE_RESERVADA, PESO_RESERVADO, QUANTIDADE_BLOQUEADA, PESO_BLOQUEADO, "
        "QUANTIDADE_DIA, PESO_DIA, QUANTIDADE_PRODUCAO, PESO_PRODUCAO) "
        "VALUES (:E, :A, :M, :P, :D, :QE, :PE, :QR, :PR, :QB, :PB, :QD, :PD, :QP, :PP)",
        {{"E", s.empresa},
         {"A", s.almoxarifado},
         {"M", s.material},
         {"P", s.produto},
         {"D", s.data},
         {"QE", s.qe},
         {"PE", s.pe},
         {"QR", s.qr},
         {"PR", s.pr},
         {"QB", s.qb},
         {"PB", s.pb},
         {"QD", s.qd},
         {"PD", s.pd},
         {"QP", s.qp},
         {"PP", s.pp}});
  }
  // Every order is emitted on dia(-1); a missing delivery date is bound as a NULL typed DateTime.
  void pedido(int sequencial, int empresa, const char* situacao, std::optional<DateTime> entrega) {
    sql("INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, DATA_EMISSAO, "
        "DATA_ENTREGA) VALUES (:S, :S, :E, :SIT, :EMISSAO, :ENTREGA)",
        {{"S", sequencial},
         {"E", empresa},
         {"SIT", situacao},
         {"EMISSAO", dia(-1)},
         {"ENTREGA", entrega ? Value(*entrega) : Value(), db::FieldType::DateTime}});
  }
  void reserva(int pedido, int produto, double caixas, double peso) {
    sql("INSERT INTO NEXOR_VEN.ESTOQUE_RESERVADO (SEQUENCIAL_PRODUTO_PRINCIPAL, SEQUENCIAL_PEDIDO, "
        "QUANTIDADE_RESERVADA, QUANTIDADE_RESERVADA_PESO) VALUES (:P, :S, :Q, :W)",
        {{"P", produto}, {"S", pedido}, {"Q", caixas}, {"W", peso}});
  }

  // Balances of material 10 over several days and both companies, and the reservations of open,
  // closed and far-off orders.
  void saldosMaterial10() {
    saldo({1, 1, 10, 100, dia(-3), 50, 1000});  // older than the latest: ignored
    saldo({1, 1, 10, 100, dia(-1), 40, 800, 2, 40, 3, 60, 5, 100, 4, 80});
    saldo({1, 1, 10, 100, dia(1), 999, 999});  // after the day asked: ignored
    saldo({1, 2, 10, 100, dia(-2), 10, 230});
    saldo({2, 3, 10, 100, kHoje, 7, 140});
    pedido(1, 1, "A", dia(2));
    reserva(1, 100, 6, 120);
    reserva(1, 101, 2, 30);
    pedido(2, 1, "C", dia(2));  // cancelled
    reserva(2, 100, 100, 2000);
    pedido(3, 1, "E", dia(10));  // delivers after the first limit below
    reserva(3, 100, 1, 20);
    pedido(4, 1, "F", dia(1));  // invoiced
    reserva(4, 100, 3, 60);
    pedido(5, 2, "A", std::nullopt);  // no delivery date: its emission counts
    reserva(5, 100, 2, 40);
  }

  std::vector<std::vector<Value>> rows(const std::string& text, const db::BindList& binds = {}) {
    return sql(text, binds).rows;
  }
  // First column of the first row; at() throws when the query returns nothing.
  Value one(const std::string& text, const db::BindList& binds = {}) { return rows(text, binds).at(0).at(0); }
};
NEXOR_ON_EACH_ENGINE(StockRoutinesTest);

// Turns a row into doubles so whole rows compare in one EXPECT_EQ.
std::vector<double> numbers(const std::vector<Value>& row) {
  std::vector<double> out;
  for (const auto& v : row) out.push_back(v.toFloat());
  return out;
}

TEST_P(StockRoutinesTest, SalesBalanceIsLatestStockLessOpenReservationsPerProductAndCompany) {
  saldosMaterial10();
  auto result = rows(
      "SELECT * FROM TABLE(NEXOR_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL_VENDAS(10, :D, :ENTREGA)) ORDER BY 1, 2",
      {{"D", kHoje}, {"ENTREGA", dia(5)}});
  // Rows are product 100 for each company and 101 for company 1. For 100 and company 1, stock is
  // each warehouse's latest balance by kHoje, 40/800 plus 10/230 = 50/1030; reserved 8/160 is the
  // balance's own 2/40 plus order 1's 6/120, orders 2 and 4 being cancelled and invoiced and order
  // 3 delivering after dia(5). Available 34/710 is 50-8-5-3 and 1030-160-100-60; the production
  // figure 43/890 is 50-8-3+4 and 1030-160-60+80.
  ASSERT_EQ(result.size(), 3u);
  // SEQUENCIAL_PRODUTO, CODIGO_EMPRESA, PESO_ESTOQUE, QUANTIDADE_ESTOQUE, PESO_RESERVADO_PRODUTO,
  // QUANTIDADE_RESERVADA_PRODUTO, PESO_DIA, QUANTIDADE_DIA, PESO_DISPONIVEL, QUANTIDADE_DISPONIVEL,
  // QUANTIDADE_BLOQUEADA, PESO_BLOQUEADO, PESO_DISPONIVEL_PRODUCAO, QTDE_DISPONIVEL_PRODUCAO
  EXPECT_EQ(numbers(result[0]), (std::vector<double>{100, 1, 1030, 50, 160, 8, 100, 5, 710, 34, 3, 60, 890, 43}));
  // Company 2 has only warehouse 3's 7/140 of kHoje; order 5 has no delivery date, its emission on
  // dia(-1) falls within the limit, so its 2/40 reserves.
  EXPECT_EQ(numbers(result[1]), (std::vector<double>{100, 2, 140, 7, 40, 2, 0, 0, 100, 5, 0, 0, 100, 5}));
  // Reserved without any balance: short of stock.
  EXPECT_EQ(numbers(result[2]), (std::vector<double>{101, 1, 0, 0, 30, 2, 0, 0, -30, -2, 0, 0, -30, -2}));

  auto later = rows(
      "SELECT QUANTIDADE_RESERVADA_PRODUTO FROM "
      "TABLE(NEXOR_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL_VENDAS(10, :D, :ENTREGA)) WHERE SEQUENCIAL_PRODUTO = 100 "
      "AND CODIGO_EMPRESA = 1",
      {{"D", kHoje}, {"ENTREGA", dia(10)}});
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0][0].toFloat(), 9) << "the order delivering on the limit day reserves";
}

TEST_P(StockRoutinesTest, AvailableBalanceOfACompanyByWarehouseAndShipmentDate) {
  saldosMaterial10();
  struct Case {
    int empresa, almoxarifado;
    std::optional<DateTime> embarque;
    double quantidade, peso;
  };
  // Warehouse 0 takes the whole company and matches the production figure of the sales balance,
  // 43/890. Warehouse 1 alone: 40-8-3+4 = 33 and 800-160-60+80 = 660. Without the shipment date
  // order 1, due on dia(2), stops reserving: 40-2-3+4 = 39 and 800-40-60+80 = 780. Company 2: 7-2
  // = 5 and 140-40 = 100.
  const std::vector<Case> cases = {
      {1, 0, dia(5), 43, 890},
      {1, 1, dia(5), 33, 660},
      // The shipment date left out: only orders delivering by the balance day reserve.
      {1, 1, std::nullopt, 39, 780},
      // The orders' reservations leave the material's own warehouse, not this one.
      {1, 2, dia(5), 10, 230},
      // The material's warehouse is another company's: the order ships from its company's own.
      {2, 3, dia(5), 5, 100},
  };
  for (const auto& c : cases) {
    // Without a shipment date the four-argument form is called, and EMBARQUE is bound only when
    // the call names it.
    std::string call = c.embarque ? "(:E, :A, 10, :D, :EMBARQUE)" : "(:E, :A, 10, :D)";
    db::BindList binds = {{"E", c.empresa}, {"A", c.almoxarifado}, {"D", kHoje}};
    if (c.embarque) binds.push_back({"EMBARQUE", *c.embarque});
    auto result = rows("SELECT * FROM TABLE(NEXOR_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL" + call +
                           ") WHERE SEQUENCIAL_PRODUTO = 100",
                       binds);
    ASSERT_EQ(result.size(), 1u) << "warehouse " << c.almoxarifado;
    EXPECT_EQ(result[0][1].toFloat(), c.quantidade) << "warehouse " << c.almoxarifado;
    EXPECT_EQ(result[0][2].toFloat(), c.peso) << "warehouse " << c.almoxarifado;
  }
}

TEST_P(StockRoutinesTest, CommercialBalanceSumsTheCompaniesOfTheWarehouses) {
  saldosMaterial10();
  auto result = rows(
      "SELECT SEQUENCIAL_PRODUTO, QUANTIDADE_DISPONIVEL, PESO_DISPONIVEL FROM "
      "TABLE(NEXOR_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_COMERCIAL_DISPONIVEL(0, 10, :D, :EMBARQUE)) ORDER BY 1",
      {{"D", kHoje}, {"EMBARQUE", dia(5)}});
  ASSERT_EQ(result.size(), 2u);
  // Warehouse 0 takes every company: product 100 is company 1's 43/890 plus company 2's 5/100, and
  // 101 keeps its shortfall.
  EXPECT_EQ(numbers(result[0]), (std::vector<double>{100, 48, 990}));
  EXPECT_EQ(numbers(result[1]), (std::vector<double>{101, -2, -30}));
}

TEST_P(StockRoutinesTest, BalanceFunctionsFollowTheProductsOfAnOuterQuery) {
  saldosMaterial10();
  auto result = rows(
      "SELECT P.SEQUENCIAL_PRODUTO, T.CODIGO_EMPRESA, T.QUANTIDADE_ESTOQUE FROM NEXOR_VEN.PRODUTO P, "
      "TABLE(NEXOR_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL_VENDAS(P.CODIGO_MATERIAL, :D, :E)) T "
      "WHERE T.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO ORDER BY 1, 2",
      {{"D", kHoje}, {"E", dia(5)}});
  // Each product's own material drives its call; product 200's material has no balance or
  // reservation, so it gives no row, while 101 joins with 0 boxes.
  ASSERT_EQ(result.size(), 3u);
  EXPECT_EQ(numbers(result[0]), (std::vector<double>{100, 1, 50}));
  EXPECT_EQ(numbers(result[1]), (std::vector<double>{100, 2, 7}));
  EXPECT_EQ(numbers(result[2]), (std::vector<double>{101, 1, 0}));
}

// The screen's query reads every material in one pass: each material's rows are those read for it
// alone, reservations whose order or product is unknown left out as there.
TEST_P(StockRoutinesTest, SalesBalanceOfEveryMaterialAtOnceMatchesEachMaterialAlone) {
  if (onServer()) GTEST_SKIP() << "the embedded engine's one-pass read of every material is a C++ path of its own";
  saldosMaterial10();
  saldo({1, 2, 20, 200, dia(-1), 12, 240, 1, 20});
  reserva(1, 200, 3, 60);
  reserva(99, 200, 50, 1000);  // no such order
  reserva(1, 999, 50, 1000);   // no such product
  // A reservation with no order at all; both paths must treat it alike.
  sql("INSERT INTO NEXOR_VEN.ESTOQUE_RESERVADO (SEQUENCIAL_PRODUTO_PRINCIPAL, QUANTIDADE_RESERVADA) VALUES (200, 9)");
  // The limits put neither order 1 (dia(2)) nor order 3 (dia(10)) in, then order 1 alone, then
  // both.
  for (DateTime limite : {kHoje, dia(5), dia(10)}) {
    const auto todos = database::stock::saldosTodosMateriais(connection(), kHoje, limite);
    // Materials 10 and 20 both have rows, so of() is tried on each.
    EXPECT_EQ(todos.size(), 2u);
    for (std::int64_t material : {10, 20}) {
      database::stock::SaldoFiltro filtro;
      filtro.codigoMaterial = material;
      filtro.data = kHoje;
      filtro.dataLimiteReserva = limite;
      const auto sozinho = database::stock::saldosProduto(connection(), filtro);
      const auto juntos = todos.of(material);
      ASSERT_FALSE(juntos.empty()) << material;
      ASSERT_EQ(juntos.size(), sozinho.size()) << material;
      for (std::size_t i = 0; i < juntos.size(); ++i) {
        const auto &a = juntos[i], &b = sozinho[i];
        EXPECT_EQ(
            (std::vector<double>{double(a.sequencialProduto), double(a.codigoEmpresa), a.quantidadeEstoque,
                                 a.pesoEstoque, a.quantidadeReservada, a.pesoReservado, a.quantidadeDia, a.pesoDia,
                                 a.quantidadeBloqueada, a.pesoBloqueado, a.quantidadeProducao, a.pesoProducao}),
            (std::vector<double>{double(b.sequencialProduto), double(b.codigoEmpresa), b.quantidadeEstoque,
                                 b.pesoEstoque, b.quantidadeReservada, b.pesoReservado, b.quantidadeDia, b.pesoDia,
                                 b.quantidadeBloqueada, b.pesoBloqueado, b.quantidadeProducao, b.pesoProducao}))
            << "material " << material << ", row " << i;
      }
    }
  }
}

// What one query read of every material is not served again once the data changed, whether the
// change came through this connection, committed or not, or was committed by another one.
TEST(StockBalanceFreshness, SalesBalanceFollowsEveryChangeOfTheData) {
  db::ServerClock::setFixed(DateTime{kHoje.days + 0.5});
  database::registerStockRoutines(db::RoutineRegistry::global());
  // A file of its own, named by process id and removed first in case an earlier run left it; both
  // connections open this same file.
  const std::string arquivo = ::testing::TempDir() + "stock_freshness_" + std::to_string(::getpid()) + ".db";
  std::remove(arquivo.c_str());
  auto mine = std::dynamic_pointer_cast<db::sqlite::SqliteConnection>(db::sqlite::openTrusted(arquivo, "TESTE"));
  auto other = std::dynamic_pointer_cast<db::sqlite::SqliteConnection>(db::sqlite::openTrusted(arquivo, "OUTRO"));
  ASSERT_TRUE(mine && other);
  database::createSchema(*mine);
  // These connections are driven through executeNative, so the engine's own double-underscore
  // names are used.
  mine->executeNative(
      "INSERT INTO NEXOR_MAT__MATERIAL (CODIGO_MATERIAL, TIPO_MATERIAL) VALUES (10, 'P');"
      "INSERT INTO NEXOR_VEN__PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL) VALUES (100, '100', 10);"
      "INSERT INTO NEXOR_MAT__SALDO (CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, SEQUENCIAL_PRODUTO, DATA, "
      "QUANTIDADE_ESTOQUE, PESO_ESTOQUE) VALUES (1, 1, 10, 100, :D, 40, 800)",
      {{"D", kHoje}});
  auto estoque = [&] {
    auto r = mine->executeNative(
        "SELECT P.SEQUENCIAL_PRODUTO, T.QUANTIDADE_ESTOQUE FROM NEXOR_VEN__PRODUTO P, "
        "NEXOR_MAT__PKG_SALDO_ESTOQUE__PPL_SALDO_DISPONIVEL_VENDAS(P.CODIGO_MATERIAL, :D, :D) T "
        "WHERE T.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO",
        {{"D", kHoje}});
    // -1 marks no row, so a missing row can't pass for any expected stock.
    return r.rows.empty() ? -1.0 : r.rows[0][1].toFloat();
  };
  const char* muda = "UPDATE NEXOR_MAT__SALDO SET QUANTIDADE_ESTOQUE = :Q";
  EXPECT_EQ(estoque(), 40);
  mine->startTransaction();
  mine->executeNative(muda, {{"Q", 30}});
  EXPECT_EQ(estoque(), 30) << "its own uncommitted change";
  mine->rollback();
  EXPECT_EQ(estoque(), 40) << "rolled back";
  // Outside any transaction, the other connection's update commits at once.
  other->executeNative(muda, {{"Q", 25}});
  EXPECT_EQ(estoque(), 25) << "another connection's commit";
  // Asked again with nothing changed, the same figure comes back.
  EXPECT_EQ(estoque(), 25);
  // Both connections close before the file is removed.
  mine.reset();
  other.reset();
  std::remove(arquivo.c_str());
  db::ServerClock::setFixed(std::nullopt);
}

TEST_P(StockRoutinesTest, NullSelectingArgumentsGiveNoRows) {
  saldosMaterial10();
  // A NULL material selects nothing, in the sales balance and in the available balance alike.
  EXPECT_TRUE(
      rows("SELECT * FROM TABLE(NEXOR_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL_VENDAS(NULL, :D, :D))", {{"D", kHoje}})
          .empty());
  EXPECT_TRUE(
      rows("SELECT * FROM TABLE(NEXOR_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL(NULL, 0, 10, :D))", {{"D", kHoje}})
          .empty());
  // A NULL day is today, a NULL delivery limit the balance day: product 101's order delivers later.
  auto hoje = rows(
      "SELECT SEQUENCIAL_PRODUTO, QUANTIDADE_ESTOQUE FROM "
      "TABLE(NEXOR_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL_VENDAS(10, NULL, NULL)) ORDER BY 1");
  ASSERT_EQ(hoje.size(), 2u);
  // The rows are product 100 for companies 1 and 2; 101 drops out, since its only figure was order
  // 1's reservation, delivering after today. Company 1 has 40+10 = 50 boxes.
  EXPECT_EQ(numbers(hoje[0]), (std::vector<double>{100, 50}));
}

TEST_P(StockRoutinesTest, AverageWeightComesFromStockElseFromReservations) {
  saldosMaterial10();
  saldo({1, 2, 20, 200, kHoje, 0, 0});  // a balance without boxes
  struct Case {
    Value produto, empresa, data, almoxarifado, esperado;
  };
  // 20.6 is 1030/50, 23 is warehouse 2's 230/10, 20 is dia(-3)'s 1000/50; product 101 has no
  // stock, so order 1's 30/2 gives 15; company 2 has no balance by dia(-5), so order 5's 40/2
  // gives 20; product 200's balance holds 0 boxes and it has no reservation.
  const std::vector<Case> cases = {
      {100, 1, kHoje, 0, 20.6},          // 1030 kg in 50 boxes over both warehouses
      {100, 1, kHoje, 2, 23.0},          // one warehouse
      {100, 1, dia(-3), 1, 20.0},        // the balance of that day
      {101, 1, kHoje, 0, 15.0},          // no stock: the open orders' reservations
      {100, 2, dia(-5), Value(), 20.0},  // no balance yet: reservations
      {200, 1, kHoje, 0, Value()},       // neither has boxes: NULL, the item form falls back
      {Value(), 1, kHoje, 0, Value()},
  };
  for (const auto& c : cases) {
    // Each argument is bound with its type, so a NULL Value still goes in as a number or a date.
    Value peso = one("SELECT NEXOR_VEN.PKG_ITEM_PEDIDO.PESO_MEDIO(:P, :E, :D, :A) X FROM DUAL",
                     {{"P", c.produto, db::FieldType::Float},
                      {"E", c.empresa, db::FieldType::Float},
                      {"D", c.data, db::FieldType::DateTime},
                      {"A", c.almoxarifado, db::FieldType::Float}});
    EXPECT_EQ(peso.isNull(), c.esperado.isNull()) << c.produto.toText() << "/" << c.almoxarifado.toText();
    if (!c.esperado.isNull()) {
      EXPECT_DOUBLE_EQ(peso.toFloat(), c.esperado.toFloat()) << c.produto.toText();
    }
  }
}

TEST_P(StockRoutinesTest, ShippedVolumeSumsTheItemBatchesByKind) {
  for (const char* lote : {"1, 7, 3, 61.5", "2, 7, 2, 40.25", "3, 9, 8, 160"})
    sql(std::string("INSERT INTO NEXOR_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE, "
                    "PESO) VALUES (") +
        lote + ")");
  auto volume = [&](int item, const Value& tipo) {
    return one("SELECT NEXOR_VEN.PKG_ITEM_PEDIDO.VOLUMETOTALEXPEDIDO(:I, :T) X FROM DUAL",
               {{"I", item}, {"T", tipo, db::FieldType::Text}});
  };
  // Item 7's batches: 3+2 = 5 units and 61.5+40.25 = 101.75 of weight; item 9's batch is not
  // counted.
  EXPECT_EQ(volume(7, "U").toFloat(), 5);
  EXPECT_EQ(volume(7, "P").toFloat(), 101.75);
  EXPECT_EQ(volume(8, "U").toFloat(), 0) << "no batch yet";
  // The kind is taken as given: an unknown letter, the lower-case u and NULL are all refused with
  // the same code and text.
  for (const Value& tipo : {Value("X"), Value("u"), Value()}) {
    try {
      volume(7, tipo);
      ADD_FAILURE() << "accepted kind " << tipo.toText();
    } catch (const db::Error& error) {
      EXPECT_EQ(error.code(), 20001);
      EXPECT_TRUE(error.message().starts_with("ORA-20001: Tipo de volume inválido: '" + tipo.toText() +
                                              "'. Use 'U' (volumes) ou 'P' (peso)."))
          << error.message();
    }
  }
}

// Boxes of product 100: in a sellable chamber of warehouse 1, in its quarantine chamber, in
// company 2's warehouse, shipped, cancelled and not yet produced.
class StockJobTest : public StockRoutinesTest {
 protected:
  void SetUp() override {
    StockRoutinesTest::SetUp();
    if (IsSkipped()) return;
    sql("INSERT INTO NEXOR_MAT.CAMARA (ID_CAMARA, CODIGO_CAMARA, NAO_DISPONIVEL_VENDA) VALUES (1, 'C1', 0)");
    sql("INSERT INTO NEXOR_MAT.CAMARA (ID_CAMARA, CODIGO_CAMARA, NAO_DISPONIVEL_VENDA) VALUES (2, 'QUA', 1)");
    // Addresses 1 and 2 are chambers 1 and 2 of warehouse 1; address 3 is chamber 1 in warehouse
    // 3, company 2's.
    for (const char* endereco : {"1, 1, 1", "2, 2, 1", "3, 1, 3"})
      sql(std::string("INSERT INTO NEXOR_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, ID_CAMARA, "
                      "CODIGO_ALMOXARIFADO) VALUES (") +
          endereco + ")");
    caixa(1, 1, dia(-2), 20.5);
    caixa(2, 1, DateTime{kHoje.days + 0.25}, 19.5);  // produced this morning
    caixa(3, 2, dia(-1), 21.0);                      // quarantine
    caixa(4, 3, dia(-4), 18.0);                      // company 2
    caixa(5, 1, dia(-2), 22.0, 1, 0);                // shipped
    caixa(6, 1, dia(-2), 22.0, 0, 1);                // cancelled
    caixa(7, 1, dia(1), 22.0);                       // tomorrow's label
    sql("INSERT INTO DBA_JOBS (JOB, WHAT) VALUES (41, "
        "'NEXOR_PCP.PKG_CONTA_CORRENTE_LOTE.ATUALIZA_ESTOQUE_AUTOMATICO;')");
  }
  // Each box is one row of product 100, its weight stored in QUANTIDADE.
  void caixa(int id, int endereco, DateTime producao, double peso, int expedido = 0, int cancelado = 0) {
    sql("INSERT INTO NEXOR_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, SEQUENCIAL_PRODUTO, DATA_PRODUCAO, "
        "ID_ENDERECO_ALMOXARIFADO, EXPEDIDO, CANCELADO, QUANTIDADE) VALUES (:ID, 100, :D, :E, :X, :C, :Q)",
        {{"ID", id}, {"D", producao}, {"E", endereco}, {"X", expedido}, {"C", cancelado}, {"Q", peso}});
  }
  // CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, QE, PE, QR, QB, PB, QD, PD, QP of the day's rows.
  std::vector<std::vector<double>> saldosDoDia(db::Connection& session) {
    std::vector<std::vector<double>> out;
    for (const auto& row : session
                               .execute("SELECT CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, QUANTIDADE_ESTOQUE, PESO_ESTOQUE, "
                                        "QUANTIDADE_RESERVADA, QUANTIDADE_BLOQUEADA, PESO_BLOQUEADO, QUANTIDADE_DIA, "
                                        "PESO_DIA, QUANTIDADE_PRODUCAO FROM NEXOR_MAT.SALDO WHERE DATA = :D AND "
                                        "CODIGO_MATERIAL = 10 AND SEQUENCIAL_PRODUTO = 100 ORDER BY 1, 2",
                                        {{"D", kHoje}})
                               .rows)
      out.push_back(numbers(row));
    return out;
  }
  std::vector<std::vector<double>> saldosDoDia() { return saldosDoDia(connection()); }
  // Reads the job's LAST_DATE through the session given, so another connection can show what was
  // committed.
  Value lastDate(int job, db::Connection& session) {
    return session.execute("SELECT LAST_DATE FROM DBA_JOBS WHERE JOB = :J", {{"J", job}}).rows.at(0).at(0);
  }
  Value lastDate(int job) { return lastDate(job, connection()); }
};
NEXOR_ON_EACH_ENGINE(StockJobTest);

TEST_P(StockJobTest, StockJobWritesTheDaysBalanceFromTheBoxesInStock) {
  saldo({1, 2, 10, 100, dia(-2), 10, 230});                         // known before, no box left: zero today
  saldo({1, 1, 10, 100, kHoje, 99, 99, 2, 40, 0, 0, 0, 0, 4, 80});  // the day's row keeps its held and planned stock
  const char* job = "BEGIN NEXOR_PCP.PKG_CONTA_CORRENTE_LOTE.ATUALIZA_ESTOQUE_AUTOMATICO; END;";
  sql(job);
  // Company 1, warehouse 1: boxes 1, 2 and 3 are in stock, 3 boxes and 20.5+19.5+21 = 61; boxes 5,
  // 6 and 7 are shipped, cancelled or not yet produced. Box 3 sits in quarantine, 1 blocked with
  // 21; box 2 was produced today, 1 with 19.5 of the day. Reserved 2 and production 4 stay from
  // the day's row. Warehouse 2 had only an older balance and gets a zero row; company 2's box 4
  // gives 1 and 18.
  const std::vector<std::vector<double>> expected = {
      {1, 1, 3, 61, 2, 1, 21, 1, 19.5, 4},
      {1, 2, 0, 0, 0, 0, 0, 0, 0, 0},
      {2, 3, 1, 18, 0, 0, 0, 0, 0, 0},
  };
  EXPECT_EQ(saldosDoDia(), expected);
  sql(job);
  EXPECT_EQ(saldosDoDia(), expected) << "a second run changes nothing";
  EXPECT_EQ(one("SELECT COUNT(*) FROM NEXOR_MAT.SALDO WHERE DATA = :D", {{"D", dia(-2)}}).toInteger(), 1)
      << "earlier days stay as they were";
}

// Oracle's run commits, the caller's change with it. A server procedure may not end the
// transaction its caller holds: there the run stays in the caller's transaction until it commits.
TEST_P(StockJobTest, JobQueueRunsTheJobRecordsItsLastRunAndCommits) {
  connection().startTransaction();
  sql("UPDATE NEXOR_VEN.PRODUTO SET DESCRICAO = 'Picanha' WHERE SEQUENCIAL_PRODUTO = 100");
  sql("BEGIN SYS.DBMS_IJOB.RUN(41, TRUE); END;");
  if (onServer()) {
    EXPECT_TRUE(connection().inTransaction());
    connection().commit();
  } else {
    EXPECT_FALSE(connection().inTransaction()) << "the run commits, the caller's change with it";
  }
  // A second connection sees only what was committed, so its reads prove the commit.
  auto other = database->connect();
  EXPECT_EQ(lastDate(41, *other).toDateTime(), db::ServerClock::now());
  // Two rows: with no earlier balance in this test, only warehouses 1 and 3, which hold boxes, get
  // the day's rows.
  EXPECT_EQ(saldosDoDia(*other).size(), 2u);
  EXPECT_EQ(
      other->execute("SELECT DESCRICAO FROM NEXOR_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = 100").rows[0][0].toText(),
      "Picanha");
}

TEST_P(StockJobTest, JobOfSeveralCallsRunsEachInTurn) {
  // Two calls of the same procedure in one job text, with a leading space, empty parentheses,
  // lower case and a space before the semicolon; a second run rewrites the same rows, so two
  // remain.
  sql("INSERT INTO DBA_JOBS (JOB, WHAT) VALUES (43, ' NEXOR_PCP.PKG_CONTA_CORRENTE_LOTE.ATUALIZA_ESTOQUE_AUTOMATICO(); "
      "nexor_pcp.pkg_conta_corrente_lote.atualiza_estoque_automatico ;')");
  sql("BEGIN SYS.DBMS_IJOB.RUN(43, TRUE); END;");
  EXPECT_EQ(saldosDoDia().size(), 2u);
  EXPECT_EQ(lastDate(43).toDateTime(), db::ServerClock::now());
}

TEST_P(StockJobTest, UnknownJobIsRefusedWithOraclesText) {
  // An unknown number and NULL are both refused, each quoted as given in the message.
  for (const char* job : {"99", "NULL"}) {
    try {
      sql(std::string("BEGIN SYS.DBMS_IJOB.RUN(") + job + ", TRUE); END;");
      ADD_FAILURE() << "ran job " << job;
    } catch (const db::Error& error) {
      EXPECT_EQ(error.code(), 23421);
      EXPECT_TRUE(
          error.message().starts_with(std::string("ORA-23421: job number ") + job + " is not a job in the job queue"))
          << error.message();
    }
  }
}

// A job's body is PL/SQL: the embedded engine runs any, the server only calls of procedures (the
// stock job's form) and refuses the rest before running anything. Either way nothing is left of it.
TEST_P(StockJobTest, FailingJobRaisesUndoesItsWorkAndKeepsTheLastRun) {
  sql("INSERT INTO DBA_JOBS (JOB, WHAT, LAST_DATE) VALUES (42, 'INSERT INTO NEXOR.LOG_NEXOR (USUARIO) VALUES (''X''); "
      "RAISE_APPLICATION_ERROR(-20005, ''falhou'');', :D)",
      {{"D", dia(-1)}});
  try {
    sql("BEGIN SYS.DBMS_IJOB.RUN(42, TRUE); END;");
    FAIL() << "the failure was swallowed";
  } catch (const db::Error& error) {
    // The server refuses a body that isn't a procedure call before running it; the embedded engine
    // runs it and reports the raised code.
    EXPECT_EQ(error.code(), onServer() ? 6550 : 20005) << error.message();
  }
  // The log row written before the raise is gone, and LAST_DATE keeps dia(-1).
  EXPECT_EQ(one("SELECT COUNT(*) FROM NEXOR.LOG_NEXOR").toInteger(), 0);
  EXPECT_EQ(lastDate(42).toDateTime(), dia(-1));
}

TEST_P(StockJobTest, WritingRoutinesRefuseToRunInsideAQuery) {
  if (onServer()) GTEST_SKIP() << "a server procedure cannot be called from a query at all";
  // The flag marks a call made from within a query, under which both writing routines must fail
  // with 14551; the queue's run gets job 41's arguments.
  db::CallContext ctx{connection(), true};
  for (const char* name : {"SYS.DBMS_IJOB.RUN", "NEXOR_PCP.PKG_CONTA_CORRENTE_LOTE.ATUALIZA_ESTOQUE_AUTOMATICO"}) {
    std::vector<Value> args;
    if (std::string(name).starts_with("SYS")) args = {41, 1};
    try {
      db::callProcedure(ctx, name, args);
      ADD_FAILURE() << name << " wrote from a query";
    } catch (const db::Error& error) {
      EXPECT_EQ(error.code(), 14551) << name;
    }
  }
  // Job 41 recorded no run.
  EXPECT_TRUE(lastDate(41).isNull());
}

// The stock screen's own Oracle statements, through the rewriter and the block runner.
TEST_P(StockJobTest, RefreshBlockRunsTheStockJobAndTheLabelReadsItsRun) {
  // No run is recorded before the refresh; after it, the label reads the fixed clock's now.
  EXPECT_TRUE(sql(SQL_UltimaAtualizacaoEstoque).rows[0][0].isNull());
  sql(SQL_AtualizaEstoque);
  EXPECT_EQ(sql(SQL_UltimaAtualizacaoEstoque).rows[0][0].toDateTime(), db::ServerClock::now());
  EXPECT_EQ(saldosDoDia().size(), 2u);

  // The screen's own query with a NULL delivery date, which nvl turns into today. Company 1 has 3
  // boxes, 61, 1 blocked and 1 of the day; company 2 its one box of 18; product 101 has neither
  // balance nor reservation here, so only two rows.
  auto figures =
      sql("SELECT t.codigo_empresa, t.quantidade_estoque, t.peso_estoque, t.quantidade_bloqueada, t.quantidade_dia "
          "FROM nexor_ven.produto p, TABLE(nexor_mat.pkg_saldo_estoque.ppl_saldo_disponivel_vendas(p.codigo_material, "
          "trunc(sysdate), nvl(:data_entrega, trunc(sysdate)))) t WHERE t.sequencial_produto = p.sequencial_produto "
          "ORDER BY 1",
          {{"data_entrega", Value(), db::FieldType::DateTime}});
  ASSERT_EQ(figures.rows.size(), 2u);
  EXPECT_EQ(numbers(figures.rows[0]), (std::vector<double>{1, 3, 61, 1, 1}));
  EXPECT_EQ(numbers(figures.rows[1]), (std::vector<double>{2, 1, 18, 0, 0}));
}

// Without the job the block fails as the screen sees it (no row for its SELECT INTO), so the
// screen tells the user the stock was not refreshed; nothing ran.
TEST_P(StockJobTest, RefreshBlockWithoutTheJobFailsAndRunsNothing) {
  sql("DELETE FROM DBA_JOBS");
  try {
    sql(SQL_AtualizaEstoque);
    FAIL() << "a missing job counted as a refresh";
  } catch (const db::Error& error) {
    EXPECT_EQ(error.code(), 1403) << error.message();
  }
  // No balance row was written for the day.
  EXPECT_TRUE(saldosDoDia().empty());
}

}  // namespace
