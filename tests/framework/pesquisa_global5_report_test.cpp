#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <functional>

#include "framework/U_PesquisaGlobal5Report.h"
#include "pesquisa_fixture.h"
#include "platform/db/error.h"

namespace {

using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

constexpr const char* kSelecao = "SELECT 0 SEL, CODIGO, NOME, ATIVO FROM NEXOR.TESTE_RELATORIO";
constexpr const char* kSimples = "SELECT CODIGO, NOME, ATIVO FROM NEXOR.TESTE_RELATORIO";

class PesquisaGlobal5ReportTest : public nexor::test::EmCadaMotor<pesquisa_testing::BibliotecaTest> {
 protected:
  void SetUp() override {
    BibliotecaTest::SetUp();
    tabelaDeTeste("CREATE TABLE NEXOR__TESTE_RELATORIO (CODIGO NUMBER NOT NULL, NOME VARCHAR2(60), ATIVO NUMBER(1))");
    const std::vector<std::tuple<int, const char*, int>> linhas = {
        {10, "Câmara fria 1", 1}, {20, "Câmara fria 2", 1}, {30, "Depósito antigo", 0}, {40, "Expedição", 1}};
    for (auto [codigo, nome, ativo] : linhas)
      sql("INSERT INTO NEXOR.TESTE_RELATORIO (CODIGO, NOME, ATIVO) VALUES (:C, :N, :A)",
          {{"C", codigo}, {"N", nome}, {"A", ativo}});
    dialogo = F_PesquisaGlobal5Report;
  }

  void prepara(std::function<ModalResult(TF_PesquisaGlobal5Report&)> acao) {
    respostas.modal("F_PesquisaGlobal5Report", [this, acao](QWidget&) { return acao(*dialogo); });
  }
  std::unique_ptr<nexor::db::StringList> abre(std::function<ModalResult(TF_PesquisaGlobal5Report&)> acao) {
    prepara(std::move(acao));
    return dialogo->Open();
  }

  void multipla(const std::string& instrucao = kSelecao) {
    dialogo->parametrosPesquisa.Sql = instrucao;
    dialogo->parametrosPesquisa.utilizaMultiplasSelecao = true;
    dialogo->parametrosPesquisa.ResultField = 1;
    dialogo->parametrosPesquisa.DefaultField = 2;
  }

  static void marca(TF_PesquisaGlobal5Report& d, int linha) {
    d.Query.setRecNo(linha);
    d.Query.edit();
    d.Query.fieldByName("SEL").setValue(1);
    d.Query.post();
  }

  static std::vector<std::string> linhas(const nexor::db::StringList* l) {
    return l ? l->lines() : std::vector<std::string>{"<nada>"};
  }

