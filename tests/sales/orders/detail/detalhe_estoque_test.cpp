// The road from the stock screen: an order item opens its order's detail through an unseen order
// list, and only an edit that changed the order's rows makes the screen read them again.

#include <gtest/gtest.h>

#include <functional>

#include "core/U_Library.h"
#include "platform/db/error.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/scripted.h"
#include "sales/consulta_estoque_fixture.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheFechamentoRegras.h"

namespace {

using nexor::db::Value;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

// Each test starts on the stock screen with product 1001 focused and its detail query listing
// orders 1 and 2. `tela` holds that screen for the whole test.
class DetalheEstoqueTest : public nexor::test::EmCadaMotor<estoque_testing::EstoqueTest> {
 protected:
  // The screen is opened only after every row below is written, so its first queries already see
  // them.
  void SetUp() override {
    EstoqueTest::SetUp();
    // The stock is kept on line: no stock job after an edit.
    nativo("UPDATE NEXOR__CONFIG_NEXOR SET ESTOQUE_ON_LINE = 1");
    // The detail checks these rights before it opens an order. The last two tests take
    // ALTERAR_PEDIDOS or VISUALIZAR_PEDIDOS away again to get the refusals.
    nativo(
        "UPDATE NEXOR_RH__FUNCIONARIO SET ALTERAR_PEDIDOS = 1, VISUALIZAR_PEDIDOS = 1, VISUALIZA_PEDIDOS_USUARIO = 0");
    saldo(1, 10, 100, 1, 50, 500, 5, 50, 2, 20, 3, 30);
    // Orders 1 and 2 both reserve product 1001, so both appear in its detail query. Order 2's row
    // starts at 30, which the first test reads back as proof that nothing was re-read.
    pedido(1, 1, "A", 0, 2, 1, "P", 100, 10, 100, 15);
    pedido(2, 1, "E", 0, 3, 1, "P", 30, 3, 30, 15, 600);
    // The terms every order of the order list has.
    nativo(
        "INSERT INTO NEXOR_VEN__TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, CODIGO_EMPRESA) "
        "VALUES (10, 1, 'Tabela Capital', 1)");
    nativo(
        "INSERT INTO NEXOR_VEN__CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, "
        "DESCRICAO) VALUES (20, 28, '28 dias')");
    nativo(
        "INSERT INTO NEXOR_VEN__CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA) VALUES (1, 'Venda', "
        "1)");
    nativo(
        "INSERT INTO NEXOR_FIN__ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES (30, 'Boleto', 'BO')");
    nativo(
        "INSERT INTO NEXOR_FIN__ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA, PEDIDO_MINIMO) "
        "VALUES (7, 30, 0)");
    nativo("INSERT INTO NEXOR_FIN__REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (40, 'Capital')");
    nativo(
        "INSERT INTO NEXOR_VEN__ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME) VALUES (70, 700, 'Agente Sete'), "
        "(80, 800, 'Casa Silva'), (81, 801, 'Mercado Outro')");
    nativo("INSERT INTO NEXOR_FIN__SITUACAO_CLIENTE (SEQUENCIAL_SITUACAO_CLIENTE, DESCRICAO) VALUES (1, 'Ativo')");
    // Every agent row points at entity 70. Customer 500 gets entity 80 and every other customer
    // 81.
    nativo("UPDATE NEXOR_FIN__REPRESENTANTE SET ID_ENTIDADE = 70");
    nativo(
        "UPDATE NEXOR_FIN__CLIENTE SET ID_ENTIDADE = CASE CODIGO_CLIENTE WHEN 500 THEN 80 ELSE 81 END, "
        "SEQUENCIAL_SITUACAO_CLIENTE = 1");
    // Both orders get the same table, term, species and region, so the order list opened for
    // either one finds each lookup.
    nativo(
        "UPDATE NEXOR_VEN__PEDIDO SET SEQUENCIAL_TABELA_PRECO = 10, SEQUENCIAL_CONDICAO_PAGAMENTO = 20, "
        "ID_ESPECIE_COBRANCA = 30, SEQUENCIAL_REGIAO_VENDA = 40");
    // What the header save rules read of these orders.
    nativo(
        "INSERT INTO NEXOR_FIN__CIDADE (ID_CIDADE, CODIGO, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) VALUES "
        "(1, 1, 'Campinas', 'SP', 3509502)");
    nativo("INSERT INTO NEXOR_FIN__CEP (CEP, CODIGO_CIDADE) VALUES ('13010-000', 1)");
    nativo("UPDATE NEXOR_VEN__ENTIDADE SET CEP = '13010-000', ATIVA = 1");
    nativo("UPDATE NEXOR_FIN__CLIENTE SET CEP = '13010-000'");
    // Links every customer to agent 7, so each order's customer is one its agent may sell to.
    nativo(
        "INSERT INTO NEXOR_FIN__CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) SELECT CODIGO_CLIENTE, 7 "
        "FROM NEXOR_FIN__CLIENTE");
    nativo(
        "INSERT INTO NEXOR_FIN__REGIAO_REPRESENTANTE (CODIGO_REPRESENTANTE, SEQUENCIAL_REGIAO_VENDA) VALUES (7, 40)");
    // Lets user VENDAS see region 40, the region of both orders. The refusal test deletes these
    // rows so order 2 can no longer be shown.
    nativo("INSERT INTO NEXOR_FIN__REGIAO_USUARIO (USUARIO, SEQUENCIAL_REGIAO_VENDA) VALUES ('VENDAS', 40)");
    nativo(
        "INSERT INTO NEXOR_FIN__CONDICAO_SITUACAO (SEQUENCIAL_SITUACAO_CLIENTE, SEQUENCIAL_CONDICAO_PAGAMENTO) "
        "VALUES (1, 20)");
    nativo(
        "INSERT INTO NEXOR_VEN__PARCELA_CONDICAO (SEQUENCIAL_CONDICAO_PAGAMENTO, NUMERO_PARCELA, DIAS) VALUES "
        "(20, 1, 28)");
    nativo("UPDATE NEXOR_VEN__TABELA_PRECO SET TIPO_PRECO = 'UN'");
    // The agent sells the products' line and the table prices product 1: its item may be saved.
    nativo(
        "INSERT INTO NEXOR_VEN__LINHA_REPRESENTANTE (SEQUENCIAL_LINHA, CODIGO_REPRESENTANTE, DESCONTO) "
        "VALUES (1, 7, 0)");
    nativo(
        "INSERT INTO NEXOR_VEN__ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
        "SEQUENCIAL_CONDICAO_PAGAMENTO, PRECO) VALUES (10, 1, 0, 15)");
    nativo(
        "INSERT INTO NEXOR_VEN__PRECO (ID_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, VENDA_LIBERADA, "
        "PRECO_MINIMO) VALUES (1, 10, 1, 1, 12)");
    // Locating 1001 and focusing its row makes the detail query follow that product. The count of
    // 2 checks that both orders are listed before any test acts.
    tela = abre();
    EXPECT_TRUE(tela->Q_Consulta.locate("CODIGO_PRODUTO", Value("1001")));
    tela->DBTVConsulta->setFocusedRecord(tela->Q_Consulta.currentRow());
    EXPECT_EQ(tela->Q_ConsultaDetalhe.recordCount(), 2);
  }
  void TearDown() override {
    // The screen is destroyed before the base fixture tears down the state it was built on.
    tela.reset();
    EstoqueTest::TearDown();
  }

