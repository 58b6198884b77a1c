// The header fields on the order detail itself, on the order list's fixture: an exit runs on a
// real focus move inside the form, refuses with its message and keeps the focus; a refusal inside
// a chain of handlers stops the whole chain.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <functional>
#include <memory>

#include "framework/U_PesquisaGlobal5.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/scripted.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheSecaoComercial.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "sales/orders/list/pedidos_fixture.h"
#include "support/input.h"

namespace {

using nexor::db::Value;
using nexor::test::activate;
using nexor::test::focus;
using nexor::test::pressKey;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

// Each test opens the order detail from a shown order list, so every exit runs on a real focus
// change inside the form; the fixture adds agent 7's second category and price tables before that
// list is built. TEST_P with NEXOR_ON_EACH_ENGINE repeats each case once per engine.
class DetalheCabecalhoTest : public nexor::test::EmCadaMotor<pedidos_testing::PedidosTest> {
 protected:
  void SetUp() override {
    // Table 10, linked to agent 7 below, is not inserted here, so the base setup must run first to
    // provide it and the order rows these tests open.
    PedidosTest::SetUp();
    // Agent 7's categories: 1 (its default) and 2, inactive. Its tables: 1, 2, and 3, blocked.
    nativo(
        "INSERT INTO NEXOR_VEN__CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA) VALUES "
        "(2, 'Consignação', 0)");
    // DEFAULT is quoted because it is a reserved word in SQL. Category 2 is linked to agent 7 but
    // was inserted with ATIVA 0, which is why the refusal test gets "Categoria não localizada!"
    // for it.
    nativo(
        "INSERT INTO NEXOR_VEN__CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, "
        "CODIGO_REPRESENTANTE, \"DEFAULT\") VALUES (1, 7, 1), (2, 7, 0)");
    // Table 12 carries number '3' and table 14 number '2'; the lookup chain test picks both by
    // number, not by sequence.
    nativo(
        "INSERT INTO NEXOR_VEN__TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, CANCELADO, "
        "CODIGO_EMPRESA) VALUES (12, '3', 'Tabela Bloqueada', 0, 1), (14, '2', 'Tabela Interior', 0, 1)");
    nativo(
        "INSERT INTO NEXOR_VEN__TABELA_PRECO_REPRESENTANTE (SEQUENCIAL_TABELA_PRECO, CODIGO_REPRESENTANTE) "
        "VALUES (10, 7), (12, 7), (14, 7)");
    // One occurrence with situation 'B' is enough to make table 12, number '3', blocked for the
    // agent.
    nativo(
        "INSERT INTO NEXOR_VEN__OCORRENCIA_TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, DATA, SITUACAO) VALUES "
        "(12, 46100, 'B')");
    // The list is created only after every row above exists; the species test creates a new one
    // for the same reason after changing the sales parameters.
    lista = std::make_unique<TF_DigitacaoPedido>();
    lista->show();
  }
  // The list is destroyed before the base teardown, the reverse of the setup order.
  void TearDown() override {
    lista.reset();
    PedidosTest::TearDown();
  }

  // The script runs while the detail of `Pedido` is shown modally and its result closes that
  // detail.
  void abre(int Pedido, std::function<ModalResult(TF_DigitacaoPedidoDetalhe&)> Script) {
    abreDetalhe(*lista, Pedido, std::move(Script));
  }

  // The lookup answers with the row whose `Coluna` holds `Valor`.
  void escolhe(const char* Coluna, Value Valor) {
    // Coluna and Valor are captured by value because the handler runs later, when a lookup form
    // opens. A row found closes the lookup with Ok; no match gives Cancel, so the caller sees an
    // abandoned lookup.
    respostas.modal("F_PesquisaGlobal5", [Coluna, Valor](QWidget& w) {
      auto& p = static_cast<TF_PesquisaGlobal5&>(w);
      return p.Query.locate(Coluna, Valor) ? ModalResult::Ok : ModalResult::Cancel;
    });
  }

  // The user types agent 700 and customer 800 into a new order and leaves the customer field for
  // `Depois` (the payment condition unless told).
  void digitaAgenteECliente(TF_DigitacaoPedidoDetalhe& d, QWidget* Depois = nullptr) {
    // The values go straight into the list's record, and only the focus moves fire the exits:
    // leaving DBEdit1 runs the agent's exit, leaving DBEdit4 the customer's.
    activate(d);
    focus(*d.DBEdit1);
    lista->MainTable.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setValue(Value(700));
    focus(*d.DBEdit4);
    lista->MainTable.fieldByName("CODIGO_ENTIDADE_CLIENTE").setValue(Value(800));
    focus(Depois ? *Depois : *d.DBEdit6);
  }

  // What the user types into a field that has the focus.
  static void digita(QLineEdit& Campo, const QString& Texto) {
    // Select all and one backspace empty the field, then each character is pressed on its own so
    // the field sees the same key events a user makes.
    Campo.selectAll();
    pressKey(Campo, Qt::Key_Backspace, "\b");
    for (QChar c : Texto) pressKey(Campo, 0, QString(c));
  }

