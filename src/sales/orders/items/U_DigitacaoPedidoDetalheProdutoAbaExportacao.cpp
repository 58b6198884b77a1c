// The item form's page "Exportação": the item's drawback number and, for an indirect-export sale,
// the entry invoices whose goods the item exports. The lines must add up to the item's quantity
// before the item is saved; leaving without saving stays possible.

#include <QBoxLayout>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "framework/U_Recusa.h"
#include "platform/db/error.h"
#include "platform/db/format.h"
#include "platform/ui/components.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoApoio.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoExportacao.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoExportacaoRegras.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoExportacaoSQL.h"

using nexor::db::DatasetState;
using nexor::db::FieldType;
using nexor::db::Value;

namespace {

// Appended after the check's message when the form is closed with stored lines that do not add up;
// Yes lets the form close anyway.
const char* const MSG_SairMesmoAssim = "Deseja sair mesmo assim?";
// Three decimals with thousands grouping. It is used for the page's quantity label and, after each
// open, for the grid's two quantity fields.
const char* const FMT_Quantidade = "###,###0.000";

}  // namespace

// --- section -------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::CriaExportacao() {
  using namespace nexor::ui;
  Q_ItemPedidoExportacao.setDatabase(Data_Base());
  Q_ItemPedidoExportacao.setName("Q_ItemPedidoExportacao");
  Q_ItemPedidoExportacao.sql().setText(SQL_ItemPedidoExportacao);
  // The lines' inserts, changes and deletes are held in the query and written through the three
  // statements of Upd_ItemPedidoExportacao when the updates are applied.
  Q_ItemPedidoExportacao.setCachedUpdates(true);
  Upd_ItemPedidoExportacao.setInsertSql(SQL_InsereItemPedidoExportacao);
  Upd_ItemPedidoExportacao.setModifySql(SQL_ModificaItemPedidoExportacao);
  Upd_ItemPedidoExportacao.setDeleteSql(SQL_ExcluiItemPedidoExportacao);
  Q_ItemPedidoExportacao.setUpdateObject(&Upd_ItemPedidoExportacao);
  // DATA_ENTRADA and the two quantities get explicit types, so the date shows as a day and the
  // quantities can be formatted and summed as numbers.
  Q_ItemPedidoExportacao.addField("DATA_ENTRADA", FieldType::DateTime).setDisplayFormat("dd/mm/yyyy");
  Q_ItemPedidoExportacao.addField("QUANTIDADE_EXPORTADA", FieldType::Float);
  Q_ItemPedidoExportacao.addField("QUANTIDADE", FieldType::Float);
  Q_ItemPedidoExportacao.afterInsert = [this](nexor::db::Dataset& d) { Q_ItemPedidoExportacaoAfterInsert(d); };
  Q_ItemPedidoExportacao.beforePost = [this](nexor::db::Dataset& d) { Q_ItemPedidoExportacaoBeforePost(d); };
  Q_ItemPedidoExportacao.afterOpen = [this](nexor::db::Dataset& d) { Q_ItemPedidoExportacaoAfterOpen(d); };

  // The product name and the drawback number are fields of the item row itself, edited through the
  // detail's item source, not rows of Q_ItemPedidoExportacao.
  nexor::db::DataSource* ds = &Detalhe.DSQ_Item_Pedido;
  QFrame* produto = panel(TabSheetExport, "pnlProdutoExportacao", Qt::Horizontal);
  label(produto, "lblProdutoExportacao", "Produto");
  DBTextProdExpo = apoio_produto::TextoDados(produto, "DBTextProdExpo", ds, "NOME");
  DBTextProdExpo->setMinimumWidth(260);
  label(produto, "lblDrawnback", "Drawnback");
  DBEditdrAWN = apoio_produto::CampoDados(produto, "DBEditdrAWN", ds, "NUMERO_DRAWNBACK", 160);
  label(produto, "lblQuantidadeExportacao", "Quantidade");
  // Both labels start empty; PageControl1Change writes the item's quantity and the word for its
  // unit into them.
  lblQuantExpt = label(produto, "lblQuantExpt", "");
  lblpesoexpr = label(produto, "lblpesoexpr", "");
  apoio_produto::FimDaLinha(produto);

  // The group is hidden at the end of this method; ConfiguraAbaExportacao shows it only when the
  // order's category calls for it.
  GroupBoxExp = groupBox(TabSheetExport, "GroupBoxExp", "Nota Entrada Referenciada (Exportação Indireta)");
  Panel5expindireta = panel(GroupBoxExp, "Panel5expindireta", Qt::Horizontal);
  btnincluiNEEXP = speedButton(Panel5expindireta, "btnincluiNEEXP", "&Incluir", "Inclui Nota Referenciada");
  btnAlteraItemExp =
      speedButton(Panel5expindireta, "btnAlteraItemExp", "&Alterar", "Altera Nota Relacionada de exportação");
  btnexcluiItemExp =
      speedButton(Panel5expindireta, "btnexcluiItemExp", "E&xcluir", "Exclui Nota Relacionada de Exportação");
  apoio_produto::FimDaLinha(Panel5expindireta);
  cxGridExportacao = make<GridView>(GroupBoxExp, "cxGridExportacao");
  cxGridExportacao->setDataSource(&DS_ItemPedidoExportacao);
  // Lines are changed only through the buttons and the line editor, not typed into the grid.
  cxGridExportacao->setReadOnly(true);
  // At these widths a whole date, supplier name and R.E. number show; the grid keeps room for them.
  struct TColuna {
    const char* Campo;
    const char* Titulo;
    int Largura;
  };
  const TColuna colunas[] = {{"ESPECIE", "Espécie", 56},
                             {"SERIE", "Série", 40},
                             {"NOTA_ENTRADA", "Documento", 76},
                             {"FORNECEDOR", "Fornecedor", 240},
                             {"DATA_ENTRADA", "Emissão", 84},
                             {"QUANTIDADE", "Qtd. Compra", 88},
                             {"QUANTIDADE_EXPORTADA", "Qtd. Exportada", 106},
                             {"NUMERO_RE", "Nro. RE", 116}};
  int largura = 0;
  for (const TColuna& c : colunas) {
    cxGridExportacao->addColumn(c.Campo, c.Titulo, c.Largura);
    largura += c.Largura;
  }
  // The columns add up to 806 pixels, so the grid asks for at least 846.
  cxGridExportacao->setMinimumWidth(largura + 40);  // the row indicator and the frame
  // The footer shows the sum of the exported quantities, the figure the check compares with the
  // item's quantity.
  cxGridExportacao->addSummary("QUANTIDADE_EXPORTADA", nexor::ui::SummaryKind::Sum, " ,0.000;- ,0.000");
  cxGridExportacao->setFooterVisible(true);
  // From here on the columns share the viewport's width in the proportions of the widths above
  // instead of scrolling.
  apoio_produto::ColunasNaLargura(cxGridExportacao->table());
  GroupBoxExp->hide();

  btnincluiNEEXP->onClick = [this](QObject* s) { btnincluiNEEXPClick(s); };
  btnAlteraItemExp->onClick = [this](QObject* s) { btnAlteraItemExpClick(s); };
  btnexcluiItemExp->onClick = [this](QObject* s) { btnexcluiItemExpClick(s); };
  // A double click on a line does what the Alterar button does.
  cxGridExportacao->onDblClick = [this](QObject*) { btnAlteraItemExp->click(); };
  // Every page change refreshes the quantity labels, so they follow the item's current quantity
  // and unit.
  PageControl1->onChange = [this](QObject* s) { PageControl1Change(s); };
  // FormCreate: the line editor lives as long as the form.
  F_DigitacaoPedidoDetalheProdutoExportacao = std::make_unique<TF_DigitacaoPedidoDetalheProdutoExportacao>(*this, this);
}

