// The order print dialog: which orders it prints, the figures of the items, the text layout of a
// matrix printer, the layout choices, and the printed marks; the availability balance dialog.

#include <QApplication>
#include <QTemporaryDir>

#include "framework/U_ClausulaIn.h"
#include "platform/db/error.h"
#include "platform/report/text_layout.h"
#include "platform/text/text.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "sales/orders/list/U_DigitacaoPedidoConsultaSaldo.h"
#include "sales/orders/list/U_DigitacaoPedidoParametroRelatorio.h"
#include "tests/sales/orders/list/pedidos_fixture.h"

namespace {

using nexor::db::Value;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

// Fixture for the print dialog and the balance dialog, run on each database engine: every test
// starts from the order data of `PedidosTest` with a freshly built, shown order list.
class ImpressaoPedidoTest : public nexor::test::EmCadaMotor<pedidos_testing::PedidosTest> {
 protected:
  // The list is shown before any test body runs, because the tests read and locate rows in
  // `lista->MainTable` at once.
  void SetUp() override {
    PedidosTest::SetUp();
    lista = std::make_unique<TF_DigitacaoPedido>();
    lista->show();
  }
  void TearDown() override {
    // The list is destroyed before the base fixture tears down, so it never outlives the data and
    // connection the base set up.
    lista.reset();
    PedidosTest::TearDown();
  }
  // A day's allocation of the company's stock (its date with a time, as the screen writes it).
  void disponibilidade(int id, int empresa, double dia) {
    // The date is bound as a date-time, so a fraction of a day survives: `hoje() + 0.25` stores
    // six hours past midnight, which lets a test check that the balance matches by day and not by
    // exact instant.
    sql("INSERT INTO NEXOR_VEN.DISPONIBILIDADE_VENDA (ID_DISPONIBILIDADE_VENDA, CODIGO_EMPRESA, DATA) "
        "VALUES (:ID, :EMPRESA, :DIA)",
        {{"ID", Value(id)},
         {"EMPRESA", Value(empresa)},
         {"DIA", Value(nexor::db::DateTime{dia}), nexor::db::FieldType::DateTime}});
  }
  // The list's "&Imprime" with the dialog answered by `acao`.
  void imprime(std::function<void(TF_DigitacaoPedidoParametroRelatorio&)> acao) {
    // `acao` is captured by value, because the handler runs later, when the dialog opens. The
    // dialog is always closed with Cancel, so a test can inspect what it loaded without printing
    // anything.
    respostas.modal("F_DigitacaoPedidoParametroRelatorio", [acao](QWidget& w) {
      acao(static_cast<TF_DigitacaoPedidoParametroRelatorio&>(w));
      return ModalResult::Cancel;
    });
    // The answer is registered before the click because the click is what opens the modal dialog
    // and consumes it.
    lista->B_Print->click();
  }
  // Walks the query from its first row to eof and collects order numbers in the query's own order.
  // The cursor is left at eof.
  std::vector<long long> pedidos(nexor::db::Query& q) {
    std::vector<long long> r;
    for (q.first(); !q.eof(); q.next()) r.push_back(q.fieldByName("SEQUENCIAL_PEDIDO").asInteger());
    return r;
  }
  // Ticks the SELECIONA box on every grid row whose order number matches. An order that is not in
  // the list leaves every row unticked.
  void marca(int pedido) {
    for (int r = 0; r < lista->MainTable.rowCount(); ++r)
      if (lista->MainTable.valueAt(r, lista->MainTable.fieldByName("SEQUENCIAL_PEDIDO")).toInteger() == pedido)
        lista->view_Pedido->setChecked(r, "SELECIONA", true);
  }