  // Reads by row index rather than by moving the cursor, so the detail query's current record is
  // left where the test put it. Returns -1 when no row carries the order.
  double quantidadeDoPedido(int pedido) {
    auto& d = tela->Q_ConsultaDetalhe;
    for (int r = 0; r < d.rowCount(); ++r)
      if (d.valueAt(r, d.fieldByName("SEQUENCIAL_PEDIDO")).toFloat() == pedido)
        return d.valueAt(r, d.fieldByName("QUANTIDADE_PEDIDO_PESO")).toFloat();
    return -1;
  }
  // The user's edit in the detail: the first item's quantity, saved with the order left open.
  void gravaQuantidade(TF_DigitacaoPedidoDetalhe& d, double quantidade) {
    // The item is posted to the item query first; only the click on B_Grava writes it to the
    // database.
    d.Q_Item_Pedido().edit();
    d.Q_Item_Pedido().fieldByName("QUANTIDADE").setValue(Value(quantidade));
    d.Q_Item_Pedido().post();
    // The answer is queued before the click because the question is asked during the save.
    // Answering No keeps the order open.
    respostas.answer(ModalResult::No, MessageKind::Confirmation, "Fechar o pedido?");
    // Runs the click under runGuarded, so a failing save is reported instead of escaping the test.
    nexor::ui::runGuarded([&] { d.B_Grava->click(); });
  }
  // Opens order `pedido` from its order item; `script` acts in the detail.
  void abrePedido(int pedido, std::function<void(TF_DigitacaoPedidoDetalhe&)> script) {
    ASSERT_TRUE(tela->Q_ConsultaDetalhe.locate("SEQUENCIAL_PEDIDO", Value(pedido)));
    respostas.modal("F_DigitacaoPedidoDetalhe", [&](QWidget& w) {
      auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(w);
      EXPECT_EQ(d.Contexto.origem, "CA");
      EXPECT_EQ(d.MainTable->recordCount(), 1) << "the list holds the one order";
      EXPECT_EQ(d.MainTable->fieldByName("SEQUENCIAL_PEDIDO").asFloat(), pedido);
      script(d);
      return ModalResult::Cancel;
    });
    nexor::ui::runGuarded([&] { tela->B_DetalhePedido->click(); });
    // done() fails if any queued answer or modal script went unused, for example when the detail
    // never opened.
    EXPECT_TRUE(respostas.done());
  }

