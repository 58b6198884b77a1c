// The error form: the database's wording, the accounting path with its list, the fallbacks and the
// copy of the technical text.

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>

#include "core/U_Erro.h"
#include "core/U_FuncoesGlobais.h"
#include "core/U_ProcessarContabilizacaoInconsistencia.h"
#include "core_fixture.h"
#include "database/routines/session_routines.h"
#include "platform/db/error.h"
#include "platform/report/readers.h"
#include "platform/ui/buttons.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/grid_view.h"
#include "support/input.h"

namespace core_testing {
namespace {

using nexor::db::Bind;
using nexor::db::Error;
using nexor::db::FieldType;
using nexor::db::Value;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

// Fixture run once per database engine. Each test starts with company 1 in the company table and
// the session pointed at it, and the accounting list takes its header company name from that
// session company.
class ErrorFormTest : public nexor::test::EmCadaMotor<CoreTest> {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    sincroniza();
    // The company row is inserted before SET_EMPRESA points the session at company 1, so the
    // session never names a company that has no row.
    nativo("INSERT INTO NEXOR_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico')");
    sql("BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(:empresa); END;", {Bind{"EMPRESA", Value(1.0), FieldType::Float}});
  }

  // What the memo shows while the form is on screen.
  void esperaFormulario(std::string* memo) {
    // Scripts the next modal F_Erro. Instead of blocking, the lambda copies the memo's text into
    // the caller's string and closes the form with Ok. The pointer must outlive the Translate call
    // that shows the form, so callers pass a local declared before it.
    respostas.modal("F_Erro", [memo](QWidget& w) {
      *memo = static_cast<TF_Erro&>(w).Memo1->toPlainText().toStdString();
      return ModalResult::Ok;
    });
  }

