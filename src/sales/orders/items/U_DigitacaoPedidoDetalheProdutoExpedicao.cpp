// The item form's page "Critério Expedição": whether the day's production may be loaded, the sales
// order and the slaughter market of the item, its FIFO/FEFO criteria and its reservations of boxes
// and pallets. Criteria are written by their dialog once the item is stored; reservations are
// written by the item's own save, in its transaction.

#include <QGridLayout>
#include <QHBoxLayout>
#include <set>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "core/U_Library.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/U_Recusa.h"
#include "platform/db/error.h"
#include "platform/ui/components.h"
#include "platform/ui/control_events.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoApoio.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoExpedicaoRegras.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoExpedicaoSQL.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheReservaCaixa.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheReservaPallet.h"

using nexor::db::DatasetState;
using nexor::db::FieldType;
using nexor::db::UpdateStatus;
using nexor::db::Value;

namespace {

// Shown, with Yes only, when the item has a FIFO campaign; adding a criterion by hand is then
// refused.
const char* const MSG_CampanhaFIFO = "Para a campanha FIFO o critério de Expedição será incluido automaticamente!";
// For a criterion whose AUTOMATICO is 1, changing it (this message) and deleting it (the next) are
// refused before any dialog opens.
const char* const MSG_AutomaticoAlterar = "Critério de Expedição incluido automaticamente, não será possível Alterar !";
const char* const MSG_AutomaticoExcluir = "Critério de Expedição incluido automaticamente, não será possível Excluir !";
// Shown when the typed slaughter market id finds no active row; the id is then cleared.
const char* const MSG_DestinoAbate = "Destino Abate não cadastrado ou inativo!";
const char* const MSG_ExcluiCaixa = "Deseja excluir a Caixa da reserva?";
const char* const MSG_ExcluiPallet = "Deseja excluir o Pallet da reserva?";
// This is the sales order edit's look while contract validation is off.
const char* const COR_Desativado = "background-color: #f0f0f0";

// A warning with the single Yes button, then the silent end.
[[noreturn]] void avisoSim(const char* Mensagem) {
  // Callers use this before any dialog exists, so Abort leaves nothing open.
  nexor::ui::messageDlg(Mensagem, nexor::ui::MessageKind::Warning,
                        nexor::ui::MessageButtons(nexor::ui::MessageButton::Yes));
  throw nexor::db::Abort();
}

bool reservaCancelada(const nexor::db::Dataset& d, int Linha) {
  // The row is read by index without moving the cursor; a set DATA_CANCELAMENTO marks a cancelled
  // reservation.
  return !d.valueAt(Linha, d.fieldByName("DATA_CANCELAMENTO")).isNull();
}

nexor::ui::GridView* gradeLeitura(QWidget* Pai, const char* Nome, nexor::db::DataSource* Ds) {
  auto* g = nexor::ui::make<nexor::ui::GridView>(Pai, Nome);
  g->setDataSource(Ds);
  g->setReadOnly(true);
  return g;
}

// Reservation rows are only inserted or deleted, never modified, since no modify statement is set.
// Changes wait in the cache until GravaReservas applies them.
void preparaReservas(nexor::db::Query& Q, nexor::db::UpdateSql& Upd, const char* Nome, const char* Sql,
                     const char* Insere, const char* Exclui) {
  Q.setDatabase(Data_Base());
  Q.setName(Nome);
  Q.sql().setText(Sql);
  Q.setCachedUpdates(true);
  Upd.setInsertSql(Insere);
  Upd.setDeleteSql(Exclui);
  Q.setUpdateObject(&Upd);
  for (const char* f : {"DATA_RESERVA", "DATA_CANCELAMENTO"}) Q.setFieldType(f, FieldType::DateTime);
}

}  // namespace

