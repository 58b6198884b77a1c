// The stock screen's settings at show, the basis change and the stored preference, the production
// check box, the automatic refresh, and a refresh that keeps the grids' state.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "consulta_estoque_fixture.h"
#include "platform/db/error.h"
#include "platform/db/field.h"
#include "platform/ui/components.h"
#include "sales/stock_and_manifests/U_ConsultaEstoqueVendas.h"

namespace estoque_testing {
namespace {

using nexor::db::Value;
using nexor::ui::visibleFlag;

// Runs on every engine. Product 1 gets 50 boxes and 500 kg in warehouse 10 with blocked and
// production figures, and product 2 gets 8 boxes and 160 kg in warehouse 11. Two orders of product
// 1 reserve 10 boxes/100 kg and 3 boxes/30 kg.
class ConsultaEstoqueTela : public nexor::test::EmCadaMotor<EstoqueTest> {
 protected:
  void SetUp() override {
    EstoqueTest::SetUp();
    saldo(1, 10, 100, 1, 50, 500, 5, 50, 2, 20, 3, 30);
    saldo(1, 11, 101, 2, 8, 160, 0, 0, 1, 20, 0, 0);
    pedido(1, 1, "A", -1, 2, 1, "P", 100, 10, 100, 15);
    pedido(2, 1, "E", -2, 3, 1, "P", 30, 3, 30, 15);
  }