  // A new order on the list's record.
  void novo(std::function<void(TF_DigitacaoPedidoDetalhe&)> Script) {
    // The detail takes the list's context and the list as parent. The modal handler cancels the
    // list's record after the script, so no half-typed order is left for the next test; the
    // capture by reference holds because the modal runs inside NovoRegistro, before novo returns.
    auto d = std::make_unique<TF_DigitacaoPedidoDetalhe>(lista->Contexto, lista.get());
    respostas.modal("F_DigitacaoPedidoDetalhe", [&](QWidget& w) {
      Script(static_cast<TF_DigitacaoPedidoDetalhe&>(w));
      lista->MainTable.cancel();
      return ModalResult::Cancel;
    });
    // The bool from runGuarded is ignored here; the checks made inside the script are what the
    // tests rely on.
    nexor::ui::runGuarded([&] { d->NovoRegistro(lista->MainTable); });
  }

  // Customer 500 (entity 800) with exactly one of each term: agent 7's category and table, its
  // situation's one condition, the agent's one species; its region and postal data complete.
  void clienteCompleto() {
    // Every entity becomes active with its fantasy name equal to its name, so the agent's name
    // shows as "Agente Sete".
    nativo("UPDATE NEXOR_VEN__ENTIDADE SET ATIVA = 1, FANTASIA = NOME");
    // Every customer gets region 40 and a postal code that the next rows map to city 1.
    nativo("UPDATE NEXOR_FIN__CLIENTE SET SEQUENCIAL_REGIAO_VENDA = 40, CEP = '13010-000'");
    nativo(
        "INSERT INTO NEXOR_FIN__CIDADE (ID_CIDADE, CODIGO, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) VALUES "
        "(1, 1, 'Campinas', 'SP', 3509502)");
    nativo("INSERT INTO NEXOR_FIN__CEP (CEP, CODIGO_CIDADE) VALUES ('13010-000', 1)");
    // Agent 7 and user 'VENDAS' both cover region 40, so the region checks on the agent and the
    // customer pass.
    nativo(
        "INSERT INTO NEXOR_FIN__REGIAO_REPRESENTANTE (CODIGO_REPRESENTANTE, SEQUENCIAL_REGIAO_VENDA) VALUES (7, 40)");
    nativo("INSERT INTO NEXOR_FIN__REGIAO_USUARIO (USUARIO, SEQUENCIAL_REGIAO_VENDA) VALUES ('VENDAS', 40)");
    // Customers 500 and 600 are both agent 7's, which lets a test switch between them.
    nativo(
        "INSERT INTO NEXOR_FIN__CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) VALUES (500, 7), "
        "(600, 7)");
    // Table 10 is made usable, and the delete removes the links to tables 12 and 14 from SetUp as
    // well, leaving the agent exactly one table.
    nativo("UPDATE NEXOR_VEN__TABELA_PRECO SET CANCELADO = 0, TIPO_PRECO = 'UN' WHERE SEQUENCIAL_TABELA_PRECO = 10");
    nativo("DELETE FROM NEXOR_VEN__TABELA_PRECO_REPRESENTANTE WHERE SEQUENCIAL_TABELA_PRECO <> 10");
    // Condition 20, the situation's principal and only one, has a single instalment at 28 days;
    // the header then shows code "28".
    nativo(
        "INSERT INTO NEXOR_FIN__CONDICAO_SITUACAO (SEQUENCIAL_SITUACAO_CLIENTE, SEQUENCIAL_CONDICAO_PAGAMENTO, "
        "PRINCIPAL) VALUES (1, 20, 1)");
    nativo(
        "INSERT INTO NEXOR_VEN__PARCELA_CONDICAO (SEQUENCIAL_CONDICAO_PAGAMENTO, NUMERO_PARCELA, DIAS) VALUES "
        "(20, 1, 28)");
  }

  // Sections 1 and 3; customer 500 buys under section 3 only, at table 10.
  void secaoRedes() {
    // Section 1 exists but has no row for customer 500, so choosing it is refused; section 3
    // carries table 10.
    nativo("INSERT INTO NEXOR_VEN__SECAO_COMERCIAL (ID_SECAO_COMERCIAL, DESCRICAO) VALUES (1, 'Varejo'), (3, 'Redes')");
    nativo(
        "INSERT INTO NEXOR_VEN__SECAO_COMERCIAL_CLIENTE (ID_SECAO_COMERCIAL, CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO) "
        "VALUES (3, 500, 10)");
  }