// --- section -------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::CriaCriterioExpedicao() {
  using namespace nexor::ui;
  using apoio_produto::CampoDados;
  using apoio_produto::FimDaLinha;
  using apoio_produto::TextoDados;

  Q_CriterioExpedicao.setDatabase(Data_Base());
  Q_CriterioExpedicao.setName("Q_CriterioExpedicao");
  Q_CriterioExpedicao.sql().setText(SQL_CriterioExpedicao);
  // Criteria changes are cached and written by the three statements below when applied.
  Q_CriterioExpedicao.setCachedUpdates(true);
  Upd_CriterioExpedicao.setInsertSql(SQL_InsereCriterioExpedicao);
  Upd_CriterioExpedicao.setModifySql(SQL_ModificaCriterioExpedicao);
  Upd_CriterioExpedicao.setDeleteSql(SQL_ExcluiCriterioExpedicao);
  Q_CriterioExpedicao.setUpdateObject(&Upd_CriterioExpedicao);
  // The dates and the quantity get explicit types, so they show as days and as numbers with up to
  // three decimals.
  for (const char* f : {"DATA_INICIAL", "DATA_FINAL"})
    Q_CriterioExpedicao.addField(f, FieldType::DateTime).setDisplayFormat("dd/mm/yyyy");
  Q_CriterioExpedicao.addField("QUANTIDADE", FieldType::Float).setDisplayFormat(",0.###");
  Q_CriterioExpedicao.afterInsert = [this](nexor::db::Dataset& d) { Q_CriterioExpedicaoAfterInsert(d); };
  Q_CriterioExpedicao.beforePost = [this](nexor::db::Dataset& d) { Q_CriterioExpedicaoBeforePost(d); };
  Q_CriterioExpedicao.afterPost = [this](nexor::db::Dataset& d) { Q_CriterioExpedicaoAfterPost(d); };
  Q_CriterioExpedicao.afterDelete = [this](nexor::db::Dataset& d) { Q_CriterioExpedicaoAfterDelete(d); };
  // Q_Peso is only read. Its QUANTIDADE is the item's limit for the criteria, taken each time the
  // add or change dialog opens.
  Q_Peso.setDatabase(Data_Base());
  Q_Peso.setName("Q_Peso");
  Q_Peso.sql().setText(SQL_PesoComposicao);
  preparaReservas(Q_ReservaCaixa, Upd_ReservaCaixa, "Q_ReservaCaixa", SQL_ReservaCaixa, SQL_InsereReservaCaixa,
                  SQL_ExcluiReservaCaixa);
  preparaReservas(Q_ReservaPallet, Upd_ReservaPallet, "Q_ReservaPallet", SQL_ReservaPallet, SQL_InsereReservaPallet,
                  SQL_ExcluiReservaPallet);
  // The pallet grid shows both quantities with up to three decimals.
  Q_ReservaPallet.addField("QUANTIDADE", FieldType::Float).setDisplayFormat(",0.###");
  Q_ReservaPallet.addField("QUANTIDADE_RESERVADA", FieldType::Float).setDisplayFormat(",0.###");

  // The check boxes and lookups of this page edit fields of the item row itself.
  nexor::db::DataSource* ds = &Detalhe.DSQ_Item_Pedido;
  QWidget* pagina = TabSheet2;
  QFrame* topo = panel(pagina, "pnlCriterioTopo", Qt::Horizontal);
  pnlPermiteCarregarProducaoDia = panel(topo, "pnlPermiteCarregarProducaoDia", Qt::Horizontal);
  DBCheckBox1 = dbCheckBox(pnlPermiteCarregarProducaoDia, "DBCheckBox1", "Permite Carregar Produção Dia", ds,
                           "PERMITE_CARREGAR_PRODUCAO_DIA");
  pnlDesativarValidacaoOrdemVenda = panel(topo, "pnlDesativarValidacaoOrdemVenda", Qt::Horizontal);
  DBCheckBox2 = dbCheckBox(pnlDesativarValidacaoOrdemVenda, "DBCheckBox2", "Desativar Validação da Ordem de Venda", ds,
                           "DESATIVAR_CONTRATO");
  FimDaLinha(topo);

  // A row "caption, key, lookup button, the key's description" on a field of the item.
  auto pesquisa = [&](const char* Painel, QLabel*& Rotulo, const char* NomeRotulo, const char* Legenda, DbEdit*& Chave,
                      const char* NomeChave, const char* Campo, SpeedButton*& Botao, const char* NomeBotao,
                      const char* Dica, DbLabel*& Texto, const char* NomeTexto, const char* CampoTexto) {
    // Rotulo, Chave, Botao and Texto are references to the form's members, which this lambda
    // fills.
    QFrame* linha = panel(pagina, Painel, Qt::Horizontal);
    Rotulo = label(linha, NomeRotulo, Legenda);
    Rotulo->setMinimumWidth(100);
    Chave = CampoDados(linha, NomeChave, ds, Campo, 80);
    Botao = speedButton(linha, NomeBotao, "...", Dica);
    Texto = TextoDados(linha, NomeTexto, ds, CampoTexto);
    FimDaLinha(linha);
  };
  pesquisa("pnlOrdemVenda", Label18, "Label18", "Ordem de Venda", DBEdit9, "DBEdit9", "ID_ORDEM_VENDA", b_OrdemVenda,
           "b_OrdemVenda", "Pesquisar Ordem de Venda (F3)", DBText9, "DBText9", "DESCRICAO_ORDEM_VENDA");
  pesquisa("pnlDestinoAbate", Label28, "Label28", "Mercado Destino", dbedtDestinoAbate, "dbedtDestinoAbate",
           "ID_DESTINO_ABATE", btnDestinoAbate, "btnDestinoAbate", "Pesquisar Mercado Destino (F3)", DBText15,
           "DBText15", "DESCRICAO_DESTINO_ABATE");

  QFrame* grupos = panel(pagina, "pnlCriterioReservas", Qt::Horizontal);
  QGroupBox* fifo = groupBox(grupos, "gbFifoFefo", " FIFO / FEFO ");
  QFrame* modo = panel(fifo, "pnlCriterio", Qt::Horizontal);
  label(modo, "lblCriterio", "Critério");
  RBDataProducao = radioButton(modo, "RBDataProducao", "Data de Produção");
  RbDataValidade = radioButton(modo, "RbDataValidade", "Data de Validade");
  // Each new form starts in production-date mode.
  RBDataProducao->setChecked(true);
  FimDaLinha(modo);
  DBGrid1 = gradeLeitura(fifo, "DBGrid1", &DS_CriterioExpedicao);
  DBGrid1->addColumn("DATA_INICIAL", "Data Inicial", 90);
  DBGrid1->addColumn("DATA_FINAL", "Data Final", 90);
  DBGrid1->addColumn("NUMERO_LOTE", "Número Lote", 110);
  DBGrid1->addColumn("QUANTIDADE", "Quantidade", 90);
  QFrame* botoes = panel(fifo, "pnlBotoesCriterio", Qt::Horizontal);
  B_Adiciona = speedButton(botoes, "B_Adiciona", "&Adiciona", "Inclui Itens Pedido");
  B_Altera = speedButton(botoes, "B_Altera", "&Modifica", "Altera Itens Pedido");
  B_Exclui = speedButton(botoes, "B_Exclui", "&Exclui", "Exclui Itens Pedido");
  FimDaLinha(botoes);

  QGroupBox* reservas = groupBox(grupos, "gbReservas", " Reservas ");
  DBGridReservaCaixas = gradeLeitura(reservas, "DBGridReservaCaixas", &DS_ReservaCaixa);
  DBGridReservaCaixas->addColumn("ID_LOTE_ENTRADA", "Número Caixa", 100);
  DBGridReservaCaixas->addColumn("ID_PALLET", "Pallet", 48);
  DBGridReservaCaixas->addColumn("CAMARA_DESCRICAO", "Câmara", 120);
  DBGridReservaCaixas->addColumn("ENDERECO_DESCRICAO", "Endereço", 85);
  QFrame* botoesCaixa = panel(reservas, "pnlBotoesReservaCaixa", Qt::Horizontal);
  btnReservaCaixa = speedButton(botoesCaixa, "btnReservaCaixa", "Reservar Caixas", "Inclui Itens Pedido");
  btnExcluiReservaCaixa = speedButton(botoesCaixa, "btnExcluiReservaCaixa", "Excluir Caixa", "Exclui Itens Pedido");
  FimDaLinha(botoesCaixa);
  DBGridResrvaPallet = gradeLeitura(reservas, "DBGridResrvaPallet", &DS_ReservaPallet);
  DBGridResrvaPallet->addColumn("ID_PALLET", "Pallet", 50);
  DBGridResrvaPallet->addColumn("CAMARA_DESCRICAO", "Câmara", 120);
  DBGridResrvaPallet->addColumn("ENDERECO_DESCRICAO", "Endereço", 80);
  DBGridResrvaPallet->addColumn("QUANTIDADE", "Qtde.", 60);
  DBGridResrvaPallet->addColumn("QUANTIDADE_RESERVADA", "Reserva", 60);
  QFrame* botoesPallet = panel(reservas, "pnlBotoesReservaPallet", Qt::Horizontal);
  btnReservaPallet = speedButton(botoesPallet, "btnReservaPallet", "Reservar Pallets", "Inclui Itens Pedido");
  btnExcluiReservaPallet = speedButton(botoesPallet, "btnExcluiReservaPallet", "Excluir Pallet", "Exclui Itens Pedido");
  FimDaLinha(botoesPallet);
  QFrame* contadores = panel(reservas, "pnlContadoresReserva", Qt::Horizontal);
  label(contadores, "lblTotalDoITem", "Total do Ítem:");
  lblTotalDoITemValor = label(contadores, "lblTotalDoITemValor", "00");
  label(contadores, "lblFaltam", "Faltam:");
  lblFaltamValor = label(contadores, "lblFaltamValor", "0");
  for (QLabel* l : {lblTotalDoITemValor, lblFaltamValor}) l->setStyleSheet("font-weight: bold");
  FimDaLinha(contadores);
  // Cancelled reservations stay listed, greyed: they hold nothing any more.
  auto cinza = [](const nexor::db::Dataset& d) {
    // The styler holds the dataset by reference; a header position, a closed dataset and the
    // selected row keep the default look.
    return [&d](const CellContext& c, CellStyle& s) {
      if (c.row >= 0 && d.active() && reservaCancelada(d, c.row) && !c.selected) s.text = Qt::gray;
    };
  };
  for (nexor::ui::GridView* g : {DBGridReservaCaixas, DBGridResrvaPallet}) apoio_produto::ColunasNaLargura(g->table());
  DBGridReservaCaixas->onCellStyle() = cinza(Q_ReservaCaixa);
  DBGridResrvaPallet->onCellStyle() = cinza(Q_ReservaPallet);

  QObject::connect(DBCheckBox2, &QCheckBox::clicked, this,
                   [this] { runGuarded([&] { DBCheckBox2Click(DBCheckBox2); }); });
  b_OrdemVenda->onClick = [this](QObject* s) { b_OrdemVendaClick(s); };
  // The exit handlers always return true; a refusal comes only as an exception.
  events(DBEdit9).onExit = [this](QObject* s) { return DBEdit9Exit(s); };
  // F3 in each key field opens its lookup.
  apoio_produto::LigaF3(DBEdit9, b_OrdemVenda);
  btnDestinoAbate->onClick = [this](QObject* s) { btnDestinoAbateClick(s); };
  events(dbedtDestinoAbate).onExit = [this](QObject* s) { return dbedtDestinoAbateExit(s); };
  apoio_produto::LigaF3(dbedtDestinoAbate, btnDestinoAbate);
  QObject::connect(RBDataProducao, &QRadioButton::clicked, this, [this] { RBDataProducaoClick(RBDataProducao); });
  QObject::connect(RbDataValidade, &QRadioButton::clicked, this, [this] { RbDataValidadeClick(RbDataValidade); });
  B_Adiciona->onClick = [this](QObject* s) { b_adicionaClick(s); };
  B_Altera->onClick = [this](QObject* s) { b_alteraClick(s); };
  B_Exclui->onClick = [this](QObject* s) { B_ExcluiClick(s); };
  DBGrid1->onDblClick = [this](QObject* s) { DBGrid1DblClick(s); };
  btnReservaCaixa->onClick = [this](QObject* s) { btnReservaCaixaClick(s); };
  btnExcluiReservaCaixa->onClick = [this](QObject* s) { btnExcluiReservaCaixaClick(s); };
  btnReservaPallet->onClick = [this](QObject* s) { btnReservaPalletClick(s); };
  btnExcluiReservaPallet->onClick = [this](QObject* s) { btnExcluiReservaPalletClick(s); };

  // The item's save writes its unsaved reservations after the item and its side rows.
  auto anterior = std::move(OnCommit);
  // The handler set before this one runs first; on a delete only it runs and no reservations are
  // written.
  OnCommit = [this, anterior = std::move(anterior)](bool Excluindo) {
    if (anterior) anterior(Excluindo);
    if (!Excluindo) GravaReservas();
  };
}

