// The items of the order detail and the item form, offscreen, every question scripted.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "core/U_FuncoesGlobais.h"
#include "platform/ui/components.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/scripted.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "sales/orders/items/itens_fixture.h"
#include "sales/orders/list/U_DigitacaoPedido.h"

namespace {

using nexor::db::DatasetState;
using nexor::db::Value;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

// Re-reads the list's sales parameters and orders after a test changed them.
void releParametros(TF_DigitacaoPedido& lista) {
  // The parameters are closed and opened again so the rows that tests rewrite with nativo are read
  // afresh. The orders are refreshed only after that, so the list reads them under the new
  // parameters.
  lista.Contexto.Q_Parametros->close();
  lista.Contexto.Q_Parametros->open();
  lista.AtualizaPedidos();
}

// Each TEST_P runs once per engine, as instantiated by NEXOR_ON_EACH_ENGINE at the end. The
// fixture owns the order list `lista`, and every detail form in these tests is opened from it.
class ItensTelaTest : public nexor::test::EmCadaMotor<itens_testing::ItensTest> {
 protected:
  // A date `dias` days from today, bound as a DATE on either engine.
  nexor::db::Bind dia(const char* nome, int dias) const {
    // The Bind carries FieldType::DateTime explicitly, so each engine gets a date and not a
    // number. hoje() + dias moves by whole days: dia("DE", -20) is twenty days before today.
    return {nome, Value(nexor::db::DateTime{hoje() + dias}), nexor::db::FieldType::DateTime};
  }
  void SetUp() override {
    // The base fixture runs first, so the orders, items and tables it writes exist before the
    // statements below change them.
    ItensTest::SetUp();
    // Order 101 sells to a store network: its item has a distribution row and an export line.
    nativo("UPDATE NEXOR_VEN__PEDIDO SET DISTRIBUICAO_REDE = 1 WHERE SEQUENCIAL_PEDIDO = 101");
    // Table 10 keeps its prices: a new item is priced at its product's exit.
    nativo("INSERT INTO NEXOR_VEN__TIPO_TABELA (ID_TIPO_TABELA, PERMITIR_ALTERAR_PRECO) VALUES (1, 0)");
    // Table 10 is pointed at type 1 only after that type row has been inserted.
    nativo("UPDATE NEXOR_VEN__TABELA_PRECO SET ID_TIPO_TABELA = 1 WHERE SEQUENCIAL_TABELA_PRECO = 10");
    // Row 900 gives item 1 the stores 500 and 600. A new item of the order copies them: the save
    // test reads CODIGO_CLIENTE_2 = 600 back from the new item's row.
    nativo(
        "INSERT INTO NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO, "
        "CODIGO_CLIENTE_1, CODIGO_CLIENTE_2) VALUES (900, 1, 500, 600)");
    // Item 1's export line. The delete test expects it to go with the item.
    nativo(
        "INSERT INTO NEXOR_VEN__ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM_PEDIDO, "
        "NUMERO_RE) VALUES (1, 1, 'RE-1')");
    // Order 1003 sells above a thousand, one item below its minimum of 1.200,0000.
    pedido(1003, "A", 0);
    item(1301, 1003, 3, "U", 2, 1100.25);
    item(1302, 1003, 3, "U", 1, 1250);
    // The list is made only after every row above is written, so its first read sees them. Tests
    // that change parameters later must call releParametros.
    lista = std::make_unique<TF_DigitacaoPedido>();
    lista->show();
  }
  void TearDown() override {
    // The list and its forms are destroyed before the base teardown runs, so no form outlives the
    // fixture's data.
    lista.reset();
    ItensTest::TearDown();
  }

  // The detail of order `Pedido` is opened from this fixture's list. `Script` runs while the
  // detail is shown, and its return value is the detail's modal result.
  void abre(int Pedido, std::function<ModalResult(TF_DigitacaoPedidoDetalhe&)> Script) {
    abreDetalhe(*lista, Pedido, std::move(Script));
  }

  // A new item of product `Codigo` through the item form; `Script` runs while it is shown.
  // `Mensagens` queues the answers the product's exit asks for.
  void novoItem(TF_DigitacaoPedidoDetalhe& d, const std::string& Codigo,
                std::function<void(TF_DigitacaoPedidoDetalheProduto&)> Script, std::function<void()> Mensagens = {}) {
    // A fresh item form is made for every call and is owned by the detail through
    // F_DigitacaoPedidoDetalheProduto. It replaces whatever form an earlier call left there.
    d.F_DigitacaoPedidoDetalheProduto = std::make_unique<TF_DigitacaoPedidoDetalheProduto>(lista->Contexto, d, &d);
    // The handler runs when the item form is shown modally. It types the code, runs the product
    // exit as leaving the field would, sets quantity 4 and then hands the form to the test's
    // Script.
    respostas.modal("F_DigitacaoPedidoDetalheProduto", [&](QWidget& w) {
      auto& f = static_cast<TF_DigitacaoPedidoDetalheProduto&>(w);
      f.MainTable->fieldByName("CODIGO_PRODUTO").setAsString(Codigo);
      // The answers are queued before the exit runs, because the product's exit is what asks the
      // questions.
      if (Mensagens) Mensagens();
      // If the exit raises, runGuarded reports the error into `erros` and the handler goes on, so
      // the test's Script still runs.
      nexor::ui::runGuarded([&] { f.Codigo_ProdutoExit(f.Codigo_Produto); });
      // Every new item gets quantity 4. The tests' totals, such as 500 + 4 * 140, are built on it.
      f.MainTable->fieldByName("QUANTIDADE").setValue(Value(4));
      Script(f);
      // Left without saving: nothing to ask.
      if (f.isVisible() && f.MainTable->state() != DatasetState::Browse) f.MainTable->cancel();
      // The cached updates of the unsaved item are dropped, so leaving asks nothing and the next
      // novoItem starts clean.
      if (f.isVisible()) f.MainTable->cancelUpdates();
      // The result is Cancel whether or not the item was saved. Tests check saving through the
      // data and the form's visibility.
      return ModalResult::Cancel;
    });
    // NovoRegistro starts the insert and shows the form, which triggers the scripted handler
    // above. It is guarded so that a failure inside ends up in `erros`.
    nexor::ui::runGuarded([&] { d.F_DigitacaoPedidoDetalheProduto->NovoRegistro(d.Q_Item_Pedido_); });
  }

  // Items may take a table of their own: customer 500 buys in tables 10, 11 and 12 (12 of another
  // unit variation).
  void variasTabelas() {
    // The config flag turns on one table per item. Table 11 shares table 10's unit variation (0),
    // while table 12 has variation 1. So an item of order 101 is offered two tables, 10 and 11.
    nativo("UPDATE NEXOR__CONFIG_NEXOR SET MULTI_TABELA_APP_PEDIDO = 1");
    nativo(
        "INSERT INTO NEXOR_VEN__TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, TIPO_PRECO, "
        "VARIACAO_UNIDADE_VENDIDA) VALUES (11, '11', 'Tabela Atacado', 'UN', 0), (12, '12', 'Tabela Mix', 'UN', 1)");
    nativo("UPDATE NEXOR_VEN__TABELA_PRECO SET VARIACAO_UNIDADE_VENDIDA = 0 WHERE SEQUENCIAL_TABELA_PRECO = 10");
    nativo(
        "INSERT INTO NEXOR_FIN__CLIENTE_TABELA_PRECO (CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO) VALUES (500, 10), "
        "(500, 11), (500, 12)");
    // The parameters and orders are read again so that a detail opened afterwards sees the tables
    // and the config change.
    releParametros(*lista);
  }

