// The stock, item and job routines' cases: the same answers from the embedded engine's C++ bodies
// and the server's bodies, called through Oracle SQL.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/routine_cases.h"
#include "database/routines/item_routines.h"
#include "database/routines/stock_routines.h"
#include "platform/db/datetime.h"
#include "platform/db/dialect/plsql/block_runner.h"
#include "platform/db/error.h"
#include "platform/db/routines.h"
#include "platform/db/server_clock.h"
#include "platform/db/sqlite/statement_translator.h"

namespace {

using namespace nexor;
using test::RoutineCase;

// Fixes "now" at 15/03/2024 plus 10.5/24 of a day, which is 10:30. Any routine that takes a NULL
// day as today therefore sees kDia's date.
const db::DateTime kAgora = db::DateTime{db::encodeDate(2024, 3, 15).days + 10.5 / 24};

// Warehouses 1 and 2 of company 1, 3 of company 2; material 10 of warehouse 1 with products 100
// (gross weight 0.333 kg) and 101; product 300 of a material that is not registered. Product 100
// has 40 boxes (800 kg) in warehouse 1 since the evening before and 10 (230 kg) in warehouse 2
// since this evening.
const char* const kBase[] = {
    "INSERT INTO NEXOR_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA) VALUES (1, 1)",
    "INSERT INTO NEXOR_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA) VALUES (2, 1)",
    "INSERT INTO NEXOR_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA) VALUES (3, 2)",
    "INSERT INTO NEXOR_MAT.MATERIAL (CODIGO_MATERIAL, TIPO_MATERIAL, CODIGO_ALMOXARIFADO) VALUES (10, 'P', 1)",
    "INSERT INTO NEXOR_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL, PESO_BRUTO) "
    "VALUES (100, '100', 10, 0.333)",
    "INSERT INTO NEXOR_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL) VALUES (101, '101', 10)",
    "INSERT INTO NEXOR_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL) VALUES (300, '300', 30)",
    "INSERT INTO NEXOR_MAT.SALDO (CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, SEQUENCIAL_PRODUTO, DATA, "
    "QUANTIDADE_ESTOQUE, PESO_ESTOQUE) VALUES (1, 1, 10, 100, TO_DATE('14/03/2024 23:59', 'DD/MM/YYYY HH24:MI'), 40, "
    "800)",
    "INSERT INTO NEXOR_MAT.SALDO (CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, SEQUENCIAL_PRODUTO, DATA, "
    "QUANTIDADE_ESTOQUE, PESO_ESTOQUE) VALUES (1, 2, 10, 100, TO_DATE('15/03/2024 18:00', 'DD/MM/YYYY HH24:MI'), 10, "
    "230)",
};

// kDia is midnight of the fixed day. The warehouse 2 balance dated 18:00 of that day is later than
// kDia, yet the first case still counts it.
const std::string kDia = "TO_DATE('15/03/2024', 'DD/MM/YYYY')";

// This is order 1 of company 1, with SITUACAO 'A', issued and due on kDia. reserva always points
// its reservations at SEQUENCIAL_PEDIDO 1, so they belong to this order.
const std::string kPedidoAberto =
    "INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, DATA_EMISSAO, "
    "DATA_ENTREGA) VALUES (1, '1', 1, 'A', " +
    kDia + ", " + kDia + ")";

// The arguments are pasted in as SQL text, so passing "NULL" inserts SQL NULL, and a value that
// needs quotes must carry them.
std::string reserva(const std::string& produto, const std::string& caixas, const std::string& peso) {
  return "INSERT INTO NEXOR_VEN.ESTOQUE_RESERVADO (SEQUENCIAL_PRODUTO_PRINCIPAL, SEQUENCIAL_PEDIDO, "
         "QUANTIDADE_RESERVADA, QUANTIDADE_RESERVADA_PESO) VALUES (" +
         produto + ", 1, " + caixas + ", " + peso + ")";
}

// Company 1's quota of product 100 today: 50 boxes, 8 sold.
const std::vector<std::string> kCotaDoDia = {
    "INSERT INTO NEXOR_VEN.DISPONIBILIDADE_VENDA (ID_DISPONIBILIDADE_VENDA, CODIGO_EMPRESA, DATA) VALUES (1, 1, " +
        kDia + ")",
    "INSERT INTO NEXOR_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO, ID_DISPONIBILIDADE_VENDA, "
    "SEQUENCIAL_PRODUTO, QUANTIDADE, QUANTIDADE_VENDA) VALUES (10, 1, 100, 50, 8)",
};

// rows is taken by value, so the shared kCotaDoDia stays as it is, and the caller gets a copy with
// one more statement.
std::vector<std::string> with(std::vector<std::string> rows, const std::string& more) {
  rows.push_back(more);
  return rows;
}

// The call is left open after its "(", and each case closes it with its arguments and "))". With a
// NULL warehouse, product 100 sums 40 + 10 = 50 boxes and 800 + 230 = 1030 kg. A day of 13/03
// comes before the 14/03 23:59 balance, so it gives no rows.
const std::string kSaldoDisponivel = "SELECT * FROM TABLE(NEXOR_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL(";
// For warehouse 3, only company 2's added balance counts, so the result is 7 boxes and 140 kg for
// product 100.
const std::string kSaldoComercial = "SELECT * FROM TABLE(NEXOR_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_COMERCIAL_DISPONIVEL(";
// Only these four columns are read, so that expected rows list just these figures. Product 100 is
// unreserved and gives 0 reserved and 50 available. Product 101 has a reservation with NULL
// figures and no balance, so it gives 0 and 0.
const std::string kSaldoVendas =
    "SELECT SEQUENCIAL_PRODUTO, CODIGO_EMPRESA, QUANTIDADE_RESERVADA_PRODUTO, QUANTIDADE_DISPONIVEL "
    "FROM TABLE(NEXOR_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL_VENDAS(";

// The list is built on its first call and kept for later calls. The strings it concatenates are
// defined above in this file, so they are set up before it.
const std::vector<RoutineCase>& cases() {
  // PESO_MEDIO with a NULL day uses the fixed day, so 100 kg over 3 boxes gives 33.333.
  // ESTOQUE_DISPONIVEL_COTA gives the quota left, 50 - 8 = 42, both for the general quota and for
  // segmentation 'R' with no regions. In ATUALIZA_ESTOQUE_AUTOMATICO, lot 1 sits at an address of
  // warehouse 1 and gives that warehouse one box of 20. Lot 2 has no address, so it adds to no
  // warehouse. Warehouse 2 still gets a row of zeros.
  static const std::vector<RoutineCase> all = {
      {"PPL_SALDO_DISPONIVEL: a NULL warehouse is every one, and a balance of the day counts at any hour",
       {},
       kSaldoDisponivel + "1, NULL, 10, " + kDia + "))",
       {},
       {{"100", "50", "1030"}}},
      {"PPL_SALDO_DISPONIVEL: a day before every balance has no rows",
       {},
       kSaldoDisponivel + "1, 0, 10, TO_DATE('13/03/2024', 'DD/MM/YYYY')))",
       {},
       {}},
      {"PPL_SALDO_COMERCIAL_DISPONIVEL: a NULL material has no rows",
       {},
       kSaldoComercial + "0, NULL, " + kDia + ", " + kDia + "))",
       {},
       {}},
      {"PPL_SALDO_COMERCIAL_DISPONIVEL: one warehouse sums only the companies keeping stock there",
       {"INSERT INTO NEXOR_MAT.SALDO (CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, SEQUENCIAL_PRODUTO, DATA, "
        "QUANTIDADE_ESTOQUE, PESO_ESTOQUE) VALUES (2, 3, 10, 100, " +
        kDia + ", 7, 140)"},
       kSaldoComercial + "3, 10, " + kDia + ", " + kDia + "))",
       {},
       {{"100", "7", "140"}}},
      {"PPL_SALDO_DISPONIVEL_VENDAS: a reservation without figures still gives its product a row",
       {kPedidoAberto, reserva("101", "NULL", "NULL")},
       kSaldoVendas + "10, " + kDia + ", " + kDia + ")) ORDER BY 1, 2",
       {},
       {{"100", "1", "0", "50"}, {"101", "1", "0", "0"}}},
      {"PPL_SALDO_DISPONIVEL_VENDAS: a product of no registered material has no balance",
       {kPedidoAberto, reserva("300", "5", "50")},
       kSaldoVendas + "30, " + kDia + ", " + kDia + "))",
       {},
       {}},
      {"PESO_MEDIO: no company, no average",
       {},
       "SELECT NEXOR_VEN.PKG_ITEM_PEDIDO.PESO_MEDIO(100, NULL, " + kDia + ", 0) X FROM DUAL",
       {},
       {{"NULL"}}},
      {"PESO_MEDIO: a NULL day is today, the average rounded to the gram",
       {"INSERT INTO NEXOR_MAT.SALDO (CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, SEQUENCIAL_PRODUTO, DATA, "
        "QUANTIDADE_ESTOQUE, PESO_ESTOQUE) VALUES (1, 1, 10, 101, " +
        kDia + ", 3, 100)"},
       "SELECT NEXOR_VEN.PKG_ITEM_PEDIDO.PESO_MEDIO(101, 1, NULL, NULL) X FROM DUAL",
       {},
       {{"33.333"}}},
      {"VOLUMETOTALEXPEDIDO: no item has shipped nothing",
       {},
       "SELECT NEXOR_VEN.PKG_ITEM_PEDIDO.VOLUMETOTALEXPEDIDO(NULL, 'U') X FROM DUAL",
       {},
       {{"0"}}},
      {"VOLUMETOTALEXPEDIDO: a kind in lower case is refused",
       {},
       "SELECT NEXOR_VEN.PKG_ITEM_PEDIDO.VOLUMETOTALEXPEDIDO(7, 'p') X FROM DUAL",
       {},
       {{"ORA-20001"}}},
      {"ESTOQUE_DISPONIVEL_COTA: no company, nothing to sell",
       kCotaDoDia,
       "SELECT NEXOR_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISPONIVEL_COTA(NULL, 100, 0, 0, " + kDia +
           ", 0) X FROM DUAL",
       {},
       {{"0"}}},
      {"ESTOQUE_DISPONIVEL_COTA: NULL day and campaign are today's general quota",
       kCotaDoDia,
       "SELECT NEXOR_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISPONIVEL_COTA(1, 100, NULL, NULL, NULL, NULL) X "
       "FROM DUAL",
       {},
       {{"42"}}},
      {"ESTOQUE_DISPONIVEL_COTA: by region with no region given and no regions: the product's own sales",
       with(kCotaDoDia, "INSERT INTO NEXOR_VEN.PARAMETROS (CODIGO_EMPRESA, COTA_ESTOQUE_SEGMENTAR) VALUES (1, 'R')"),
       "SELECT NEXOR_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISPONIVEL_COTA(1, 100, NULL, NULL, " + kDia +
           ", 0) X FROM DUAL",
       {},
       {{"42"}}},
      {"PESO_BRUTO_PRODUTO: half a gram rounds away from zero",
       {},
       "SELECT NEXOR_VEN.PESO_BRUTO_PRODUTO(100, 1, 0, 1.5) X FROM DUAL",
       {},
       {{"0.5"}}},
      {"PESO_BRUTO_PRODUTO: no quantity gives the net weight",
       {},
       "SELECT NEXOR_VEN.PESO_BRUTO_PRODUTO(100, 12.5, 0, NULL) X FROM DUAL",
       {},
       {{"12.5"}}},
      {"PESO_BRUTO_PRODUTO: an unknown product gives the net weight",
       {},
       "SELECT NEXOR_VEN.PESO_BRUTO_PRODUTO(999, 12.5, 0, 4) X FROM DUAL",
       {},
       {{"12.5"}}},
      {"ATUALIZA_ESTOQUE_AUTOMATICO: a box of no production day is stock, not the day's; one of no address is "
       "nowhere; a balance known today gets its row",
       {"INSERT INTO NEXOR_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, CODIGO_ALMOXARIFADO) VALUES (1, 1)",
        "INSERT INTO NEXOR_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, SEQUENCIAL_PRODUTO, ID_ENDERECO_ALMOXARIFADO, "
        "QUANTIDADE) VALUES (1, 100, 1, 20)",
        "INSERT INTO NEXOR_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, SEQUENCIAL_PRODUTO, DATA_PRODUCAO, QUANTIDADE) "
        "VALUES (2, 100, " +
            kDia + ", 30)"},
       "BEGIN NEXOR_PCP.PKG_CONTA_CORRENTE_LOTE.ATUALIZA_ESTOQUE_AUTOMATICO; END;",
       {},
       {},
       "SELECT CODIGO_ALMOXARIFADO, QUANTIDADE_ESTOQUE, PESO_ESTOQUE, QUANTIDADE_DIA, PESO_DIA FROM NEXOR_MAT.SALDO "
       "WHERE DATA = " +
           kDia + " ORDER BY 1",
       {{"1", "1", "20", "0", "0"}, {"2", "0", "0", "0", "0"}}},
  };
  return all;
}

// Each test gets the fixed clock, the C++ routine bodies, a block runner for the embedded engine
// and the base rows, and TearDown removes them again.
class StockRoutineCases : public test::RoutineCases {
 protected:
  void SetUp() override {
    // The clock is fixed before any statement runs, so every "today" a routine reads is
    // 15/03/2024.
    db::ServerClock::setFixed(kAgora);
    database::registerStockRoutines(db::RoutineRegistry::global());
    database::registerItemRoutines(db::RoutineRegistry::global());
    // This lets BEGIN ... END blocks run on the embedded engine. TearDown sets it back to nullptr.
    db::sqlite::setBlockRunner(db::dialect::runBlock);
    test::RoutineCases::SetUp();
    // When the base SetUp skips the test there is no usable connection, so the base rows are not
    // inserted.
    if (IsSkipped()) return;
    for (const char* row : kBase) connection().execute(row);
  }
  // This undoes SetUp in reverse order: the base TearDown still runs with the block runner and the
  // clock in place, and only then are they cleared.
  void TearDown() override {
    test::RoutineCases::TearDown();
    db::sqlite::setBlockRunner(nullptr);
    db::ServerClock::setFixed(std::nullopt);
  }
};
NEXOR_ON_EACH_ENGINE(StockRoutineCases);

// All cases run in order on one connection that holds the base rows. Each case adds its own rows
// in its first statements.
TEST_P(StockRoutineCases, EachRoutineAnswersAsOnTheOtherEngine) {
  for (const RoutineCase& routineCase : cases()) test::checkRoutineCase(connection(), routineCase);
}

}  // namespace