// --- show ----------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::MostraExpedicaoExportacao() {
  // The switch shows only when the employee's parameter row exists with
  // PERMITE_DESATIVAR_VALIDACAO equal to 1.
  pnlDesativarValidacaoOrdemVenda->setVisible(
      Q_Parametro_Funcionario.active() && !Q_Parametro_Funcionario.isEmpty() &&
      numero(Q_Parametro_Funcionario.fieldByName("PERMITE_DESATIVAR_VALIDACAO").value()) == 1);
  const Value item = MainTable->fieldByName("SEQUENCIAL_ITEM_PEDIDO").value();
  // The query is closed before the parameter is set, so the criteria read are the current item's.
  Q_CriterioExpedicao.close();
  Q_CriterioExpedicao.paramByName("sequencial_item_pedido").setValue(item);
  Q_CriterioExpedicao.open();
  // The reservations are reread the same way and their counters redrawn.
  AtualizaDadosReserva();
  // The slaughter market row shows only for items classified "CCO".
  MostraDestinoAbate(MainTable->fieldByName("TIPO_CLASSIFICACAO").value().toText() == "CCO");
  // A shipped item keeps its shipping as it is; the reservations too.
  const bool livre = numero(MainTable->fieldByName("EXPEDIDO").value()) <= 0;
  for (QWidget* w :
       std::initializer_list<QWidget*>{DBCheckBox1, Label18, DBEdit9, b_OrdemVenda, DBText9, Label28, dbedtDestinoAbate,
                                       btnDestinoAbate, DBText15, B_Adiciona, B_Altera, B_Exclui, btnReservaCaixa,
                                       btnExcluiReservaCaixa, btnReservaPallet, btnExcluiReservaPallet})
    if (!livre) w->setEnabled(false);
  // This runs after the loop and decides the sales order controls from both shipment and the
  // disabled-validation flag.
  HabilitaOrdemVenda();
  // Each item starts from the design's mode: the last item's mode is not this one's.
  if (Q_CriterioExpedicao.isEmpty()) RBDataProducao->setChecked(true);
  // With B_Adiciona disabled on a shipped item, AtualizaCriterioExpedicao keeps change and delete
  // disabled too.
  AtualizaCriterioExpedicao();
  // The export page is configured last, for the same item.
  ConfiguraAbaExportacao();
}