// --- the page ------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::FormActivate(QObject* Sender) {
  // The base activation runs first; the page is then rebuilt for the item the form now shows.
  TF_DetailGrid5::FormActivate(Sender);
  ConfiguraAbaExportacao();
}

void TF_DigitacaoPedidoDetalheProduto::ConfiguraAbaExportacao() {
  // Both start hidden, so an item that does not use the page never keeps the previous item's page
  // or group.
  GroupBoxExp->hide();
  PageControl1->setPageVisible(TabSheetExport, false);
  // With no open item row there is nothing to configure and the page stays hidden.
  if (!MainTable || !MainTable->active()) return;
  // The order category's row gives ConfiguracaoAbaExportacao its text in column 1 and its value in
  // column 0; with no row, an empty text and a NULL value are passed.
  const auto categoria = apoio_produto::PrimeiraLinha(
      SQL_CategoriaExportacao, {{"sequencial_categoria_pedido", Pedido("SEQUENCIAL_CATEGORIA_PEDIDO")}});
  const TAbaExportacao a = ConfiguracaoAbaExportacao(RetornaConfiguracao("UTILIZA_EXPORTACAO"),
                                                     categoria.empty() ? std::string() : categoria[1].toText(),
                                                     categoria.empty() ? Value() : categoria[0]);
  // No page means the tab stays hidden. A page without the group shows the product, drawback and
  // quantity only.
  if (!a.Pagina) return;
  PageControl1->setPageVisible(TabSheetExport, true);
  if (!a.Grupo) return;
  GroupBoxExp->show();
  // The query is closed before the parameter is set, so the lines read are those of the current
  // item.
  Q_ItemPedidoExportacao.close();
  Q_ItemPedidoExportacao.paramByName("sequencial_item_pedido").setValue(Item("SEQUENCIAL_ITEM_PEDIDO"));
  Q_ItemPedidoExportacao.open();
  // An indirect-export item ships by hand. Written only where it differs and the item is being
  // edited: opening an item that already ships so changes nothing.
  if (apoio_produto::Editando(*MainTable) && Item("MODO_EMBARQUE").toText() != "B")
    MainTable->fieldByName("MODO_EMBARQUE").setAsString("B");
  AdrockDBRadioGroup2->setEnabled(false);
  // This fills the quantity labels now, as a page change would.
  PageControl1Change(PageControl1);
}

