// The stock screen's actions: the stock job and its outcome, re-reading after an order was edited,
// the product row's correction, the automatic refresh under an action, the stock report, the
// lookups and the customer's contact details.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QTreeView>

#include "consulta_estoque_fixture.h"
#include "core/U_Library.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/U_PesquisaGlobal5Report.h"
#include "framework/U_Preview.h"
#include "platform/db/field.h"
#include "platform/db/routines.h"
#include "platform/report/pdf_writer.h"
#include "platform/ui/components.h"
#include "sales/stock_and_manifests/U_ConsultaPedidosDetalheCliente.h"
#include "support/input.h"

namespace estoque_testing {
namespace {

using nexor::db::Value;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

// This procedure name is stored in the job row's WHAT text followed by ";" and is also the key
// under which a failure is set for the file engine.
constexpr const char* kJob = "NEXOR_PCP.PKG_CONTA_CORRENTE_LOTE.ATUALIZA_ESTOQUE_AUTOMATICO";

// Every test of this fixture runs once for each engine registered by NEXOR_ON_EACH_ENGINE at the
// end of the file.
class ConsultaEstoqueAcoes : public nexor::test::EmCadaMotor<EstoqueTest> {
 protected:
  void SetUp() override {
    EstoqueTest::SetUp();
    // Product 1 in warehouse 10: 50 boxes / 500 kg, 5 / 50 produced today, 2 / 20 blocked and 3 /
    // 30 still to be produced. Product 2 in warehouse 11: 8 boxes / 160 kg with 1 box blocked.
    saldo(1, 10, 100, 1, 50, 500, 5, 50, 2, 20, 3, 30);
    saldo(1, 11, 101, 2, 8, 160, 0, 0, 1, 20, 0, 0);
    // Both orders deliver within the horizon, so both reserve: order 1 holds 100 kg in 10 boxes
    // and order 2 holds 30 kg in 3 boxes for customer 600. Together they reserve 130 kg and 13
    // boxes.
    pedido(1, 1, "A", -1, 2, 1, "P", 100, 10, 100, 15);
    pedido(2, 1, "E", -2, 3, 1, "P", 30, 3, 30, 15, 600);
  }

  // The job row is inserted with no LAST_DATE. A run that succeeds sets LAST_DATE to `agora`,
  // which is what ultimaExecucao reads back.
  void jobDeEstoque() { sql("INSERT INTO DBA_JOBS (JOB, WHAT) VALUES (1, :W)", {{"W", std::string(kJob) + ";"}}); }
  // The job's procedure fails: on a file by the routine's fault, on the server (where the job's
  // run calls it from its own body) by a body of the test's database that fails the same way.
  void jobFalha() {
    // The message given here is the cause that the "job failed" cases later look for in the error
    // text.
    if (!noServidor()) return nexor::db::setRoutineFault(*conexao, kJob, "câmara sem leitura");
    std::dynamic_pointer_cast<nexor::db::postgres::PostgresConnection>(outraConexao())
        ->executeNative(
            "CREATE OR REPLACE PROCEDURE nexor_pcp.pkg_conta_corrente_lote__atualiza_estoque_automatico() LANGUAGE "
            "plpgsql AS $$ BEGIN RAISE EXCEPTION 'ORA-20001: câmara sem leitura'; END $$");
  }
  // This reads row 0 directly, so it may only be called after jobDeEstoque has inserted job 1.
  Value ultimaExecucao() { return sql("SELECT LAST_DATE FROM DBA_JOBS WHERE JOB = 1").rows[0][0]; }