  std::unique_ptr<TF_DigitacaoPedido> lista;
};

// With nothing ticked, the dialog prints only the current row (104). Once 105 and 103 are ticked,
// those are printed in ascending order and 104 is left out, even though it is still current.
TEST_P(ImpressaoPedidoTest, TheTickedOrdersArePrintedElseTheCurrentOne) {
  ASSERT_TRUE(lista->MainTable.locate("SEQUENCIAL_PEDIDO", Value(104)));
  imprime([&](TF_DigitacaoPedidoParametroRelatorio& f) {
    f.AbrePedidos(false);
    EXPECT_EQ(pedidos(f.Q_Pedidos), std::vector<long long>{104});
    EXPECT_EQ(f.Label2->text(), "(01) Frigorífico");
  });
  marca(105);
  marca(103);
  imprime([&](TF_DigitacaoPedidoParametroRelatorio& f) {
    f.AbrePedidos(false);
    EXPECT_EQ(pedidos(f.Q_Pedidos), (std::vector<long long>{103, 105}));
    EXPECT_EQ(f.Q_Pedidos.fieldByName("RAZAO_SOCIAL_EMPRESA").asString(), "1 - Frigorífico");
    EXPECT_EQ(f.Q_Pedidos.fieldByName("VALOR_TOTAL_GRID").asString().substr(0, 1), " ")
        << "no currency symbol set: the total follows a blank";
  });
}

TEST_P(ImpressaoPedidoTest, ItemFiguresFreightShareTaxDataAndTheWarningOfEachOrder) {
  nativo("UPDATE NEXOR_VEN__PEDIDO SET TIPO_FRETE = 'C', VALOR_FRETE = 10 WHERE SEQUENCIAL_PEDIDO = 103");
  nativo("UPDATE NEXOR_VEN__PRODUTO SET CODIGO_GRUPO_ICMS = 7 WHERE SEQUENCIAL_PRODUTO = 3");
  nativo("UPDATE NEXOR_FIN__CLIENTE SET SEQUENCIAL_REGIAO_VENDA = 40 WHERE CODIGO_CLIENTE = 500");
  nativo("INSERT INTO NEXOR_MAT__ESTADO (UF, CODIGO_REGIAO_UF) VALUES ('SP', 'SE')");
  nativo(
      "INSERT INTO NEXOR_VEN__ITEM_GRUPO_ICMS (CODIGO_GRUPO_ICMS, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_REGIAO_UF, "
      "ALIQUOTA) VALUES (7, 1, 'SE', 12)");
  // The dialog takes its orders from slot 2 of the IN-clause list, so filling that slot directly
  // stands in for ticking rows in the list.
  LimpaClausulaIn(2);
  InsereClausulaIn(2, Value(103));
  TF_DigitacaoPedidoParametroRelatorio f(*lista);
  f.AbrePedidos(false);
  nexor::db::Query& it = f.Q_ItemPedido;
  ASSERT_EQ(it.recordCount(), 2);
  struct Esperado {
    double valor, rateio;
    const char* unidade;
    const char* problema;
  };
  // Order 103's freight of 10 is split in proportion to the item values: 10 × 370.35 / 570.35 ≈
  // 6.49 and 10 × 200 / 570.35 ≈ 3.51, and the two shares add back to 10.00.
  const Esperado esperado[] = {{370.35, 6.49, "CX", ""}, {200, 3.51, "CX", "*"}};
  it.first();
  for (const Esperado& e : esperado) {
    SCOPED_TRACE(it.fieldByName("CODIGO_PRODUTO").asString());
    EXPECT_NEAR(it.fieldByName("VALOR_TOTAL").asFloat(), e.valor, 1e-9);
    EXPECT_NEAR(it.fieldByName("RATEIO_FRETE").asFloat(), e.rateio, 1e-9);
    EXPECT_NEAR(it.fieldByName("TOTAL_ITEM").asFloat(), e.valor + e.rateio, 1e-9);
    EXPECT_EQ(it.fieldByName("TIPO_UNIDADE_MEDIDA_PRODUTO").asString(), e.unidade);
    // A null PROBLEMA_CADASTRAL counts as "", so only the second item carries the "*" mark.
    EXPECT_EQ(it.fieldByName("PROBLEMA_CADASTRAL").isNull() ? "" : it.fieldByName("PROBLEMA_CADASTRAL").asString(),
              e.problema);
    EXPECT_EQ(it.fieldByName("QTDE_DECIMAL").asInteger(), 3);
    it.next();
  }
  // The laid-out report must show the registration warning text on page 1 and the unit price with
  // four decimals and a decimal comma.
  const nexor::report::Document doc = f.Report1.layout();
  ASSERT_FALSE(doc.pages.empty());
  const nexor::report::PageElement* aviso = doc.pages[0].find("Divergencia");
  ASSERT_NE(aviso, nullptr);
  EXPECT_EQ(aviso->text, MSG_DivergenciaCadastral);
  const nexor::report::PageElement* unitario = doc.pages[0].find("VALOR_UNITARIO");
  ASSERT_NE(unitario, nullptr);
  EXPECT_EQ(unitario->text, "12,3450");
}

// Twenty extra items make order 105 too long for half a page, so its block has to continue on the
// next page.
TEST_P(ImpressaoPedidoTest, TheMatrixLayoutPutsTwoOrdersOnAPageAndContinuesALongOne) {
  for (int i = 0; i < 20; ++i) item(100 + i, 105, 1, "P", 1, 10);
  LimpaClausulaIn(2);
  for (int p : {103, 105, 108}) InsereClausulaIn(2, Value(p));
  TF_DigitacaoPedidoParametroRelatorio f(*lista);
  f.show();
  f.SetLayout(1);
  f.RadioGroup1Click();
  // Choosing layout 1 moves the format to 2 by itself. Trying format 0 afterwards shows the
  // information message and puts 2 back.
  EXPECT_EQ(f.Formato(), 2);
  f.SetFormato(0);
  respostas.answer(ModalResult::Ok, MessageKind::Information, "Opção não permitida para \"Venda (Matricial)\"");
  f.RadioGroup2Click();
  EXPECT_EQ(f.Formato(), 2);
  f.AbrePedidos(false);
  nexor::report::TextLayout t = f.ImprimePedidoMatricial(1);
  // Page 1: order 103 at line 1, order 105 at line 35, which goes on at the top of page 2; order
  // 108 takes the second place of that page.
  EXPECT_EQ(t.pageCount(), 2);
  // With transliteration on, accented letters come out plain ("DESCRICAO", never "DESCRIÇÃO"), and
  // a form feed separates the pages.
  const std::string texto = t.text({.transliterate = true, .lineEnd = "\n", .formFeed = true});
  EXPECT_NE(texto.find("DESCRICAO"), std::string::npos);
  EXPECT_EQ(texto.find("DESCRIÇÃO"), std::string::npos);
  const std::size_t pagina2 = texto.find('\f');
  ASSERT_NE(pagina2, std::string::npos);
  const std::string p1 = texto.substr(0, pagina2);
  EXPECT_NE(p1.find(" PEDIDO 103"), std::string::npos);
  EXPECT_NE(p1.find(" PEDIDO 105"), std::string::npos);
  EXPECT_NE(p1.find("**Continua**"), std::string::npos);
  EXPECT_GT(p1.find("**Continua**"), p1.find(" PEDIDO 105")) << "the mark belongs to the second order's block";
  // Order 105's block starts at line 35: its 18th item on line 62 keeps its price, the mark takes
  // line 63 alone.
  std::vector<std::string> linhas;
  // The condition `i <= size` keeps the text after the last '\n'. `min` turns a missing '\n'
  // (npos) into the end of the text, so the last pass sets `i = size + 1` and the loop stops.
  for (std::size_t i = 0, fim; i <= p1.size(); i = fim + 1) {
    fim = std::min(p1.find('\n', i), p1.size());
    linhas.push_back(p1.substr(i, fim - i));
  }
  ASSERT_GE(linhas.size(), 63u);
  EXPECT_EQ(linhas[61].substr(linhas[61].size() - 5), "10,00") << linhas[61];
  EXPECT_EQ(nexor::text::trim(linhas[62]), "**Continua**");
  EXPECT_NE(texto.find(" PEDIDO 108", pagina2), std::string::npos);
  EXPECT_NE(texto.find("NAO ACEITAREMOS RECLAMACOES POSTERIORES"), std::string::npos);
}

// The model parameter is read when the list refreshes, so `AtualizaPedidos` follows each parameter
// change. The inner scope destroys the model B dialog before the parameter is cleared.
TEST_P(ImpressaoPedidoTest, ModelBLocksTheChoicesAndOnlyUnprintedPickingListsAreFiltered) {
  nativo("UPDATE NEXOR_VEN__PARAMETROS SET MODELO_IMPRESSAO_PEDIDO = 'B' WHERE CODIGO_EMPRESA = 1");
  lista->AtualizaPedidos();
  {
    TF_DigitacaoPedidoParametroRelatorio f(*lista);
    f.show();
    EXPECT_TRUE(f.ModeloB());
    EXPECT_EQ(f.Layout(), 0);
    EXPECT_EQ(f.Formato(), 1);
    EXPECT_FALSE(f.RadioGroup1->isEnabled());
    EXPECT_FALSE(f.RadioGroup2->isEnabled());
  }
  nativo("UPDATE NEXOR_VEN__PARAMETROS SET MODELO_IMPRESSAO_PEDIDO = NULL WHERE CODIGO_EMPRESA = 1");
  nativo("UPDATE NEXOR_VEN__PEDIDO SET IMPRESSO = 1 WHERE SEQUENCIAL_PEDIDO = 103");
  lista->AtualizaPedidos();
  LimpaClausulaIn(2);
  for (int p : {103, 105}) InsereClausulaIn(2, Value(p));
  TF_DigitacaoPedidoParametroRelatorio f(*lista);
  f.show();
  // The "only unprinted" box stays disabled until layout 2 is chosen. With it set, order 103,
  // already marked IMPRESSO, is left out.
  EXPECT_FALSE(f.CheckBox2->isEnabled());
  f.SetLayout(2);
  f.RadioGroup1Click();
  EXPECT_TRUE(f.CheckBox2->isEnabled());
  f.AbrePedidos(true);
  EXPECT_EQ(pedidos(f.Q_Pedidos), std::vector<long long>{105});
  f.AbrePedidos(false);
  EXPECT_EQ(pedidos(f.Q_Pedidos), (std::vector<long long>{103, 105})) << "the filter does not stay on";
}

// The preview is cancelled and the print dialog is refused, so nothing went out and order 105
// keeps a null IMPRESSO. `done()` confirms both answers were used.
TEST_P(ImpressaoPedidoTest, OrdersAreMarkedPrintedOnlyByAPrintThatWentThrough) {
  LimpaClausulaIn(2);
  InsereClausulaIn(2, Value(105));
  TF_DigitacaoPedidoParametroRelatorio f(*lista);
  f.show();
  respostas.modal("F_Preview", [](QWidget&) { return ModalResult::Cancel; });
  f.B_Visualiza->click();
  respostas.print(false);
  f.B_Imprime->click();
  EXPECT_TRUE(valor("SELECT IMPRESSO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 105").isNull());
  EXPECT_TRUE(respostas.done());
}

// A page range marks only the orders whose pages all went out; a range past the end marks none.
TEST_P(ImpressaoPedidoTest, APageRangeMarksOnlyTheOrdersItPrintedWhole) {
  for (int i = 0; i < 20; ++i) item(100 + i, 105, 1, "P", 1, 10);
  QTemporaryDir pasta;
  const std::string pdf = pasta.filePath("pedidos.pdf").toStdString();
  // Returns the marked orders in ascending order, then clears every mark, so each case starts with
  // no order marked.
  auto impressos = [&] {
    std::vector<long long> r;
    for (const auto& linha : sql("SELECT SEQUENCIAL_PEDIDO FROM NEXOR_VEN.PEDIDO WHERE IMPRESSO = 1 ORDER BY 1").rows)
      r.push_back(linha[0].toInteger());
    sql("UPDATE NEXOR_VEN.PEDIDO SET IMPRESSO = NULL");
    return r;
  };
  struct Caso {
    int layout, formato;
    std::optional<std::pair<int, int>> paginas;
    std::vector<long long> marcados;
  };
  // "Venda", one order a page: 103, 105, 108 on pages 1 to 3. "Venda (Matricial)", two a page:
  // 103 and the start of 105 on page 1, the rest of 105 and 108 on page 2.
  const Caso casos[] = {
      {0, 1, std::make_pair(2, 2), {105}},   {0, 1, std::make_pair(4, 5), {}},
      {0, 1, std::nullopt, {103, 105, 108}}, {1, 2, std::make_pair(1, 1), {103}},
      {1, 2, std::make_pair(2, 2), {108}},   {1, 2, std::make_pair(1, 2), {103, 105, 108}},
  };
  // Each case refills slot 2 and builds a new dialog, so no choice of layout or format carries
  // over from the case before.
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.layout) + "/" + std::to_string(c.formato) + " " +
                 (c.paginas ? std::to_string(c.paginas->first) + "-" + std::to_string(c.paginas->second) : "all"));
    LimpaClausulaIn(2);
    for (int p : {103, 105, 108}) InsereClausulaIn(2, Value(p));
    TF_DigitacaoPedidoParametroRelatorio f(*lista);
    f.show();
    f.SetLayout(c.layout);
    f.RadioGroup1Click();
    f.SetFormato(c.formato);
    f.RadioGroup2Click();
    // Prints to a PDF in the temporary folder. A `nullopt` range means every page.
    respostas.printToPdf(pdf, c.paginas);
    f.B_Imprime->click();
    EXPECT_TRUE(respostas.done());
    EXPECT_EQ(impressos(), c.marcados);
  }
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

