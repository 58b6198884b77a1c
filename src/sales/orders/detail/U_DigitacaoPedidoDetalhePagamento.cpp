/*
 * Drives the order's card-payment link through the checkout client and keeps the header's payment
 * status in step with the stored order. Each link operation first reopens the header's charging
 * species with Q_EspecieCobranca, whose database and SQL CriaPagamento sets, so CriaPagamento must
 * run before any of them. The operation then reads the link columns from the stored order row
 * rather than the edited record, and makes one checkout call. Last, AtualizaSituacaoPagamento
 * copies the stored status back into the header. OperacaoLinkFechamento and
 * DescricaoCartaoSituacao are pure decisions over the values these methods feed them.
 */
#include "sales/orders/detail/U_DigitacaoPedidoDetalhePagamento.h"

#include <exception>
#include <memory>
#include <string>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "platform/db/error.h"
#include "platform/text/text.h"
#include "platform/ui/components.h"
#include "platform/ui/wait_cursor.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhePagamentoSQL.h"
#include "sales/orders/payment/U_HistoricoTransacaoPagamento.h"
#include "services/U_CieloCheckout.h"

using nexor::db::Value;

namespace {

// Null becomes an empty string, so comparisons with "CT", "P" or "" need no null check; other
// values are trimmed text.
std::string textoPagamento(const Value& v) { return v.isNull() ? std::string() : nexor::text::trim(v.toText()); }

// The charging species of the header: whether it is a card and handled by this checkout.
struct TEspeciePagamento {
  std::string Tipo;
  // Stays 0 when no species row is found.
  double TipoIntegracao = 0;
};
// The query is closed before the new parameter is set, so that reopening runs it with that value.
// An empty result gives an empty Tipo, which each caller treats as not a card and so does nothing.
TEspeciePagamento AbreEspeciePagamento(nexor::db::Query& Q_EspecieCobranca, const Value& Especie) {
  Q_EspecieCobranca.close();
  Q_EspecieCobranca.paramByName("ID_ESPECIE_COBRANCA").setValue(Especie);
  Q_EspecieCobranca.open();
  if (Q_EspecieCobranca.isEmpty()) return {};
  return {textoPagamento(Q_EspecieCobranca.fieldByName("TIPO").value()),
          numero(Q_EspecieCobranca.fieldByName("TIPO_INTEGRACAO_API").value())};
}

// Looks up one column of NEXOR_VEN.PEDIDO for the given order number through BuscaValor, so the
// value is the stored one, not the form's.
Value CampoPedidoPagamento(const char* Campo, const Value& Pedido) {
  return BuscaValor("NEXOR_VEN.PEDIDO", Campo, "SEQUENCIAL_PEDIDO", "", Pedido);
}

// One checkout operation for the order, on a client of its own; a result other than "OK" and any
// failure become the error the detail raises. The acquirer answers on the UI thread: the user
// sees the wait cursor meanwhile.
void ChamaCheckoutPagamento(std::string (TCieloCheckout::*Operacao)(const std::string&, std::string&),
                            const Value& Pedido) {
  nexor::ui::WaitCursor cursor;
  std::string resultado;
  try {
    TCieloCheckout checkout;
    std::string retorno;
    // The order number goes out as an integer string, e.g. 1234.0 becomes "1234"; retorno is
    // discarded and only the returned string decides success.
    resultado = (checkout.*Operacao)(std::to_string(static_cast<long long>(numero(Pedido))), retorno);
  } catch (const std::exception& e) {
    // An exception's text becomes the result, so it reaches the user in the same message as a
    // refused operation.
    resultado = e.what();
  }
  // Anything but exactly "OK", an empty result included, raises.
  if (resultado != "OK") throw nexor::db::Error(0, MSG_ErroComunicarCielo + resultado);
}

}  // namespace

std::string DescricaoCartaoSituacao(const std::string& CartaoSituacao) {
  if (CartaoSituacao == "P") return "Aguardando Aprovação Financeira";
  if (CartaoSituacao == "A") return "Financeiro Aprovado";
  if (CartaoSituacao == "R") return "Financeiro Reprovado";
  if (CartaoSituacao == "C") return "Aprovação Cancelado";
  return {};
}

// E.g. ("CT", 1, "P", "L7") gives Atualiza; ("CT", 1, "P", "") gives Cria, since a pending status
// without a link id has nothing to update; ("CT", 1, "R", "L7") gives Cria; ("BO", 1, "", "")
// gives Nenhuma.
TOperacaoLink OperacaoLinkFechamento(const std::string& Tipo, double TipoIntegracao, const std::string& CartaoSituacao,
                                     const std::string& IdLink) {
  if (Tipo != "CT" || TipoIntegracao != 1) return TOperacaoLink::Nenhuma;
  if (CartaoSituacao == "A") return TOperacaoLink::Nenhuma;
  if (CartaoSituacao == "P" && !IdLink.empty()) return TOperacaoLink::Atualiza;
  return TOperacaoLink::Cria;
}

