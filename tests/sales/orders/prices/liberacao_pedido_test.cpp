// A price released from the order detail: the hidden release list's editor opens on the item,
// stores the release, and the item form then proposes the released price through the order's
// price list; the same item's next release alters the stored one.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/scripted.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "sales/orders/items/itens_fixture.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "sales/orders/prices/U_LiberacaoPreco.h"
#include "sales/orders/prices/U_LiberacaoPrecoDetalhe.h"

namespace {

using nexor::db::DatasetState;
using nexor::db::Value;
using nexor::ui::ModalResult;

// Runs on each engine on the item fixture, with order 101 and its item 1.
class LiberacaoPedidoTest : public nexor::test::EmCadaMotor<itens_testing::ItensTest> {
 protected:
  void SetUp() override {
    ItensTest::SetUp();
    nativo("UPDATE NEXOR_VEN__ENTIDADE SET ATIVA = 1");
    nativo("UPDATE SYS__SEQUENCES SET LAST_NUMBER = 100 WHERE NAME = 'NEXOR_VEN.SQ_LIBERACAO_PRECO'");
    // Item 1's price of 19 is what the release editor is expected to prefill (see libera).
    nativo("UPDATE NEXOR_VEN__ITEM_PEDIDO SET VALOR_UNITARIO = 19 WHERE SEQUENCIAL_ITEM_PEDIDO = 1");
    // Band 0 to 10 % by percentage, granted to the session user VENDAS below.
    nativo(
        "INSERT INTO NEXOR_VEN__FAIXA_LIBERACAO_PRECO (ID_FAIXA_LIBERACAO_PRECO, PERCENTUAL_MINIMO, "
        "PERCENTUAL_MAXIMO, TIPO_FAIXA) VALUES (1, 0, 10, 'P')");
    nativo(
        "INSERT INTO NEXOR_VEN__FAIXA_LIBERACAO_PRECO_USER (ID_FAIXA_LIBERACAO_PRECO, USUARIO) VALUES (1, 'VENDAS')");
    lista = std::make_unique<TF_DigitacaoPedido>();
    lista->show();
  }
  void TearDown() override {
    lista.reset();
    ItensTest::TearDown();
  }

  // The price the item form proposes for the order's current item, with its label.
  std::pair<double, std::string> proposto(TF_DigitacaoPedidoDetalhe& d) {
    // The item form is answered by respostas while B_Altera's click runs. So r holds
    // RetornaPrecoItem's result for the item's product and the price label before click returns,
    // and the form is then closed with Cancel.
    std::pair<double, std::string> r;
    respostas.modal("F_DigitacaoPedidoDetalheProduto", [&](QWidget& w) {
      auto& f = static_cast<TF_DigitacaoPedidoDetalheProduto&>(w);
      r.first = f.RetornaPrecoItem(f.MainTable->fieldByName("CODIGO_PRODUTO").asString());
      r.second = f.lb_descricao_preco->text().toStdString();
      f.close();
      return ModalResult::Cancel;
    });
    d.B_Altera->click();
    return r;
  }

  // The release editor opened by "Liberar Preço" on the current item: `Preco` saved.
  void libera(TF_DigitacaoPedidoDetalhe& d, double Preco, DatasetState Esperado) {
    // The first release opens the editor in Insert, and a later one for the same item opens it in
    // Edit on the stored row. Either way the price is prefilled with the item's 19 before the test
    // overwrites it and saves.
    respostas.modal("F_LiberacaoPrecoDetalhe", [&](QWidget& w) {
      auto& e = static_cast<TF_LiberacaoPrecoDetalhe&>(w);
      EXPECT_EQ(e.MainTable->state(), Esperado);
      EXPECT_DOUBLE_EQ(e.MainTable->fieldByName("Preço Liberado").asFloat(), 19) << "the item's price";
      e.MainTable->fieldByName("Preço Liberado").setValue(Value(Preco));
      e.B_Grava->click();
      return ModalResult::Ok;
    });
    d.btnLiberarPrecoVenda->click();
  }

  std::unique_ptr<TF_DigitacaoPedido> lista;
};

TEST_P(LiberacaoPedidoTest, AReleaseStoredFromTheDetailIsThePriceTheItemFormProposes) {
  abreDetalhe(*lista, 101, [&](TF_DigitacaoPedidoDetalhe& d) {
    EXPECT_TRUE(d.Q_Item_Pedido_.locate("SEQUENCIAL_ITEM_PEDIDO", Value(1)));
    const auto antes = proposto(d);
    // With no release, the proposal is 18 and its label does not say released.
    EXPECT_DOUBLE_EQ(antes.first, 18) << "the table's minimum";
    EXPECT_EQ(antes.second.find("Liberado"), std::string::npos) << antes.second;

    libera(d, 18.5, DatasetState::Insert);
    EXPECT_EQ(d.Q_Item_Pedido_.fieldByName("SEQUENCIAL_ITEM_PEDIDO").asInteger(), 1) << "items read again";
    // After saving, the editor's list of releases made from the order screen is empty.
    EXPECT_TRUE(d.F_LiberacaoPreco->F_LiberacaoPrecoDetalhe()->vLiberacaoTelaPedido.empty());
    const auto depois = proposto(d);
    EXPECT_DOUBLE_EQ(depois.first, 18.5);
    // The released 18.5 now wins, and the label starts with the released marker.
    EXPECT_EQ(depois.second.rfind("(*Preço Liberado*)", 0), 0u) << depois.second;

    // The item's next release finds the stored one and alters it.
    libera(d, 18, DatasetState::Edit);
    EXPECT_DOUBLE_EQ(proposto(d).first, 18);
    d.close();
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  const auto r =
      sql("SELECT CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO_ANTERIOR, "
          "PRECO_LIBERADO, SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_CONDICAO_PAGAMENTO FROM NEXOR_VEN.LIBERACAO_PRECO WHERE "
          "SEQUENCIAL_PRODUTO = 1");
  // One row only: the second release edited the first instead of adding one.
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0][0].toInteger(), 500);
  EXPECT_EQ(r.rows[0][1].toInteger(), 7);
  EXPECT_EQ(r.rows[0][2].toInteger(), 10);
  // PRECO_ANTERIOR is 20, table 10's price, not the item's 19; PRECO_LIBERADO holds the last value
  // saved, 18.
  EXPECT_DOUBLE_EQ(r.rows[0][4].toFloat(), 20);
  EXPECT_DOUBLE_EQ(r.rows[0][5].toFloat(), 18);
  // The release stays tied to order item 1.
  EXPECT_EQ(r.rows[0][6].toInteger(), 1);
  EXPECT_TRUE(r.rows[0][7].isNull()) << "table 10 has a single price";
  EXPECT_DOUBLE_EQ(valor("SELECT VALOR_UNITARIO FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 1").toFloat(),
                   19)
      << "the item keeps its price until it is priced again";
}

NEXOR_ON_EACH_ENGINE(LiberacaoPedidoTest);

}  // namespace