  // Owned by the fixture and released in TearDown; one test replaces it with a new list.
  std::unique_ptr<TF_DigitacaoPedido> lista;
};

TEST_P(DetalheCabecalhoTest, ACompleteCustomerFillsTheHeaderAndOpensTheItemEntry) {
  clienteCompleto();
  bool visto = false;
  novo([&](TF_DigitacaoPedidoDetalhe& d) {
    visto = true;
    activate(d);
    focus(*d.DBEdit1);
    lista->MainTable.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setValue(Value(700));
    focus(*d.DBEdit4);
    // The agent's exit already ran when the focus left DBEdit1.
    EXPECT_TRUE(d.Agente_OK);
    EXPECT_EQ(d.Texto("DBNomeRepresentante"), "Agente Sete");
    lista->MainTable.fieldByName("CODIGO_ENTIDADE_CLIENTE").setValue(Value(800));
    // The complete header is stored and the first item's form opens.
    bool itemAberto = false;
    // The item form's answer is registered before the focus move that completes the header,
    // because that form opens during the move.
    respostas.modal("F_DigitacaoPedidoDetalheProduto", [&](QWidget& w) {
      auto& f = static_cast<TF_DigitacaoPedidoDetalheProduto&>(w);
      itemAberto = f.MainTable->state() == nexor::db::DatasetState::Insert;
      f.MainTable->cancel();
      return ModalResult::Cancel;
    });
    focus(*d.DBEdit6);
    EXPECT_TRUE(itemAberto);
    // After the header is stored, the detail's record is back in edit rather than insert.
    EXPECT_EQ(d.MainTable->state(), nexor::db::DatasetState::Edit);
    EXPECT_FALSE(d.CabecalhoPedido.Campo("SEQUENCIAL_PEDIDO").isNull());
    EXPECT_EQ(d.CabecalhoPedido.Campo("CODIGO_CLIENTE").toFloat(), 500);
    EXPECT_EQ(d.CabecalhoPedido.Campo("SEQUENCIAL_REGIAO_VENDA").toFloat(), 40);
    EXPECT_EQ(d.CabecalhoPedido.Campo("SEQUENCIAL_CATEGORIA_PEDIDO").toFloat(), 1);
    EXPECT_EQ(d.CabecalhoPedido.Campo("NUMERO_TABELA").toText(), "1");
    EXPECT_EQ(d.CabecalhoPedido.Campo("CODIGO_CONDICAO_PAGAMENTO").toText(), "28");
    EXPECT_EQ(d.CabecalhoPedido.Campo("ID_ESPECIE_COBRANCA").toFloat(), 30);
    // One table, one condition: both locked.
    EXPECT_FALSE(d.DBEdit5->isEnabled());
    EXPECT_FALSE(d.DBEdit6->isEnabled());
    EXPECT_TRUE(d.inseriu);
  });
  EXPECT_TRUE(visto);
}

TEST_P(DetalheCabecalhoTest, ANewCustomerBringsItsFreightItsCreditFiguresAndItsNetwork) {
  clienteCompleto();
  nativo(
      "INSERT INTO NEXOR_FIS__MODALIDADE_FRETE_NFE (CODIGO_MODALIDADE_FRETE, DESCRICAO) VALUES ('0', 'Emitente'), "
      "('1', 'Destinatário'), ('9', 'Sem frete')");
  // Customer 500 is a branch of a network and has a freight of its own; customer 600 a small limit.
  nativo(
      "UPDATE NEXOR_FIN__CLIENTE SET CODIGO_MODALIDADE_FRETE = '0', COBRAR_FRETE_VENDA = 1, LIMITE_PEDIDO = 5000, "
      "CGC_MATRIZ = '12345678000100' WHERE CODIGO_CLIENTE = 500");
  nativo("UPDATE NEXOR_FIN__CLIENTE SET LIMITE_PEDIDO = 100 WHERE CODIGO_CLIENTE = 600");
  nativo("INSERT INTO NEXOR_FIN__CREDITO_CLIENTE (CODIGO_CLIENTE, LIMITE_CREDITO) VALUES (500, 1234.5), (600, 10)");
  bool visto = false;
  novo([&](TF_DigitacaoPedidoDetalhe& d) {
    visto = true;
    nexor::db::Query& m = lista->MainTable;
    // Before any customer, a new order's freight mode is '1'.
    EXPECT_EQ(m.fieldByName("CODIGO_MODALIDADE_FRETE").asString(), "1");
    // The figures of customer 600 are open when the user settles for customer 500.
    m.fieldByName("CODIGO_ENTIDADE_CLIENTE").setValue(Value(801));
    d.AtualizaCreditoCliente();
    EXPECT_EQ(d.dbLimiteCreditoC->text(), "10,00");
    // The flag is raised by hand; choosing customer 500 must lower it, as checked below.
    d.vExecutouAtualizacaoLimiteCredCliente = true;
    // Clearing the customer lets the typed sequence start from an empty header.
    m.fieldByName("CODIGO_ENTIDADE_CLIENTE").clear();
    respostas.modal("F_DigitacaoPedidoDetalheProduto", [&](QWidget& w) {
      static_cast<TF_DigitacaoPedidoDetalheProduto&>(w).MainTable->cancel();
      return ModalResult::Cancel;
    });
    digitaAgenteECliente(d);
    EXPECT_TRUE(d.inseriu);
    EXPECT_EQ(m.fieldByName("CODIGO_MODALIDADE_FRETE").asString(), "0");
    EXPECT_EQ(m.fieldByName("COBRAR_FRETE_VENDA").asInteger(), 1);
    EXPECT_FALSE(d.vExecutouAtualizacaoLimiteCredCliente);
    // Customer 500's credit of 1234.5 shows with a dot for thousands and a comma for decimals; the
    // R figure is shown and the C figure hidden.
    EXPECT_EQ(d.dbLimiteCreditoR->text(), "1.234,50");
    EXPECT_TRUE(d.dbLimiteCreditoR->isVisibleTo(&d));
    EXPECT_FALSE(d.dbLimiteCreditoC->isVisibleTo(&d));
    // The customer has a head office document, so the network distribution box is enabled.
    EXPECT_TRUE(d.ckbDistribuicaoRede->isEnabled());
    // The first item is checked against customer 500's limit, not 600's.
    EXPECT_FALSE(d.UltrapassouLimitePedido(4000));
    EXPECT_TRUE(d.UltrapassouLimitePedido(6000));
  });
  EXPECT_TRUE(visto);
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

TEST_P(DetalheCabecalhoTest, CategoryAndConditionExitsBringTheirItemRulesRegistryCheckAndCreditFigures) {
  cadastroGravacao();
  // Category 3 asks for the auxiliary quantity, keeps to the stock quota and is not checked at
  // the registry; condition 35 is a second one of the customer's situation.
  nativo(
      "INSERT INTO NEXOR_VEN__CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, "
      "INFORMAR_QTDE_AUX_MOV_ESTOQUE, UTILIZA_COTA_ESTOQUE, CONSULTA_SIT_CLIENTE_SEFAZ) VALUES "
      "(3, 'Venda com cota', 1, 1, 1, 0)");
  nativo(
      "INSERT INTO NEXOR_VEN__CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_REPRESENTANTE, "
      "\"DEFAULT\") VALUES (3, 7, 0)");
  nativo(
      "INSERT INTO NEXOR_VEN__CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, "
      "DESCRICAO) VALUES (21, 35, '35 dias')");
  nativo(
      "INSERT INTO NEXOR_FIN__CONDICAO_SITUACAO (SEQUENCIAL_SITUACAO_CLIENTE, SEQUENCIAL_CONDICAO_PAGAMENTO, "
      "PRINCIPAL) VALUES (1, 21, 0)");
  nativo(
      "INSERT INTO NEXOR_VEN__PARCELA_CONDICAO (SEQUENCIAL_CONDICAO_PAGAMENTO, NUMERO_PARCELA, DIAS) VALUES (21, 1, "
      "35)");
  nativo("INSERT INTO NEXOR_FIN__CREDITO_CLIENTE (CODIGO_CLIENTE, LIMITE_CREDITO) VALUES (500, 1000)");
  // The list's search runs before order 101 is opened, as in the derived-order test after its own
  // inserts.
  lista->B_LocalizaClick(lista.get());
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    activate(d);
    EXPECT_EQ(d.dbLimiteCreditoC->text(), "1.000,00");
    EXPECT_TRUE(d.gbConsultaSefaz->isVisibleTo(&d));
    struct Caso {
      int categoria;
      double limite;
      const char* figura;
      int auxiliar;
      bool cota, registro;
    };
    // Each case changes the credit before the exit, so the figure shown proves the exit read it
    // again: 2000 gives "2.000,00" under category 3 and 3000 gives "3.000,00" under category 1,
    // whose rules are the reverse.
    for (const Caso& c : {Caso{3, 2000, "2.000,00", 1, true, false}, Caso{1, 3000, "3.000,00", 0, false, true}}) {
      // The figures changed behind the form: the exit reads them again.
      nativo("UPDATE NEXOR_FIN__CREDITO_CLIENTE SET LIMITE_CREDITO = " + std::to_string(c.limite));
      focus(*d.DBEdit3);
      lista->MainTable.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setValue(Value(c.categoria));
      focus(*d.DBOrdemCarregamento);
      EXPECT_TRUE(d.Categoria_OK) << c.categoria;
      EXPECT_EQ(d.vExigeInfQtdeAuxiliar, c.auxiliar) << c.categoria;
      EXPECT_EQ(d.vValidarCotaEstoqueComercial, c.cota) << c.categoria;
      EXPECT_EQ(d.gbConsultaSefaz->isVisibleTo(&d), c.registro) << c.categoria;
      EXPECT_EQ(d.dbLimiteCreditoC->text(), c.figura) << c.categoria;
    }
    nativo("UPDATE NEXOR_FIN__CREDITO_CLIENTE SET LIMITE_CREDITO = 4000");
    // The condition field is enabled by hand so the focus can enter it and its exit runs on
    // leaving.
    d.DBEdit6->setEnabled(true);
    focus(*d.DBEdit6);
    lista->MainTable.fieldByName("CODIGO_CONDICAO_PAGAMENTO").setValue(Value("35"));
    focus(*d.DBOrdemCarregamento);
    EXPECT_TRUE(d.CondicaoPagamento_OK);
    EXPECT_EQ(d.dbLimiteCreditoC->text(), "4.000,00");
    // Condition 35 is one of the customer's situation, so its exit shows no message.
    EXPECT_TRUE(respostas.messages().empty());
    // Cancel drops what was typed and edit puts the record back into edit before the detail
    // closes.
    lista->MainTable.cancel();
    lista->MainTable.edit();
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

TEST_P(DetalheCabecalhoTest, ASectionNotTheCustomersIsRefusedAndTheRightOneThenTaken) {
  clienteCompleto();
  secaoRedes();
  bool visto = false;
  novo([&](TF_DigitacaoPedidoDetalhe& d) {
    visto = true;
    // The customer field is left for DBEdit9, the section field, which only shows when sections
    // exist.
    digitaAgenteECliente(d, d.DBEdit9);
    ASSERT_TRUE(d.Panel_Secao->isVisible());
    lista->MainTable.fieldByName("ID_SECAO_COMERCIAL").setValue(Value(1));
    // The reply is registered for the one warning the refused section must raise.
    respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_SecaoComercialNaoEncontrada);
    focus(*d.DBEdit3);
    EXPECT_EQ(respostas.messages().size(), 1u);
    // The refusal keeps the focus on the section field and leaves the table empty, since the
    // section is what brings the table.
    EXPECT_EQ(QApplication::focusWidget(), d.DBEdit9);
    EXPECT_FALSE(d.Secao_OK);
    EXPECT_TRUE(d.CabecalhoPedido.Campo("NUMERO_TABELA").isNull());

    lista->MainTable.fieldByName("ID_SECAO_COMERCIAL").setValue(Value(3));
    focus(*d.DBEdit3);
    EXPECT_TRUE(d.Secao_OK);
    EXPECT_EQ(d.CabecalhoPedido.Campo("DESCRICAO_SECAO_COMERCIAL").toText(), "Redes");
    // Section 3's row carries table 10, whose number is "1".
    EXPECT_EQ(d.CabecalhoPedido.Campo("NUMERO_TABELA").toText(), "1");
  });
  EXPECT_TRUE(visto);
}

TEST_P(DetalheCabecalhoTest, TheCustomersCreditShowsAsSoonAsItsFieldIsLeftThoughTheHeaderIsIncomplete) {
  clienteCompleto();
  nativo("INSERT INTO NEXOR_FIN__CREDITO_CLIENTE (CODIGO_CLIENTE, LIMITE_CREDITO) VALUES (500, 1234.5)");
  // The section the customer must still be given keeps the header from being stored.
  secaoRedes();
  bool visto = false;
  novo([&](TF_DigitacaoPedidoDetalhe& d) {
    visto = true;
    EXPECT_EQ(d.dbLimiteCreditoC->text(), "");
    digitaAgenteECliente(d);
    EXPECT_FALSE(d.Secao_OK);
    // Still in insert: the missing section kept the header from being stored, yet the credit is
    // already shown.
    EXPECT_EQ(d.MainTable->state(), nexor::db::DatasetState::Insert);
    EXPECT_EQ(d.dbLimiteCreditoC->text(), "1.234,50");
  });
  EXPECT_TRUE(visto);
}

TEST_P(DetalheCabecalhoTest, AnInactiveCustomerStopsTheChainBeforeTheItemEntry) {
  clienteCompleto();
  nativo("UPDATE NEXOR_VEN__ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 80");
  novo([&](TF_DigitacaoPedidoDetalhe& d) {
    activate(d);
    focus(*d.DBEdit1);
    lista->MainTable.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setValue(Value(700));
    focus(*d.DBEdit4);
    lista->MainTable.fieldByName("CODIGO_ENTIDADE_CLIENTE").setValue(Value(800));
    respostas.answer(ModalResult::Ok, MessageKind::Error, "Esse Cliente encontra-se inativado");
    focus(*d.DBEdit6);
    // The inactive customer's refusal sends the focus back to the customer field, and the chain
    // stops before the header is stored.
    EXPECT_EQ(d.activeControl(), d.DBEdit4);
    EXPECT_FALSE(d.inseriu);
  });
}

TEST_P(DetalheCabecalhoTest, ExitRefusesOnARealFocusMoveAndKeepsTheFocus) {
  bool visto = false;
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    visto = true;
    activate(d);
    focus(*d.DBEdit3);
    lista->MainTable.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setValue(Value(2));
    respostas.answer(ModalResult::Ok, MessageKind::Warning, "Categoria não localizada!");
    // The order has items, so its price table is locked: the focus goes to a field that stays open.
    focus(*d.DBOrdemCarregamento);
    EXPECT_EQ(d.activeControl(), d.DBEdit3);
    EXPECT_EQ(QApplication::focusWidget(), d.DBEdit3);
    EXPECT_FALSE(d.Categoria_OK);
    EXPECT_EQ(respostas.messages().size(), 1u);
    // The message box took the focus and gave it back: no second exit, no second message.
    focus(*d.DBEdit3);
    EXPECT_EQ(respostas.messages().size(), 1u);

    // The agent's own category passes and the focus moves on.
    lista->MainTable.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setValue(Value(1));
    lista->MainTable.fieldByName("OBS_CONT").setValue(Value("filial 2"));
    focus(*d.DBOrdemCarregamento);
    // With the agent's own category the exit passes and the focus reaches the field it was sent
    // to.
    EXPECT_EQ(d.activeControl(), d.DBOrdemCarregamento);
    EXPECT_TRUE(d.Categoria_OK);
    EXPECT_EQ(d.Texto("DBDescricaoCategoria"), "Venda");
    lista->MainTable.fieldByName("OBS_CONT").clear();
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(visto);
}

TEST_P(DetalheCabecalhoTest, ARefusalInsideALookupChainStopsTheChain) {
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    activate(d);
    focus(*d.DBEdit5);
    // Lookup, then the table's exit: the exit refuses, and nothing after it runs.
    escolhe("Número", Value("3"));
    respostas.answer(ModalResult::Ok, MessageKind::Warning, "Tabela Bloqueada");
    // The button runs the lookup and then the table's exit; the exit's refusal makes runGuarded
    // return false, and the number chosen stays in the field.
    EXPECT_FALSE(nexor::ui::runGuarded([&] { d.B_TabelaPreco->click(); }));
    EXPECT_FALSE(d.TabelaPreco_OK);
    EXPECT_EQ(d.Texto("DBEdit5"), "3");
    EXPECT_EQ(respostas.messages().size(), 1u);

    escolhe("Número", Value("2"));
    // Calling the click handler directly runs the same chain; table '2' is table 14, "Tabela
    // Interior".
    EXPECT_TRUE(nexor::ui::runGuarded([&] { d.B_TabelaPrecoClick(d.B_TabelaPreco); }));
    EXPECT_TRUE(d.TabelaPreco_OK);
    EXPECT_EQ(d.Texto("DBDescricaoTabela"), "Tabela Interior");
    lista->MainTable.cancel();
    lista->MainTable.edit();
    return ModalResult::Cancel;
  });
}

