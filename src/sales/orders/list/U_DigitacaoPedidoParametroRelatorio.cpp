/*
 * Prints or previews the orders chosen in the list. There are three layouts: sales, dot-matrix or
 * distribution. There are three formats: continuous, one per page or two per page. The constructor
 * builds three banded reports over Q_Pedidos, each with one group per order whose header runs an
 * items subreport over Q_ItemPedido; ImprimePedidoMatricial writes the dot-matrix layout as plain
 * text instead. B_ImprimeClick reopens the orders with the list's parameters and runs the chosen
 * output. While pages are produced, AnotaPagina records each order's first and last page. After a
 * real print, SQL_MarcaImpresso marks the orders whose whole range went out. ImprimePedidos fills
 * IN clause 2 and opens the dialog.
 */
#include "sales/orders/list/U_DigitacaoPedidoParametroRelatorio.h"

#include <QHBoxLayout>
#include <QPrinter>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "framework/U_ClausulaIn.h"
#include "platform/db/datetime.h"
#include "platform/db/format.h"
#include "platform/report/preview_widget.h"
#include "platform/report/printing.h"
#include "platform/ui/banded_view.h"
#include "platform/ui/components.h"
#include "platform/ui/messages.h"
#include "sales/U_FormataDocumento.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "sales/orders/list/U_DigitacaoPedidoParametroRelatorioSQL.h"
#include "sales/orders/list/U_DigitacaoPedidoSQL.h"

namespace {

using nexor::report::Band;
using nexor::report::HAlign;
using nexor::report::ReportContext;

// Picks which banded report MontaRelatorio builds. TipoModeloB is not Layout 1: layout 1 is the
// dot-matrix text, while model B orders print with layout 0 forced.
enum TTipo { TipoVenda = 0, TipoModeloB = 1, TipoDistribuicao = 2 };

// A missing column and a null value both give an empty string, so a column absent from one query
// only blanks its text.
std::string TextoExibido(const nexor::db::Dataset& d, const char* campo) {
  const nexor::db::Field* f = d.findField(campo);
  return f && !f->isNull() ? f->displayText() : std::string();
}

// Missing or null reads as 0.0, so AnotaPagina would key an order without a sequential number
// under 0.
double Numero(const nexor::db::Dataset& d, const char* campo) {
  const nexor::db::Field* f = d.findField(campo);
  return f && !f->isNull() ? f->asFloat() : 0.0;
}

// Cuts by Qt characters, not bytes, so an accented letter's UTF-8 bytes are never split; e.g.
// "DESCRIÇÃO" cut to 8 gives "DESCRIÇÃ".
std::string Corta(const std::string& s, int n) {
  const QString q = QString::fromStdString(s);
  return q.left(n).toStdString();
}

std::string PrecoUnitario(const nexor::db::Dataset& itens, bool matricial) {
  // Items whose quantity uses three or more decimals get four fixed decimals on the price, others
  // two. The dot-matrix masks allow one more optional digit, so a price of 12.345 keeps its third
  // decimal there but shows two on the banded reports.
  const bool quatro = Numero(itens, "QTDE_DECIMAL") >= 3;
  const char* mascara = matricial ? (quatro ? ",0.0000#" : ",0.00#") : (quatro ? "#,0.0000" : "#,0.00");
  return nexor::db::formatFloat(mascara, Numero(itens, "VALOR_UNITARIO"));
}

// A caption and its field's value, side by side.
void Par(Band& b, double x, double y, double largura, const char* titulo, const char* campo,
         double larguraTitulo = 28) {
  b.addText({x, y, larguraTitulo, 4.5}, titulo).bold().size(8);
  // The field starts where the caption ends and takes the rest of largura; e.g. largura 50 with
  // the default caption of 28 leaves 22 for the value.
  b.addField({x + larguraTitulo, y, largura - larguraTitulo, 4.5}, campo).size(8);
}

}  // namespace