// The status edit is read-only and takes no focus; the button beside it opens the transaction
// history.
void TF_DigitacaoPedidoDetalhe::CriaPagamento() {
  using namespace nexor::ui;
  Q_EspecieCobranca.setDatabase(Data_Base());
  Q_EspecieCobranca.setName("Q_EspecieCobranca");
  Q_EspecieCobranca.sql().setText(SQL_EspecieCobrancaIntegracao);
  lblSituacaoPagamento = label(pnlSituacaoPagamento, "lblSituacaoPagamento", "Situação Pagamento");
  DBSituacaoPagamento = make<DbEdit>(pnlSituacaoPagamento, "DBSituacaoPagamento");
  DBSituacaoPagamento->setDataSource(Contexto.DS_MainTable);
  DBSituacaoPagamento->setDataField("DESCRICAO_CARTAO_SITUACAO");
  DBSituacaoPagamento->setReadOnly(true);
  DBSituacaoPagamento->setFocusPolicy(Qt::NoFocus);
  btnSituacaoPagamento = speedButton(pnlSituacaoPagamento, "btnSituacaoPagamento", "...", HintSituacaoPagamento);
  btnSituacaoPagamento->onClick = [this](QObject* s) { btnSituacaoPagamentoClick(s); };
}

void TF_DigitacaoPedidoDetalhe::AtualizaSituacaoPagamento() {
  // Outside editing, the header is left untouched.
  if (!CabecalhoEditando()) return;
  const Value situacao = CampoPedidoPagamento("CARTAO_SITUACAO", Cabecalho("SEQUENCIAL_PEDIDO"));
  // findField lets a main table that lacks these columns skip them instead of failing.
  if (nexor::db::Field* f = MainTable->findField("CARTAO_SITUACAO")) f->setValue(situacao);
  if (nexor::db::Field* f = MainTable->findField("DESCRICAO_CARTAO_SITUACAO"))
    f->setValue(Value(DescricaoCartaoSituacao(textoPagamento(situacao))));
}

bool TF_DigitacaoPedidoDetalhe::GeraSuperLinkCartao() {
  // The checkout reads the stored order on its own connection.
  if (CabecalhoEditando() && CabecalhoComAlteracoes()) {
    // Calling edit() after saving leaves the header editable, so AtualizaSituacaoPagamento at the
    // end can still write the status.
    Grava();
    MainTable->edit();
  }
  const TEspeciePagamento especie = AbreEspeciePagamento(Q_EspecieCobranca, Cabecalho("ID_ESPECIE_COBRANCA"));
  const Value pedido = Cabecalho("SEQUENCIAL_PEDIDO");
  // What the acquirer knows of the order is in the stored row, which the checkout writes.
  const TOperacaoLink operacao = OperacaoLinkFechamento(especie.Tipo, especie.TipoIntegracao,
                                                        textoPagamento(CampoPedidoPagamento("CARTAO_SITUACAO", pedido)),
                                                        textoPagamento(CampoPedidoPagamento("ID_LINK", pedido)));
  // False tells the caller that no link was touched.
  if (operacao == TOperacaoLink::Nenhuma) return false;
  ChamaCheckoutPagamento(operacao == TOperacaoLink::Atualiza ? &TCieloCheckout::AtualizarLinkPagamento
                                                             : &TCieloCheckout::CriarLinkPagamento,
                         pedido);
  AtualizaSituacaoPagamento();
  return true;
}

bool TF_DigitacaoPedidoDetalhe::ExcluiSuperLinkCartao() {
  const TEspeciePagamento especie = AbreEspeciePagamento(Q_EspecieCobranca, Cabecalho("ID_ESPECIE_COBRANCA"));
  if (especie.Tipo != "CT") return false;
  const Value pedido = Cabecalho("SEQUENCIAL_PEDIDO");
  // Checked before the integration type: once ORDER_NUMBER_LINK is stored, a card species of any
  // integration raises this error instead of returning false.
  if (!vazio(CampoPedidoPagamento("ORDER_NUMBER_LINK", pedido))) throw nexor::db::Error(0, MSG_PreAutorizacaoEnviada);
  if (especie.TipoIntegracao != 1) return false;
  ChamaCheckoutPagamento(&TCieloCheckout::ExcluirLinkPagamento, pedido);
  AtualizaSituacaoPagamento();
  return false;
}

bool TF_DigitacaoPedidoDetalhe::ConsultaSuperLinkCartao() {
  const TEspeciePagamento especie = AbreEspeciePagamento(Q_EspecieCobranca, Cabecalho("ID_ESPECIE_COBRANCA"));
  const Value pedido = Cabecalho("SEQUENCIAL_PEDIDO");
  // Without a stored link id there is nothing to query.
  if (especie.Tipo != "CT" || especie.TipoIntegracao != 1 || vazio(CampoPedidoPagamento("ID_LINK", pedido)))
    return false;
  ChamaCheckoutPagamento(&TCieloCheckout::ConsultarPagamentoIDLink, pedido);
  AtualizaSituacaoPagamento();
  return true;
}

void TF_DigitacaoPedidoDetalhe::btnSituacaoPagamentoClick(QObject*) {
  // The dialog is owned by the unique_ptr and destroyed when this method returns, after showModal.
  auto historico = std::make_unique<TF_HistoricoTransacaoPagamento>(this);
  historico->SetSequencialPedido(numero(Cabecalho("SEQUENCIAL_PEDIDO")));
  historico->showModal();
}
