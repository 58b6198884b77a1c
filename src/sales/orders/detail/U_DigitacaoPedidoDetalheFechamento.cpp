// The order detail's toolbar save, save-and-new and exit, and the close and reopen of the order:
// the checks, the payment link, the database's validation block that closes the order and builds
// its store distribution, the reopen that undoes it, and the captions and states after each.
//
// Each close and reopen is all or nothing in the database: the blocks commit only their own end,
// and what goes with them (the expected quantity of a mix order, the revalidation flag of a reopen)
// is written in the same transaction. Afterwards the header in memory takes what the blocks stored,
// so that no later save writes an older value over them.

#include <exception>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "framework/C_TransacaoGravacao.h"
#include "framework/U_Recusa.h"
#include "platform/db/error.h"
#include "platform/ui/components.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheFechamentoRegras.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheFechamentoSQL.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheSituacao.h"
#include "sales/orders/list/U_DigitacaoPedido.h"

using nexor::db::DatasetState;
using nexor::db::Value;

namespace {

// A flag of the form held for the length of one action.
struct TMarca {
  bool& marca;
  explicit TMarca(bool& m) : marca(m) { marca = true; }
  ~TMarca() { marca = false; }
  TMarca(const TMarca&) = delete;
  TMarca& operator=(const TMarca&) = delete;
};

// The stored order's close state, read for the order's key.
std::unique_ptr<nexor::db::Query> SituacaoGravada(const Value& Pedido) {
  auto q = std::make_unique<nexor::db::Query>(Data_Base());
  q->sql().setText(SQL_SituacaoGravadaPedido);
  q->paramByName("SEQUENCIAL_PEDIDO").setValue(Pedido);
  q->open();
  return q;
}

void Executa(const char* Sql, const char* Parametro, const Value& Pedido) {
  nexor::db::Query q(Data_Base());
  q.sql().setText(Sql);
  q.paramByName(Parametro).setValue(Pedido);
  q.execSql();
}

void MostraRecusa(const TMensagemFechamento& m) { Recusa(m.Texto, m.Tipo); }

}  // namespace

void TF_DigitacaoPedidoDetalhe::CriaFechamento() {
  fechaPedido = [this] { executaFechamento(); };
  reabrePedido = [this] { executaReabertura(); };
}

// --- toolbar -------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::B_GravaClick(QObject*) {
  TMarca gravando(GravandoPedido);
  PostaDistribuicaoRede();
  ExecutaOnExit();
  ValidaPedidoMinimo();
  validaPedidoCliente();
  ValidaFecharAutomatico();
  if (perguntaFechamento()) {
    fechaPedido();
    avisaDistribuicaoFechada();
  }
  // The checks above may have saved already; a save with nothing to write is not run again.
  if (CabecalhoEditando() && CabecalhoComAlteracoes()) Grava();
  TF_DetailGrid5::B_SairClick(this);
}

void TF_DigitacaoPedidoDetalhe::B_NovoClick(QObject* Sender) {
  for (QWidget* w : {static_cast<QWidget*>(DBEdit1), static_cast<QWidget*>(b_representante),
                     static_cast<QWidget*>(DBEdit4), static_cast<QWidget*>(B_Cliente)})
    w->setEnabled(true);
  auto* lista = dynamic_cast<TF_DigitacaoPedido*>(parentWidget());
  {
    TMarca gravando(GravandoPedido);
    ValidaPedidoMinimo();
    validaPedidoCliente();
    if (lista) lista->altera = false;
    QWidget* foco = vFiltro_digitacao_pedido == "R" ? static_cast<QWidget*>(DBEdit1) : dbEquipeVenda;
    if (foco->isEnabled() && foco->isVisible()) nexor::ui::runGuarded([&] { setActiveControl(foco); });
    realiza_consulta = !Q_Item_Pedido_.active() || Q_Item_Pedido_.isEmpty();
    atualizaControlesMixProduto();
    ValidaFecharAutomatico();
    if (perguntaFechamento()) {
      fechaPedido();
      avisaDistribuicaoFechada();
    }
    PostaDistribuicaoRede();
    TF_DetailGrid5::B_NovoClick(Sender);
  }
  realiza_consulta = true;
  if (lista) {
    lista->novo = true;
    lista->altera = false;
  }
  vExecutouAtualizacaoLimiteCredCliente = false;
}

void TF_DigitacaoPedidoDetalhe::B_SairClick(QObject* Sender) {
  GravandoPedido = false;
  sair = true;
  TF_DetailGrid5::B_SairClick(Sender);
}