TF_DigitacaoPedidoParametroRelatorio::TF_DigitacaoPedidoParametroRelatorio(TF_DigitacaoPedido& Lista, QWidget* parent)
    : TF_Print_Form5(parent, "F_DigitacaoPedidoParametroRelatorio"),
      Q_Pedidos(Data_Base()),
      Q_ItemPedido(Data_Base()),
      Lista_(Lista) {
  using namespace nexor::ui;
  setWindowTitle("Impressão de Pedidos");
  Q_Pedidos.setName("Q_Pedidos");
  Q_Pedidos.sql().setText(SubstituiTexto(SQL_PedidosImpressao(), "/*FILTRO*/", SQL_FiltroPedidosImpressao));
  DefineTiposMainTable(Q_Pedidos);
  Q_ItemPedido.setName("Q_ItemPedido");
  Q_ItemPedido.sql().setText(SQL_ItemPedidoImpressao);

  // The choices keep a margin from the window's edges.
  QFrame* corpo = panel(this, "pnlCorpo", Qt::Vertical);
  corpo->layout()->setContentsMargins(10, 8, 10, 10);
  corpo->layout()->setSpacing(6);
  QFrame* empresa = panel(corpo, "Panel1", Qt::Horizontal);
  empresa->layout()->setSpacing(8);
  label(empresa, "Label1", "Empresa");
  Label2 = label(empresa, "Label2", "");
  // Radio ids are their positions, so checkedId is the index that Layout and Formato return. The
  // first button starts checked, so there is always an id.
  auto grupo = [&](const char* nome, const char* titulo, const QStringList& itens, QButtonGroup*& botoes) {
    QGroupBox* g = groupBox(corpo, nome, titulo, Qt::Horizontal);
    botoes = new QButtonGroup(g);
    for (int i = 0; i < itens.size(); ++i) {
      QRadioButton* r = radioButton(g, QString("%1_%2").arg(nome).arg(i), itens[i]);
      botoes->addButton(r, i);
    }
    botoes->button(0)->setChecked(true);
    return g;
  };
  RadioGroup1 = grupo("RadioGroup1", "Layout", {"Venda", "Venda (Matricial)", "Distribuição"}, layouts_);
  RadioGroup2 = grupo("RadioGroup2", "Formato Página", {"Contínuo", "Um por Página", "Dois por Página"}, formatos_);
  CheckBox2 = checkBox(corpo, "CheckBox2", "Somente Pedidos não Impressos");
  // idClicked fires on user clicks only, not on setChecked. So SetLayout and SetFormato, as called
  // in FormShow and the handlers, never run these handlers again.
  connect(layouts_, &QButtonGroup::idClicked, this, [this](int) { RadioGroup1Click(); });
  connect(formatos_, &QButtonGroup::idClicked, this, [this](int) { RadioGroup2Click(); });

  // All three reports are built up front; which one runs is chosen at print time from the current
  // choices.
  MontaRelatorio(Report1, TipoVenda);
  MontaRelatorio(RepModeloB, TipoModeloB);
  MontaRelatorio(Report2, TipoDistribuicao);
  onShow = [this](QObject* s) { FormShow(s); };
}

int TF_DigitacaoPedidoParametroRelatorio::Layout() const { return layouts_->checkedId(); }
void TF_DigitacaoPedidoParametroRelatorio::SetLayout(int Indice) { layouts_->button(Indice)->setChecked(true); }
int TF_DigitacaoPedidoParametroRelatorio::Formato() const { return formatos_->checkedId(); }
void TF_DigitacaoPedidoParametroRelatorio::SetFormato(int Indice) { formatos_->button(Indice)->setChecked(true); }

void TF_DigitacaoPedidoParametroRelatorio::FormShow(QObject*) {
  const nexor::db::Query& lista = Lista_.MainTable;
  // Model B is read from the list's current row only. It then holds for every order printed: sales
  // layout, one per page, both choices locked.
  modeloB_ = lista.active() && !lista.isEmpty() && TextoExibido(lista, "MODELO_IMPRESSAO_PEDIDO") == "B";
  if (modeloB_) {
    SetLayout(0);
    SetFormato(1);
    RadioGroup1->setEnabled(false);
    RadioGroup2->setEnabled(false);
  }
  Label2->setText(
      QString::fromStdString(Lista_.Q_Empresa.active() ? TextoExibido(Lista_.Q_Empresa, "RAZAO_SOCIAL") : ""));
  // Starts disabled because the first layout is checked and SetLayout does not run
  // RadioGroup1Click.
  CheckBox2->setEnabled(false);
}

void TF_DigitacaoPedidoParametroRelatorio::RadioGroup1Click() {
  CheckBox2->setEnabled(Layout() == 2);
  if (Layout() != 2) CheckBox2->setChecked(false);
  // Choosing dot-matrix moves the format to two per page, because RadioGroup2Click refuses
  // continuous for it.
  if (Layout() == 1) SetFormato(2);
}