void TF_DigitacaoPedidoDetalheProduto::MostraDestinoAbate(bool Visivel) {
  // Caption, key, button and description show or hide together.
  for (QWidget* w : std::initializer_list<QWidget*>{Label28, dbedtDestinoAbate, btnDestinoAbate, DBText15})
    w->setVisible(Visivel);
}

// --- sales order and slaughter market --------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::HabilitaOrdemVenda() {
  const bool desativado = numero(MainTable->fieldByName("DESATIVAR_CONTRATO").value()) == 1;
  const bool livre = numero(MainTable->fieldByName("EXPEDIDO").value()) <= 0;
  // A sales order can be picked only on an unshipped item whose contract validation is on.
  for (QWidget* w : std::initializer_list<QWidget*>{DBEdit9, DBText9, b_OrdemVenda})
    w->setEnabled(livre && !desativado);
  // The edit is grey only while validation is disabled; an empty style sheet puts the default look
  // back.
  DBEdit9->setStyleSheet(desativado ? COR_Desativado : "");
}

void TF_DigitacaoPedidoDetalheProduto::DBCheckBox2Click(QObject*) {
  // A shipped item's sales order is not touched.
  if (numero(MainTable->fieldByName("EXPEDIDO").value()) != 0) return;
  // Turning validation off while editing drops the sales order and its description; turning it
  // back on leaves them empty.
  if (DBCheckBox2->isChecked() && apoio_produto::Editando(*MainTable)) {
    MainTable->fieldByName("ID_ORDEM_VENDA").clear();
    MainTable->fieldByName("DESCRICAO_ORDEM_VENDA").clear();
  }
  HabilitaOrdemVenda();
}

void TF_DigitacaoPedidoDetalheProduto::b_OrdemVendaClick(QObject*) {
  if (DBEdit9->isEnabled() && DBEdit9->isVisible()) nexor::ui::runGuarded([&] { setActiveControl(DBEdit9); });
  // The lookup lists sales orders for this form's sequencial_produto; a NULL result means nothing
  // was chosen and nothing changes.
  const Value escolhido = F_PesquisaGlobal5->Open(
      SQL_PesquisaOrdemVenda, {{"sequencial_produto", Value(sequencial_produto)}}, 1, 2, 3, pgStyle::pgWordSearch);
  if (escolhido.isNull()) return;
  MainTable->fieldByName("ID_ORDEM_VENDA").setValue(escolhido);
  // The exit handler is called directly to fill in the description of the chosen order.
  DBEdit9Exit(DBEdit9);
}