  // Reads the basis letter stored on the employee's row, which is where SelecionaBase keeps the
  // preference.
  std::string baseGravada() {
    return sql("SELECT BASE_ESTOQUE_COMERCIAL FROM NEXOR_RH.FUNCIONARIO WHERE USERNAME = 'VENDAS'").rows[0][0].toText();
  }
};

TEST_P(ConsultaEstoqueTela, ShowSetsTheHorizonTheWarehousesAndThePhysicalLayout) {
  auto tela = abre();
  EXPECT_EQ(tela->cxDataEntrega->date(), QDate(2025, 1, 15)) << "the server's date plus 30 days";
  // Warehouse 20 is missing from the list because it belongs to company 2, which the user may not
  // see.
  EXPECT_EQ(tela->Memo1->toPlainText(), "10\n11") << "every warehouse of a company without a default one";
  EXPECT_EQ(tela->l_DescVenda->text(), "< Todas >");
  EXPECT_EQ(tela->BaseSelecionada(), TBaseEstoque::Fisico);
  auto& c = *tela->DBTVConsulta;
  for (int b : {bcProduto, bcEstoqueFisico, bcPedido, bcProducaoDia, bcBloqueado, bcDisponivelProducao})
    EXPECT_TRUE(c.band(b).visible) << b;
  for (int b : {bcDisponivel, bcCotaEstoque, bcCampanhaVenda, bcVendido, bcSaldoCota})
    EXPECT_FALSE(c.band(b).visible) << b;
  // Detail band 3 shows because company 1 has CORTE_AUTOMATICO_PEDIDO = 1.
  EXPECT_TRUE(tela->DBTVConsultaDetalhe->band(3).visible) << "the company cuts automatically";
  EXPECT_FALSE(tela->DBTVConsultaDetalhe->columnVisible("USUARIO_DIGITACAO"));
  EXPECT_TRUE(visibleFlag(tela->B_Imprimir));
  EXPECT_TRUE(visibleFlag(tela->PnlDataEntrega));
  EXPECT_TRUE(visibleFlag(tela->b_AtualizarEstoque)) << "automatic stock, not on line";
  EXPECT_FALSE(visibleFlag(tela->Pn_Filtro));
  EXPECT_FALSE(visibleFlag(tela->Pnl_Campanha)) << "only the row \"Nenhuma\"";
  EXPECT_FALSE(visibleFlag(tela->Pnl_Regiao)) << "quota segmented by product";
  EXPECT_EQ(tela->DBLkCB_Campanha->keyValue().toFloat(), 0);
  EXPECT_TRUE(tela->Q_Consulta.active());
  EXPECT_FALSE(tela->B_DetalhePedido->isEnabled());
  EXPECT_FALSE(tela->TimerAtualiacaoAuto->enabled());
  EXPECT_EQ(tela->lblAtualizacaoAutomatica->text(), "Desativada");
}

// Construction opens no query. The campaigns are read by show, and the combo then rests on key 0.
TEST_P(ConsultaEstoqueTela, TheConstructorReadsNothingAndTheFirstShowReadsTheCampaignsOnce) {
  TF_ConsultaEstoqueVendas tela;
  EXPECT_FALSE(tela.QR_CampanhaFIFO.active());
  EXPECT_FALSE(tela.Q_Funcionario.active());
  EXPECT_EQ(tela.l_DescVenda->text(), "< Todas >");
  tela.show();
  ASSERT_TRUE(tela.QR_CampanhaFIFO.active());
  EXPECT_EQ(tela.DBLkCB_Campanha->keyValue().toFloat(), 0) << "\"Nenhuma\"";
}

// Default warehouse 11 replaces the full list in the memo, and segmentation 'S' shows the region
// row captioned as sector. On-line stock hides the refresh button and both last-update labels. A
// campaign in force from yesterday to nine days ahead adds a second combo item.
TEST_P(ConsultaEstoqueTela, DefaultWarehouseAndOnLineStockAndCampaignsShapeTheScreen) {
  nativo(
      "UPDATE NEXOR_VEN__PARAMETROS SET ALMOXARIFADO_PADRAO = 11, COTA_ESTOQUE_SEGMENTAR = 'S' WHERE "
      "CODIGO_EMPRESA = 1");
  nativo("UPDATE NEXOR__CONFIG_NEXOR SET ESTOQUE_ON_LINE = 1");
  sql("INSERT INTO NEXOR_VEN.CAMPANHA_FIFO (ID_CAMPANHA_FIFO, ID_FAIXA_FIFO, DESCRICAO, CODIGO_EMPRESA, "
      "DATA_VIGENCIA_INICIAL, DATA_VIGENCIA_FINAL) VALUES (5, 1, 'Natal', 1, TRUNC(SYSDATE) - 1, TRUNC(SYSDATE) + 9)");
  auto tela = abre();
  EXPECT_EQ(tela->Memo1->toPlainText(), "11");
  EXPECT_TRUE(visibleFlag(tela->Pnl_Campanha)) << "a campaign besides \"Nenhuma\"";
  EXPECT_EQ(tela->DBLkCB_Campanha->count(), 2);
  EXPECT_EQ(tela->DBLkCB_Campanha->itemText(1), "(5) Natal");
  EXPECT_TRUE(visibleFlag(tela->Pnl_Regiao));
  EXPECT_EQ(tela->Lbl_Regiao->text(), "Setor Venda");
  EXPECT_FALSE(visibleFlag(tela->b_AtualizarEstoque));
  EXPECT_FALSE(visibleFlag(tela->Label1));
  EXPECT_FALSE(visibleFlag(tela->lbl_ultimaAtualizacaoJob));
  // Unlike the bare physical layout in the rules, the campaign band shows here, because a campaign
  // exists.
  EXPECT_TRUE(tela->DBTVConsulta->band(bcCampanhaVenda).visible) << "a campaign exists: shown on either basis";
}

// The stored 'C' opens the commercial layout, and show leaves the stored letter as it was.
// Segmentation 'R' shows the filter panel with the region caption.
TEST_P(ConsultaEstoqueTela, EmployeeOnTheCommercialBasisOpensOnItsLayoutAndKeepsTheStoredBasis) {
  nativo("UPDATE NEXOR_RH__FUNCIONARIO SET BASE_ESTOQUE_COMERCIAL = 'C'");
  nativo("UPDATE NEXOR_VEN__PARAMETROS SET COTA_ESTOQUE_SEGMENTAR = 'R' WHERE CODIGO_EMPRESA = 1");
  auto tela = abre();
  EXPECT_EQ(tela->BaseSelecionada(), TBaseEstoque::Comercial);
  EXPECT_EQ(baseGravada(), "C");
  auto& c = *tela->DBTVConsulta;
  for (int b : {bcCotaEstoque, bcVendido, bcSaldoCota}) EXPECT_TRUE(c.band(b).visible) << b;
  for (int b = bcEstoqueFisico; b <= bcDisponivelProducao; ++b) EXPECT_FALSE(c.band(b).visible) << b;
  EXPECT_FALSE(c.band(bcCampanhaVenda).visible) << "no campaign exists at show time";
  EXPECT_FALSE(visibleFlag(tela->B_Imprimir));
  EXPECT_FALSE(visibleFlag(tela->PnlDataEntrega));
  EXPECT_TRUE(tela->DBTVConsultaDetalhe->columnVisible("USUARIO_DIGITACAO"));
  EXPECT_TRUE(visibleFlag(tela->Pn_Filtro)) << "the region row shows";
  EXPECT_EQ(tela->Lbl_Regiao->text(), "Região Venda");
  EXPECT_EQ(tela->Q_Consulta.paramByName("BASE_ESTOQUE_COMERCIAL").asString(), "C");
}

TEST_P(ConsultaEstoqueTela, SwitchingTheBasisStoresItAndSearchesAgain) {
  auto tela = abre();
  // SelecionaBase stores the letter and searches again with the new parameter. No quota rows
  // exist, so the commercial grid is empty, while switching back to physical returns both
  // products.
  tela->SelecionaBase(TBaseEstoque::Comercial);
  EXPECT_EQ(baseGravada(), "C");
  EXPECT_EQ(tela->Q_Consulta.paramByName("BASE_ESTOQUE_COMERCIAL").asString(), "C");
  EXPECT_TRUE(tela->DBTVConsulta->band(bcCampanhaVenda).visible);
  EXPECT_TRUE(tela->Q_Consulta.isEmpty()) << "no quota today";

  tela->SelecionaBase(TBaseEstoque::Fisico);
  EXPECT_EQ(baseGravada(), "F");
  EXPECT_FALSE(tela->DBTVConsulta->band(bcCampanhaVenda).visible);
  EXPECT_TRUE(tela->DBTVConsulta->band(bcProducaoDia).visible);
  EXPECT_EQ(tela->Q_Consulta.recordCount(), 2);
  EXPECT_TRUE(erros.empty());
}

TEST_P(ConsultaEstoqueTela, ProductionCheckBoxSwitchesTheAvailableBandsWithoutASearch) {
  auto tela = abre();
  // With every balance deleted, a search would empty the grid, so the unchanged count of 2 proves
  // the click only switched bands.
  nativo("DELETE FROM NEXOR_MAT__SALDO");
  tela->ckbProducao_Disponivel->click();
  EXPECT_TRUE(tela->DBTVConsulta->band(bcDisponivel).visible);
  EXPECT_FALSE(tela->DBTVConsulta->band(bcDisponivelProducao).visible);
  EXPECT_EQ(tela->Q_Consulta.recordCount(), 2) << "no search ran";
  tela->ckbProducao_Disponivel->click();
  EXPECT_FALSE(tela->DBTVConsulta->band(bcDisponivel).visible);
  EXPECT_TRUE(tela->DBTVConsulta->band(bcDisponivelProducao).visible);
}

TEST_P(ConsultaEstoqueTela, AutomaticRefreshSearchesOnlyWhileTheGridHasRows) {
  auto tela = abre();
  // B_LigaTimer toggles the timer: the first click enables it with a 45000 ms interval, and the
  // second click disables it and restores "Desativada".
  tela->B_LigaTimer->click();
  EXPECT_TRUE(tela->TimerAtualiacaoAuto->enabled());
  EXPECT_EQ(tela->TimerAtualiacaoAuto->interval(), 45000);
  EXPECT_EQ(tela->lblAtualizacaoAutomatica->text(), "Ativada de 1 em 1 minuto");

  nativo("UPDATE NEXOR_MAT__SALDO SET QUANTIDADE_ESTOQUE = 60 WHERE SEQUENCIAL_PRODUTO = 1");
  tela->TimerAtualiacaoAuto->fire();
  ASSERT_TRUE(tela->Q_Consulta.locate("CODIGO_PRODUTO", Value("1001")));
  EXPECT_DOUBLE_EQ(tela->Q_Consulta.fieldByName("ESTOQUE_CAIXA").asFloat(), 60);

  // An empty grid stays empty until the user searches.
  tela->Memo1->setPlainText("");
  // With no reservations and an empty memo, the search finds nothing. Afterwards a tick does not
  // search, even with warehouse 10 typed back, because the grid has no rows.
  nativo("DELETE FROM NEXOR_VEN__ESTOQUE_RESERVADO");
  tela->B_LocalizaClick(tela->B_Localiza);
  ASSERT_TRUE(tela->Q_Consulta.isEmpty());
  tela->Memo1->setPlainText("10");
  tela->TimerAtualiacaoAuto->fire();
  EXPECT_TRUE(tela->Q_Consulta.isEmpty());

  tela->B_LigaTimer->click();
  EXPECT_FALSE(tela->TimerAtualiacaoAuto->enabled());
  EXPECT_EQ(tela->lblAtualizacaoAutomatica->text(), "Desativada");
}

// The refresh writes nothing when the warehouses are the ones listed already, so that the rows of
// the last search may be reused; any change of the data or of the warehouses is read again.
TEST_P(ConsultaEstoqueTela, RefreshWithNothingChangedWritesNothingAndReadsEveryChange) {
  auto tela = abre();
  auto estoque = [&] {
    EXPECT_TRUE(tela->Q_Consulta.locate("CODIGO_PRODUTO", Value("1001")));
    return tela->Q_Consulta.fieldByName("ESTOQUE_CAIXA").asFloat();
  };
  // A tick with nothing changed must write nothing; the change mark is read before and after it to
  // check this.
  const auto antes = conexao->changeMark();
  tela->TimerAtualiacaoAuto->fire();
  // The server's mark also moves with what any other session of the server commits, in any of
  // its databases: there what the refresh itself wrote is the connection's own count.
  if (noServidor())
    EXPECT_EQ(conexao->changeMark()->ownChanges, antes->ownChanges);
  else
    EXPECT_EQ(conexao->changeMark(), antes);
  // The tick still shows the 50 boxes of the earlier rows, and the later update to 70 is read on
  // the next tick.
  EXPECT_DOUBLE_EQ(estoque(), 50);

  nativo("UPDATE NEXOR_MAT__SALDO SET QUANTIDADE_ESTOQUE = 70 WHERE SEQUENCIAL_PRODUTO = 1");
  tela->TimerAtualiacaoAuto->fire();
  EXPECT_DOUBLE_EQ(estoque(), 70);

  // Writes one row under key 1: the repeated 11 is listed once, and 99, which names no warehouse,
  // is dropped.
  tela->Memo1->setPlainText("11\n11\n99");
  tela->B_LocalizaClick(tela->B_Localiza);
  const auto listados = sql("SELECT NUMERO FROM NEXOR.CLAUSULA_IN WHERE CHAVE = 1");
  ASSERT_EQ(listados.rows.size(), 1u) << "once, and no warehouse that does not exist";
  EXPECT_EQ(listados.rows[0][0].toFloat(), 11);
  // An empty memo leaves the single number 0 under key 1.
  tela->Memo1->setPlainText("");
  tela->B_LocalizaClick(tela->B_Localiza);
  EXPECT_EQ(sql("SELECT NUMERO FROM NEXOR.CLAUSULA_IN WHERE CHAVE = 1").rows[0][0].toFloat(), 0);
  EXPECT_TRUE(erros.empty());
}

// Product 1001 now has a row in company 2 too, through order 3 for client 600 and a balance in
// warehouse 20. The refresh must refocus on the row matching both product and company, not on the
// first 1001.
TEST_P(ConsultaEstoqueTela, ARefreshKeepsTheFocusOnTheProductOfTheCompanyItWasOn) {
  // Product 1 has a row in each company; the user is on company 2's.
  nativo("INSERT INTO NEXOR__EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('VENDAS', 2)");
  pedido(3, 2, "A", -1, 2, 1, "P", 70, 7, 70, 15, 600);
  saldo(2, 20, 100, 1, 30, 300, 0, 0, 0, 0, 0, 0);
  auto tela = abre();
  auto& c = *tela->DBTVConsulta;
  ASSERT_TRUE(tela->Q_Consulta.locate("CODIGO_PRODUTO;CODIGO_EMPRESA", {Value("1001"), Value(2)}));
  c.setFocusedRecord(tela->Q_Consulta.currentRow());
  tela->B_LocalizaClick(tela->B_Localiza);
  ASSERT_GE(c.focusedRecord(), 0);
  EXPECT_EQ(tela->Q_Consulta.valueAt(c.focusedRecord(), tela->Q_Consulta.fieldByName("CODIGO_EMPRESA")).toInteger(), 2);
  EXPECT_EQ(tela->Q_Consulta.valueAt(c.focusedRecord(), tela->Q_Consulta.fieldByName("CODIGO_PRODUTO")).toText(),
            "1001");
}

// Product '0999' sorts before 1001, so record positions shift. After the refresh, focus is found
// again by product code and by the detail row's CHAVE. The saved layouts are then freed and every
// group is expanded.
TEST_P(ConsultaEstoqueTela, RefreshKeepsTheFocusedProductAndOrderItemAcrossTheReQuery) {
  auto tela = abre();
  auto& c = *tela->DBTVConsulta;
  auto& d = *tela->DBTVConsultaDetalhe;
  ASSERT_TRUE(tela->Q_Consulta.locate("CODIGO_PRODUTO", Value("1001")));
  const int produto = tela->Q_Consulta.currentRow();
  c.setFocusedRecord(produto);
  ASSERT_EQ(tela->Q_ConsultaDetalhe.recordCount(), 2);
  d.setFocusedRecord(1);
  // CHAVE identifies the focused order item across the re-query, where its position may change.
  const std::string chave = tela->Q_ConsultaDetalhe.fieldByName("CHAVE").asString();

  // A new product sorts before the focused one: positions move, keys stay.
  sql("INSERT INTO NEXOR_MAT.MATERIAL (CODIGO_MATERIAL, TIPO_MATERIAL, CODIGO_ALMOXARIFADO, SITUACAO, CODIGO_FAMILIA) "
      "VALUES (102, 'P', 10, 'D', 1)");
  sql("INSERT INTO NEXOR_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_MATERIAL, "
      "SEQUENCIAL_LINHA, CODIGO_UNIDADE_MEDIDA, PRINCIPAL) VALUES (4, '0999', 'Fraldinha', 102, 1, 'KG', 1)");
  saldo(1, 10, 102, 4, 3, 30, 0, 0, 0, 0, 0, 0);
  tela->B_LocalizaClick(tela->B_Localiza);

  ASSERT_EQ(tela->Q_Consulta.recordCount(), 3);
  ASSERT_GE(c.focusedRecord(), 0);
  EXPECT_EQ(tela->Q_Consulta.valueAt(c.focusedRecord(), tela->Q_Consulta.fieldByName("CODIGO_PRODUTO")).toText(),
            "1001");
  ASSERT_GE(d.focusedRecord(), 0);
  EXPECT_EQ(tela->Q_ConsultaDetalhe.valueAt(d.focusedRecord(), tela->Q_ConsultaDetalhe.fieldByName("CHAVE")).toText(),
            chave);
  EXPECT_FALSE(tela->LayoutConsulta) << "the saved states are freed after the restore";
  EXPECT_FALSE(tela->LayoutDetalhe);
  // Every group opens again, all levels.
  for (int i = 0; i < c.viewRowCount(); ++i) {
    if (c.viewRow(i).group) {
      EXPECT_TRUE(c.isExpanded(i)) << i;
    }
  }
}

TEST_P(ConsultaEstoqueTela, GridShowsBrazilianFormatsFooterSumsAndStatusColours) {
  nativo("UPDATE NEXOR_MAT__SALDO SET QUANTIDADE_ESTOQUE = 1, PESO_ESTOQUE = 1234.5 WHERE SEQUENCIAL_PRODUTO = 2");
  auto tela = abre();
  auto& c = *tela->DBTVConsulta;
  // 1234,5 kg of product 2 and 500 kg of product 1.
  EXPECT_EQ(c.footerText("ESTOQUE_PESO"), "1.734,500");
  EXPECT_EQ(c.footerText("PEDIDO_CAIXA"), "13");
  ASSERT_TRUE(tela->Q_Consulta.locate("CODIGO_PRODUTO", Value("1002")));
  const int registro = tela->Q_Consulta.currentRow();
  const int linha = c.viewRowOfRecord(registro);
  ASSERT_GE(linha, 0);
  EXPECT_EQ(c.cellText(linha, "ESTOQUE_PESO"), "1.234,500");
  EXPECT_EQ(tela->Q_Consulta.fieldByName("UNIDADE_MEDIDA_1").asString(), "CX");
  EXPECT_EQ(c.cellText(linha, "UNIDADE_MEDIDA_1"), "CX");

  ASSERT_GE(tela->Q_Consulta.recordCount(), 2);
  tela->Q_Consulta.setRecNo(registro == 0 ? 2 : 1);
  nexor::ui::CellContext celula;
  celula.row = registro;
  celula.fieldName = "PEDIDO_CAIXA";
  celula.value = Value(0);
  nexor::ui::CellStyle estilo;
  tela->DBTVConsultaStylesGetContentStyle(celula, estilo);
  EXPECT_EQ(estilo.text, QColor(Qt::white)) << "a zero order is hidden";
  // An unselected, unfocused record gets the lavender background 196,196,255.
  EXPECT_EQ(estilo.background, QColor(196, 196, 255));
  celula.fieldName = "DISPONIVEL_CAIXA_PRODUCAO";
  celula.value = Value(-1);
  tela->DBTVConsultaStylesGetContentStyle(celula, estilo);
  EXPECT_EQ(estilo.text, QColor(Qt::red));
  celula.selected = true;
  nexor::ui::CellStyle selecionado;
  // A selected cell gets background 49,106,197 in bold, whatever its value's colour.
  tela->DBTVConsultaStylesGetContentStyle(celula, selecionado);
  EXPECT_EQ(selecionado.background, QColor(49, 106, 197));
  EXPECT_EQ(selecionado.bold, true);
  // The focused record shows as selected too, and only it among the unselected.
  celula.selected = false;
  tela->Q_Consulta.setRecNo(registro + 1);
  nexor::ui::CellStyle focado;
  tela->DBTVConsultaStylesGetContentStyle(celula, focado);
  EXPECT_EQ(focado.background, QColor(49, 106, 197));
  // Another record, neither selected nor focused, keeps the lavender background.
  celula.row = registro == 0 ? 1 : 0;
  nexor::ui::CellStyle outro;
  tela->DBTVConsultaStylesGetContentStyle(celula, outro);
  EXPECT_EQ(outro.background, QColor(196, 196, 255));
}

// The statement reads the families by code, the view sorts them by caption: the first product read
// comes last in the view. The first search scrolls to it, and the selection colour follows the
// view's focused row, not the dataset's cursor.
TEST_P(ConsultaEstoqueTela, TheFirstSearchShowsTheFocusedProductPaintedAsSelected) {
  // Sixty products of family "Aves" sort before "Bovinos" by caption. Record 0, of family 1,
  // therefore lands past view row 60, and the first search has to scroll to it.
  nativo("INSERT INTO NEXOR_MAT__FAMILIA (CODIGO_FAMILIA, DESCRICAO) VALUES (2, 'Aves')");
  for (int i = 0; i < 60; ++i) {
    const int material = 300 + i;
    const int produto = 10 + i;
    nativo(
        "INSERT INTO NEXOR_MAT__MATERIAL (CODIGO_MATERIAL, TIPO_MATERIAL, CODIGO_ALMOXARIFADO, SITUACAO, "
        "CODIGO_FAMILIA) VALUES (" +
        std::to_string(material) + ", 'P', 10, 'D', 2)");
    nativo(
        "INSERT INTO NEXOR_VEN__PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_MATERIAL, "
        "SEQUENCIAL_LINHA, CODIGO_UNIDADE_MEDIDA, CODIGO_UNIDADE_PESO, PESO_LIQUIDO, PRINCIPAL) VALUES (" +
        std::to_string(produto) + ", '" + std::to_string(5000 + i) + "', 'Frango', " + std::to_string(material) +
        ", 1, 'KG', 'KG', 10, 1)");
    saldo(1, 10, material, produto, 1, 10, 0, 0, 0, 0, 0, 0);
  }
  auto tela = abre();
  auto& c = *tela->DBTVConsulta;
  ASSERT_EQ(tela->Q_Consulta.currentRow(), 0);
  EXPECT_EQ(tela->Q_Consulta.fieldByName("CODIGO_FAMILIA").asInteger(), 1);
  ASSERT_EQ(c.focusedRecord(), 0);
  EXPECT_GT(c.viewRowOfRecord(0), 60) << "below the other family's rows";
  EXPECT_GT(c.topViewRow(), 0) << "scrolled down to the focused row";

  auto fundo = [&](int registro) {
    nexor::ui::CellContext celula;
    celula.row = registro;
    celula.fieldName = "ESTOQUE_PESO";
    celula.value = Value(10);
    nexor::ui::CellStyle estilo;
    tela->DBTVConsultaStylesGetContentStyle(celula, estilo);
    return estilo.background;
  };
  EXPECT_EQ(fundo(0), QColor(49, 106, 197));
  EXPECT_EQ(fundo(1), QColor(196, 196, 255));
  // The cursor moves while the view does not follow: the view's row stays the one painted.
  tela->Q_Consulta.disableControls();
  tela->Q_Consulta.setRecNo(2);
  EXPECT_EQ(fundo(0), QColor(49, 106, 197));
  EXPECT_EQ(fundo(1), QColor(196, 196, 255));
  tela->Q_Consulta.enableControls();
}

// --- a step that fails ---------------------------------------------------------------------------

// The database in a file, so that another program can hold its write lock.
class ConsultaEstoquePassoFalho : public ConsultaEstoqueTela {
 protected:
  // A file in a temporary folder, which the fixture owns, lets a second connection hold a write
  // lock on the same database.
  std::string arquivoBanco() override { return pasta.filePath("nexor.db").toStdString(); }

