#include "sales/orders/list/U_DigitacaoPedidoCancelamento.h"

#include <QLayout>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "framework/U_Recusa.h"
#include "platform/db/format.h"
#include "platform/text/text.h"
#include "platform/ui/components.h"
#include "platform/ui/messages.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "sales/orders/list/U_DigitacaoPedidoCancelamentoSQL.h"
#include "services/U_CieloCheckout.h"

namespace {

std::string TextoAparado(const nexor::db::Dataset& d, const char* campo) {
  const nexor::db::Field& f = d.fieldByName(campo);
  return f.isNull() ? std::string() : nexor::text::trim(f.asString());
}

}  // namespace

TF_DigitacaoPedidoCancelamento::TF_DigitacaoPedidoCancelamento(QWidget* parent)
    : TF_Single_Form5(parent, "F_DigitacaoPedidoCancelamento"),
      Q_Motivo(Data_Base()),
      DS_Motivo(&Q_Motivo),
      Q_Pedido(Data_Base()) {
  using namespace nexor::ui;
  setWindowTitle("Motivo Cancelamento Pedido");
  Q_Motivo.setName("Q_Motivo");
  Q_Motivo.sql().setText(SQL_Motivo);
  Q_Pedido.setName("Q_Pedido");
  Q_Pedido.sql().setText(SQL_PedidoCancelamento);
  btnConfirmar = speedButton(ToolBar1, "btnConfirmar", "&Confirmar", "Confirmar o Cancelamento");
  ToolBar1->layout()->removeWidget(B_Sair);
  ToolBar1->layout()->addWidget(B_Sair);
  B_Sair->setToolTip("Fechar tela");
  // The reason list keeps a margin from the window's edges.
  QFrame* corpo = panel(this, "pnlMotivo", Qt::Vertical);
  corpo->layout()->setContentsMargins(10, 8, 10, 12);
  corpo->layout()->setSpacing(4);
  label(corpo, "Label1", "Motivo");
  cmbMotivo = new DbLookupComboBox(corpo, "cmbMotivo");
  place(cmbMotivo, "cmbMotivo");
  cmbMotivo->setMinimumWidth(320);
  cmbMotivo->setListSource(&DS_Motivo, "SEQUENCIAL_MOTIVO_CANCELAMENTO", "DESCRICAO");
  btnConfirmar->onClick = [this](QObject* s) { btnConfirmarClick(s); };
  onShow = [this](QObject* s) { FormShow(s); };
}

void TF_DigitacaoPedidoCancelamento::FormShow(QObject*) {
  Cancelado = false;
  Q_Motivo.close();
  Q_Motivo.open();
  cmbMotivo->reloadList();
  cmbMotivo->setKeyValue(nexor::db::Value(0));
}

bool TF_DigitacaoPedidoCancelamento::CartaoSemIntegracao() {
  const nexor::db::Field& api = Q_Pedido.fieldByName("TIPO_INTEGRACAO_API");
  return TextoAparado(Q_Pedido, "TIPO") == "CT" && (api.isNull() || api.asFloat() != 1);
}

void TF_DigitacaoPedidoCancelamento::btnConfirmarClick(QObject*) {
  const nexor::db::Value motivo = cmbMotivo->keyValue();
  if (motivo.isNull() || motivo.toFloat() == 0) Recusa(MSG_InformeMotivoCancelamento);
  const std::string numero = nexor::db::formatFloat("0", pedido);
  AbrePedido(numero);
  // Cancelling such an order would leave a payment nobody can void from here: say so, do nothing.
  if (!Q_Pedido.isEmpty() && CartaoSemIntegracao()) {
    nexor::ui::messageDlg(MSG_EspecieSemIntegracao, nexor::ui::MessageKind::Warning, nexor::ui::buttons::Ok);
    close();
    return;
  }
  if (!Q_Pedido.isEmpty() && !ConsultaPagamentoCartao(numero)) return;
  // The order is cancelled and committed before the card is touched: the card is refunded only
  // for an order that is cancelled for sure, and a failing cancel leaves the payment as it was.
  nexor::db::Query bloco(Data_Base());
  bloco.sql().setText(SQL_CancelarPedido);
  bloco.paramByName("sequencial_pedido").setAsFloat(pedido);
  bloco.paramByName("data").setAsDateTime(DataServidor());
  bloco.paramByName("sequencial_motivo").setAsFloat(motivo.toFloat());
  bloco.execSql();
  Cancelado = true;
  const std::string falha = Q_Pedido.isEmpty() ? std::string() : CancelaPagamentoCartao(numero);
  if (!falha.empty()) nexor::ui::messageDlg(falha, nexor::ui::MessageKind::Error, nexor::ui::buttons::Ok);
  close();
}

