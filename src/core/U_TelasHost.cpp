#include "core/U_TelasHost.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "core/U_Library.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/form.h"
#include "sales/orders/credit/U_Solicita_Alteracao_Limite_Credito.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "sales/orders/prices/U_LiberacaoPreco.h"
#include "sales/orders/prices/U_LiberacaoPrecoProduto.h"
#include "sales/stock_and_manifests/U_GeraRomaneioPedido.h"

namespace {

struct TTelaHost {
  const char* Nome;
  std::function<nexor::ui::Form*()> Cria;
};

const TTelaHost Telas[] = {
    {"F_DigitacaoPedido", [] { return new TF_DigitacaoPedido(); }},
    {"F_AdicionaPedidoRomaneio", [] { return CriaTelaRomaneioHost(false); }},
    {"F_AdicionaPedidoRomaneioCarregamento", [] { return CriaTelaRomaneioHost(true); }},
    {"F_DigitacaoPedidoSelecionaRomaneio", [] { return CriaSelecionaRomaneioHost(); }},
    {"F_Solicita_Alteracao_Limite_Credito", [] { return CriaSolicitacaoLimiteCreditoHost(); }},
    {"F_LiberacaoPreco", [] { return new TF_LiberacaoPreco(); }},
    {"F_LiberacaoPrecoProduto", [] { return new TF_LiberacaoPrecoProduto(); }},
};

}  // namespace

extern "C" bool Ex_AbreTelaHost(void*, const char* Nome, bool Modal) {
  IniciaBiblioteca();
  const std::string nome = Nome ? Nome : "";
  for (const TTelaHost& t : Telas) {
    if (nome != t.Nome) continue;
    if (Modal) {
      std::unique_ptr<nexor::ui::Form> tela(t.Cria());
      tela->showModal();
    } else {
      nexor::ui::Form* tela = t.Cria();
      tela->setAttribute(Qt::WA_DeleteOnClose);
      tela->show();
    }
    return true;
  }
  return false;
}
