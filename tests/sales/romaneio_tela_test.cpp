// The manifest screens offscreen: adding creates the manifest and numbers it, Marchant orders and
// overdue customers are held back, sending reverses the loading order, closing asks or refuses.

#include <gtest/gtest.h>

#include "platform/db/error.h"
#include "romaneio_fixture.h"
#include "sales/stock_and_manifests/U_AdicionaPedidoRomaneio.h"
#include "sales/stock_and_manifests/U_AdicionaPedidoRomaneioCarregamento.h"
#include "sales/stock_and_manifests/U_DigitacaoPedidoSelecionaRomaneio.h"

namespace romaneio_testing {
namespace {

using nexor::db::Value;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

class RomaneioTelaTest : public RomaneioTest {
 protected:
  template <class Tela = TF_AdicionaPedidoRomaneio>
  std::unique_ptr<TF_AdicionaPedidoRomaneio> abre() {
    auto tela = std::make_unique<Tela>(contexto());
    tela->vFiltro_digitacao_pedido = "R";
    tela->show();
    EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
    return tela;
  }

  void seleciona(TF_AdicionaPedidoRomaneio& t, std::vector<int> pedidos) {
    std::vector<int> linhas;
    for (int p : pedidos) {
      EXPECT_TRUE(t.Q_Pedidos.locate("SEQUENCIAL_PEDIDO", Value(p))) << p;
      linhas.push_back(t.Q_Pedidos.currentRow());
    }
    t.DBGrid1->setSelectedRecords(linhas);
  }

  std::string candidatos(TF_AdicionaPedidoRomaneio& t) {
    std::string s;
    for (int r = 0; r < t.Q_Pedidos.recordCount(); ++r)
      s += (s.empty() ? "" : " ") + t.Q_Pedidos.valueAt(r, t.Q_Pedidos.fieldByName("SEQUENCIAL_PEDIDO")).toText();
    return s;
  }