  std::unique_ptr<TF_ConsultaEstoqueVendas> tela;
};

// Order 2 is changed straight in the database. The first open leaves the screen showing 30, so an
// untouched order triggers no re-read. After order 1 is saved at 120, both rows are fresh: 120 and
// 40. The product row stays on 1001 and reserves 120 + 40 = 160.
TEST_P(DetalheEstoqueTest, AnEditedQuantityIsReadAgainAndAnUntouchedOrderReadsNothing) {
  // Order 2 changes behind the screen: only a re-read would show it.
  sql("UPDATE NEXOR_VEN.ITEM_PEDIDO SET QUANTIDADE = 40 WHERE SEQUENCIAL_PEDIDO = 2");
  abrePedido(1, [](TF_DigitacaoPedidoDetalhe&) {});
  EXPECT_DOUBLE_EQ(quantidadeDoPedido(2), 30) << "nothing changed in order 1: nothing was read";

  abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) { gravaQuantidade(d, 120); });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  EXPECT_EQ(sql("SELECT QUANTIDADE FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 1").rows[0][0].toFloat(), 120);
  EXPECT_DOUBLE_EQ(quantidadeDoPedido(1), 120);
  EXPECT_DOUBLE_EQ(quantidadeDoPedido(2), 40);
  EXPECT_EQ(tela->Q_Consulta.fieldByName("CODIGO_PRODUTO").asString(), "1001");
  // The product row holds what both orders now reserve.
  EXPECT_DOUBLE_EQ(tela->Q_Consulta.fieldByName("PEDIDO_PESO").asFloat(), 160);
}

// Category 1 with SITUACAO_SINTEGRA 'N' on order 1 makes the detail show the registry group with
// its enable button active.
TEST_P(DetalheEstoqueTest, AnOrderTheRegistryCouldNotConfirmCanBeEnabledFromThisRoadToo) {
  sql("UPDATE NEXOR_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 1, SITUACAO_SINTEGRA = 'N' WHERE SEQUENCIAL_PEDIDO = "
      "1");
  abrePedido(1, [](TF_DigitacaoPedidoDetalhe& d) {
    EXPECT_TRUE(d.gbConsultaSefaz->isVisibleTo(&d));
    EXPECT_TRUE(d.btnHabilitaPedido->isEnabled());
  });
}

TEST_P(DetalheEstoqueTest, TheRefreshAfterTheDetailReadsTheOneOrderAgainWithItsEdit) {
  // Order 2 is of the same day and company: a search from the list's bar would list it too.
  struct Leitura {
    int pedidos = -1;
    double sequencial = 0, peso = 0;
    bool umPedido = false;
  } ultima;
  abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
    nexor::db::Query& lista = *d.MainTable;
    // The form's own afterOpen handler is kept and called first, so wrapping it does not change
    // what the form does on open.
    auto depois = lista.afterOpen;
    lista.afterOpen = [&ultima, &lista, depois](nexor::db::Dataset& m) {
      if (depois) depois(m);
      // umPedido is true only when the list's SQL holds the one-order filter and its parameter is
      // order 1. A refresh that dropped the filter would also list order 2.
      ultima = {m.recordCount(), m.fieldByName("SEQUENCIAL_PEDIDO").asFloat(), m.fieldByName("PESO").asFloat(),
                lista.sql().text().find("PEDIDO.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO") != std::string::npos &&
                    lista.paramByName("SEQUENCIAL_PEDIDO").asFloat() == 1};
    };
    gravaQuantidade(d, 120);
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  EXPECT_TRUE(respostas.done());
  EXPECT_TRUE(ultima.umPedido) << "the refresh keeps the one-order filter";
  EXPECT_EQ(ultima.pedidos, 1);
  EXPECT_EQ(ultima.sequencial, 1);
  EXPECT_DOUBLE_EQ(ultima.peso, 120) << "the refreshed row is the order as saved";
  EXPECT_EQ(valor("SELECT COUNT(*) FROM NEXOR.CLAUSULA_IN WHERE CHAVE = 2").toInteger(), 1);
}

