/*
 * Shows, for the day chosen in the order list, each product's allocated, sold and available stock
 * as a read-only grid and a printable report, filtered by the list's sales region or sales team.
 * The constructor builds one query per filter mode, a report bound to each, and the grid. FormShow
 * reads the company's FILTRO_DIGITACAO_PEDIDO parameter, sets the parameters of the matching
 * query, opens it and binds it to the grid. The print button chooses its report by the same mode,
 * so it depends on FormShow having run first. With a mode other than "R" or "E", the grid stays on
 * the unopened region query and printing does nothing.
 */
#include "sales/orders/list/U_DigitacaoPedidoConsultaSaldo.h"

#include <QLayout>
#include <charconv>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "framework/U_Preview.h"
#include "platform/db/datetime.h"
#include "platform/db/format.h"
#include "platform/text/text.h"
#include "platform/ui/components.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "sales/orders/list/U_DigitacaoPedidoConsultaSaldoSQL.h"

namespace {

using nexor::report::HAlign;

// The shade given to alternate detail rows; the band's current background is compared with it to
// decide the next row's colour.
const QColor CorFaixa(219, 219, 219);

// The list's region code; a text that is no whole number finds no region instead of failing.
nexor::db::Value Regiao(const std::string& texto) {
  const std::string t = nexor::text::trim(texto);
  long long v = 0;
  // from_chars must consume the whole trimmed text. For example " 12 " gives 12, while "12a" stops
  // at 'a' and gives null. A value too large for long long sets an error and also gives null.
  const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || erro != std::errc() || fim != t.data() + t.size()) return {};
  return nexor::db::Value(v);
}

}  // namespace

TF_DigitacaoPedidoConsultaSaldo::TF_DigitacaoPedidoConsultaSaldo(TF_DigitacaoPedido& Lista, QWidget* parent)
    : TF_Single_Form5(parent, "F_DigitacaoPedidoConsultaSaldo"),
      Q_ConsultaEstoqueR(Data_Base()),
      Q_ConsultaEstoqueE(Data_Base()),
      Lista_(Lista) {
  using namespace nexor::ui;
  setWindowTitle("Consulta Saldo Estoque");
  Q_ConsultaEstoqueR.setName("Q_ConsultaEstoqueR");
  Q_ConsultaEstoqueR.sql().setText(SQL_ConsultaEstoqueR);
  Q_ConsultaEstoqueE.setName("Q_ConsultaEstoqueE");
  Q_ConsultaEstoqueE.sql().setText(SQL_ConsultaEstoqueE);
  // The three quantity columns are declared Float so that the report's ",0.000" masks and the grid
  // treat them as numbers.
  for (nexor::db::Query* q : {&Q_ConsultaEstoqueR, &Q_ConsultaEstoqueE})
    for (const char* c : {"ESTOQUE", "VENDIDOS", "DISPONIVEL"}) q->setFieldType(c, nexor::db::FieldType::Float);
  Divisor(ToolBar1, "ToolButton1");
  SpeedButton1 = speedButton(ToolBar1, "SpeedButton1", "&Imprime", "Imprimir");
  // Removing B_Sair and adding it again moves the exit button to the end of the toolbar, after the
  // print button just added.
  ToolBar1->layout()->removeWidget(B_Sair);
  ToolBar1->layout()->addWidget(B_Sair);

  lbSelecao = label(this, "lbSelecao", "");
  DBGrid1 = new GridView(this, "DBGrid1");
  place(DBGrid1, "DBGrid1");
  DBGrid1->setReadOnly(true);
  DBGrid1->setMinimumSize(760, 360);
  DBGrid1->onCellStyle() = [](const CellContext& c, CellStyle& s) {
    if (c.fieldName == "DISPONIVEL") s.background = QColor(190, 222, 222);
  };

  // Both reports are built once, each tied to its own query, so printing only has to pick the
  // report that matches the mode.
  MontaRelatorio(RB_RelatorioR, Q_ConsultaEstoqueR, "Região de Venda:", "REGIAO_VENDA");
  MontaRelatorio(RB_RelatorioE, Q_ConsultaEstoqueE, "Equipe de Venda:", "EQUIPE_VENDA");
  SpeedButton1->onClick = [this](QObject* s) { SpeedButton1Click(s); };
  onShow = [this](QObject* s) { FormShow(s); };
}