  // The result is the first column of the first row as a number, or -1 when there is no row or the
  // value is null. A missing row therefore fails any comparison with a count or value of zero or
  // more. Dates come back as their day number, which is why DATA_VALIDADE can be compared with
  // hoje() + 30.
  double numero(const std::string& consulta) {
    auto r = sql(consulta);
    return r.rows.empty() || r.rows[0][0].isNull() ? -1 : r.rows[0][0].toFloat();
  }

  // It is created and shown in SetUp and destroyed in TearDown. abre, novoItem and releParametros
  // all use it.
  std::unique_ptr<TF_DigitacaoPedido> lista;
};

TEST_P(ItensTelaTest, OpeningFillsTheMinimumPriceAndMarksPricesBelowItAlsoAboveAThousand) {
  abre(1003, [&](TF_DigitacaoPedidoDetalhe& d) {
    auto& itens = d.Q_Item_Pedido_;
    // Both items of order 1003 are loaded, and the cursor is on the first one.
    EXPECT_EQ(itens.recordCount(), 2);
    EXPECT_EQ(itens.recNo(), 1);
    // The minimum price is filled in on open, in the display format with four decimals.
    EXPECT_EQ(itens.fieldByName("PRECO_MINIMO").asString(), "1.200,0000");
    // Filling in the minimum on open leaves no pending updates, so opening alone does not count as
    // a change.
    EXPECT_FALSE(itens.updatesPending());
    // The message panel stays hidden until a cell has been drawn as below its minimum.
    EXPECT_FALSE(d.pnlMensagemGrid->isVisibleTo(&d));
    // The grid's cell-style handler is called directly, as painting would call it, and the text
    // colour it chose is returned.
    auto estilo = [&](int linha) {
      nexor::ui::CellContext c;
      c.row = linha;
      c.fieldName = "VALOR_UNITARIO";
      nexor::ui::CellStyle s;
      d.GridItens->onCellStyle()(c, s);
      return s.text;
    };
    // Drawing the row below its minimum colours it red and, as a side effect, shows the message
    // panel.
    EXPECT_EQ(estilo(0), QColor(Qt::red));
    EXPECT_TRUE(d.pnlMensagemGrid->isVisibleTo(&d));
    EXPECT_EQ(estilo(1), QColor(Qt::black));
    // The footer sums the items' totals in the display format.
    EXPECT_EQ(d.GridItens->footerText("VALOR_TOTAL"), "34.505,00");
    d.close();
    return ModalResult::Cancel;
  });
  // `erros` gathers every error the application reported. The first one is printed if any arrived.
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

TEST_P(ItensTelaTest, ANewItemIsPricedAndSavedWithTheOrdersStoreCodes) {
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    novoItem(d, "1002", [&](TF_DigitacaoPedidoDetalheProduto& f) {
      // The released price wins, with its label.
      EXPECT_DOUBLE_EQ(f.MainTable->fieldByName("VALOR_UNITARIO").asFloat(), 140);
      // The label names the released price and shows the table's 150 for comparison.
      EXPECT_EQ(f.lb_descricao_preco->text(), "(*Preço Liberado*) - Valor Tabela: 150,0000");
      EXPECT_EQ(f.MainTable->fieldByName("NOME").asString(), "Costela");
      // The validity date is set thirty days ahead and is read back from the database after
      // saving.
      f.MainTable->fieldByName("DATA_VALIDADE").setValue(Value(nexor::db::DateTime{hoje() + 30}));
      f.B_Grava->click();
      // A successful save closes the item form.
      EXPECT_FALSE(f.isVisible());
    });
    // The order now holds its original item and the new one.
    EXPECT_EQ(d.Q_Item_Pedido_.recordCount(), 2);
    // The order's total takes the new item once it is written.
    EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("VALOR_TOTAL").asFloat(), 500 + 4 * 140);
    // Adding the item put the header into edit. Cancelling it here leaves the header's own row as
    // it was, while the item stays written.
    d.MainTable->cancel();
    d.close();
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  // This is the shared tail of the queries for the new item, which is stored with product sequence
  // 2.
  const std::string novo = " FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 101 AND SEQUENCIAL_PRODUTO = 2";
  EXPECT_EQ(numero("SELECT VALOR_UNITARIO" + novo), 140);
  EXPECT_EQ(numero("SELECT QUANTIDADE_ORIGINAL" + novo), 4);
  EXPECT_EQ(numero("SELECT DATA_VALIDADE" + novo), hoje() + 30);
  // The new item's distribution row carries store 600, copied from row 900 of the order's existing
  // item.
  EXPECT_EQ(numero("SELECT D.CODIGO_CLIENTE_2 FROM NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE D, NEXOR_VEN.ITEM_PEDIDO I WHERE "
                   "D.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO AND I.SEQUENCIAL_PRODUTO = 2"),
            600);
}

// A network order without any distribution row yet gives its new item one with no stores: there is
// none to copy them from.
TEST_P(ItensTelaTest, TheFirstDistributedItemOfAnOrderGetsADistributionRowWithoutStores) {
  // All distribution rows are removed, so order 101 has none to copy stores from.
  nativo("DELETE FROM NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE");
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    novoItem(d, "1002", [&](TF_DigitacaoPedidoDetalheProduto& f) {
      f.MainTable->fieldByName("DATA_VALIDADE").setValue(Value(nexor::db::DateTime{hoje() + 30}));
      f.B_Grava->click();
      EXPECT_FALSE(f.isVisible());
    });
    d.MainTable->cancel();
    d.close();
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  const std::string linha =
      " FROM NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE D, NEXOR_VEN.ITEM_PEDIDO I WHERE D.SEQUENCIAL_ITEM_PEDIDO = "
      "I.SEQUENCIAL_ITEM_PEDIDO AND I.SEQUENCIAL_PEDIDO = 101 AND I.SEQUENCIAL_PRODUTO = 2";
  // Exactly one distribution row was written for the new item.
  EXPECT_EQ(numero("SELECT COUNT(*)" + linha), 1);
  // COUNT of a column counts only non-null values, so a total of 0 means store columns 1, 2 and 50
  // are all empty.
  EXPECT_EQ(numero("SELECT COUNT(D.CODIGO_CLIENTE_1) + COUNT(D.CODIGO_CLIENTE_2) + COUNT(D.CODIGO_CLIENTE_50)" + linha),
            0);
}

TEST_P(ItensTelaTest, ANewItemShipsByHandOnlyForAnIndirectExportOrAMaterialOfTypeS) {
  // Product 1 ships by the reader by default.
  nativo("INSERT INTO NEXOR_MAT__MATERIAL (CODIGO_MATERIAL, TIPO_MATERIAL) VALUES (10, 'P')");
  // `subOperacao` and `indireta` set up the order's category, and `material` sets the material
  // type. `modo` is the shipping mode expected on the new item, and `escolhe` says whether the
  // user may change it.
  struct Caso {
    const char* nome;
    const char* subOperacao;
    int indireta;
    const char* material;
    const char* modo;
    bool escolhe;
  };
  const Caso casos[] = {
      {"domestic sale", "VEN", 0, "P", "L", true},
      {"direct export", "EXP", 0, "P", "L", true},
      {"indirect export", "EXP", 1, "P", "B", false},
      {"material of type S", "VEN", 0, "S", "B", false},
  };
  // Each case rewrites the shared rows and then opens the detail afresh, so no case sees the form
  // of the one before.
  for (const Caso& c : casos) {
    // There is no WHERE clause, so every category row takes the case, including the one order 101
    // uses.
    nativo(std::string("UPDATE NEXOR_VEN__CATEGORIA_PEDIDO SET SUB_OPERACAO = '") + c.subOperacao +
           "', VENDA_EXPORTACAO_INDIRETA = " + std::to_string(c.indireta));
    // Every material row takes the case's type.
    nativo(std::string("UPDATE NEXOR_MAT__MATERIAL SET TIPO_MATERIAL = '") + c.material + "'");
    abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
      novoItem(d, "1001", [&](TF_DigitacaoPedidoDetalheProduto& f) {
        EXPECT_EQ(f.MainTable->fieldByName("MODO_EMBARQUE").asString(), c.modo) << c.nome;
        EXPECT_EQ(f.AdrockDBRadioGroup2->isEnabled(), c.escolhe) << c.nome;
        // An indirect-export item left without its export lines: the user leaves all the same.
        if (c.indireta) respostas.answer(ModalResult::Yes, MessageKind::Confirmation, "Deseja sair mesmo assim?");
      });
      d.close();
      return ModalResult::Cancel;
    });
  }
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

