#include "sales/orders/detail/U_DigitacaoPedidoDetalhePadroes.h"

#include "platform/text/text.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoRegras.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhePadroesSQL.h"

using nexor::db::Value;

double buscaEspecieCobrancaPadrao(double codigoEmpresa, double codigoCliente, double codigoCategoria,
                                  double sequencialCondicaoPagamento, const Value& IdEspeciePadrao) {
  double especie = 0;
  auto proprias = AbreConsulta(
      SQL_EspecieCobrancaClientePadrao,
      {{"CLIENTE", Value(codigoCliente)}, {"SEQUENCIAL_CONDICAO_PAGAMENTO", Value(sequencialCondicaoPagamento)}});
  if (!proprias->isEmpty()) {
    especie = numero(proprias->field(0).value());
  } else {
    auto ultimo = AbreConsulta(
        SQL_EspecieUltimoPedidoFaturado,
        {{"CLIENTE", Value(codigoCliente)}, {"CATEGORIA", Value(codigoCategoria)}, {"EMPRESA", Value(codigoEmpresa)}});
    if (!ultimo->isEmpty()) especie = numero(ultimo->field(0).value());
  }
  return especie != 0 ? especie : numero(IdEspeciePadrao);
}

bool FreteCobravel(const Value& CodigoModalidade) {
  const std::string m = nexor::text::trim(CodigoModalidade.toText());
  return m == "0" || m == "3";
}