void TF_DigitacaoPedidoParametroRelatorio::RadioGroup2Click() {
  if (Layout() == 1 && Formato() == 0) {
    nexor::ui::messageDlg("Opção não permitida para \"Venda (Matricial)\"", nexor::ui::MessageKind::Information,
                          nexor::ui::buttons::Ok);
    SetFormato(2);
  }
}

void TF_DigitacaoPedidoParametroRelatorio::AbrePedidos(bool SomenteNaoImpressos) {
  Q_Pedidos.close();
  // The filter is put in or taken out at every print: a picking list of unprinted orders does not
  // filter the next sales form.
  nexor::db::StringList& sql = Q_Pedidos.sql();
  // Each line holding the mark is cut right after its 13 characters, so anything that followed it
  // on that line is replaced. Running this twice gives the same text.
  for (int i = 0; i < sql.count(); ++i) {
    std::string linha = sql[i];
    const std::size_t p = linha.find("/*IMPRESSOS*/");
    if (p == std::string::npos) continue;
    linha = linha.substr(0, p + 13) + (SomenteNaoImpressos ? SQL_FiltroNaoImpressos : "");
    sql.setLine(i, linha);
  }
  // The list's own parameters: its company and search; nothing waits on a price release here.
  nexor::db::Query& lista = Lista_.MainTable;
  // Each parameter the list's query also has takes the list's current value, by name; the others
  // keep what they had.
  for (int i = 0; i < Q_Pedidos.paramCount(); ++i) {
    nexor::db::Param& p = Q_Pedidos.param(i);
    if (nexor::db::Param* daLista = lista.findParam(p.name())) p.setValue(daLista->value());
  }
  // Set after the copy so these two override whatever the list held.
  if (nexor::db::Param* p = Q_Pedidos.findParam("SOMENTE_AGUARDANDO_LIBERACAO")) p->setAsFloat(0);
  if (nexor::db::Param* p = Q_Pedidos.findParam("CONSULTA")) p->setAsFloat(1);
  Q_Pedidos.open();
  Q_Pedidos.first();
  AbreItens();
}

void TF_DigitacaoPedidoParametroRelatorio::AbreItens() {
  Q_ItemPedido.close();
  // With no order open the parameter is bound as null, rather than keeping the previous order's
  // number.
  Q_ItemPedido.paramByName("sequencial_pedido")
      .setValue(Q_Pedidos.active() && !Q_Pedidos.isEmpty() ? Q_Pedidos.fieldByName("SEQUENCIAL_PEDIDO").value()
                                                           : nexor::db::Value());
  Q_ItemPedido.open();
}

std::string TF_DigitacaoPedidoParametroRelatorio::ItensComProblema() const {
  // Scans every loaded row, so it answers for the whole order whose items were last opened: any
  // '*' gives the message, otherwise the result is empty.
  if (!Q_ItemPedido.active()) return {};
  const nexor::db::Field& f = Q_ItemPedido.fieldByName("PROBLEMA_CADASTRAL");
  for (int r = 0; r < Q_ItemPedido.rowCount(); ++r)
    if (Q_ItemPedido.valueAt(r, f).toText() == "*") return MSG_DivergenciaCadastral;
  return {};
}

