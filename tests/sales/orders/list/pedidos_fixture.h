/*
 * Builds the shared base for the order list tests: a library fixture whose clock is fixed at
 * construction and whose database SetUp seeds with companies, people, catalog rows and the orders
 * and items the list tests read. pedido and item insert further rows through parameterised SQL
 * with every date taken from hoje(). cadastroGravacao adds, only when a test calls it, what saving
 * a header reads. abreDetalhe and abreDetalheRelido open the detail form on a located order while
 * a scripted modal answer runs the test's steps, and clica presses a button through runGuarded as
 * the user would.
 */
#pragma once
// The order list's world in miniature: the library on a copy of the real schema
// (tests/support/library_fixture.h), the server's clock fixed, company 1 current, user VENDAS
// (agent 7 is the user's own entity), scripted answers for every message.
//
// Company 1 lists one order in each status of the region mode (101 to 108), the closed order of a
// customer with one charging species whose value is below the agent's minimum (109), the user's
// team order (201) and another user's order of the same team (202); company 2 has order 301.
// Products: 1 sold by weight, 2 by the box (20 kg), 3 by the unit weighed in kg (10 kg net).

#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/U_DataModule_Library.h"
#include "core/U_Library.h"
#include "platform/db/datetime.h"
#include "platform/db/server_clock.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/scripted.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "support/library_fixture.h"

namespace pedidos_testing {

class PedidosTest : public nexor::test::LibraryFixture {
 protected:
  // 15/06/2026, a Monday, 10:00. `sessao`: the library fixture's session (a database file, for one).
  explicit PedidosTest(nexor::test::Sessao sessao = {}) : LibraryFixture(std::move(sessao)) {
    // Set before SetUp, so the seeded dates and every later hoje() call in a test agree on one
    // instant.
    agora = nexor::db::encodeDateTime({2026, 6, 15, 10, 0, 0, 0});
  }

  void SetUp() override {
    // Order matters: the seeding below writes into the database, so the base fixture's setup has
    // to run first.
    LibraryFixture::SetUp();
    cadastro();
  }

  // Flooring drops the time of day kept in the fraction: 10:00 is 10/24 ≈ 0.4167 of a day, so a
  // day count of N + 0.4167 gives N, today's midnight.
  double hoje() const { return std::floor(agora.days); }

