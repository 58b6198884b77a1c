// The credit-limit change requests offscreen, every question scripted: who may open them, the
// list's period and customer, a request created from the list and from an order, the refusals and a
// failing insert writing nothing, and the evaluated requests shown as they stand.

#include <gtest/gtest.h>

#include <QLabel>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/U_Listagem5.h"
#include "platform/db/error.h"
#include "platform/ui/components.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/scripted.h"
#include "sales/orders/credit/U_Solicita_Alteracao_Limite_Credito.h"
#include "sales/orders/credit/U_Solicita_Alteracao_Limite_CreditoRegras.h"
#include "sales/orders/credit/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"
#include "support/criterios_filtro.h"
#include "support/library_fixture.h"

namespace {

using nexor::db::DatasetState;
using nexor::db::FieldType;
using nexor::db::Value;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;
using Editor = TF_Solicita_Alteracao_Limite_Credito_Detalhe;

// Company 1 with the credit-analysis switch on and VENDAS allowed to request. Customer 500 (a
// company, credit limit 10.000, 2.500 owed, 3.000 per order) is the head office of 600 (a person,
// 1.000 per order). Requests, the clock at 16/12/2024 10:30: 1 pending of 500 at 09:00 today, 2 of
// 600 approved yesterday, 3 of 500 refused three days ago, 4 pending of 600 at 23:50 today.
class SolicitacaoTelaTest : public nexor::test::EmCadaMotor<nexor::test::LibraryFixture> {
 protected:
  // Builds the state the class comment describes on top of the library fixture; the tests change
  // it with nativo before they open a form.
  void SetUp() override {
    LibraryFixture::SetUp();
    nativo("INSERT INTO NEXOR_VEN__PARAMETROS (CODIGO_EMPRESA, ATIVAR_CONTROLE_ANALI_CREDITO) VALUES (1, 1)");
    nativo(
        "INSERT INTO NEXOR_VEN__PERMISSAO_ANALISE_CREDITO (CODIGO_EMPRESA, USUARIO, SOLICITAR_CREDITO) VALUES "
        "(1, 'VENDAS', 1)");
    nativo("INSERT INTO NEXOR_FIN__SITUACAO_CLIENTE (SEQUENCIAL_SITUACAO_CLIENTE, DESCRICAO) VALUES (1, 'Ativo')");
    // 600's CGC_MATRIZ is 500's CGC, which links the store to its head office for the editor's
    // network column.
    nativo(
        "INSERT INTO NEXOR_FIN__CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, CGC_MATRIZ, TIPO_PESSOA, "
        "SEQUENCIAL_SITUACAO_CLIENTE, LIMITE_PEDIDO) VALUES "
        "(500, 'Casa de Carnes Silva Ltda', 'Casa Silva', '12345678000199', NULL, 'J', 1, 3000), "
        "(600, 'João da Silva', 'Açougue do João', '12345678901', '12345678000199', 'F', 1, 1000)");
    // 500's own limit. With titles 1 and 2 open and title 3 paid, the debt is 2000 + 500 = 2.500
    // and the balance 10.000 − 2.500 = 7.500, as the editor shows.
    nativo("INSERT INTO NEXOR_FIN__CREDITO_CLIENTE (CODIGO_CLIENTE, LIMITE_CREDITO) VALUES (500, 10000)");
    // Title 3 was paid on 01/12/2024 (a day number, as the embedded engine keeps a DATE).
    nativo(
        "INSERT INTO NEXOR_FIN__TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR, CODIGO_CLIENTE, DATA_BAIXA) VALUES "
        "(1, 2000, 500, NULL), (2, 500, 500, NULL), (3, 900, 500, " +
        std::to_string(static_cast<long long>(agora.days) - 15) + ")");
    // The next request a test creates is read back as id 11.
    nativo("UPDATE SYS__SEQUENCES SET LAST_NUMBER = 11 WHERE NAME = 'NEXOR_FIN.SQ_LIMITE_SOLICITACAO'");
    solicitacao(1, 500, 0, 9, "P", "MA", 5000);
    solicitacao(2, 600, -1, 15, "A", "PD", 2000);
    // Request 2 is approved at 1.500 by another user; its SITUACAO of A comes from the insert.
    nativo(
        "UPDATE NEXOR_FIN__LIMITE_SOLICITACAO SET VALOR_APROVADO = 1500, USUARIO_APROVACAO = 'CREDITO' WHERE "
        "ID_LIMITE_SOLICITACAO = 2");
    solicitacao(3, 500, -3, 11, "C", "MA", 90000);
    // 23.5 + 1/3 hours is 23:50, ten minutes before the day ends, which the list must still
    // include.
    solicitacao(4, 600, 0, 23.5 + 1.0 / 3, "P", "MA", 800);
  }

