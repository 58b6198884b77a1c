// The order list offscreen: its show and search, the grid's ticks and colours, new orders and
// their side rows, and the actions' refusals, with a stand-in for the order detail.
#include <QApplication>
#include <QPointer>
#include <set>

#include "core/U_FuncoesGlobais.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/U_PreferenciasUsuario.h"
#include "platform/db/error.h"
#include "platform/ui/components.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "sales/orders/list/U_DigitacaoPedidoCancelamento.h"
#include "services/U_SEFAZ.h"
#include "support/criterios_filtro.h"
#include "support/input.h"
#include "tests/sales/orders/list/pedidos_fixture.h"

namespace {

using nexor::db::Value;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

// The order detail as far as the list sees it: the record editor's protocol on MainTable.
class DetalheTeste : public TF_DetailGrid5 {
 public:
  explicit DetalheTeste(std::function<void(bool)> commit = {}) : TF_DetailGrid5(nullptr, "F_DigitacaoPedidoDetalhe") {
    OnCommit = commit ? std::move(commit) : [](bool) {};
  }
};

class TelaPedidosTest : public nexor::test::EmCadaMotor<pedidos_testing::PedidosTest> {
 protected:
  void SetUp() override {
    PedidosTest::SetUp();
    cadastroGravacao();
    DefineCriaDetalhePedido([this](TF_DigitacaoPedido&) {
      ++detalhesCriados;
      return std::make_unique<DetalheTeste>(commit);
    });
  }
  void TearDown() override {
    DefineCriaDetalhePedido({});
    PedidosTest::TearDown();
  }