bool TF_DigitacaoPedidoDetalheProduto::DBEdit9Exit(QObject*) {
  // The description is written only while the item is being edited.
  if (!apoio_produto::Editando(*MainTable)) return true;
  // The description is whatever BuscaValor returns for the key, with an empty filter and no check
  // of the result.
  MainTable->fieldByName("DESCRICAO_ORDEM_VENDA")
      .setValue(BuscaValor("NEXOR_VEN.ORDEM_VENDA", "DESCRICAO", "ID_ORDEM_VENDA", "",
                           MainTable->fieldByName("ID_ORDEM_VENDA").value()));
  return true;
}

void TF_DigitacaoPedidoDetalheProduto::btnDestinoAbateClick(QObject*) {
  if (dbedtDestinoAbate->isEnabled() && dbedtDestinoAbate->isVisible())
    nexor::ui::runGuarded([&] { setActiveControl(dbedtDestinoAbate); });
  // This follows the same pattern as the sales order, with no product filter.
  const Value escolhido = F_PesquisaGlobal5->Open(SQL_PesquisaDestinoAbate, 1, 2, 3, pgStyle::pgWordSearch);
  if (escolhido.isNull()) return;
  MainTable->fieldByName("ID_DESTINO_ABATE").setValue(escolhido);
  dbedtDestinoAbateExit(dbedtDestinoAbate);
}

bool TF_DigitacaoPedidoDetalheProduto::dbedtDestinoAbateExit(QObject*) {
  nexor::db::Field& id = MainTable->fieldByName("ID_DESTINO_ABATE");
  nexor::db::Field& descricao = MainTable->fieldByName("DESCRICAO_DESTINO_ABATE");
  // An emptied key clears the description and lets the field be left.
  if (id.isNull()) {
    descricao.clear();
    return true;
  }
  // Only an active slaughter market matches, through FILTRO_DestinoAbateAtivo.
  const Value d =
      BuscaValor("nexor_pec.destino_abate", "descricao", "id_destino_abate", FILTRO_DestinoAbateAtivo, id.value());
  // An unknown or inactive id is warned about and cleared, and Abort ends the handler and any
  // lookup click that called it.
  if (d.isNull()) {
    nexor::ui::messageDlg(MSG_DestinoAbate, nexor::ui::MessageKind::Warning, nexor::ui::buttons::Ok);
    id.clear();
    throw nexor::db::Abort();
  }
  descricao.setValue(d);
  return true;
}

// --- criteria ------------------------------------------------------------------------------------

char TF_DigitacaoPedidoDetalheProduto::CriterioMarcado() const {
  // With neither radio checked the criterion is the batch one, which is how
  // AtualizaCriterioExpedicao shows a stored batch criterion.
  if (RBDataProducao->isChecked()) return CriterioDoModo(TModoCriterio::Producao);
  if (RbDataValidade->isChecked()) return CriterioDoModo(TModoCriterio::Validade);
  return CriterioDoModo(TModoCriterio::Lote);
}

void TF_DigitacaoPedidoDetalheProduto::ColunasCriterio() {
  // The quantity is what the limit counts: it shows for every mode, the batch for batches.
  const bool porData = CriterioMarcado() != 'L';
  DBGrid1->setColumnVisible("DATA_INICIAL", porData);
  DBGrid1->setColumnVisible("DATA_FINAL", porData);
  DBGrid1->setColumnVisible("NUMERO_LOTE", !porData);
}

void TF_DigitacaoPedidoDetalheProduto::AtualizaCriterioExpedicao() {
  // The mode radios are enabled only while the item has no criterion; once one exists, its stored
  // CRITERIO decides the mode.
  const bool vazio = !Q_CriterioExpedicao.active() || Q_CriterioExpedicao.isEmpty();
  RBDataProducao->setEnabled(vazio);
  RbDataValidade->setEnabled(vazio);
  if (!vazio) {
    const TModoCriterio modo = ModoDoCriterio(Q_CriterioExpedicao.fieldByName("CRITERIO").value().toText());
    // Radio buttons cannot be unchecked one by one: a batch criterion leaves both unchecked.
    RBDataProducao->setAutoExclusive(false);
    RbDataValidade->setAutoExclusive(false);
    RBDataProducao->setChecked(modo == TModoCriterio::Producao);
    RbDataValidade->setChecked(modo == TModoCriterio::Validade);
    RBDataProducao->setAutoExclusive(true);
    RbDataValidade->setAutoExclusive(true);
  }
  ColunasCriterio();
  // Change and delete need a criterion to act on.
  const bool pode = nexor::ui::enabledFlag(B_Adiciona) && !vazio;
  B_Altera->setEnabled(pode);
  B_Exclui->setEnabled(pode);
}

// A mode change only switches the grid's columns; stored criteria are not rewritten.
void TF_DigitacaoPedidoDetalheProduto::RBDataProducaoClick(QObject*) { ColunasCriterio(); }

void TF_DigitacaoPedidoDetalheProduto::RbDataValidadeClick(QObject*) { ColunasCriterio(); }

void TF_DigitacaoPedidoDetalheProduto::GravaItemAntesDeFilho() {
  // An item in edit or insert is saved so child rows find it stored, then put back in edit; an
  // item not being edited is left as it is.
  if (!apoio_produto::Editando(*MainTable)) return;
  Grava();
  MainTable->edit();
}