void TF_DigitacaoPedidoParametroRelatorio::MontaRelatorio(nexor::report::Report& Rel, int Tipo) {
  Rel.title = "Impressão de Pedidos";
  Rel.dataset = &Q_Pedidos;
  Rel.printWhenEmpty = false;
  // L is the page's full printable width and c2 half of it; every position below is in those
  // units.
  const double L = Rel.page.printable().width();

  Rel.pageHeader.height = 18;
  Rel.pageHeader.addImage({0, 0, 35, 15}, {}).named("Logo").keepAspect = true;
  Rel.pageHeader.addText({40, 4, L - 80, 8}, "Pedidos de Venda").bold().size(14).align(HAlign::Center);
  Rel.pageHeader.addLine({0, 17}, {L, 17});
  // Runs at the start of each run, so the two-per-page counter restarts and the one-per-page break
  // follows the format chosen now, not at construction.
  Rel.beforePrint = [this, &Rel](nexor::report::Report&) {
    vQtdePedidos = 1;
    Rel.groups().front().newPage = Formato() == 1;
    // The company's logo, read once per dialog; a failure leaves the header without it.
    if (!logoCarregado_) {
      logoCarregado_ = true;
      logo_ = LogotipoEmpresaPNG();
    }
    // Set on every run, on the header image found by the name given above.
    Rel.pageHeader.find("Logo")->image = logo_;
  };

  nexor::report::Group& g = Rel.addGroup("NUMERO_PEDIDO");
  Band& h = g.header;
  // Empty texts that note where each order's block begins and ends; they are worked out again
  // when the band moves to a new page, so the last note is the page it printed on.
  h.addComputed({0, 0, 0, 0}, [this](const ReportContext& c) {
    AnotaPagina(c.pageNumber, true);
    return std::string();
  });
  h.beforePrint = [this](nexor::report::BandEvent& e) {
    // Counts from 1: the first header makes it 2 and the second makes it 3. The third sees 3,
    // breaks the page, resets and ends at 2, so at most two orders share a page. Other formats
    // only count.
    if (Formato() == 2 && vQtdePedidos >= 3) {
      e.newPageBefore = true;
      vQtdePedidos = 1;
    }
    ++vQtdePedidos;
  };
  const double c2 = L / 2;
  if (Tipo == TipoDistribuicao) {
    h.height = 20;
    Par(h, 0, 1, c2, "Número Pedido:", "NUMERO_PEDIDO");
    Par(h, c2, 1, c2, "Data Emissão:", "DATA_EMISSAO");
    Par(h, 0, 6, c2, "Cliente:", "NOME_CLIENTE");
    // The right half splits into Cidade 1/2, UF 1/4 and CEP 1/4, with captions narrower than the
    // default 28.
    Par(h, c2, 6, c2 / 2, "Cidade:", "CLIENTE_CIDADE", 14);
    Par(h, c2 + c2 / 2, 6, c2 / 4, "UF:", "CLIENTE_UF", 8);
    Par(h, c2 + 3 * c2 / 4, 6, c2 / 4, "CEP:", "CLIENTE_CEP", 10);
    Par(h, 0, 11, c2, "Data Entrega:", "DATA_ENTREGA");
    Par(h, c2, 11, c2, "Data Embarque:", "DATA_FATURAMENTO");
  } else {
    h.height = 52;
    Par(h, 0, 1, c2, "Número Pedido:", "NUMERO_PEDIDO");
    Par(h, c2, 1, c2, Tipo == TipoModeloB ? "Emissão:" : "Data Emissão:", "DATA_EMISSAO");
    Par(h, 0, 6, c2, "Cliente:", "NOME_CLIENTE");
    h.addText({c2, 6, 14, 4.5}, "CNPJ:").bold().size(8);
    h.addComputed({c2 + 14, 6, c2 - 14, 4.5}, [](const ReportContext& c) {
       return c.dataset ? FormataCnpjCpf(TextoExibido(*c.dataset, "CGC_CLIENTE")) : std::string();
     }).size(8);
    // Here the left half splits at 42% and 60%. CEP gives up one unit, so it ends at c2 - 1,
    // before Data Entrega starts.
    Par(h, 0, 11, c2 * 0.42, "Cidade:", "CLIENTE_CIDADE", 14);
    Par(h, c2 * 0.42, 11, c2 * 0.18, "UF:", "CLIENTE_UF", 8);
    Par(h, c2 * 0.6, 11, c2 * 0.4 - 1, "CEP:", "CLIENTE_CEP", 10);
    Par(h, c2, 11, c2, "Data Entrega:", "DATA_ENTREGA");
    Par(h, 0, 16, c2, "Situação:", "SITUACAO_PED");
    Par(h, c2, 16, c2, "Empresa:", "RAZAO_SOCIAL_EMPRESA");
    h.addText({c2, 21, 14, 4.5}, "CNPJ:").bold().size(8);
    h.addComputed({c2 + 14, 21, c2 - 14, 4.5}, [](const ReportContext& c) {
       return c.dataset ? FormataCnpjCpf(TextoExibido(*c.dataset, "CNPJ_EMPRESA")) : std::string();
     }).size(8);
    Par(h, 0, 21, c2, "Agente:", "RAZAO_SOCIAL_REPRESENTANTE");
    Par(h, 0, 26, c2, Tipo == TipoModeloB ? "Ordem Entrega:" : "Ordem de Entrega:", "ORDEM_CARREGAMENTO");
    Par(h, c2, 26, c2, "Romaneio:", "SEQUENCIAL_ROMANEIO");
    Par(h, 0, 31, L, "Endereço:", "ENDERECO_CLIENTE");
    Par(h, 0, 36, c2, "Categoria:", "DESCRICAO_CATEGORIA_GRID");
    Par(h, c2, 36, c2, Tipo == TipoModeloB ? "Tabela de Preço:" : "Tabela Preço:", "DESCRICAO_TABELA_PRECO");
    Par(h, 0, 41, c2, "Condição Pgto:", "DESCRICAO_CONDICAO_PAGAMENTO");
    Par(h, c2, 41, c2, "Espécie Pgto:", "DESCRICAO_ESPECIE_COBRANCA");
  }

  // The items of the group's order, read again each time its header prints.
  auto itens = std::make_unique<nexor::report::Report>();
  nexor::report::Report& it = *itens;
  it.dataset = &Q_ItemPedido;
  // On here and off on the main reports: an order with no items still gets its item block, while
  // an empty order list prints nothing.
  it.printWhenEmpty = true;
  // Reopens the items of the order the group is on each time the subreport starts; these are the
  // rows ItensComProblema scans in that order's footer.
  it.beforePrint = [this](nexor::report::Report&) { AbreItens(); };
  Band& ch = it.columnHeader;
  Band& d = it.detail;
  Band& s = it.summary;
  ch.height = 6;
  d.height = 4.5;
  s.height = 6;
  ch.background = QColor(230, 230, 230);
  // Puts the caption in the column header and, when campo is given, the named field below it. A
  // null campo leaves room for a computed value.
  auto coluna = [&](double x, double w, const char* titulo, const char* campo, const char* mascara,
                    HAlign a = HAlign::Left) {
    ch.addText({x, 1, w, 4.5}, titulo).bold().size(8).align(a);
    if (campo) d.addField({x, 0, w, 4.5}, campo, mascara ? mascara : "").size(8).align(a).named(campo);
  };
  auto soma = [&](double x, double w, const char* campo, const char* mascara) {
    s.addSum({x, 1, w, 4.5}, campo, mascara).bold().size(8).align(HAlign::Right);
  };
  auto unitario = [&](double x, double w) {
    d.addComputed({x, 0, w, 4.5},
                  [](const ReportContext& c) { return c.dataset ? PrecoUnitario(*c.dataset, false) : std::string(); })
        .size(8)
        .align(HAlign::Right)
        .named("VALOR_UNITARIO");
  };
  if (Tipo == TipoVenda) {
    coluna(0, 20, "Produto", "CODIGO_PRODUTO", nullptr);
    coluna(21, 65, "Descrição", "NOME", nullptr);
    coluna(87, 20, "Quantidade", "QUANTIDADE", "#,0.000", HAlign::Right);
    coluna(108, 10, "Un.", "TIPO_UNIDADE_MEDIDA_PRODUTO", nullptr);
    // Caption only; unitario puts the value at the same position.
    coluna(119, 20, "Val.Unitário", nullptr, nullptr, HAlign::Right);
    unitario(119, 20);
    coluna(140, 22, "Valor Total", "VALOR_TOTAL", "#,0.00", HAlign::Right);
    coluna(163, 19, "Peso", "PESO_LIQUIDO", "#,0.000", HAlign::Right);
    coluna(183, 7, "Div", "PROBLEMA_CADASTRAL", nullptr, HAlign::Center);
    s.addText({0, 1, 30, 4.5}, "TOTAL").bold().size(8);
    soma(87, 20, "QUANTIDADE", "#,0.000");
    soma(140, 22, "VALOR_TOTAL", "#,0.00");
    soma(163, 19, "PESO_LIQUIDO", "#,0.000");
  } else if (Tipo == TipoModeloB) {
    ch.height = 9;
    ch.addText({0, 1, 8, 4.5}, "Item").bold().size(7);
    // The item's place in its order.
    d.addComputed({0, 0, 8, 4.5},
                  [](const ReportContext& c) {
                    // The row's number in the items query, formatted to two digits; e.g. recNo 3
                    // prints "03".
                    return c.dataset ? nexor::db::formatFloat("00", c.dataset->recNo()) : std::string();
                  })
        .size(7)
        .named("ITEM");
    auto col = [&](double x, double w, const char* t, const char* c, const char* m) {
      // Captions here are two lines tall and stretch, which is why the column header is 9 high.
      ch.addText({x, 1, w, 8}, t).bold().size(7).align(HAlign::Right).stretching();
      d.addField({x, 0, w, 4.5}, c, m).size(7).align(HAlign::Right).named(c);
    };
    ch.addText({9, 1, 46, 4.5}, "Produto").bold().size(7);
    d.addField({9, 0, 46, 4.5}, "COD_NOME_PRODUTO").size(7).named("COD_NOME_PRODUTO");
    col(56, 15, "Quantidade", "QUANTIDADE", "#,0.00");
    ch.addText({72, 1, 6, 4.5}, "Un.").bold().size(7);
    d.addField({72, 0, 6, 4.5}, "TIPO_UNIDADE_MEDIDA_PRODUTO").size(7);
    ch.addText({79, 1, 14, 4.5}, "Valor Un.").bold().size(7).align(HAlign::Right);
    d.addComputed({79, 0, 14, 4.5},
                  [](const ReportContext& c) { return c.dataset ? PrecoUnitario(*c.dataset, false) : std::string(); })
        .size(7)
        .align(HAlign::Right)
        .named("VALOR_UNITARIO");
    col(94, 15, "Total Produto", "VALOR_TOTAL", "#,0.00");
    col(110, 9, "ICMS (%)", "ALIQ_ICMS", "#,0.00");
    col(120, 9, "IPI (%)", "ALIQ_IPI", "#,0.00");
    col(130, 12, "Valor IPI", "VALOR_IPI", "#,0.00");
    col(143, 15, "Total Item", "TOTAL_ITEM", "#,0.00");
    col(159, 13, "Peso Bruto", "PESO_BRUTO", "#,0.000");
    col(173, 12, "Peso Líquido", "PESO_LIQUIDO", "#,0.000");
    ch.addText({186, 1, 4, 4.5}, "Div").bold().size(7);
    d.addField({186, 0, 4, 4.5}, "PROBLEMA_CADASTRAL").size(7).named("PROBLEMA_CADASTRAL");
    s.addText({0, 1, 30, 4.5}, "TOTAL").bold().size(7);
    for (auto [x, w, c, m] : {std::tuple{94.0, 15.0, "VALOR_TOTAL", "#,0.00"},
                              {130.0, 12.0, "VALOR_IPI", "#,0.00"},
                              {143.0, 15.0, "TOTAL_ITEM", "#,0.00"},
                              {159.0, 13.0, "PESO_BRUTO", "#,0.000"},
                              {173.0, 12.0, "PESO_LIQUIDO", "#,0.000"}})
      s.addSum({x, 1, w, 4.5}, c, m).bold().size(7).align(HAlign::Right);
  } else {
    coluna(0, 25, "Produto", "CODIGO_PRODUTO", nullptr);
    coluna(26, 110, "Descrição", "NOME", nullptr);
    coluna(137, 30, "Qtde. Solicitada", "QUANTIDADE", "#,0.000", HAlign::Right);
    coluna(168, 20, "Unid.", "TIPO_UNIDADE_MEDIDA_PRODUTO", nullptr);
    s.addText({0, 1, 30, 4.5}, "TOTAL").bold().size(8);
    soma(137, 30, "QUANTIDADE", "#,0.000");
  }
  h.addSubReport(it);
  // The subreport is built on the heap here and the band gets only a reference, so itens_ owns it
  // for the dialog's lifetime.
  itens_.push_back(std::move(itens));

  Band& f = g.footer;
  f.height = 16;
  f.addComputed({0, 0, 0, 0}, [this](const ReportContext& c) {
    AnotaPagina(c.pageNumber, false);
    return std::string();
  });
  f.addText({0, 1, 30, 4.5}, Tipo == TipoDistribuicao ? "Observações:" : "Observações").bold().size(8);
  f.addField({0, 6, L, 4.5}, "OBSERVACOES_CONCATENADAS").size(8).stretching();
  if (Tipo != TipoDistribuicao) {
    // Each order says whether its own items lack tax data.
    f.addComputed({0, 11, L, 4.5}, [this](const ReportContext&) { return ItensComProblema(); })
        .size(8)
        .bold()
        .named("Divergencia")
        .style.color = Qt::red;
  }
  f.addLine({0, 15.5}, {L, 15.5});

  Rel.pageFooter.height = 7;
  Rel.pageFooter
      .addComputed({0, 1, 60, 5}, [](const ReportContext& c) { return nexor::db::formatDateTime(c.printedAt); })
      .size(8);
  Rel.pageFooter.addPageNumber({L - 40, 1, 40, 5}, "Página {page}").size(8).align(HAlign::Right);
  // Only model B names the user who typed the order, taken from the order being printed.
  if (Tipo == TipoModeloB)
    Rel.pageFooter
        .addComputed({70, 1, 60, 5},
                     [this](const ReportContext&) {
                       return "Usuário: " +
                              (Q_Pedidos.active() ? TextoExibido(Q_Pedidos, "USUARIO_DIGITACAO") : std::string());
                     })
        .size(8);
}

