// The order routines on both engines: the list's and detail's functions, the close's validation,
// the store distribution, the list's dialogs and the manifests' loading order, each against the
// same small company with the same answers, rows written and errors.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "database/routine_cases.h"
#include "platform/db/error.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"

namespace nexor::test {

namespace {

using Statements = std::vector<std::string>;

// Two companies (the first shows customers by company name), a customer and two stores of its
// chain, an agent, two products, a payment condition with one instalment, and order 101 (approved,
// emitted 10/12/2026, delivered 15/12/2026) with a weighed item of 50 kg at 9 and four units at 12.
// Order 1 and item 1 exist already, so the sequences' first numbers are taken.
Statements company() {
  // Each row refers to rows inserted before it. Entity 80 makes customer 500 active and entity 70
  // does the same for agent 7. Customer 600 carries sales region 4, while 601 has none. Only
  // company 2's parameters name a sequence for order numbers. Product 10 has gross 1.2 and net 1,
  // and product 11 only net 0.5; the weight cases read these. Item 2 bills 2 of its 4 units, so
  // its copies show how billing quantities travel.
  return {
      "INSERT INTO NEXOR_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Matriz')",
      "INSERT INTO NEXOR_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'Filial')",
      "INSERT INTO NEXOR_VEN.PARAMETROS (CODIGO_EMPRESA, TIPO_NOME_CLIENTE) VALUES (1, 'R')",
      "INSERT INTO NEXOR_VEN.PARAMETROS (CODIGO_EMPRESA, TIPO_NOME_CLIENTE, SQ_PEDIDO) "
      "VALUES (2, 'F', 'NEXOR_VEN.SQ_PEDIDO')",
      "INSERT INTO NEXOR_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, ATIVA) VALUES (80, 500, 1)",
      "INSERT INTO NEXOR_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, ATIVA) VALUES (70, 7, 1)",
      "INSERT INTO NEXOR_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, NOME_FANTAZIA, "
      "SEQUENCIAL_REGIAO_VENDA) VALUES (500, 80, 'Mercado Central Ltda', 'Mercadinho', 3)",
      "INSERT INTO NEXOR_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, SEQUENCIAL_REGIAO_VENDA) "
      "VALUES (600, 'Loja Norte', 4)",
      "INSERT INTO NEXOR_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (601, 'Loja Sul')",
      "INSERT INTO NEXOR_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE) VALUES (7, 70)",
      "INSERT INTO NEXOR_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA) VALUES (1, 'Venda', 1)",
      "INSERT INTO NEXOR_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO) VALUES (30, 'BO')",
      "INSERT INTO NEXOR_VEN.PARCELA_CONDICAO (SEQUENCIAL_CONDICAO_PAGAMENTO, NUMERO_PARCELA, DIAS) VALUES (20, 1, 30)",
      "INSERT INTO NEXOR_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, PESO_BRUTO, PESO_LIQUIDO) "
      "VALUES (10, '1001', 1.2, 1)",
      "INSERT INTO NEXOR_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, PESO_LIQUIDO) VALUES (11, '1002', 0.5)",
      "INSERT INTO NEXOR_VEN.MOTIVO_CANCELAMENTO (SEQUENCIAL_MOTIVO_CANCELAMENTO, DESCRICAO) VALUES (4, 'Rede')",
      "INSERT INTO NEXOR_VEN.MOTIVO_CANCELAMENTO (SEQUENCIAL_MOTIVO_CANCELAMENTO, DESCRICAO) VALUES (3, 'Cliente')",
      "INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO) VALUES (1, '1', 1, "
      "'F')",
      "INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, CODIGO_CLIENTE, "
      "CODIGO_REPRESENTANTE, SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA, SEQUENCIAL_CATEGORIA_PEDIDO, "
      "SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_REGIAO_VENDA, DATA_EMISSAO, DATA_ENTREGA, OBSERVACAO, USUARIO_CRIACAO) "
      "VALUES (101, '101', 1, 'A', 500, 7, 20, 30, 1, 5, 3, TO_DATE('10/12/2026', 'DD/MM/YYYY'), "
      "TO_DATE('15/12/2026', 'DD/MM/YYYY'), 'Entregar cedo', 'ANA')",
      "INSERT INTO NEXOR_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
      "QUANTIDADE_FATURAMENTO, TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO) VALUES (1, 101, 10, 50, 50, 'P', 9)",
      "INSERT INTO NEXOR_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
      "QUANTIDADE_FATURAMENTO, TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO) VALUES (2, 101, 11, 4, 2, 'U', 12)",
  };
}

// Takes the base by value and appends to that copy, so a nested call such as with(company(),
// with(release, {...})) builds one list in order and leaves the caller's lists as they were. Order
// matters, because later UPDATEs act only on rows already inserted.
Statements with(Statements base, const Statements& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

// Leaves out order 1, which exists only to take the sequences' first numbers. The expected rows
// therefore show order 101 and whatever a routine creates or changes.
const char* const kOrders =
    "SELECT SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, CODIGO_CLIENTE, SEQUENCIAL_REGIAO_VENDA, "
    "SEQUENCIAL_PEDIDO_ORIGEM, DISTRIBUICAO_REDE, OBSERVACAO, USUARIO_CRIACAO, USUARIO_CANCELAMENTO, "
    "SEQUENCIAL_MOTIVO_CANCELAMENTO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO > 1 ORDER BY 1";
// Keeps every item, order 101's included, so expected rows show the originals beside any copies a
// routine makes.
const char* const kItems =
    "SELECT SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, QUANTIDADE_ORIGINAL, "
    "QUANTIDADE_FATURAMENTO, VALOR_UNITARIO FROM NEXOR_VEN.ITEM_PEDIDO ORDER BY 1";

// These empty subclasses give each group of cases its own suite name, which the
// NEXOR_ON_EACH_ENGINE lines at the end take; all behaviour comes from RoutineCases.
class OrderFunctionCases : public RoutineCases {};
class OrderCloseCases : public RoutineCases {};
class OrderNetworkCases : public RoutineCases {};
class OrderDialogCases : public RoutineCases {};
class ManifestCases : public RoutineCases {};

TEST_P(OrderFunctionCases, AnswerFromTheCompanysTables) {
  // Price table 5 lists both products at 10. Item 1, sold at 9, is below the table; item 2, sold
  // at 12, is not. So without a release, order 101 has an item waiting.
  const Statements release = {
      "INSERT INTO NEXOR_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO) VALUES (5)",
      "INSERT INTO NEXOR_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO) VALUES (5, 10, 10)",
      "INSERT INTO NEXOR_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO) VALUES (5, 11, 10)",
  };
  // Builds release 1 of table 5, product 10, company 1 and customer 500. `columns` appends extra
  // column names after DATA_VENCIMENTO. `values` supplies the released price, the due date and
  // then values for those extra columns, in that order.
  auto liberacao = [](const std::string& columns, const std::string& values) {
    return "INSERT INTO NEXOR_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
           "CODIGO_EMPRESA, CODIGO_CLIENTE, PRECO_LIBERADO, DATA_VENCIMENTO" +
           columns + ") VALUES (1, 5, 10, 1, 500, " + values + ")";
  };
  // Passes order 101's own values (5, 1, 500, 20, 3, 7, 30) around a moment of its emission day,
  // 17:45. A release must therefore reach that time, not just the date. Traced: 8.5 from 09/12
  // 12:00 to 10/12 answers 0. A release ending 09/12, or one at 9.5 above the 9 sold, leaves 1. So
  // does a release limited to agent 8 while the order's agent is 7.
  const std::string aguardando =
      "SELECT NEXOR_VEN.PKG_ITEM_PEDIDO.AGUARDANDO_LIBERACAO_PRECO(101, 5, 1, 500, 20, "
      "TO_DATE('10/12/2026 17:45', 'DD/MM/YYYY HH24:MI'), 3, 7, 30, NULL, NULL) FROM DUAL";
  // CALCULA_FATOR(5, 10, 4) is 4 × 2.5 = 10. Product 11 has no factor row and a NULL table finds
  // none, so both answer the quantity 4 unchanged; a NULL quantity answers NULL. For names,
  // company 1's 'R' picks RAZAO_SOCIAL, company 2's 'F' the trade name, and a NULL company also
  // gets the trade name. Species 31 is listed for condition 20 and allowed; 32 is not. Condition
  // 21 lists nothing, so 32 passes there, but a NULL species never does.
  const RoutineCase cases[] = {
      {"the factor of the table and product, 1 without one, nothing without a quantity",
       with(company(), {"INSERT INTO NEXOR_VEN.FATOR (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, FATOR) "
                        "VALUES (5, 10, 2.5)"}),
       "SELECT NEXOR_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(5, 10, 4), NEXOR_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(5, 11, 4), "
       "NEXOR_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(NULL, 10, 4), NEXOR_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(5, 10, NULL) "
       "FROM DUAL",
       {},
       {{"10", "4", "4", "NULL"}}},
      {"the company's choice of name, the trade name without one, nothing for an unknown customer",
       company(),
       "SELECT NEXOR_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE(500, 1), NEXOR_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE(500, 2), "
       "NEXOR_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE(500, NULL), NEXOR_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE(999, 1), "
       "NEXOR_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE(NULL, 1) FROM DUAL",
       {},
       {{"Mercado Central Ltda", "Mercadinho", "Mercadinho", "NULL", "NULL"}}},
      {"a condition that lists species allows only those, one that lists none allows all",
       with(company(), {"INSERT INTO NEXOR_FIN.ESPECIE_CONDICAO (SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA) "
                        "VALUES (20, 30)",
                        "INSERT INTO NEXOR_FIN.ESPECIE_CONDICAO (SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA) "
                        "VALUES (20, 31)"}),
       "SELECT NEXOR_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(31, 20), "
       "NEXOR_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(32, 20), "
       "NEXOR_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(32, 21), "
       "NEXOR_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(NULL, 21) FROM DUAL",
       {},
       {{"1", "0", "1", "0"}}},
      // 18/12/2026 is a Friday; 21/12 a holiday of every company, 22/12 of company 2 only.
      {"a due date on a weekend or holiday moves to the next business day, keeping its time",
       with(company(), {"INSERT INTO NEXOR_FIN.FERIADO (CODIGO_EMPRESA, DATA) VALUES (NULL, "
                        "TO_DATE('21/12/2026', 'DD/MM/YYYY'))",
                        "INSERT INTO NEXOR_FIN.FERIADO (CODIGO_EMPRESA, DATA) VALUES (2, "
                        "TO_DATE('22/12/2026', 'DD/MM/YYYY'))"}),
       "SELECT NEXOR_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(1, TO_DATE('18/12/2026 10:30', 'DD/MM/YYYY HH24:MI')), "
       "NEXOR_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(1, TO_DATE('19/12/2026 10:30', 'DD/MM/YYYY HH24:MI')), "
       "NEXOR_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(2, TO_DATE('19/12/2026 10:30', 'DD/MM/YYYY HH24:MI')), "
       "NEXOR_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(NULL, TO_DATE('20/12/2026', 'DD/MM/YYYY')), "
       "NEXOR_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(1, NULL) FROM DUAL",
       {},
       {{"18/12/2026 10:30:00", "22/12/2026 10:30:00", "23/12/2026 10:30:00", "22/12/2026 00:00:00", "NULL"}}},
      {"an item below the table price waits for a release", with(company(), release), aguardando, {}, {{"1"}}},
      {"a release over the order's day covers it",
       with(company(), with(release, {liberacao(", DATA_VENCIMENTO_FINAL",
                                                "8.5, TO_DATE('09/12/2026 12:00', 'DD/MM/YYYY HH24:MI'), "
                                                "TO_DATE('10/12/2026', 'DD/MM/YYYY')")})),
       aguardando,
       {},
       {{"0"}}},
      {"a release that ended the day before, or above the price sold, covers nothing",
       with(company(), with(release, {liberacao("", "8.5, TO_DATE('09/12/2026', 'DD/MM/YYYY')"),
                                      "UPDATE NEXOR_VEN.LIBERACAO_PRECO SET ID_LIBERACAO_PRECO = 2",
                                      liberacao(", DATA_VENCIMENTO_FINAL",
                                                "9.5, TO_DATE('01/12/2026', 'DD/MM/YYYY'), "
                                                "TO_DATE('31/12/2026', 'DD/MM/YYYY')")})),
       aguardando,
       {},
       {{"1"}}},
      {"a release for another agent covers nothing",
       with(company(), with(release, {liberacao(", CODIGO_REPRESENTANTE",
                                                "8.5, TO_DATE('10/12/2026', "
                                                "'DD/MM/YYYY'), 8")})),
       aguardando,
       {},
       {{"1"}}},
      {"no order, nothing waiting",
       company(),
       "SELECT NEXOR_VEN.PKG_ITEM_PEDIDO.AGUARDANDO_LIBERACAO_PRECO(NULL, 5, 1, 500, 20, NULL, 3, 7, 30, NULL, NULL) "
       "FROM DUAL",
       {},
       {{"0"}}},
  };
  // Due dates traced. Friday 18/12 stays put. Saturday 19/12 skips Sunday and 21/12, the holiday
  // with NULL CODIGO_EMPRESA, so company 1 lands on 22/12. For company 2, 22/12 is also a holiday,
  // giving 23/12. A NULL company still skips the shared 21/12, and a midnight input keeps
  // 00:00:00.
  for (const RoutineCase& c : cases) checkRoutineCase(connection(), c);
}

TEST_P(OrderCloseCases, TheFirstReasonAnOrderMayNotBeClosed) {
  // Every reason is read through this one call on order 101, whose answer is either a message or
  // NULL.
  const std::string validar = "SELECT NEXOR_VEN.PKG_PEDIDO.VALIDAR_PEDIDO(101) FROM DUAL";
  // Each case's setup is the whole company plus only its own changes, so no fault carries over
  // from an earlier case.
  auto on = [](const Statements& more) { return with(company(), more); };
  // Item 1 gets 20 for store 600 and `second` for store 601; item 2 gets all 4 to store 600. With
  // "10.5", 20 + 10.5 = 30.5 of 50 and the close is refused; with "30" the sum is exactly 50 and
  // passes. The message writes decimals with a comma and adds KG.
  auto distribution = [](const char* second) {
    return Statements{"UPDATE NEXOR_VEN.PEDIDO SET DISTRIBUICAO_REDE = 1 WHERE SEQUENCIAL_PEDIDO = 101",
                      "INSERT INTO NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, "
                      "SEQUENCIAL_ITEM_PEDIDO, CODIGO_CLIENTE_1, QUANTIDADE_1, CODIGO_CLIENTE_2, QUANTIDADE_2) "
                      "VALUES (1, 1, 600, 20, 601, " +
                          std::string(second) + ")",
                      "INSERT INTO NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, "
                      "SEQUENCIAL_ITEM_PEDIDO, CODIGO_CLIENTE_1, QUANTIDADE_1) VALUES (2, 2, 600, 4)"};
  };
  // Two blocking-history rows for customer 500, on 01/12 and 05/12. Only the newer one's type
  // decides: ("D", "B") leaves the customer blocked, while ("B", "D") clears it.
  auto blocked = [](const char* older, const char* newer) {
    return "INSERT INTO NEXOR_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO) "
           "SELECT 1, 500, TO_DATE('01/12/2026', 'DD/MM/YYYY'), '" +
           std::string(older) + "' FROM DUAL UNION ALL SELECT 2, 500, TO_DATE('05/12/2026', 'DD/MM/YYYY'), '" + newer +
           "' FROM DUAL";
  };
  // One fault per entry; `reason` is the rendered answer, so the literal "NULL" means the order
  // may be closed.
  struct Reason {
    const char* name;
    Statements setup;
    const char* reason;  // NULL: none
  };
  // Worth noting in the expectations: a quantity of 0 with 4 cut passes, while a NULL quantity is
  // refused. A customer entity with ATIVA NULL counts as inactive. The card species 'CT' lets a
  // blocked customer through. Delivery earlier on the emission day passes, so only the day is
  // compared. Messages name product codes such as 1002, not item numbers.
  const Reason reasons[] = {
      {"a ready order has none", {}, "NULL"},
      {"cancelled", {"UPDATE NEXOR_VEN.PEDIDO SET SITUACAO = 'C'"}, "Pedido cancelado não pode ser fechado."},
      {"invoiced", {"UPDATE NEXOR_VEN.PEDIDO SET SITUACAO = 'F'"}, "Pedido já faturado não pode ser fechado."},
      {"only cancelled items", {"UPDATE NEXOR_VEN.ITEM_PEDIDO SET ROTULO = 'CANCELADO'"}, "Pedido sem itens"},
      {"no quantity",
       {"UPDATE NEXOR_VEN.ITEM_PEDIDO SET QUANTIDADE = NULL WHERE SEQUENCIAL_ITEM_PEDIDO = 2"},
       "Pedido com quantidade inválida no produto 1002."},
      {"cut to nothing",
       {"UPDATE NEXOR_VEN.ITEM_PEDIDO SET QUANTIDADE = 0, QUANTIDADE_CORTE = 4 WHERE SEQUENCIAL_ITEM_PEDIDO = 2"},
       "NULL"},
      {"no price",
       {"UPDATE NEXOR_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 0 WHERE SEQUENCIAL_ITEM_PEDIDO = 2"},
       "Pedido com item sem preço: produto 1002."},
      {"inactive category",
       {"UPDATE NEXOR_VEN.CATEGORIA_PEDIDO SET ATIVA = 0"},
       "Categoria de pedido 1 - Venda está desativada."},
      {"no customer", {"UPDATE NEXOR_VEN.PEDIDO SET CODIGO_CLIENTE = NULL"}, "Pedido sem cliente."},
      {"inactive customer",
       {"UPDATE NEXOR_VEN.ENTIDADE SET ATIVA = NULL WHERE ID_ENTIDADE = 80"},
       "Cliente 500 inativo no cadastro de entidades."},
      {"inactive agent",
       {"UPDATE NEXOR_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 70"},
       "Agente 7 inativo no cadastro de entidades."},
      {"blocked customer", {blocked("D", "B")}, "Cliente 500 bloqueado."},
      {"unblocked again", {blocked("B", "D")}, "NULL"},
      {"blocked customer paying by card",
       {blocked("D", "B"), "UPDATE NEXOR_FIN.ESPECIE_COBRANCA SET TIPO = 'CT'"},
       "NULL"},
      {"registry blocks the sale",
       {"UPDATE NEXOR_VEN.PEDIDO SET SITUACAO_SINTEGRA = 'B'"},
       "Cliente com venda bloqueada na consulta Sefaz."},
      {"registry not confirmed",
       {"UPDATE NEXOR_VEN.PEDIDO SET SITUACAO_SINTEGRA = 'N'"},
       "Cliente não confirmado na consulta Sefaz: habilite o pedido antes de fechá-lo."},
      {"condition without instalments",
       {"DELETE FROM NEXOR_VEN.PARCELA_CONDICAO"},
       "Condição de pagamento sem parcelas cadastradas."},
      {"no delivery date", {"UPDATE NEXOR_VEN.PEDIDO SET DATA_ENTREGA = NULL"}, "Pedido sem data de entrega."},
      {"delivery on the emission day, earlier in the day",
       {"UPDATE NEXOR_VEN.PEDIDO SET DATA_EMISSAO = TO_DATE('15/12/2026 18:00', 'DD/MM/YYYY HH24:MI'), "
        "DATA_ENTREGA = TO_DATE('15/12/2026 08:00', 'DD/MM/YYYY HH24:MI')"},
       "NULL"},
      {"delivery before emission",
       {"UPDATE NEXOR_VEN.PEDIDO SET DATA_ENTREGA = DATA_EMISSAO - 1"},
       "Data de entrega anterior à data de emissão do pedido."},
      {"distribution short", distribution("10.5"),
       "Distribuição Rede incompleta: o produto 1001 tem 30,5 KG distribuído de 50 KG."},
      {"distribution whole", distribution("30"), "NULL"},
  };
  // Only one fault is set up per case, so the expected message is the one that fault raises. No
  // case here shows which of two faults would win.
  for (const Reason& r : reasons) checkRoutineCase(connection(), {r.name, on(r.setup), validar, {}, {{r.reason}}});
  // Unlike a closable order, an unknown or missing order answers a message, not NULL.
  checkRoutineCase(connection(), {"an unknown order, and none",
                                  company(),
                                  "SELECT NEXOR_VEN.PKG_PEDIDO.VALIDAR_PEDIDO(999), "
                                  "NEXOR_VEN.PKG_PEDIDO.VALIDAR_PEDIDO(NULL) FROM DUAL",
                                  {},
                                  {{"Pedido 999 não encontrado.", "Pedido não informado."}}});
}

// Item 1 (50 kg) goes 20 to store 600 and 30 to store 601, item 2 (4 units) all to store 600.
Statements distributed() {
  // Each row pairs store and quantity by column number, with CODIGO_CLIENTE_n taking QUANTIDADE_n
  // of the item. 20 + 30 = 50 covers item 1 exactly and 4 covers item 2, so the distribution is
  // whole. Both items use store 600 in column 1, which one refusal case breaks on purpose.
  return with(company(),
              {"UPDATE NEXOR_VEN.PEDIDO SET DISTRIBUICAO_REDE = 1 WHERE SEQUENCIAL_PEDIDO = 101",
               "INSERT INTO NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO, "
               "CODIGO_CLIENTE_1, QUANTIDADE_1, CODIGO_CLIENTE_2, QUANTIDADE_2) VALUES (1, 1, 600, 20, 601, 30)",
               "INSERT INTO NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO, "
               "CODIGO_CLIENTE_1, QUANTIDADE_1) VALUES (2, 2, 600, 4)"});
}

// The order is bound as :P so a case can pass a number or a NULL value.
const char* const kDistribute = "BEGIN NEXOR_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE(:P); END;";

// Order 1 already holds sequence value 1, so store 600's order becomes 2 and store 601's becomes
// 3, each numbered the same. Store 600 brings its own region 4; 601 has none and shows the
// distributed order's 3. Order 101 ends cancelled with reason 3 and keeps DISTRIBUICAO_REDE at 1.
// Both copies point back to it through SEQUENCIAL_PEDIDO_ORIGEM.
TEST_P(OrderNetworkCases, AnApprovedDistributedOrderBecomesOneOrderPerStore) {
  // The new orders take the sequence's next free numbers; the item copies keep the item's price and
  // scale its billing quantity.
  checkRoutineCase(connection(),
                   {"one order per store, the distributed order cancelled",
                    distributed(),
                    kDistribute,
                    {{"P", db::Value(101)}},
                    {},
                    kOrders,
                    {{"2", "2", "1", "A", "600", "4", "101", "0", "Entregar cedo", "VENDAS", "NULL", "NULL"},
                     {"3", "3", "1", "A", "601", "3", "101", "0", "Entregar cedo", "VENDAS", "NULL", "NULL"},
                     {"101", "101", "1", "C", "500", "3", "NULL", "1", "Entregar cedo", "ANA", "VENDAS", "3"}}});
}

// Copies traced. Item 3 takes 20 of item 1's 50 kg to order 2, billing 20. Item 4 takes all 4
// units of item 2 to order 2 and keeps its billing of 2. Item 5 takes the other 30 kg to order 3.
// Store 601 has no share of item 2, so order 3 has no copy of it. Each copy records its quantity
// in QUANTIDADE_ORIGINAL, while items 1 and 2 stay untouched.
TEST_P(OrderNetworkCases, TheItemsFollowTheirStores) {
  checkRoutineCase(connection(), {"the items of each store's order",
                                  distributed(),
                                  kDistribute,
                                  {{"P", db::Value(101)}},
                                  {},
                                  kItems,
                                  {{"1", "101", "10", "50", "NULL", "50", "9"},
                                   {"2", "101", "11", "4", "NULL", "2", "12"},
                                   {"3", "2", "10", "20", "20", "20", "9"},
                                   {"4", "2", "11", "4", "4", "2", "12"},
                                   {"5", "3", "10", "30", "30", "30", "9"}}});
}

TEST_P(OrderNetworkCases, AnOrderNotWhollyDistributedIsRefusedWhole) {
  // After the expected ORA-20001, the check finds only order 101 above order 1, still 'A'. No
  // store's order was left behind and the distributed order was not cancelled, so the refusal
  // undoes the whole call.
  auto refused = [](const char* name, const Statements& more, const char* message) {
    return RoutineCase{name,
                       with(distributed(), more),
                       kDistribute,
                       {{"P", db::Value(101)}},
                       {{"ORA-20001", std::string("ORA-20001: ") + message}},
                       "SELECT COUNT(*), MIN(SITUACAO) FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO > 1",
                       {{"1", "A"}}};
  };
  // Short: 20 + 29.5 = 49.5 of 50. Negative: the UPDATE puts -1 into the second column of every
  // row, item 1's included. Storeless: item 1's 30 stays with no store. Same column: item 2's
  // column 1 becomes 601 while item 1's is 600. These messages carry no KG, unlike the close
  // validation's.
  const RoutineCase cases[] = {
      refused("short",
              {"UPDATE NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE SET QUANTIDADE_2 = 29.5 WHERE SEQUENCIAL_ITEM_PEDIDO = 1"},
              "Distribuição Rede: o produto 1001 tem 49,5 distribuído de 50."),
      refused("negative", {"UPDATE NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE SET QUANTIDADE_2 = -1"},
              "Distribuição Rede: quantidade negativa no produto 1001."),
      refused(
          "a quantity without a store",
          {"UPDATE NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE SET CODIGO_CLIENTE_2 = NULL WHERE SEQUENCIAL_ITEM_PEDIDO = 1"},
          "Distribuição Rede: o produto 1001 tem quantidade numa coluna sem loja."),
      refused("another store in the same column",
              {"UPDATE NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE SET CODIGO_CLIENTE_1 = 601 WHERE SEQUENCIAL_ITEM_PEDIDO = 2"},
              "Distribuição Rede: as lojas dos itens do pedido não coincidem."),
      {"an unknown order",
       company(),
       kDistribute,
       {{"P", db::Value(999)}},
       {{"ORA-20001", "ORA-20001: Pedido 999 não encontrado."}}},
      {"no order", company(), kDistribute, {{"P", db::Value()}}, {{"ORA-20001", "ORA-20001: Pedido não informado."}}},
  };
  for (const RoutineCase& c : cases) checkRoutineCase(connection(), c);
}

TEST_P(OrderNetworkCases, OnlyAnApprovedDistributedOrderIsDistributed) {
  // Lists every order, order 1 included, so the rows show that no new order appeared and no
  // situation changed.
  const char* const unchanged = "SELECT SEQUENCIAL_PEDIDO, SITUACAO FROM NEXOR_VEN.PEDIDO ORDER BY 1";
  // None of these raises an error; the routine simply does nothing. That happens for a waiting
  // order ('E'), for one never flagged with DISTRIBUICAO_REDE, and for one flagged whose items all
  // have quantity 0.
  const RoutineCase cases[] = {
      {"waiting",
       with(distributed(), {"UPDATE NEXOR_VEN.PEDIDO SET SITUACAO = 'E' WHERE SEQUENCIAL_PEDIDO = 101"}),
       kDistribute,
       {{"P", db::Value(101)}},
       {},
       unchanged,
       {{"1", "F"}, {"101", "E"}}},
      {"not distributed", company(), kDistribute, {{"P", db::Value(101)}}, {}, unchanged, {{"1", "F"}, {"101", "A"}}},
      {"nothing to distribute",
       with(company(),
            {"UPDATE NEXOR_VEN.PEDIDO SET DISTRIBUICAO_REDE = 1", "UPDATE NEXOR_VEN.ITEM_PEDIDO SET QUANTIDADE = 0"}),
       kDistribute,
       {{"P", db::Value(101)}},
       {},
       unchanged,
       {{"1", "F"}, {"101", "A"}}},
  };
  for (const RoutineCase& c : cases) checkRoutineCase(connection(), c);
}

TEST_P(OrderNetworkCases, UndoingRemovesTheStoresOrdersUnlessOneHasGoneOn) {
  // Orders 201 and 202 were made from 101; item 9 belongs to 202.
  const Statements made =
      with(company(), {"INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, "
                       "SEQUENCIAL_PEDIDO_ORIGEM) VALUES (201, '201', 1, 'A', 101)",
                       "INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, "
                       "SEQUENCIAL_PEDIDO_ORIGEM) VALUES (202, 'R-202', 1, 'A', 101)",
                       "INSERT INTO NEXOR_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, "
                       "SEQUENCIAL_PRODUTO, QUANTIDADE) VALUES (9, 202, 10, 5)"});
  const char* const undo = "BEGIN NEXOR_VEN.PKG_PEDIDO.DESFAZ_PEDIDO_DISTRIB_REDE(101); END;";
  // The (+) outer join keeps orders without items, which then count 0, so a removed order and an
  // emptied one can be told apart.
  const char* const left =
      "SELECT P.SEQUENCIAL_PEDIDO, COUNT(I.SEQUENCIAL_ITEM_PEDIDO) FROM NEXOR_VEN.PEDIDO P, NEXOR_VEN.ITEM_PEDIDO I "
      "WHERE I.SEQUENCIAL_PEDIDO(+) = P.SEQUENCIAL_PEDIDO GROUP BY P.SEQUENCIAL_PEDIDO ORDER BY 1";
  // When undoing succeeds, 201, 202 and item 9 go, while 101 keeps its two items. When 202 sits on
  // manifest 8, nothing is removed, not even 201, which has no hindrance, so undoing is all or
  // nothing. For an invoiced 201 only the error code is checked.
  const RoutineCase cases[] = {
      {"removed with their items", made, undo, {}, {}, left, {{"1", "0"}, {"101", "2"}}},
      {"one on a manifest",
       with(made, {"UPDATE NEXOR_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 8 WHERE SEQUENCIAL_PEDIDO = 202"}),
       undo,
       {},
       {{"ORA-20001",
         "ORA-20001: O pedido R-202 gerado pela Distribuição Rede já está em romaneio ou faturado e "
         "não pode ser desfeito."}},
       left,
       {{"1", "0"}, {"101", "2"}, {"201", "0"}, {"202", "1"}}},
      {"one invoiced",
       with(made, {"UPDATE NEXOR_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 201"}),
       undo,
       {},
       {{"ORA-20001"}}},
      {"no order",
       company(),
       "BEGIN NEXOR_VEN.PKG_PEDIDO.DESFAZ_PEDIDO_DISTRIB_REDE(NULL); END;",
       {},
       {{"ORA-20001", "ORA-20001: Pedido não informado."}}},
  };
  for (const RoutineCase& c : cases) checkRoutineCase(connection(), c);
}

// Binds the order as :P and the destination company as :E.
const char* const kMove = "BEGIN NEXOR_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA(:P, :E); END;";

// Company 2's parameters name NEXOR_VEN.SQ_PEDIDO, whose value 1 order 1 already holds, so the
// copy becomes order 2 numbered '2'. Its items are copied as 3 and 4, with 50 + 4 = 54. The
// original keeps its own items and becomes 'C'. The inner join drops order 1, which has no items.
TEST_P(OrderDialogCases, AMovedOrderIsCopiedToTheOtherCompanyAndCancelled) {
  checkRoutineCase(connection(), {"moved with its items",
                                  company(),
                                  kMove,
                                  {{"P", db::Value(101)}, {"E", db::Value(2)}},
                                  {},
                                  "SELECT P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.CODIGO_EMPRESA, P.SITUACAO, "
                                  "P.CODIGO_CLIENTE, P.OBSERVACAO, COUNT(I.SEQUENCIAL_ITEM_PEDIDO), SUM(I.QUANTIDADE), "
                                  "MIN(I.SEQUENCIAL_ITEM_PEDIDO) FROM NEXOR_VEN.PEDIDO P, NEXOR_VEN.ITEM_PEDIDO I "
                                  "WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO GROUP BY P.SEQUENCIAL_PEDIDO, "
                                  "P.NUMERO_PEDIDO, P.CODIGO_EMPRESA, P.SITUACAO, P.CODIGO_CLIENTE, P.OBSERVACAO "
                                  "ORDER BY 1",
                                  {{"2", "2", "2", "A", "500", "Entregar cedo", "2", "54", "3"},
                                   {"101", "101", "1", "C", "500", "Entregar cedo", "2", "54", "1"}}});
}

TEST_P(OrderDialogCases, AMoveTheOrderCannotTakeIsRefusedAndChangesNothing) {
  // `error` is the whole first line; its first nine characters the code.
  auto refused = [](const char* name, const Statements& more, db::Value order, db::Value company,
                    const std::string& error) {
    // The parameter `company` hides the function of the same name, so the setup calls it by its
    // full name. The final check expects two orders, 1 and 101, so no copy remains after any
    // refusal.
    return RoutineCase{name,
                       with(::nexor::test::company(), more),
                       kMove,
                       {{"P", order}, {"E", company}},
                       {{error.substr(0, 9), error}},
                       "SELECT COUNT(*) FROM NEXOR_VEN.PEDIDO",
                       {{"2"}}};
  };
  // The last case points company 2 at a sequence the database lacks. The engine's own ORA-02289
  // comes through unchanged, and its first nine characters give the code, as for the ORA-20001
  // messages.
  const RoutineCase cases[] = {
      refused("no order", {}, db::Value(), db::Value(2), "ORA-20001: Pedido não informado."),
      refused("an unknown order", {}, db::Value(999), db::Value(2), "ORA-20001: Pedido 999 não encontrado."),
      refused("cancelled", {"UPDATE NEXOR_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 101"}, db::Value(101),
              db::Value(2), "ORA-20001: Pedido 101 já está cancelado."),
      refused("on a manifest", {"UPDATE NEXOR_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 8 WHERE SEQUENCIAL_PEDIDO = 101"},
              db::Value(101), db::Value(2), "ORA-20001: Pedido 101 está vinculado a um romaneio."),
      refused("no destination", {}, db::Value(101), db::Value(), "ORA-20001: Empresa destino não informada."),
      refused("the same company", {}, db::Value(101), db::Value(1),
              "ORA-20001: A empresa destino é a empresa do pedido."),
      refused("an unknown company", {}, db::Value(101), db::Value(9), "ORA-20001: Empresa 9 não cadastrada."),
      refused("a company numbering by a sequence the database lacks",
              {"UPDATE NEXOR_VEN.PARAMETROS SET SQ_PEDIDO = 'NEXOR_VEN.SQ_PEDIDO_FILIAL' WHERE CODIGO_EMPRESA = 2"},
              db::Value(101), db::Value(2), "ORA-02289: sequence does not exist"),
  };
  for (const RoutineCase& c : cases) checkRoutineCase(connection(), c);
}

TEST_P(OrderDialogCases, CancellingKeepsTheDateAndReasonGivenUnlessAnInvoiceStands) {
  // The given date and reason 3 are fixed in the block; only the order is bound, so a NULL order
  // can be passed.
  const char* const cancel =
      "BEGIN NEXOR_VEN.PKG_PEDIDO.CANCELAR(:P, TO_DATE('16/12/2026 09:15', 'DD/MM/YYYY "
      "HH24:MI'), 3); END;";
  // Compares the cancelling date to the second, so the expected 09:15:00 shows the given time was
  // kept rather than replaced.
  const char* const state =
      "SELECT SITUACAO, DATA_CANCELAMENTO, USUARIO_CANCELAMENTO, SEQUENCIAL_MOTIVO_CANCELAMENTO FROM "
      "NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101";
  // `situation` is pasted as SQL, so callers pass a quoted 'C' or the bare NULL.
  auto invoice = [](const char* situation) {
    return "INSERT INTO NEXOR_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA, SEQUENCIAL_PEDIDO, SITUACAO) VALUES (1, 101, " +
           std::string(situation) + ")";
  };
  // An invoice whose SITUACAO is 'C' does not hinder cancelling. One with a NULL situation stands:
  // the call fails and the order stays 'A' with no date, user or reason. "Already cancelled"
  // updates every order, which is harmless since only 101 is called.
  const RoutineCase cases[] = {
      {"cancelled",
       company(),
       cancel,
       {{"P", db::Value(101)}},
       {},
       state,
       {{"C", "16/12/2026 09:15:00", "VENDAS", "3"}}},
      {"its invoice cancelled",
       with(company(), {invoice("'C'")}),
       cancel,
       {{"P", db::Value(101)}},
       {},
       state,
       {{"C", "16/12/2026 09:15:00", "VENDAS", "3"}}},
      {"an invoice standing",
       with(company(), {invoice("NULL")}),
       cancel,
       {{"P", db::Value(101)}},
       {{"ORA-20001", "ORA-20001: Pedido 101 possui nota fiscal não cancelada."}},
       state,
       {{"A", "NULL", "NULL", "NULL"}}},
      {"already cancelled",
       with(company(), {"UPDATE NEXOR_VEN.PEDIDO SET SITUACAO = 'C'"}),
       cancel,
       {{"P", db::Value(101)}},
       {{"ORA-20001", "ORA-20001: Pedido 101 já está cancelado."}}},
      {"an unknown order",
       company(),
       cancel,
       {{"P", db::Value(999)}},
       {{"ORA-20001", "ORA-20001: Pedido 999 não encontrado."}}},
      {"no order", company(), cancel, {{"P", db::Value()}}, {{"ORA-20001", "ORA-20001: Pedido não informado."}}},
  };
  for (const RoutineCase& c : cases) checkRoutineCase(connection(), c);
}

// Manifest 8 holds orders 101 (place 2), 102 (place 1), 103 (no place) and 104 (place 3).
Statements manifest() {
  // Order 101 comes from company() itself, so it is placed by the UPDATE after the loop rather
  // than inserted.
  Statements s = company();
  // Order 105 sits on manifest 9, so the cases can show that another manifest is neither
  // renumbered nor accepted.
  for (const char* values : {"102, '102', 1, 'A', 8, 1", "103, '103', 1, 'A', 8, NULL", "104, '104', 1, 'A', 8, 3",
                             "105, '105', 1, 'A', 9, 1"})
    s.push_back(
        "INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, "
        "SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO) VALUES (" +
        std::string(values) + ")");
  s.push_back(
      "UPDATE NEXOR_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 8, ORDEM_CARREGAMENTO = 2 WHERE SEQUENCIAL_PEDIDO = 101");
  return s;
}

TEST_P(ManifestCases, AnOrdersWeightCountsWeighedItemsByQuantityAndTheOthersByTheirProduct) {
  // Order 101 traced: item 1 is weighed ('P'), so its 50 counts as 50 kg. Item 2 counts 4 units ×
  // 0.5 net = 2, giving 52. Order 102 has no items and answers 0, while a NULL order answers NULL.
  checkRoutineCase(connection(), {"50 kg weighed, 4 units of 0,5 kg net; an order without items; none",
                                  manifest(),
                                  "SELECT NEXOR_VEN.CALCULA_PESO_ITENS_PEDIDO(101), "
                                  "NEXOR_VEN.CALCULA_PESO_ITENS_PEDIDO(102), NEXOR_VEN.CALCULA_PESO_ITENS_PEDIDO(NULL) "
                                  "FROM DUAL",
                                  {},
                                  {{"52", "0", "NULL"}}});
  // Item 1 becomes 10 units of product 10, which has gross 1.2 and net 1. It counts 10 × 1.2 = 12,
  // not 10, and with item 2's 2 the total is 14.
  checkRoutineCase(connection(), {"the gross weight before the net",
                                  with(manifest(), {"UPDATE NEXOR_VEN.ITEM_PEDIDO SET TIPO_UNIDADE_MEDIDA = 'U', "
                                                    "QUANTIDADE = 10 WHERE SEQUENCIAL_ITEM_PEDIDO = 1"}),
                                  "SELECT NEXOR_VEN.CALCULA_PESO_ITENS_PEDIDO(101) FROM DUAL",
                                  {},
                                  {{"14"}}});
}

TEST_P(ManifestCases, AnOrderMovesOnePlaceInTheLoadingOrder) {
  // Includes manifest 9's order 105, to show it never changes.
  const char* const places =
      "SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO IS NOT NULL "
      "ORDER BY 1";
  // Fixes manifest 8 and builds the block for one routine and one order.
  auto move = [](const char* routine, int order) {
    return "BEGIN NEXOR_VEN.PKG_PEDIDO." + std::string(routine) + "(8, " + std::to_string(order) + "); END;";
  };
  // Giving 103 place 4 makes every place distinct: 102 is 1, 101 is 2, 104 is 3, 103 is 4.
  Statements distinct = manifest();
  distinct.push_back("UPDATE NEXOR_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 4 WHERE SEQUENCIAL_PEDIDO = 103");
  // Advancing 104 swaps it with 101, giving 104 place 2 and 101 place 3. Delaying 102 while 103
  // has no place first renumbers by current place, putting the placeless order last: 102:1, 101:2,
  // 104:3, 103:4. Then 102 swaps with 101. When nothing can move, nothing is renumbered and 103
  // keeps NULL.
  const RoutineCase cases[] = {
      {"earlier, with distinct places",
       distinct,
       move("ADIANTA_ORDEM_CARREGAMENTO", 104),
       {},
       {},
       places,
       {{"101", "3"}, {"102", "1"}, {"103", "4"}, {"104", "2"}, {"105", "1"}}},
      {"later, an order without a place numbers the manifest first",
       manifest(),
       move("RETARDA_ORDEM_CARREGAMENTO", 102),
       {},
       {},
       places,
       {{"101", "1"}, {"102", "2"}, {"103", "4"}, {"104", "3"}, {"105", "1"}}},
      {"the first cannot go earlier",
       manifest(),
       move("ADIANTA_ORDEM_CARREGAMENTO", 102),
       {},
       {},
       places,
       {{"101", "2"}, {"102", "1"}, {"103", "NULL"}, {"104", "3"}, {"105", "1"}}},
      {"the last (without a place) cannot go later",
       manifest(),
       move("RETARDA_ORDEM_CARREGAMENTO", 103),
       {},
       {},
       places,
       {{"101", "2"}, {"102", "1"}, {"103", "NULL"}, {"104", "3"}, {"105", "1"}}},
      {"an order of another manifest",
       manifest(),
       move("ADIANTA_ORDEM_CARREGAMENTO", 105),
       {},
       {{"ORA-20001", "ORA-20001: O pedido não pertence ao romaneio."}}},
      {"no order",
       manifest(),
       "BEGIN NEXOR_VEN.PKG_PEDIDO.RETARDA_ORDEM_CARREGAMENTO(8, NULL); END;",
       {},
       {{"ORA-20001", "ORA-20001: Romaneio e pedido devem ser informados."}}},
  };
  for (const RoutineCase& c : cases) checkRoutineCase(connection(), c);
}

// Two workstations on one server at once: the first holds its transaction open while the second
// calls; the second must wait for the first and then act on what it committed. (The embedded
// engine has one writer at a time, so this happens on the server only.)
class OrderRoutinesOnTwoWorkstations : public ::testing::Test {
 protected:
  // Runs before each test. Without a server address the test is skipped; otherwise the dialect is
  // installed before the body opens any database.
  void SetUp() override {
    if (server_test::serverAddress().empty()) GTEST_SKIP() << "NEXOR_TEST_POSTGRES is not set: no server to test on";
    db::dialect::installOracleDialect();
  }
};

TEST_F(OrderRoutinesOnTwoWorkstations, TheSecondWaitsForTheFirstAndSeesWhatItDid) {
  // `checked` holds rendered values, compared with the rows of `check` after both workstations
  // finish.
  struct Clash {
    const char* name;
    Statements setup;
    std::string first;    // the first workstation's statement, in its open transaction
    std::string second;   // the second's, while the first's is open
    std::string refusal;  // the second's error, or empty
    std::string check;
    std::vector<std::vector<std::string>> checked;
  };
  // Places become 102:1, 101:2, 104:3, 103:4. Advancing 104 gives it 2 and 101 gets 3. Delaying
  // 102 then swaps it with 104, giving 102 place 2 and 104 place 1.
  Statements manifestInOrder = manifest();
  manifestInOrder.push_back("UPDATE NEXOR_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 4 WHERE SEQUENCIAL_PEDIDO = 103");
  // In the move-then-cancel clash, the cancel waits, finds order 101 already cancelled by the move
  // and is refused. Reason 4 is never written, and the move's own cancelling leaves the reason
  // NULL. In two cancellations, the first's reason 3 stays. Two distributions leave one order per
  // store with no error, so the second finds nothing more to do.
  const Clash clashes[] = {
      {"two moves of one order",
       company(),
       "BEGIN NEXOR_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA(101, 2); END;",
       "BEGIN NEXOR_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA(101, 2); END;",
       "ORA-20001: Pedido 101 já está cancelado.",
       "SELECT CODIGO_EMPRESA, SITUACAO, COUNT(*) FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO > 1 "
       "GROUP BY CODIGO_EMPRESA, SITUACAO ORDER BY 1",
       {{"1", "C", "1"}, {"2", "A", "1"}}},
      {"a move and a cancellation",
       company(),
       "BEGIN NEXOR_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA(101, 2); END;",
       "BEGIN NEXOR_VEN.PKG_PEDIDO.CANCELAR(101, SYSDATE, 4); END;",
       "ORA-20001: Pedido 101 já está cancelado.",
       "SELECT CODIGO_EMPRESA, SITUACAO, SEQUENCIAL_MOTIVO_CANCELAMENTO FROM NEXOR_VEN.PEDIDO "
       "WHERE SEQUENCIAL_PEDIDO > 1 ORDER BY 1",
       {{"1", "C", "NULL"}, {"2", "A", "NULL"}}},
      {"two cancellations",
       company(),
       "BEGIN NEXOR_VEN.PKG_PEDIDO.CANCELAR(101, SYSDATE, 3); END;",
       "BEGIN NEXOR_VEN.PKG_PEDIDO.CANCELAR(101, SYSDATE, 4); END;",
       "ORA-20001: Pedido 101 já está cancelado.",
       "SELECT SITUACAO, SEQUENCIAL_MOTIVO_CANCELAMENTO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101",
       {{"C", "3"}}},
      {"two distributions of one order",
       distributed(),
       "BEGIN NEXOR_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE(101); END;",
       "BEGIN NEXOR_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE(101); END;",
       "",
       "SELECT CODIGO_CLIENTE, COUNT(*) FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = 101 "
       "GROUP BY CODIGO_CLIENTE ORDER BY 1",
       {{"600", "1"}, {"601", "1"}}},
      {"a store's order put on a manifest while the distribution is undone",
       with(company(), {"INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, "
                        "SEQUENCIAL_PEDIDO_ORIGEM) VALUES (202, '202', 1, 'A', 101)"}),
       "UPDATE NEXOR_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 8 WHERE SEQUENCIAL_PEDIDO = 202",
       "BEGIN NEXOR_VEN.PKG_PEDIDO.DESFAZ_PEDIDO_DISTRIB_REDE(101); END;",
       "ORA-20001: O pedido 202 gerado pela Distribuição Rede já está em romaneio ou faturado e não pode ser "
       "desfeito.",
       "SELECT SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 202",
       {{"202", "8"}}},
      {"two orders of one manifest moved at once",
       manifestInOrder,
       "BEGIN NEXOR_VEN.PKG_PEDIDO.ADIANTA_ORDEM_CARREGAMENTO(8, 104); END;",
       "BEGIN NEXOR_VEN.PKG_PEDIDO.RETARDA_ORDEM_CARREGAMENTO(8, 102); END;",
       "",
       "SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 8 ORDER BY 1",
       {{"101", "3"}, {"102", "2"}, {"103", "4"}, {"104", "1"}}},
  };
  // Every clash repeats the same steps: set up, hold the first transaction open, start the second
  // call, wait, commit, then check.
  for (const Clash& clash : clashes) {
    SCOPED_TRACE(clash.name);
    // Each clash constructs its own database and runs its setup there.
    EngineDatabase database("postgres");
    for (const std::string& statement : clash.setup) database.connection().execute(statement);
    // Two connections are needed so that the second's statement is blocked by the locks of the
    // first's open transaction.
    auto first = database.connect();
    auto second = database.connect();
    // The transaction keeps the rows touched by `first`'s statement locked until the commit below.
    first->startTransaction();
    first->execute(clash.first);
    // launch::async starts a thread now; a deferred launch would run the call only at get(), after
    // the commit, and no waiting would happen. Only the message's first line is kept, to match
    // `refusal`; an empty string means no error.
    std::future<std::string> refusal = std::async(std::launch::async, [&] {
      try {
        second->execute(clash.second);
        return std::string();
      } catch (const db::Error& e) {
        return e.message().substr(0, e.message().find('\n'));
      }
    });
    // Long enough for the second to reach the rows the first holds, well within the lock time-out.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Committing releases the locks, so the blocked second call goes on and sees this
    // transaction's effects.
    first->commit();
    // get() waits for the second call to finish, so the check below reads the final state, and the
    // thread is done before `second` leaves scope.
    EXPECT_EQ(refusal.get(), clash.refusal);
    std::vector<std::vector<std::string>> rows;
    // renderValue turns each value into the same strings the expectations use, such as "NULL".
    for (const auto& row : database.connection().execute(clash.check).rows) {
      rows.emplace_back();
      for (const db::Value& value : row) rows.back().push_back(renderValue(value));
    }
    EXPECT_EQ(rows, clash.checked);
  }
}

}  // namespace

// Each TEST_P suite above runs only once instantiated; this line does it for OrderFunctionCases,
// as the lines below do for the other suites.
NEXOR_ON_EACH_ENGINE(OrderFunctionCases);
NEXOR_ON_EACH_ENGINE(OrderCloseCases);
NEXOR_ON_EACH_ENGINE(OrderNetworkCases);
NEXOR_ON_EACH_ENGINE(OrderDialogCases);
NEXOR_ON_EACH_ENGINE(ManifestCases);

}  // namespace nexor::test

namespace nexor::test {

// Exposes distributed() outside the anonymous namespace, so the whole-distribution setup is
// available under a name in nexor::test.
std::vector<std::string> distributedOrderFixture() { return distributed(); }

}  // namespace nexor::test
