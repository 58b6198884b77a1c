// The item form's side of the item's save: what the save rules read of the open form, where the
// focus goes after a refusal, and the save itself, after which the order's total takes the item's
// change once the item is written.

#include "platform/ui/exceptions.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProduto.h"

namespace {

class TFormularioGravacao : public IFormularioItem {
 public:
  explicit TFormularioGravacao(TF_DigitacaoPedidoDetalheProduto& f) : f_(f) {}
  bool Visivel() const override { return f_.isVisible(); }
  double MediaExibida() const override { return f_.MediaExibida; }
  int MediaQuantidade() const override { return f_.MediaQuantidade; }
  double MediaPeso() const override { return f_.MediaPeso; }
  double xPeso() const override { return f_.xPeso; }
  double Quantidade() const override { return f_.Quantidade; }
  int vVisualizaCriterioFat() const override { return f_.vVisualizaCriterioFat; }
  std::string vUnidadeMedida() const override { return f_.vUnidadeMedida; }
  void validaTabelaPrecoItem() override { f_.validaTabelaPrecoItem(); }
  void VerificaExpedicao() override { f_.VerificaExpedicao(); }
  bool ValidaPermissaoUsuario(double Valor) override { return f_.ValidaPermissaoUsuario(Valor); }

 private:
  TF_DigitacaoPedidoDetalheProduto& f_;
};

}  // namespace

std::unique_ptr<IFormularioItem> TF_DigitacaoPedidoDetalheProduto::FormularioGravacao() {
  return std::make_unique<TFormularioGravacao>(*this);
}

void TF_DigitacaoPedidoDetalheProduto::FocaRecusa(TFocoItem Foco) {
  QWidget* alvo = nullptr;
  switch (Foco) {
    case TFocoItem::Nenhum:
      return;
    case TFocoItem::Item:
      FocaEditAposMensagem();
      return;
    case TFocoItem::Unitario:
      alvo = DBEdit3;
      break;
    case TFocoItem::Produto:
      alvo = Codigo_Produto;
      break;
    case TFocoItem::UnidadeFaturamento:
      PageControl1->setActivePage(TabSheet3);
      alvo = DBEdit6;
      break;
    case TFocoItem::QtdeAuxiliar:
      alvo = DBEdit10;
      break;
    case TFocoItem::ItemPedidoCliente:
      alvo = edtItemPedidoCliente;
      break;
    case TFocoItem::ProdutoCliente:
      alvo = edtCodigoProdutoCliente;
      break;
  }
  if (alvo && alvo->isEnabled() && alvo->isVisible()) nexor::ui::runGuarded([&] { setActiveControl(alvo); });
}

void TF_DigitacaoPedidoDetalheProduto::Grava() {
  if (FechandoItem) validaQuantidadeExpIndireta();
  const bool reservas = ReservasPendentes();
  gravando_ = true;
  struct Fim {
    bool& g;
    ~Fim() { g = false; }
  } fim{gravando_};
  try {
    TF_DetailGrid5::Grava();
  } catch (...) {
    Detalhe.DescartaItemPendente();
    throw;
  }
  if (reservas) {
    // Stored now: read back with their keys, so that a delete finds them.
    Q_ReservaCaixa.commitUpdates();
    Q_ReservaPallet.commitUpdates();
    AtualizaDadosReserva();
  }
  Detalhe.ItemGravado();
}