  // A new order with the terms of order 103, as the save rules take them.
  void preencheComo103(nexor::db::Query& m) {
    for (const char* f : {"CODIGO_CLIENTE", "SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                          "CODIGO_REPRESENTANTE", "ID_ESPECIE_COBRANCA", "SEQUENCIAL_CATEGORIA_PEDIDO"})
      m.fieldByName(f).setValue(
          sql("SELECT " + std::string(f) + " FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 103").rows[0][0]);
    m.fieldByName("SEQUENCIAL_REGIAO_VENDA").setAsFloat(40);
    // The codes the save derives the table and the condition from, and the entities it checks.
    m.fieldByName("NUMERO_TABELA").setAsString("1");
    m.fieldByName("CODIGO_CONDICAO_PAGAMENTO").setAsString("28");
    m.fieldByName("CODIGO_ENTIDADE_CLIENTE").setAsFloat(800);
    m.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setAsFloat(700);
  }

  std::unique_ptr<TF_DigitacaoPedido> abre() {
    auto tela = std::make_unique<TF_DigitacaoPedido>();
    tela->show();
    EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
    return tela;
  }

  // The detail's save, as its save button runs it, and the detail closing.
  void gravaNoDetalhe(std::function<void(nexor::db::Query&)> edita = {}) {
    respostas.modal("F_DigitacaoPedidoDetalhe", [edita](QWidget& w) {
      auto& d = static_cast<TF_DetailGrid5&>(w);
      if (edita) edita(*d.MainTable);
      nexor::ui::runGuarded([&] { d.Grava(); });
      return ModalResult::Ok;
    });
  }

  std::string texto(const std::string& consulta) {
    auto r = sql(consulta);
    return r.rows.empty() ? std::string() : r.rows[0][0].toText();
  }

  int detalhesCriados = 0;
  std::function<void(bool)> commit;
};

TEST_P(TelaPedidosTest, ShowSearchesTodayWithItemsFooterAndStatusColours) {
  auto tela = abre();
  EXPECT_EQ(tela->MainTable.recordCount(), 10);
  EXPECT_EQ(tela->view_Pedido->footerText("NUMERO_PEDIDO"), "10 Pedidos");
  EXPECT_EQ(tela->view_Pedido->columnCaption("NOME_CLIENTE"), QString("Nome Fantasia"));
  // The grid and its exports show the customer's document punctuated, as the print does.
  EXPECT_EQ(tela->MainTable.fieldByName("CGC_CLIENTE").displayTextOf(Value("12345678000199")), "12.345.678/0001-99");
  EXPECT_TRUE(tela->Q_ItemPedido.active());
  EXPECT_EQ(tela->Q_ItemPedido.recordCount(), 13);
  ASSERT_TRUE(tela->MainTable.locate("SEQUENCIAL_PEDIDO", Value(103)));
  const int registro = tela->MainTable.currentRow();
  EXPECT_EQ(tela->view_Pedido->detailRecordsOf(registro).size(), 2u);
  EXPECT_EQ(tela->view_Pedido->detailFooterText(registro, "VALOR_TOTAL"), "588,87");
  nexor::ui::CellContext celula;
  celula.row = registro;
  celula.fieldName = "NUMERO_PEDIDO";
  nexor::ui::CellStyle estilo;
  tela->view_PedidoStylesGetContentStyle(celula, estilo);
  EXPECT_EQ(estilo.text, QColor(Qt::blue));
  // The context reads the list's own values.
  EXPECT_EQ(tela->Contexto.origem, "CA");
  EXPECT_EQ(tela->Contexto.vCalculoFaturamento, "METODO_M");
  EXPECT_EQ(tela->v_controla_numeracao_pedido, 1);
  EXPECT_EQ(tela->Contexto.MainTable, &tela->MainTable);
  EXPECT_EQ(tela->Contexto.ComboEmpresa.toFloat(), 1);
}

// The context menu starts with the search; the base's delete item is not offered.
TEST_P(TelaPedidosTest, TheContextMenuSearchesOpensTheBalanceAndOffersNoDelete) {
  auto tela = abre();
  ASSERT_FALSE(tela->PopupMenu1->actions().isEmpty());
  EXPECT_EQ(tela->PopupMenu1->actions().front(), tela->Localiza1);
  EXPECT_FALSE(tela->Exclui1->isVisible());
  sql("UPDATE NEXOR_VEN.PEDIDO SET DATA_EMISSAO = DATA_EMISSAO - 40 WHERE SEQUENCIAL_PEDIDO = 101");
  tela->Localiza1->trigger();
  EXPECT_EQ(tela->MainTable.recordCount(), 9);
  // "Est&oque" and the menu's "Estoque" open the availability balance of the list's company.
  EXPECT_TRUE(tela->B_Pesquisa_Principal->isVisible());
  EXPECT_EQ(tela->B_Pesquisa_Principal->text().toStdString(), "Est&oque");
  int saldos = 0;
  for (int i = 0; i < 2; ++i)
    respostas.modal("F_DigitacaoPedidoConsultaSaldo", [&](QWidget&) {
      ++saldos;
      return ModalResult::Cancel;
    });
  tela->B_Pesquisa_Principal->click();
  tela->Estoque1->trigger();
  EXPECT_EQ(saldos, 2);
}

// "&Filtro" on the list's own statement: the criteria narrow the searched orders, also on the
// computed status, the newest order number stays first, and no criterion lists them all again.
TEST_P(TelaPedidosTest, TheCriteriaFilterNarrowsTheSearchedOrdersAndKeepsTheirSort) {
  auto tela = abre();
  ASSERT_EQ(tela->MainTable.recordCount(), 10);
  auto numeros = [&] {
    std::vector<std::string> r;
    for (int i = 0; i < tela->MainTable.recordCount(); ++i)
      r.push_back(tela->MainTable.valueAt(i, tela->MainTable.fieldByName("NUMERO_PEDIDO")).toText());
    return r;
  };
  nexor::test::filtraLista(respostas, *tela,
                           {{"E", "SITUACAO_PED", "IGUAL", "Aprovado"}, {"OU", "SITUACAO_PED", "IGUAL", "Cancelado"}});
  EXPECT_EQ(numeros(), (std::vector<std::string>{"201", "106", "103"}));
  nexor::test::filtraLista(respostas, *tela, {{"E", "CODIGO_CLIENTE", "IGUAL", "600"}});
  EXPECT_EQ(numeros(), (std::vector<std::string>{"109"}));
  nexor::test::filtraLista(respostas, *tela, {});
  EXPECT_EQ(tela->MainTable.recordCount(), 10);
  // The dialog offers the fields by the grid's captions.
  EXPECT_EQ(LegendaDaGrade(*tela, "NOME_CLIENTE").Titulo, "Nome Fantasia");
  EXPECT_EQ(LegendaDaGrade(*tela, "NOME_CLIENTE").Grupo, "Pedido");
  EXPECT_TRUE(respostas.done());
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

// The search bar's word filter through the list's own statement: team codes are text as the team
// lookup offers them, a code that no team has finds nothing, and a typed % or _ finds itself.
TEST_P(TelaPedidosTest, TheWordSearchFindsTheStoredValuesOfEachField) {
  sql("UPDATE NEXOR_VEN.EQUIPE_VENDA SET CODIGO_EQUIPE_VENDA = 'SUL'");
  sql("UPDATE NEXOR_VEN.PEDIDO SET SEQUENCIAL_REGIAO_VENDA = 41 WHERE SEQUENCIAL_PEDIDO = 104");
  sql("UPDATE NEXOR_VEN.PEDIDO SET NUMERO_PEDIDO = '10%5' WHERE SEQUENCIAL_PEDIDO = 105");
  auto tela = abre();
  struct Caso {
    TCampoPesquisa campo;
    const char* operador;
    const char* texto;
    std::vector<std::string> pedidos;  // NUMERO_PEDIDO, newest first
  };
  const Caso casos[] = {
      {TCampoPesquisa::EquipeVenda, "=", "SUL", {"201"}},
      {TCampoPesquisa::EquipeVenda, "Contendo", "U", {"201"}},
      {TCampoPesquisa::EquipeVenda, "=", "NNE", {}},
      {TCampoPesquisa::RegiaoVenda, "=", "41", {"104"}},
      {TCampoPesquisa::Cliente, "=", "600", {"109"}},
      {TCampoPesquisa::NumeroPedido, "Contendo", "%", {"10%5"}},
      {TCampoPesquisa::NumeroPedido, "Iniciado", "1_1", {}},
      {TCampoPesquisa::NumeroPedido, "Finalizado", "0_", {}},
      {TCampoPesquisa::NumeroPedido, "Finalizado", "03", {"103"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.operador) + " " + c.texto);
    tela->ComboCampo->setCurrentIndex(static_cast<int>(c.campo));
    tela->ComboOperador->setCurrentText(c.operador);
    tela->Word_Search->setText(c.texto);
    tela->B_Localiza->click();
    std::vector<std::string> numeros;
    for (tela->MainTable.first(); !tela->MainTable.eof(); tela->MainTable.next())
      numeros.push_back(tela->MainTable.fieldByName("NUMERO_PEDIDO").asString());
    EXPECT_EQ(numeros, c.pedidos);
  }
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

// The region search reads the user's rights as they are when the box is entered, not as the list
// found them when it opened.
TEST_P(TelaPedidosTest, EnteringTheRegionSearchReadsTheUsersRightsAgain) {
  auto tela = abre();
  nexor::test::activate(*tela);
  tela->ComboCampo->setCurrentIndex(static_cast<int>(TCampoPesquisa::RegiaoVenda));
  nexor::test::focus(*tela->ComboCampo);
  // Since the list opened the user sees only his own regions (40, not 41).
  sql("UPDATE NEXOR_RH.FUNCIONARIO SET VISUALIZAR_PEDIDOS = 0 WHERE USERNAME = 'VENDAS'");
  nexor::test::focus(*tela->Word_Search);
  tela->Word_Search->setText("41");
  nexor::test::focus(*tela->ComboCampo);
  EXPECT_EQ(tela->lbRegiaoVenda->text(), QString());
  nexor::test::focus(*tela->Word_Search);
  tela->Word_Search->setText("40");
  nexor::test::focus(*tela->ComboCampo);
  EXPECT_EQ(tela->lbRegiaoVenda->text(), QString("Capital"));
}

// The search bar's own steps: another company searches its orders under its kind of customer name
// and its parameters; the price-release box searches at once; a manifest number searches past the
// period, which is locked while the number is typed and free again once it is cleared.
TEST_P(TelaPedidosTest, TheBarsCompanyReleaseBoxAndManifestSearch) {
  auto tela = abre();
  tela->ComboEmpresa->setKeyValue(Value(2));
  tela->ComboEmpresaCloseUp();
  ASSERT_EQ(tela->MainTable.recordCount(), 1);
  EXPECT_EQ(tela->MainTable.fieldByName("SEQUENCIAL_PEDIDO").asInteger(), 301);
  EXPECT_EQ(tela->view_Pedido->columnCaption("NOME_CLIENTE"), QString("Razão Social"));
  EXPECT_EQ(tela->Q_Parametros.fieldByName("FILTRO_DIGITACAO_PEDIDO").asString(), "E");
  tela->ComboEmpresa->setKeyValue(Value(1));
  tela->ComboEmpresaCloseUp();
  EXPECT_EQ(tela->view_Pedido->columnCaption("NOME_CLIENTE"), QString("Nome Fantasia"));

  pedido(110, "A", 1);
  ASSERT_TRUE(tela->cb_somente_aguardando_liberacao->isEnabled());
  tela->cb_somente_aguardando_liberacao->click();
  EXPECT_EQ(tela->MainTable.recordCount(), 0) << "no order waits for a price release";
  tela->cb_somente_aguardando_liberacao->click();
  EXPECT_EQ(tela->MainTable.recordCount(), 11) << "searched again at once, with the new order";

  sql("INSERT INTO NEXOR_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (77, 1)");
  sql("UPDATE NEXOR_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 77, DATA_EMISSAO = DATA_EMISSAO - 40 WHERE "
      "SEQUENCIAL_PEDIDO = 104");
  tela->ComboCampo->setCurrentIndex(static_cast<int>(TCampoPesquisa::Romaneio));
  tela->ComboCampoCloseUp();
  tela->Word_Search->setText("77");
  tela->Word_SearchChange();
  EXPECT_FALSE(tela->ComboPeriodo->isEnabled());
  EXPECT_FALSE(tela->gbSituacoes->isEnabled());
  tela->B_Localiza->click();
  ASSERT_EQ(tela->MainTable.recordCount(), 1);
  EXPECT_EQ(tela->MainTable.fieldByName("SEQUENCIAL_PEDIDO").asInteger(), 104);
  tela->Word_Search->clear();
  tela->Word_SearchChange();
  EXPECT_TRUE(tela->ComboPeriodo->isEnabled());
  EXPECT_TRUE(tela->gbSituacoes->isEnabled());
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

TEST_P(TelaPedidosTest, UncheckedStatusBoxesNarrowTheNextSearch) {
  auto tela = abre();
  tela->cbSituacoes->click();  // all off: no condition
  tela->cbAprovados->click();
  tela->cbPendentes->click();
  EXPECT_FALSE(tela->cbSituacoes->isChecked());
  EXPECT_EQ(tela->MainTable.recordCount(), 10);  // only at the next search
  tela->B_Localiza->click();
  std::set<std::string> situacoes;
  for (tela->MainTable.first(); !tela->MainTable.eof(); tela->MainTable.next())
    situacoes.insert(tela->MainTable.fieldByName("SITUACAO_PED").asString());
  EXPECT_EQ(situacoes, (std::set<std::string>{"Aprovado", "Pendente"}));
  for (QCheckBox* c : {tela->cbIncompletos, tela->cbEmExpedicao, tela->cbFaturados, tela->cbCancelados,
                       tela->cbReprovados, tela->cbExpedidos})
    c->click();
  EXPECT_TRUE(tela->cbSituacoes->isChecked());
}

TEST_P(TelaPedidosTest, ATypedOrderNumberSearchesDirectlyAndEnterOpensTheSingleMatch) {
  sql("UPDATE NEXOR_VEN.PEDIDO SET DATA_EMISSAO = DATA_EMISSAO - 40 WHERE SEQUENCIAL_PEDIDO = 101");
  auto tela = abre();
  nexor::test::activate(*tela);
  nexor::test::focus(*tela->Word_Search);
  // An empty box lets Enter move on like Tab, and searches nothing.
  nexor::test::pressKey(*tela->Word_Search, Qt::Key_Return, "\r");
  EXPECT_NE(QApplication::focusWidget(), tela->Word_Search);
  EXPECT_EQ(tela->MainTable.recordCount(), 9);
  nexor::test::focus(*tela->Word_Search);
  tela->Word_Search->setText("101");
  tela->Word_SearchChange();
  EXPECT_FALSE(tela->ComboPeriodo->isEnabled());
  gravaNoDetalhe();
  // Enter reaches the search box before the form's Enter-as-Tab.
  nexor::test::pressKey(*tela->Word_Search, Qt::Key_Return, "\r");
  EXPECT_EQ(detalhesCriados, 1);
  EXPECT_EQ(tela->MainTable.recordCount(), 1);
  EXPECT_EQ(tela->MainTable.fieldByName("SEQUENCIAL_PEDIDO").asInteger(), 101);
  // A value that is no number for a numeric field refuses the search and keeps the rows.
  tela->ComboCampo->setCurrentIndex(static_cast<int>(TCampoPesquisa::Cliente));
  tela->Word_Search->setText("ABC");
  respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_ValorNumerico);
  nexor::ui::runGuarded([&] { tela->B_Localiza->click(); });
  EXPECT_EQ(tela->MainTable.recordCount(), 1);
}

TEST_P(TelaPedidosTest, TicksStayInTheGridAndSavingAnotherOrderRewritesNoTickedRow) {
  auto tela = abre();
  tela->MarcaSelecao(1);
  EXPECT_EQ(tela->ContaSelecionados(), 10);
  EXPECT_FALSE(tela->MainTable.updatesPending());
  tela->InverteSelecao();
  EXPECT_EQ(tela->ContaSelecionados(), 0);
  tela->MarcaSelecao(1);
  // Meanwhile another user changes a ticked order.
  sql("UPDATE NEXOR_VEN.PEDIDO SET OBS_CONT = 'de outro usuário' WHERE SEQUENCIAL_PEDIDO = 101");
  ASSERT_TRUE(tela->MainTable.locate("SEQUENCIAL_PEDIDO", Value(102)));
  tela->view_Pedido->setFocusedRecord(tela->MainTable.currentRow());
  gravaNoDetalhe([](nexor::db::Query& m) { m.fieldByName("OBS_CONT").setAsString("alterado"); });
  tela->B_AlteraClick(tela->B_Altera);
  EXPECT_EQ(texto("SELECT OBS_CONT FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 102"), "alterado");
  EXPECT_EQ(texto("SELECT OBS_CONT FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"), "de outro usuário");
  // The refresh after the detail reads the listed orders again: no tick survives it, the list is
  // back on 102.
  EXPECT_EQ(tela->ContaSelecionados(), 0);
  EXPECT_EQ(tela->MainTable.fieldByName("SEQUENCIAL_PEDIDO").asInteger(), 102);
  EXPECT_FALSE(tela->ChamadaTelaDetalhe);
  EXPECT_EQ(tela->Log.rfind("(Alteração): Pedido: 102 - Usuário: VENDAS; Data: 15/06/2026; Cliente: 500-Casa Silva", 0),
            0u);
}

TEST_P(TelaPedidosTest, ANewOrderTakesItsDefaultsAndItsNumberingRowOutsideTheSave) {
  nativo("UPDATE NEXOR_VEN__PARAMETROS SET SQ_PEDIDO = 'Nexor_Ven.SQ_Pedido_Emp1' WHERE CODIGO_EMPRESA = 1");
  nativo("INSERT INTO SYS__SEQUENCES (NAME, LAST_NUMBER, INCREMENT_BY) VALUES ('NEXOR_VEN.SQ_PEDIDO_EMP1', 5000, 1)");
  auto tela = abre();
  bool emTransacao = true;
  respostas.modal("F_DigitacaoPedidoDetalhe", [&](QWidget& w) {
    auto& d = static_cast<TF_DetailGrid5&>(w);
    nexor::db::Query& m = *d.MainTable;
    emTransacao = Data_Base()->inTransaction();
    EXPECT_EQ(m.fieldByName("NUMERO_PEDIDO").asString(), m.fieldByName("SEQUENCIAL_PEDIDO").asString());
    EXPECT_EQ(m.fieldByName("SITUACAO").asString(), "A");
    EXPECT_EQ(m.fieldByName("FECHADO").asInteger(), 0);
    EXPECT_EQ(m.fieldByName("SITUACAO_PED").asString(), "Incompleto");
    EXPECT_EQ(m.fieldByName("MERCADO").asString(), "I");
    EXPECT_EQ(m.fieldByName("TIPO_FRETE").asString(), "C");
    EXPECT_EQ(m.fieldByName("CODIGO_MODALIDADE_FRETE").asString(), "1");
    EXPECT_EQ(m.fieldByName("DESCRICAO_CARTAO_SITUACAO").asString(), "Aguardando geração do link.");
    EXPECT_EQ(m.fieldByName("USUARIO_DIGITACAO").asString(), "VENDAS");
    EXPECT_DOUBLE_EQ(m.fieldByName("DATA_EMISSAO").asDateTime().days, hoje());
    preencheComo103(m);
    d.Grava();
    return ModalResult::Ok;
  });
  tela->B_NovoClick(tela->B_Novo);
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  EXPECT_FALSE(emTransacao);
  EXPECT_EQ(texto("SELECT NUMERO_PEDIDO || '/' || SITUACAO || '/' || FECHADO || '/' || PEDIDO_CLIENTE FROM "
                  "NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 5000"),
            "5000/A/0/S/N");
  EXPECT_EQ(texto("SELECT COUNT(*) FROM NEXOR_VEN.OCORRENCIA_PEDIDO WHERE SEQUENCIAL_PEDIDO = 5000 AND "
                  "CODIGO_EMPRESA = 1 AND USUARIO_ULT_ALT_PEDIDO = 'VENDAS'"),
            "1");
  // The refreshed list shows the new order, current.
  EXPECT_EQ(tela->MainTable.fieldByName("SEQUENCIAL_PEDIDO").asInteger(), 5000);
}

TEST_P(TelaPedidosTest, ASaveFailingInItsCommitHookLeavesNoOrderButTheNumberingRowStays) {
  commit = [](bool) { throw nexor::db::Error::oracle(20999, "falha no gancho"); };
  auto tela = abre();
  respostas.modal("F_DigitacaoPedidoDetalhe", [&](QWidget& w) {
    auto& d = static_cast<TF_DetailGrid5&>(w);
    preencheComo103(*d.MainTable);
    EXPECT_FALSE(nexor::ui::runGuarded([&] { d.Grava(); }));
    EXPECT_FALSE(Data_Base()->inTransaction());
    return ModalResult::Cancel;
  });
  respostas.answer(ModalResult::No);  // closing with unsaved changes: discard
  nexor::ui::runGuarded([&] { tela->B_NovoClick(tela->B_Novo); });
  erros.clear();
  EXPECT_EQ(texto("SELECT COUNT(*) FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO > 1000"), "0");
  EXPECT_EQ(texto("SELECT COUNT(*) FROM NEXOR_VEN.OCORRENCIA_PEDIDO"), "1");
  EXPECT_FALSE(tela->ChamadaTelaDetalhe);
}

TEST_P(TelaPedidosTest, ChangeRefusalsWarnRefreshAndNeverOpenTheDetail) {
  auto tela = abre();
  ASSERT_TRUE(tela->MainTable.locate("SEQUENCIAL_PEDIDO", Value(103)));
  respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_SemPermissaoAprovado);
  tela->B_AlteraClick(tela->view_Pedido);
  EXPECT_EQ(detalhesCriados, 0);
  EXPECT_EQ(tela->MainTable.fieldByName("SEQUENCIAL_PEDIDO").asInteger(), 103);
  // With the permission, by the exact user name only.
  nativo("UPDATE NEXOR_RH__FUNCIONARIO SET ALTERA_PEDIDO_APROVADO = 1 WHERE USERNAME = 'VEND_S'");
  respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_SemPermissaoAprovado);
  tela->B_AlteraClick(tela->view_Pedido);
  EXPECT_EQ(detalhesCriados, 0);
  // An order with a contract is not changed, whichever road asks.
  sql("UPDATE NEXOR_VEN.PEDIDO SET ID_CONTRATO = 9 WHERE SEQUENCIAL_PEDIDO = 101");
  tela->B_Localiza->click();
  ASSERT_TRUE(tela->MainTable.locate("SEQUENCIAL_PEDIDO", Value(101)));
  tela->B_AlteraClick(tela->Word_Search);
  EXPECT_EQ(detalhesCriados, 0);
}

TEST_P(TelaPedidosTest, MoveAndCancelRefusals) {
  auto tela = abre();
  ASSERT_TRUE(tela->MainTable.locate("SEQUENCIAL_PEDIDO", Value(101)));
  respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_MoverAberto);
  nexor::ui::runGuarded([&] { tela->B_MoverPedidoClick(tela->B_MoverPedido); });
  sql("INSERT INTO NEXOR_VEN.BOLETIM_PEDIDO_REFATURADO (ID_BOLETIM_PEDIDO_REFATURADO, ID_BOLETIM_OCORRENCIA_DEV, "
      "SEQUENCIAL_PEDIDO) VALUES (1, 77, 101)");
  respostas.answer(ModalResult::Yes, MessageKind::Confirmation, MSG_ConfirmaCancelamento);
  respostas.answer(ModalResult::Ok, MessageKind::Warning,
                   "Não é possivel Cancelar o Pedido 101, ele esta vinculado ao Boletim de Ocorrencia 77");
  nexor::ui::runGuarded([&] { tela->B_CancelaClick(tela->B_Cancela); });
  // An invoiced order with a live invoice.
  ASSERT_TRUE(tela->MainTable.locate("SEQUENCIAL_PEDIDO", Value(107)));
  respostas.answer(ModalResult::Yes, MessageKind::Confirmation, MSG_ConfirmaCancelamento);
  respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_CancelarNotas);
  nexor::ui::runGuarded([&] { tela->B_CancelaClick(tela->B_Cancela); });
  // All its invoices cancelled: the second question, then the dialog.
  sql("UPDATE NEXOR_MAT.NOTA_SAIDA SET SITUACAO = 'C'");
  double cancelado = 0;
  DefineCancelamentoPedido([&](TF_DigitacaoPedido&, double pedido) { cancelado = pedido; });
  respostas.answer(ModalResult::Yes, MessageKind::Confirmation, MSG_ConfirmaCancelamento);
  respostas.answer(ModalResult::Yes, MessageKind::Confirmation, MSG_ConfirmaCancelamentoFaturado);
  nexor::ui::runGuarded([&] { tela->B_CancelaClick(tela->B_Cancela); });
  DefineCancelamentoPedido({});
  EXPECT_EQ(cancelado, 107);
  EXPECT_EQ(tela->MainTable.fieldByName("SEQUENCIAL_PEDIDO").asInteger(), 107);
}

// An order in the route planner asks before the cancel dialog opens; "No" leaves it alone.
TEST_P(TelaPedidosTest, CancellingAnOrderInTheRoutePlannerAsksFirst) {
  auto tela = abre();
  ASSERT_TRUE(tela->MainTable.locate("SEQUENCIAL_PEDIDO", Value(106)));
  sql("INSERT INTO NEXOR_VEN.RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO, ID_RETORNO_ROTEIRIZADOR, "
      "SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (3, 9, 106, 1)");
  std::vector<double> abertos;
  DefineCancelamentoPedido([&](TF_DigitacaoPedido&, double pedido) { abertos.push_back(pedido); });
  const std::string pergunta =
      "O pedido que está tentando cancelar está vinculado ao roteirizador 9, deseja realmente cancelar o pedido?";
  respostas.answer(ModalResult::No, MessageKind::Confirmation, pergunta);
  tela->Cancela_Pedido(106);
  respostas.answer(ModalResult::Yes, MessageKind::Confirmation, pergunta);
  tela->Cancela_Pedido(106);
  InstalaCancelamentoPedido();
  EXPECT_EQ(abertos, std::vector<double>{106});
  EXPECT_TRUE(respostas.done());
}

// The warning about orders of earlier days with a future delivery: only with the parameter on, and
// only for the user's own orders that are not on a manifest.
TEST_P(TelaPedidosTest, OrdersOfEarlierDaysWithAFutureDeliveryAreWarnedOf) {
  auto tela = abre();
  sql("UPDATE NEXOR_VEN.PEDIDO SET DATA_CRIACAO = DATA_CRIACAO - 2, DATA_ENTREGA = DATA_ENTREGA + 3 WHERE "
      "SEQUENCIAL_PEDIDO = 101");
  tela->verificaPedidoEntregaFutura();  // the parameter is off: nothing said
  sql("UPDATE NEXOR_VEN.PARAMETROS SET EMITIR_ALERT_PEDIDO_DT_FUTURA = 1 WHERE CODIGO_EMPRESA = 1");
  tela->AtualizaPedidos();
  tela->Q_Parametros.close();
  tela->Q_Parametros.open();
  respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_PedidosEntregaFutura);
  tela->verificaPedidoEntregaFutura();
  sql("INSERT INTO NEXOR_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (78, 1)");
  sql("UPDATE NEXOR_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 78 WHERE SEQUENCIAL_PEDIDO = 101");
  tela->verificaPedidoEntregaFutura();  // on a manifest: nothing said
  EXPECT_TRUE(respostas.done());
}