nexor::report::TextLayout TF_DigitacaoPedidoParametroRelatorio::ImprimePedidoMatricial(int Inicio) {
  nexor::report::TextLayout t(80, Formato() == 1 ? 33 : 66);
  // s is the line just before the current block; every position below is an offset from it.
  int s = Inicio;
  bool primeiroDaPagina = true;
  for (Q_Pedidos.first(); !Q_Pedidos.eof(); Q_Pedidos.next()) {
    // The layout's page count stands for the page this order starts on.
    AnotaPagina(t.pageCount(), true);
    t.write(s + 1, 2, "PEDIDO " + TextoExibido(Q_Pedidos, "NUMERO_PEDIDO"));
    t.writeRight(s + 1, 80, "DATA " + TextoExibido(Q_Pedidos, "DATA_EMISSAO"));
    t.rule(s + 2, 1, 80);
    t.write(s + 3, 2,
            Corta("CLIENTE    " + TextoExibido(Q_Pedidos, "CODIGO_CLIENTE") + " - " +
                      TextoExibido(Q_Pedidos, "NOME_CLIENTE"),
                  49));
    t.write(s + 3, 50, Corta("VENDEDOR " + TextoExibido(Q_Pedidos, "NOME_FANTASIA_REPRESENTANTE"), 40));
    t.write(s + 4, 2, "ENDERECO   " + TextoExibido(Q_Pedidos, "CLIENTE_ENDERECO_NUMERO"));
    t.write(s + 4, 50, "BAIRRO   " + TextoExibido(Q_Pedidos, "CLIENTE_BAIRRO"));
    t.write(s + 5, 2,
            "CIDADE     " + TextoExibido(Q_Pedidos, "CLIENTE_CIDADE") + "-" + TextoExibido(Q_Pedidos, "CLIENTE_UF"));
    t.write(s + 5, 50, "FONE     " + TextoExibido(Q_Pedidos, "FONE_CLIENTE"));
    t.write(s + 6, 2,
            "COND PAGTO " + TextoExibido(Q_Pedidos, "DESCRICAO_CONDICAO_PAGAMENTO") + " - " +
                TextoExibido(Q_Pedidos, "ESPECIE_COBRANCA"));
    t.rule(s + 7, 1, 80);
    t.write(s + 8, 2, "PRODUTO");
    t.write(s + 8, 10, "DESCRIÇÃO");
    t.write(s + 8, 52, "UNID.");
    t.write(s + 8, 60, "QTDE");
    t.writeRight(s + 8, 80, "UNITÁRIO");
    t.rule(s + 9, 1, 80);
    AbreItens();
    // Items run from s + 10 to s + 27, so 18 fit before the block's closing notes.
    int linha = s + 10;
    for (Q_ItemPedido.first(); !Q_ItemPedido.eof(); Q_ItemPedido.next()) {
      // A block holds the items up to s + 27; the mark goes on s + 28, which a continued block
      // leaves free (its notes follow the last items), and the rest goes on at the same place of
      // a new page.
      if (linha > s + 27) {
        t.writeRight(s + 28, 80, "**Continua**");
        t.newPage();
        s = 1;
        // The continuation page counts as freshly begun, so in two per page the next order may
        // still take its lower half.
        primeiroDaPagina = true;
        linha = s + 10;
      }
      t.write(linha, 2, TextoExibido(Q_ItemPedido, "CODIGO_PRODUTO"));
      t.write(linha, 10, Corta(TextoExibido(Q_ItemPedido, "NOME"), 40));
      t.write(linha, 52, TextoExibido(Q_ItemPedido, "TIPO_UNIDADE_MEDIDA_PRODUTO"));
      t.write(linha, 60, nexor::db::formatFloat(",0.00#", Numero(Q_ItemPedido, "QUANTIDADE")));
      t.writeRight(linha, 80, PrecoUnitario(Q_ItemPedido, true));
      ++linha;
    }
    t.write(s + 28, 3, "FAVOR CONFERIR A MERCADORIA NO ATO DA ENTREGA");
    t.write(s + 29, 3, "NAO ACEITAREMOS RECLAMACOES POSTERIORES");
    AnotaPagina(t.pageCount(), false);
    // Peeks at the next order and steps back so the loop's own next still reaches it. The last
    // order stops here without opening an empty page.
    Q_Pedidos.next();
    const bool haMais = !Q_Pedidos.eof();
    Q_Pedidos.prior();
    if (!haMais) break;
    if (Formato() == 2 && primeiroDaPagina) {
      s = 35;
      primeiroDaPagina = false;
    } else {
      t.newPage();
      s = 1;
      primeiroDaPagina = true;
    }
  }
  return t;
}