  // Dia is a day offset from today and Hora an hour of the day, so the date is today's whole day
  // number plus Dia plus Hora/24. For example, Dia −1 and Hora 15 give yesterday at 15:00. Every
  // request has user VENDAS and the same reason.
  void solicitacao(int Id, int Cliente, int Dia, double Hora, const char* Situacao, const char* Origem, double Valor) {
    // Truncating agora.days drops the clock's 10:30, so Hora counts from midnight.
    const double hoje = static_cast<double>(static_cast<long long>(agora.days));
    sql("INSERT INTO NEXOR_FIN.LIMITE_SOLICITACAO (ID_LIMITE_SOLICITACAO, CODIGO_CLIENTE, DATA, USUARIO, "
        "VALOR_SOLICITADO, MOTIVO, SITUACAO, ORIGEM) VALUES (:I, :C, :D, 'VENDAS', :V, 'Compra de fim de ano', :S, "
        ":O)",
        {{"I", Value(Id)},
         {"C", Value(Cliente)},
         {"D", Value(nexor::db::DateTime{hoje + Dia + Hora / 24}), FieldType::DateTime},
         {"V", Value(Valor)},
         {"S", Value(Situacao)},
         {"O", Value(Origem)}});
  }

  Value daSolicitacao(int Id, const std::string& Coluna) {
    // Coluna goes into the statement text; only the id is bound.
    return valor("SELECT " + Coluna + " FROM NEXOR_FIN.LIMITE_SOLICITACAO WHERE ID_LIMITE_SOLICITACAO = :I",
                 {{"I", Value(Id)}});
  }

  // The ids the list holds, in its order.
  static std::vector<int> ids(TF_Solicita_Alteracao_Limite_Credito& f) {
    std::vector<int> v;
    // A list that closed on opening never activated its table, and that reads as no ids.
    if (!f.MainTable.active()) return v;
    for (int r = 0; r < f.MainTable.recordCount(); ++r)
      v.push_back(static_cast<int>(f.MainTable.valueAt(r, f.MainTable.fieldByName("ID_LIMITE_SOLICITACAO")).toFloat()));
    return v;
  }

  static std::string texto(QWidget& Pai, const char* Nome) {
    // Finds the QLabel with that object name under Pai and returns its caption.
    return nexor::ui::find<QLabel>(Pai, Nome).text().toStdString();
  }

  static void preenche(Editor& e, Value Valor, const std::string& Motivo) {
    // Writes the fields straight into the editor's dataset, as typing would leave them.
    e.Lista.MainTable.fieldByName("VALOR_SOLICITADO").setValue(Valor);
    e.Lista.MainTable.fieldByName("MOTIVO").setValue(Value(Motivo));
  }
  static void grava(Editor& e) {
    // runGuarded catches and reports what the save throws, so a refusal leaves the script running
    // with the editor still open.
    nexor::ui::runGuarded([&] { e.B_Grava->click(); });
  }