// This is true only while the indirect-export group is in use; the checks below say nothing
// otherwise.
bool TF_DigitacaoPedidoDetalheProduto::ExportacaoVisivel() const {
  return PageControl1->pageVisible(TabSheetExport) && nexor::ui::visibleFlag(GroupBoxExp);
}

// This gives the mean weight for an item not measured in kilos: the item's own PESO_MEDIO when
// non-zero, else the item's stored value, else the product's net weight.
double TF_DigitacaoPedidoDetalheProduto::PesoMedioExportacao() {
  const double medio = numero(Item("PESO_MEDIO"));
  if (medio != 0) return medio;
  // Read, never saved for: a tab click or a check writes nothing.
  const auto gravado =
      apoio_produto::PrimeiraLinha(SQL_PesoMedioItem, {{"sequencial_item_pedido", Item("SEQUENCIAL_ITEM_PEDIDO")}});
  // A stored row wins even when its value is zero; the product's net weight is read only when the
  // item has no stored row.
  if (!gravado.empty()) return numero(gravado[0]);
  return numero(
      apoio_produto::PrimeiroValor(SQL_PesoLiquidoProdutoItem, {{"sequencial_produto", Item("SEQUENCIAL_PRODUTO")}}));
}

void TF_DigitacaoPedidoDetalheProduto::PageControl1Change(QObject*) {
  // For an item in kilos no mean weight is looked up, and 0 is passed in its place.
  const bool quilos = ItemEmQuilos(Item("TIPO_UNIDADE_MEDIDA").toText());
  const double quantidade =
      QuantidadeItemExportacao(quilos, numero(Item("QUANTIDADE")), quilos ? 0 : PesoMedioExportacao());
  lblpesoexpr->setText(quilos ? "Quilos" : "Unidade");
  lblQuantExpt->setText(QString::fromStdString(nexor::db::formatFloat(FMT_Quantidade, quantidade)));
}