void TF_DigitacaoPedidoParametroRelatorio::AnotaPagina(int Pagina, bool Inicio) {
  if (!Q_Pedidos.active() || Q_Pedidos.isEmpty()) return;
  // Pages are kept by SEQUENCIAL_PEDIDO. A start sets both ends and a later call only the last, so
  // an order running from page 2 to 3 ends as {2, 3}.
  auto& paginas = paginasPedido_[Numero(Q_Pedidos, "SEQUENCIAL_PEDIDO")];
  if (Inicio) paginas.first = Pagina;
  paginas.second = Pagina;
}

void TF_DigitacaoPedidoParametroRelatorio::B_ImprimeClick(QObject*, bool Visualiza) {
  // The unprinted-only filter applies only to Distribuição, and never to model B.
  const bool naoImpressos = Layout() == 2 && CheckBox2->isChecked() && !modeloB_;
  AbrePedidos(naoImpressos);
  // Cleared after the orders reopen and before any page is produced, so only this run's notes
  // decide the marks.
  paginasPedido_.clear();
  std::optional<nexor::report::PrintedPages> impresso;
  // The dot-matrix text is built only when it was chosen and the order is not model B; model B
  // always goes to RepModeloB.
  if (Layout() == 1 && !modeloB_) {
    const nexor::report::TextLayout texto = ImprimePedidoMatricial(1);
    nexor::report::Document pagina = texto.document("Impressão de Pedidos");
    if (Visualiza)
      nexor::report::showPreview(std::move(pagina), this);
    else
      impresso = nexor::report::printWithDialog(pagina);
  } else {
    nexor::report::Report& rel = modeloB_ ? RepModeloB : Layout() == 2 ? Report2 : Report1;
    // A preview leaves impresso empty, so previewing never marks orders.
    if (Visualiza)
      Preview(this, rel);
    else
      impresso = nexor::report::printWithDialog(rel.layout());
  }
  // Marked only once the pages went to the printer, and only the orders whose pages all went:
  // a page range leaves the others for the next "Somente Pedidos não Impressos".
  if (!impresso) return;
  nexor::db::Query marca(Data_Base());
  marca.sql().setText(SQL_MarcaImpresso);
  for (const auto& [pedido, paginas] : paginasPedido_) {
    // An order is marked only when both its first and last page fall within what was printed; e.g.
    // printing pages 1 to 2 marks an order on 1 to 2 but not one on 2 to 3.
    if (!impresso->includes(paginas.first, paginas.second)) continue;
    marca.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(pedido);
    marca.execSql();
  }
}

void ImprimePedidos(TF_DigitacaoPedido& Lista) {
  // With no order listed there is nothing to print.
  if (!Lista.MainTable.active() || Lista.MainTable.isEmpty()) return;
  // IN clause 2 is emptied and refilled on each call, with the selected orders or, when none is
  // selected, the current one.
  LimpaClausulaIn(2);
  std::vector<double> pedidos = Lista.PedidosSelecionados();
  if (pedidos.empty()) pedidos.push_back(Lista.MainTable.fieldByName("SEQUENCIAL_PEDIDO").asFloat());
  for (double p : pedidos) InsereClausulaIn(2, nexor::db::Value(p));
  TF_DigitacaoPedidoParametroRelatorio dialogo(Lista);
  dialogo.showModal();
}

void InstalaImpressaoPedidos() { DefineImpressaoPedidos(ImprimePedidos); }