  // The list shown on today, with `Script` run on the editor a click on `Botao` opens.
  void noEditor(TF_Solicita_Alteracao_Limite_Credito& f, nexor::ui::SpeedButton* Botao,
                std::function<ModalResult(Editor&)> Script) {
    // The script is registered before the click because the click opens the editor modally; the
    // script's return value becomes the editor's modal result.
    respostas.modal("F_Solicita_Alteracao_Limite_Credito_Detalhe",
                    [&](QWidget& w) { return Script(static_cast<Editor&>(w)); });
    nexor::ui::runGuarded([&] { Botao->click(); });
  }
};

TEST_P(SolicitacaoTelaTest, WithoutTheSwitchOrTheRightTheListClosesShowingNothing) {
  const struct {
    const char* Nome;
    const char* Preparo;
    const char* Mensagem;
  } casos[] = {
      {"chave desligada", "UPDATE NEXOR_VEN__PARAMETROS SET ATIVAR_CONTROLE_ANALI_CREDITO = 0",
       MSG_ControleAnaliseDesativado},
      {"sem linha do usuário", "DELETE FROM NEXOR_VEN__PERMISSAO_ANALISE_CREDITO", MSG_ControleAnaliseDesativado},
      {"sem o direito", "UPDATE NEXOR_VEN__PERMISSAO_ANALISE_CREDITO SET SOLICITAR_CREDITO = 0",
       MSG_SemPermissaoSolicitarCredito},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Each case starts from the switch on and a single row of VENDAS with the right, then breaks
    // exactly one of them.
    nativo("UPDATE NEXOR_VEN__PARAMETROS SET ATIVAR_CONTROLE_ANALI_CREDITO = 1");
    nativo("DELETE FROM NEXOR_VEN__PERMISSAO_ANALISE_CREDITO");
    // The values are positional: company 1, user VENDAS, right 1.
    nativo("INSERT INTO NEXOR_VEN__PERMISSAO_ANALISE_CREDITO VALUES (1, 'VENDAS', 1)");
    nativo(c.Preparo);
    TF_Solicita_Alteracao_Limite_Credito f;
    respostas.answer(ModalResult::Ok, MessageKind::Error, c.Mensagem);
    // Showing the list gives the scripted error and closes it, and its table is never opened.
    f.show();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(ids(f).empty());
    // The order's road shows no editor either.
    respostas.answer(ModalResult::Ok, MessageKind::Error, c.Mensagem);
    // The order's road refuses with the same message and opens no editor, since none is scripted.
    nexor::ui::runGuarded([] { SolicitaLimiteCreditoPedido(500); });
    EXPECT_TRUE(respostas.done());
  }
  // Still only the four requests of SetUp.
  EXPECT_EQ(conta("NEXOR_FIN__LIMITE_SOLICITACAO"), 4);
}

TEST_P(SolicitacaoTelaTest, TheListShowsThePeriodToTheEndOfItsLastDayAndTheCustomerAsked) {
  TF_Solicita_Alteracao_Limite_Credito f;
  f.show();
  // The default period is today, which gives 1 at 09:00 and 4 at 23:50. The latter proves that the
  // end of the period covers the whole last day.
  EXPECT_EQ(ids(f), (std::vector<int>{1, 4}));
  EXPECT_EQ(f.lblCliente->text().toStdString(), TextoTodosClientes);
  ASSERT_TRUE(f.MainTable.locate("ID_LIMITE_SOLICITACAO", Value(1)));
  EXPECT_EQ(f.MainTable.fieldByName("INFO_SITUACAO").asString(), "Pendente");
  EXPECT_EQ(f.MainTable.fieldByName("ORIGEM_SOLICITACAO").asString(), "Manual");

  f.edtDataInicial->setDate(f.edtDataInicial->date().addDays(-3));
  // Three days back and only customer 600 give 2 from yesterday and 4, but not 3, which belongs to
  // customer 500.
  f.edtCliente->SetValue(600);
  f.Localiza1->click();
  EXPECT_EQ(ids(f), (std::vector<int>{2, 4}));
  EXPECT_EQ(f.lblCliente->text().toStdString(), "João da Silva");
  // Pending requests in red; the approved one in the grid's colours.
  auto corDoTexto = [&](int Linha) {
    nexor::ui::CellContext c;
    c.row = Linha;
    c.fieldName = "MOTIVO";
    nexor::ui::CellStyle s;
    f.gridManutencaoCredito->onCellStyle()(c, s);
    return s.text;
  };
  // Row 1 is request 4, pending and in red; row 0 is request 2, approved and with no colour of its
  // own.
  EXPECT_EQ(corDoTexto(1), QColor(Qt::red));
  EXPECT_FALSE(corDoTexto(0));

  // An unknown customer is refused and the filter goes back to every customer.
  f.edtCliente->SetValue(999);
  respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_ClienteNaoCadastrado);
  // Leaving the field with 999 returns false after the warning and resets the label.
  EXPECT_FALSE(f.edtClienteExit(f.edtCliente));
  EXPECT_EQ(f.lblCliente->text().toStdString(), TextoTodosClientes);
  f.B_Localiza->click();
  // Every customer over the three days, oldest first: 3 from three days ago, 2 from yesterday, 1
  // at 09:00 and 4 at 23:50.
  EXPECT_EQ(ids(f), (std::vector<int>{3, 2, 1, 4}));
  EXPECT_TRUE(respostas.done());
  EXPECT_TRUE(erros.empty());
}