void TF_DigitacaoPedidoCancelamento::AbrePedido(const std::string& Pedido) {
  Q_Pedido.close();
  Q_Pedido.paramByName("SEQUENCIAL_PEDIDO").setAsString(Pedido);
  Q_Pedido.open();
}

bool TF_DigitacaoPedidoCancelamento::ConsultaPagamentoCartao(const std::string& Pedido) {
  if (TextoAparado(Q_Pedido, "TIPO") != "CT" || TextoAparado(Q_Pedido, "ID_LINK").empty() ||
      !TextoAparado(Q_Pedido, "ORDER_NUMBER_LINK").empty())
    return true;
  std::string json;
  const std::string r = TCieloCheckout().ConsultarPagamentoIDLink(Pedido, json);
  // Without the answer nobody knows whether the card was charged: the order is not cancelled.
  if (r != "OK") {
    nexor::ui::messageDlg("Erro cancelamento Cielo (ConsultarPagamentoIDLink) \r" + r, nexor::ui::MessageKind::Error,
                          nexor::ui::buttons::Ok);
    return false;
  }
  // The answer's handler records a finished payment; an order number it left unrecorded is kept
  // too, since the void goes by it.
  const std::string orderNumber = nexor::text::trim(TCieloCheckout::getCamposJsonString(json, "orderNumber"));
  if (!orderNumber.empty()) {
    nexor::db::Query grava(Data_Base());
    grava.sql().setText(SQL_GravaOrderNumber);
    grava.paramByName("ORDER_NUMBER_LINK").setAsString(orderNumber);
    grava.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(pedido);
    grava.execSql();
  }
  AbrePedido(Pedido);
  return true;
}

std::string TF_DigitacaoPedidoCancelamento::CancelaPagamentoCartao(const std::string& Pedido) {
  if (TextoAparado(Q_Pedido, "TIPO") != "CT") return {};
  // No link was ever created: nothing was charged through it.
  if (TextoAparado(Q_Pedido, "ID_LINK").empty()) return {};
  std::string json;
  // A card already voided ("C") has nothing left to void: only its link goes.
  if (!TextoAparado(Q_Pedido, "ORDER_NUMBER_LINK").empty() && TextoAparado(Q_Pedido, "CARTAO_SITUACAO") != "C") {
    const std::string r = TCieloCheckout().CancelarTransacao(Pedido, json);
    // The link stays: the charge it holds is still there to be voided.
    if (r != "OK") return "Erro cancelamento Cielo (CancelarTransacao) \r" + r + MSG_EstornoPendente;
  }
  const std::string r = TCieloCheckout().ExcluirLinkPagamento(Pedido, json);
  if (r != "OK") return "Erro cancelamento Cielo(ExcluirLinkPagamento) \r" + r + MSG_LinkNaoExcluido;
  return {};
}

void InstalaCancelamentoPedido() {
  DefineCancelamentoPedido([](TF_DigitacaoPedido&, double SequencialPedido) {
    TF_DigitacaoPedidoCancelamento dialogo;
    dialogo.pedido = SequencialPedido;
    dialogo.showModal();
  });
}