namespace {

// The criterion dialog of one operation, released however it ends.
struct DialogoCriterio {
  explicit DialogoCriterio(TF_DigitacaoPedidoDetalheProduto& f)
      : form(f), dialogo(std::make_unique<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao>(f, &f)) {
    // The dialog is published in the form's member while the operation runs. The destructor clears
    // the member before the unique_ptr deletes the dialog, so it never points at a deleted dialog.
    f.F_DigitacaoPedidoDetalheProdutoCriterioExpedicao = dialogo.get();
  }
  ~DialogoCriterio() { form.F_DigitacaoPedidoDetalheProdutoCriterioExpedicao = nullptr; }
  TF_DigitacaoPedidoDetalheProduto& form;
  std::unique_ptr<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao> dialogo;
};

}  // namespace

void TF_DigitacaoPedidoDetalheProduto::b_adicionaClick(QObject*) {
  // An item with a FIFO campaign is refused before the dialog is made.
  if (numero(MainTable->fieldByName("ID_CAMPANHA_FIFO").value()) != 0) avisoSim(MSG_CampanhaFIFO);
  DialogoCriterio d(*this);
  // The item is saved before the criterion, so the new row refers to a stored item.
  GravaItemAntesDeFilho();
  // situacao_alteracao 0 and peso_anterior 0 tell the quantity check this is a new criterion with
  // nothing to take back.
  situacao_alteracao = 0;
  peso_anterior = 0;
  Q_Peso.close();
  Q_Peso.paramByName("sequencial_item_pedido").setValue(MainTable->fieldByName("SEQUENCIAL_ITEM_PEDIDO").value());
  Q_Peso.open();
  // quantidade_pedido, the item's quantity from Q_Peso, is the limit the criteria may reach; it is
  // read after the save so it matches what is stored.
  quantidade_pedido = numero(Q_Peso.fieldByName("QUANTIDADE").value());
  d.dialogo->NovoRegistro(Q_CriterioExpedicao);
  Q_CriterioExpedicao.close();
  Q_CriterioExpedicao.open();
}

void TF_DigitacaoPedidoDetalheProduto::b_alteraClick(QObject*) {
  if (!Q_CriterioExpedicao.active() || Q_CriterioExpedicao.isEmpty()) return;
  // Automatic criteria are refused before the dialog is made.
  if (numero(Q_CriterioExpedicao.fieldByName("AUTOMATICO").value()) == 1) avisoSim(MSG_AutomaticoAlterar);
  DialogoCriterio d(*this);
  // The chosen criterion's id is kept before the item's save and located again before the dialog
  // opens.
  const Value criterio = Q_CriterioExpedicao.fieldByName("ID_CRITERIO_EXPEDICAO").value();
  GravaItemAntesDeFilho();
  peso_anterior = numero(Q_CriterioExpedicao.fieldByName("QUANTIDADE").value());
  // situacao_alteracao 1 with the previous quantity lets the check count the new quantity in place
  // of the old one.
  situacao_alteracao = 1;
  Q_Peso.close();
  Q_Peso.paramByName("sequencial_item_pedido").setValue(MainTable->fieldByName("SEQUENCIAL_ITEM_PEDIDO").value());
  Q_Peso.open();
  quantidade_pedido = numero(Q_Peso.fieldByName("QUANTIDADE").value());
  Q_CriterioExpedicao.locate("ID_CRITERIO_EXPEDICAO", criterio);
  d.dialogo->AlteraRegistro(Q_CriterioExpedicao);
}

void TF_DigitacaoPedidoDetalheProduto::B_ExcluiClick(QObject*) {
  if (!Q_CriterioExpedicao.active() || Q_CriterioExpedicao.isEmpty()) return;
  if (numero(Q_CriterioExpedicao.fieldByName("AUTOMATICO").value()) == 1) avisoSim(MSG_AutomaticoExcluir);
  DialogoCriterio d(*this);
  // Deleting needs no item save; the criteria are reread when the handler ends, however it ends.
  apoio_produto::TReabreAoFim reabre{Q_CriterioExpedicao};
  d.dialogo->ExcluiRegistro(Q_CriterioExpedicao, true, 0);
}

void TF_DigitacaoPedidoDetalheProduto::DBGrid1DblClick(QObject*) { B_Altera->click(); }

void TF_DigitacaoPedidoDetalheProduto::Q_CriterioExpedicaoAfterInsert(nexor::db::Dataset& d) {
  // A new criterion gets its id from the sequence and the current item's key.
  d.fieldByName("ID_CRITERIO_EXPEDICAO").setValue(Value(ProximoSequencial("Nexor_Ven.SQ_Criterio_Expedicao")));
  d.fieldByName("SEQUENCIAL_ITEM_PEDIDO").setValue(MainTable->fieldByName("SEQUENCIAL_ITEM_PEDIDO").value());
}