// Enter on the empty product code of a new item leaves the item form as its Sair does (the new
// item's defaults count as changes: the user declines to keep them) and adds no item.
TEST_P(ItensTelaTest, EnterOnAnEmptyProductCodeLeavesTheItemForm) {
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    const int itens = d.Q_Item_Pedido_.recordCount();
    // The form is made by hand rather than through novoItem, because novoItem would type a product
    // code and this test needs the code empty.
    d.F_DigitacaoPedidoDetalheProduto = std::make_unique<TF_DigitacaoPedidoDetalheProduto>(lista->Contexto, d, &d);
    bool aberto = false, fechou = false;
    respostas.modal("F_DigitacaoPedidoDetalheProduto", [&](QWidget& w) {
      auto& f = static_cast<TF_DigitacaoPedidoDetalheProduto&>(w);
      aberto = true;
      // Declining the save means the new item's defaults are dropped rather than written.
      respostas.answer(ModalResult::No, MessageKind::Confirmation, "Deseja gravar o registro?");
      // Return is pressed on the empty code field, as a user would press it.
      nexor::test::pressKey(*f.Codigo_Produto, Qt::Key_Return);
      // The flag is read before the handler returns, while the form can still be inspected.
      fechou = !f.isVisible();
      return ModalResult::Cancel;
    });
    nexor::ui::runGuarded([&] { d.F_DigitacaoPedidoDetalheProduto->NovoRegistro(d.Q_Item_Pedido_); });
    EXPECT_TRUE(aberto);
    EXPECT_TRUE(fechou);
    // The order has the same number of items as before.
    EXPECT_EQ(d.Q_Item_Pedido_.recordCount(), itens);
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  // done() confirms that the queued question was actually asked and used up.
  EXPECT_TRUE(respostas.done());
}

TEST_P(ItensTelaTest, AFailedItemSaveIsReportedAndLeavesNothingWritten) {
  // A trigger is installed that fails every insert into the distribution table with the given
  // message. The item save therefore fails at its side row, after the item row itself.
  falhaAoGravar("falha_rede", "BEFORE INSERT", "NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE", "falha na distribuicao");
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    novoItem(d, "1002", [&](TF_DigitacaoPedidoDetalheProduto& f) {
      // A failing ASSERT here returns only from the script. novoItem still cleans up the form
      // afterwards.
      ASSERT_TRUE(nexor::ui::visibleFlag(f.gbEstoqueVirtual));
      // The stock display is read at the save's product exit, and again once the save failed.
      int leituras = 0;
      // Each opening of the stock dataset is counted from here on.
      f.Q_Estoque_venda.afterOpen = [&](nexor::db::Dataset&) { ++leituras; };
      // A click reaches the application's handler, the error form, as Qt's event loop would.
      EXPECT_FALSE(nexor::ui::runGuarded([&] { f.B_Grava->click(); }));
      EXPECT_TRUE(f.isVisible());
      EXPECT_EQ(erros.size(), 1u);
      // The two reads are the one during the save's product exit and the one after the failure.
      EXPECT_EQ(leituras, 2);
      // The handler captures the local `leituras`, so it is cleared before the script returns and
      // that variable goes away.
      f.Q_Estoque_venda.afterOpen = nullptr;
      // The next-item button reports it too, and stays on the unsaved item.
      EXPECT_TRUE(f.B_Novo->isEnabled());
      EXPECT_EQ(f.MainTable->state(), DatasetState::Edit);
      EXPECT_FALSE(nexor::ui::runGuarded([&] { f.B_Novo->click(); }));
      EXPECT_EQ(erros.size(), 2u) << (erros.empty() ? "" : erros.back());
      EXPECT_TRUE(f.isVisible());
      EXPECT_EQ(f.MainTable->fieldByName("CODIGO_PRODUTO").asString(), "1002");
      // Gravou stays false, because no save got through.
      EXPECT_FALSE(f.Gravou);
      // The order's total counts nothing of an item that was not written.
      EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("VALOR_TOTAL").asFloat(), 500);
      // The cached item is dropped so that leaving the form asks nothing.
      f.MainTable->cancelUpdates();
    });
    d.close();
    return ModalResult::Cancel;
  });
  ASSERT_EQ(erros.size(), 2u);
  EXPECT_NE(erros[0].find("falha na distribuicao"), std::string::npos);
  // Only the original item is left, and the failed side row took the item's insert back with it.
  EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"), 1);
  // Row 900 is the only distribution row left.
  EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE"), 1);
  // The failure left no transaction open on the connection.
  EXPECT_FALSE(conexao->inTransaction());
}