std::string TF_DigitacaoPedidoDetalheProduto::MensagemExportacao() {
  // There is no message when the group is not in use or the order is closed (FECHADO non-zero), so
  // the checks then pass.
  if (!ExportacaoVisivel() || numero(Pedido("FECHADO")) != 0) return {};
  const bool quilos = ItemEmQuilos(Item("TIPO_UNIDADE_MEDIDA").toText());
  const double quantidade =
      QuantidadeItemExportacao(quilos, numero(Item("QUANTIDADE")), quilos ? 0 : PesoMedioExportacao());
  // This reads the stored total of the item's lines, with the item's quantity bound as a float;
  // column 1 holds the total, and no row counts as 0.
  const auto total = apoio_produto::PrimeiraLinha(
      SQL_TotalExportado,
      {{"sequencial_item_pedido", Item("SEQUENCIAL_ITEM_PEDIDO")}, {"QTDE", Value(quantidade), FieldType::Float}});
  // An empty string means the lines add up; anything else is the message to show.
  return ValidaQuantidadeExpIndireta(total.empty() ? 0 : numero(total[1]), quantidade);
}

// This blocks the caller: the message is shown, focus goes back to an edit, and Abort ends the
// operation silently.
void TF_DigitacaoPedidoDetalheProduto::validaQuantidadeExpIndireta() {
  const std::string mensagem = MensagemExportacao();
  if (mensagem.empty()) return;
  nexor::ui::messageDlg(mensagem, nexor::ui::MessageKind::Error, nexor::ui::buttons::Ok);
  FocaEditAposMensagem();
  throw nexor::db::Abort();
}

bool TF_DigitacaoPedidoDetalheProduto::FechaExpedicaoExportacao(nexor::ui::CloseAction& Action) {
  if (!MainTable || !MainTable->active()) return true;
  // Edits still unsaved on the item row are not checked here; in that case the method lets the
  // close go on.
  const bool alterado =
      apoio_produto::Editando(*MainTable) && (MainTable->updatesPending() || RegistroAlterado(MainTable));
  if (alterado) return true;
  // For unsaved reservations, Yes saves the item, No drops the cached reservation changes, and
  // Cancel keeps the form open.
  if (ReservasPendentes()) {
    const nexor::ui::ModalResult r = nexor::ui::messageDlg(
        siLang_F_DetailGrid5->message("IDS_1"), nexor::ui::MessageKind::Confirmation, nexor::ui::buttons::YesNoCancel);
    if (r == nexor::ui::ModalResult::Yes) {
      FechandoItem = true;
      // Fim clears FechandoItem when leaving this block, also when Grava throws, so the flag is
      // set only during this save.
      struct Fim {
        bool& f;
        ~Fim() { f = false; }
      } fim{FechandoItem};
      Grava();
    } else if (r == nexor::ui::ModalResult::No) {
      Q_ReservaCaixa.cancelUpdates();
      Q_ReservaPallet.cancelUpdates();
    } else {
      // Returning false with Action None keeps the form open.
      Action = nexor::ui::CloseAction::None;
      return false;
    }
    return true;
  }
  // Nothing to save, but the stored lines do not add up: said, and the person decides.
  const std::string mensagem = MensagemExportacao();
  if (mensagem.empty()) return true;
  // The two line breaks put the question under the mismatch message.
  if (nexor::ui::messageDlg(mensagem + "\r\r" + MSG_SairMesmoAssim, nexor::ui::MessageKind::Confirmation,
                            nexor::ui::buttons::YesNo) == nexor::ui::ModalResult::Yes)
    return true;
  Action = nexor::ui::CloseAction::None;
  return false;
}

// --- lines ---------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::btnincluiNEEXPClick(QObject*) {
  // An item being edited is saved first, so the new line refers to a stored item; the item is then
  // back in edit.
  GravaItemAntesDeFilho();
  // When the click handler ends, however it ends, the lines are read again from the database.
  apoio_produto::TReabreAoFim reabre{Q_ItemPedidoExportacao};
  F_DigitacaoPedidoDetalheProdutoExportacao->NovoRegistro(Q_ItemPedidoExportacao);
}