  // Another program starts writing the user's own row and keeps its transaction open.
  void outroProgramaEscreve() {
    outro = outraConexao();
    // The transaction stays open and holds the lock on the user's row until outro->rollback().
    outro->startTransaction();
    outro->execute("UPDATE NEXOR_RH.FUNCIONARIO SET VERIFICA_ESTOQUE = 1 WHERE USERNAME = 'VENDAS'");
  }

  // What the screen shows: the basis chosen, the bands, and the stock of product 1001.
  void mostraFisicoComoAntes(TF_ConsultaEstoqueVendas& tela) {
    // Checks the physical state from before: bands, print button, the 'F' parameter, both rows and
    // the 50 boxes of product 1001.
    EXPECT_EQ(tela.BaseSelecionada(), TBaseEstoque::Fisico);
    EXPECT_TRUE(tela.DBTVConsulta->band(bcEstoqueFisico).visible);
    EXPECT_FALSE(tela.DBTVConsulta->band(bcCotaEstoque).visible);
    EXPECT_TRUE(visibleFlag(tela.B_Imprimir));
    EXPECT_EQ(tela.Q_Consulta.paramByName("BASE_ESTOQUE_COMERCIAL").asString(), "F");
    ASSERT_EQ(tela.Q_Consulta.recordCount(), 2);
    ASSERT_TRUE(tela.Q_Consulta.locate("CODIGO_PRODUTO", Value("1001")));
    EXPECT_DOUBLE_EQ(tela.Q_Consulta.fieldByName("ESTOQUE_CAIXA").asFloat(), 50);
  }