  // Seeds in dependency order: companies and their users, parameters and entities first, then the
  // employees, agent and customers that point to those entities, the catalog tables, and last the
  // orders with their items.
  void cadastro() {
    nativo(
        "INSERT INTO NEXOR_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico'), (2, "
        "'Distribuidora')");
    nativo("INSERT INTO NEXOR__EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('VENDAS', 1), ('VENDAS', 2)");
    nativo(
        "INSERT INTO NEXOR__CONFIG_NEXOR (GERAR_ROMANEIO_PEDIDO, CONTROLA_NUMERACAO_PEDIDO, CALCULO_FATURAMENTO) "
        "VALUES (1, 1, 'METODO_M')");
    nativo(
        "INSERT INTO NEXOR_VEN__PARAMETROS (CODIGO_EMPRESA, FILTRO_DIGITACAO_PEDIDO, CORTE_AUTOMATICO_PEDIDO, "
        "TIPO_NOME_CLIENTE, FRETE_PADRAO, EMITIR_ALERTA_PEDIDO_PENDENTE, CANCELAR_AUT_PEDIDOS, "
        "DIAS_CANCELAMENTO_PEDIDO, USUARIO_SINTEGRA, SENHA_SINTEGRA) VALUES "
        "(1, 'R', 0, 'F', '1', 0, 0, 5, 'sintegra', 'segredo'), (2, 'E', 0, 'R', '0', 0, 0, 5, NULL, NULL)");
    nativo(
        "INSERT INTO NEXOR_VEN__ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CPF_CNPJ, CEP, CIDADE, UF) VALUES "
        "(70, 700, 'Agente Sete', '11122233344', NULL, NULL, NULL), "
        "(80, 800, 'Casa de Carnes Silva Ltda', '12345678000199', '13010-000', 'Campinas', 'SP'), "
        "(81, 801, 'Mercado Um Ltda', '98765432000111', '11010-000', 'Santos', 'SP')");
    nativo(
        "INSERT INTO NEXOR_RH__FUNCIONARIO (USERNAME, ID_ENTIDADE, VISUALIZAR_PEDIDOS, VISUALIZA_PEDIDOS_USUARIO, "
        "ALTERAR_PEDIDOS, ALTERA_PEDIDO_APROVADO, CANCELAR_PEDIDO, PERMITE_LIBERAR_PRECO_VENDA) VALUES "
        "('VENDAS', 70, 1, 0, 0, 0, 1, 1), ('VEND_S', 71, 0, 0, 1, 1, 0, 0)");
    // Agent 7 is entity 70, the same entity as VENDAS; the visibility test repoints the agent to
    // entity 80 to break that link.
    nativo(
        "INSERT INTO NEXOR_FIN__REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE, RAZAO_SOCIAL, NOME_FANTASIA) "
        "VALUES (7, 70, 'Agente Sete Ltda', 'Agente Sete')");
    nativo("INSERT INTO NEXOR_FIN__SITUACAO_CLIENTE (SEQUENCIAL_SITUACAO_CLIENTE, DESCRICAO) VALUES (1, 'Ativo')");
    nativo(
        "INSERT INTO NEXOR_FIN__CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, TIPO_PESSOA, "
        "UF, SEQUENCIAL_SITUACAO_CLIENTE) VALUES "
        "(500, 80, 'Casa de Carnes Silva Ltda', 'Casa Silva', '12345678000199', 'J', 'SP', 1), "
        "(600, 81, 'Mercado Um Ltda', 'Mercado Um', '98765432000111', 'F', 'SP', 1)");
    nativo("INSERT INTO NEXOR_FIN__ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) VALUES (600, 30)");
    nativo(
        "INSERT INTO NEXOR_VEN__TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, "
        "TIPO_QTDE_NEGOCIADA, VARIACAO_UNIDADE_VENDIDA, CODIGO_EMPRESA) VALUES (10, 1, 'Tabela Capital', 'Q', 0, 1)");
    nativo(
        "INSERT INTO NEXOR_VEN__CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, "
        "DESCRICAO) VALUES (20, 28, '28 dias')");
    nativo(
        "INSERT INTO NEXOR_VEN__CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, "
        "NECESSITA_APROVACAO) VALUES (1, 'Venda', 1, 'S')");
    nativo(
        "INSERT INTO NEXOR_FIN__ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES (30, 'Boleto', 'BO')");
    // The minimum of 100 for species 30 is what order 109, for customer 600 with species 30, falls
    // short of: its single item is 5 x 10 = 50.
    nativo(
        "INSERT INTO NEXOR_FIN__ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA, PEDIDO_MINIMO) "
        "VALUES (7, 30, 100)");
    nativo(
        "INSERT INTO NEXOR_FIN__REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (40, 'Capital'), (41, 'Litoral')");
    nativo(
        "INSERT INTO NEXOR_VEN__EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES "
        "(50, 5, 'Equipe Sul')");
    // VISUALIZA_PEDIDO_EQUIPE 0 keeps team 50's other orders from VENDAS, so 202, typed by OUTRO,
    // stays out of the list while the user's own 201 is listed; with 101 to 109 that makes the ten
    // orders the query tests count.
    nativo(
        "INSERT INTO NEXOR_VEN__EQUIPE_VENDA_USUARIO (ID_EQUIPE_VENDA, USERNAME, VISUALIZA_PEDIDO_EQUIPE) VALUES "
        "(50, 'VENDAS', 0)");
    // Product 2's box of 20 kg is why order 103's two boxes add 2 x 20 = 40 to its weight, and
    // product 3's 10 kg net weight is what the team branch uses.
    nativo(
        "INSERT INTO NEXOR_VEN__PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
        "CODIGO_UNIDADE_PESO, PESO_LIQUIDO) VALUES (1, '1001', 'Picanha', 'KG', 'KG', 1), "
        "(2, '1002', 'Costela', 'CX', NULL, 20), (3, '1003', 'Frango inteiro', 'UN', 'KG', 10)");

    // One order in each status, all emitted today in region 40 by agent 7 for customer 500.
    pedido(101, "A", 0);
    item(1, 101, 1, "P", 50, 10);
    pedido(102, "E", 1);
    item(2, 102, 1, "P", 20, 10);
    pedido(103, "A", 1);
    // Three units at 12.345 with a stock average weight of 10.5 kg: 3 x 10.5 x 12.345 = 388.8675,
    // which the region branch rounds per item to 388.87.
    item(3, 103, 3, "U", 3, 12.345, 0, std::nullopt, std::nullopt, 10.5);
    item(4, 103, 2, "U", 2, 100);
    pedido(104, "A", 1);
    // Shipped, with a weighed quantity of 19.5 against the 20 ordered.
    item(5, 104, 1, "P", 20, 10, 1, 19.5);
    pedido(105, "A", 1);
    // Shipped and weighed at 21, so the item query values it 21 x 10 = 210 rather than the ordered
    // 20 x 10 = 200.
    item(6, 105, 1, "P", 20, 10, 1, 21);
    item(7, 105, 2, "U", 1, 150);
    pedido(106, "C", 1);
    item(8, 106, 1, "P", 20, 10);
    pedido(107, "F", 1);
    item(9, 107, 1, "P", 20, 10);
    // Two invoices for 107, 900 and then 901; the list must still show 107 once, with invoice 901.
    nativo(
        "INSERT INTO NEXOR_MAT__NOTA_SAIDA (SEQUENCIAL_NOTA, SEQUENCIAL_PEDIDO, SITUACAO, NUMERO_NOTA, ESPECIE, "
        "SERIE) VALUES (1, 107, 'C', 900, 'NFE', '1'), (2, 107, 'I', 901, 'NFE', '1')");
    pedido(108, "R", 1);
    item(10, 108, 1, "P", 20, 10);
    pedido(109, "E", 1, 600);
    item(11, 109, 1, "P", 5, 10);
    // The user's team order repeats 103's items, so the two branches' weight rules can be compared
    // on the same numbers.
    pedido(201, "A", 1, 500, 50);
    item(12, 201, 3, "U", 3, 12.345, 0, std::nullopt, std::nullopt, 10.5);
    item(13, 201, 2, "U", 2, 100);
    // Same team but typed by OUTRO, so it is hidden while team visibility is off.
    pedido(202, "A", 1, 500, 50, "OUTRO");
    item(14, 202, 1, "P", 20, 10);
    // Company 2 only, so no query for company 1 returns it.
    pedido(301, "A", 1, 500, std::nullopt, "VENDAS", 2);
    item(15, 301, 1, "P", 20, 10);
  }