TEST_P(TelaPedidosTest, StatusPreferencesAreKeptPerUser) {
  {
    auto tela = abre();
    tela->cbFaturados->click();
    respostas.answer(ModalResult::Yes, MessageKind::Confirmation, MSG_SalvarFiltros);
    tela->B_SalvaFiltrosClick();
  }
  auto tela = abre();
  EXPECT_FALSE(tela->cbFaturados->isChecked());
  EXPECT_FALSE(tela->cbSituacoes->isChecked());
  EXPECT_TRUE(tela->cbAprovados->isChecked());
}

TEST_P(TelaPedidosTest, PendingOrderWarningNamesTheNearestCancellation) {
  nativo(
      "UPDATE NEXOR_VEN__PARAMETROS SET EMITIR_ALERTA_PEDIDO_PENDENTE = 1, CANCELAR_AUT_PEDIDOS = 1 "
      "WHERE CODIGO_EMPRESA = 1");
  nativo(
      "INSERT INTO NEXOR_VEN__PARAMETROS_EXCECAO_AGENTE_CAN (CODIGO_REPRESENTANTE, CODIGO_EMPRESA, "
      "DIAS_CANCELAMENTO) VALUES (7, 1, 10)");
  pedido(401, "E", 1, 500, std::nullopt, "VENDAS", 1, 8);
  pedido(402, "A", 1, 500, std::nullopt, "VENDAS", 1, 3);
  auto tela = abre();
  respostas.answer(ModalResult::Ok, MessageKind::Warning, "será cancelado em 2 dias!");
  tela->verificaPedidoPedentes();
}