  QTemporaryDir pasta;
  std::shared_ptr<nexor::db::Connection> outro;
};

TEST_P(ConsultaEstoquePassoFalho, SwitchingTheBasisUnderAnotherProgramsWriteLockLeavesTheScreenAsItWas) {
  auto tela = abre();
  outroProgramaEscreve();
  // The lock makes storing the basis fail. Exactly one error is reported, the screen stays on the
  // physical basis and the stored letter stays 'F'.
  tela->SelecionaBase(TBaseEstoque::Comercial);
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_NE(erros[0].find("ORA-00054"), std::string::npos) << erros[0];
  mostraFisicoComoAntes(*tela);
  EXPECT_EQ(baseGravada(), "F");

  // Once the other program is done, the same choice goes through.
  outro->rollback();
  erros.clear();
  tela->SelecionaBase(TBaseEstoque::Comercial);
  EXPECT_TRUE(erros.empty());
  EXPECT_EQ(baseGravada(), "C");
  EXPECT_TRUE(tela->DBTVConsulta->band(bcCotaEstoque).visible);
  EXPECT_EQ(tela->Q_Consulta.paramByName("BASE_ESTOQUE_COMERCIAL").asString(), "C");
}

TEST_P(ConsultaEstoquePassoFalho, ASearchRefusedAfterTheGridsClosedShowsTheFormerRowsAndWarehouses) {
  auto tela = abre();
  // The order items can no longer be read; the products still can.
  nativo("ALTER TABLE NEXOR_VEN__DISPONIBILIDADE_VENDIDA RENAME TO DISPONIBILIDADE_VENDIDA_FORA");
  tela->Memo1->setPlainText("10");
  EXPECT_THROW(tela->B_Localiza->click(), nexor::db::Error);
  mostraFisicoComoAntes(*tela);
  const auto listados = sql("SELECT NUMERO FROM NEXOR.CLAUSULA_IN WHERE CHAVE = 1 ORDER BY NUMERO");
  // The listed warehouses return to 10 and 11, those of the rows shown, rather than the 10 that
  // was typed.
  ASSERT_EQ(listados.rows.size(), 2u) << "the warehouses of the rows shown";
  EXPECT_EQ(listados.rows[1][0].toFloat(), 11);
  EXPECT_FALSE(tela->Q_ConsultaDetalhe.active()) << "no order items of the setting that failed";
}

// Instantiates both fixtures once per database engine.
NEXOR_ON_EACH_ENGINE(ConsultaEstoqueTela);
NEXOR_ON_EACH_ENGINE(ConsultaEstoquePassoFalho);

}  // namespace
}  // namespace estoque_testing