  // Records one pending accounting inconsistency for company 1, dated SYSDATE, with document type
  // 'NF' and number '123'. Only the key and description vary, and both are bound as parameters
  // rather than spliced into the SQL.
  void inconsistencia(const std::string& chave, const std::string& descricao) {
    sql("BEGIN NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.ADICIONA_INCONSISTENCIA(1, SYSDATE, :chave, 'NF', '123', "
        ":descricao); END;",
        {Bind{"CHAVE", Value(chave)}, Bind{"DESCRICAO", Value(descricao)}});
  }
};

// Each case maps a raw error to what the memo shows. An ORA-20001 stack shows only its first
// message, without the ORA-06512 trailer. An ORA-00001 becomes a generic wording. An ORA-01400 and
// a non-Oracle text are shown unchanged. MensagemTecnica always keeps the raw text.
TEST_P(ErrorFormTest, ShowsTheDatabaseWordingAndKeepsTheTechnicalText) {
  struct Caso {
    std::string erro, exibido;
  };
  for (const Caso& c :
       {Caso{"ORA-20001: Pedido sem itens\nORA-06512: at line 3", "Pedido sem itens"},
        Caso{"ORA-00001: unique constraint (NEXOR_VEN.PK_PEDIDO) violated", "Registro já cadastrado"},
        Caso{"ORA-01400: cannot insert NULL into (\"X\")", "ORA-01400: cannot insert NULL into (\"X\")"},
        Caso{"Field 'X' not found", "Field 'X' not found"}}) {
    std::string memo;
    // The scripted answer is registered again on every pass, since each Translate shows the form
    // once and uses up one modal answer.
    esperaFormulario(&memo);
    F_Erro->Translate(nullptr, Error(0, c.erro));
    EXPECT_EQ(memo, c.exibido);
    EXPECT_EQ(F_Erro->MensagemTecnica(), c.erro);
  }
}

// The key is pressed inside the modal callback, and modalResult is read while the form is still
// up. The callback returns None, so Ok can only come from the form's own handling of Return, Enter
// or Escape.
TEST_P(ErrorFormTest, EnterAndEscCloseTheFormWhichIsTitledAsAnError) {
  for (int tecla : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    ModalResult fechou = ModalResult::None;
    QString titulo;
    respostas.modal("F_Erro", [&](QWidget& w) {
      auto& form = static_cast<TF_Erro&>(w);
      titulo = form.windowTitle();
      nexor::test::pressKey(*form.Memo1, tecla);
      fechou = form.modalResult();
      return ModalResult::None;
    });
    F_Erro->Translate(nullptr, Error(0, "Pedido sem itens"));
    EXPECT_EQ(fechou, ModalResult::Ok) << tecla;
    EXPECT_EQ(titulo, "Erro");
  }
}

TEST_P(ErrorFormTest, TheFormIsCentredOnTheScreen) {
  QPoint centro, esperado;
  respostas.modal("F_Erro", [&](QWidget& w) {
    centro = w.frameGeometry().center();
    esperado = w.screen()->availableGeometry().center();
    return ModalResult::Ok;
  });
  F_Erro->Translate(nullptr, Error(0, "Pedido sem itens"));
  // A Manhattan distance of up to 2 pixels allows for halving an odd width or height.
  EXPECT_LE((centro - esperado).manhattanLength(), 2);
  // Rules out a pass where neither geometry was read and both points stayed at the default (0, 0).
  EXPECT_NE(esperado, QPoint());
}

TEST_P(ErrorFormTest, GuardedHandlerFailuresReachTheFormOnceDBSyncInstalledIt) {
  std::string memo;
  esperaFormulario(&memo);
  // The thrown error carries code 20005 and a bare message. The memo shows exactly that message,
  // so the guarded runner handed the exception to the form.
  nexor::ui::runGuarded([] { throw Error::oracle(20005, "Cliente bloqueado"); });
  EXPECT_EQ(memo, "Cliente bloqueado");
}

TEST_P(ErrorFormTest, CopyPutsBothTextsUnderTheirHeadings) {
  std::string memo;
  esperaFormulario(&memo);
  F_Erro->Translate(nullptr, Error(20001, "ORA-20001: Pedido sem itens"));
  F_Erro->Copiarinformaestcnicas1Click(nullptr);
  // Layout checked here: a heading, the displayed text, a blank line, a second heading, then the
  // technical text, with no trailing newline.
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            "****** Mensagem Exibida ******\nPedido sem itens\n\n****** Mensagem Técnica ******\n"
            "ORA-20001: Pedido sem itens");
}

TEST_P(ErrorFormTest, FailingWordingQueryFallsBackToThePlainText) {
  // With Database1 detached, the query that looks up the wording fails. The form then falls back
  // to a plain error box carrying the raw text, and done() confirms that the scripted box was
  // shown.
  DataModule_Library->Database1.detach();
  respostas.answer(ModalResult::Ok, MessageKind::Error, "ORA-20001: Pedido sem itens");
  F_Erro->Translate(nullptr, Error(20001, "ORA-20001: Pedido sem itens"));
  EXPECT_TRUE(respostas.done());
}

// A lost server cannot word its own loss: the form says in plain words what became of the work,
// without asking the database, and keeps the server's text for support.
TEST_P(ErrorFormTest, ALostServerIsToldInPlainWordsWithoutAskingTheDatabase) {
  // Detached here as well, so the memo can only be filled without any query.
  DataModule_Library->Database1.detach();
  for (const std::string erro : {"ORA-03113: end-of-file on communication channel (server /tmp port 5432, database v)",
                                 "ORA-03114: not connected to ORACLE (server /tmp port 5432, database v)"}) {
    std::string memo;
    esperaFormulario(&memo);
    // oracleCodeOf derives the numeric code from the text itself, so the code and the text given
    // to Translate always agree.
    F_Erro->Translate(nullptr, Error(nexor::db::oracleCodeOf(erro), erro));
    // Position 0 is required: the plain sentence must open the memo, not just appear somewhere in
    // it.
    EXPECT_EQ(memo.find("A conexão com o servidor do banco de dados foi perdida e o que estava sendo gravado não foi "
                        "gravado: nada ficou pela metade."),
              0u)
        << memo;
    // substr(0, 9) of "ORA-03113: end-of-file…" is "ORA-03113", so the memo must also name the
    // server's code.
    EXPECT_NE(memo.find(erro.substr(0, 9)), std::string::npos) << memo;
    EXPECT_EQ(F_Erro->MensagemTecnica(), erro);
  }
}