TEST_P(ImpressaoPedidoTest, TheBalanceListsTheRegionsAllocationOfTheListsDay) {
  // The allocation row is stamped six hours into today, yet the balance of the list's day still
  // finds it.
  disponibilidade(1, 1, hoje() + 0.25);
  nativo(
      "INSERT INTO NEXOR_VEN__DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO, ID_DISPONIBILIDADE_VENDA, "
      "SEQUENCIAL_PRODUTO) VALUES (1, 1, 1), (2, 1, 2), (3, 1, 3)");
  // Region 40: product 1 has 100 + 10 − 30 sold = 80 available out of 110. Product 2 has 5 + NULL
  // counted as 0, less 8 sold, = −3. Product 3's share of 0 is not listed. Region 41's row is
  // ignored because the list searches region 40.
  nativo(
      "INSERT INTO NEXOR_VEN__DISPONIBILIDADE_REGIAO (ID_DISPONIBILIDADE_PRODUTO, SEQUENCIAL_REGIAO_VENDA, "
      "QUANTIDADE_INICIAL, QUANTIDADE_REMANEJADA, VENDIDO) VALUES (1, 40, 100, 10, 30), (2, 40, 5, NULL, 8), "
      "(3, 40, 0, 0, 4), (1, 41, 50, 0, 0)");
  // Searching the list by sales region with "40" is what gives the balance dialog its region, in
  // region mode "R".
  lista->ComboCampo->setCurrentIndex(static_cast<int>(TCampoPesquisa::RegiaoVenda));
  lista->Word_Search->setText("40");
  TF_DigitacaoPedidoConsultaSaldo f(*lista);
  f.show();
  ASSERT_EQ(f.vFiltro_digitacao_pedido, "R");
  EXPECT_EQ(f.lbSelecao->text(), "Região de Venda: 40");
  nexor::db::Query& q = f.Q_ConsultaEstoqueR;
  ASSERT_EQ(q.recordCount(), 2) << "a share of 0 is not listed";
  q.first();
  EXPECT_EQ(q.fieldByName("DESCRICAO_PRODUTO").asString(), "001001-Picanha");
  EXPECT_DOUBLE_EQ(q.fieldByName("ESTOQUE").asFloat(), 110);
  EXPECT_DOUBLE_EQ(q.fieldByName("DISPONIVEL").asFloat(), 80);
  q.next();
  EXPECT_EQ(q.fieldByName("DESCRICAO_PRODUTO").asString(), "001002-Costela");
  EXPECT_DOUBLE_EQ(q.fieldByName("DISPONIVEL").asFloat(), -3) << "sold above the allocation";
  EXPECT_EQ(q.fieldByName("REGIAO_VENDA").asString(), "040 - Capital");
  respostas.modal("F_Preview", [](QWidget&) { return ModalResult::Cancel; });
  f.SpeedButton1->click();
  const nexor::report::Document doc = f.RB_RelatorioR.layout();
  ASSERT_EQ(doc.pages.size(), 1u);
  // The lines alternate grey and white from grey, at every print alike.
  auto faixas = [&] {
    std::vector<std::string> r;
    const nexor::report::Document d = f.RB_RelatorioR.layout();
    for (const auto& e : d.pages[0].elements)
      if (e.kind == nexor::report::ElementKind::Rectangle && e.fill.isValid()) r.push_back(e.fill.name().toStdString());
    return r;
  };
  EXPECT_EQ(faixas(), (std::vector<std::string>{"#dbdbdb", "#ffffff"}));
  EXPECT_EQ(faixas(), (std::vector<std::string>{"#dbdbdb", "#ffffff"}));
  // Searched by another field the list names no region: the grid is empty and the label says why.
  lista->ComboCampo->setCurrentIndex(static_cast<int>(TCampoPesquisa::Cliente));
  TF_DigitacaoPedidoConsultaSaldo semRegiao(*lista);
  semRegiao.show();
  EXPECT_TRUE(semRegiao.Q_ConsultaEstoqueR.isEmpty());
  EXPECT_EQ(semRegiao.lbSelecao->text(),
            "Região de Venda: nenhuma informada. Pesquise a lista pelo campo \"Região de Venda\".");
}