TEST_P(DetalheCabecalhoTest, F3OpensTheRemittanceLookupEvenWithItsButtonDisabled) {
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    d.PageControl1->setPageVisible(d.tabRemessaContaOrdem, true);
    d.PageControl1->setActivePage(d.tabRemessaContaOrdem);
    activate(d);
    focus(*d.DBEdit15);
    // The remittance button is disabled, yet F3 on DBEdit15 still opens the lookup once.
    d.SpeedButton4->setEnabled(false);
    int aberturas = 0;
    respostas.modal("F_PesquisaGlobal5", [&](QWidget&) {
      ++aberturas;
      return ModalResult::Cancel;
    });
    pressKey(*d.DBEdit15, Qt::Key_F3);
    EXPECT_EQ(aberturas, 1);
    // The port's lookup keeps to its button.
    d.PageControl1->setPageVisible(d.Tab_Exp, true);
    d.PageControl1->setActivePage(d.Tab_Exp);
    focus(*d.DBEdit14);
    d.b_porto->setEnabled(false);
    // With b_porto disabled, F3 on DBEdit14 opens nothing, so the count stays 1.
    pressKey(*d.DBEdit14, Qt::Key_F3);
    EXPECT_EQ(aberturas, 1);
    return ModalResult::Cancel;
  });
}