TEST_P(ItensTelaTest, AProductOutsideTheTableOrOfALineNotReleasedIsRefused) {
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    // Product 1005 is outside the order's table: the warning is shown and the code is cleared.
    novoItem(
        d, "1005",
        [&](TF_DigitacaoPedidoDetalheProduto& f) { EXPECT_TRUE(f.MainTable->fieldByName("CODIGO_PRODUTO").isNull()); },
        [&] { respostas.answer(ModalResult::Ok, MessageKind::Warning, "não pertence à tabela de preço"); });
    // Product 1003's line is not released for the agent: the code is cleared, and so is the
    // commission the exit might have proposed.
    novoItem(
        d, "1003",
        [&](TF_DigitacaoPedidoDetalheProduto& f) {
          EXPECT_TRUE(f.MainTable->fieldByName("CODIGO_PRODUTO").isNull());
          EXPECT_TRUE(f.MainTable->fieldByName("COMISSAO").isNull());
        },
        [&] { respostas.answer(ModalResult::Ok, MessageKind::Warning, "não está liberada para o agente"); });
    // Material 10 was blocked at moment 1 and released at moment 2. Material 20 was blocked at
    // moment 2.
    nativo(
        "INSERT INTO NEXOR_MAT__HISTORICO_BLOQUEIO_MATERIAL (CODIGO_MATERIAL, DATA, TIPO) VALUES (10, 1, 'B'), "
        "(20, 2, 'B'), (10, 2, 'L')");
    // Material 10 was released after its block; another material's block at the same moment
    // does not count.
    novoItem(d, "1001", [&](TF_DigitacaoPedidoDetalheProduto& f) {
      EXPECT_EQ(f.MainTable->fieldByName("NOME").asString(), "Picanha");
    });
    // Material 20's newest row blocks it.
    novoItem(
        d, "1002", [&](TF_DigitacaoPedidoDetalheProduto& f) { EXPECT_EQ(f.activeControl(), f.Codigo_Produto); },
        [&] { respostas.answer(ModalResult::Ok, MessageKind::Warning, "material bloqueado"); });
    d.close();
    return ModalResult::Cancel;
  });
}

TEST_P(ItensTelaTest, DeletingAnItemGoesWithItsSideRowsOrNotAtAll) {
  // A trigger is installed that makes every delete of an item fail with "item preso".
  falhaAoGravar("falha_item", "BEFORE DELETE", "NEXOR_VEN__ITEM_PEDIDO", "item preso");
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    // The total is taken before the attempt so both outcomes can be compared with it.
    const double total = d.MainTable->fieldByName("VALOR_TOTAL").asFloat();
    // This header change is pending when the delete runs. It should survive the failure and be
    // stored with the later delete.
    d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("PC-9");
    // The delete fails, and the item, the cache, the total and the header's edit state are all
    // left as they were.
    EXPECT_FALSE(nexor::ui::runGuarded([&] { d.ExcluiItem(); }));
    EXPECT_EQ(d.Q_Item_Pedido_.recordCount(), 1);
    EXPECT_FALSE(d.Q_Item_Pedido_.updatesPending());
    EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("VALOR_TOTAL").asFloat(), total);
    EXPECT_EQ(d.MainTable->state(), DatasetState::Edit);
    // semFalha removes the trigger, so the next delete goes through.
    semFalha("falha_item", "NEXOR_VEN__ITEM_PEDIDO");
    // The delete button asks for confirmation first, and the answer is queued for it.
    respostas.answer(ModalResult::Yes, MessageKind::Confirmation, "Deseja excluir registro?");
    d.B_Exclui->click();
    EXPECT_EQ(d.Q_Item_Pedido_.recordCount(), 0);
    // The one item was worth 500, so the total drops by exactly that amount.
    EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("VALOR_TOTAL").asFloat(), total - 500);
    EXPECT_EQ(d.MainTable->state(), DatasetState::Edit);
    d.MainTable->cancel();
    d.close();
    return ModalResult::Cancel;
  });
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_NE(erros[0].find("item preso"), std::string::npos);
  // The item, its export line and its distribution row are all gone from the database.
  EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 1"), 0);
  EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_VEN.ITEM_PEDIDO_EXPORTACAO"), 0);
  EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE"), 0);
  // The header change went with the delete.
  EXPECT_EQ(sql("SELECT PEDIDO_CLIENTE FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101").rows[0][0].toText(),
            "PC-9");
  EXPECT_FALSE(conexao->inTransaction());
}

TEST_P(ItensTelaTest, AnExistingItemOpensWithItsProductLockedAndTheQuantityFocused) {
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    respostas.modal("F_DigitacaoPedidoDetalheProduto", [&](QWidget& w) {
      auto& f = static_cast<TF_DigitacaoPedidoDetalheProduto&>(w);
      // For an existing item, the product, the product lookup, the unit type and the shipping mode
      // are all locked.
      EXPECT_FALSE(f.Codigo_Produto->isEnabled());
      EXPECT_FALSE(f.B_Produto->isEnabled());
      EXPECT_FALSE(f.dbRgTipoUnidadeMedida->isEnabled());
      EXPECT_FALSE(f.AdrockDBRadioGroup2->isEnabled());
      EXPECT_TRUE(f.DBEdit2->isEnabled());
      EXPECT_EQ(f.activeControl(), f.DBEdit2);
      // The largest quantity fits the field with none of its digits scrolled out.
      EXPECT_GT(f.DBEdit2->width(), f.DBEdit2->fontMetrics().horizontalAdvance("99.999.999,000") + 8);
      // Quantidade holds the item's stored quantity of 50.
      EXPECT_DOUBLE_EQ(f.Quantidade, 50);
      // Opening changed nothing.
      EXPECT_FALSE(RegistroAlterado(f.MainTable));
      f.MainTable->fieldByName("QUANTIDADE").setValue(Value(60));
      // A commission changed on an existing item is stored, as a validity date of a new one is.
      f.MainTable->fieldByName("COMISSAO").setValue(Value(4));
      f.B_Grava->click();
      // Ok is returned after the save, as the form's own result after a save would be.
      return ModalResult::Ok;
    });
    // Altera opens the item form for the item under the cursor, item 1.
    d.B_Altera->click();
    // The dataset shows the unit type as "KG", while the database stores "P", as the query at the
    // end shows.
    EXPECT_EQ(d.Q_Item_Pedido_.fieldByName("TIPO_UNIDADE_MEDIDA").asString(), "KG");
    // The item's price is 10, so 60 units make 600, which is now the whole order's total.
    EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("VALOR_TOTAL").asFloat(), 600);
    d.MainTable->cancel();
    d.close();
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  EXPECT_EQ(numero("SELECT QUANTIDADE FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 1"), 60);
  EXPECT_EQ(numero("SELECT COMISSAO FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 1"), 4);
  EXPECT_EQ(
      sql("SELECT TIPO_UNIDADE_MEDIDA FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 1").rows[0][0].toText(),
      "P");
}

