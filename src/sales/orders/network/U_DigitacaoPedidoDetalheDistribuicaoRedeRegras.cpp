/*
 * Sums and checks the quantities of the distribution grid's current row, and builds the store
 * columns' captions from the first row. Each slot's field is looked up by the name CampoSlot
 * gives; a missing field counts 0 or gives no column.
 */
#include "sales/orders/network/U_DigitacaoPedidoDetalheDistribuicaoRedeRegras.h"

#include "platform/db/field.h"
#include "platform/db/format.h"
#include "platform/db/rounding.h"
#include "platform/text/text.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/network/U_DigitacaoPedidoDetalheDistribuicaoRedeSQL.h"

using nexor::db::Dataset;

namespace {

bool Aberto(const Dataset& d) { return d.active() && !d.isEmpty(); }

double Quantidade(const Dataset& d, int n) {
  const nexor::db::Field* f = d.findField(CampoSlot("QUANTIDADE", n));
  return f ? numero(f->value()) : 0;
}

}  // namespace

std::optional<double> calculaTotalDistribuido(const Dataset& Itens, const std::string& NovoValor, int Coluna) {
  double digitado = 0;
  const std::string texto = nexor::text::trim(NovoValor);
  if (!texto.empty()) {
    const std::optional<double> v = nexor::db::strToFloat(texto);
    // Text that is no number returns none before the dataset is looked at, so the caller can tell
    // a bad entry from a closed dataset, which gives 0.
    if (!v) return std::nullopt;
    digitado = *v;
  }
  if (!Aberto(Itens)) return 0.0;
  double total = 0;
  // The typed value replaces its slot's stored value rather than adding to it. Example: slot 1
  // holds 2 and slot 2 holds 3; typing "5" in column 2 gives 2 + 5 = 7 when the other slots are
  // empty.
  for (int n = 1; n <= QTDE_SLOTS_DISTRIBUICAO; ++n) total += n == Coluna ? digitado : Quantidade(Itens, n);
  return total;
}

double TotalDistribuidoLinha(const Dataset& Itens) {
  if (!Aberto(Itens)) return 0;
  double total = 0;
  for (int n = 1; n <= QTDE_SLOTS_DISTRIBUICAO; ++n) total += Quantidade(Itens, n);
  return total;
}

bool TotalDistribuidoPermitido(double Total, double QuantidadeItem) {
  // The difference is rounded to six places before its sign is read. Against 10, a total of
  // 10.000000000001 rounds to 0 and passes; 10.001 leaves 0.001 and fails.
  return nexor::db::roundHalfEven(Total - QuantidadeItem, 6) <= 0;
}

std::vector<TColunaLoja> ColunasLojas(const Dataset& Itens) {
  std::vector<TColunaLoja> colunas;
  if (!Aberto(Itens)) return colunas;
  for (int n = 1; n <= QTDE_SLOTS_DISTRIBUICAO; ++n) {
    const nexor::db::Field* loja = Itens.findField(CampoSlot("CODIGO_CLIENTE", n));
    if (!loja) continue;
    const nexor::db::Value codigo = Itens.valueAt(0, *loja);
    if (codigo.isNull()) continue;
    const nexor::db::Field* nome = Itens.findField(CampoSlot("NOME_FANTASIA", n));
    const QString fantasia = nome ? QString::fromStdString(Itens.valueAt(0, *nome).toText()) : QString();
    // Only row 0 is read, and slots with a NULL store are skipped, so Slot values may have gaps.
    // Example: store 1234 named "SUPERMERCADO CENTRO" gives "1234\rSUPERMERCAD".
    colunas.push_back(
        {n, QString::fromStdString(nexor::db::formatFloat("0", codigo.toFloat())) + "\r" + fantasia.left(11)});
  }
  return colunas;
}