TEST_P(TelaPedidosTest, TwoListsEachKeepTheirOwnContextAndRegistryLookup) {
  auto primeira = abre();
  auto segunda = abre();
  ASSERT_NE(primeira->F_SEFAZ(), nullptr);
  ASSERT_NE(segunda->F_SEFAZ(), nullptr);
  EXPECT_NE(primeira->F_SEFAZ(), segunda->F_SEFAZ());
  EXPECT_NE(primeira->Contexto.MainTable, segunda->Contexto.MainTable);
  QPointer<TF_SEFAZ> daPrimeira = primeira->F_SEFAZ();
  primeira.reset();
  EXPECT_TRUE(daPrimeira.isNull());
  EXPECT_NE(segunda->F_SEFAZ(), nullptr);
  EXPECT_EQ(segunda->Contexto.Detalhe(), nullptr);
}

TEST_P(TelaPedidosTest, TheHiddenListOfTheStockRoadKeepsItsShowOnlyValuesEmpty) {
  TF_DigitacaoPedido lista;
  EXPECT_EQ(lista.Contexto.vCalculoFaturamento, "");
  EXPECT_EQ(lista.v_controla_numeracao_pedido, 0);
  EXPECT_EQ(lista.Contexto.vGerarRomaneioPedido, 1);
  EXPECT_EQ(lista.vFiltro_digitacao_pedido, "R");
  EXPECT_TRUE(lista.validarGravacaoPedido);
  EXPECT_TRUE(lista.Q_Parametros.active());
}

}  // namespace

