// The order detail on the order list's fixture, offscreen, every question scripted.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <functional>
#include <memory>

#include "framework/U_Login_Confirmacao.h"
#include "framework/U_MotivoSintegra.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/scripted.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "sales/orders/list/pedidos_fixture.h"

namespace {

using nexor::db::Value;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

class DetalheTest : public pedidos_testing::PedidosTest {
 protected:
  void SetUp() override {
    PedidosTest::SetUp();
    // An order below the agent's minimum (100) for the species: 5 x 10.
    pedido(110, "A", 0);
    item(20, 110, 1, "P", 5, 10);
    lista = std::make_unique<TF_DigitacaoPedido>();
    lista->show();
  }
  void TearDown() override {
    lista.reset();
    PedidosTest::TearDown();
  }

  // Opens the detail of `Pedido` on the list's record; `Script` runs while it is shown.
  void abre(int Pedido, std::function<ModalResult(TF_DigitacaoPedidoDetalhe&)> Script) {
    ASSERT_TRUE(lista->MainTable.locate("SEQUENCIAL_PEDIDO", Value(Pedido)));
    auto d = std::make_unique<TF_DigitacaoPedidoDetalhe>(lista->Contexto, lista.get());
    respostas.modal("F_DigitacaoPedidoDetalhe",
                    [&](QWidget& w) { return Script(static_cast<TF_DigitacaoPedidoDetalhe&>(w)); });
    nexor::ui::runGuarded([&] { d->AlteraRegistro(lista->MainTable); });
  }

  double numero(const std::string& consulta) {
    auto r = sql(consulta);
    return r.rows.empty() || r.rows[0][0].isNull() ? -1 : r.rows[0][0].toFloat();
  }
  std::string texto(const std::string& consulta) {
    auto r = sql(consulta);
    return r.rows.empty() ? std::string() : r.rows[0][0].toText();
  }

  std::unique_ptr<TF_DigitacaoPedido> lista;
};

TEST_F(DetalheTest, ShowBindsToTheListAndRegistersWhileItLives) {
  bool visto = false;
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    visto = true;
    EXPECT_EQ(lista->Contexto.Detalhe(), &d);
    EXPECT_EQ(d.Ativacoes, 1);
    EXPECT_FALSE(d.sair);
    EXPECT_EQ(d.DBNumeroPedido->text(), "101");
    EXPECT_EQ(d.DBEdit4->text(), "800");
    // An existing order keeps its customer and agent.
    EXPECT_FALSE(d.DBEdit4->isEnabled());
    EXPECT_FALSE(d.DBEdit1->isEnabled());
    EXPECT_EQ(d.Q_Item_Pedido().recordCount(), 1);
    EXPECT_DOUBLE_EQ(d.VALOR_TOTAL_GERAL_PEDIDO(), 500);
    // Observation groups without configuration: only the order's and the shipping's.
    EXPECT_FALSE(d.gbObservacaoCorpoNota->isVisibleTo(&d));
    EXPECT_TRUE(d.gbObservacaoPedido->isVisibleTo(&d));
    EXPECT_FALSE(d.PageControl1->pageVisible(d.Tab_Exp));
    EXPECT_TRUE(d.PageControl1->pageVisible(d.TabSheet1));
    EXPECT_TRUE(d.CheckBox1->isChecked());
    EXPECT_TRUE(d.Visivel("Tab_LocalEntrega"));
    EXPECT_EQ(d.Texto("DBEdit4"), "800");
    // Activation does not run again when the form becomes active again.
    QEvent ativa(QEvent::ActivationChange);
    QApplication::sendEvent(&d, &ativa);
    EXPECT_EQ(d.Ativacoes, 1);
    d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("PC-77");
    lista->Q_Observacoes.fieldByName("OBSERVACAO_PEDIDO").setAsString("entregar cedo");
    d.B_Grava->click();
    return ModalResult::Ok;
  });
  EXPECT_TRUE(visto);
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  EXPECT_EQ(lista->Contexto.Detalhe(), nullptr);
  EXPECT_EQ(texto("SELECT PEDIDO_CLIENTE FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"), "PC-77");
  EXPECT_EQ(texto("SELECT OBSERVACAO_PEDIDO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"), "entregar cedo");
}

TEST_F(DetalheTest, SaveWithAFaultInTheMiddleLeavesNothingWritten) {
  nativo("CREATE TRIGGER falha_item BEFORE UPDATE ON NEXOR_VEN__ITEM_PEDIDO BEGIN SELECT RAISE(ABORT, 'falha'); END");
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("PC-1");
    d.Q_Item_Pedido().edit();
    d.Q_Item_Pedido().fieldByName("QUANTIDADE").setValue(Value(60));
    d.Q_Item_Pedido().post();
    EXPECT_FALSE(nexor::ui::runGuarded([&] { d.Grava(); }));
    EXPECT_TRUE(d.Q_Item_Pedido().updatesPending());
    EXPECT_EQ(d.MainTable->state(), nexor::db::DatasetState::Edit);
    d.Q_Item_Pedido().cancelUpdates();
    d.close();
    return ModalResult::Cancel;
  });
  EXPECT_EQ(erros.size(), 1u);
  EXPECT_TRUE(texto("SELECT PEDIDO_CLIENTE FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101").empty());
  EXPECT_EQ(numero("SELECT QUANTIDADE FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 1"), 50);
  EXPECT_FALSE(conexao->inTransaction());
}

