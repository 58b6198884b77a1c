/*
 * Checks that the check-box states of a widget tree are saved per user and per screen into
 * PREFERENCIA_USUARIO as INI-style text in a blob, and are loaded back. Grupo builds a group box
 * holding three boxes, one of them nested in a child panel, so both direct and nested boxes are
 * covered. The fixture's session user is VENDAS unless a test changes it.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "framework/U_PreferenciasUsuario.h"
#include "pesquisa_fixture.h"

namespace {

// A status group as the order list has one: two boxes in the group box, one inside a panel in it.
struct Grupo {
  // Every widget has `caixa` or the panel as its Qt parent, so they are destroyed with the group
  // box and the raw pointers need no delete.
  Grupo() {
    auto* painel = new QWidget(&caixa);
    painel->setObjectName("Panel1");
    aberto = new QCheckBox("Aberto", &caixa);
    aberto->setObjectName("chkAberto");
    fechado = new QCheckBox("Fechado", &caixa);
    fechado->setObjectName("chkFechado");
    cancelado = new QCheckBox("Cancelado", painel);
    cancelado->setObjectName("chkCancelado");
  }
  void marca(bool a, bool f, bool c) {
    aberto->setChecked(a);
    fechado->setChecked(f);
    cancelado->setChecked(c);
  }
  // Order is aberto, fechado, cancelado, matching marca's arguments.
  std::vector<bool> estados() const { return {aberto->isChecked(), fechado->isChecked(), cancelado->isChecked()}; }

  QGroupBox caixa;
  QCheckBox* aberto;
  QCheckBox* fechado;
  QCheckBox* cancelado;
};

class PreferenciasTest : public nexor::test::EmCadaMotor<pesquisa_testing::BibliotecaTest> {
 protected:
  // Returns the blob's bytes as text, or "<nenhuma>" when no row exists, so a missing row never
  // equals an expected INI text.
  std::string texto(const std::string& usuario, const std::string& form) {
    auto r = sql("SELECT PREFERENCIA FROM NEXOR.PREFERENCIA_USUARIO WHERE USERNAME = :U AND FORM = :F",
                 {{"U", usuario}, {"F", form}});
    if (r.rows.empty()) return "<nenhuma>";
    const nexor::db::Blob& b = r.rows[0][0].toBlob();
    return std::string(b.begin(), b.end());
  }
  // Counts rows across all users and screens.
  long long linhas() { return sql("SELECT COUNT(*) N FROM NEXOR.PREFERENCIA_USUARIO").rows[0][0].toInteger(); }
};

// Each box becomes a section named by its object name, with a Checked=True or Checked=False line.
// Lines end in CRLF, with a blank line after each section, and the panel's box comes first.
// Loading into a group marked the opposite way must restore true, false, true.
TEST_P(PreferenciasTest, StatesRoundTripIncludingABoxInsideAPanel) {
  Grupo salvo;
  salvo.marca(true, false, true);
  GravaPreferenciasUsuario("F_DigitacaoPedido", &salvo.caixa);
  EXPECT_EQ(texto("VENDAS", "F_DigitacaoPedido"),
            "[chkCancelado]\r\nChecked=True\r\n\r\n[chkAberto]\r\nChecked=True\r\n\r\n"
            "[chkFechado]\r\nChecked=False\r\n\r\n");

  Grupo lido;
  lido.marca(false, true, false);
  CarregaPreferenciasUsuario("F_DigitacaoPedido", &lido.caixa);
  EXPECT_EQ(lido.estados(), (std::vector<bool>{true, false, true}));
}

// Two saves for the same user and screen update one row, and a second screen adds another, giving
// 2. Switching the session user adds a third. Each row keeps its own last save: VENDAS's last save
// on this screen had every box off.
TEST_P(PreferenciasTest, SavingAgainUpdatesTheRowAndEachUserAndScreenHasItsOwn) {
  Grupo g;
  g.marca(true, true, true);
  GravaPreferenciasUsuario("F_DigitacaoPedido", &g.caixa);
  g.marca(false, false, false);
  GravaPreferenciasUsuario("F_DigitacaoPedido", &g.caixa);
  GravaPreferenciasUsuario("F_Outra", &g.caixa);
  EXPECT_EQ(linhas(), 2);
  conexao->session().user = "OUTRO";
  g.marca(true, false, false);
  GravaPreferenciasUsuario("F_DigitacaoPedido", &g.caixa);
  EXPECT_EQ(linhas(), 3);
  EXPECT_NE(texto("VENDAS", "F_DigitacaoPedido").find("[chkAberto]\r\nChecked=False"), std::string::npos);
  EXPECT_NE(texto("OUTRO", "F_DigitacaoPedido").find("[chkAberto]\r\nChecked=True"), std::string::npos);
}

// With no stored row, nothing changes. In the manual text, "talvez" is no boolean, so Aberto stays
// on. Fechado has no section and stays on. CHKCANCELADO/checked=1 turns Cancelado on, so names
// match regardless of case and 1 reads as true. In the second text, "false" and "0" turn Fechado
// and Aberto off, while Cancelado, absent, stays on.
TEST_P(PreferenciasTest, LoadingKeepsBoxesWithoutAStoredBooleanAsTheyAre) {
  Grupo g;
  g.marca(true, true, false);
  // No stored row.
  CarregaPreferenciasUsuario("F_Nenhuma", &g.caixa);
  EXPECT_EQ(g.estados(), (std::vector<bool>{true, true, false}));

  // A text that is no boolean, a missing section and integer and lower-case values.
  const std::string ini = "[chkAberto]\r\nChecked=talvez\r\n[CHKCANCELADO]\r\nchecked=1\r\n";
  sql("INSERT INTO NEXOR.PREFERENCIA_USUARIO (ID_PREFERENCIA_USUARIO, USERNAME, FORM, PREFERENCIA) "
      "VALUES (7, 'VENDAS', 'F_Manual', :P)",
      {{"P", nexor::db::Blob(ini.begin(), ini.end())}});
  CarregaPreferenciasUsuario("F_Manual", &g.caixa);
  EXPECT_EQ(g.estados(), (std::vector<bool>{true, true, true}));
  g.marca(true, true, true);
  const std::string falso = "[chkFechado]\r\nChecked=false\r\n[chkAberto]\r\nChecked=0\r\n";
  sql("UPDATE NEXOR.PREFERENCIA_USUARIO SET PREFERENCIA = :P WHERE ID_PREFERENCIA_USUARIO = 7",
      {{"P", nexor::db::Blob(falso.begin(), falso.end())}});
  CarregaPreferenciasUsuario("F_Manual", &g.caixa);
  EXPECT_EQ(g.estados(), (std::vector<bool>{false, false, true}));
}

NEXOR_ON_EACH_ENGINE(PreferenciasTest);

}  // namespace