void TF_DigitacaoPedidoConsultaSaldo::MontaRelatorio(nexor::report::Report& Rel, nexor::db::Query& Dados,
                                                     const char* Titulo, const char* Campo) {
  Rel.title = "Saldo Estoque";
  Rel.dataset = &Dados;
  // Only the title width, the closing line and the page number depend on the printable width L.
  // The other columns use fixed offsets reaching 190.
  const double L = Rel.page.printable().width();
  Rel.pageHeader.height = 30;
  Rel.pageHeader.addImage({0, 0, 35, 15}, {}).named("Logo").keepAspect = true;
  Rel.pageHeader.addText({40, 3, L - 80, 8}, "Saldo Estoque").bold().size(14).align(HAlign::Center);
  Rel.pageHeader.addText({0, 17, 30, 5}, Titulo).bold().size(9);
  Rel.pageHeader.addField({30, 17, 100, 5}, Campo).size(9);
  Rel.pageHeader.addText({140, 17, 12, 5}, "Data:").bold().size(9);
  Rel.pageHeader.addField({152, 17, 38, 5}, "DATA", "dd/mm/yyyy").size(9);
  Rel.pageHeader.addText({0, 24, 100, 5}, "Produto").bold().size(9);
  Rel.pageHeader.addText({100, 24, 28, 5}, "Alocado").bold().size(9).align(HAlign::Right);
  Rel.pageHeader.addText({130, 24, 28, 5}, "Vendido").bold().size(9).align(HAlign::Right);
  Rel.pageHeader.addText({160, 24, 30, 5}, "Saldo para Venda").bold().size(9).align(HAlign::Right);
  Rel.pageHeader.addLine({0, 29.5}, {L, 29.5});
  Rel.detail.height = 5;
  Rel.detail.addField({0, 0.5, 100, 4.5}, "DESCRICAO_PRODUTO").size(8);
  Rel.detail.addField({100, 0.5, 28, 4.5}, "ESTOQUE", ",0.000").size(8).align(HAlign::Right);
  Rel.detail.addField({130, 0.5, 28, 4.5}, "VENDIDOS", ",0.000").size(8).align(HAlign::Right);
  Rel.detail.addField({160, 0.5, 30, 4.5}, "DISPONIVEL", ",0.000").size(8).align(HAlign::Right);
  Rel.detail.background = Qt::white;
  // Each row flips the band's background before it prints. Starting from white, the first row
  // becomes CorFaixa, the second white, and so on.
  Rel.detail.beforePrint = [](nexor::report::BandEvent& e) {
    e.band.background = e.band.background == CorFaixa ? QColor(Qt::white) : CorFaixa;
  };
  Rel.pageFooter.height = 7;
  Rel.pageFooter.addText({0, 1, 18, 5}, "Emissão:").size(8);
  Rel.pageFooter
      .addComputed({18, 1, 40, 5},
                   [](const nexor::report::ReportContext& c) { return nexor::db::formatDateTime(c.printedAt); })
      .size(8);
  Rel.pageFooter.addText({70, 1, 16, 5}, "Usuário:").size(8);
  Rel.pageFooter.addField({86, 1, 50, 5}, "USUARIO").size(8);
  Rel.pageFooter.addPageNumber({L - 30, 1, 30, 5}, "Pag.: {page}").size(8).align(HAlign::Right);
  // Runs before every print. It resets the shade and takes the company logo from logo_, which is
  // loaded only on the first print of this dialog.
  Rel.beforePrint = [this, &Rel](nexor::report::Report&) {
    // Every print starts on the same shade, whatever the last one ended on.
    Rel.detail.background = Qt::white;
    if (!logoCarregado_) {
      logoCarregado_ = true;
      logo_ = LogotipoEmpresaPNG();
    }
    Rel.pageHeader.find("Logo")->image = logo_;
  };
}