TEST_P(ItensTelaTest, AddingFromTheDetailStoresTheHeaderFirstAndThenLocksCustomerAndAgent) {
  // With automatic cut on, stock that an item cannot cover is cut. The parameters are reread so
  // the list sees the change.
  nativo("UPDATE NEXOR_VEN__PARAMETROS SET CORTE_AUTOMATICO_PEDIDO = 1");
  releParametros(*lista);
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("PC-5");
    respostas.modal("F_DigitacaoPedidoDetalheProduto", [&](QWidget& w) {
      auto& f = static_cast<TF_DigitacaoPedidoDetalheProduto&>(w);
      // The form opens already inserting, and the header change typed above is already in the
      // database.
      EXPECT_EQ(f.MainTable->state(), DatasetState::Insert);
      EXPECT_EQ(sql("SELECT PEDIDO_CLIENTE FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101").rows[0][0].toText(),
                "PC-5");
      // The product is typed and its exit run, as novoItem does, because this form was opened by
      // Adiciona and not by novoItem.
      f.MainTable->fieldByName("CODIGO_PRODUTO").setAsString("1002");
      nexor::ui::runGuarded([&] { f.Codigo_ProdutoExit(f.Codigo_Produto); });
      f.MainTable->fieldByName("QUANTIDADE").setValue(Value(4));
      // No stock of the product: the part it cannot cover goes to the cuts, once the item is written.
      respostas.answer(ModalResult::Ok, MessageKind::Information, "Estoque disponível insuficiente");
      f.B_Grava->click();
      EXPECT_FALSE(f.isVisible());
      return ModalResult::Ok;
    });
    d.B_Adiciona->click();
    EXPECT_TRUE(respostas.done());
    // The detail frees the item form once the add cycle is over.
    EXPECT_EQ(d.F_DigitacaoPedidoDetalheProduto, nullptr);
    EXPECT_EQ(d.Q_Item_Pedido_.recordCount(), 2);
    EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("VALOR_TOTAL").asFloat(), 500 + 4 * 140);
    EXPECT_EQ(d.MainTable->state(), DatasetState::Edit);
    // Once the order has a stored item added from the detail, its customer and agent fields and
    // their lookups are locked.
    for (QWidget* w : {static_cast<QWidget*>(d.DBEdit1), static_cast<QWidget*>(d.DBEdit4),
                       static_cast<QWidget*>(d.B_Cliente), static_cast<QWidget*>(d.b_representante)})
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(d.realiza_consulta);
    // A second cycle after the first: the form is made again.
    respostas.modal("F_DigitacaoPedidoDetalheProduto", [&](QWidget& w) {
      static_cast<TF_DigitacaoPedidoDetalheProduto&>(w).MainTable->cancel();
      return ModalResult::Cancel;
    });
    d.B_Adiciona->click();
    EXPECT_TRUE(respostas.done());
    EXPECT_EQ(d.Q_Item_Pedido_.recordCount(), 2);
    d.MainTable->cancel();
    d.close();
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  // Exactly one item was written by the two cycles together.
  EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"), 2);
}

TEST_P(ItensTelaTest, ARefusedItemLeavesTheOrderAsItWasAndItsRetryCountsOnce) {
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    novoItem(d, "1002", [&](TF_DigitacaoPedidoDetalheProduto& f) {
      // Refused late, after the credit checks.
      f.MainTable->fieldByName("UNIDADE_MEDIDA_FATURAMENTO").setAsString("XX");
      // An answer is queued before each click, because each refused save shows the warning again.
      respostas.answer(ModalResult::Ok, MessageKind::Warning, "Unidade de Medida não permitida");
      nexor::ui::runGuarded([&] { f.B_Grava->click(); });
      EXPECT_TRUE(f.isVisible());
      // The form stays open and still inserting, so the user can correct the item.
      EXPECT_EQ(f.MainTable->state(), DatasetState::Insert);
      // The refused save neither counted the item in the order's total nor wrote it.
      EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("VALOR_TOTAL").asFloat(), 500);
      EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"), 1);
      respostas.answer(ModalResult::Ok, MessageKind::Warning, "Unidade de Medida não permitida");
      nexor::ui::runGuarded([&] { f.B_Grava->click(); });
      // A second refusal still leaves the total at 500, so no earlier attempt was counted.
      EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("VALOR_TOTAL").asFloat(), 500);
      // With the unit cleared, the save goes through and closes the form.
      f.MainTable->fieldByName("UNIDADE_MEDIDA_FATURAMENTO").clear();
      f.B_Grava->click();
      EXPECT_FALSE(f.isVisible());
    });
    // After one refused try, one more refused try and one save, the item is counted only once.
    EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("VALOR_TOTAL").asFloat(), 500 + 4 * 140);
    d.MainTable->cancel();
    d.close();
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"), 2);
}

