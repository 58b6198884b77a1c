// The credit panel, the status text and the freight box on the order detail itself, shown on the
// order list's record: what the user reads and what the freight rules do to the header.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <memory>

#include "platform/ui/exceptions.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "sales/orders/list/pedidos_fixture.h"

namespace {

using nexor::db::Value;
using nexor::ui::ModalResult;

class CreditoTelaTest : public nexor::test::EmCadaMotor<pedidos_testing::PedidosTest> {
 protected:
  void SetUp() override {
    PedidosTest::SetUp();
    cadastroGravacao();
    // Customer 500: 1.234,50 of credit, 2.000,00 open in titles, pending orders besides.
    nativo("INSERT INTO NEXOR_FIN__CREDITO_CLIENTE (CODIGO_CLIENTE, LIMITE_CREDITO) VALUES (500, 1234.5)");
    nativo(
        "INSERT INTO NEXOR_FIN__TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR, CODIGO_CLIENTE) VALUES (1, 2000, "
        "500)");
    nativo("UPDATE NEXOR_FIN__CLIENTE SET LIMITE_PEDIDO = 5000 WHERE CODIGO_CLIENTE = 500");
    nativo(
        "INSERT INTO NEXOR_FIS__MODALIDADE_FRETE_NFE (CODIGO_MODALIDADE_FRETE, DESCRICAO) VALUES ('0', 'Emitente'), "
        "('1', 'Destinatário'), ('9', 'Sem frete')");
    lista = std::make_unique<TF_DigitacaoPedido>();
    lista->show();
  }
  void TearDown() override {
    lista.reset();
    PedidosTest::TearDown();
  }
  void abre(int Pedido, std::function<void(TF_DigitacaoPedidoDetalhe&)> Script) {
    bool visto = false;
    abreDetalhe(*lista, Pedido, [&](TF_DigitacaoPedidoDetalhe& d) {
      visto = true;
      Script(d);
      lista->MainTable.cancel();
      return ModalResult::Cancel;
    });
    EXPECT_TRUE(visto);
    EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  }
  // The list read again, after rows it had read were changed behind it.
  void reabreLista() {
    lista.reset();
    lista = std::make_unique<TF_DigitacaoPedido>();
    lista->show();
  }
  static QColor corTexto(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

  std::unique_ptr<TF_DigitacaoPedido> lista;
};

TEST_P(CreditoTelaTest, ThePanelShowsTheFiguresInTheCompanysFormatAndANegativeBalanceInRed) {
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    EXPECT_EQ(d.dbLimiteCreditoC->text(), "1.234,50");
    EXPECT_EQ(d.dbDebitoC->text(), "2.000,00");
    EXPECT_EQ(d.dbLimitePedidoC->text(), "5.000,00");
    EXPECT_EQ(d.dbSituacaoCliente->text(), "Ativo");
    EXPECT_TRUE(d.dbSaldoC->text().startsWith("-")) << d.dbSaldoC->text().toStdString();
    EXPECT_EQ(corTexto(d.dbSaldoC), QColor(Qt::red));
    EXPECT_EQ(d.Label20->text(), "Limite p/ Pedido");
    // A customer without head office shows its own column only.
    EXPECT_FALSE(d.dbLimiteCreditoR->isVisibleTo(&d));
    EXPECT_TRUE(d.dbLimiteCreditoC->isVisibleTo(&d));
    // Live figures: no history remark, no refresh button.
    EXPECT_FALSE(d.btnAtualizaLimiteCredito->isVisibleTo(&d));
    // The open order's status in red, white and bold.
    EXPECT_EQ(d.DBSituacaoPed->text(), "Incompleto");
    EXPECT_EQ(d.DBSituacaoPed->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_TRUE(d.DBSituacaoPed->font().bold());
  });
}

TEST_P(CreditoTelaTest, AnOutsideAnalysisShowsItsSupplierAndNeitherRefreshNorRequest) {
  nativo("UPDATE NEXOR_VEN__PARAMETROS SET UTILIZA_LIMITE_CREDITO_RPL = 1, ATIVAR_CONTROLE_ANALI_CREDITO = 1");
  reabreLista();
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    EXPECT_TRUE(d.btnAtualizaLimiteCredito->isVisibleTo(&d));
    EXPECT_TRUE(d.dbObsAtualizacaoLimiteCredito->isVisibleTo(&d));
    EXPECT_FALSE(d.pnlLogoAnaliseCredito->isVisibleTo(&d));
  });
  nativo("UPDATE NEXOR_FIN__CLIENTE SET FORMA_ANALISE_CREDITO = 2 WHERE CODIGO_CLIENTE = 500");
  nativo("INSERT INTO NEXOR_FIN__TIPO_ANALISE_CREDITO (ID_TIPO_ANALISE_CREDITO) VALUES (2)");
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    EXPECT_TRUE(d.pnlLogoAnaliseCredito->isVisibleTo(&d));
    EXPECT_FALSE(d.btnAtualizaLimiteCredito->isVisibleTo(&d));
    EXPECT_FALSE(d.dbObsAtualizacaoLimiteCredito->isVisibleTo(&d));
    EXPECT_FALSE(d.B_SolicitaCredito->isVisibleTo(&d));
  });
}