bool TF_DigitacaoPedidoDetalhe::perguntaFechamento() {
  // Only while the close button could close the order; and the stored order decides, not the
  // header in memory, which may not know yet that the order went onto a manifest or was closed.
  if (!fechaPedido || B_FecharPedido->text() != "&Fechar" || !nexor::ui::enabledFlag(B_FecharPedido)) return false;
  if (!Cabecalho("SEQUENCIAL_ROMANEIO").isNull()) return false;
  const auto gravado = SituacaoGravada(Cabecalho("SEQUENCIAL_PEDIDO"));
  if (!gravado->isEmpty() &&
      (numero(campo(*gravado, "FECHADO")) == 1 || !campo(*gravado, "SEQUENCIAL_ROMANEIO").isNull()))
    return false;
  return nexor::ui::messageDlg(MSG_FecharPedido, nexor::ui::MessageKind::Confirmation, nexor::ui::buttons::YesNo) ==
         nexor::ui::ModalResult::Yes;
}

// --- the close button ------------------------------------------------------------------------------

// Said on every road that closes the order: the "Fechar o pedido?" of a save as well as the button.
void TF_DigitacaoPedidoDetalhe::avisaDistribuicaoFechada() {
  if (numero(Cabecalho("FECHADO")) != 1 || numero(Cabecalho("DISTRIBUICAO_REDE")) != 1) return;
  if (const auto aviso = AvisoDistribuicaoFechada(BuscaSituacao(Cabecalho("SEQUENCIAL_PEDIDO")).SITUACAO_PED.toText()))
    nexor::ui::messageDlg(aviso->Texto, aviso->Tipo, nexor::ui::buttons::Ok);
}

void TF_DigitacaoPedidoDetalhe::B_FecharPedidoClick(QObject* Sender) {
  bool fechouPeloBotao = false;
  if (B_FecharPedido->text() != "&Fechar") {
    if (!reabrePedido) return;
    reabrePedido();
  } else {
    if (!fechaPedido) return;
    if (numero(Cabecalho("DISTRIBUICAO_REDE")) == 1) PostaDistribuicaoRede();
    {
      TMarca fechando(FechandoPedido);
      ValidaPedidoMinimo();
      fechaPedido();
    }
    fechouPeloBotao = numero(Cabecalho("FECHADO")) == 1 && Sender == B_FecharPedido;
    if (fechouPeloBotao) avisaDistribuicaoFechada();
  }
  atualizaControlesMixProduto();
  Q_Item_PedidoAfterScroll(Q_Item_Pedido_);
  atualizaSituacao();
  // An order the status left open, not derived, has the whole form enabled: that includes the item
  // buttons and the price release, which the closed order had taken before its lock and the lock
  // gave back as it found them. The items' after-scroll then takes away what the order forbids.
  const bool formularioLivre = !formularioTravado_ && Cabecalho("SEQUENCIAL_PEDIDO_ORIGEM").isNull();
  if (formularioLivre)
    for (QWidget* w : std::initializer_list<QWidget*>{B_Adiciona, B_Altera, B_Exclui, btnListaCortesProdutos,
                                                      btnCortarProdutoPedido})
      w->setEnabled(true);
  btnLiberarPrecoVenda->setEnabled(formularioLivre && B_FecharPedido->text() == "&Fechar");
  Q_Item_PedidoAfterScroll(Q_Item_Pedido_);
  atualizaAlterarPedido();
  dblkModalidadeFreteCloseUp(dblkModalidadeFrete);
  // The user closed the order: the detail's work is done.
  if (fechouPeloBotao) close();
}

