// The manifest screens offscreen: adding creates the manifest and numbers it, Marchant orders and
// overdue customers are held back, sending reverses the loading order, closing asks or refuses.

#include <gtest/gtest.h>

#include <functional>

#include "framework/U_PesquisaGlobal5.h"
#include "platform/db/error.h"
#include "romaneio_tela_fixture.h"
#include "sales/stock_and_manifests/U_DigitacaoPedidoSelecionaRomaneio.h"
#include "support/input.h"

// What a real key press meets first: the window's shortcuts (Qt's own test library goes this way).
bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods, const QString& text,
                                  bool autorep, ushort count);

namespace romaneio_testing {
namespace {

using nexor::db::Value;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

// A key typed into `alvo`: a shortcut of its window takes it, else the control gets it.
void teclaDaJanela(QWidget& alvo, int tecla, const QString& texto) {
  // The override event goes first, as in a real key press; only when no window shortcut accepts it
  // is the key delivered to the control itself, so Esc and Return reach the dialog's own shortcuts
  // before the edit sees them.
  if (!qt_sendShortcutOverrideEvent(&alvo, 0, tecla, Qt::NoModifier, texto, false, 1))
    nexor::test::pressKey(alvo, tecla, texto);
}

// Parameterized suite, instantiated once per database engine by NEXOR_ON_EACH_ENGINE at the end of
// the file; the sending tests below reuse the same fixture through RomaneioEnvioTest.
class RomaneioTela : public nexor::test::EmCadaMotor<RomaneioTelaTest> {};

TEST_P(RomaneioTela, AddingCreatesTheManifestAndNumbersIt) {
  auto t = abre();
  // The fixture's candidates for the user's region filter, listed by order number.
  EXPECT_EQ(candidatos(*t), "1001 1002 1008 1009");
  EXPECT_TRUE(t->b_Romaneio->isVisible());   // 9001 is the user's, not sent
  EXPECT_EQ(t->Label5->text(), "0,000 KG");  // an empty manifest weighs as a full one is written
  // Selected as 1009 then 1001, yet the loading order below follows the list's row order, not the
  // order of selection.
  seleciona(*t, {1009, 1001});
  t->b_Adiciona->click();
  // Assert, not expect: every later query is keyed on the number the screen has just created.
  ASSERT_FALSE(t->sequencial_romaneio.empty());
  const int romaneio = novoRomaneio(*t);
  // Each pair reads order:loading order, so 1001 loads first and 1009 second.
  EXPECT_EQ(ordens(romaneio), "1001:1 1009:2");
  // Columns are read by position: company, cost object, freight modality, user and departure date;
  // EXPEDIDO is selected but not checked here.
  const auto r = sql("SELECT CODIGO_EMPRESA, CODIGO_OBJETO_CUSTO, CODIGO_MODALIDADE_FRETE, USUARIO_VISTO, EXPEDIDO, "
                     "DATA_SAIDA FROM NEXOR_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R",
                     {{"R", Value(romaneio)}})
                     .rows.at(0);
  EXPECT_EQ(r[0].toText(), "1");
  EXPECT_EQ(r[1].toText(), "CC1");
  EXPECT_EQ(r[2].toText(), "1");
  EXPECT_EQ(r[3].toText(), "VENDAS");
  // The fixture dates delivery two days ahead, so a departure of today plus two shows the delivery
  // date was the one copied.
  EXPECT_DOUBLE_EQ(r[5].toFloat(), hoje() + 2) << "the orders' delivery date, not their emission date";
  EXPECT_EQ(valor("SELECT USUARIO_INCLUSAO_ROMANEIO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1009").toText(),
            "VENDAS");
  // Orders that joined the manifest leave the candidate list.
  EXPECT_EQ(candidatos(*t), "1002 1008");
  // Label4 holds the order count and Label5 the total weight, with a comma as decimal mark and
  // three places.
  EXPECT_EQ(t->Label4->text(), "2");
  EXPECT_EQ(t->Label5->text(), "110,000 KG");
  // While an unsent manifest is open the screen cannot be left but can send it.
  EXPECT_FALSE(t->B_Sair->isEnabled());
  EXPECT_TRUE(t->b_enviar->isEnabled());

  // A Marchant order never joins an open manifest; the regular ones do.
  seleciona(*t, {1002, 1008});
  // Only 1002 joins: the information message names 1008 as left out, and 1002 takes loading order
  // 3 after the two already there.
  respostas.answer(ModalResult::Ok, MessageKind::Information, "1008, não serão incluidos");
  t->b_Adiciona->click();
  EXPECT_EQ(ordens(romaneio), "1001:1 1002:3 1009:2");
  // Renumbered, the manifest shows its last order, the one just loaded: it may go up, not down.
  EXPECT_EQ(t->Q_Pedido_Romaneio.currentRow(), 2);
  EXPECT_EQ(t->Q_Pedido_Romaneio.fieldByName("SEQUENCIAL_PEDIDO").asFloat(), 1002);
  EXPECT_TRUE(t->b_Sobe->isEnabled());
  EXPECT_FALSE(t->b_Desce->isEnabled());
  // Up swaps 1002 with the order above: 1002 goes from 3 to 2 and 1009 from 2 to 3.
  t->b_Sobe->click();
  EXPECT_EQ(ordens(romaneio), "1001:1 1002:2 1009:3");
  EXPECT_EQ(t->Q_Pedido_Romaneio.fieldByName("SEQUENCIAL_PEDIDO").asFloat(), 1002) << "back on the order moved";
  EXPECT_TRUE(t->b_Sobe->isEnabled());
  EXPECT_TRUE(t->b_Desce->isEnabled());
  // On the first row Up turns off and Down stays on.
  t->Q_Pedido_Romaneio.first();
  EXPECT_FALSE(t->b_Sobe->isEnabled());
  EXPECT_TRUE(t->b_Desce->isEnabled());
  EXPECT_TRUE(erros.empty());
}

TEST_P(RomaneioTela, AnOverdueCustomerRefusedStaysACandidate) {
  // Customer 600 gets a receivable due three days ago, which makes adding their order 1002 ask for
  // confirmation.
  nativo("INSERT INTO NEXOR_FIN__ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES (2, 'Carteira', 'CA')");
  nativo(
      "INSERT INTO NEXOR_FIN__TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, CODIGO_EMPRESA_LOCAL, "
      "CODIGO_CLIENTE, ID_ESPECIE_COBRANCA, DATA_VENCIMENTO) VALUES (1, 'T1', 1, 600, 2, " +
      std::to_string(hoje() - 3) + ")");
  auto t = abre();
  seleciona(*t, {1002});
  // Answering No refuses the overdue customer's order.
  respostas.answer(ModalResult::No, MessageKind::Confirmation, "possui título vencido desde 13/12/2024");
  t->b_Adiciona->click();
  // Nothing joined, so no empty manifest was left either.
  EXPECT_TRUE(t->sequencial_romaneio.empty());
  // Two is the fixture's own count (9001 and 9002), so no new manifest row exists.
  EXPECT_EQ(conta("NEXOR_VEN__ROMANEIO"), 2);
  EXPECT_EQ(candidatos(*t), "1001 1002 1008 1009");
}

TEST_P(RomaneioTela, SendingReversesTheLoadingOrder) {
  // Both orders get the same freight modality; without this the send is refused, as
  // MixedFreightIsNotSent shows.
  sql("UPDATE NEXOR_VEN.PEDIDO SET CODIGO_MODALIDADE_FRETE = '1' WHERE SEQUENCIAL_PEDIDO = 1009");
  auto t = abre();
  seleciona(*t, {1001, 1009});
  t->b_Adiciona->click();
  const int romaneio = novoRomaneio(*t);
  t->Edit1->setText("Carga da manhã");
  t->b_enviar->click();
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  // Sending reverses the loading order: 1001:1 1009:2 becomes 1001:2 1009:1.
  EXPECT_EQ(ordens(romaneio), "1001:2 1009:1");
  EXPECT_EQ(valor("SELECT EXPEDIDO FROM NEXOR_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R", {{"R", Value(romaneio)}})
                .toFloat(),
            1);
  EXPECT_EQ(valor("SELECT OBSERVACOES FROM NEXOR_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R", {{"R", Value(romaneio)}})
                .toText(),
            "Carga da manhã");
  // After a send the screen drops the manifest, lets the user leave and clears the observations
  // field.
  EXPECT_TRUE(t->sequencial_romaneio.empty());
  EXPECT_TRUE(t->B_Sair->isEnabled());
  EXPECT_TRUE(t->Edit1->text().isEmpty());
}

TEST_P(RomaneioTela, MixedFreightIsNotSent) {
  auto t = abre();
  seleciona(*t, {1001, 1009});
  t->b_Adiciona->click();
  const int romaneio = novoRomaneio(*t);
  // 1001 and 1009 keep their different fixture modalities, so the warning ends the send with
  // nexor::db::Abort.
  respostas.answer(ModalResult::Ok, MessageKind::Warning, "Modalidades de Frete diferentes");
  EXPECT_THROW(t->b_enviar->click(), nexor::db::Abort);
  EXPECT_EQ(valor("SELECT EXPEDIDO FROM NEXOR_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R", {{"R", Value(romaneio)}})
                .toFloat(),
            0);
  // The refused manifest stays open on the screen, still unsent.
  EXPECT_FALSE(t->sequencial_romaneio.empty());
}

TEST_P(RomaneioTela, ClosingWithAManifestAsksAndNoEmptiesIt) {
  auto t = abre();
  seleciona(*t, {1001});
  t->b_Adiciona->click();
  const int romaneio = novoRomaneio(*t);
  // Closing with an unsent manifest asks whether to send it; No deletes the manifest and frees its
  // order.
  respostas.answer(ModalResult::No, MessageKind::Confirmation, "Deseja enviar o romaneio gerado");
  t->close();
  EXPECT_FALSE(t->isVisible());
  EXPECT_EQ(valor("SELECT COUNT(*) FROM NEXOR_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R", {{"R", Value(romaneio)}})
                .toFloat(),
            0);
  EXPECT_TRUE(valor("SELECT SEQUENCIAL_ROMANEIO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1001").isNull());
}

TEST_P(RomaneioTela, TheVariantNumbersBatchesKeepsOneCostObjectAndWillNotClose) {
  // 1003 is moved to category 2, whose cost object differs from that of the other orders.
  sql("UPDATE NEXOR_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 2 WHERE SEQUENCIAL_PEDIDO = 1003");
  auto t = abre<TF_AdicionaPedidoRomaneioCarregamento>();
  // The variant lists more candidates than the plain screen (1003 and 1004 too) and hides the "my
  // orders" box.
  EXPECT_EQ(candidatos(*t), "1001 1002 1003 1004 1008 1009");
  EXPECT_FALSE(t->chkMeusPedidos->isVisibleTo(t.get()));
  seleciona(*t, {1001, 1009});
  t->b_Adiciona->click();
  const int romaneio = novoRomaneio(*t);
  EXPECT_EQ(ordens(romaneio), "1001:1 1009:2");
  // A manifest made here is numbered 1..n after each batch.
  seleciona(*t, {1002});
  t->b_Adiciona->click();
  // The new batch is numbered after the existing orders, so 1002 takes 3.
  EXPECT_EQ(ordens(romaneio), "1001:1 1002:3 1009:2");
  t->b_Remove_Todos->click();
  // On a chosen manifest the batch shares one loading order: the highest plus its size.
  t->sequencial_romaneio = "9001";
  t->existe_romaneio = true;
  seleciona(*t, {1002, 1004});
  t->b_Adiciona->click();
  // Worked example: the highest loading order is 2 and the batch has 2 orders, so 1002 and 1004
  // both get 2 + 2 = 4.
  EXPECT_EQ(ordens(9001), "1002:4 1004:4 1006:1 1013:2");
  seleciona(*t, {1003});
  respostas.answer(ModalResult::Ok, MessageKind::Error, "A categoria do pedido (1003) não possui o mesmo objeto");
  // The cost object check aborts the add, and 1003 is left off any manifest.
  EXPECT_THROW(t->b_Adiciona->click(), nexor::db::Abort);
  EXPECT_TRUE(valor("SELECT SEQUENCIAL_ROMANEIO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1003").isNull());
  t->close();
  // The variant refuses to close, so the window stays visible.
  EXPECT_TRUE(t->isVisible());
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

TEST_P(RomaneioTela, TheVariantRefusesAMixedCostObjectBatchBeforeAnyManifestExists) {
  sql("UPDATE NEXOR_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 2 WHERE SEQUENCIAL_PEDIDO = 1003");
  auto t = abre<TF_AdicionaPedidoRomaneioCarregamento>();
  const long long antes = conta("NEXOR_VEN__ROMANEIO");
  seleciona(*t, {1001, 1003});
  respostas.answer(ModalResult::Ok, MessageKind::Error,
                   "A categoria do pedido (1003) não possui o mesmo objeto de custo do romaneio!");
  // A batch mixing cost objects is refused before any manifest row is written, by Add and by Add
  // All alike.
  EXPECT_THROW(t->b_Adiciona->click(), nexor::db::Abort);
  respostas.answer(ModalResult::Ok, MessageKind::Error, "A categoria do pedido (1003)");
  EXPECT_THROW(t->b_Adiciona_Todos->click(), nexor::db::Abort);
  // Both queued answers were used, so each button raised its own error.
  EXPECT_TRUE(respostas.done());
  EXPECT_EQ(conta("NEXOR_VEN__ROMANEIO"), antes);
  EXPECT_TRUE(t->sequencial_romaneio.empty());
  EXPECT_EQ(candidatos(*t), "1001 1002 1003 1004 1008 1009");

  // One cost object: the new manifest takes it from its first order.
  seleciona(*t, {1003});
  // Alone, 1003 starts a manifest that takes its category's cost object, CC2.
  t->b_Adiciona->click();
  EXPECT_EQ(valor("SELECT CODIGO_OBJETO_CUSTO FROM NEXOR_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R",
                  {{"R", Value(novoRomaneio(*t))}})
                .toText(),
            "CC2");
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

TEST_P(RomaneioTela, RomaneioOpensOneOfTheUsersManifestsAndItemBatchesLockRemoval) {
  auto t = abre();
  // The lookup lists only the user's unsent manifests; the handler checks that one row is shown
  // and picks 9001.
  respostas.modal("F_PesquisaGlobal5", [](QWidget& j) {
    auto& d = static_cast<TF_PesquisaGlobal5&>(j);
    EXPECT_EQ(d.Query.recordCount(), 1) << "9002 is another user's";
    EXPECT_TRUE(d.Query.locate("Romaneio", Value(9001)));
    return ModalResult::Ok;
  });
  t->b_Romaneio->click();
  EXPECT_TRUE(respostas.done());
  EXPECT_EQ(t->sequencial_romaneio, "9001");
  // Opening a manifest this way leaves existe_romaneio false, unlike the chosen-manifest path the
  // variant test sets by hand.
  EXPECT_FALSE(t->existe_romaneio);
  // The title carries a leading blank before the number.
  EXPECT_EQ(t->GroupBox2->title(), " Romaneio Número - 9001");
  EXPECT_EQ(noRomaneio(*t), "1006 1013");
  EXPECT_EQ(t->Label4->text(), "2");
  EXPECT_FALSE(t->B_Sair->isEnabled());
  EXPECT_TRUE(t->b_enviar->isEnabled());
  // Orders with item batches lock removal, and 1013 has them in the fixture, so neither Remove
  // button is enabled.
  EXPECT_FALSE(t->b_Remove->isEnabled()) << "1013 is being shipped";
  EXPECT_FALSE(t->b_Remove_Todos->isEnabled());
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

TEST_P(RomaneioTela, AnInvoicedOrderIsNotTakenOffAndNothingElseIsEither) {
  // Deleting every item batch lifts the lock, so removal gets as far as the invoicing check.
  nativo("DELETE FROM NEXOR_VEN__ITEM_PEDIDO_LOTE");
  sql("UPDATE NEXOR_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 1013");
  auto t = abre();
  respostas.modal("F_PesquisaGlobal5", [](QWidget& j) {
    EXPECT_TRUE(static_cast<TF_PesquisaGlobal5&>(j).Query.locate("Romaneio", Value(9001)));
    return ModalResult::Ok;
  });
  t->b_Romaneio->click();
  // Both rows are selected; since 1013 is invoiced the whole removal aborts, and 1006 stays as
  // well.
  t->DBGrid2->setSelectedRecords({0, 1});
  respostas.answer(ModalResult::Ok, MessageKind::Error, "Operação não Permitida! O Pedido (1013), está Faturado!");
  EXPECT_THROW(t->b_Remove->click(), nexor::db::Abort);
  EXPECT_EQ(ordens(9001), "1006:1 1013:2");
  EXPECT_EQ(noRomaneio(*t), "1006 1013");
}

TEST_P(RomaneioTela, AChosenManifestThatIsRoutedOrCarriesAMarchantOrderTakesNothing) {
  // With this right the add asks whether to make a new manifest; No opens the choice dialog, where
  // 9001 is picked.
  nativo("UPDATE NEXOR_RH__FUNCIONARIO SET ALTERAR_PEDIDOS = 1 WHERE USERNAME = 'VENDAS'");
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    MessageKind tipo;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"routed",
       [&] {
         // This parameter and the integration row for 1006, already on 9001, make the manifest
         // count as routed.
         nativo("UPDATE NEXOR_VEN__PARAMETROS SET LAYOUT_EXPORTACAO_DADOS = 2 WHERE CODIGO_EMPRESA = 1");
         nativo("INSERT INTO NEXOR_VEN__PEDIDO_INTEGRACAO (SEQUENCIAL_PEDIDO, SITUACAO_INTEGRACAO) VALUES (1006, 'E')");
       },
       MessageKind::Warning, "já foi integrado no Roteirizador Visilog! Verifique!"},
      {"Marchant",
       [&] {
         // Cases share one database and run in order, so the routed case's row is removed first
         // and only the Marchant order blocks this one.
         nativo("DELETE FROM NEXOR_VEN__PEDIDO_INTEGRACAO");
         // Puts 1008, the Marchant order, into 9001 after its two orders.
         sql("UPDATE NEXOR_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 9001, ORDEM_CARREGAMENTO = 3 WHERE "
             "SEQUENCIAL_PEDIDO = 1008");
       },
       MessageKind::Error, MSG_RomaneioPorMarchant},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case opens a fresh screen after preparing the data.
    c.prepara();
    auto t = abre();
    seleciona(*t, {1001});
    respostas.answer(ModalResult::No, MessageKind::Confirmation, "Deseja gerar um novo romaneio?");
    respostas.modal("F_DigitacaoPedidoSelecionaRomaneio", [](QWidget& j) {
      auto& d = static_cast<TF_DigitacaoPedidoSelecionaRomaneio&>(j);
      d.NumEdit1->SetValue(9001);
      d.B_Sair->click();
      return ModalResult::Ok;
    });
    respostas.answer(ModalResult::Ok, c.tipo, c.mensagem);
    EXPECT_THROW(t->b_Adiciona->click(), nexor::db::Abort);
    EXPECT_TRUE(respostas.done());
    // The abort clears the chosen manifest, and 1001 stays unlinked.
    EXPECT_TRUE(t->sequencial_romaneio.empty()) << "the next click starts again";
    EXPECT_TRUE(valor("SELECT SEQUENCIAL_ROMANEIO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1001").isNull());
  }
}

// --- sending -------------------------------------------------------------------------------------------

class RomaneioEnvioTest : public nexor::test::EmCadaMotor<RomaneioTelaTest> {
 protected:
  // A new manifest of 1001 and 1009, one freight modality.
  std::unique_ptr<TF_AdicionaPedidoRomaneio> monta() {
    // Gives both orders one freight modality so the freight check passes and each test reaches its
    // own stop.
    sql("UPDATE NEXOR_VEN.PEDIDO SET CODIGO_MODALIDADE_FRETE = '1' WHERE SEQUENCIAL_PEDIDO = 1009");
    auto t = abre();
    seleciona(*t, {1001, 1009});
    t->b_Adiciona->click();
    // Kept in the field for expedido() and for the checks on loading order.
    romaneio = novoRomaneio(*t);
    return t;
  }
  // EXPEDIDO of the manifest built by monta(): 0 until a send completes, 1 after.
  double expedido() {
    return valor("SELECT EXPEDIDO FROM NEXOR_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R", {{"R", Value(romaneio)}})
        .toFloat();
  }
  // The categories' customers are checked in the registry at sending.
  void consultaSefaz() {
    // Turns on the registry check for every category and queues an Ok for its dialog; each send
    // takes one such answer.
    nativo("UPDATE NEXOR_VEN__CATEGORIA_PEDIDO SET CONSULTA_SIT_CLIENTE_SEFAZ = 1");
    respostas.modal("F_ExpedicaoNovoConsultaClienteSefaz", [](QWidget&) { return ModalResult::Ok; });
  }
  // Zero until monta() stores the new manifest's number.
  int romaneio = 0;
};

TEST_P(RomaneioEnvioTest, ABlockedCustomerStopsTheManifest) {
  // Customer 500 gets a block record dated today.
  nativo(
      "INSERT INTO NEXOR_FIN__HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO) "
      "VALUES (1, 500, " +
      std::to_string(hoje()) + ", 'B')");
  auto t = monta();
  consultaSefaz();
  // The error names the manifest and lists the blocked customers' codes after a newline.
  respostas.answer(
      ModalResult::Ok, MessageKind::Error,
      "OPERAÇÃO NÃO PERMITIDA! O Romaneio (" + t->sequencial_romaneio + ") possui Cliente(s) Bloqueado(s). \n500");
  EXPECT_THROW(t->b_enviar->click(), nexor::db::Abort);
  EXPECT_TRUE(respostas.done());
  EXPECT_EQ(expedido(), 0);
  EXPECT_FALSE(t->sequencial_romaneio.empty());
}

TEST_P(RomaneioEnvioTest, CustomersTheRegistryCouldNotCheckNeedTheReleaseRight) {
  // Customer 500 becomes a legal person with a tax id, which the registry check reports as not
  // consulted.
  nativo("UPDATE NEXOR_FIN__CLIENTE SET TIPO_PESSOA = 'J', CGC = '12345678000199' WHERE CODIGO_CLIENTE = 500");
  auto t = monta();
  consultaSefaz();
  // No to going on without the check aborts the send.
  respostas.answer(ModalResult::No, MessageKind::Confirmation, "Existem pedidos que não puderam ser consultados");
  EXPECT_THROW(t->b_enviar->click(), nexor::db::Abort);
  // Yes asks for the right to release, which VENDAS lacks.
  consultaSefaz();
  respostas.answer(ModalResult::Yes, MessageKind::Confirmation, "Existem pedidos que não puderam ser consultados");
  // Yes leads to a request for the release right; this Ok dismisses the refusal that follows,
  // since VENDAS lacks the right.
  respostas.answer(ModalResult::Ok);
  EXPECT_THROW(t->b_enviar->click(), nexor::db::Abort);
  EXPECT_TRUE(respostas.done());
  EXPECT_EQ(expedido(), 0);
}

TEST_P(RomaneioEnvioTest, WithoutSalesParametersNothingIsSent) {
  auto t = monta();
  // Deleted after monta() so the add could work and only the send meets the missing parameters.
  nativo("DELETE FROM NEXOR_VEN__PARAMETROS WHERE CODIGO_EMPRESA = 1");
  respostas.answer(ModalResult::Ok, MessageKind::Warning,
                   "É necessário configurar o tipo da ordem do romaneio \nno programa de parâmetros de vendas. ");
  EXPECT_THROW(t->b_enviar->click(), nexor::db::Abort);
  EXPECT_EQ(expedido(), 0);
  // The aborted send leaves no transaction open and the loading order untouched.
  EXPECT_FALSE(conexao->inTransaction());
  EXPECT_EQ(ordens(romaneio), "1001:1 1009:2");
}

TEST_P(RomaneioEnvioTest, WithoutTheDeliveryOrderTheLoadingOrderStays) {
  // With the delivery order off, the send succeeds but does not reverse the loading order.
  nativo("UPDATE NEXOR_VEN__PARAMETROS SET UTILIZA_ORDEM_ENTREGA = 0 WHERE CODIGO_EMPRESA = 1");
  auto t = monta();
  t->b_enviar->click();
  EXPECT_EQ(expedido(), 1);
  EXPECT_EQ(ordens(romaneio), "1001:1 1009:2");
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

TEST_P(RomaneioTela, TheSelectionDialogAcceptsOnlyAListedManifest) {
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
  // A number that is not accepted leaves cancela true and the dialog open.
  EXPECT_TRUE(d.cancela);
  EXPECT_TRUE(d.isVisible());
  d.NumEdit1->SetValue(9001);
  d.B_Sair->click();
  EXPECT_FALSE(d.cancela);
  EXPECT_EQ(d.sequencial_romaneio, "9001");
  EXPECT_FALSE(d.isVisible());
}

TEST_P(RomaneioTela, TheChoiceOpensOnTheNumberSoEnterConfirmsAndEscCancels) {
  TF_DigitacaoPedidoSelecionaRomaneio d(nullptr, 1);
  nexor::test::activate(d);
  // The dialog opens with focus on the number, so Return and Esc act on it at once.
  EXPECT_EQ(QApplication::focusWidget(), d.NumEdit1);
  EXPECT_EQ(d.SpeedButton3->text(), "&Cancelar");
  d.NumEdit1->SetValue(9001);
  // Esc cancels through the window's shortcut even after a number was typed.
  teclaDaJanela(*d.NumEdit1, Qt::Key_Escape, "\x1b");
  EXPECT_TRUE(d.cancela) << "Esc accepted nothing";
  EXPECT_TRUE(d.sequencial_romaneio.empty());
  EXPECT_FALSE(d.isVisible());

  nexor::test::activate(d);
  d.NumEdit1->SetValue(9001);
  // Return is sent from whatever holds focus, as a real key would be, and it confirms the typed
  // number.
  teclaDaJanela(*QApplication::focusWidget(), Qt::Key_Return, "\r");
  EXPECT_FALSE(d.cancela);
  EXPECT_EQ(d.sequencial_romaneio, "9001");
}

TEST_P(RomaneioTela, TheLookupFillsTheNumberAndEnterConfirmsIt) {
  TF_DigitacaoPedidoSelecionaRomaneio d(nullptr, 1);
  nexor::test::activate(d);
  respostas.modal("F_PesquisaGlobal5", [](QWidget& j) {
    auto& p = static_cast<TF_PesquisaGlobal5&>(j);
    // The lookup shows the same single row as the main screen's.
    EXPECT_EQ(p.Query.recordCount(), 1) << "the creator of 9002 sees none of its regions";
    EXPECT_TRUE(p.Query.locate("Romaneio", Value(9001)));
    return ModalResult::Ok;
  });
  d.SpeedButton1->click();
  EXPECT_TRUE(respostas.done());
  EXPECT_DOUBLE_EQ(d.NumEdit1->Value(), 9001);
  // The dialog is activated and focused again so Return starts from the number field, as after a
  // user's lookup.
  nexor::test::activate(d);
  nexor::test::focus(*d.NumEdit1);
  teclaDaJanela(*d.NumEdit1, Qt::Key_Return, "\r");
  EXPECT_FALSE(d.cancela);
  EXPECT_EQ(d.sequencial_romaneio, "9001");
  EXPECT_FALSE(d.isVisible());
}

TEST_P(RomaneioTela, CancellingTheChoiceEndsTheAddAndLeavesNoManifest) {
  nativo("UPDATE NEXOR_RH__FUNCIONARIO SET ALTERAR_PEDIDOS = 1 WHERE USERNAME = 'VENDAS'");
  auto t = abre();
  seleciona(*t, {1001});
  respostas.answer(ModalResult::No, MessageKind::Confirmation, "Deseja gerar um novo romaneio?");
  respostas.modal("F_DigitacaoPedidoSelecionaRomaneio", [](QWidget& j) {
    // Cancel in the choice dialog makes the add end with nexor::db::Abort.
    static_cast<TF_DigitacaoPedidoSelecionaRomaneio&>(j).SpeedButton3->click();
    return ModalResult::Cancel;
  });
  EXPECT_THROW(t->b_Adiciona->click(), nexor::db::Abort);
  EXPECT_TRUE(t->sequencial_romaneio.empty());
  EXPECT_FALSE(t->existe_romaneio);
  // The fixture's two manifests only: cancelling left no empty one behind.
  EXPECT_EQ(conta("NEXOR_VEN__ROMANEIO"), 2);
}

// Runs both suites once per database engine.
NEXOR_ON_EACH_ENGINE(RomaneioTela);
NEXOR_ON_EACH_ENGINE(RomaneioEnvioTest);

}  // namespace
}  // namespace romaneio_testing
