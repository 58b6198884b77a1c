// The order detail's cut buttons (the cut dialog and the list of cuts) and its credit-limit
// request button.

#include "core/U_DataModule_Library.h"
#include "framework/U_Recusa.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/credit/U_Solicita_Alteracao_Limite_Credito.h"
#include "sales/orders/credit/U_Solicita_Alteracao_Limite_CreditoRegras.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoSQL.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCortesSQL.h"
#include "sales/orders/items/U_DigitacaoPedidoCorteProduto.h"
#include "sales/orders/items/U_DigitacaoPedidoListaCortesProdutos.h"

using nexor::db::Value;

namespace {

const char* const MSG_ProdutoEmExpedicao1 = "ATENÇÃO: O produto ";
const char* const MSG_ProdutoEmExpedicao2 =
    " encontra-se em expedição! Não será possível realizar o corte de produtos.";

// The detail's three limit checks with the value to add. A detail built without them (no credit
// figures of its own) lets the recovery through, as it lets its header's save through.
template <class D>
bool ultrapassouCredito(D& d, double v) {
  if constexpr (requires { d.UltrapassouLimiteCredito(v, true); })
    return d.UltrapassouLimiteCredito(v, true);
  else
    return false;
}
template <class D>
bool ultrapassouPedido(D& d, double v) {
  if constexpr (requires { d.UltrapassouLimitePedido(v); })
    return d.UltrapassouLimitePedido(v);
  else
    return false;
}
template <class D>
bool ultrapassouDia(D& d, double v) {
  if constexpr (requires { d.UltrapassouLimiteDia(v); })
    return d.UltrapassouLimiteDia(v);
  else
    return false;
}

// The detail's credit checks as the recovery of cuts calls them; the customer is read again for
// the header's entity.
class TCreditoCortesDetalhe : public ICreditoCortes {
 public:
  explicit TCreditoCortesDetalhe(TF_DigitacaoPedidoDetalhe& Detalhe) : detalhe_(Detalhe) {}
  std::string TipoLimitePedido() override {
    nexor::db::Query* cabecalho = detalhe_.MainTable;
    auto cliente =
        AbreConsulta(SQL_Q_Cliente, {{"CODIGO_EMPRESA", cabecalho->fieldByName("CODIGO_EMPRESA").value()},
                                     {"CODIGO_ENTIDADE", cabecalho->fieldByName("CODIGO_ENTIDADE_CLIENTE").value()}});
    return cliente->isEmpty() ? std::string() : Texto(*cliente, "TIPO_LIMITE_PEDIDO");
  }
  bool UltrapassouLimiteCredito(double ValorPendente, bool) override {
    return ultrapassouCredito(detalhe_, ValorPendente);
  }
  bool UltrapassouLimitePedido(double ValorPendente) override { return ultrapassouPedido(detalhe_, ValorPendente); }
  bool UltrapassouLimiteDia(double ValorPendente) override { return ultrapassouDia(detalhe_, ValorPendente); }

 private:
  TF_DigitacaoPedidoDetalhe& detalhe_;
};

}  // namespace

void TF_DigitacaoPedidoDetalhe::LigaCortesCredito() {
  btnListaCortesProdutos->onClick = [this](QObject* s) { btnListaCortesProdutosClick(s); };
  btnCortarProdutoPedido->onClick = [this](QObject* s) { btnCortarProdutoPedidoClick(s); };
  B_SolicitaCredito->onClick = [this](QObject* s) { B_SolicitaCreditoClick(s); };
}

bool TF_DigitacaoPedidoDetalhe::verificaItemEmExpedicao(const std::string&, const Value& Item) {
  auto q = AbreConsulta(SQL_ItemEmExpedicao, {{"sequencial_item_pedido", Item}});
  if (q->isEmpty() || numero(campo(*q, "TEM_ITEM_LOTE")) <= 0) return true;
  nexor::ui::messageDlg(MSG_ProdutoEmExpedicao1 + ::Texto(*q, "DESCRICAO") + MSG_ProdutoEmExpedicao2,
                        nexor::ui::MessageKind::Information, nexor::ui::buttons::Ok);
  return false;
}

void TF_DigitacaoPedidoDetalhe::btnListaCortesProdutosClick(QObject*) {
  if (!btnListaCortesProdutos->isEnabled() || !MainTable) return;
  struct Reabre {
    TF_DigitacaoPedidoDetalhe& d;
    ~Reabre() {
      nexor::ui::runGuarded([&] { d.ReabreItens(); });
    }
  } reabre{*this};
  TCreditoCortesDetalhe credito(*this);
  TF_DigitacaoPedidoListaCortesProdutos lista(*MainTable, credito, this);
  lista.showModal();
}

void TF_DigitacaoPedidoDetalhe::btnCortarProdutoPedidoClick(QObject*) {
  if (!btnCortarProdutoPedido->isEnabled() || !Q_Item_Pedido_.active() || Q_Item_Pedido_.isEmpty()) return;
  if (!verificaItemEmExpedicao(::Texto(Q_Item_Pedido_, "NOME"),
                               Q_Item_Pedido_.fieldByName("SEQUENCIAL_ITEM_PEDIDO").value()))
    return;
  struct Reabre {
    TF_DigitacaoPedidoDetalhe& d;
    ~Reabre() {
      nexor::ui::runGuarded([&] { d.ReabreItens(); });
    }
  } reabre{*this};
  TF_DigitacaoPedidoCorteProduto corte(Q_Item_Pedido_, this);
  corte.showModal();
}

void TF_DigitacaoPedidoDetalhe::B_SolicitaCreditoClick(QObject*) {
  if (!B_SolicitaCredito->isEnabled() || !MainTable) return;
  if (Cabecalho("CODIGO_ENTIDADE_CLIENTE").isNull()) {
    nexor::ui::messageDlg(MSG_SelecioneClienteCredito, nexor::ui::MessageKind::Information, nexor::ui::buttons::Ok);
    nexor::ui::runGuarded([&] { setActiveControl(DBEdit4); });
    return;
  }
  SolicitaLimiteCreditoPedido(numero(Cabecalho("CODIGO_CLIENTE")));
}