// Re-entrancy: a second Translate while F_Erro is already modal does not reuse the form. It goes
// to a plain error box, and MensagemTecnica keeps the first error's text.
TEST_P(ErrorFormTest, ErrorWhileTheFormIsShownGetsAPlainMessage) {
  std::string memo;
  respostas.modal("F_Erro", [&](QWidget& w) {
    memo = static_cast<TF_Erro&>(w).Memo1->toPlainText().toStdString();
    F_Erro->Translate(nullptr, Error(0, "segundo erro"));
    return ModalResult::Ok;
  });
  // Scripted before the first Translate, because the plain box for the second error comes up while
  // the first form is still modal.
  respostas.answer(ModalResult::Ok, MessageKind::Error, "segundo erro");
  F_Erro->Translate(nullptr, Error(0, "primeiro erro"));
  EXPECT_EQ(memo, "primeiro erro");
  EXPECT_EQ(F_Erro->MensagemTecnica(), "primeiro erro");
}

TEST_P(ErrorFormTest, AccountingErrorShowsTheRecordedInconsistenciesAndEmptiesTheTable) {
  inconsistencia("B", "Conta contábil não informada");
  // The 300-character description sits under key "A" so that locate can find it and check that it
  // is cut to 250 characters.
  inconsistencia("A", std::string(300, 'x'));
  int linhas = 0;
  std::string empresa, periodo, descricao;
  respostas.modal("F_ProcessarContabilizacaoInconsistencia", [&](QWidget& w) {
    auto& lista = static_cast<TF_ProcessarContabilizacaoInconsistencia&>(w);
    linhas = lista.Q_Inconsistencia.recordCount();
    lista.Q_Inconsistencia.locate("CHAVE", Value("A"));
    descricao = lista.Q_Inconsistencia.fieldByName("DESCRICAO").asString();
    empresa = lista.sEmpresaContabil;
    periodo = lista.sPeriodoContabil;
    return ModalResult::Ok;
  });
  // The "CTB_ONLINE:" text under code 20000 is what brings up the inconsistency list in place of
  // the plain memo.
  F_Erro->Translate(nullptr, Error(20000, "ORA-20000: CTB_ONLINE: lançamento sem conta"));

  EXPECT_EQ(linhas, 2);
  EXPECT_EQ(descricao.size(), 250u) << "the grid shows the first 250 characters";
  EXPECT_EQ(empresa, "FRIGORÍFICO");
  EXPECT_EQ(periodo, "16/12/2024 a 16/12/2024");
  // The table is empty after the form closes, so showing the list also deletes the recorded rows.
  EXPECT_EQ(conta("NEXOR_FIS__INCONSISTENCIA_CONTABILIZACAO"), 0);
  // The pending list went with the clean-up: the next posting error records nothing old.
  sql("BEGIN NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
  EXPECT_EQ(conta("NEXOR_FIS__INCONSISTENCIA_CONTABILIZACAO"), 0);
}

TEST_P(ErrorFormTest, AccountingErrorWithoutInconsistenciesIsStillReported) {
  // Nothing recorded: no list, but the failed posting must not look like a success.
  std::string memo;
  esperaFormulario(&memo);
  // A posting error with no recorded rows shows no list but still reaches the memo, stripped of
  // its ORA-20000 prefix.
  F_Erro->Translate(nullptr, Error(20000, "ORA-20000: CTB_ONLINE: sem conta"));
  EXPECT_EQ(memo, "CTB_ONLINE: sem conta");
  EXPECT_EQ(conta("NEXOR_FIS__INCONSISTENCIA_CONTABILIZACAO"), 0);
}

TEST_P(ErrorFormTest, FailingAccountingStepStillRunsTheCleanUp) {
  inconsistencia("A", "Sem conta");
  // The list's own query fails; the clean-up must still forget the pending rows.
  nativo("ALTER TABLE NEXOR_FIS__INCONSISTENCIA_CONTABILIZACAO RENAME TO OUTRA");
  respostas.answer(ModalResult::Ok, MessageKind::Error);  // the clean-up's own failure
  std::string memo;
  esperaFormulario(&memo);
  F_Erro->Translate(nullptr, Error(20000, "ORA-20000: CTB_ONLINE: sem conta"));
  EXPECT_EQ(memo, "CTB_ONLINE: sem conta");
  // Forgotten: gone, or NULL as the server reads its setting back.
  const auto& variaveis = conexao->session().packageVariables;
  const auto pendentes = variaveis.find(nexor::database::kPendingInconsistencies);
  EXPECT_TRUE(pendentes == variaveis.end() || pendentes->second.isNull()) << pendentes->second.toText();
}

TEST_P(ErrorFormTest, AccountingReportCarriesTheHeaderLabels) {
  inconsistencia("A", "Sem conta");
  // grava_inconsistencia moves the pending row into the table, so the list built below has exactly
  // one row to show.
  sql("BEGIN NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
  // Built directly, without the error form, so the report and grid can be inspected with the query
  // open.
  TF_ProcessarContabilizacaoInconsistencia lista;
  lista.Q_Inconsistencia.open();
  nexor::report::Document doc = lista.Relatorio.layout();
  ASSERT_FALSE(doc.pages.empty());
  // ASSERT before dereferencing: without the label, find would give a null pointer.
  ASSERT_NE(doc.pages[0].find("pplbEmpresa"), nullptr);
  EXPECT_EQ(doc.pages[0].find("pplbEmpresa")->text, "FRIGORÍFICO");
  EXPECT_EQ(doc.pages[0].find("pplbPeriodo")->text, "16/12/2024 a 16/12/2024");
  // The footer of the CODIGO_EMPRESA column counts records, giving "Total:1" for the single row.
  EXPECT_EQ(lista.cxGrid1->footerText("CODIGO_EMPRESA").toStdString(), "Total:1");
  // The print button stands beside the plain screen's close button.
  EXPECT_EQ(lista.B_Imprime->parentWidget(), lista.B_Sair->parentWidget());
}

TEST_P(ErrorFormTest, AccountingPrintGoesStraightToThePrinterWithoutADialog) {
  inconsistencia("A", "Sem conta");
  sql("BEGIN NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
  TF_ProcessarContabilizacaoInconsistencia lista;
  lista.Q_Inconsistencia.open();
  QTemporaryDir pasta;
  const std::string arquivo = pasta.filePath("impressora.pdf").toStdString();
  // The default printer is a PDF file in a temporary folder, so what was printed can be read back
  // as text.
  respostas.defaultPrinter(arquivo);
  lista.B_Imprime->click();
  EXPECT_TRUE(respostas.done());
  EXPECT_NE(nexor::report::testing::pdfText(arquivo).find("Sem conta"), std::string::npos);

  // No printer at all: the person is told.
  respostas.defaultPrinter(std::nullopt);
  // With no default printer, the click must throw the platform Error. Returning normally records a
  // failure.
  try {
    lista.B_Imprime->click();
    ADD_FAILURE() << "printed without a printer";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Nenhuma impressora padrão instalada.");
  }
}

// Instantiates the parameterised suite once per database engine.
NEXOR_ON_EACH_ENGINE(ErrorFormTest);

}  // namespace
}  // namespace core_testing