// The refresh button synchronises with the head office only after a second question when the
// figures were synchronised already (the show did it): No keeps the stored row, Yes writes a new one.
TEST_P(CreditoTelaTest, TheRefreshButtonAsksBeforeSynchronisingFiguresThatWereJustSynchronised) {
  nativo("UPDATE NEXOR_VEN__PARAMETROS SET UTILIZA_LIMITE_CREDITO_RPL = 1");
  reabreLista();
  auto historico = [&] {
    return sql("SELECT COUNT(*) FROM NEXOR_VEN.HISTORICO_LIMITE_CREDITO_RPL").rows[0][0].toInteger();
  };
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    const auto antes = historico();
    EXPECT_GT(antes, 0) << "the show synchronised";
    for (const ModalResult denovo : {ModalResult::No, ModalResult::Yes}) {
      respostas.answer(ModalResult::Yes, nexor::ui::MessageKind::Warning, "Deseja sincronizar os dados do cliente");
      respostas.answer(denovo, nexor::ui::MessageKind::Warning, "já atualizou os dados recentemente");
      nexor::ui::runGuarded([&] { d.btnAtualizaLimiteCredito->click(); });
    }
    EXPECT_EQ(historico(), antes + 1) << "only the second click synchronised";
    EXPECT_TRUE(respostas.done());
  });
}

TEST_P(CreditoTelaTest, AModalityTheSellerDoesNotContractTakesTheFreightChargeAway) {
  nativo(
      "UPDATE NEXOR_VEN__PEDIDO SET CODIGO_MODALIDADE_FRETE = '1', COBRAR_FRETE_VENDA = 1 WHERE SEQUENCIAL_PEDIDO = "
      "101");
  reabreLista();
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    nexor::db::Query& m = lista->MainTable;
    // A header that is not being edited keeps what is stored.
    m.cancel();
    EXPECT_TRUE(nexor::ui::runGuarded([&] { d.dblkModalidadeFreteCloseUp(d.dblkModalidadeFrete); }));
    EXPECT_EQ(m.fieldByName("COBRAR_FRETE_VENDA").asInteger(), 1);
    EXPECT_FALSE(d.chkCobrarFrete->isEnabled());
    m.edit();

    m.fieldByName("CODIGO_MODALIDADE_FRETE").setAsString("0");
    d.dblkModalidadeFreteCloseUp(d.dblkModalidadeFrete);
    EXPECT_TRUE(d.chkCobrarFrete->isEnabled());
    m.fieldByName("COBRAR_FRETE_VENDA").setAsFloat(1);
    m.fieldByName("VALOR_FRETE").setAsFloat(50);
    d.cxDBCheckBox1PropertiesChange(d.chkCobrarFrete);
    EXPECT_FALSE(d.edtValorFrete->isReadOnly());

    m.fieldByName("CODIGO_MODALIDADE_FRETE").setAsString("1");
    d.dblkModalidadeFreteCloseUp(d.dblkModalidadeFrete);
    EXPECT_FALSE(d.chkCobrarFrete->isEnabled());
    EXPECT_FALSE(d.chkCobrarFrete->isChecked());
    EXPECT_EQ(m.fieldByName("COBRAR_FRETE_VENDA").asInteger(), 0);
    EXPECT_EQ(m.fieldByName("VALOR_FRETE").asFloat(), 0);
    EXPECT_TRUE(d.edtValorFrete->isReadOnly());
  });
}

NEXOR_ON_EACH_ENGINE(CreditoTelaTest);

}  // namespace