TEST_P(DetalheCabecalhoTest, DeliveryPlaceOwnAddressOrAnotherPlace) {
  // Customer 500 gets two delivery places; place 2 is the one whose labels the test reads.
  nativo(
      "INSERT INTO NEXOR_FIN__LOCAL_ENTREGA (CODIGO_CLIENTE, SEQUENCIAL_LOCAL_ENTREGA, ENDERECO, NUMERO, BAIRRO, "
      "CIDADE, CEP, UF) VALUES (500, 1, 'Rua A', '10', 'Centro', 'Campinas', '13010-000', 'SP'), "
      "(500, 2, 'Rua B', '20', 'Vila Nova', 'Santos', '11010-000', 'SP')");
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    // An order without a place of its own: the customer's address, no place's labels.
    EXPECT_TRUE(d.check_enderecoprincipal->isChecked());
    EXPECT_FALSE(d.check_outro->isEnabled());
    EXPECT_FALSE(d.B_Local_Entrega->isEnabled());
    EXPECT_TRUE(d.lblBairroLocal->text().isEmpty());

    // Unchecking the own address checks the other place and enables its lookup button.
    d.check_enderecoprincipal->click();
    EXPECT_TRUE(d.check_outro->isChecked());
    EXPECT_TRUE(d.B_Local_Entrega->isEnabled());
    escolhe("Local", Value(2));
    EXPECT_TRUE(nexor::ui::runGuarded([&] { d.B_Local_Entrega->click(); }));
    EXPECT_EQ(lista->MainTable.fieldByName("SEQUENCIAL_LOCAL_ENTREGA").asFloat(), 2);
    EXPECT_EQ(d.lblBairroLocal->text(), "Bairro: Vila Nova");
    EXPECT_EQ(d.lblCidadeLocal->text(), "Cidade: Santos");
    EXPECT_EQ(d.lblUfLocal->text(), "UF: SP");
    // The place's description joins address, number, district, city and state: "Rua B, 20 - Vila
    // Nova - Santos/SP".
    EXPECT_EQ(d.Q_LocalEntrega().fieldByName("DESCRICAO_LOCAL_ENTREGA").asString(),
              "Rua B, 20 - Vila Nova - Santos/SP");

    // Back to the own address: the place goes, and so do its labels.
    d.check_outro->click();
    EXPECT_TRUE(d.check_enderecoprincipal->isChecked());
    EXPECT_TRUE(lista->MainTable.fieldByName("SEQUENCIAL_LOCAL_ENTREGA").isNull());
    EXPECT_TRUE(d.lblBairroLocal->text().isEmpty());
    lista->MainTable.cancel();
    lista->MainTable.edit();
    return ModalResult::Cancel;
  });
}