void TF_DigitacaoPedidoDetalheProduto::btnAlteraItemExpClick(QObject*) {
  if (!Q_ItemPedidoExportacao.active() || Q_ItemPedidoExportacao.isEmpty()) return;
  // The selected line's id is kept before the item's save and located again after it, so the
  // editor opens on the line that was chosen.
  const Value linha = Q_ItemPedidoExportacao.fieldByName("ID_ITEM_PEDIDO_EXPORTACAO").value();
  GravaItemAntesDeFilho();
  Q_ItemPedidoExportacao.locate("ID_ITEM_PEDIDO_EXPORTACAO", linha);
  apoio_produto::TReabreAoFim reabre{Q_ItemPedidoExportacao};
  F_DigitacaoPedidoDetalheProdutoExportacao->AlteraRegistro(Q_ItemPedidoExportacao);
}

void TF_DigitacaoPedidoDetalheProduto::btnexcluiItemExpClick(QObject*) {
  if (!Q_ItemPedidoExportacao.active() || Q_ItemPedidoExportacao.isEmpty()) return;
  // This follows the same order as Alterar: the id is kept, the item saved, the line located
  // again, and the list reread when done.
  const Value linha = Q_ItemPedidoExportacao.fieldByName("ID_ITEM_PEDIDO_EXPORTACAO").value();
  GravaItemAntesDeFilho();
  Q_ItemPedidoExportacao.locate("ID_ITEM_PEDIDO_EXPORTACAO", linha);
  apoio_produto::TReabreAoFim reabre{Q_ItemPedidoExportacao};
  F_DigitacaoPedidoDetalheProdutoExportacao->ExcluiRegistro(Q_ItemPedidoExportacao, true, 0);
}

void TF_DigitacaoPedidoDetalheProduto::Q_ItemPedidoExportacaoAfterInsert(nexor::db::Dataset& d) {
  // A new line gets its id from the sequence, the current item's key, and the material of the
  // item's product (NULL when that lookup returns no row).
  d.fieldByName("ID_ITEM_PEDIDO_EXPORTACAO").setValue(Value(ProximoSequencial("nexor_Ven.sq_item_pedido_exportacao")));
  d.fieldByName("SEQUENCIAL_ITEM_PEDIDO").setValue(Item("SEQUENCIAL_ITEM_PEDIDO"));
  d.fieldByName("CODIGO_MATERIAL")
      .setValue(apoio_produto::PrimeiroValor(SQL_MaterialProduto, {{"codigo_produto", Item("CODIGO_PRODUTO")}}));
}

void TF_DigitacaoPedidoDetalheProduto::Q_ItemPedidoExportacaoBeforePost(nexor::db::Dataset& d) {
  TF_DigitacaoPedidoDetalheProdutoExportacao& f = *F_DigitacaoPedidoDetalheProdutoExportacao;
  // ValidaLinhaExportacao checks the R.E. number and the exported quantity against the balance the
  // editor reports for the chosen entry invoice.
  const TRecusaLinha r = ValidaLinhaExportacao(d.fieldByName("NUMERO_RE").value(),
                                               numero(d.fieldByName("QUANTIDADE_EXPORTADA").value()), f.SaldoNota());
  if (r.Mensagem.empty()) return;
  using F = TRecusaLinha::TFoco;
  // The refusal's focus picks the editor's field: the R.E. number, the quantity, or otherwise the
  // invoice.
  QWidget* foco = r.Foco == F::NumeroRe     ? static_cast<QWidget*>(f.DBEditRE)
                  : r.Foco == F::Quantidade ? static_cast<QWidget*>(f.DBEditqtd)
                                            : f.DBEditnota;
  nexor::ui::messageDlg(r.Mensagem, nexor::ui::MessageKind::Error, nexor::ui::buttons::Ok);
  // Focus moves only to a field that is enabled and visible; Abort then cancels the post.
  if (foco->isEnabled() && foco->isVisible()) nexor::ui::runGuarded([&] { f.setActiveControl(foco); });
  throw nexor::db::Abort();
}

void TF_DigitacaoPedidoDetalheProduto::Q_ItemPedidoExportacaoAfterOpen(nexor::db::Dataset& d) {
  // findField skips a field the query does not have; each quantity present is shown in
  // FMT_Quantidade after every open.
  for (const char* campo : {"QUANTIDADE_EXPORTADA", "QUANTIDADE"})
    if (nexor::db::Field* f = d.findField(campo)) f->setDisplayFormat(FMT_Quantidade);
}