  TF_PesquisaGlobal5Report* dialogo = nullptr;
};

TEST_P(PesquisaGlobal5ReportTest, MultiSelectReturnsTheTickedRowsInTheirOrder) {
  multipla(std::string(kSelecao) + " ORDER BY CODIGO");
  auto r = abre([](TF_PesquisaGlobal5Report& d) {
    // The first search shows the active rows only.
    EXPECT_EQ(d.Query.recordCount(), 3);
    EXPECT_TRUE(d.pnlAtivo->isVisible());
    EXPECT_TRUE(d.pnlMultiplasSelecao->isVisible());
    EXPECT_EQ(d.ComboBox1->count(), 2);  // SEL and ATIVO are not search fields
    EXPECT_EQ(d.ComboBox1->currentText(), "NOME");
    marca(d, 3);
    marca(d, 1);
    return ModalResult::Ok;
  });
  EXPECT_EQ(linhas(r.get()), (std::vector<std::string>{"10", "40"}));
  // The parameters are reset after use.
  EXPECT_TRUE(dialogo->parametrosPesquisa.Sql.empty());
  EXPECT_FALSE(dialogo->parametrosPesquisa.utilizaMultiplasSelecao);
}

TEST_P(PesquisaGlobal5ReportTest, SelectAllNoneAndInvertKeepTheCurrentRow) {
  multipla();
  auto r = abre([](TF_PesquisaGlobal5Report& d) {
    d.chkInativos->setChecked(true);
    d.B_Localiza->click();
    EXPECT_EQ(d.Query.recordCount(), 4);
    d.Query.setRecNo(2);
    d.b_SelecionarTodos->click();
    d.b_DesmarcarTodos->click();
    marca(d, 2);
    d.b_InverterSelecao->click();
    EXPECT_EQ(d.Query.recNo(), 2);
    return ModalResult::Ok;
  });
  EXPECT_EQ(r->count(), 3);
  EXPECT_EQ(std::find(r->lines().begin(), r->lines().end(), "20"), r->lines().end());
}

TEST_P(PesquisaGlobal5ReportTest, SearchingAgainClearsTheTicksAndFiltersBySituation) {
  multipla();
  auto r = abre([](TF_PesquisaGlobal5Report& d) {
    marca(d, 1);
    d.chkInativos->setChecked(true);
    d.B_Localiza->click();
    EXPECT_EQ(d.Query.recordCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.Query.valueAt(i, d.Query.fieldByName("SEL")).toInteger(), 0);
    d.chkAtivos->setChecked(false);
    d.ComboBox2->setCurrentText("Contendo");
    d.B_Localiza->click();
    // Only the inactive row: a single row closes the dialog as OK.
    EXPECT_FALSE(d.isVisible());
    return ModalResult::None;
  });
  EXPECT_EQ(linhas(r.get()), (std::vector<std::string>{"30"}));
}

TEST_P(PesquisaGlobal5ReportTest, NeitherSituationShowsTheMessageAndKeepsTheRows) {
  multipla();
  prepara([](TF_PesquisaGlobal5Report& d) {
    marca(d, 2);
    d.chkAtivos->setChecked(false);
    d.chkInativos->setChecked(false);
    d.B_Localiza->click();
    EXPECT_EQ(d.Query.recordCount(), 3);
    EXPECT_EQ(d.Query.valueAt(1, d.Query.fieldByName("SEL")).toInteger(), 1);
    return ModalResult::Cancel;
  });
  respostas.answer(ModalResult::Ok, MessageKind::Information, MSG_InformeSituacao);
  dialogo->Open();
  EXPECT_TRUE(respostas.done());
}

TEST_P(PesquisaGlobal5ReportTest, ASingleRowIsReturnedAtOnceWithoutATick) {
  multipla(std::string(kSelecao) + " WHERE CODIGO = 40");
  bool mostrado = true;
  auto r = abre([&](TF_PesquisaGlobal5Report& d) {
    mostrado = d.isVisible();
    return ModalResult::None;
  });
  EXPECT_FALSE(mostrado);
  EXPECT_EQ(linhas(r.get()), (std::vector<std::string>{"40"}));
}

TEST_P(PesquisaGlobal5ReportTest, SingleSelectionReturnsTheCurrentRowsResultField) {
  dialogo->parametrosPesquisa.Sql = std::string(kSimples) + " ORDER BY CODIGO";
  dialogo->parametrosPesquisa.ResultField = 2;
  auto r = abre([](TF_PesquisaGlobal5Report& d) {
    EXPECT_FALSE(d.pnlMultiplasSelecao->isVisible());
    d.Word_Search->setText("câmara");
    d.B_Localiza->click();
    d.Query.setRecNo(2);
    d.cxGrid1->onDblClick(&d);
    return ModalResult::None;
  });
  EXPECT_EQ(linhas(r.get()), (std::vector<std::string>{"Câmara fria 2"}));
}

TEST_P(PesquisaGlobal5ReportTest, CancelReturnsNothingAndAnOpenWithoutParametersIsRefused) {
  multipla();
  EXPECT_EQ(abre([](TF_PesquisaGlobal5Report&) { return ModalResult::Cancel; }), nullptr);
  EXPECT_TRUE(dialogo->parametrosPesquisa.Sql.empty());
  EXPECT_EQ(dialogo->parametrosPesquisa.DefaultField, 2);
  EXPECT_EQ(dialogo->parametrosPesquisa.DefaultOperator, 3);
  try {
    dialogo->Open();
    ADD_FAILURE() << "an empty statement opened";
  } catch (const nexor::db::Error& e) {
    EXPECT_STREQ(e.what(), MSG_PesquisaSemInstrucao);
  }
}

TEST_P(PesquisaGlobal5ReportTest, AWordAtivoInTheTextWithoutSuchAColumnShowsNoSituationPanel) {
  dialogo->parametrosPesquisa.Sql = "SELECT CODIGO, NOME FROM NEXOR.TESTE_RELATORIO WHERE NOME <> 'INATIVO'";
  auto r = abre([](TF_PesquisaGlobal5Report& d) {
    EXPECT_FALSE(d.pnlAtivo->isVisible());
    EXPECT_EQ(d.Query.recordCount(), 4);
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty());
}

TEST_P(PesquisaGlobal5ReportTest, AFailingStatementResetsTheParametersAndRaises) {
  multipla("SELECT 0 SEL, NADA FROM NEXOR.TESTE_RELATORIO");
  EXPECT_THROW(dialogo->Open(), nexor::db::Error);
  EXPECT_TRUE(dialogo->parametrosPesquisa.Sql.empty());
}

TEST_P(PesquisaGlobal5ReportTest, InactiveRowsAreDrawnRedAndTheCurrentRowWhiteOnDarkBlue) {
  dialogo->parametrosPesquisa.Sql = std::string(kSimples) + " ORDER BY CODIGO";
  abre([](TF_PesquisaGlobal5Report& d) {
    d.chkInativos->setChecked(true);
    d.B_Localiza->click();
    d.Query.setRecNo(1);
    nexor::ui::CellStyle atual, inativa, ativa;
    d.cxGrid1DBTableView1CustomDrawCell({0, "NOME", {}, false, false}, atual);
    d.cxGrid1DBTableView1CustomDrawCell({2, "NOME", {}, false, false}, inativa);
    d.cxGrid1DBTableView1CustomDrawCell({1, "NOME", {}, false, false}, ativa);
    EXPECT_EQ(atual.background, QColor(10, 36, 106));
    EXPECT_EQ(atual.text, QColor(Qt::white));
    EXPECT_EQ(inativa.text, QColor(Qt::red));
    EXPECT_EQ(ativa.text, QColor(Qt::black));
    return ModalResult::Cancel;
  });
}

NEXOR_ON_EACH_ENGINE(PesquisaGlobal5ReportTest);

}  // namespace