void TF_DigitacaoPedidoDetalheProduto::Q_CriterioExpedicaoBeforePost(nexor::db::Dataset& d) {
  // The creator stays the one who created it.
  if (d.state() == DatasetState::Insert) d.fieldByName("USUARIO_CRIACAO").setAsString(RetornaUsuario());
  // The mode comes from the radios at post time. The fields that mode does not use are cleared, so
  // a posted row holds dates or a batch, never both.
  const char criterio = CriterioMarcado();
  if (criterio != 'L') {
    d.fieldByName("NUMERO_LOTE").clear();
  } else {
    d.fieldByName("DATA_INICIAL").clear();
    d.fieldByName("DATA_FINAL").clear();
  }
  // CRITERIO stores the mode's single character.
  d.fieldByName("CRITERIO").setAsString(std::string(1, criterio));
  const std::string tipo = MainTable->fieldByName("TIPO_UNIDADE_MEDIDA").value().toText();
  // Only items measured in "U" or "UN" have a quantity limit; any other unit posts without it.
  const bool unidade = tipo == "U" || tipo == "UN";
  if (!unidade) return;
  // This reads the sum of the item's stored criteria. ValidaQuantidadeCriterio weighs it with the
  // old quantity when changing, the new quantity and the item's quantity.
  const double soma = numero(apoio_produto::PrimeiroValor(
      SQL_SomaCriterios, {{"sequencial_item_pedido", MainTable->fieldByName("SEQUENCIAL_ITEM_PEDIDO").value()}}));
  const std::string recusa = ValidaQuantidadeCriterio(unidade, soma, situacao_alteracao == 1, peso_anterior,
                                                      numero(d.fieldByName("QUANTIDADE").value()), quantidade_pedido);
  // A non-empty message refuses the post through Recusa.
  if (!recusa.empty()) Recusa(recusa);
}

void TF_DigitacaoPedidoDetalheProduto::Q_CriterioExpedicaoAfterPost(nexor::db::Dataset&) {
  // After a post or a delete, the radios and the change and delete buttons follow the criteria now
  // present.
  AtualizaCriterioExpedicao();
}

void TF_DigitacaoPedidoDetalheProduto::Q_CriterioExpedicaoAfterDelete(nexor::db::Dataset&) {
  AtualizaCriterioExpedicao();
}

// --- reservations --------------------------------------------------------------------------------

double TF_DigitacaoPedidoDetalheProduto::TotalReserva() const {
  // Each box reservation not cancelled counts 1; each pallet reservation not cancelled adds its
  // reserved quantity.
  double total = 0;
  if (Q_ReservaCaixa.active())
    for (int r = 0; r < Q_ReservaCaixa.rowCount(); ++r)
      if (!reservaCancelada(Q_ReservaCaixa, r)) total += 1;
  if (Q_ReservaPallet.active()) {
    // One row per product on the pallet: each reservation counts once.
    std::set<std::string> contadas;
    const nexor::db::Field& id = Q_ReservaPallet.fieldByName("ID_ITEM_RESERVA_PALLET");
    const nexor::db::Field& pallet = Q_ReservaPallet.fieldByName("ID_PALLET");
    const nexor::db::Field& quantidade = Q_ReservaPallet.fieldByName("QUANTIDADE_RESERVADA");
    for (int r = 0; r < Q_ReservaPallet.rowCount(); ++r) {
      if (reservaCancelada(Q_ReservaPallet, r)) continue;
      const Value chave = Q_ReservaPallet.valueAt(r, id);
      // Saved rows count by reservation id. Unsaved ones have no id yet and count by "p" plus the
      // pallet id, the prefix keeping them apart from ids. For example, an unsaved pallet 7 with
      // two product rows reserving 40 gives key "p7" twice and adds 40 once.
      const std::string k = chave.isNull() ? "p" + Q_ReservaPallet.valueAt(r, pallet).toText() : chave.toText();
      if (contadas.insert(k).second) total += numero(Q_ReservaPallet.valueAt(r, quantidade));
    }
  }
  return total;
}

double TF_DigitacaoPedidoDetalheProduto::FaltamReservar() const {
  // This is the FaltamValor of ContadoresReserva for the item's quantity and the total reserved.
  return ContadoresReserva(numero(MainTable->fieldByName("QUANTIDADE").value()), TotalReserva()).FaltamValor;
}

bool TF_DigitacaoPedidoDetalheProduto::ReservasPendentes() const {
  // This is true while either reservation list holds changes not yet applied.
  return Q_ReservaCaixa.updatesPending() || Q_ReservaPallet.updatesPending();
}

void TF_DigitacaoPedidoDetalheProduto::MostraContadoresReserva() {
  const TContadoresReserva c = ContadoresReserva(numero(MainTable->fieldByName("QUANTIDADE").value()), TotalReserva());
  lblTotalDoITemValor->setText(QString::fromStdString(c.Total));
  lblFaltamValor->setText(QString::fromStdString(c.Faltam));
  // Deleting is possible only where reserving is and there is a row to delete.
  btnExcluiReservaCaixa->setEnabled(nexor::ui::enabledFlag(btnReservaCaixa) && !Q_ReservaCaixa.isEmpty());
  btnExcluiReservaPallet->setEnabled(nexor::ui::enabledFlag(btnReservaPallet) && !Q_ReservaPallet.isEmpty());
}

void TF_DigitacaoPedidoDetalheProduto::AtualizaDadosReserva() {
  const Value item = MainTable->fieldByName("SEQUENCIAL_ITEM_PEDIDO").value();
  // Both lists are reread for the current item, then the counters redrawn.
  for (nexor::db::Query* q : {&Q_ReservaPallet, &Q_ReservaCaixa}) {
    q->close();
    q->paramByName("sequencial_item_pedido").setValue(item);
    q->open();
  }
  MostraContadoresReserva();
}

void TF_DigitacaoPedidoDetalheProduto::btnReservaCaixaClick(QObject*) {
  TF_DigitacaoPedidoDetalheReservaCaixa picker(*this, this);
  // The picker loads its list before it shows modally.
  picker.Abre();
  picker.showModal();
}

void TF_DigitacaoPedidoDetalheProduto::btnReservaPalletClick(QObject*) {
  TF_DigitacaoPedidoDetalheReservaPallet picker(*this, this);
  picker.Abre();
  picker.showModal();
}