  // What the header save rules read of these orders, for the tests that save one: the customers'
  // postal codes and cities, active entities, the agent's customers, region and team, the
  // condition of the customers' situation and a price table that takes any condition. Rows a test
  // wrote already are kept.
  void cadastroGravacao() {
    // ON CONFLICT DO NOTHING makes each insert here harmless when repeated, but the UPDATEs below
    // overwrite CEP, ATIVA and TIPO_PRECO whatever a test set before.
    nativo(
        "INSERT INTO NEXOR_FIN__CIDADE (ID_CIDADE, CODIGO, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) VALUES "
        "(1, 1, 'Campinas', 'SP', 3509502), (2, 2, 'Santos', 'SP', 3548500) ON CONFLICT DO NOTHING");
    nativo(
        "INSERT INTO NEXOR_FIN__CEP (CEP, CODIGO_CIDADE) VALUES ('13010-000', 1), ('11010-000', 2) ON CONFLICT DO "
        "NOTHING");
    nativo("UPDATE NEXOR_FIN__CLIENTE SET CEP = '13010-000' WHERE CODIGO_CLIENTE = 500");
    nativo("UPDATE NEXOR_FIN__CLIENTE SET CEP = '11010-000' WHERE CODIGO_CLIENTE = 600");
    nativo("UPDATE NEXOR_VEN__ENTIDADE SET ATIVA = 1");
    nativo(
        "INSERT INTO NEXOR_FIN__CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) VALUES "
        "(500, 7), (600, 7) ON CONFLICT DO NOTHING");
    nativo(
        "INSERT INTO NEXOR_FIN__REGIAO_REPRESENTANTE (CODIGO_REPRESENTANTE, SEQUENCIAL_REGIAO_VENDA) "
        "VALUES (7, 40) ON CONFLICT DO NOTHING");
    nativo(
        "INSERT INTO NEXOR_FIN__REGIAO_USUARIO (USUARIO, SEQUENCIAL_REGIAO_VENDA) VALUES ('VENDAS', 40) ON CONFLICT DO "
        "NOTHING");
    nativo(
        "INSERT INTO NEXOR_VEN__EQUIPE_VENDA_MEMBRO (ID_EQUIPE_VENDA, CODIGO_REPRESENTANTE) VALUES (50, "
        "7) ON CONFLICT DO NOTHING");
    // Guarded by NOT EXISTS on situation 1 and condition 20 instead of ON CONFLICT, so an existing
    // row for that pair is left alone whatever its company.
    nativo(
        "INSERT INTO NEXOR_FIN__CONDICAO_SITUACAO (SEQUENCIAL_SITUACAO_CLIENTE, SEQUENCIAL_CONDICAO_PAGAMENTO, "
        "CODIGO_EMPRESA, PRINCIPAL) SELECT 1, 20, NULL, 1 WHERE NOT EXISTS (SELECT 1 FROM "
        "NEXOR_FIN__CONDICAO_SITUACAO WHERE SEQUENCIAL_SITUACAO_CLIENTE = 1 AND SEQUENCIAL_CONDICAO_PAGAMENTO = 20)");
    nativo(
        "INSERT INTO NEXOR_VEN__PARCELA_CONDICAO (SEQUENCIAL_CONDICAO_PAGAMENTO, NUMERO_PARCELA, DIAS) "
        "VALUES "
        "(20, 1, 28) ON CONFLICT DO NOTHING");
    nativo("UPDATE NEXOR_VEN__TABELA_PRECO SET TIPO_PRECO = 'UN' WHERE SEQUENCIAL_TABELA_PRECO = 10");
  }

