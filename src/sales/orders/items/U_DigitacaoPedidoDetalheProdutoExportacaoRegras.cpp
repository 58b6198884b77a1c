/*
 * Keeps the export-line rules apart from widgets: each function takes plain values and returns a
 * flag, a quantity or a message. Quantities are compared only after tres rounds them half-to-even
 * to three decimals. The messages are put together here, and MSG_NotaNaoEncontrada alone has
 * external linkage.
 */
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoExportacaoRegras.h"

#include "platform/db/format.h"
#include "platform/db/rounding.h"
#include "sales/U_ValoresCampos.h"

namespace {

const char* const MSG_Exportacao1 = "Atenção! Na aba exportação, a quantidade informada que será exportada está ";
const char* const MSG_Exportacao2 = " que a quantidade do item do Pedido! Quantidade exportada:";
const char* const MSG_Exportacao3 = ", Quantidade do pedido:";
const char* const MSG_Exportacao4 = ".  Por Favor verifique!";
const char* const MSG_NumeroRe =
    "Atenção! É obrigatório informar o Número Registro de Exportação (R.E.)! Por favor verifique!";
const char* const MSG_QuantidadeZero = "Atenção! A quantidade exportada deve ser maior que zero! Por favor verifique!";
const char* const MSG_AcimaSaldo1 = "Atenção! A quantidade exportada é maior que o saldo da nota de entrada (";
const char* const MSG_AcimaSaldo2 = ")! Por favor verifique!";

double tres(double Valor) { return nexor::db::roundHalfEven(Valor, 3); }

}  // namespace

const char* const MSG_NotaNaoEncontrada =
    "Atenção, nota não encontrada no sistema ou já foi exportado todo o saldo deste item! Por favor verifique!";

bool ItemEmQuilos(const std::string& TipoUnidadeMedida) {
  return TipoUnidadeMedida == "P" || TipoUnidadeMedida == "KG";
}

TAbaExportacao ConfiguracaoAbaExportacao(const nexor::db::Value& UtilizaExportacao, const std::string& SubOperacao,
                                         const nexor::db::Value& VendaExportacaoIndireta) {
  TAbaExportacao a;
  // Example: utiliza_exportacao 0, sub-operation "EXP" and venda_exportacao_indireta 1 give both
  // page and group; the same with 0 gives the page alone; a sub-operation other than "EXP" gives
  // neither.
  if (numero(UtilizaExportacao) != 0 || SubOperacao != "EXP") return a;
  a.Pagina = true;
  a.Grupo = numero(VendaExportacaoIndireta) == 1;
  return a;
}

double QuantidadeItemExportacao(bool Quilos, double Quantidade, double PesoMedio) {
  // A unit item of 4 units at an average of 2.5 counts as 10.000; a weight item's 4 kilos stay
  // 4.000.
  return tres(Quilos ? Quantidade : Quantidade * PesoMedio);
}

std::string ValidaQuantidadeExpIndireta(double TotalExportado, double QuantidadeItem) {
  // Both sides at three decimals: 3 x 0.1 is 0.3.
  const double exportado = tres(TotalExportado), item = tres(QuantidadeItem);
  // The difference is rounded again because subtracting two rounded doubles can leave a tiny
  // remainder; 10.5 exported against an item of 10 gives 0.5, so the message says "maior".
  const double diferenca = tres(exportado - item);
  if (diferenca == 0) return {};
  return MSG_Exportacao1 + std::string(diferenca > 0 ? "maior" : "menor") + MSG_Exportacao2 +
         nexor::db::floatToStr(exportado) + MSG_Exportacao3 + nexor::db::floatToStr(item) + MSG_Exportacao4;
}

TRecusaLinha ValidaLinhaExportacao(const nexor::db::Value& NumeroRe, double Quantidade, std::optional<double> Saldo) {
  using F = TRecusaLinha::TFoco;
  // Checks stop at the first failure, and Foco names the field that failed.
  if (vazio(NumeroRe)) return {MSG_NumeroRe, F::NumeroRe};
  if (Quantidade <= 0) return {MSG_QuantidadeZero, F::Quantidade};
  // A typed invoice key meets the lookup's conditions, and no line exports more than is left.
  if (!Saldo) return {MSG_NotaNaoEncontrada, F::Nota};
  // Both sides at three decimals: 5.0004 against a balance of 5 rounds to 5.000 and passes.
  if (tres(Quantidade) > tres(*Saldo))
    return {MSG_AcimaSaldo1 + nexor::db::floatToStr(tres(*Saldo)) + MSG_AcimaSaldo2, F::Quantidade};
  return {};
}
