/*
 * Tells whether freight may be charged for a modality: only codes 0 and 3, after trimming.
 */
#include "sales/orders/detail/U_DigitacaoPedidoDetalhePadroes.h"

#include "platform/text/text.h"

bool FreteCobravel(const nexor::db::Value& CodigoModalidade) {
  const std::string m = nexor::text::trim(CodigoModalidade.toText());
  return m == "0" || m == "3";
}
