// The credit, price, discount, customer, checkout, release and registry routines, called through
// Oracle SQL on both engines with the same fixture and the same expected answers.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "database/demo/demo_company.h"
#include "database/postgres/copy_to_server.h"
#include "database/routine_cases.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/server_clock.h"
#include "platform/db/sqlite/credential_store.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/db/sqlite/sqlite_connection.h"

namespace nexor::test {

namespace {

using db::FieldType;
using db::Value;
using Statements = std::vector<std::string>;

// Joins two statement lists in order, so a combined fixture runs the base list first; kCredit
// writes the products before the items that name them.
Statements operator+(Statements a, const Statements& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Numeric binds are all typed Float and text binds Text. A NULL Value keeps that type, so a case
// can pass a missing argument by name.
db::Bind number(const char* name, Value value) { return {name, std::move(value), FieldType::Float}; }
db::Bind text(const char* name, Value value) { return {name, std::move(value), FieldType::Text}; }

class CreditRoutineCases : public RoutineCases {};

// Each case goes through checkRoutineCase, so it gets its own transaction, rolled back at its end,
// and sees only its own setup. A failed expectation lets the loop go on, while an exception from a
// setup or check statement ends it.
void run(db::Connection& connection, const std::vector<RoutineCase>& cases) {
  for (const RoutineCase& routineCase : cases) checkRoutineCase(connection, routineCase);
}

// Products: 1 sold by the unit and weighed in kg (2.5 kg net), 2 sold by the box.
const Statements kProducts = {
    "INSERT INTO NEXOR_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_UNIDADE_MEDIDA, "
    "CODIGO_UNIDADE_PESO, PESO_LIQUIDO) VALUES (1, 'P1', 'UN', 'KG', 2.5)",
    "INSERT INTO NEXOR_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_UNIDADE_MEDIDA, PESO_LIQUIDO) "
    "VALUES (2, 'P2', 'CX', 1)",
};

// The order number is the id as text, and the agent is always 5. The commission cases use that
// agent: order 10 pays agent 5's 3.5.
std::string order(int id, int company, const char* situation, int customer) {
  return "INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, CODIGO_CLIENTE, "
         "CODIGO_REPRESENTANTE) VALUES (" +
         std::to_string(id) + ", '" + std::to_string(id) + "', " + std::to_string(company) + ", '" + situation + "', " +
         std::to_string(customer) + ", 5)";
}

// id, order, product, unit type, shipped, quantity, weighed, shipped quantity, unit price.
std::string item(int id, int orderId, int product, const char* unit, int shipped, const char* quantity,
                 const char* weighed, const char* shippedQuantity, const char* price) {
  // The last four values are pasted in as SQL text, so "NULL" writes a SQL NULL and "1.333" a
  // literal number.
  return "INSERT INTO NEXOR_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
         "TIPO_UNIDADE_MEDIDA, EXPEDIDO, QUANTIDADE, QUANTIDADE_PESO, QUANTIDADE_EXPEDIDO, VALOR_UNITARIO) VALUES (" +
         std::to_string(id) + ", " + std::to_string(orderId) + ", " + std::to_string(product) + ", '" + unit + "', " +
         std::to_string(shipped) + ", " + quantity + ", " + weighed + ", " + shippedQuantity + ", " + price + ")";
}

// Customer 1: a limit of 1000, 150.10 open in titles (30 settled), two open orders of companies 1
// and 2, a closed one and an order of another customer. Customer 2 has nothing.
const Statements kCredit =
    kProducts +
    Statements{
        "INSERT INTO NEXOR_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (1, 'Um')",
        "INSERT INTO NEXOR_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (2, 'Dois')",
        "INSERT INTO NEXOR_FIN.CREDITO_CLIENTE (CODIGO_CLIENTE, LIMITE_CREDITO) VALUES (1, 1000)",
        "INSERT INTO NEXOR_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR, CODIGO_CLIENTE) VALUES (1, 100.10, 1)",
        "INSERT INTO NEXOR_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR, CODIGO_CLIENTE) VALUES (2, 50, 1)",
        "INSERT INTO NEXOR_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR, CODIGO_CLIENTE, DATA_BAIXA) "
        "VALUES (3, 30, 1, TO_DATE('01/02/2026', 'DD/MM/YYYY'))",
        order(10, 1, "E", 1),
        // Open, by the unit of a kg product: 3 x 2.5 kg x 1.333 = 9.9975 -> 10.00.
        item(1, 10, 1, "U", 0, "3", "NULL", "NULL", "1.333"),
        // Shipped, weighed 7.2 kg at 2 -> 14.40.
        item(2, 10, 1, "U", 1, "3", "7.2", "NULL", "2"),
        // Shipped by the unit, not weighed: 2 x 2.5 kg at 2 -> 10.00.
        item(3, 10, 1, "U", 1, "2", "0", "NULL", "2"),
        // Shipped boxes: 4 of the 5 at 3 -> 12.00.
        item(4, 10, 2, "U", 1, "5", "NULL", "4", "3"),
        // By weight, open: 1.5 x 0.333 = 0.4995 -> 0.50 (half away from zero).
        item(5, 10, 2, "P", 0, "1.5", "NULL", "NULL", "0.333"),
        order(11, 2, "A", 1),
        item(6, 11, 2, "P", 0, "1", "NULL", "NULL", "100"),
        order(12, 1, "F", 1),
        item(7, 12, 2, "P", 0, "1", "NULL", "NULL", "1000"),
        order(13, 1, "E", 2),
    };

// Customer 1 traced through kCredit: open titles are 100.10 + 50 = 150.1, with the settled 30 left
// out. Pending orders are 46.90 for order 10 plus 100 for order 11 of company 2, giving 146.9; the
// closed order 12 never counts. Leaving out order 10 gives 100, and company 1 alone gives 46.9.
// Leaving out 11 while asking for company 2 leaves nothing, which reads NULL, not 0.
TEST_P(CreditRoutineCases, CustomerCreditFiguresComeFromTheTables) {
  const std::string figures =
      "SELECT NEXOR_FIN.PKG_CLIENTE.LIMITE_CREDITO(:C), NEXOR_FIN.PKG_CLIENTE.VALOR_DEBITO(:C) FROM DUAL";
  const std::string pending = "SELECT NEXOR_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES(:C, :P, :E) FROM DUAL";
  // The second argument names an order to leave out and the third a company. In these cases, 0 or
  // NULL in either one filters nothing.
  auto pendingOf = [](Value customer, Value skip, Value company) {
    return db::BindList{number("C", std::move(customer)), number("P", std::move(skip)),
                        number("E", std::move(company))};
  };
  run(connection(),
      {
          {"limit and open titles", kCredit, figures, {number("C", Value(1))}, {{"1000", "150.1"}}},
          {"a customer without credit or titles", kCredit, figures, {number("C", Value(2))}, {{"NULL", "NULL"}}},
          {"no customer", kCredit, figures, {number("C", Value())}, {{"NULL", "NULL"}}},
          {"every open order, each item to the cent",
           kCredit,
           pending,
           pendingOf(Value(1), Value(), Value()),
           {{"146.9"}}},
          {"one order left out", kCredit, pending, pendingOf(Value(1), Value(10), Value(0)), {{"100"}}},
          {"one company", kCredit, pending, pendingOf(Value(1), Value(0), Value(1)), {{"46.9"}}},
          {"nothing left: NULL", kCredit, pending, pendingOf(Value(1), Value(11), Value(2)), {{"NULL"}}},
          {"an order without items: NULL", kCredit, pending, pendingOf(Value(2), Value(), Value()), {{"NULL"}}},
          {"no customer: NULL", kCredit, pending, pendingOf(Value(), Value(), Value()), {{"NULL"}}},
      });
}

// The row takes the figures of CustomerCreditFiguresComeFromTheTables: total debt 150.1 + 146.9 =
// 297, and available 1000 - 297 = 703. Its id is one past the highest already present, so it is 8
// after the row with id 7, and 1 on an empty table.
TEST_P(CreditRoutineCases, CreditHistoryRowTakesTheLiveFigures) {
  const std::string call = "BEGIN NEXOR_VEN.ATUALIZA_HIST_CREDITO_CLIENTE(:C, :A, NULL); END;";
  // The last column compares the note with the text built from the row's own update time and reads
  // 'ok' when they agree, so the check holds whatever the clock says.
  const std::string written =
      "SELECT ID_HISTORICO_LIMITE_CREDITO, CODIGO_CLIENTE, VALOR_CREDITO_TOTAL, VALOR_DEBITO_TOTAL, "
      "VALOR_DEBITO_FINANCEIRO, VALOR_DEBITO_PEDIDOS_PENDENTES, VALOR_DISPONIVEL, SITUACAO_ATUALIZACAO, "
      "CASE WHEN OBSERVACAO_ATUALIZACAO = 'Atualizado em ' || TO_CHAR(DATA_ATUALIZACAO, 'DD/MM/YYYY HH24:MI:SS') "
      "THEN 'ok' END FROM NEXOR_VEN.HISTORICO_LIMITE_CREDITO_RPL ORDER BY 1";
  const std::string earlier =
      "INSERT INTO NEXOR_VEN.HISTORICO_LIMITE_CREDITO_RPL (ID_HISTORICO_LIMITE_CREDITO, CODIGO_CLIENTE) VALUES (7, 2)";
  // The block's one output value reads 1 when a row was written and 0 when a NULL customer makes
  // it do nothing. An unknown customer fails with ORA-20001, and the check shows that it leaves no
  // row.
  run(connection(), {
                        {"the next number after the highest",
                         kCredit + Statements{earlier},
                         call,
                         {number("C", Value(1)), number("A", Value(0))},
                         {{"1"}},
                         written,
                         {{"7", "2", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL"},
                          {"8", "1", "1000", "297", "150.1", "146.9", "703", "1", "ok"}}},
                        {"a customer with nothing owes nothing",
                         kCredit,
                         call,
                         {number("C", Value(2)), number("A", Value(0))},
                         {{"1"}},
                         written,
                         {{"1", "2", "0", "0", "0", "0", "0", "1", "ok"}}},
                        {"an unknown customer is refused, nothing written",
                         kCredit,
                         call,
                         {number("C", Value(99)), number("A", Value(0))},
                         {{"ORA-20001"}},
                         written,
                         {}},
                        {"no customer: nothing done",
                         kCredit,
                         call,
                         {number("C", Value()), number("A", Value(0))},
                         {{"0"}},
                         written,
                         {}},
                    });
}

// Condition 5 pays in 2, 28 and 35 days; company 1 keeps 29/01/2026 (in the afternoon), every
// company 05/02/2026. 01/01/2026 is a Thursday.
const Statements kInstalments = {
    "INSERT INTO NEXOR_VEN.PARCELA_CONDICAO (SEQUENCIAL_CONDICAO_PAGAMENTO, NUMERO_PARCELA, DIAS) VALUES (5, 2, 28)",
    "INSERT INTO NEXOR_VEN.PARCELA_CONDICAO (SEQUENCIAL_CONDICAO_PAGAMENTO, NUMERO_PARCELA, DIAS) VALUES (5, 1, 2)",
    "INSERT INTO NEXOR_VEN.PARCELA_CONDICAO (SEQUENCIAL_CONDICAO_PAGAMENTO, NUMERO_PARCELA, DIAS) VALUES (5, 3, 35)",
    "INSERT INTO NEXOR_FIN.FERIADO (CODIGO_EMPRESA, DATA) VALUES (1, TO_DATE('29/01/2026 15:00', 'DD/MM/YYYY "
    "HH24:MI'))",
    "INSERT INTO NEXOR_FIN.FERIADO (CODIGO_EMPRESA, DATA) VALUES (NULL, TO_DATE('05/02/2026', 'DD/MM/YYYY'))",
};

// Three instalments counted from a Thursday delivery. Day 2 falls on a Saturday and moves to the
// Monday. Day 28 falls on company 1's holiday, which is stored with an afternoon hour yet still
// matched by day, and moves one day on. Day 35 falls on everyone's holiday and also moves one day
// on. Company 2 and a NULL company keep day 28 unchanged, and the delivery's hour never changes
// the answer.
TEST_P(CreditRoutineCases, InstalmentsFallDueOnTheCompanysBusinessDays) {
  const std::string call =
      "SELECT NEXOR_VEN.PKG_PEDIDO.VENCIMENTO_TITULOS(TO_DATE(:D, 'DD/MM/YYYY HH24:MI'), :C, :E) FROM DUAL";
  // The day goes in as text and TO_DATE in the call turns it into a date, so each case can set the
  // hour.
  auto args = [](const char* day, Value condition, Value company) {
    return db::BindList{text("D", Value(day)), number("C", std::move(condition)), number("E", std::move(company))};
  };
  run(connection(), {
                        {"weekend, the company's holiday and everyone's",
                         kInstalments,
                         call,
                         args("01/01/2026 10:00", Value(5), Value(1)),
                         {{"05/01/2026 - 30/01/2026 - 06/02/2026"}}},
                        {"another company's holiday does not count",
                         kInstalments,
                         call,
                         args("01/01/2026 23:59", Value(5), Value(2)),
                         {{"05/01/2026 - 29/01/2026 - 06/02/2026"}}},
                        {"no company: only everyone's holidays",
                         kInstalments,
                         call,
                         args("01/01/2026 00:00", Value(5), Value()),
                         {{"05/01/2026 - 29/01/2026 - 06/02/2026"}}},
                        {"a condition without instalments",
                         kInstalments,
                         call,
                         args("01/01/2026 00:00", Value(6), Value(1)),
                         {{"NULL"}}},
                        {"no condition", kInstalments, call, args("01/01/2026 00:00", Value(), Value(1)), {{"NULL"}}},
                        {"no delivery day",
                         kInstalments,
                         "SELECT NEXOR_VEN.PKG_PEDIDO.VENCIMENTO_TITULOS(NULL, 5, 1) FROM DUAL",
                         {},
                         {{"NULL"}}},
                    });
}

// Table 7, product 1: a row for condition 0 (10.00, breaks at 10 and 20 taking 0.50 and 1.00) and
// for condition 3 (12.00, not for sale); condition 4 has no row of its own and adds 2.5% at two
// places. The rules: a general one and two of condition 3 (one from 50 on). The releases of
// customer 1 in company 1: a general one for March, one for item 77 on 10/03, one of agent 6.
const Statements kPrices = {
    "INSERT INTO NEXOR_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA) VALUES (7, 'T7')",
    "INSERT INTO NEXOR_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, SEQUENCIAL_CONDICAO_PAGAMENTO, "
    "PRECO, FAIXA1, VLR_DESCONTO_FAIXA, FAIXA2, VLR_DESCONTO_FAIXA2) VALUES (7, 1, 0, 10, 10, 0.5, 20, 1)",
    "INSERT INTO NEXOR_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, SEQUENCIAL_CONDICAO_PAGAMENTO, "
    "PRECO, VENDA_LIBERADA) VALUES (7, 1, 3, 12, 0)",
    "INSERT INTO NEXOR_VEN.TABELA_PRECO_CONDICAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, ACRESCIMO, "
    "PRECISAO) VALUES (7, 4, 2.5, 2)",
    "INSERT INTO NEXOR_VEN.PRECO (ID_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO_MINIMO, PRECO_MAXIMO, "
    "PRECO_FIFO, VALOR_UNITARIO_TABELA, TABELA_PRECO_BASE, NUMERO_TABELA_BASE, SEQUENCIAL_PRODUTO_BASE) "
    "VALUES (1, 7, 1, 8, 15, 7.5, 11, 9, 'B-1', 2)",
    "INSERT INTO NEXOR_VEN.PRECO (ID_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
    "SEQUENCIAL_CONDICAO_PAGAMENTO, QUANTIDADE_MINIMA, PRECO_MINIMO, VENDA_LIBERADA) VALUES (2, 7, 1, 3, 50, 7, 1)",
    "INSERT INTO NEXOR_VEN.PRECO (ID_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
    "SEQUENCIAL_CONDICAO_PAGAMENTO, PRECO_MINIMO, PRECO_ACORDO) VALUES (3, 7, 1, 3, 9, 8.5)",
    "INSERT INTO NEXOR_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
    "SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO_LIBERADO, DATA_VENCIMENTO, DATA_VENCIMENTO_FINAL) "
    "VALUES (1, 1, 1, 7, 1, 9.5, TO_DATE('01/03/2026', 'DD/MM/YYYY'), TO_DATE('31/03/2026', 'DD/MM/YYYY'))",
    "INSERT INTO NEXOR_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
    "SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, SEQUENCIAL_ITEM_PEDIDO, PRECO_LIBERADO, VENDA_LIBERADA, "
    "DATA_VENCIMENTO) VALUES (2, 1, 1, 7, 1, 77, 9, 0, TO_DATE('10/03/2026 08:00', 'DD/MM/YYYY HH24:MI'))",
    "INSERT INTO NEXOR_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
    "CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO_LIBERADO, DATA_VENCIMENTO, "
    "DATA_VENCIMENTO_FINAL) VALUES (3, 1, 1, 6, 7, 1, 9.9, TO_DATE('01/03/2026', 'DD/MM/YYYY'), "
    "TO_DATE('31/03/2026', 'DD/MM/YYYY'))",
};

// Worked from kPrices: with condition 4 and a weight of 25, the second break takes 1.00 off 10.00,
// giving 9. The 2.5% surcharge makes 9.225, which rounds half to even to 9.22. With no condition
// and a weight of 15, only the first break applies: 10 - 0.50 = 9.5. The general rule then brings
// minimum 8, maximum 15 and its base table. Its FIFO price of 7.5 shows only with a campaign, so
// the condition 4 case reads 0.
TEST_P(CreditRoutineCases, PriceListGivesTheTablesRulesAndReleases) {
  const std::string ppl =
      "SELECT * FROM TABLE(NEXOR_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO(:T, :P, 1, 1, :C, TO_DATE(:D, "
      "'DD/MM/YYYY HH24:MI'), NULL, NULL, :R, NULL, NULL, :PESO, :PREVISTA, :ITEM, :CAMPANHA))";
  // Table 7, product 1, nothing else known, but what a case sets.
  auto args = [](std::vector<std::pair<const char*, Value>> set) {
    // Every bind starts NULL except table 7 and product 1. A case's pairs overwrite the binds of
    // the same name, and a name that matches none is ignored.
    db::BindList binds = {number("T", Value(7)),       number("P", Value(1)),   number("C", Value()),
                          text("D", Value()),          number("R", Value()),    number("PESO", Value()),
                          number("PREVISTA", Value()), number("ITEM", Value()), number("CAMPANHA", Value())};
    for (auto& [name, value] : set)
      for (db::Bind& bind : binds)
        if (bind.name == name) bind.value = std::move(value);
    return binds;
  };
  // venda, tabela, liberado, acordo, promocao, base, minimo, minimo tabela, maximo, fifo, peso,
  // tabela base, numero base, produto base.
  using Row = std::vector<std::string>;
  // Under condition 3, its own row gives the table price 12 and, since VENDA_LIBERADA is 0 there,
  // venda 0. Rule 3 gives minimum 9 and PRECO_ACORDO 8.5, while a planned quantity of 60 reaches
  // the rule from 50 on, with minimum 7 and venda 1. A release applies only within its dates. The
  // item's own single-day release wins at any hour of that day and brings its venda 0. A product
  // missing from the table, or no table at all, gives no row rather than a row of NULLs.
  run(connection(), {
                        {"the condition's own row and rule, no release out of March",
                         kPrices,
                         ppl,
                         args({{"C", Value(3)}, {"D", Value("01/04/2026 00:00")}, {"PESO", Value(10)}}),
                         {Row{"0", "12", "0", "8.5", "0", "0", "9", "12", "0", "0", "0", "0", "NULL", "NULL"}}},
                        {"the rule from 50 on, reached by the planned quantity",
                         kPrices,
                         ppl,
                         args({{"C", Value(3)}, {"PESO", Value(10)}, {"PREVISTA", Value(60)}}),
                         {Row{"1", "12", "0", "0", "0", "0", "7", "12", "0", "0", "0", "0", "NULL", "NULL"}}},
                        {"the variation row and the general rule; FIFO only in a campaign",
                         kPrices,
                         ppl,
                         args({{"PESO", Value(15)}, {"CAMPANHA", Value(1)}}),
                         {Row{"1", "9.5", "0", "0", "0", "0", "8", "9.5", "15", "7.5", "0", "9", "B-1", "2"}}},
                        {"the surcharge rounds half to even at the condition's places",
                         kPrices,
                         ppl,
                         args({{"C", Value(4)}, {"PESO", Value(25)}}),
                         {Row{"1", "9.22", "0", "0", "0", "0", "8", "9.22", "15", "0", "0", "9", "B-1", "2"}}},
                        {"the general release of March",
                         kPrices,
                         ppl,
                         args({{"C", Value(3)}, {"D", Value("15/03/2026 00:00")}, {"ITEM", Value(77)}}),
                         {Row{"1", "12", "9.5", "8.5", "0", "0", "9", "12", "0", "0", "0", "0", "NULL", "NULL"}}},
                        {"the item's own release before the general one, whatever the hour",
                         kPrices,
                         ppl,
                         args({{"C", Value(3)}, {"D", Value("10/03/2026 23:59")}, {"ITEM", Value(77)}}),
                         {Row{"0", "12", "9", "8.5", "0", "0", "9", "12", "0", "0", "0", "0", "NULL", "NULL"}}},
                        {"the agent's release, the newest",
                         kPrices,
                         ppl,
                         args({{"C", Value(3)}, {"D", Value("15/03/2026 00:00")}, {"R", Value(6)}}),
                         {Row{"1", "12", "9.9", "8.5", "0", "0", "9", "12", "0", "0", "0", "0", "NULL", "NULL"}}},
                        {"a product not in the table", kPrices, ppl, args({{"P", Value(2)}}), {}},
                        {"no table", kPrices, ppl, args({{"T", Value()}}), {}},
                    });
}

// PRECO_MINIMO follows the list's rules: condition 3 gives 9 with or without agent 6 and a date,
// and no condition gives the general rule's 8. The unit value is the rule's own 11, or the list
// price 12 when the condition's rule has none. Commission is found by the order's agent, product
// and table: order 10's agent 5 has 3.5 for table 7, and order 11's agent 8 has nothing.
TEST_P(CreditRoutineCases, MinimumUnitPriceAndCommissionComeFromThePriceList) {
  const std::string minimum =
      "SELECT NEXOR_VEN.PKG_TABELA_PRECO.PRECO_MINIMO(7, :P, 1, 1, :C, TO_DATE('15/03/2026', 'DD/MM/YYYY'), NULL, "
      "NULL), NEXOR_VEN.PKG_TABELA_PRECO.PRECO_MINIMO(7, :P, 1, 1, :C, NULL, NULL, NULL, 6) FROM DUAL";
  const std::string unit =
      "SELECT NEXOR_VEN.PKG_TABELA_PRECO.VALOR_UNITARIO_TABELA(7, :P, NULL, :C, 1, NULL) FROM DUAL";
  const std::string commission = "SELECT NEXOR_VEN.PKG_PEDIDO.COMISSAO(:PEDIDO, 1, :T) FROM DUAL";
  // Order 11 is written out in full because order() always names agent 5, and this order needs
  // agent 8.
  const Statements orders =
      kPrices +
      Statements{
          "INSERT INTO NEXOR_VEN.COMISSAO (CODIGO_REPRESENTANTE, SEQUENCIAL_PRODUTO, SEQUENCIAL_TABELA_PRECO, "
          "COMISSAO) "
          "VALUES (5, 1, 7, 3.5)",
          order(10, 1, "E", 1),
          "INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, CODIGO_CLIENTE, "
          "CODIGO_REPRESENTANTE) VALUES (11, '11', 1, 'E', 1, 8)",
      };
  auto product = [](Value p, Value c) { return db::BindList{number("P", std::move(p)), number("C", std::move(c))}; };
  auto ofOrder = [](Value o, Value t) {
    return db::BindList{number("PEDIDO", std::move(o)), number("T", std::move(t))};
  };
  run(connection(), {
                        {"the condition's rule, with and without the agent",
                         kPrices,
                         minimum,
                         product(Value(1), Value(3)),
                         {{"9", "9"}}},
                        {"the general rule", kPrices, minimum, product(Value(1), Value()), {{"8", "8"}}},
                        {"not in the table", kPrices, minimum, product(Value(2), Value(3)), {{"NULL", "NULL"}}},
                        {"the rule's unit value", kPrices, unit, product(Value(1), Value()), {{"11"}}},
                        {"the list price when the rule has none", kPrices, unit, product(Value(1), Value(3)), {{"12"}}},
                        {"no unit value out of the table", kPrices, unit, product(Value(2), Value()), {{"NULL"}}},
                        {"the order's agent's commission", orders, commission, ofOrder(Value(10), Value(7)), {{"3.5"}}},
                        {"an agent without one", orders, commission, ofOrder(Value(11), Value(7)), {{"NULL"}}},
                        {"another table", orders, commission, ofOrder(Value(10), Value(8)), {{"NULL"}}},
                        {"no order", orders, commission, ofOrder(Value(), Value(7)), {{"NULL"}}},
                    });
}

// Agreement 1 fits everyone; 2 company 1 and customer 1; 3 company 1 and agent 5; 4 company 1
// and section 9, where customer 4 is.
const Statements kAgreements = {
    "INSERT INTO NEXOR_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, DESCONTO_PROMOCIONAL, DESCONTO_PROMOCIONAL_ATE, "
    "DESCONTO_ESPECIAL, DESCONTO_ESPECIAL_ATE, DESCONTO_FINANCEIRO, DESCONTO_FINANCEIRO_ATE) "
    "VALUES (1, 1, 2, 3, 4, 5, 6)",
    "INSERT INTO NEXOR_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
    "DESCONTO_PROMOCIONAL, DESCONTO_ESPECIAL) VALUES (2, 1, 1, 10, 1.25)",
    "INSERT INTO NEXOR_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_EMPRESA, CODIGO_REPRESENTANTE, "
    "DESCONTO_PROMOCIONAL) VALUES (3, 1, 5, 20)",
    "INSERT INTO NEXOR_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_EMPRESA, ID_SECAO_COMERCIAL, "
    "DESCONTO_PROMOCIONAL, DESCONTO_FINANCEIRO_ATE) VALUES (4, 1, 9, 30, 7)",
    "INSERT INTO NEXOR_VEN.SECAO_COMERCIAL_CLIENTE (ID_SECAO_COMERCIAL, CODIGO_CLIENTE) VALUES (9, 4)",
};

// An agreement matches only when every key it names agrees, and the one naming the most keys wins.
// In the first case, agreements 2 and 3 both fit with two keys each, and 2 gives 10 and 1.25. A
// customer of section 9 fits agreement 4, and any other customer falls back to agreement 1, which
// names no key. Columns an agreement leaves empty read 0. With agreement 1 deleted and company 2
// asked, nothing fits, so all six read 0.
TEST_P(CreditRoutineCases, DiscountsComeFromTheAgreementNamingTheMostKeys) {
  std::string call = "SELECT ";
  // Builds one SELECT of the six discount functions with the same arguments. "SELECT " is 7
  // characters long, so the size test puts a comma before every function except the first.
  for (const char* column : {"DESCONTO_PROMOCIONAL", "DESCONTO_PROMOCIONAL_ATE", "DESCONTO_ESPECIAL",
                             "DESCONTO_ESPECIAL_ATE", "DESCONTO_FINANCEIRO", "DESCONTO_FINANCEIRO_ATE"})
    call += std::string(call.size() > 7 ? ", " : "") + "NEXOR_VEN.PKG_CONDICAO_DESCONTO." + column +
            "(:E, :R, :C, NULL, 2)";
  call += " FROM DUAL";
  auto keys = [](Value company, Value agent, Value customer) {
    return db::BindList{number("E", std::move(company)), number("R", std::move(agent)),
                        number("C", std::move(customer))};
  };
  run(connection(),
      {
          {"two keys each: the older",
           kAgreements,
           call,
           keys(Value(1), Value(5), Value(1)),
           {{"10", "0", "1.25", "0", "0", "0"}}},
          {"the agent's", kAgreements, call, keys(Value(1), Value(5), Value(2)), {{"20", "0", "0", "0", "0", "0"}}},
          {"the customer's section",
           kAgreements,
           call,
           keys(Value(1), Value(), Value(4)),
           {{"30", "0", "0", "0", "0", "7"}}},
          {"a customer out of the section",
           kAgreements,
           call,
           keys(Value(1), Value(), Value(3)),
           {{"1", "2", "3", "4", "5", "6"}}},
          {"nothing known: the general one",
           kAgreements,
           call,
           keys(Value(), Value(), Value()),
           {{"1", "2", "3", "4", "5", "6"}}},
          {"no agreement: 0",
           kAgreements + Statements{"DELETE FROM NEXOR_VEN.CONDICAO_DESCONTO WHERE ID_CONDICAO_DESCONTO = 1"},
           call,
           keys(Value(2), Value(), Value(1)),
           {{"0", "0", "0", "0", "0", "0"}}},
      });
}

// The parts are joined as ENDERECO, NUMERO - BAIRRO - CIDADE/UF, and each separator is dropped
// along with a missing part. Place 2 has only number and state, giving "5 - SC". Place 3's empty
// BAIRRO counts as missing, giving "Rua B - Xaxim". A place with no parts, place 0, an unknown
// place and a NULL customer all read NULL.
TEST_P(CreditRoutineCases, DeliveryPlaceReadsAsOneLine) {
  const Statements places = {
      "INSERT INTO NEXOR_FIN.LOCAL_ENTREGA (CODIGO_CLIENTE, SEQUENCIAL_LOCAL_ENTREGA, ENDERECO, NUMERO, BAIRRO, "
      "CIDADE, UF) VALUES (1, 1, 'Rua A', '12', 'Centro', 'Chapecó', 'SC')",
      "INSERT INTO NEXOR_FIN.LOCAL_ENTREGA (CODIGO_CLIENTE, SEQUENCIAL_LOCAL_ENTREGA, NUMERO, UF) "
      "VALUES (1, 2, '5', 'SC')",
      "INSERT INTO NEXOR_FIN.LOCAL_ENTREGA (CODIGO_CLIENTE, SEQUENCIAL_LOCAL_ENTREGA, ENDERECO, BAIRRO, CIDADE) "
      "VALUES (1, 3, 'Rua B', '', 'Xaxim')",
      "INSERT INTO NEXOR_FIN.LOCAL_ENTREGA (CODIGO_CLIENTE, SEQUENCIAL_LOCAL_ENTREGA) VALUES (1, 4)",
  };
  const std::string call = "SELECT NEXOR_FIN.PKG_CLIENTE.RETORNA_LOCAL_ENTREGA(:C, :L) FROM DUAL";
  auto place = [](Value customer, Value id) {
    return db::BindList{number("C", std::move(customer)), number("L", std::move(id))};
  };
  run(connection(), {
                        {"every part", places, call, place(Value(1), Value(1)), {{"Rua A, 12 - Centro - Chapecó/SC"}}},
                        {"only number and state", places, call, place(Value(1), Value(2)), {{"5 - SC"}}},
                        {"no number, no state", places, call, place(Value(1), Value(3)), {{"Rua B - Xaxim"}}},
                        {"an empty place", places, call, place(Value(1), Value(4)), {{"NULL"}}},
                        {"place 0", places, call, place(Value(1), Value(0)), {{"NULL"}}},
                        {"an unknown place", places, call, place(Value(1), Value(9)), {{"NULL"}}},
                        {"no customer", places, call, place(Value(), Value(1)), {{"NULL"}}},
                    });
}

// Order 10 (charging species 3, 10% over) holds 46.90 of items (kCredit); order 13 none, and no
// species.
const Statements kCheckout =
    kCredit +
    Statements{
        "INSERT INTO NEXOR_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, PREC_ACRESC_PRE_AUTORIZADO) VALUES (3, 10)",
        "UPDATE NEXOR_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 3 WHERE SEQUENCIAL_PEDIDO = 10",
        "INSERT INTO NEXOR_VEN.PRE_AUTORIZACAO (SEQUENCIAL_PEDIDO, VALOR) VALUES (11, 1)",
    };

// ATUALIZA_PERC_PRE_AUTORIZACAO keeps one row per order: an order already holding 5 ends with that
// single row set to 51.59. Order 13, with no species and no items, gets a row of 0. An unknown
// order writes nothing and raises nothing, while a NULL order fails with ORA-20001. Order 11's
// fixture row is never touched. BUSCA_VALOR_PRE_AUTORIZACAO reads the kept value and gives NULL
// where none is kept.
TEST_P(CreditRoutineCases, PaymentLinkPreAuthorisationAndNotice) {
  const std::string update = "BEGIN NEXOR_VEN.PKG_PEDIDO.ATUALIZA_PERC_PRE_AUTORIZACAO(:P); END;";
  const std::string authorised = "SELECT SEQUENCIAL_PEDIDO, VALOR FROM NEXOR_VEN.PRE_AUTORIZACAO ORDER BY 1";
  const std::string notice = "BEGIN NEXOR_VEN.PKG_PEDIDO.INSERIR_NOTIFICACAO_LINK_PGTO(:P); END;";
  // Only whether DATA is set is read, because its value is the current time.
  const std::string notices =
      "SELECT SEQUENCIAL_PEDIDO, CASE WHEN DATA IS NOT NULL THEN 'dated' END FROM NEXOR_VEN.NOTIFICACAO_LINK";
  const std::string value = "SELECT NEXOR_VEN.PKG_PEDIDO.BUSCA_VALOR_PRE_AUTORIZACAO(:P) FROM DUAL";
  auto ofOrder = [](Value o) { return db::BindList{number("P", std::move(o))}; };
  run(connection(),
      {
          // 10.00 + 14.40 + 10.00 + 12.00 + 0.50 = 46.90, 10% over: 51.59.
          {"the items' value and the species' surcharge",
           kCheckout,
           update,
           ofOrder(Value(10)),
           {},
           authorised,
           {{"10", "51.59"}, {"11", "1"}}},
          {"again: the row is updated",
           kCheckout + Statements{"INSERT INTO NEXOR_VEN.PRE_AUTORIZACAO (SEQUENCIAL_PEDIDO, VALOR) VALUES (10, 5)"},
           update,
           ofOrder(Value(10)),
           {},
           authorised,
           {{"10", "51.59"}, {"11", "1"}}},
          {"an order without species or items",
           kCheckout,
           update,
           ofOrder(Value(13)),
           {},
           authorised,
           {{"11", "1"}, {"13", "0"}}},
          {"an unknown order: nothing written", kCheckout, update, ofOrder(Value(99)), {}, authorised, {{"11", "1"}}},
          {"no order is refused", kCheckout, update, ofOrder(Value()), {{"ORA-20001"}}, authorised, {{"11", "1"}}},
          {"the value kept", kCheckout, value, ofOrder(Value(11)), {{"1"}}},
          {"none kept", kCheckout, value, ofOrder(Value(10)), {{"NULL"}}},
          {"no order", kCheckout, value, ofOrder(Value()), {{"NULL"}}},
          {"the notice, dated now", kCheckout, notice, ofOrder(Value(10)), {}, notices, {{"10", "dated"}}},
          {"no order, no notice", kCheckout, notice, ofOrder(Value()), {{"ORA-20001"}}, notices, {}},
      });
}

// PERMISSAO_EMPRESA gives 1 for company 1, which is listed for 'VENDAS', and 0 for the company of
// 'OUTRO' and for NULL. These expectations therefore hold only when the session's user is
// 'VENDAS'. SO_NUMERO keeps the digits of a text, 14 of them for the document shown, and gives
// NULL when none are left or the text is NULL.
TEST_P(CreditRoutineCases, CompanyPermissionAndDigitsOfAText) {
  const Statements users = {
      "INSERT INTO NEXOR.EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('VENDAS', 1)",
      "INSERT INTO NEXOR.EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('OUTRO', 2)",
  };
  const std::string permission = "SELECT NEXOR.PERMISSAO_EMPRESA(:E) FROM DUAL";
  const std::string digits = "SELECT NEXOR.SO_NUMERO(:T) FROM DUAL";
  run(connection(),
      {
          {"the user's company", users, permission, {number("E", Value(1))}, {{"1"}}},
          {"another user's company", users, permission, {number("E", Value(2))}, {{"0"}}},
          {"no company", users, permission, {number("E", Value())}, {{"0"}}},
          {"a document's digits", {}, digits, {text("T", Value("12.345.678/0001-90"))}, {{"12345678000190"}}},
          {"no digits: NULL", {}, digits, {text("T", Value("abc"))}, {{"NULL"}}},
          {"NULL", {}, digits, {text("T", Value())}, {{"NULL"}}},
      });
}

// Two workstations writing the same row at once, each in a call of its own: the first in a
// transaction still open while the second calls, then committed. Gives the second call's error
// text, empty when it went through.
std::string secondWhileFirstHolds(EngineDatabase& database, const std::string& call, const db::BindList& binds) {
  // A second session on the same database, opened before the first session starts its transaction.
  auto other = database.connect();
  database.connection().startTransaction();
  // The first call runs inside the still-open transaction, so what it wrote is uncommitted when
  // the second call starts.
  database.connection().execute(call, binds);
  std::string failure;
  // The second call runs on a thread of its own, since on the server it waits until the first
  // commits. Only db::Error is caught, and its text becomes the result.
  std::thread second([&] {
    try {
      other->execute(call, binds);
    } catch (const db::Error& e) {
      failure = e.what();
    }
  });
  // The pause gives the second call time to reach the point where it waits, before the first
  // commits and lets it go on.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  database.connection().commit();
  // The join comes after the commit, and failure is read only after the join, once the thread has
  // finished writing it.
  second.join();
  return failure;
}

// The second waits for the first and takes the next number, instead of drawing the same one and
// failing on the key.
TEST_P(CreditRoutineCases, CreditHistoryOfTwoSessionsTakesTurns) {
  // The embedded engine is skipped, because the skip message notes it allows one writer at a time.
  if (!onServer()) GTEST_SKIP() << "the file has one writer at a time";
  // The fixture is written directly, not through checkRoutineCase, so nothing rolls it back and
  // the second session reads the same rows.
  for (const std::string& statement : kCredit) connection().execute(statement);
  // An empty string means the second call went through without an error.
  EXPECT_EQ("", secondWhileFirstHolds(*database, "BEGIN NEXOR_VEN.ATUALIZA_HIST_CREDITO_CLIENTE(:C, :A, NULL); END;",
                                      {number("C", Value(1)), number("A", Value(0))}));
  const db::Result rows = connection().execute(
      "SELECT ID_HISTORICO_LIMITE_CREDITO, VALOR_DISPONIVEL FROM NEXOR_VEN.HISTORICO_LIMITE_CREDITO_RPL ORDER BY 1");
  // Two rows, numbered 1 and 2: the second call took the number after the first's committed row.
  // Its available figure is the same 703 = 1000 - 297 that a single call writes.
  ASSERT_EQ(2u, rows.rows.size());
  EXPECT_EQ("1", renderValue(rows.rows[0][0]));
  EXPECT_EQ("2", renderValue(rows.rows[1][0]));
  EXPECT_EQ("703", renderValue(rows.rows[1][1]));
}

// The second waits and writes the same value over the first's row.
TEST_P(CreditRoutineCases, PreAuthorisationOfTwoSessionsKeepsOneRow) {
  if (!onServer()) GTEST_SKIP() << "the file has one writer at a time";
  for (const std::string& statement : kCheckout) connection().execute(statement);
  EXPECT_EQ("", secondWhileFirstHolds(*database, "BEGIN NEXOR_VEN.PKG_PEDIDO.ATUALIZA_PERC_PRE_AUTORIZACAO(:P); END;",
                                      {number("P", Value(10))}));
  const db::Result rows =
      connection().execute("SELECT VALOR FROM NEXOR_VEN.PRE_AUTORIZACAO WHERE SEQUENCIAL_PEDIDO = 10");
  ASSERT_EQ(1u, rows.rows.size());
  // One row for order 10, holding the 51.59 that both sessions computed.
  EXPECT_EQ("51.59", renderValue(rows.rows[0][0]));
}

// The switch is the session's: it stays set after the block, for the statements that follow.
TEST_P(CreditRoutineCases, ReplicationSwitchIsTheSessions) {
  // The flag is read from the connection's session object, not from the database.
  connection().execute("BEGIN NEXOR.PKG_RPL.ENABLE_REPLICATION_MODE; END;");
  EXPECT_TRUE(connection().session().replicationMode);
  connection().execute("SELECT 1 FROM DUAL");
  EXPECT_TRUE(connection().session().replicationMode);
  connection().execute("BEGIN NEXOR.PKG_RPL.DISABLE_REPLICATION_MODE; END;");
  EXPECT_FALSE(connection().session().replicationMode);
}

// Instantiates CreditRoutineCases once per engine, so every TEST_P above runs on both.
NEXOR_ON_EACH_ENGINE(CreditRoutineCases);

// Runs the query and renders each value with renderValue. Rows from both engines then compare as
// plain strings, whichever numeric type each engine reads.
std::vector<std::vector<std::string>> rendered(db::Connection& connection, const std::string& query) {
  std::vector<std::vector<std::string>> rows;
  for (const auto& row : connection.execute(query).rows) {
    std::vector<std::string> line;
    for (const Value& value : row) line.push_back(renderValue(value));
    rows.push_back(std::move(line));
  }
  return rows;
}

// A small demo company on the file and its copy on the server: every customer's, order's and
// item's figures the same on both.
class CreditRoutinesOnTheDemo : public ::testing::Test {
 protected:
  // Skipped without a server address, since the comparison needs both engines. The minimal
  // password hash cost, the fixed server clock and the Oracle dialect are all set before the test
  // opens any database. The clock is fixed to the demo's reference date, so routines that read the
  // current date answer alike on both engines.
  void SetUp() override {
    if (server_test::serverAddress().empty()) GTEST_SKIP() << "NEXOR_TEST_POSTGRES is not set: no server to test on";
    db::sqlite::setPasswordHashCost(db::sqlite::PasswordHashCost::Minimal);
    db::ServerClock::setFixed(db::encodeDate(2024, 3, 15));
    db::dialect::installOracleDialect();
  }
  // Clears the fixed clock so later tests read the real one again.
  void TearDown() override { db::ServerClock::setFixed(std::nullopt); }
};

// A demo company of 200 orders over 40 customers is generated on the embedded file and copied to
// the server. The dynamic_casts throw std::bad_cast if either connection is not of the engine
// named.
TEST_F(CreditRoutinesOnTheDemo, GiveTheSameFiguresOnBothEngines) {
  EngineDatabase file("sqlite");
  EngineDatabase server("postgres");
  database::DemoScale scale;
  scale.products = 30;
  scale.customers = 40;
  scale.agents = 4;
  scale.orders = 200;
  scale.warehouses = 2;
  scale.referenceDate = db::encodeDate(2024, 3, 15);
  database::generateDemoCompany(file.connection(), scale);
  database::postgres::copyToServer(dynamic_cast<db::sqlite::SqliteConnection&>(file.connection()),
                                   dynamic_cast<db::postgres::PostgresConnection&>(server.connection()));

  const std::string customers =
      "SELECT C.CODIGO_CLIENTE, NEXOR_FIN.PKG_CLIENTE.LIMITE_CREDITO(C.CODIGO_CLIENTE), "
      "NEXOR_FIN.PKG_CLIENTE.VALOR_DEBITO(C.CODIGO_CLIENTE), NEXOR_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES(C.CODIGO_CLIENTE, "
      "0, 0), NEXOR_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES(C.CODIGO_CLIENTE, 0, 1) FROM NEXOR_FIN.CLIENTE C ORDER BY 1";
  std::string orders =
      "SELECT P.SEQUENCIAL_PEDIDO, NEXOR_VEN.PKG_PEDIDO.VENCIMENTO_TITULOS(P.DATA_ENTREGA, "
      "P.SEQUENCIAL_CONDICAO_PAGAMENTO, P.CODIGO_EMPRESA), "
      "NEXOR_FIN.PKG_CLIENTE.RETORNA_LOCAL_ENTREGA(P.CODIGO_CLIENTE, "
      "P.SEQUENCIAL_LOCAL_ENTREGA), NEXOR_VEN.PKG_PEDIDO.BUSCA_VALOR_PRE_AUTORIZACAO(P.SEQUENCIAL_PEDIDO), "
      "NEXOR.PERMISSAO_EMPRESA(P.CODIGO_EMPRESA)";
  // Three of the discount functions, given each order's company, agent, customer, species and
  // condition.
  for (const char* column : {"DESCONTO_PROMOCIONAL", "DESCONTO_ESPECIAL", "DESCONTO_FINANCEIRO_ATE"})
    orders += std::string(", NEXOR_VEN.PKG_CONDICAO_DESCONTO.") + column +
              "(P.CODIGO_EMPRESA, P.CODIGO_REPRESENTANTE, P.CODIGO_CLIENTE, P.ID_ESPECIE_COBRANCA, "
              "P.SEQUENCIAL_CONDICAO_PAGAMENTO)";
  orders += " FROM NEXOR_VEN.PEDIDO P ORDER BY 1";
  // Each item is joined with the rows PPL_TABELA_PRECO returns for it, so an item whose product
  // has no row in its order's table drops out of this query.
  const std::string items =
      "SELECT IT.SEQUENCIAL_ITEM_PEDIDO, PPL.*, NEXOR_VEN.PKG_TABELA_PRECO.PRECO_MINIMO(P.SEQUENCIAL_TABELA_PRECO, "
      "IT.SEQUENCIAL_PRODUTO, P.CODIGO_EMPRESA, P.CODIGO_CLIENTE, P.SEQUENCIAL_CONDICAO_PAGAMENTO, P.DATA_EMISSAO, "
      "NULL, NULL), NEXOR_VEN.PKG_TABELA_PRECO.VALOR_UNITARIO_TABELA(P.SEQUENCIAL_TABELA_PRECO, IT.SEQUENCIAL_PRODUTO, "
      "NULL, P.SEQUENCIAL_CONDICAO_PAGAMENTO, P.CODIGO_CLIENTE, NULL), NEXOR_VEN.PKG_PEDIDO.COMISSAO("
      "P.SEQUENCIAL_PEDIDO, IT.SEQUENCIAL_PRODUTO, P.SEQUENCIAL_TABELA_PRECO) "
      "FROM NEXOR_VEN.PEDIDO P JOIN NEXOR_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO, "
      "TABLE(NEXOR_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO(P.SEQUENCIAL_TABELA_PRECO, IT.SEQUENCIAL_PRODUTO, "
      "P.CODIGO_EMPRESA, P.CODIGO_CLIENTE, P.SEQUENCIAL_CONDICAO_PAGAMENTO, P.DATA_EMISSAO, NULL, NULL, "
      "P.CODIGO_REPRESENTANTE, P.ID_ESPECIE_COBRANCA, P.ID_SECAO_COMERCIAL, IT.QUANTIDADE_PESO, IT.QUANTIDADE, "
      "IT.SEQUENCIAL_ITEM_PEDIDO, IT.ID_CAMPANHA_FIFO)) PPL ORDER BY 1";
  // Each of the three queries must give more than 10 rows on the file, so an empty result cannot
  // pass as a match. It must also give the same rendered rows on the server.
  for (const std::string& query : {customers, orders, items}) {
    // The trace shows which of the three queries differed.
    SCOPED_TRACE(query);
    const auto onFile = rendered(file.connection(), query);
    EXPECT_GT(onFile.size(), 10u);
    EXPECT_EQ(onFile, rendered(server.connection(), query));
  }
}

}  // namespace

}  // namespace nexor::test