  // Every order gets table 10, condition 20, agent 7, species 30 and region 40, and is created
  // half a day after its emission; the promotional and special discounts of 1.5 and 0.5 add to the
  // 2.0 the list reports as TOTAL_DESCONTOS.
  void pedido(int seq, const std::string& situacao, int fechado, int cliente = 500, std::optional<int> equipe = {},
              const std::string& usuario = "VENDAS", int empresa = 1, int diasAtras = 0) {
    // The one :S parameter fills both the key and NUMERO_PEDIDO through TO_CHAR, so order numbers
    // are text and sort as text: 99 before 202.
    sql("INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, FECHADO, "
        "DATA_EMISSAO, DATA_ENTREGA, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO, "
        "SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA, SEQUENCIAL_REGIAO_VENDA, "
        "ID_EQUIPE_VENDA, USUARIO_DIGITACAO, USUARIO_CRIACAO, DATA_CRIACAO, DESCONTO_PROMOCIONAL, "
        "DESCONTO_ESPECIAL) VALUES (:S, TO_CHAR(:S), :E, :SIT, :F, :D, :D, 1, :C, 10, 20, 7, 30, 40, :EQ, :U, :U, "
        ":D + 0.5, 1.5, 0.5)",
        {{"S", nexor::db::Value(seq)},
         {"E", nexor::db::Value(empresa)},
         {"SIT", nexor::db::Value(situacao)},
         {"F", nexor::db::Value(fechado)},
         {"D", nexor::db::Value(nexor::db::DateTime{hoje() - diasAtras}), nexor::db::FieldType::DateTime},
         {"C", nexor::db::Value(cliente)},
         {"EQ", equipe ? nexor::db::Value(*equipe) : nexor::db::Value(), nexor::db::FieldType::Float},
         {"U", nexor::db::Value(usuario)}});
  }

