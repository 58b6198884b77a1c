// The order detail's cut buttons (the cut dialog and the list of cuts) and its credit-limit
// request button.

#include "core/U_DataModule_Library.h"
#include "framework/U_Recusa.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoSQL.h"
#include "sales/orders/items/U_DigitacaoPedidoCorteProduto.h"
#include "sales/orders/items/U_DigitacaoPedidoListaCortesProdutos.h"

using nexor::db::Value;

namespace {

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
  bool UltrapassouLimiteCredito(double ValorPendente, bool AtualizaItem) override {
    return detalhe_.UltrapassouLimiteCredito(ValorPendente, AtualizaItem);
  }
  bool UltrapassouLimitePedido(double ValorPendente) override {
    return detalhe_.UltrapassouLimitePedido(ValorPendente);
  }
  bool UltrapassouLimiteDia(double ValorPendente) override { return detalhe_.UltrapassouLimiteDia(ValorPendente); }

 private:
  TF_DigitacaoPedidoDetalhe& detalhe_;
};

}  // namespace

// After either dialog, also when it failed: the items, their weight and the credit figures as
// the cut or the recovery left them.
struct TF_DigitacaoPedidoDetalhe::TReabreAposCorte {
  TF_DigitacaoPedidoDetalhe& d;
  ~TReabreAposCorte() {
    nexor::ui::runGuarded([&] {
      d.ReabreItens();
      d.AtualizaCreditoCliente();
    });
  }
};

void TF_DigitacaoPedidoDetalhe::LigaCortesCredito() {
  btnListaCortesProdutos->onClick = [this](QObject* s) { btnListaCortesProdutosClick(s); };
  btnCortarProdutoPedido->onClick = [this](QObject* s) { btnCortarProdutoPedidoClick(s); };
}

void TF_DigitacaoPedidoDetalhe::btnListaCortesProdutosClick(QObject*) {
  if (!btnListaCortesProdutos->isEnabled() || !MainTable) return;
  TReabreAposCorte reabre{*this};
  TCreditoCortesDetalhe credito(*this);
  TF_DigitacaoPedidoListaCortesProdutos lista(*MainTable, credito, this);
  lista.showModal();
}

void TF_DigitacaoPedidoDetalhe::btnCortarProdutoPedidoClick(QObject*) {
  if (!btnCortarProdutoPedido->isEnabled() || !Q_Item_Pedido_.active() || Q_Item_Pedido_.isEmpty()) return;
  if (!verificaItemEmExpedicao(::Texto(Q_Item_Pedido_, "NOME"),
                               numero(Q_Item_Pedido_.fieldByName("SEQUENCIAL_ITEM_PEDIDO").value())))
    return;
  TReabreAposCorte reabre{*this};
  TF_DigitacaoPedidoCorteProduto corte(Q_Item_Pedido_, this);
  corte.showModal();
}