// --- closing ---------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::executaFechamento() {
  PostaDistribuicaoRede();
  if (!MainTable || !MainTable->active() || MainTable->isEmpty()) return;
  // The sequence runs on a header being edited: one only shown is put into editing rather than
  // left with a caption that tells nothing of the database.
  if (!CabecalhoEditando()) MainTable->edit();
  {
    // An order closed already (by the manifest, on another screen) is only shown as it is: closing
    // it again would ask the acquirer for a second link.
    const auto gravado = SituacaoGravada(Cabecalho("SEQUENCIAL_PEDIDO"));
    if (!gravado->isEmpty() && numero(campo(*gravado, "FECHADO")) == 1) {
      sincronizaSituacaoGravada(*gravado);
      B_FecharPedido->setText("&Reabrir");
      atualizaPrecoMinimoGrid();
      exibeMensagem = false;
      return;
    }
  }
  if (!CheckBox1->isChecked() && !Cabecalho("DATA_ENTREGA").isNull()) MainTable->fieldByName("DATA_ENTREGA").clear();
  Grava();
  MainTable->edit();

  const bool mix = Contexto.vExibirQtdeNegociadaMixProduto;
  TDadosFechamento d;
  d.RemessaVisivel = PageControl1->pageVisible(tabRemessaContaOrdem);
  d.CodigoClienteRemessa = numero(Cabecalho("CODIGO_CLIENTE_REMESSA"));
  if (!Q_Item_Pedido_.active() || Q_Item_Pedido_.isEmpty()) ReabreItens();
  d.Itens = Q_Item_Pedido_.active() ? Q_Item_Pedido_.recordCount() : 0;
  d.MixNegociado = mix;
  if (mix && d.Itens > 0) {
    edtQuantidadePrevistaExit(edtQuantidadePrevista);
    d.TotalQuantidadeItem = numero(Q_Item_Pedido_.fieldByName("TOTAL_QUANTIDADE_ITEM").value());
  }
  d.QuantidadePrevista = numero(Cabecalho("QUANTIDADE_PREVISTA"));
  if (const auto recusa = RecusaFechamento(d)) MostraRecusa(*recusa);

  const Value pedido = Cabecalho("SEQUENCIAL_PEDIDO");
  // The database's refusal comes before the acquirer is asked for a link that would then be left
  // over; the block validates again when it closes.
  Executa(SQL_ValidaPedido, "SEQUENCIAL_PEDIDO", pedido);
  GeraSuperLinkCartao();
  if (!CabecalhoEditando()) MainTable->edit();
  {
    TTransacaoGravacao transacao(*Data_Base());
    if (mix) {
      nexor::db::Query q(Data_Base());
      q.sql().setText(SQL_QuantidadePrevistaFechamento);
      q.paramByName("QUANTIDADE_PREVISTA").setValue(Value(QuantidadePrevistaFechada(d.TotalQuantidadeItem)));
      q.paramByName("SEQUENCIAL_PEDIDO").setValue(pedido);
      q.execSql();
    }
    // Its COMMIT ends the transaction with the expected quantity in it; a failure rolls both back.
    Executa(SQL_FechaPedido, "SEQUENCIAL_PEDIDO", pedido);
    transacao.Confirma();
  }
  sincronizaSituacaoGravada(*SituacaoGravada(pedido));
  if (mix)
    if (nexor::db::Field* restante = MainTable->findField("RESTANTE_MIX_PRODUTO")) restante->setValue(Value(0));
  btnCalcular->setEnabled(false);
  B_FecharPedido->setText("&Reabrir");
  atualizaPrecoMinimoGrid();
  exibeMensagem = false;
}

void TF_DigitacaoPedidoDetalhe::sincronizaSituacaoGravada(const nexor::db::Query& Gravado) {
  if (Gravado.isEmpty() || !CabecalhoEditando()) return;
  for (const char* c : {"FECHADO", "REVALIDAR_PEDIDO", "SITUACAO", "DATA_CANCELAMENTO",
                        "SEQUENCIAL_MOTIVO_CANCELAMENTO", "QUANTIDADE_PREVISTA", "SEQUENCIAL_ROMANEIO"}) {
    nexor::db::Field* f = MainTable->findField(c);
    if (!f) continue;
    const Value v = Gravado.fieldByName(c).value();
    if (f->asString() != f->asStringOf(v)) f->setValue(v);
  }
}

// --- reopening -------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::executaReabertura() {
  if (!MainTable || !MainTable->active() || MainTable->isEmpty()) return;
  if (!CabecalhoEditando()) MainTable->edit();
  const Value pedido = Cabecalho("SEQUENCIAL_PEDIDO");
  const auto gravado = SituacaoGravada(pedido);

  TDadosReabertura d;
  {
    nexor::db::Query q(Data_Base());
    q.sql().setText(SQL_PermiteReabrirPedido);
    q.open();
    d.PermiteReabrir = q.isEmpty() ? 0 : numero(q.field(0).value());
  }
  Q_EspecieCobranca.close();
  Q_EspecieCobranca.paramByName("ID_ESPECIE_COBRANCA").setValue(Cabecalho("ID_ESPECIE_COBRANCA"));
  Q_EspecieCobranca.open();
  d.TipoEspecie = Q_EspecieCobranca.isEmpty() ? std::string() : Q_EspecieCobranca.fieldByName("TIPO").asString();
  // The checkout's answers write the card status to the stored order, not to this header.
  d.CartaoSituacao = gravado->isEmpty() ? std::string() : campo(*gravado, "CARTAO_SITUACAO").toText();
  {
    nexor::db::Query q(Data_Base());
    q.sql().setText(SQL_TransferenciaPedido);
    q.paramByName("sequencial_pedido").setValue(pedido);
    q.open();
    d.Transferencia = !q.isEmpty();
  }
  d.NumeroPedido = Cabecalho("NUMERO_PEDIDO").toText();
  {
    nexor::db::Query q(Data_Base());
    q.sql().setText(SQL_RomaneioPedido);
    q.paramByName("sequencial_pedido").setValue(pedido);
    q.open();
    d.PlacaVeiculo = !q.isEmpty() && !vazio(q.field(0).value());
    d.NumeroLacre = !q.isEmpty() && !vazio(q.field(1).value());
  }
  if (const auto recusa = RecusaReabertura(d)) MostraRecusa(*recusa);

  if (possuiPedidosDistribuicao()) {
    Executa(SQL_ReabrePedidoDistribuicao, "SEQUENCIAL_PEDIDO", pedido);
  } else {
    // The flag and the reopen go together: an order reopened is always one to validate again.
    TTransacaoGravacao transacao(*Data_Base());
    Executa(SQL_RevalidarPedido, "PEDIDO", pedido);
    Executa(SQL_ReabrePedido, "SEQUENCIAL_PEDIDO", pedido);
    transacao.Confirma();
  }
  sincronizaSituacaoGravada(*SituacaoGravada(pedido));
  btnCalcular->setEnabled(false);
  B_FecharPedido->setText("&Fechar");
  exibeMensagem = true;
}