  // QUANTIDADE_ORIGINAL repeats the ordered quantity; the weighed, shipped and average-weight
  // quantities stay NULL unless given.
  void item(int seq, int pedido, int produto, const std::string& tipo, double quantidade, double valor,
            int expedido = 0, std::optional<double> quantidadePeso = {}, std::optional<double> quantidadeExpedido = {},
            std::optional<double> pesoMedio = {}) {
    // An unset optional becomes a null Value, bound with an explicit Float type so the parameter's
    // type does not depend on having a value.
    auto opcional = [](std::optional<double> v) { return v ? nexor::db::Value(*v) : nexor::db::Value(); };
    sql("INSERT INTO NEXOR_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
        "TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO, EXPEDIDO, QUANTIDADE_PESO, QUANTIDADE_EXPEDIDO, "
        "PESO_MEDIO_ESTOQUE, QUANTIDADE_ORIGINAL) VALUES (:I, :P, :PR, :T, :Q, :V, :X, :QP, :QE, :PM, :Q)",
        {{"I", nexor::db::Value(seq)},
         {"P", nexor::db::Value(pedido)},
         {"PR", nexor::db::Value(produto)},
         {"T", nexor::db::Value(tipo)},
         {"Q", nexor::db::Value(quantidade)},
         {"V", nexor::db::Value(valor)},
         {"X", nexor::db::Value(expedido)},
         {"QP", opcional(quantidadePeso), nexor::db::FieldType::Float},
         {"QE", opcional(quantidadeExpedido), nexor::db::FieldType::Float},
         {"PM", opcional(pesoMedio), nexor::db::FieldType::Float}});
  }

  // Opens the detail of `Pedido` on the record of `lista`; `Script` runs while it is shown.
  void abreDetalhe(TF_DigitacaoPedido& lista, int Pedido,
                   std::function<nexor::ui::ModalResult(TF_DigitacaoPedidoDetalhe&)> Script) {
    // ASSERT returns from this helper at once when the order is not listed, before any form is
    // built.
    ASSERT_TRUE(lista.MainTable.locate("SEQUENCIAL_PEDIDO", nexor::db::Value(Pedido)));
    // Owned here with the list as parent, so the form is destroyed when this helper returns.
    auto d = std::make_unique<TF_DigitacaoPedidoDetalhe>(lista.Contexto, &lista);
    // Registered before AlteraRegistro shows the form, so showing F_DigitacaoPedidoDetalhe modally
    // runs Script on it; capturing by reference holds because the form is shown and answered
    // within this call.
    respostas.modal("F_DigitacaoPedidoDetalhe",
                    [&](QWidget& w) { return Script(static_cast<TF_DigitacaoPedidoDetalhe&>(w)); });
    // AlteraRegistro reads the current record of MainTable, which the locate above placed on
    // `Pedido`.
    nexor::ui::runGuarded([&] { d->AlteraRegistro(lista.MainTable); });
  }
  // The detail of `Pedido` as `lista` reads it now, while `Script` runs; the form is closed after
  // it unless the script closed it.
  void abreDetalheRelido(TF_DigitacaoPedido& lista, int Pedido,
                         const std::function<void(TF_DigitacaoPedidoDetalhe&)>& Script) {
    // Closing and reopening reruns the list query, so the detail is built from what the database
    // holds after the test's writes.
    lista.MainTable.close();
    lista.MainTable.open();
    abreDetalhe(lista, Pedido, [&](TF_DigitacaoPedidoDetalhe& d) {
      Script(d);
      // Cancel is returned whether or not the script closed the form.
      if (d.isVisible()) d.close();
      return nexor::ui::ModalResult::Cancel;
    });
  }
  // A click as the user gives it: a refusal ends silently, an error reaches `erros`.
  static void clica(nexor::ui::SpeedButton* Botao) {
    nexor::ui::runGuarded([&] { Botao->click(); });
  }
};

}  // namespace pedidos_testing