  // The screen on product 1001 with its two orders.
  std::unique_ptr<TF_ConsultaEstoqueVendas> abreNoProduto() {
    auto tela = abre();
    // The grid's focused record must be set as well as the query's cursor, because the detail
    // query follows the focused product. Two detail rows are expected because both orders fall
    // within the horizon.
    EXPECT_TRUE(tela->Q_Consulta.locate("CODIGO_PRODUTO", Value("1001")));
    tela->DBTVConsulta->setFocusedRecord(tela->Q_Consulta.currentRow());
    EXPECT_EQ(tela->Q_ConsultaDetalhe.recordCount(), 2);
    return tela;
  }
  // The figure is read from the current record of Q_Consulta, so it depends on where that query's
  // cursor stands.
  static double figura(TF_ConsultaEstoqueVendas& tela, const char* campo) {
    return tela.Q_Consulta.fieldByName(campo).asFloat();
  }
  // Every detail row is scanned. The result is -1 when the order has no row, which is how a
  // cancelled order is shown to have left the list.
  static double quantidadeDoPedido(TF_ConsultaEstoqueVendas& tela, int pedido) {
    auto& d = tela.Q_ConsultaDetalhe;
    for (int r = 0; r < d.rowCount(); ++r)
      if (d.valueAt(r, d.fieldByName("SEQUENCIAL_PEDIDO")).toFloat() == pedido)
        return d.valueAt(r, d.fieldByName("QUANTIDADE_PEDIDO_PESO")).toFloat();
    return -1;
  }
  // What the order detail's save does to an item of kg: its quantity and its reservation.
  void alteraItem(int pedido, double quilos, double caixasReservadas) {
    // The item and its reservation are updated together so that their kilos agree. For example,
    // 120 kg with 12 boxes keeps the 10 kg per box of the fixture.
    sql("UPDATE NEXOR_VEN.ITEM_PEDIDO SET QUANTIDADE = :Q WHERE SEQUENCIAL_PEDIDO = :P",
        {{"Q", quilos}, {"P", pedido}});
    sql("UPDATE NEXOR_VEN.ESTOQUE_RESERVADO SET QUANTIDADE_RESERVADA = :C, QUANTIDADE_RESERVADA_PESO = :Q WHERE "
        "SEQUENCIAL_PEDIDO = :P",
        {{"C", caixasReservadas}, {"Q", quilos}, {"P", pedido}});
  }
  // Only company 1's balance row of product 1 changes; company 2's balance for the same product is
  // left alone.
  void estoqueDoProduto1(double caixas) {
    sql("UPDATE NEXOR_MAT.SALDO SET QUANTIDADE_ESTOQUE = :C WHERE SEQUENCIAL_PRODUTO = 1 AND CODIGO_EMPRESA = 1",
        {{"C", caixas}});
  }
  // A key release on the product tree runs the screen's row check. Without this event, changing
  // the database alone would change nothing on screen.
  static void soltaTecla(TF_ConsultaEstoqueVendas& tela) {
    QKeyEvent solta(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(tela.DBTVConsulta->tree(), &solta);
  }
};

// --- the stock job -----------------------------------------------------------------------------

TEST_P(ConsultaEstoqueAcoes, TheStockJobIsReportedDoneOnlyWhenItRan) {
  struct Caso {
    const char* nome;
    bool job;
    bool falha;
    MessageKind resposta;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"ran", true, false, MessageKind::Information, "Procedimento de atualização do Estoque concluído."},
      {"missing job", false, false, MessageKind::Error,
       "Ocorreu algum erro na atualização do Estoque.\nO processo automático de atualização do estoque não está "
       "agendado no banco de dados: peça ao suporte que o agende. (ORA-01403)"},
      {"job failed", true, true, MessageKind::Error, "Ocorreu algum erro na atualização do Estoque.\nORA-"},
  };
  // Each case starts with no job and no failure set, so a job or failure from the previous case
  // does not carry over.
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    nativo("DELETE FROM DBA_JOBS");
    if (caso.job) jobDeEstoque();
    nexor::db::clearRoutineFaults(*conexao);
    if (caso.falha) jobFalha();
    auto tela = abre();
    // The answers are consumed in the order asked: the confirmation first, then the outcome
    // message. The failing case gives its text only up to "ORA-" because its cause is checked
    // separately below.
    respostas.answer(ModalResult::Yes, MessageKind::Confirmation, "Deseja executar o processo de atualização");
    respostas.answer(ModalResult::Ok, caso.resposta, caso.mensagem);
    tela->b_AtualizarEstoque->click();
    EXPECT_TRUE(respostas.done());
    // All three outcomes share the same caption.
    EXPECT_EQ(respostas.messages().back().caption, ".:: Advertência ::.");
    if (caso.falha) {
      EXPECT_NE(respostas.messages().back().text.find("câmara sem leitura"), std::string::npos) << "the cause";
    }
    EXPECT_TRUE(erros.empty());
    if (caso.job && !caso.falha) {
      EXPECT_EQ(ultimaExecucao().toDateTime(), agora);
      // A successful run shows the job's new LAST_DATE in the label, formatted as day/month/year
      // and time.
      EXPECT_EQ(tela->lbl_ultimaAtualizacaoJob->text(), "16/12/2024 10:30:00");
      EXPECT_DOUBLE_EQ(
          sql("SELECT QUANTIDADE_ESTOQUE FROM NEXOR_MAT.SALDO WHERE SEQUENCIAL_PRODUTO = 1").rows[0][0].toFloat(), 0)
          << "the job wrote the day's balance from the boxes in stock (none)";
    } else {
      if (caso.job) {
        EXPECT_TRUE(ultimaExecucao().isNull()) << "a failed run records nothing";
      }
      EXPECT_EQ(tela->lbl_ultimaAtualizacaoJob->text(), "");
    }
  }
  // Failures are cleared again here so that later tests on the same connection do not inherit the
  // last case's failure.
  nexor::db::clearRoutineFaults(*conexao);
}

TEST_P(ConsultaEstoqueAcoes, AnsweringNoRunsNoJob) {
  jobDeEstoque();
  auto tela = abre();
  respostas.answer(ModalResult::No, MessageKind::Confirmation);
  // The click handler is called directly. The scripted No means the confirmation is the only
  // message, and LAST_DATE stays empty.
  tela->b_AtualizarEstoqueClick(tela->b_AtualizarEstoque);
  EXPECT_TRUE(ultimaExecucao().isNull());
  EXPECT_EQ(respostas.messages().size(), 1u);
}

// --- after an order was edited -----------------------------------------------------------------

TEST_P(ConsultaEstoqueAcoes, AChangedItemReReadsTheOrderItemsAndTheProductRowAndNothingElseDoes) {
  // With the stock on line, an edited order does not run the stock job, so this test checks only
  // the re-reading.
  nativo("UPDATE NEXOR__CONFIG_NEXOR SET ESTOQUE_ON_LINE = 1");
  auto tela = abreNoProduto();
  // 130 is order 1's 100 kg plus order 2's 30 kg.
  ASSERT_DOUBLE_EQ(figura(*tela, "PEDIDO_PESO"), 130);

  // The other order and the stock change behind the screen; order 1 comes back as it was.
  alteraItem(2, 40, 4);
  estoqueDoProduto1(60);
  // Only order 1's rows are compared with the database. Order 2 and the stock changed, but order 1
  // did not, so nothing is read and the call returns false.
  EXPECT_FALSE(tela->AtualizaAposPedido(Value(1))) << "its rows match: the sums over both orders do not count";
  EXPECT_DOUBLE_EQ(quantidadeDoPedido(*tela, 2), 30) << "nothing was read again";
  EXPECT_DOUBLE_EQ(figura(*tela, "ESTOQUE_CAIXA"), 50);

  // Order 1's quantity changed: its items and the product row are read again.
  alteraItem(1, 120, 12);
  // After order 1 rises to 120 kg, all of the product's items are read again, so order 2 now shows
  // 40. The product row is corrected as well: 120 + 40 = 160 kg, 12 + 4 = 16 boxes, and the new
  // stock of 60 boxes.
  EXPECT_TRUE(tela->AtualizaAposPedido(Value(1)));
  EXPECT_DOUBLE_EQ(quantidadeDoPedido(*tela, 1), 120);
  EXPECT_DOUBLE_EQ(quantidadeDoPedido(*tela, 2), 40);
  EXPECT_EQ(tela->Q_Consulta.fieldByName("CODIGO_PRODUTO").asString(), "1001") << "the grid stays on the product";
  EXPECT_DOUBLE_EQ(figura(*tela, "PEDIDO_PESO"), 160);
  EXPECT_DOUBLE_EQ(figura(*tela, "PEDIDO_CAIXA"), 16);
  EXPECT_DOUBLE_EQ(figura(*tela, "ESTOQUE_CAIXA"), 60);
  EXPECT_EQ(sql("SELECT QUANTIDADE_ESTOQUE FROM NEXOR_MAT.SALDO WHERE SEQUENCIAL_PRODUTO = 1").rows[0][0].toFloat(), 60)
      << "the correction stays in memory";
  EXPECT_TRUE(tela->LayoutConsulta) << "the grids' states are kept until the next search";

  // An order cancelled in its detail leaves the list: its rows are gone, which is a change too.
  sql("UPDATE NEXOR_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 2");
  // A cancelled order has no rows left in the list, and missing rows count as a change, so the
  // call returns true and one order remains.
  EXPECT_TRUE(tela->AtualizaAposPedido(Value(2)));
  EXPECT_EQ(tela->Q_ConsultaDetalhe.recordCount(), 1);
  EXPECT_DOUBLE_EQ(quantidadeDoPedido(*tela, 2), -1);
  EXPECT_TRUE(erros.empty());
}

// The job runs only when the call finds a change. An unchanged order leaves LAST_DATE empty; the
// change to 120 kg runs the job once. After LAST_DATE is cleared and the stock is put on line, a
// further change still returns true but runs no job.
TEST_P(ConsultaEstoqueAcoes, TheStockJobRunsOncePerChangedOrderUnlessTheStockIsOnLine) {
  jobDeEstoque();
  auto tela = abreNoProduto();
  EXPECT_FALSE(tela->AtualizaAposPedido(Value(1)));
  EXPECT_TRUE(ultimaExecucao().isNull());
  alteraItem(1, 120, 12);
  EXPECT_TRUE(tela->AtualizaAposPedido(Value(1)));
  EXPECT_EQ(ultimaExecucao().toDateTime(), agora);
  EXPECT_EQ(tela->lbl_ultimaAtualizacaoJob->text(), "16/12/2024 10:30:00");

  nativo("UPDATE DBA_JOBS SET LAST_DATE = NULL");
  nativo("UPDATE NEXOR__CONFIG_NEXOR SET ESTOQUE_ON_LINE = 1");
  alteraItem(1, 110, 11);
  EXPECT_TRUE(tela->AtualizaAposPedido(Value(1)));
  EXPECT_TRUE(ultimaExecucao().isNull());
}

TEST_P(ConsultaEstoqueAcoes, AJobThatIsMissingOrFailsAfterAnEditIsToldAndTheOrderIsReadAgainAllTheSame) {
  struct Caso {
    const char* nome;
    bool job;
  };
  // The same error answer is scripted for both cases, whether the job is missing or fails.
  for (const Caso& caso : {Caso{"missing job", false}, Caso{"job failed", true}}) {
    SCOPED_TRACE(caso.nome);
    nativo("DELETE FROM DBA_JOBS");
    nexor::db::clearRoutineFaults(*conexao);
    if (caso.job) {
      jobDeEstoque();
      jobFalha();
    }
    // Order 1 is set back to 100 kg before the screen opens, because the previous case left it at
    // 120. This way each case sees the change to 120 again.
    alteraItem(1, 100, 10);
    auto tela = abreNoProduto();
    alteraItem(1, 120, 12);
    respostas.answer(ModalResult::Ok, MessageKind::Error, "Ocorreu algum erro na atualização do Estoque.");
    EXPECT_TRUE(tela->AtualizaAposPedido(Value(1)));
    EXPECT_TRUE(respostas.done());
    EXPECT_TRUE(erros.empty()) << "no error form";
    EXPECT_DOUBLE_EQ(quantidadeDoPedido(*tela, 1), 120);
    // 150 is order 1's new 120 kg plus order 2's unchanged 30 kg.
    EXPECT_DOUBLE_EQ(figura(*tela, "PEDIDO_PESO"), 150);
    EXPECT_EQ(tela->lbl_ultimaAtualizacaoJob->text(), "");
  }
  nexor::db::clearRoutineFaults(*conexao);
}

TEST_P(ConsultaEstoqueAcoes, TheProductRowIsReadAgainForItsOwnCompanyAndOnlyWhenItsFiguresDiffer) {
  // The same product in company 2, which the user may not see.
  saldo(2, 20, 100, 1, 7, 70, 0, 0, 0, 0, 0, 0);
  auto tela = abreNoProduto();
  estoqueDoProduto1(60);
  // The items still total the row's 130 kg, so the key reads nothing even though the stock is now
  // 60 boxes.
  soltaTecla(*tela);
  EXPECT_DOUBLE_EQ(figura(*tela, "ESTOQUE_CAIXA"), 50) << "the items' totals match the row: nothing is read";

  // Order 1 grows beyond its reservation (held back to what it was): the row's reserved figures no
  // longer match its items.
  sql("UPDATE NEXOR_VEN.ITEM_PEDIDO SET QUANTIDADE = 120 WHERE SEQUENCIAL_PEDIDO = 1");
  sql("UPDATE NEXOR_VEN.ESTOQUE_RESERVADO SET QUANTIDADE_RESERVADA = 10, QUANTIDADE_RESERVADA_PESO = 100 "
      "WHERE SEQUENCIAL_PEDIDO = 1");
  // Reopening the detail shows order 1 at 120 kg while its reservation stays at 100 kg. The items
  // now total 150 kg against the row's 130 kg, so the next key reads the row again.
  tela->Q_ConsultaDetalhe.close();
  tela->Q_ConsultaDetalhe.open();
  soltaTecla(*tela);
  EXPECT_DOUBLE_EQ(figura(*tela, "ESTOQUE_CAIXA"), 60) << "company 1 only, not 67";
  // The row's reserved kilos come from the reservations (100 + 30), not from the items, so they
  // stay at 130.
  EXPECT_DOUBLE_EQ(figura(*tela, "PEDIDO_PESO"), 130);

  // The difference stays (the reservation is smaller than the item): further keys read nothing.
  estoqueDoProduto1(70);
  soltaTecla(*tela);
  EXPECT_DOUBLE_EQ(figura(*tela, "ESTOQUE_CAIXA"), 60);
  EXPECT_TRUE(erros.empty());
}

// --- the automatic refresh ---------------------------------------------------------------------

TEST_P(ConsultaEstoqueAcoes, TheAutomaticRefreshWaitsForAnActionAndLeavesTheFocusAlone) {
  auto tela = abreNoProduto();
  // The automatic refresh is switched on before each tick is fired by hand.
  tela->B_LigaTimer->click();
  estoqueDoProduto1(60);
  {
    // While this guard lives, a timer tick skips the search. Leaving the block releases it, so the
    // later tick runs.
    const TF_ConsultaEstoqueVendas::TAcaoEmCurso acao(*tela);
    tela->TimerAtualiacaoAuto->fire();
    EXPECT_DOUBLE_EQ(figura(*tela, "ESTOQUE_CAIXA"), 50);
  }
  // Under an open lookup the tick is skipped too.
  respostas.modal("F_PesquisaGlobal5Report", [&](QWidget&) {
    tela->TimerAtualiacaoAuto->fire();
    EXPECT_DOUBLE_EQ(figura(*tela, "ESTOQUE_CAIXA"), 50);
    return ModalResult::Cancel;
  });
  tela->b_Almoxarifado->click();

  // The memo holds focus and counts its exit events. The tick's search must neither move the focus
  // nor make the memo run its exit handler.
  tela->setActiveControl(tela->Memo1);
  int saidas = 0;
  nexor::ui::events(tela->Memo1).setOnExit([&](QObject*) {
    ++saidas;
    return true;
  });
  tela->TimerAtualiacaoAuto->fire();
  // The product is located again because the search reopened the query and moved its cursor.
  ASSERT_TRUE(tela->Q_Consulta.locate("CODIGO_PRODUTO", Value("1001")));
  EXPECT_DOUBLE_EQ(figura(*tela, "ESTOQUE_CAIXA"), 60) << "the search ran";
  EXPECT_EQ(tela->activeControl(), tela->Memo1);
  EXPECT_EQ(saidas, 0);
  EXPECT_TRUE(erros.empty());
}

// --- the report --------------------------------------------------------------------------------

class ConsultaEstoqueRelatorio : public ConsultaEstoqueAcoes {
 protected:
  void SetUp() override {
    ConsultaEstoqueAcoes::SetUp();
    // The base SetUp may skip the test on an engine. Returning here keeps these inserts from
    // running on a skipped fixture.
    if (IsSkipped()) return;
    // A second family, with a product that sorts first by description.
    nativo("INSERT INTO NEXOR_MAT__FAMILIA (CODIGO_FAMILIA, DESCRICAO) VALUES (2, 'Suínos')");
    nativo("INSERT INTO NEXOR_VEN__LINHA (SEQUENCIAL_LINHA, CODIGO_LINHA, DESCRICAO) VALUES (2, 20, 'Miúdos')");
    nativo(
        "INSERT INTO NEXOR_MAT__MATERIAL (CODIGO_MATERIAL, TIPO_MATERIAL, CODIGO_ALMOXARIFADO, SITUACAO, "
        "CODIGO_FAMILIA) VALUES (102, 'P', 10, 'D', 2)");
    nativo(
        "INSERT INTO NEXOR_VEN__PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_MATERIAL, "
        "SEQUENCIAL_LINHA, CODIGO_UNIDADE_MEDIDA, CODIGO_UNIDADE_PESO, PESO_LIQUIDO, PRINCIPAL) VALUES "
        "(4, '3001', 'Bisteca', 102, 2, 'KG', 'KG', 10, 1)");
    // Product 4, code 3001, has 12 boxes / 120 kg in warehouse 10 and belongs to family 2.
    saldo(1, 10, 102, 4, 12, 120, 0, 0, 0, 0, 0, 0);
  }