// "&Filtro" on the list's own statement: the criteria narrow the period's requests, oldest first.
TEST_P(SolicitacaoTelaTest, TheCriteriaFilterNarrowsThePeriodsRequestsAndKeepsTheirSort) {
  TF_Solicita_Alteracao_Limite_Credito f;
  f.show();
  f.edtDataInicial->setDate(f.edtDataInicial->date().addDays(-3));
  f.B_Localiza->click();
  ASSERT_EQ(ids(f), (std::vector<int>{3, 2, 1, 4}));
  // VALOR_SOLICITADO over 1000 drops request 4 (800) and keeps 3 (90.000), 2 (2.000) and 1 (5.000)
  // in their order.
  nexor::test::filtraLista(respostas, f, {{"E", "VALOR_SOLICITADO", "MAIOR", "1000"}});
  EXPECT_EQ(ids(f), (std::vector<int>{3, 2, 1}));
  // The second filter gives 1 and 4, so it replaces the first one's criteria rather than adding to
  // them.
  nexor::test::filtraLista(respostas, f, {{"E", "INFO_SITUACAO", "IGUAL", "Pendente"}});
  EXPECT_EQ(ids(f), (std::vector<int>{1, 4}));
  EXPECT_TRUE(respostas.done());
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

TEST_P(SolicitacaoTelaTest, ARequestFromTheListIsManualAndPendingWithTheServersTimeAndTheUser) {
  // The store has figures of its own, apart from its head office's.
  nativo("INSERT INTO NEXOR_FIN__CREDITO_CLIENTE (CODIGO_CLIENTE, LIMITE_CREDITO) VALUES (600, 2000)");
  nativo(
      "INSERT INTO NEXOR_FIN__TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR, CODIGO_CLIENTE, DATA_BAIXA) VALUES "
      "(4, 300, 600, NULL)");
  TF_Solicita_Alteracao_Limite_Credito f;
  f.show();
  noEditor(f, f.B_Novo, [&](Editor& e) {
    EXPECT_TRUE(e.DBE_Codigo->isEnabled());
    // A code of no customer is told on leaving it, and the clerk stays on it.
    EXPECT_EQ(e.activeControl(), e.DBE_Codigo);
    e.Lista.MainTable.fieldByName("CODIGO_CLIENTE").setValue(Value(999));
    respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_ClienteNaoCadastrado);
    // Moving the focus off an unknown code shows the warning and throws Abort, so the focus stays
    // on the code.
    EXPECT_THROW(e.setActiveControl(e.DBE_LimiteSolicitado), nexor::db::Abort);
    EXPECT_EQ(e.activeControl(), e.DBE_Codigo);
    e.Lista.MainTable.fieldByName("CODIGO_CLIENTE").setValue(Value(600));
    // A known code is accepted and fills in the customer's document and name.
    EXPECT_TRUE(e.DBE_CodigoExit(e.DBE_Codigo));
    EXPECT_EQ(e.LBL_CNPJ->text().toStdString(), "CPF ");
    // Eleven digits shown under the person mask.
    EXPECT_EQ(e.DBT_CNPJ->text().toStdString(), "123.456.789-01");
    EXPECT_EQ(e.DBT_RazaoSocial->text().toStdString(), "João da Silva");
    // A customer of a head office shows the network's column: the head office's figures.
    EXPECT_FALSE(e.lblColunaRede->isHidden());
    const struct {
      const char* Linha;
      const char* Cliente;
      const char* Rede;
    } figuras[] = {{"LimiteCredito", "2.000,00", "10.000,00"}, {"TolLimiteCredito", "0,00", "0,00"},
                   {"Debito", "300,00", "2.500,00"},           {"PedPendente", "0,00", "0,00"},
                   {"Saldo", "1.700,00", "7.500,00"},          {"LimitePedido", "1.000,00", "3.000,00"}};
    for (const auto& c : figuras) {
      EXPECT_EQ(texto(*e.gbSituacaoCliente, ("db" + std::string(c.Linha) + "C").c_str()), c.Cliente) << c.Linha;
      EXPECT_EQ(texto(*e.gbSituacaoCliente, ("db" + std::string(c.Linha) + "R").c_str()), c.Rede) << c.Linha;
    }
    preenche(e, Value(4000), "Aumento de compras");
    // The save hides the editor, and the Cancel returned afterwards does not undo the insert, as
    // the checks below show.
    grava(e);
    EXPECT_FALSE(e.isVisible());
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty());
  EXPECT_EQ(daSolicitacao(11, "CODIGO_CLIENTE").toFloat(), 600);
  EXPECT_EQ(daSolicitacao(11, "ORIGEM").toText(), "MA");
  EXPECT_EQ(daSolicitacao(11, "SITUACAO").toText(), "P");
  EXPECT_EQ(daSolicitacao(11, "USUARIO").toText(), "VENDAS");
  // The date is the fixture clock's, not anything typed in the editor.
  EXPECT_DOUBLE_EQ(daSolicitacao(11, "DATA").toDateTime().days, agora.days);
  EXPECT_EQ(daSolicitacao(11, "MOTIVO").toText(), "Aumento de compras");
  // The list is read again and shows it.
  EXPECT_EQ(ids(f), (std::vector<int>{1, 11, 4}));
}

TEST_P(SolicitacaoTelaTest, FromAnOrderTheRequestIsForItsCustomerWithTheCustomersSituation) {
  // Registered before the call, which opens the editor modally for customer 500.
  respostas.modal("F_Solicita_Alteracao_Limite_Credito_Detalhe", [&](QWidget& w) {
    auto& e = static_cast<Editor&>(w);
    // The customer is the order's: it cannot change, nor can another request be started.
    EXPECT_FALSE(e.DBE_Codigo->isEnabled());
    EXPECT_FALSE(e.B_ProcuraCliente->isEnabled());
    EXPECT_FALSE(e.B_Novo->isEnabled());
    EXPECT_EQ(e.LBL_RazaoSocial->text().toStdString(), "Razão Social ");
    // Fourteen digits shown under the company mask.
    EXPECT_EQ(e.DBT_CNPJ->text().toStdString(), "12.345.678/0001-99");
    // A new request from an order shows as pending.
    EXPECT_EQ(e.DBT_Situacao->text().toStdString(), "Pendente");
    const struct {
      const char* Rotulo;
      const char* Texto;
    } figuras[] = {{"dbLimiteCreditoC", "10.000,00"}, {"dbTolLimiteCreditoC", "0,00"}, {"dbDebitoC", "2.500,00"},
                   {"dbPedPendenteC", "0,00"},        {"dbSaldoC", "7.500,00"},        {"dbLimitePedidoC", "3.000,00"}};
    // 500 alone shows a limit of 10.000, a debt of 2.500, a balance of 7.500 and its own 3.000 per
    // order.
    for (const auto& c : figuras) EXPECT_EQ(texto(*e.gbSituacaoCliente, c.Rotulo), c.Texto) << c.Rotulo;
    EXPECT_EQ(e.DBT_DescricaoSituacao->text().toStdString(), "Ativo");
    // No head office: no network column.
    EXPECT_TRUE(e.lblColunaRede->isHidden());
    // The figure labels of the network column are hidden too.
    EXPECT_TRUE(nexor::ui::find<QLabel>(*e.gbSituacaoCliente, "dbSaldoR").isHidden());
    preenche(e, Value(15000), "Pedido grande de Natal");
    grava(e);
    return ModalResult::Cancel;
  });
  nexor::ui::runGuarded([] { SolicitaLimiteCreditoPedido(500); });
  EXPECT_TRUE(respostas.done());
  EXPECT_TRUE(erros.empty());
  EXPECT_EQ(daSolicitacao(11, "CODIGO_CLIENTE").toFloat(), 500);
  // A request from an order gets origin PD and the value typed in the editor.
  EXPECT_EQ(daSolicitacao(11, "ORIGEM").toText(), "PD");
  EXPECT_DOUBLE_EQ(daSolicitacao(11, "VALOR_SOLICITADO").toFloat(), 15000);
}

TEST_P(SolicitacaoTelaTest, RefusedOrFailingSavesWriteNothingAndKeepTheRequestInEditing) {
  TF_Solicita_Alteracao_Limite_Credito f;
  f.show();
  // Every insert into the requests table fails with this text until semFalha removes the fault.
  falhaAoGravar("FALHA_SOLICITACAO", "BEFORE INSERT", "NEXOR_FIN__LIMITE_SOLICITACAO",
                "ORA-20070: solicitação recusada");
  noEditor(f, f.B_Novo, [&](Editor& e) {
    e.Lista.MainTable.fieldByName("CODIGO_CLIENTE").setValue(Value(500));
    e.DBE_CodigoExit(e.DBE_Codigo);
    preenche(e, Value(0), "Aumento");
    // A value of 0 is refused by the rules before it reaches the database: the warning shows, the
    // editor stays open and the dataset keeps inserting.
    respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_LimiteSolicitadoZero);
    grava(e);
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.Lista.MainTable.state(), DatasetState::Insert);

    preenche(e, Value(6000), "Aumento");
    // 6.000 passes the rules but the database refuses the insert. Nothing is written, no
    // transaction is left, and the editor keeps the request for another try.
    grava(e);
    EXPECT_TRUE(e.isVisible());
    EXPECT_NE(e.Lista.MainTable.state(), DatasetState::Browse);
    EXPECT_EQ(conta("NEXOR_FIN__LIMITE_SOLICITACAO"), 4);
    EXPECT_FALSE(conexao->inTransaction());

    // Once the database takes it, the request is written once.
    semFalha("FALHA_SOLICITACAO", "NEXOR_FIN__LIMITE_SOLICITACAO");
    // The same request, saved again, now goes in once.
    grava(e);
    EXPECT_FALSE(e.isVisible());
    return ModalResult::Cancel;
  });
  // Only the database refusal counts as an error; the rule refusal was a scripted warning.
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_NE(erros[0].find("solicitação recusada"), std::string::npos);
  // Four from SetUp plus the one just saved.
  EXPECT_EQ(conta("NEXOR_FIN__LIMITE_SOLICITACAO"), 5);
  EXPECT_DOUBLE_EQ(daSolicitacao(11, "VALOR_SOLICITADO").toFloat(), 6000);
  EXPECT_TRUE(respostas.done());
}