TEST_P(DetalheCabecalhoTest, AnIncompleteHeaderSendsTheFocusToItsFirstMissingFieldAndEscGoesBackToTheAgent) {
  clienteCompleto();
  // Without a category of the agent's, the customer brings every term but the category.
  nativo("DELETE FROM NEXOR_VEN__CATEGORIA_PEDIDO_REPRESENTANTE");
  novo([&](TF_DigitacaoPedidoDetalhe& d) {
    activate(d);
    focus(*d.DBEdit1);
    lista->MainTable.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setValue(Value(700));
    // Tab goes from the agent to the customer, not to the texts beside them.
    d.selectNext(true);
    QApplication::processEvents();
    EXPECT_EQ(d.activeControl(), d.DBEdit4);
    lista->MainTable.fieldByName("CODIGO_ENTIDADE_CLIENTE").setValue(Value(800));
    focus(*d.DBEdit6);
    EXPECT_TRUE(d.Cliente_OK);
    EXPECT_FALSE(d.Categoria_OK);
    // The incomplete header sends the focus to the category, its first missing field, without any
    // message.
    EXPECT_EQ(d.activeControl(), d.DBEdit3);
    EXPECT_EQ(QApplication::focusWidget(), d.DBEdit3);
    EXPECT_FALSE(d.inseriu);
    EXPECT_TRUE(respostas.messages().empty());

    focus(*d.DBEdit4);
    // Escape in the customer field sends the focus back to the agent field.
    pressKey(*d.DBEdit4, Qt::Key_Escape);
    EXPECT_EQ(d.activeControl(), d.DBEdit1);
  });
}