  // Prints and returns the pages the preview showed.
  nexor::report::Document imprime(TF_ConsultaEstoqueVendas& tela) {
    // The document is copied inside the modal handler while the preview is open. The preview
    // global must be set during the modal and released after it.
    nexor::report::Document paginas;
    respostas.modal("F_Preview", [&](QWidget&) {
      EXPECT_NE(F_Preview, nullptr);
      paginas = F_Preview->ppViewer1->document();
      return ModalResult::Cancel;
    });
    tela.B_Imprimir->click();
    EXPECT_EQ(F_Preview, nullptr) << "the viewer is released";
    return paginas;
  }
  // Texts are collected in page order from every element with the given name on every page.
  static std::vector<std::string> textos(const nexor::report::Document& d, const char* nome) {
    std::vector<std::string> out;
    for (const auto& p : d.pages)
      for (const auto* e : p.findAll(nome)) out.push_back(e->text);
    return out;
  }
  // Only an exact text match counts.
  static bool contem(const nexor::report::Document& d, const std::string& texto) {
    for (const auto& p : d.pages)
      for (const auto& e : p.elements)
        if (e.text == texto) return true;
    return false;
  }
};

TEST_P(ConsultaEstoqueRelatorio, TheReportPrintsTheProductsTheGridShowsWithTheirGroupsAndSums) {
  auto tela = abre();
  tela->ckbProducao_Disponivel->click();
  const nexor::report::Document d = imprime(*tela);
  ASSERT_EQ(d.pages.size(), 1u);
  EXPECT_EQ(d.setup.orientation, nexor::report::Orientation::Landscape);
  // Family orders first, so 3001 of family 2 prints last even though its description sorts first.
  // Within family 1, 1002 comes before 1001.
  EXPECT_EQ(textos(d, "ppDBTextCodigo"), (std::vector<std::string>{"1002", "1001", "3001"}))
      << "by family, line and description";
  // The figures are 160 kg for 1002, 500 kg for 1001 and 120 kg for 3001, in the same order as the
  // codes.
  EXPECT_EQ(textos(d, "ESTOQUE_PESO"), (std::vector<std::string>{"160,000", "500,000", "120,000"}));
  EXPECT_EQ(textos(d, "PEDIDO_CAIXA"), (std::vector<std::string>{"0", "13", "0"}));
  // With the day's production left out the report reads the grid's first "Disponível" figures.
  ASSERT_TRUE(tela->Q_Consulta.locate("CODIGO_PRODUTO", Value("1001")));
  EXPECT_EQ(textos(d, "DISPONIVEL_CAIXA")[1],
            tela->DBTVConsulta
                ->cellText(tela->DBTVConsulta->viewRowOfRecord(tela->Q_Consulta.currentRow()), "DISPONIVEL_CAIXA")
                .toStdString());
  // "Total Linha" and "Total Família" of each family.
  EXPECT_EQ(textos(d, "Total_ESTOQUE_PESO"), (std::vector<std::string>{"660,000", "660,000", "120,000", "120,000"}));
  EXPECT_TRUE(contem(d, "1 - Bovinos"));
  EXPECT_TRUE(contem(d, "20 - Miúdos"));
  EXPECT_EQ(textos(d, "ppLabelAlmoxarifado"), (std::vector<std::string>{"10,11"}));
  EXPECT_EQ(textos(d, "ppLabelDataEntrega"), (std::vector<std::string>{"15/01/2025"}));
  EXPECT_EQ(textos(d, "ppMarcaProducao"), (std::vector<std::string>{"X"}));
  EXPECT_TRUE(erros.empty());

  // Written to PDF, a reader finds its title, groups and sums.
  const std::string pdf = std::string(NEXOR_BINARY_DIR) + "/consulta_estoque_relatorio.pdf";
  nexor::report::writePdf(d, pdf);
  QProcess leitor;
  leitor.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
  ASSERT_TRUE(leitor.waitForFinished(20000));
  const QString texto = QString::fromUtf8(leitor.readAllStandardOutput());
  for (const char* esperado : {"Relatório de Estoque de Vendas", "Total Família", "Total Linha", "Picanha", "Pag.: 1"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
}

TEST_P(ConsultaEstoqueRelatorio, ACollapsedGroupOrAFilteredProductIsNotPrinted) {
  auto tela = abre();
  auto& c = *tela->DBTVConsulta;
  // Only the data rows print: a closed family prints nothing of its products.
  int suinos = -1;
  // Every view row is scanned and the last group row whose product cell contains "Suínos" is kept.
  for (int i = 0; i < c.viewRowCount(); ++i)
    if (c.viewRow(i).group && c.cellText(i, "CODIGO_PRODUTO").contains("Suínos")) suinos = i;
  ASSERT_GE(suinos, 0);
  // A collapsed family prints none of its products, so only family 1's two codes remain.
  c.setExpanded(suinos, false);
  EXPECT_EQ(textos(imprime(*tela), "ppDBTextCodigo"), (std::vector<std::string>{"1002", "1001"}));

  // Expanding everything first means only the column filter limits what the next print shows.
  c.expandAll();
  c.setColumnFilter("CODIGO_PRODUTO", {"1001", "3001"});
  EXPECT_EQ(textos(imprime(*tela), "ppDBTextCodigo"), (std::vector<std::string>{"1001", "3001"}));
}

TEST_P(ConsultaEstoqueRelatorio, ThePreviewPrintsThroughThePrintSeam) {
  auto tela = abre();
  respostas.modal("F_Preview", [&](QWidget&) {
    F_Preview->B_Imprime->click();
    return ModalResult::Cancel;
  });
  // The print answer is scripted as false. done() then shows that the preview's print button
  // reached the print request.
  respostas.print(false);
  tela->Imprimir1->click();
  EXPECT_TRUE(respostas.done());
}

TEST_P(ConsultaEstoqueAcoes, EnterOnAnOrderRowOpensItAsADoubleClickDoes) {
  auto tela = abreNoProduto();
  EXPECT_TRUE(tela->lbl_UltimaConsulta->text().startsWith("Consultado às ")) << "the search says it ran";
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // The first Enter comes before any order row is current, so nothing is asked.
  QCoreApplication::sendEvent(tela->DBTVConsultaDetalhe->tree(), &enter);
  EXPECT_TRUE(respostas.asked().empty()) << "no order row focused yet";
  QTreeView* pedidos = tela->DBTVConsultaDetalhe->tree();
  // Making row 0 current enables the detail button. The second Enter then goes through the same
  // open action.
  pedidos->setCurrentIndex(pedidos->model()->index(0, 1));
  ASSERT_TRUE(tela->B_DetalhePedido->isEnabled());
  // The fixture's clerk may not alter orders: the open action's own refusal shows it ran.
  respostas.answer(ModalResult::Ok, MessageKind::Warning, "Este pedido não pode ser exibido");
  QCoreApplication::sendEvent(tela->DBTVConsultaDetalhe->tree(), &enter);
  EXPECT_TRUE(respostas.done());
}

// --- lookups and the customer ------------------------------------------------------------------

TEST_P(ConsultaEstoqueAcoes, F3InTheMemoOffersTheCompanysOtherWarehousesAndAppendsTheChosenOnes) {
  auto tela = abre();
  // The memo already holds 10, so the lookup lists only the company's other warehouse, 11.
  // Selecting it and answering Ok appends it on a new line.
  tela->Memo1->setPlainText("10");
  respostas.modal("F_PesquisaGlobal5Report", [](QWidget& janela) {
    auto& d = static_cast<TF_PesquisaGlobal5Report&>(janela);
    EXPECT_EQ(d.Query.recordCount(), 1) << "not 10 (in the memo) nor 20 (another company)";
    d.Query.first();
    EXPECT_EQ(d.Query.field(1).asInteger(), 11);
    d.Query.edit();
    d.Query.fieldByName("SEL").setValue(1);
    d.Query.post();
    return ModalResult::Ok;
  });
  tela->setActiveControl(tela->Memo1);
  QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
  QCoreApplication::sendEvent(tela->Memo1, &f3);
  EXPECT_EQ(tela->Memo1->toPlainText(), "10\n11");

  // A memo holding only "0" is replaced by the choice.
  tela->Memo1->setPlainText("0");
  respostas.modal("F_PesquisaGlobal5Report", [](QWidget& janela) {
    auto& d = static_cast<TF_PesquisaGlobal5Report&>(janela);
    EXPECT_EQ(d.Query.recordCount(), 2);
    d.Query.first();
    d.Query.edit();
    d.Query.fieldByName("SEL").setValue(1);
    d.Query.post();
    return ModalResult::Ok;
  });
  tela->b_Almoxarifado->click();
  EXPECT_EQ(tela->Memo1->toPlainText(), "10");
  EXPECT_TRUE(erros.empty());
}

TEST_P(ConsultaEstoqueAcoes, TheRegionButtonOpensTheRegionsAndTheChoiceIsNamed) {
  // Segmenting by region enables the region button. The lookup then shows three regions: the two
  // inserted here plus one already in the fixture.
  nativo("UPDATE NEXOR_VEN__PARAMETROS SET COTA_ESTOQUE_SEGMENTAR = 'R' WHERE CODIGO_EMPRESA = 1");
  nativo("INSERT INTO NEXOR_FIN__REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (3, 'Capital'), (4, 'Interior')");
  auto tela = abre();
  respostas.modal("F_PesquisaGlobal5", [](QWidget& janela) {
    auto& d = static_cast<TF_PesquisaGlobal5&>(janela);
    EXPECT_EQ(d.Query.recordCount(), 3);
    EXPECT_TRUE(d.Query.locate("Nome", Value("Interior")));
    return ModalResult::Ok;
  });
  tela->SpeedButton1->click();
  // Choosing "Interior" puts its number, 4, in the edit, names it in the label and moves the focus
  // to the edit.
  EXPECT_DOUBLE_EQ(tela->NumEdit1->Value(), 4);
  EXPECT_EQ(tela->l_DescVenda->text(), "Interior");
  EXPECT_EQ(tela->activeControl(), tela->NumEdit1);

  // A number no region has is refused on leaving: the focus stays on it.
  nexor::test::activate(*tela);
  nexor::test::focus(*tela->NumEdit1);
  tela->NumEdit1->SetValue(9);
  respostas.answer(ModalResult::Ok, MessageKind::Information, "Região de Venda Inválida !");
  nexor::test::focus(*tela->Memo1);
  EXPECT_TRUE(respostas.done());
  EXPECT_EQ(tela->l_DescVenda->text(), "");
  EXPECT_EQ(tela->activeControl(), tela->NumEdit1);
  // With region 3 the exit check passes: the label names it and the focus moves on.
  tela->NumEdit1->SetValue(3);
  nexor::test::focus(*tela->Memo1);
  EXPECT_EQ(tela->l_DescVenda->text(), "Capital");
  EXPECT_EQ(tela->activeControl(), tela->Memo1);
  EXPECT_TRUE(erros.empty());
}

TEST_P(ConsultaEstoqueAcoes, LeavingTheDeliveryDateReadsTheCampaignsOfThatDateAndKeepsTheChoice) {
  // The commercial basis shows the filter panel holding the campaign list.
  nativo("UPDATE NEXOR_RH__FUNCIONARIO SET BASE_ESTOQUE_COMERCIAL = 'C'");
  // Campaign 5 runs today; campaign 6 ended but an order delivered in two days still holds it.
  for (const char* campanha : {"5, 1, 'Natal', 1, TRUNC(SYSDATE) - 1, TRUNC(SYSDATE) + 9",
                               "6, 1, 'Inverno', 1, TRUNC(SYSDATE) - 60, TRUNC(SYSDATE) - 30"})
    sql(std::string("INSERT INTO NEXOR_VEN.CAMPANHA_FIFO (ID_CAMPANHA_FIFO, ID_FAIXA_FIFO, DESCRICAO, CODIGO_EMPRESA, "
                    "DATA_VIGENCIA_INICIAL, DATA_VIGENCIA_FINAL) VALUES (") +
        campanha + ")");
  // Order 1 holds campaign 6, which has already ended.
  sql("UPDATE NEXOR_VEN.ITEM_PEDIDO SET ID_CAMPANHA_FIFO = 6 WHERE SEQUENCIAL_PEDIDO = 1");
  auto tela = abre();
  ASSERT_TRUE(nexor::ui::visibleFlag(tela->Pn_Filtro));
  // At open the list is read before the delivery date is set; leaving the date field reads it
  // again for that date.
  EXPECT_EQ(tela->DBLkCB_Campanha->count(), 2) << "read before the show set the date";
  tela->DBLkCB_Campanha->setKeyValue(Value(5));

  tela->cxDataEntregaExit(tela->cxDataEntrega);
  EXPECT_EQ(tela->DBLkCB_Campanha->count(), 3);
  // The chosen campaign 5 is still selected after the list is read again.
  EXPECT_EQ(tela->DBLkCB_Campanha->keyValue().toFloat(), 5);
  tela->cxDataEntrega->setDate(tela->cxDataEntrega->date().addDays(-29));
  tela->cxDataEntregaExit(tela->cxDataEntrega);
  EXPECT_EQ(tela->DBLkCB_Campanha->count(), 2) << "the order is delivered after the date";
  EXPECT_EQ(tela->DBLkCB_Campanha->keyValue().toFloat(), 5);

  // The physical basis hides the filter panel: the campaigns are left as they are.
  tela->SelecionaBase(TBaseEstoque::Fisico);
  tela->cxDataEntrega->setDate(tela->cxDataEntrega->date().addDays(29));
  tela->cxDataEntregaExit(tela->cxDataEntrega);
  EXPECT_EQ(tela->DBLkCB_Campanha->count(), 2);
  EXPECT_TRUE(erros.empty());
}

TEST_P(ConsultaEstoqueAcoes, ClickingTheCustomersNameShowsItsContactDetails) {
  nativo(
      "UPDATE NEXOR_FIN__CLIENTE SET CONTATO = 'João', FONE = '(19) 3232-1000', ENDERECO = 'Rua das Flores', "
      "NUMERO = NULL, BAIRRO = 'Centro', CEP = '13010-000' WHERE CODIGO_CLIENTE = 600");
  auto tela = abreNoProduto();
  auto& d = *tela->DBTVConsultaDetalhe;
  EXPECT_TRUE(d.isHyperlinkColumn("RAZAO_SOCIAL_CLIENTE"));
  // Order 2 is located so that the detail's current row is customer 600's when the link is
  // clicked.
  ASSERT_TRUE(tela->Q_ConsultaDetalhe.locate("SEQUENCIAL_PEDIDO", Value(2)));
  respostas.modal("F_ConsultaPedidosDetalheCliente", [](QWidget& janela) {
    auto& c = static_cast<TF_ConsultaPedidosDetalheCliente&>(janela);
    EXPECT_EQ(c.windowTitle(), "Detalhes do Cliente");
    EXPECT_EQ(c.DBTextContato->text(), "João");
    EXPECT_EQ(c.DBTextEndereco->text(), "Rua das Flores ") << "a missing number leaves the street";
    // The city is not set by this UPDATE; it comes from the fixture's customer data.
    EXPECT_EQ(c.DBTextCidade->text(), "Santos");
    EXPECT_EQ(c.DBTextCep->text(), "13010-000");
    return ModalResult::Ok;
  });
  d.onHyperlinkClick("RAZAO_SOCIAL_CLIENTE");
  EXPECT_TRUE(respostas.done());
  EXPECT_TRUE(erros.empty());
}

// These lines register both fixtures, so each test runs once for every engine.
NEXOR_ON_EACH_ENGINE(ConsultaEstoqueAcoes);
NEXOR_ON_EACH_ENGINE(ConsultaEstoqueRelatorio);

}  // namespace
}  // namespace estoque_testing