TEST_P(SolicitacaoTelaTest, TheListingPrintsEveryColumnAmountsAndSituationIncluded) {
  TF_Solicita_Alteracao_Limite_Credito f;
  f.show();
  TF_Listagem5 listagem;
  // Builds the report from the list's grid. Each named field, the amounts and INFO_SITUACAO
  // included, must be in its detail band.
  listagem.CriaRelatorio(*f.gridManutencaoCredito);
  for (const char* campo : {"ID_LIMITE_SOLICITACAO", "MOTIVO", "VALOR_SOLICITADO", "VALOR_APROVADO", "INFO_SITUACAO"})
    EXPECT_TRUE(listagem.QuickRep.detail.find(campo)) << campo;
}

TEST_P(SolicitacaoTelaTest, EvaluatedRequestsAreShownAsTheyStandAndNeitherChangeNorGo) {
  TF_Solicita_Alteracao_Limite_Credito f;
  f.show();
  // One day back, so yesterday's approved request 2 is listed along with 1 and 4.
  f.edtDataInicial->setDate(f.edtDataInicial->date().addDays(-1));
  f.B_Localiza->click();
  ASSERT_TRUE(f.MainTable.locate("ID_LIMITE_SOLICITACAO", Value(2)));
  noEditor(f, f.B_Altera, [&](Editor& e) {
    // An approved request opens read-only: no field can be edited, nothing can be saved and the
    // customer cannot change.
    EXPECT_EQ(e.DBT_Situacao->text().toStdString(), "Aprovada");
    EXPECT_FALSE(e.DBE_LimiteSolicitado->isEnabled());
    EXPECT_FALSE(e.DBM_Motivo->isEnabled());
    EXPECT_FALSE(e.B_Grava->isEnabled());
    EXPECT_FALSE(e.DBE_Codigo->isEnabled());
    return ModalResult::Cancel;
  });
  // Deleting it is refused with a warning, and its row keeps situation A.
  respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_SolicitacaoNaoPendenteExclui);
  nexor::ui::runGuarded([&] { f.B_Exclui->click(); });
  EXPECT_EQ(daSolicitacao(2, "SITUACAO").toText(), "A");

  // A pending request the credit department takes up while it is open cannot be saved any more.
  ASSERT_TRUE(f.MainTable.locate("ID_LIMITE_SOLICITACAO", Value(1)));
  noEditor(f, f.B_Altera, [&](Editor& e) {
    EXPECT_TRUE(e.DBE_LimiteSolicitado->isEnabled());
    // The credit department takes up request 1 while its editor is open; the save goes by the
    // stored situation, not the one that was loaded.
    nativo("UPDATE NEXOR_FIN__LIMITE_SOLICITACAO SET SITUACAO = 'E' WHERE ID_LIMITE_SOLICITACAO = 1");
    preenche(e, Value(9000), "Mais");
    respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_SolicitacaoNaoPendenteAltera);
    grava(e);
    // Leaving, the change is dropped.
    respostas.answer(ModalResult::No, MessageKind::Confirmation);
    return ModalResult::Cancel;
  });
  EXPECT_DOUBLE_EQ(daSolicitacao(1, "VALOR_SOLICITADO").toFloat(), 5000);

  // Another clerk's pending request stays theirs.
  nativo("UPDATE NEXOR_FIN__LIMITE_SOLICITACAO SET USUARIO = 'MARIA', SITUACAO = 'P' WHERE ID_LIMITE_SOLICITACAO = 1");
  f.B_Localiza->click();
  ASSERT_TRUE(f.MainTable.locate("ID_LIMITE_SOLICITACAO", Value(1)));
  // Deleting another user's request names that user in the warning and keeps the request.
  respostas.answer(ModalResult::Ok, MessageKind::Warning, std::string(MSG_SolicitacaoDeOutroUsuario) + "MARIA.");
  nexor::ui::runGuarded([&] { f.B_Exclui->click(); });
  EXPECT_EQ(daSolicitacao(1, "SITUACAO").toText(), "P");

  // A pending one goes after the question.
  ASSERT_TRUE(f.MainTable.locate("ID_LIMITE_SOLICITACAO", Value(4)));
  // Yes to the confirmation deletes request 4. The select then finds no row and yields null, and
  // the list shows 2 and 1.
  respostas.answer(ModalResult::Yes, MessageKind::Confirmation);
  nexor::ui::runGuarded([&] { f.B_Exclui->click(); });
  EXPECT_TRUE(daSolicitacao(4, "SITUACAO").isNull());
  EXPECT_EQ(ids(f), (std::vector<int>{2, 1}));
  EXPECT_TRUE(respostas.done());
  EXPECT_TRUE(erros.empty());
}

// Instantiates every TEST_P above once per engine.
NEXOR_ON_EACH_ENGINE(SolicitacaoTelaTest);

}  // namespace