TEST_P(DetalheCabecalhoTest, TheSpeciesTheCompanySearchesIsProposedAndLocked) {
  clienteCompleto();
  // Customer 500 has no species of its own; its invoiced order 107 was charged by species 30.
  nativo(
      "UPDATE NEXOR_VEN__PARAMETROS SET BUSCA_ESPECIE_COBRANCA_VENDA = 1, ID_ESPECIE_COBRANCA_PADRAO = 31 WHERE "
      "CODIGO_EMPRESA = 1");
  // The list reads the sales parameters when it is created.
  lista = std::make_unique<TF_DigitacaoPedido>();
  lista->show();
  novo([&](TF_DigitacaoPedidoDetalhe& d) {
    digitaAgenteECliente(d);
    // Species 30 comes from the customer's invoiced order 107, not from the default 31 in the
    // parameters.
    EXPECT_EQ(d.CabecalhoPedido.Campo("ID_ESPECIE_COBRANCA").toFloat(), 30);
    EXPECT_EQ(d.CabecalhoPedido.Campo("DESCRICAO_ESPECIE_COBRANCA").toText(), "Boleto");
    EXPECT_TRUE(d.DBEdit11->isReadOnly() || !d.DBEdit11->isEnabled());
    EXPECT_FALSE(d.B_EspecieCobranca->isEnabled());
    EXPECT_TRUE(respostas.messages().empty());
  });
}