TEST_P(DetalheEstoqueTest, AnOrderSavedBeforeTheDetailFailsIsReadAgainAndTheFailureReported) {
  // The save goes through first, then the script throws as the detail fails. The screen still
  // re-reads, and order 1 shows 120. The product row reserves 150 = 120 + order 2's untouched 30.
  abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
    gravaQuantidade(d, 120);
    throw nexor::db::Error(20001, "ORA-20001: câmara fechada");
  });
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_NE(erros.front().find("câmara fechada"), std::string::npos);
  // The reported failure is cleared once checked, so it is not counted again later.
  erros.clear();
  EXPECT_DOUBLE_EQ(quantidadeDoPedido(1), 120);
  EXPECT_DOUBLE_EQ(tela->Q_Consulta.fieldByName("PEDIDO_PESO").asFloat(), 150);
}

TEST_P(DetalheEstoqueTest, AnOrderTheListDoesNotShowIsRefusedWithTheReason) {
  // Team 9 (code N1) has only user OUTRO, so order 1, placed in that team, fails the team check.
  nativo(
      "INSERT INTO NEXOR_VEN__EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES (9, 'N1', "
      "'Equipe Norte')");
  nativo("INSERT INTO NEXOR_VEN__EQUIPE_VENDA_USUARIO (ID_EQUIPE_VENDA, USERNAME) VALUES (9, 'OUTRO')");
  sql("UPDATE NEXOR_VEN.PEDIDO SET ID_EQUIPE_VENDA = 9 WHERE SEQUENCIAL_PEDIDO = 1");
  // Order 2 has no team and a region the user may not see.
  nativo("UPDATE NEXOR_RH__FUNCIONARIO SET VISUALIZAR_PEDIDOS = 0");
  nativo("DELETE FROM NEXOR_FIN__REGIAO_USUARIO");
  // The detail query is reopened after the changes, and the orders located below come from this
  // fresh read.
  tela->Q_ConsultaDetalhe.close();
  tela->Q_ConsultaDetalhe.open();
  struct Caso {
    int pedido;
    const char* mensagem;
  };
  const Caso casos[] = {
      {1,
       "Este pedido não pode ser exibido. O Funcionário não pertence a Equipe de vendas ou não tem permissão para "
       "visualizar os pedidos da equipe.\nVerifique no cadastro da Equipe de Vendas N1 - Equipe Norte na aba Usuários"},
      {2,
       "Este pedido não pode ser exibido. O Funcionário não tem permissão para visualizar pedidos. Verifique as "
       "permissões no cadastro de Entidade - Funcionário"},
  };
  // Each case queues its warning, clicks, and checks that the whole text was shown and that no
  // detail form was created.
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.pedido);
    ASSERT_TRUE(tela->Q_ConsultaDetalhe.locate("SEQUENCIAL_PEDIDO", Value(caso.pedido)));
    respostas.answer(ModalResult::Ok, MessageKind::Warning, caso.mensagem);
    nexor::ui::runGuarded([&] { tela->B_DetalhePedido->click(); });
    EXPECT_TRUE(respostas.done());
    EXPECT_EQ(respostas.messages().back().text, caso.mensagem) << "the whole text";
    EXPECT_TRUE(tela->findChildren<TF_DigitacaoPedidoDetalhe*>().isEmpty());
  }
  EXPECT_TRUE(erros.empty());
}

TEST_P(DetalheEstoqueTest, AnEmployeeWhoMayNotAlterOrdersIsRefusedBeforeAnyList) {
  // With ALTERAR_PEDIDOS at 0 the button warns before any order list or detail is built. No modal
  // script is queued, so a detail form that opened anyway would break done().
  nativo("UPDATE NEXOR_RH__FUNCIONARIO SET ALTERAR_PEDIDOS = 0");
  ASSERT_TRUE(tela->Q_ConsultaDetalhe.locate("SEQUENCIAL_PEDIDO", Value(1)));
  respostas.answer(ModalResult::Ok, MessageKind::Warning, "O Funcionário não tem permissão para Alterar Pedidos");
  nexor::ui::runGuarded([&] { tela->B_DetalhePedido->click(); });
  EXPECT_TRUE(respostas.done());
  EXPECT_TRUE(tela->findChildren<TF_DigitacaoPedidoDetalhe*>().isEmpty());
}

NEXOR_ON_EACH_ENGINE(DetalheEstoqueTest);

}  // namespace