TEST_P(ItensTelaTest, AClosedOrderOpensWithItsItemsReadOnlyAndAlterStillOn) {
  // Order 102 is already closed.
  abre(102, [&](TF_DigitacaoPedidoDetalhe& d) {
    EXPECT_FALSE(d.B_Adiciona->isEnabled());
    EXPECT_FALSE(d.B_Exclui->isEnabled());
    EXPECT_TRUE(d.B_Altera->isEnabled());
    // The close button turns into reopen for a closed order.
    EXPECT_EQ(d.B_FecharPedido->text(), "&Reabrir");
    EXPECT_FALSE(d.gbQtdeNegociadaMixProduto->isVisibleTo(&d));
    d.close();
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

TEST_P(ItensTelaTest, TheQuotaShownIsWhatTheShortStockNoticeCounts) {
  // Automatic cut is on, and the order's category sells against the day's quota. Item 1 ships by
  // "L".
  nativo("UPDATE NEXOR_VEN__PARAMETROS SET CORTE_AUTOMATICO_PEDIDO = 1");
  nativo("UPDATE NEXOR_VEN__CATEGORIA_PEDIDO SET UTILIZA_COTA_ESTOQUE = 1 WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 1");
  nativo("UPDATE NEXOR_VEN__ITEM_PEDIDO SET MODO_EMBARQUE = 'L' WHERE SEQUENCIAL_ITEM_PEDIDO = 1");
  // Product 1 may still sell 30 - 8 boxes of 1 kg today.
  sql("INSERT INTO NEXOR_VEN.DISPONIBILIDADE_VENDA (ID_DISPONIBILIDADE_VENDA, CODIGO_EMPRESA, DATA) VALUES (1, 1, :D)",
      {{"D", Value(nexor::db::DateTime{hoje()})}});
  // Product 1 has 30 available and 8 already sold, which leaves 22 free.
  nativo(
      "INSERT INTO NEXOR_VEN__DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO, ID_DISPONIBILIDADE_VENDA, "
      "SEQUENCIAL_PRODUTO, QUANTIDADE, QUANTIDADE_CAMPANHA, QUANTIDADE_VENDA) VALUES (1, 1, 1, 30, 0, 8)");
  releParametros(*lista);
  // The helper alters item 1 through Altera, checks the quota the form shows, sets the quantity
  // and saves. When `aviso` is true, it expects the short-stock notice.
  auto altera = [&](TF_DigitacaoPedidoDetalhe& d, double quantidade, bool aviso) {
    respostas.modal("F_DigitacaoPedidoDetalheProduto", [&](QWidget& w) {
      auto& f = static_cast<TF_DigitacaoPedidoDetalheProduto&>(w);
      EXPECT_TRUE(f.gbEstoqueDisponibilidade->isVisibleTo(&f));
      // When a quota is in use, the form shows the quota box instead of the virtual stock box.
      EXPECT_FALSE(f.gbEstoqueVirtual->isVisibleTo(&f));
      // Product 1 weighs 1 kg a box, so 22 boxes are 22 kg.
      EXPECT_DOUBLE_EQ(f.Q_Disponibilidade.fieldByName("DISPONIVEL").asFloat(), 22);
      EXPECT_DOUBLE_EQ(f.Q_Disponibilidade.fieldByName("DISPONIVEL_PESO").asFloat(), 22);
      // Shown in their formats from the first open: boxes whole, kilograms with three decimals.
      auto texto = [&](const char* nome) { return f.findChild<QLabel*>(nome)->text().toStdString(); };
      EXPECT_EQ(texto("gbEstoqueDisponibilidade_Volumes"), "22");
      EXPECT_EQ(texto("gbEstoqueDisponibilidade_Quantidade"), "22,000");
      // The quantity is set only after the displayed quota has been checked.
      f.MainTable->fieldByName("QUANTIDADE").setValue(Value(quantidade));
      if (aviso) respostas.answer(ModalResult::Ok, MessageKind::Information, "Estoque disponível insuficiente");
      f.B_Grava->click();
      return ModalResult::Ok;
    });
    d.B_Altera->click();
    EXPECT_TRUE(respostas.done());
  };
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    // The item holds its 50 kg already: 22 more are free.
    altera(d, 72, false);
    altera(d, 95, true);
    d.MainTable->cancel();
    d.close();
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  EXPECT_EQ(numero("SELECT QUANTIDADE FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 1"), 95);
}

TEST_P(ItensTelaTest, CalculatingAMixRepricesEveryItemOnceOrNone) {
  // Server engines skip this test, with the reason in kDiaNativoNoServidor.
  if (noServidor()) GTEST_SKIP() << nexor::test::kDiaNativoNoServidor;
  // Table 10 negotiates the quantity per order; order 101 expects 60 and has 50 kg of product 1 and
  // 5 units of product 4, whose minimum is 28.
  nativo("UPDATE NEXOR_VEN__TABELA_PRECO SET TIPO_QTDE_NEGOCIADA = 'P', VARIACAO_UNIDADE_VENDIDA = 1");
  nativo("UPDATE NEXOR_VEN__PEDIDO SET QUANTIDADE_PREVISTA = 60 WHERE SEQUENCIAL_PEDIDO = 101");
  // Product 4 gets a minimum of 28 and a table minimum of 29 in table 10. A successful calculation
  // writes these into item 30.
  nativo(
      "INSERT INTO NEXOR_VEN__PRECO (ID_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, VENDA_LIBERADA, "
      "PRECO_MINIMO, PRECO_MINIMO_TABELA) VALUES (4, 10, 4, 1, 28, 29)");
  // Item 30 is order 101's second item and belongs to product 4.
  item(30, 101, 4, "U", 5, 30);
  releParametros(*lista);
  // REPRECOS gets one row each time an item's VALOR_UNITARIO is updated, through the trigger
  // below.
  nativo("CREATE TABLE REPRECOS (ITEM NUMBER)");
  nativo(
      "CREATE TRIGGER conta_reprecos AFTER UPDATE OF VALOR_UNITARIO ON NEXOR_VEN__ITEM_PEDIDO "
      "BEGIN INSERT INTO REPRECOS VALUES (NEW.SEQUENCIAL_ITEM_PEDIDO); END");
  // The failing trigger applies only to item 30, so item 1's repricing runs first and then the
  // whole run fails.
  falhaAoGravar("falha_repreco", "BEFORE UPDATE OF VALOR_UNITARIO", "NEXOR_VEN__ITEM_PEDIDO", "item 30 preso",
                "NEW.SEQUENCIAL_ITEM_PEDIDO = 30");
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    EXPECT_TRUE(d.gbQtdeNegociadaMixProduto->isVisibleTo(&d));
    EXPECT_TRUE(d.btnCalcular->isEnabled());
    // The expected quantity not reached: asked, then the expected quantity is what the items hold.
    respostas.answer(ModalResult::Yes, MessageKind::Confirmation, "não foi atingida");
    // The click fails at item 30's repricing.
    EXPECT_FALSE(nexor::ui::runGuarded([&] { d.btnCalcular->click(); }));
    EXPECT_TRUE(respostas.done());
    // The failure on the second item took the first item's new price back.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM REPRECOS"), 0);
    EXPECT_EQ(numero("SELECT VALOR_UNITARIO FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 1"), 10);
    EXPECT_FALSE(conexao->inTransaction());

    semFalha("falha_repreco", "NEXOR_VEN__ITEM_PEDIDO");
    // Accepting the question lowered the stored expected quantity, and that stays written even
    // though the repricing was undone.
    const double prevista = numero("SELECT QUANTIDADE_PREVISTA FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101");
    EXPECT_LT(prevista, 60);
    EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("RESTANTE_MIX_PRODUTO").asFloat(), 0);
    // Reached now: nothing asked, every item repriced once.
    d.btnCalcular->click();
    // Two rows means each of the two items was repriced exactly once.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM REPRECOS"), 2);
    // Item 30 takes product 4's minimum of 28 as its price and the table minimum of 29 as its
    // table price.
    EXPECT_EQ(numero("SELECT VALOR_UNITARIO FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 30"), 28);
    EXPECT_EQ(numero("SELECT VALOR_UNITARIO_TABELA FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 30"), 29);
    const double primeiro = numero("SELECT VALOR_UNITARIO FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 1");
    EXPECT_NE(primeiro, 10);
    // The order's total follows the new prices.
    // Product 4 is priced by the kilo and weighs 2 kg a unit.
    EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("VALOR_TOTAL").asFloat(), 50 * primeiro + 5 * 28 * 2);
    d.MainTable->cancel();
    d.close();
    return ModalResult::Cancel;
  });
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_NE(erros[0].find("item 30 preso"), std::string::npos);
}