namespace {

TEST_P(TelaPedidosTest, TheTeamLookupListsTheUsersTeamsAndItsChoiceNamesTheTeam) {
  nativo(
      "INSERT INTO NEXOR_VEN__EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES "
      "(51, 6, 'Equipe Norte')");
  auto tela = abre();
  tela->ComboCampo->setCurrentIndex(static_cast<int>(TCampoPesquisa::EquipeVenda));
  tela->ComboCampoCloseUp();
  EXPECT_TRUE(tela->pnPesqEquipeVendas->isVisibleTo(tela.get()));
  int linhas = -1;
  respostas.modal("F_PesquisaGlobal5", [&](QWidget& w) {
    auto& pesquisa = static_cast<TF_PesquisaGlobal5&>(w);
    linhas = pesquisa.Query.recordCount();
    pesquisa.Query.first();
    pesquisa.B_OK->click();
    return ModalResult::Ok;
  });
  tela->B_PesqEquipeVendas->click();
  EXPECT_EQ(linhas, 1);
  EXPECT_EQ(tela->Word_Search->text(), "5");
  EXPECT_EQ(tela->lbEquipeVendas->text(), "Equipe Sul");
  EXPECT_EQ(tela->EqpVenda(), "5");
  EXPECT_EQ(tela->RegVenda(), "0");
}

}  // namespace

namespace {

TEST_P(TelaPedidosTest, ObservationTextsOfANewOrderAreBlankAndReachTheTableOnlyByTheModifyStatement) {
  auto tela = abre();
  nexor::db::Query& obs = tela->Q_Observacoes;
  obs.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(9999);
  obs.open();
  ASSERT_EQ(obs.recordCount(), 1);
  EXPECT_EQ(obs.fieldByName("OBSERVACAO").asString(), " ");
  obs.edit();
  obs.fieldByName("OBSERVACAO").setAsString("sem pedido");
  obs.post();  // applied at once: no header row, nothing written, nothing created
  EXPECT_EQ(texto("SELECT COUNT(*) FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 9999"), "0");
  obs.close();
  obs.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(101);
  obs.open();
  obs.edit();
  obs.fieldByName("OBSERVACAO_NOTA").setAsString("Entregar pela manhã");
  obs.post();
  EXPECT_FALSE(obs.updatesPending());
  EXPECT_EQ(texto("SELECT OBSERVACAO_NOTA FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"), "Entregar pela manhã");
}

NEXOR_ON_EACH_ENGINE(TelaPedidosTest);

}  // namespace