  int novoRomaneio(TF_AdicionaPedidoRomaneio& t) { return std::atoi(t.sequencial_romaneio.c_str()); }
};

TEST_F(RomaneioTelaTest, AddingCreatesTheManifestAndNumbersIt) {
  auto t = abre();
  EXPECT_EQ(candidatos(*t), "1001 1002 1008 1009");
  EXPECT_TRUE(t->b_Romaneio->isVisible());  // 9001 is the user's, not sent
  seleciona(*t, {1009, 1001});
  t->b_Adiciona->click();
  ASSERT_FALSE(t->sequencial_romaneio.empty());
  const int romaneio = novoRomaneio(*t);
  EXPECT_EQ(ordens(romaneio), "1001:1 1009:2");
  const auto r = sql("SELECT CODIGO_EMPRESA, CODIGO_OBJETO_CUSTO, CODIGO_MODALIDADE_FRETE, USUARIO_VISTO, EXPEDIDO "
                     "FROM NEXOR_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R",
                     {{"R", Value(romaneio)}})
                     .rows.at(0);
  EXPECT_EQ(r[0].toText(), "1");
  EXPECT_EQ(r[1].toText(), "CC1");
  EXPECT_EQ(r[2].toText(), "1");
  EXPECT_EQ(r[3].toText(), "VENDAS");
  EXPECT_EQ(valor("SELECT USUARIO_INCLUSAO_ROMANEIO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1009").toText(),
            "VENDAS");
  EXPECT_EQ(candidatos(*t), "1002 1008");
  EXPECT_EQ(t->Label4->text(), "2");
  EXPECT_EQ(t->Label5->text(), "110,000 KG");
  EXPECT_FALSE(t->B_Sair->isEnabled());
  EXPECT_TRUE(t->b_enviar->isEnabled());

  // A Marchant order never joins an open manifest; the regular ones do.
  seleciona(*t, {1002, 1008});
  respostas.answer(ModalResult::Ok, MessageKind::Information, "1008, não serão incluidos");
  t->b_Adiciona->click();
  EXPECT_EQ(ordens(romaneio), "1001:1 1002:3 1009:2");
  EXPECT_TRUE(erros.empty());
}

TEST_F(RomaneioTelaTest, AnOverdueCustomerRefusedStaysACandidate) {
  nativo("INSERT INTO NEXOR_FIN__ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES (2, 'Carteira', 'CA')");
  nativo(
      "INSERT INTO NEXOR_FIN__TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, CODIGO_EMPRESA_LOCAL, "
      "CODIGO_CLIENTE, ID_ESPECIE_COBRANCA, DATA_VENCIMENTO) VALUES (1, 'T1', 1, 600, 2, " +
      std::to_string(hoje() - 3) + ")");
  auto t = abre();
  seleciona(*t, {1002});
  respostas.answer(ModalResult::No, MessageKind::Confirmation, "possui título vencido desde 13/12/2024");
  t->b_Adiciona->click();
  // Nothing joined, so no empty manifest was left either.
  EXPECT_TRUE(t->sequencial_romaneio.empty());
  EXPECT_EQ(conta("NEXOR_VEN__ROMANEIO"), 2);
  EXPECT_EQ(candidatos(*t), "1001 1002 1008 1009");
}

TEST_F(RomaneioTelaTest, SendingReversesTheLoadingOrder) {
  sql("UPDATE NEXOR_VEN.PEDIDO SET CODIGO_MODALIDADE_FRETE = '1' WHERE SEQUENCIAL_PEDIDO = 1009");
  auto t = abre();
  seleciona(*t, {1001, 1009});
  t->b_Adiciona->click();
  const int romaneio = novoRomaneio(*t);
  t->Edit1->setText("Carga da manhã");
  t->b_enviar->click();
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  EXPECT_EQ(ordens(romaneio), "1001:2 1009:1");
  EXPECT_EQ(valor("SELECT EXPEDIDO FROM NEXOR_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R", {{"R", Value(romaneio)}})
                .toFloat(),
            1);
  EXPECT_EQ(valor("SELECT OBSERVACOES FROM NEXOR_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R", {{"R", Value(romaneio)}})
                .toText(),
            "Carga da manhã");
  EXPECT_TRUE(t->sequencial_romaneio.empty());
  EXPECT_TRUE(t->B_Sair->isEnabled());
  EXPECT_TRUE(t->Edit1->text().isEmpty());
}

TEST_F(RomaneioTelaTest, MixedFreightIsNotSent) {
  auto t = abre();
  seleciona(*t, {1001, 1009});
  t->b_Adiciona->click();
  const int romaneio = novoRomaneio(*t);
  respostas.answer(ModalResult::Ok, MessageKind::Warning, "Modalidades de Frete diferentes");
  EXPECT_THROW(t->b_enviar->click(), nexor::db::Abort);
  EXPECT_EQ(valor("SELECT EXPEDIDO FROM NEXOR_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R", {{"R", Value(romaneio)}})
                .toFloat(),
            0);
  EXPECT_FALSE(t->sequencial_romaneio.empty());
}

TEST_F(RomaneioTelaTest, ClosingWithAManifestAsksAndNoEmptiesIt) {
  auto t = abre();
  seleciona(*t, {1001});
  t->b_Adiciona->click();
  const int romaneio = novoRomaneio(*t);
  respostas.answer(ModalResult::No, MessageKind::Confirmation, "Deseja enviar o romaneio gerado");
  t->close();
  EXPECT_FALSE(t->isVisible());
  EXPECT_EQ(valor("SELECT COUNT(*) FROM NEXOR_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R", {{"R", Value(romaneio)}})
                .toFloat(),
            0);
  EXPECT_TRUE(valor("SELECT SEQUENCIAL_ROMANEIO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1001").isNull());
}

TEST_F(RomaneioTelaTest, TheVariantNumbersBatchesKeepsOneCostObjectAndWillNotClose) {
  sql("UPDATE NEXOR_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 2 WHERE SEQUENCIAL_PEDIDO = 1003");
  auto t = abre<TF_AdicionaPedidoRomaneioCarregamento>();
  EXPECT_EQ(candidatos(*t), "1001 1002 1003 1004 1008 1009");
  EXPECT_FALSE(t->chkMeusPedidos->isVisibleTo(t.get()));
  seleciona(*t, {1001, 1009});
  t->b_Adiciona->click();
  const int romaneio = novoRomaneio(*t);
  EXPECT_EQ(ordens(romaneio), "1001:1 1009:2");
  // A manifest made here is numbered 1..n after each batch.
  seleciona(*t, {1002});
  t->b_Adiciona->click();
  EXPECT_EQ(ordens(romaneio), "1001:1 1002:3 1009:2");
  t->b_Remove_Todos->click();
  // On a chosen manifest the batch shares one loading order: the highest plus its size.
  t->sequencial_romaneio = "9001";
  t->existe_romaneio = true;
  seleciona(*t, {1002, 1004});
  t->b_Adiciona->click();
  EXPECT_EQ(ordens(9001), "1002:4 1004:4 1006:1 1013:2");
  seleciona(*t, {1003});
  respostas.answer(ModalResult::Ok, MessageKind::Error, "A categoria do pedido (1003) não possui o mesmo objeto");
  EXPECT_THROW(t->b_Adiciona->click(), nexor::db::Abort);
  EXPECT_TRUE(valor("SELECT SEQUENCIAL_ROMANEIO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1003").isNull());
  t->close();
  EXPECT_TRUE(t->isVisible());
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

}  // namespace
}  // namespace romaneio_testing

namespace romaneio_testing {
namespace {

TEST_F(RomaneioTelaTest, TheSelectionDialogAcceptsOnlyAListedManifest) {
  nativo(
      "INSERT INTO NEXOR_VEN__ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, USUARIO_VISTO, EXPEDIDO, "
      "SEQUENCIAL_REGIAO_VENDA, NUMERO_LACRE) VALUES (9003, 1, " +
      std::to_string(hoje()) + ", 'VENDAS', 0, 40, 'L1')");
  TF_DigitacaoPedidoSelecionaRomaneio d(nullptr, 1);
  d.show();
  // A sealed manifest typed by its number is not accepted; the dialog stays.
  d.NumEdit1->SetValue(9003);
  respostas.answer(ModalResult::Ok, MessageKind::Information, MSG_RomaneioNaoEncontrado);
  d.B_Sair->click();
  EXPECT_TRUE(d.cancela);
  EXPECT_TRUE(d.isVisible());
  d.NumEdit1->SetValue(9001);
  d.B_Sair->click();
  EXPECT_FALSE(d.cancela);
  EXPECT_EQ(d.sequencial_romaneio, "9001");
  EXPECT_FALSE(d.isVisible());
}

TEST_F(RomaneioTelaTest, CancellingTheChoiceEndsTheAddAndLeavesNoManifest) {
  nativo("UPDATE NEXOR_RH__FUNCIONARIO SET ALTERAR_PEDIDOS = 1 WHERE USERNAME = 'VENDAS'");
  auto t = abre();
  seleciona(*t, {1001});
  respostas.answer(ModalResult::No, MessageKind::Confirmation, "Deseja gerar um novo romaneio?");
  respostas.modal("F_DigitacaoPedidoSelecionaRomaneio", [](QWidget& j) {
    static_cast<TF_DigitacaoPedidoSelecionaRomaneio&>(j).SpeedButton3->click();
    return ModalResult::Cancel;
  });
  EXPECT_THROW(t->b_Adiciona->click(), nexor::db::Abort);
  EXPECT_TRUE(t->sequencial_romaneio.empty());
  EXPECT_FALSE(t->existe_romaneio);
  EXPECT_EQ(conta("NEXOR_VEN__ROMANEIO"), 2);
}

}  // namespace
}  // namespace romaneio_testing
