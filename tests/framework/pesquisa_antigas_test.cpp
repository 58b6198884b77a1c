#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "framework/U_PesquisaGlobal.h"
#include "framework/U_PesquisaGlobal2.h"
#include "pesquisa_fixture.h"
#include "platform/db/error.h"

namespace {

using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

class PesquisasAntigasTest : public nexor::test::EmCadaMotor<pesquisa_testing::BibliotecaTest> {
 protected:
  void SetUp() override {
    BibliotecaTest::SetUp();
    tabelaDeTeste("CREATE TABLE NEXOR__TESTE_ANTIGA (CODIGO NUMBER NOT NULL, NOME VARCHAR2(60))");
    int codigo = 1;
    for (const char* nome : {"Alcatra", "Picanha", "Maminha", "Fraldinha"})
      sql("INSERT INTO NEXOR.TESTE_ANTIGA (CODIGO, NOME) VALUES (:C, :N)", {{"C", codigo++}, {"N", nome}});
  }
};

TEST_P(PesquisasAntigasTest, SecondDialogListsContendoFirstAndDoesNotCloseOnASingleMatch) {
  TF_PesquisaGlobal2& d = *F_PesquisaGlobal2;
  respostas.modal("F_PesquisaGlobal2", [&](QWidget&) {
    EXPECT_EQ(d.ComboBox2->currentText(), "Contendo");
    EXPECT_EQ(d.ComboBox1->currentText(), "NOME");
    d.Word_Search->setText("pic");
    d.B_Pesquisa->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.Query.recordCount(), 1);
    return ModalResult::Ok;
  });
  EXPECT_EQ(d.Open("SELECT CODIGO, NOME FROM NEXOR.TESTE_ANTIGA", 1, 2, 1, pgStyle::pgWordSearch).toInteger(), 2);
}

TEST_P(PesquisasAntigasTest, OldestDialogBindsTheWordSearchAndKeepsTheChosenRow) {
  TF_PesquisaGlobal& d = *F_PesquisaGlobal;
  d.Query.sql().setText("select CODIGO, NOME from NEXOR.TESTE_ANTIGA where upper(NOME) like :WordSearch");
  d.ResultField = 2;
  d.WordSearch = true;
  respostas.modal("F_PesquisaGlobal", [&](QWidget&) {
    EXPECT_EQ(d.Query.recordCount(), 4);
    d.Word_Search->setText(" nha ");
    d.RadioFinalizado->setChecked(true);
    d.B_Pesquisa->click();
    EXPECT_EQ(d.Query.recordCount(), 3);
    d.RadioIniciado->setChecked(true);
    d.Word_Search->setText("ma");
    d.B_Pesquisa->click();
    EXPECT_EQ(d.Query.recordCount(), 1);
    return ModalResult::Ok;
  });
  EXPECT_EQ(d.Open().toText(), "Maminha");
  EXPECT_EQ(d.GetResults(1).toInteger(), 3);
  EXPECT_TRUE(d.GetResults(3).isNull());
}

TEST_P(PesquisasAntigasTest, OldestDialogTitleSortRewritesTheStatement) {
  struct Caso {
    std::string sql, campo, esperado;
  };
  const std::vector<Caso> casos = {
      {"select A from T where A = :X", "A", "select A from T where A = :X order by \"A\" ASC /* ORDER ASC */"},
      {"select A from T where A = :X order by \"A\" ASC /* ORDER ASC */", "A",
       "select A from T where A = :X order by \"A\" DESC /* ORDER DESC */"},
      {"select A from T WHERE A = 1 ORDER BY \"B\" DESC /* ORDER DESC */", "A",
       "select A from T WHERE A = 1 order by \"A\" ASC /* ORDER ASC */"},
      {"select A from T order by \"A\"", "A", "select A from T"},
  };
  for (const Caso& c : casos) EXPECT_EQ(TF_PesquisaGlobal::OrdenaInstrucao(c.sql, c.campo), c.esperado) << c.sql;
}

TEST_P(PesquisasAntigasTest, OldestDialogRestoresTheStatementWhenASortFails) {
  TF_PesquisaGlobal& d = *F_PesquisaGlobal;
  d.Query.sql().setText("select CODIGO, NOME from NEXOR.TESTE_ANTIGA where upper(NOME) like :WordSearch");
  respostas.modal("F_PesquisaGlobal", [&](QWidget&) {
    const std::string antes = d.Query.sql().text();
    d.DBGrid1->onTitleClick("NOME");
    EXPECT_EQ(d.Query.valueAt(0, d.Query.fieldByName("NOME")).toText(), "Alcatra");
    d.Query.sql().setText(antes);
    d.Query.open();
    EXPECT_THROW(d.DBGrid1TitleClick("INEXISTENTE"), nexor::db::Abort);
    EXPECT_EQ(d.Query.sql().text(), antes);
    EXPECT_TRUE(d.Query.active());
    return ModalResult::Cancel;
  });
  respostas.answer(ModalResult::Ok, MessageKind::Error, MSG_ErroNoFiltro);
  EXPECT_TRUE(d.Open().isNull());
  EXPECT_TRUE(respostas.done());
}

NEXOR_ON_EACH_ENGINE(PesquisasAntigasTest);

}  // namespace