void TF_DigitacaoPedidoConsultaSaldo::FormShow(QObject*) {
  // The company is taken from the list's Q_Empresa only while that query is open; otherwise a null
  // value is passed as the parameter key.
  const nexor::db::Value empresa =
      Lista_.Q_Empresa.active() ? Lista_.Q_Empresa.fieldByName("CODIGO_EMPRESA").value() : nexor::db::Value();
  const nexor::db::Value modo =
      BuscaValor("NEXOR_VEN.PARAMETROS", "FILTRO_DIGITACAO_PEDIDO", "CODIGO_EMPRESA", "", empresa);
  // A null parameter becomes an empty mode, which matches neither branch below.
  vFiltro_digitacao_pedido = modo.isNull() ? std::string() : modo.toText();
  const QDate d = Lista_.Data->date();
  const nexor::db::Value data(nexor::db::encodeDate(d.year(), d.month(), d.day()));
  nexor::db::Query* dados = &Q_ConsultaEstoqueR;
  if (vFiltro_digitacao_pedido == "R") {
    // The query is closed before its parameters change, so every show reruns it with the list's
    // current company, date and region.
    Q_ConsultaEstoqueR.close();
    Q_ConsultaEstoqueR.paramByName("CODIGO_EMPRESA").setValue(empresa);
    Q_ConsultaEstoqueR.paramByName("DATA").setValue(data);
    // The region text goes through Regiao, so text that is not a whole number binds a null region.
    Q_ConsultaEstoqueR.paramByName("REGIAO_VENDA").setValue(Regiao(Lista_.RegVenda()));
    Q_ConsultaEstoqueR.open();
    MostraSelecao("Região de Venda", Lista_.RegVenda());
  } else if (vFiltro_digitacao_pedido == "E") {
    dados = &Q_ConsultaEstoqueE;
    Q_ConsultaEstoqueE.close();
    Q_ConsultaEstoqueE.paramByName("CODIGO_EMPRESA").setValue(empresa);
    Q_ConsultaEstoqueE.paramByName("DATA").setValue(data);
    // The team code is bound as trimmed text, unlike the region, which is bound as a number.
    Q_ConsultaEstoqueE.paramByName("CODIGO_EQUIPE_VENDA").setAsString(nexor::text::trim(Lista_.EqpVenda()));
    Q_ConsultaEstoqueE.open();
    MostraSelecao("Equipe de Venda", nexor::text::trim(Lista_.EqpVenda()));
  }
  // In "E" mode the grid switches to the team query; in every other mode it stays on the region
  // query.
  DBGrid1->setDataset(dados);
  const std::tuple<const char*, const char*, int> colunas[] = {{"DESCRICAO_PRODUTO", "Descrição Produto", 380},
                                                               {"ESTOQUE", "Alocado ", 100},
                                                               {"VENDIDOS", "Vendidos", 100},
                                                               {"DISPONIVEL", "Saldo p/ Venda", 110}};
  // The DESCRICAO_PRODUTO column serves as a marker, so the columns are added only on the first
  // show and never duplicated.
  if (!DBGrid1->column("DESCRICAO_PRODUTO"))
    for (auto [campo, titulo, largura] : colunas) DBGrid1->addColumn(campo, titulo, largura);
}

void TF_DigitacaoPedidoConsultaSaldo::MostraSelecao(const std::string& Campo, const std::string& Codigo) {
  // Empty or "0" counts as no selection. For example, Codigo "0" for "Região de Venda" gives the
  // hint to search the list by that field.
  const std::string texto = Codigo.empty() || Codigo == "0"
                                ? Campo + ": nenhuma informada. Pesquise a lista pelo campo \"" + Campo + "\"."
                                : Campo + ": " + Codigo;
  lbSelecao->setText(QString::fromStdString(texto));
}

void TF_DigitacaoPedidoConsultaSaldo::SpeedButton1Click(QObject*) {
  nexor::report::Report* rel = vFiltro_digitacao_pedido == "R"   ? &RB_RelatorioR
                               : vFiltro_digitacao_pedido == "E" ? &RB_RelatorioE
                                                                 : nullptr;
  if (!rel) return;
  // The preview lives on the stack. F_Preview points to it only while Execute runs. Solta,
  // declared after it and so destroyed first, sets F_Preview back to null on any exit, including
  // an exception.
  TF_Preview preview;
  F_Preview = &preview;
  struct Solta {
    ~Solta() { F_Preview = nullptr; }
  } solta;
  preview.Execute(*rel);
}

void ConsultaSaldoPedidos(TF_DigitacaoPedido& Lista) {
  // The dialog lives on the stack and is destroyed when the modal loop returns.
  TF_DigitacaoPedidoConsultaSaldo dialogo(Lista);
  dialogo.showModal();
}