void TF_DigitacaoPedidoDetalheProduto::btnExcluiReservaCaixaClick(QObject*) {
  if (!Q_ReservaCaixa.active() || Q_ReservaCaixa.isEmpty()) return;
  if (nexor::ui::messageDlg(MSG_ExcluiCaixa, nexor::ui::MessageKind::Confirmation, nexor::ui::buttons::YesNo) !=
      nexor::ui::ModalResult::Yes)
    return;
  // Gone from the list now; from the database with the item's save.
  Q_ReservaCaixa.deleteRecord();
  MostraContadoresReserva();
}

void TF_DigitacaoPedidoDetalheProduto::btnExcluiReservaPalletClick(QObject*) {
  nexor::db::Query& q = Q_ReservaPallet;
  if (!q.active() || q.isEmpty()) return;
  if (nexor::ui::messageDlg(MSG_ExcluiPallet, nexor::ui::MessageKind::Confirmation, nexor::ui::buttons::YesNo) !=
      nexor::ui::ModalResult::Yes)
    return;
  // The reservation's rows for the other products of the pallet go with it.
  const Value id = q.fieldByName("ID_ITEM_RESERVA_PALLET").value();
  const Value pallet = q.fieldByName("ID_PALLET").value();
  // A reservation with no id is still unsaved.
  const bool pendente = id.isNull();
  q.deleteRecord();
  // The scan runs from the last row back, so deleting does not shift rows still to visit. Unsaved
  // rows match by pallet among inserted rows; saved ones match by reservation id.
  for (int r = q.rowCount() - 1; r >= 0; --r) {
    const bool mesma = pendente ? q.updateStatusAt(r) == UpdateStatus::Inserted &&
                                      q.valueAt(r, q.fieldByName("ID_PALLET")).toText() == pallet.toText()
                                : q.valueAt(r, q.fieldByName("ID_ITEM_RESERVA_PALLET")).toText() == id.toText();
    if (!mesma) continue;
    // setRecNo counts rows from 1.
    q.setRecNo(r + 1);
    q.deleteRecord();
  }
  MostraContadoresReserva();
}

void TF_DigitacaoPedidoDetalheProduto::GravaReservas() {
  // With nothing pending there is no check and no write.
  if (!ReservasPendentes()) return;
  bool novas = false;
  for (int r = 0; r < Q_ReservaCaixa.rowCount(); ++r) {
    if (Q_ReservaCaixa.updateStatusAt(r) != UpdateStatus::Inserted) continue;
    novas = true;
    // Only newly inserted boxes are checked; each must report 1 from SQL_CaixaLivre, or the save
    // is refused naming the box.
    const Value caixa = Q_ReservaCaixa.valueAt(r, Q_ReservaCaixa.fieldByName("ID_LOTE_ENTRADA"));
    // Inside the save's transaction: what is free here stays free until the commit.
    if (numero(apoio_produto::PrimeiroValor(SQL_CaixaLivre, {{"id_lote_entrada", caixa}})) != 1)
      Recusa(SubstituiTexto(MSG_CaixaIndisponivel, "%s", caixa.toText()));
  }
  for (int r = 0; r < Q_ReservaPallet.rowCount(); ++r)
    if (Q_ReservaPallet.updateStatusAt(r) == UpdateStatus::Inserted) novas = true;
  // The excess check runs only when a box or pallet was added.
  if (novas) {
    const std::string excesso =
        ValidaExcessoReserva(TotalReserva(), numero(MainTable->fieldByName("QUANTIDADE").value()));
    if (!excesso.empty()) Recusa(excesso);
  }
  // Box rows are written only after every check above has passed.
  Q_ReservaCaixa.applyUpdates();
  // After the boxes: a pallet offers what the boxes just reserved left of it.
  for (int r = 0; r < Q_ReservaPallet.rowCount(); ++r) {
    if (Q_ReservaPallet.updateStatusAt(r) != UpdateStatus::Inserted) continue;
    // Each new pallet reservation must fit in what the pallet has left of the item's product, as
    // judged by ValidaQuantidadePallet.
    const Value pallet = Q_ReservaPallet.valueAt(r, Q_ReservaPallet.fieldByName("ID_PALLET"));
    const Value livre = apoio_produto::PrimeiroValor(
        SQL_PalletLivre,
        {{"id_pallet", pallet}, {"sequencial_produto", MainTable->fieldByName("SEQUENCIAL_PRODUTO").value()}});
    const double reserva = numero(Q_ReservaPallet.valueAt(r, Q_ReservaPallet.fieldByName("QUANTIDADE_RESERVADA")));
    if (!ValidaQuantidadePallet(reserva, numero(livre)).empty())
      Recusa(SubstituiTexto(MSG_PalletIndisponivel, "%s", pallet.toText()));
  }
  Q_ReservaPallet.applyUpdates();
}

// Deletes the item's criteria, box reservations and pallet reservations at once, each with its own
// statement on the session, outside the cached lists.
void ExcluiExpedicaoItem(const nexor::db::Value& SequencialItemPedido) {
  for (const char* sql : {SQL_ExcluiCriteriosItem, SQL_ExcluiReservasCaixaItem, SQL_ExcluiReservasPalletItem}) {
    nexor::db::Query q(Data_Base());
    q.sql().setText(sql);
    q.paramByName("sequencial_item_pedido").setValue(SequencialItemPedido);
    q.execSql();
  }
}
