/*
 * Turns an order item's quantity inputs into what the form shows: the average weight between units
 * and kilos with its label, the item total, the refusal of a quantity below what was shipped,
 * which stock display to use, and the insufficient-stock notice. Each function reads only its own
 * arguments and keeps no state, so the functions can be called in any order.
 */
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoQuantidadesRegras.h"

#include <algorithm>

#include "core/U_FuncoesGlobais.h"
#include "platform/db/format.h"
#include "platform/db/rounding.h"

const char* const MSG_EstoqueInsuficiente =
    "Estoque disponível insuficiente, a quantidade remanescente será incluída no corte de pedidos!";

const char* const MSG_UnidadeSemConversao =
    "Unidade de Medida não permitida! É preciso cadastrar esta unidade de medida nas conversões de unidade do "
    "cadastro de produto.";

namespace {

const char* const ROT_UnidadeMedia = "Unidade Média :";
const char* const ROT_PesoMedio = "Peso Médio :";
const char* const MSG_Expedido1 = "Este Item está Expedido. Somente quantidades maiores do que a expedida (";
const char* const MSG_Expedido2 = ") serão aceitas.";

// The units shown for a weight sale, and the average weight shown for a unit sale.
void rotulosMedia(TPesoMedio& r, const TEntradaPesoMedio& E) {
  if (E.PorPeso) {
    r.lbDescMedia = ROT_UnidadeMedia;
    r.Media = r.MediaQuantidade;
    r.lbMedia = nexor::db::formatFloat(",0", r.Media);
  } else {
    r.lbDescMedia = ROT_PesoMedio;
    r.Media = E.CodigoUnidadeMedida == "KG" ? r.xPeso : 0;
    r.lbMedia = nexor::db::formatFloat(",0.000", r.Media);
  }
}

}  // namespace

bool ItemPorPeso(const std::string& TipoUnidadeMedida) { return TipoUnidadeMedida == "P" || TipoUnidadeMedida == "KG"; }

std::string UnidadeMedidaItem(const std::string& TipoUnidadeMedida) {
  return ItemPorPeso(TipoUnidadeMedida) ? "KG" : "UN";
}

TPesoMedio CalculaPesoMedio(const TEntradaPesoMedio& E) {
  TPesoMedio r;
  // Only a shipped item with a nonzero shipped weight and a nonzero shipped quantity takes this
  // branch, so the division below never divides by zero.
  if (E.Expedido && E.PesoExpedido != 0 && E.QuantidadeExpedida != 0) {
    // What the batches weighed and counted.
    r.xPeso = r.MediaPeso = E.PesoExpedido;
    if (E.PorPeso) {
      r.MediaQuantidade = static_cast<int>(ArredondaMoeda(E.QuantidadeExpedida));
    } else if (E.CodigoUnidadeMedida == "KG") {
      // Example: 120 kg shipped over 40 units gives xPeso 3, while MediaPeso keeps the 120
      // shipped.
      r.xPeso = E.PesoExpedido / E.QuantidadeExpedida;
    }
    rotulosMedia(r, E);
    return r;
  }
  if (E.PesoUnidade) r.xPeso = *E.PesoUnidade;
  // The net weight is used only with reserved stock, and only when the unit weight is missing or
  // zero.
  if ((!E.PesoUnidade || r.xPeso == 0) && E.UtilizaEstoqueReservado && E.PesoLiquido) r.xPeso = *E.PesoLiquido;
  // The item's weight, whichever unit weight gave it.
  r.MediaPeso = r.xPeso * E.Quantidade;
  // Example: 10 kg at 0.4 kg a unit gives 25 units; a quotient that rounds and truncates to 0 is
  // raised to 1 by max.
  if (E.PorPeso && r.xPeso > 0 && E.Quantidade > 0)
    r.MediaQuantidade =
        std::max(1, static_cast<int>(ArredondaMoeda(nexor::db::roundHalfEven(E.Quantidade / r.xPeso, 4))));
  rotulosMedia(r, E);
  return r;
}

double Valor_Total(const TEntradaValorTotal& E) {
  double base = E.Quantidade * E.ValorUnitario;
  // Example: 10 units at 2.00 with xPeso 3 give 60.00 here, instead of 20.00.
  if (!E.PorPeso && E.CodigoUnidadeMedida == "KG") base = E.Quantidade * E.ValorUnitario * E.xPeso;
  // Desconto is a percentage: 60.00 with 5 gives 57.00.
  const double total = base - E.Desconto / 100 * base;
  return E.MoedaEstrangeira ? total : nexor::db::roundHalfEven(total, 2);
}

std::optional<std::string> VerificaExpedicao(double Expedido, const std::string& Origem, double Quantidade) {
  // An equal quantity is accepted, and so is any quantity when nothing was shipped.
  if (Expedido <= 0 || Origem == "BO" || Quantidade >= Expedido) return std::nullopt;
  return MSG_Expedido1 + nexor::db::formatFloat("###,###,##0.000", Expedido) + MSG_Expedido2;
}

TEstoqueExibido EstoqueExibido(bool Inserindo, const std::string& ModoEmbarque, bool ValidarCota) {
  if (!Inserindo && ModoEmbarque != "L") return TEstoqueExibido::Nenhum;
  return ValidarCota ? TEstoqueExibido::Cota : TEstoqueExibido::Comercial;
}

bool AvisoEstoqueInsuficiente(const TEntradaAvisoEstoque& E) {
  if (!E.CorteAutomatico || E.ModoEmbarque != "L" || !E.FormularioAberto) return false;
  // A missing stock row counts as nothing available.
  double disponivel = (E.PorPeso ? E.DisponivelPeso : E.DisponivelCaixa).value_or(0);
  // Example: stock 6, old quantity 10, new 15 gives 16 available, so no notice; a new quantity of
  // 17 would warn.
  if (E.ModificaItem) disponivel += E.QuantidadeAntiga;
  return E.QuantidadeNova > disponivel;
}