// Team mode shows the typed team's shares; a company in neither mode shows nothing and prints
// nothing.
TEST_P(ImpressaoPedidoTest, TheBalanceOfATeamAndOfACompanyInNeitherMode) {
  // Company 2 works in team mode "E". The search text " 5 " with spaces around it still selects
  // team 5, and its share is 40 + 5 − 12 sold = 33.
  disponibilidade(2, 2, hoje());
  nativo(
      "INSERT INTO NEXOR_VEN__DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO, ID_DISPONIBILIDADE_VENDA, "
      "SEQUENCIAL_PRODUTO) VALUES (5, 2, 1)");
  nativo(
      "INSERT INTO NEXOR_VEN__DISPONIBILIDADE_EQUIPE_VENDA (ID_DISPONIBILIDADE_PRODUTO, ID_EQUIPE_VENDA, "
      "QUANTIDADE_INICIAL, QUANTIDADE_REMANEJADA, VENDIDO) VALUES (5, 50, 40, 5, 12)");
  lista->SelecionaEmpresa(Value(2));
  lista->ComboCampo->setCurrentIndex(static_cast<int>(TCampoPesquisa::EquipeVenda));
  lista->Word_Search->setText(" 5 ");
  {
    TF_DigitacaoPedidoConsultaSaldo f(*lista);
    f.show();
    ASSERT_EQ(f.vFiltro_digitacao_pedido, "E");
    EXPECT_EQ(f.DBGrid1->dataset(), &f.Q_ConsultaEstoqueE);
    ASSERT_EQ(f.Q_ConsultaEstoqueE.recordCount(), 1);
    EXPECT_DOUBLE_EQ(f.Q_ConsultaEstoqueE.fieldByName("DISPONIVEL").asFloat(), 33);
    EXPECT_EQ(f.Q_ConsultaEstoqueE.fieldByName("EQUIPE_VENDA").asString(), "5 - Equipe Sul");
    EXPECT_EQ(f.lbSelecao->text(), "Equipe de Venda: 5");
  }
  // With FILTRO_DIGITACAO_PEDIDO cleared, company 2 is in neither mode: neither balance query
  // opens, and the print button opens no preview, so no answer needs to be registered.
  nativo("UPDATE NEXOR_VEN__PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = NULL WHERE CODIGO_EMPRESA = 2");
  TF_DigitacaoPedidoConsultaSaldo f(*lista);
  f.show();
  EXPECT_FALSE(f.Q_ConsultaEstoqueR.active());
  EXPECT_FALSE(f.Q_ConsultaEstoqueE.active());
  f.SpeedButton1->click();  // no report, no preview
  EXPECT_TRUE(respostas.done());
}

// Instantiates every test of this fixture once for each database engine.
NEXOR_ON_EACH_ENGINE(ImpressaoPedidoTest);

}  // namespace