TEST_P(ItensTelaTest, SeveralTablesLetANewItemChooseItsOwnAndKeepAnExistingItemsTable) {
  variasTabelas();
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    // With several tables, the items' grid shows each item's table.
    EXPECT_TRUE(d.GridItens->columnVisible("NUMERO_TABELA"));
    novoItem(d, "1002", [&](TF_DigitacaoPedidoDetalheProduto& f) {
      EXPECT_TRUE(f.pnlTabelaPreco->isVisibleTo(&f));
      // The order's tables of its own unit variation.
      EXPECT_EQ(f.Q_TabelaPreco.recordCount(), 2);
      EXPECT_TRUE(f.cmbTabelaPreco->isEnabled());
      // A new item starts in the order's table 10, and the field, the combo and the form's
      // variable all agree on it.
      EXPECT_EQ(f.MainTable->fieldByName("SEQUENCIAL_TABELA_PRECO").asFloat(), 10);
      EXPECT_EQ(f.cmbTabelaPreco->keyValue().toFloat(), 10);
      EXPECT_DOUBLE_EQ(f.vSequencialTabelaPreco, 10);
    });
    // This opens an existing item, whose table can no longer be chosen.
    respostas.modal("F_DigitacaoPedidoDetalheProduto", [&](QWidget& w) {
      auto& f = static_cast<TF_DigitacaoPedidoDetalheProduto&>(w);
      EXPECT_FALSE(f.cmbTabelaPreco->isEnabled());
      f.MainTable->cancel();
      return ModalResult::Cancel;
    });
    d.B_Altera->click();
    d.MainTable->cancel();
    d.close();
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

// The commission editor shows the agent's commission for the product; an agent paid otherwise than
// by his sales, without a commission for the product, is told to look at his commission type.
TEST_P(ItensTelaTest, TheCommissionIsProposedPerProductAndAnAgentWithoutOneIsToldOfHisCommissionType) {
  // The parameters allow changing an item's commission, user VENDAS may see commissions, and
  // config turns commission per order off.
  nativo("UPDATE NEXOR_VEN__PARAMETROS SET ALTERA_COMISSAO_ITEM_PEDIDO = 1 WHERE CODIGO_EMPRESA = 1");
  nativo("UPDATE NEXOR_RH__FUNCIONARIO SET PERMITE_VISUALIZAR_COMISSAO = 1 WHERE USERNAME = 'VENDAS'");
  nativo("UPDATE NEXOR__CONFIG_NEXOR SET UTILIZA_COMISSAO_PEDIDO = 0");
  // Type 1 is composed 'O' and type 2 is composed 'R'. Agent 7 starts with type 1.
  nativo("INSERT INTO NEXOR_FIN__TIPO_COMISSAO (ID_TIPO_COMISSAO, COMPOSICAO) VALUES (1, 'O'), (2, 'R')");
  nativo("UPDATE NEXOR_FIN__REPRESENTANTE SET ID_TIPO_COMISSAO = 1 WHERE CODIGO_REPRESENTANTE = 7");
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    novoItem(d, "1001", [&](TF_DigitacaoPedidoDetalheProduto& f) {
      // The commission editor is shown under these settings.
      EXPECT_TRUE(f.DBEdit1->isVisibleTo(&f));
      // Product 1001 has a commission of 2.5 for this agent, and it is proposed.
      EXPECT_DOUBLE_EQ(f.MainTable->fieldByName("COMISSAO").asFloat(), 2.5);
    });
    // Product 1004 has no commission for the agent, so the warning shows and COMISSAO stays empty.
    novoItem(
        d, "1004",
        [&](TF_DigitacaoPedidoDetalheProduto& f) { EXPECT_TRUE(f.MainTable->fieldByName("COMISSAO").isNull()); },
        [&] {
          respostas.answer(ModalResult::Ok, MessageKind::Warning,
                           "Verifique a configuração do Tipo de Comissão do Agente: !");
        });
    // Paid by his sales: no commission per product is expected.
    nativo("UPDATE NEXOR_FIN__REPRESENTANTE SET ID_TIPO_COMISSAO = 2 WHERE CODIGO_REPRESENTANTE = 7");
    // No answer is queued here: with type 2 the exit does not warn, and the product is accepted.
    novoItem(d, "1004", [&](TF_DigitacaoPedidoDetalheProduto& f) {
      EXPECT_EQ(f.MainTable->fieldByName("NOME").asString(), "Fraldinha");
      EXPECT_TRUE(f.MainTable->fieldByName("COMISSAO").isNull());
    });
    d.close();
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  EXPECT_TRUE(respostas.done());
}

// A campaign that does not exist or is not in force on the order's day is named and left out; one in
// force is described and prices the item, again whenever its quantity changes. Without a campaign
// the quantity of a new item leaves its price alone.
TEST_P(ItensTelaTest, TheCampaignExitNamesACampaignItCannotUseAndACampaignPricesTheItemAtEachQuantity) {
  // Campaign 8 ended ten days ago. Campaign 9 runs from five days ago to five days ahead, which
  // covers the order.
  for (const auto& [id, descricao, de, ate] :
       {std::tuple{8, "Campanha Passada", -20, -10}, std::tuple{9, "Queima de Estoque", -5, 5}})
    sql("INSERT INTO NEXOR_VEN.CAMPANHA_FIFO (ID_CAMPANHA_FIFO, DESCRICAO, CODIGO_EMPRESA, DATA_VIGENCIA_INICIAL, "
        "DATA_VIGENCIA_FINAL) VALUES (:ID, :DESCRICAO, 1, :DE, :ATE)",
        {{"ID", Value(id)}, {"DESCRICAO", Value(descricao)}, dia("DE", de), dia("ATE", ate)});
  // Both campaigns include product 1, so only their dates tell them apart.
  nativo("INSERT INTO NEXOR_VEN__CAMPANHA_FIFO_ITEM (ID_CAMPANHA_FIFO, SEQUENCIAL_PRODUTO) VALUES (8, 1), (9, 1)");
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    novoItem(d, "1001", [&](TF_DigitacaoPedidoDetalheProduto& f) {
      auto campo = [&](const char* c) -> nexor::db::Field& { return f.MainTable->fieldByName(c); };
      // The helper types the campaign id and runs its exit, as leaving the field would.
      auto campanha = [&](int id) {
        campo("ID_CAMPANHA_FIFO").setValue(Value(id));
        nexor::ui::runGuarded([&] { f.edtI_CamanhaFIFOExit(f.edtI_CamanhaFIFO); });
      };
      // The product's table price is the reference for the checks below.
      const double tabela = campo("VALOR_UNITARIO").asFloat();
      ASSERT_GT(tabela, 0);
      struct Recusada {
        int id;
        const char* mensagem;
      };
      for (const Recusada& r : {Recusada{77, "Não foi localizado Campanha. Por favor verifique."},
                                Recusada{8,
                                         "Data de vigência da campanha 8 está fora da data de emissão deste "
                                         "pedido!"}}) {
        SCOPED_TRACE(r.id);
        // A stale description is set so that the refusal's clearing can be seen.
        campo("DESCRICAO_CAMPANHA").setAsString("anterior");
        respostas.answer(ModalResult::Ok, MessageKind::Warning, r.mensagem);
        campanha(r.id);
        EXPECT_TRUE(respostas.done());
        // Only the campaign that does not exist clears the description. Campaign 8, which is out
        // of date, does not.
        if (r.id == 77) {
          EXPECT_TRUE(campo("DESCRICAO_CAMPANHA").isNull());
        }
      }
      // The price is set to 99 so that the campaign's repricing back to the table price can be
      // seen.
      campo("VALOR_UNITARIO").setValue(Value(99));
      campanha(9);
      EXPECT_EQ(campo("DESCRICAO_CAMPANHA").asString(), "Queima de Estoque");
      EXPECT_DOUBLE_EQ(campo("VALOR_UNITARIO").asFloat(), tabela);

      // The helper enters the field, sets the quantity and leaves the field, in the order the
      // focus events would.
      auto quantidade = [&](double q) {
        f.DBEdit2Enter(f.DBEdit2);
        campo("QUANTIDADE").setValue(Value(q));
        nexor::ui::runGuarded([&] { f.DBEdit2Exit(f.DBEdit2); });
      };
      campo("VALOR_UNITARIO").setValue(Value(99));
      // With campaign 9 in force, quantity 6 reprices the item: a price of 99 goes back to
      // `tabela`, and the total becomes 6 * tabela.
      quantidade(6);
      EXPECT_DOUBLE_EQ(campo("VALOR_UNITARIO").asFloat(), tabela);
      EXPECT_DOUBLE_EQ(campo("VALOR_TOTAL").asFloat(), 6 * tabela);
      // Campaign 0 clears the campaign from the item.
      campanha(0);
      EXPECT_TRUE(campo("DESCRICAO_CAMPANHA").isNull());
      campo("VALOR_UNITARIO").setValue(Value(99));
      // Without a campaign, quantity 8 leaves the typed 99 alone, so the total is 8 * 99 = 792.
      quantidade(8);
      EXPECT_DOUBLE_EQ(campo("VALOR_UNITARIO").asFloat(), 99);
      EXPECT_DOUBLE_EQ(campo("VALOR_TOTAL").asFloat(), 8 * 99);
    });
    d.close();
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

// Leaving the price of a complete new item saves it and starts the next one; for an item being
// changed it saves and closes, keeping the price typed over the product's.
TEST_P(ItensTelaTest, LeavingThePriceSavesANewItemAndStartsTheNextOrSavesAndClosesAChangedOne) {
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    novoItem(d, "1002", [&](TF_DigitacaoPedidoDetalheProduto& f) {
      f.MainTable->fieldByName("DATA_VALIDADE").setValue(Value(nexor::db::DateTime{hoje() + 30}));
      // Leaving the price of the complete new item is enough to save it.
      nexor::ui::runGuarded([&] { f.DBEdit3Exit(f.DBEdit3); });
      // The queued calls are delivered now, so the save and the start of the next item happen
      // before the checks below.
      QCoreApplication::sendPostedEvents(&f, QEvent::MetaCall);
      EXPECT_TRUE(f.isVisible());
      EXPECT_EQ(f.MainTable->state(), DatasetState::Insert);
      // The form stays open on a new, empty insert.
      EXPECT_TRUE(f.MainTable->fieldByName("CODIGO_PRODUTO").isNull());
    });
    EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 101 AND "
                     "SEQUENCIAL_PRODUTO = 2"),
              1);
    // The cursor is put on item 1, so that Altera opens that item.
    EXPECT_TRUE(d.Q_Item_Pedido_.locate("SEQUENCIAL_ITEM_PEDIDO", Value(1)));
    respostas.modal("F_DigitacaoPedidoDetalheProduto", [&](QWidget& w) {
      auto& f = static_cast<TF_DigitacaoPedidoDetalheProduto&>(w);
      EXPECT_EQ(f.MainTable->state(), DatasetState::Edit);
      f.MainTable->fieldByName("VALOR_UNITARIO").setValue(Value(11));
      // The product exit keeps the price of 11 typed over the product's own price.
      nexor::ui::runGuarded([&] { f.Codigo_ProdutoExit(f.Codigo_Produto); });
      EXPECT_DOUBLE_EQ(f.MainTable->fieldByName("VALOR_UNITARIO").asFloat(), 11);
      // Leaving the price of an item being changed saves the item and closes the form.
      nexor::ui::runGuarded([&] { f.DBEdit3Exit(f.DBEdit3); });
      QCoreApplication::sendPostedEvents(&f, QEvent::MetaCall);
      EXPECT_FALSE(f.isVisible());
      // If the form did not close, the edit is cancelled so the test can go on.
      if (f.isVisible()) f.MainTable->cancel();
      return ModalResult::Cancel;
    });
    d.B_Altera->click();
    // The header is cancelled only if the save left it in edit.
    if (d.MainTable->state() != DatasetState::Browse) d.MainTable->cancel();
    d.close();
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  // The typed price is what was stored.
  EXPECT_EQ(numero("SELECT VALOR_UNITARIO FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 1"), 11);
}