bool TF_DigitacaoPedidoDetalhe::possuiPedidosDistribuicao() {
  if (!Cabecalho("SEQUENCIAL_PEDIDO_ORIGEM").isNull() || numero(Cabecalho("DISTRIBUICAO_REDE")) != 1) return false;
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_PedidosDistribuicao);
  q.paramByName("SEQUENCIAL_PEDIDO").setValue(Cabecalho("SEQUENCIAL_PEDIDO"));
  q.open();
  return !q.isEmpty();
}

void TF_DigitacaoPedidoDetalhe::atualizaAlterarPedido() {
  TDadosAlteracao d;
  d.Derivado = !Cabecalho("SEQUENCIAL_PEDIDO_ORIGEM").isNull();
  d.Fechado = numero(Cabecalho("FECHADO"));
  d.SituacaoPed = Cabecalho("SITUACAO_PED").toText();
  d.PedidoRefaturado = numero(Cabecalho("PEDIDO_REFATURADO"));
  d.CondicaoPedido = Cabecalho("CONDICAO_PEDIDO").toText();
  // Read only where it decides.
  d.PossuiPedidosDistribuicao = d.CondicaoPedido == "CANCELADO" && possuiPedidosDistribuicao();
  d.origem = Contexto.origem;
  d.LacreNulo = Cabecalho("NUMERO_LACRE").isNull();
  alterarPedido = PodeAlterarPedido(d);
}

// --- what closing the form asks about --------------------------------------------------------------

bool TF_DigitacaoPedidoDetalhe::CabecalhoComAlteracoes() {
  if (!MainTable || !MainTable->active()) return false;
  // What a control holds but has not written yet counts as the user sees it.
  for (QWidget* w : findChildren<QWidget*>())
    if (auto* b = dynamic_cast<nexor::ui::FieldBinding*>(w)) b->updateRecord();
  if (MainTable->updatesPending() || (Q_Item_Pedido_.active() && Q_Item_Pedido_.updatesPending())) return true;
  if (nexor::db::Query* obs = Contexto.Q_Observacoes;
      obs && obs->state() == DatasetState::Edit && RegistroAlterado(obs))
    return true;
  if (MainTable->state() == DatasetState::Insert) return RegistroAlterado(MainTable);
  if (MainTable->state() != DatasetState::Edit) return false;
  std::unique_ptr<nexor::db::Query> gravado;
  for (int i = 0; i < MainTable->fieldCount(); ++i) {
    const nexor::db::Field& f = MainTable->field(i);
    if (f.kind() != nexor::db::FieldKind::Data || f.asString() == f.asStringOf(f.oldValue())) continue;
    if (ColunaCalculadaCabecalho(f.fieldName())) continue;
    // A column the order stores is a change only while it differs from what is stored: the close
    // and reopen blocks wrote some of them themselves.
    if (!gravado) {
      gravado = std::make_unique<nexor::db::Query>(Data_Base());
      gravado->sql().setText(SQL_PedidoGravado);
      gravado->paramByName("SEQUENCIAL_PEDIDO").setValue(Cabecalho("SEQUENCIAL_PEDIDO"));
      gravado->open();
    }
    const nexor::db::Field* g = gravado->isEmpty() ? nullptr : gravado->findField(f.fieldName());
    if (!g || f.asString() != f.asStringOf(g->value())) return true;
  }
  return false;
}