TEST_F(DetalheTest, SaveBelowTheMinimumIsRefusedAndClosingMayGiveTheItemsUp) {
  abre(110, [&](TF_DigitacaoPedidoDetalhe& d) {
    d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("PC-2");
    respostas.answer(ModalResult::Ok, MessageKind::Error, "abaixo do valor mínimo ( 100,00 ) para a Espécie");
    nexor::ui::runGuarded([&] { d.B_Grava->click(); });
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.permiteFechar);
    // Closing: the user keeps typing, then gives the order up.
    respostas.answer(ModalResult::Ok, MessageKind::Error, "Deseja continuar digitando o pedido?");
    d.close();
    EXPECT_TRUE(d.isVisible());
    respostas.answer(ModalResult::Cancel, MessageKind::Error, "Deseja continuar digitando o pedido?");
    d.close();
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(conexao->inTransaction());
    EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 110"), 0);
    EXPECT_EQ(d.Q_Item_Pedido().recordCount(), 0);
    EXPECT_FALSE(d.Q_Item_Pedido().updatesPending());
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  // The items went at once; the header stays as it was stored.
  EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 110"), 0);
  EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 110"), 1);
  EXPECT_TRUE(texto("SELECT PEDIDO_CLIENTE FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 110").empty());
  EXPECT_FALSE(conexao->inTransaction());
}

TEST_F(DetalheTest, EnablingRefusesWithoutTheRightAndWhenTheSupervisorGivesUp) {
  nativo("UPDATE NEXOR_VEN__PEDIDO SET SITUACAO_SINTEGRA = 'N' WHERE SEQUENCIAL_PEDIDO = 101");
  lista->B_LocalizaClick(lista.get());
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    EXPECT_TRUE(d.btnHabilitaPedido->isEnabled());
    respostas.answer(ModalResult::Ok, MessageKind::Warning, "Usuário sem permissão para Habilitar o Pedido");
    nexor::ui::runGuarded([&] { d.btnHabilitaPedido->click(); });
    nativo("UPDATE NEXOR_RH__FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 1 WHERE USERNAME = 'VENDAS'");
    respostas.modal("F_Login_Confirmacao", [](QWidget&) { return ModalResult::Cancel; });
    nexor::ui::runGuarded([&] { d.btnHabilitaPedido->click(); });
    EXPECT_TRUE(d.btnHabilitaPedido->isEnabled());
    EXPECT_EQ(d.MainTable->fieldByName("SITUACAO_SINTEGRA").asString(), "N");
    d.MainTable->cancel();
    return ModalResult::Cancel;
  });
  EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_FIN.OCORRENCIA_CLIENTE"), 0);
  EXPECT_EQ(texto("SELECT SITUACAO_SINTEGRA FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"), "N");
}

}  // namespace

namespace {

// A supervisor who holds the right confirms, and gives a reason; with `falhaGravacao` the order's
// save fails after the occurrence row was written.
class HabilitaTest : public DetalheTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HabilitaTest, EnablingSavesTheOccurrenceWithTheOrderOrNothing) {
  const bool falha = GetParam();
  nativo("UPDATE NEXOR_VEN__PEDIDO SET SITUACAO_SINTEGRA = 'N' WHERE SEQUENCIAL_PEDIDO = 101");
  nativo("UPDATE NEXOR_RH__FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 1 WHERE USERNAME = 'VENDAS'");
  if (falha)
    nativo("CREATE TRIGGER falha_pedido BEFORE UPDATE ON NEXOR_VEN__PEDIDO BEGIN SELECT RAISE(ABORT, 'falha'); END");
  lista->B_LocalizaClick(lista.get());
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    respostas.modal("F_Login_Confirmacao", [](QWidget& w) {
      static_cast<TF_Login_Confirmacao&>(w).conectou = true;
      return ModalResult::Ok;
    });
    respostas.modal("F_MotivoSintegra", [](QWidget& w) {
      auto& m = static_cast<TF_MotivoSintegra&>(w);
      m.Memo1->setPlainText("cliente conhecido");
      m.ok = true;
      return ModalResult::Ok;
    });
    EXPECT_EQ(nexor::ui::runGuarded([&] { d.btnHabilitaPedido->click(); }), !falha);
    EXPECT_EQ(d.btnHabilitaPedido->isEnabled(), falha);
    EXPECT_EQ(d.txtSituacaoConsultaSefaz->text() == "HABILITADO PELO USUÁRIO", !falha);
    if (d.MainTable->state() != nexor::db::DatasetState::Browse) d.MainTable->cancel();
    return ModalResult::Cancel;
  });
  EXPECT_EQ(erros.size(), falha ? 1u : 0u);
  EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_FIN.OCORRENCIA_CLIENTE WHERE HISTORICO = 'cliente conhecido' AND "
                   "CODIGO_CLIENTE = 500"),
            falha ? 0 : 1);
  EXPECT_EQ(texto("SELECT SITUACAO_SINTEGRA FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"), falha ? "N" : "F");
  EXPECT_FALSE(conexao->inTransaction());
}

INSTANTIATE_TEST_SUITE_P(SaveOutcome, HabilitaTest, ::testing::Bool());

}  // namespace