// Another table for a new item: its product is chosen again in that table, and a table blocked
// since is refused.
TEST_P(ItensTelaTest, ChangingANewItemsTableClearsItsProductAndRefusesABlockedTable) {
  variasTabelas();
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    novoItem(d, "1002", [&](TF_DigitacaoPedidoDetalheProduto& f) {
      EXPECT_EQ(f.MainTable->fieldByName("NOME").asString(), "Costela");
      // Picking table 11 and leaving the combo clears the product chosen in table 10.
      f.cmbTabelaPreco->setKeyValue(Value(11));
      nexor::ui::runGuarded([&] { f.cmbTabelaPrecoExit(f.cmbTabelaPreco); });
      EXPECT_DOUBLE_EQ(f.vSequencialTabelaPreco, 11);
      EXPECT_TRUE(f.MainTable->fieldByName("CODIGO_PRODUTO").isNull());
      EXPECT_TRUE(f.MainTable->fieldByName("NOME").isNull());
      // Table 10 was released thirty days ago and blocked today, so its latest occurrence blocks
      // it.
      for (const auto& [dias, situacao] : {std::pair{-30, "L"}, std::pair{0, "B"}})
        sql("INSERT INTO NEXOR_VEN.OCORRENCIA_TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, DATA, SITUACAO) "
            "VALUES (10, :DATA, :SITUACAO)",
            {dia("DATA", dias), {"SITUACAO", Value(situacao)}});
      respostas.answer(ModalResult::Ok, MessageKind::Warning,
                       "Não é possível realizar esta operação com uma Tabela Bloqueada!");
      // Going back to table 10 is refused with the warning.
      f.cmbTabelaPreco->setKeyValue(Value(10));
      nexor::ui::runGuarded([&] { f.cmbTabelaPrecoExit(f.cmbTabelaPreco); });
      EXPECT_TRUE(respostas.done());
    });
    d.close();
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

// A customer who sends his purchase orders as files gets his own code of the product proposed, the
// one his latest other order used; a code already typed stays.
TEST_P(ItensTelaTest, ACustomerWithPurchaseOrderFilesGetsTheProductCodeHisLatestOrderUsed) {
  // Orders 1004, 1005 and 1006 each get items of product 2 with the customer codes set below.
  pedido(1004, "A", 0);
  item(1401, 1004, 2, "U", 1, 150);
  pedido(1005, "A", 0);
  item(1501, 1005, 2, "U", 1, 150);
  item(1502, 1005, 2, "U", 1, 150);
  pedido(1006, "A", 0, 600);
  item(1601, 1006, 2, "U", 1, 150);
  // Items 1401, 1501 and 1601 get C-1, C-2 and OUTRO. The code expected is C-2, from order 1005;
  // neither C-1 from 1004 nor OUTRO from 1006 is proposed.
  nativo(
      "UPDATE NEXOR_VEN__ITEM_PEDIDO SET CODIGO_PRODUTO_CLIENTE = CASE SEQUENCIAL_ITEM_PEDIDO WHEN 1401 THEN 'C-1' "
      "WHEN 1501 THEN 'C-2' WHEN 1601 THEN 'OUTRO' END WHERE SEQUENCIAL_ITEM_PEDIDO IN (1401, 1501, 1601)");
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    // The flag is turned on here, so the product exit proposes the customer's own product code.
    d.vExigeInfPedidoCompraXML = 1;
    novoItem(d, "1002", [&](TF_DigitacaoPedidoDetalheProduto& f) {
      auto& codigo = f.MainTable->fieldByName("CODIGO_PRODUTO_CLIENTE");
      EXPECT_EQ(codigo.asString(), "C-2");
      codigo.setAsString("DIGITADO");
      // Running the exit again keeps the code the user typed.
      nexor::ui::runGuarded([&] { f.Codigo_ProdutoExit(f.Codigo_Produto); });
      EXPECT_EQ(codigo.asString(), "DIGITADO");
    });
    // With the flag off, no code is proposed.
    d.vExigeInfPedidoCompraXML = 0;
    novoItem(d, "1002", [&](TF_DigitacaoPedidoDetalheProduto& f) {
      EXPECT_TRUE(f.MainTable->fieldByName("CODIGO_PRODUTO_CLIENTE").isNull());
    });
    d.close();
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

// Every TEST_P of the fixture is instantiated once for each database engine.
NEXOR_ON_EACH_ENGINE(ItensTelaTest);

}  // namespace