TEST_P(DetalheCabecalhoTest, AMixTableWaitsForTheExpectedQuantityBeforeTheItemEntry) {
  clienteCompleto();
  // Every table is turned into a mix table, table 10 included.
  nativo("UPDATE NEXOR_VEN__TABELA_PRECO SET TIPO_QTDE_NEGOCIADA = 'P', VARIACAO_UNIDADE_VENDIDA = 1");
  novo([&](TF_DigitacaoPedidoDetalhe& d) {
    EXPECT_FALSE(d.gbQtdeNegociadaMixProduto->isVisibleTo(&d));
    digitaAgenteECliente(d);
    // The table is a mix table: the header is complete but for the expected quantity.
    EXPECT_TRUE(d.TabelaPreco_OK);
    EXPECT_TRUE(d.gbQtdeNegociadaMixProduto->isVisibleTo(&d));
    EXPECT_FALSE(d.QuantidadePrevista_OK);
    EXPECT_FALSE(d.inseriu);
    // The header waits on the expected quantity, so the focus goes to that field and nothing is
    // stored.
    EXPECT_EQ(d.activeControl(), d.edtQuantidadePrevista);

    // A quantity of 0 is not accepted: the header stays unstored.
    digita(*d.edtQuantidadePrevista, "0");
    focus(*d.DBEdit3);
    EXPECT_FALSE(d.QuantidadePrevista_OK);
    EXPECT_FALSE(d.inseriu);
    focus(*d.edtQuantidadePrevista);
    digita(*d.edtQuantidadePrevista, "100");
    // Now the header is complete: it is stored and the first item's form opens.
    bool itemAberto = false;
    respostas.modal("F_DigitacaoPedidoDetalheProduto", [&](QWidget& w) {
      auto& f = static_cast<TF_DigitacaoPedidoDetalheProduto&>(w);
      itemAberto = f.MainTable->state() == nexor::db::DatasetState::Insert;
      f.MainTable->cancel();
      return ModalResult::Cancel;
    });
    focus(*d.DBEdit3);
    EXPECT_TRUE(itemAberto);
    EXPECT_TRUE(d.QuantidadePrevista_OK);
    // The accepted 100 becomes the remaining quantity of the mix.
    EXPECT_EQ(lista->MainTable.fieldByName("RESTANTE_MIX_PRODUTO").asFloat(), 100);
    EXPECT_TRUE(d.inseriu);
  });
}

TEST_P(DetalheCabecalhoTest, ADerivedOrderLocksItsCategoryAndWritesTheCustomerOrderNumberAtOnceUntilItsInvoiceIsOut) {
  // Order 101 was derived from 109 by the distribution.
  nativo("UPDATE NEXOR_VEN__PEDIDO SET SEQUENCIAL_PEDIDO_ORIGEM = 109 WHERE SEQUENCIAL_PEDIDO = 101");
  struct Caso {
    const char* nome;
    bool autorizada;
    const char* numero;
  };
  // The first case has no invoice; the second inserts invoice 50 for order 101 with an electronic
  // note in situation 'A'.
  for (const Caso& c : {Caso{"invoice not out", false, "007A"}, Caso{"invoice authorised", true, "008B"}}) {
    if (c.autorizada) {
      nativo("INSERT INTO NEXOR_MAT__NOTA_SAIDA (SEQUENCIAL_NOTA, SEQUENCIAL_PEDIDO, SITUACAO) VALUES (50, 101, 'I')");
      nativo(
          "INSERT INTO NEXOR_NFE__NOTA_FISCAL (ID_NOTA_FISCAL, SEQUENCIAL_NOTA, TIPO_DOCUMENTO, SITUACAO) VALUES "
          "(1, 50, 1, 'A')");
    }
    // The list is searched again so that order 101 is read with the rows inserted for this case.
    lista->B_LocalizaClick(lista.get());
    abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
      // A derived order keeps its category and price release closed in both cases.
      EXPECT_FALSE(d.DBEdit3->isEnabled()) << c.nome;
      EXPECT_FALSE(d.btnLiberarPrecoVenda->isEnabled()) << c.nome;
      activate(d);
      d.PageControl1->setActivePage(d.Tab_LocalEntrega);
      focus(*d.DBPedidoCliente);
      digita(*d.DBPedidoCliente, c.numero);
      focus(*d.DBOrdemCarregamento);
      // The number is read straight from the table; a missing row gives an empty text.
      const auto r = sql("SELECT PEDIDO_CLIENTE FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101");
      const std::string gravado = r.rows.empty() ? std::string() : r.rows[0][0].toText();
      // The customer's order number is written at once only while no authorised invoice exists.
      EXPECT_EQ(gravado == c.numero, !c.autorizada) << c.nome << ": " << gravado;
      // A Cancel of the header shows what the order holds: the number written, or the old one.
      lista->MainTable.cancel();
      EXPECT_EQ(lista->MainTable.fieldByName("PEDIDO_CLIENTE").asString(), gravado) << c.nome;
      lista->MainTable.edit();
      return ModalResult::Cancel;
    });
  }
}

// Leaving the species field passes its exit and sends the focus on to CheckBox1, the delivery
// date's box.
TEST_P(DetalheCabecalhoTest, FromTheSpeciesTheUserGoesOnToTheDeliveryDate) {
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    activate(d);
    focus(*d.DBEdit11);
    lista->MainTable.fieldByName("OBS_CONT").setValue(Value("filial 3"));
    focus(*d.DBOrdemCarregamento);
    EXPECT_TRUE(d.EspeciePagamento_OK);
    EXPECT_EQ(d.activeControl(), d.CheckBox1);
    EXPECT_EQ(QApplication::focusWidget(), d.CheckBox1);
    lista->MainTable.cancel();
    lista->MainTable.edit();
    return ModalResult::Cancel;
  });
}

// Instantiates every test of this fixture once per database engine.
NEXOR_ON_EACH_ENGINE(DetalheCabecalhoTest);

}  // namespace
