#include "sales/orders/detail/U_DigitacaoPedidoDetalheCreditoSQL.h"

namespace {

// An item's value for the credit figures (IT the item, PR its product): what was weighed or shipped
// once the item is shipped, else its quantity; a unit item of a product weighed in kg by the
// product's net weight. `Unidade` is the product's unit the rule tests.
std::string ValorItemCredito(const std::string& Unidade) {
  const std::string kg = "IT.TIPO_UNIDADE_MEDIDA = 'U' AND " + Unidade + " = 'KG'";
  return "CASE WHEN NVL(IT.EXPEDIDO, 0) = 1 THEN\n"
         "   CASE WHEN " +
         kg +
         "\n"
         "     THEN DECODE(NVL(IT.QUANTIDADE_PESO, 0), 0, IT.QUANTIDADE * PR.PESO_LIQUIDO, IT.QUANTIDADE_PESO) * "
         "IT.VALOR_UNITARIO\n"
         "    WHEN IT.TIPO_UNIDADE_MEDIDA = 'U'\n"
         "     THEN DECODE(NVL(IT.QUANTIDADE_EXPEDIDO, 0), 0, IT.QUANTIDADE, IT.QUANTIDADE_EXPEDIDO) * "
         "IT.VALOR_UNITARIO\n"
         "    ELSE DECODE(NVL(IT.QUANTIDADE_PESO, 0), 0, IT.QUANTIDADE, IT.QUANTIDADE_PESO) * IT.VALOR_UNITARIO END\n"
         "  ELSE\n"
         "   CASE WHEN " +
         kg +
         " THEN IT.QUANTIDADE * PR.PESO_LIQUIDO * IT.VALOR_UNITARIO\n"
         "    WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE * IT.VALOR_UNITARIO\n"
         "    ELSE NVL(IT.QUANTIDADE, 0) * IT.VALOR_UNITARIO END END";
}

// The category's tolerance as a fraction of the credit limit.
const char* const FracaoTolerancia =
    "NVL((SELECT CP.TOLERANCIA FROM NEXOR_VEN.CATEGORIA_PEDIDO CP\n"
    "   WHERE CP.SEQUENCIAL_CATEGORIA_PEDIDO = :sequencial_categoria_pedido), 0) / 100";

// The columns both modes read from the customer alike.
const char* const ColunasCliente =
    "  NVL(C.LIMITE_PEDIDO, 0) valor_limite_pedido,\n"
    "  NVL((SELECT MAX(M.LIMITE_PEDIDO) FROM NEXOR_FIN.CLIENTE M WHERE M.CGC = C.CGC_MATRIZ), 0) "
    "valor_limite_pedido_rede,\n"
    "  substr(nexor_ven.pkg_pedido.vencimento_titulos(:data_entrega,:sequencial_condicao_pagamento, "
    ":codigo_empresa),1,100) vencimentos,\n"
    "  S.DESCRICAO descricao_situacao, C.BLOQUEIO_LIMITE bloqueio_limite_cliente,\n"
    "  UPPER(TRIM(REPLACE(REPLACE(REPLACE(C.INSCRICAO_ESTADUAL, '.', ''), '-', ''), '/', ''))) inscricao_estadual,\n"
    "  C.UF, C.TIPO_PESSOA, C.FORMA_ANALISE_CREDITO, C.CODIGO_CLIENTE\n";

}  // namespace

// Completed around the quoted available amount: the figures of the finance package for the
// customer, the category's tolerance, the customer's and its head office's order limits.
const std::string& SQL_CreditoCliente() {
  static const std::string texto =
      std::string(
          "SELECT /*PRG#270*/ X.*,\n"
          " NVL(X.valor_debito_financeiro,0) + NVL(X.valor_debito_pedidos_pendentes,0) valor_debito_total,\n"
          " (NVL(X.valor_credito_total,0) + valor_tolerancia_Ctg - NVL(X.valor_debito_financeiro,0) - "
          "NVL(X.valor_debito_pedidos_pendentes,0)) valor_disponivel,\n"
          " (NVL(X.valor_credito_total,0) + valor_tolerancia_Ctg - NVL(X.valor_debito_financeiro,0) - "
          "NVL(X.valor_debito_ped_exibicao,0)) valor_disponivel_exibicao\n"
          "FROM (SELECT\n"
          "  nexor_fin.pkg_cliente.limite_credito(C.codigo_cliente) valor_credito_total,\n"
          "  NVL(nexor_fin.pkg_cliente.limite_credito(C.codigo_cliente), 0) * ") +
      FracaoTolerancia +
      " valor_tolerancia_Ctg,\n"
      "  nexor_fin.pkg_cliente.valor_debito(C.codigo_cliente) valor_debito_financeiro,\n"
      "  nexor_fin.pkg_cliente.pedidos_pendentes(C.codigo_cliente,0,0) valor_debito_pedidos_pendentes,\n"
      "  nexor_fin.pkg_cliente.pedidos_pendentes(C.codigo_cliente,0,0) valor_debito_ped_exibicao,\n"
      "  ' ' observacao_atualizacao, 1 situacao_atualizacao,\n" +
      ColunasCliente +
      " FROM NEXOR_FIN.CLIENTE C, NEXOR_FIN.SITUACAO_CLIENTE S\n"
      " WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
      "  AND S.SEQUENCIAL_SITUACAO_CLIENTE(+) = C.SEQUENCIAL_SITUACAO_CLIENTE) X";
  return texto;
}

// Completed: the customer's history row with the greatest id among those of its latest update,
// outer-joined; the order being viewed is taken out of the debit total.
const std::string& SQL_CreditoClienteRPL() {
  static const std::string texto =
      std::string(
          "SELECT /*PRG#270*/ X.*, X.valor_disponivel valor_disponivel_exibicao\n"
          "FROM (SELECT\n"
          "  NVL(H.VALOR_CREDITO_TOTAL, 0) valor_credito_total,\n"
          "  NVL(H.VALOR_CREDITO_TOTAL, 0) * ") +
      FracaoTolerancia +
      " valor_tolerancia_Ctg,\n"
      "  NVL(H.VALOR_DEBITO_FINANCEIRO, 0) valor_debito_financeiro,\n"
      "  NVL(H.VALOR_DEBITO_PEDIDOS_PENDENTES, 0) valor_debito_pedidos_pendentes,\n"
      "  NVL(H.VALOR_DEBITO_PEDIDOS_PENDENTES, 0) valor_debito_ped_exibicao,\n"
      "  NVL(H.VALOR_DEBITO_TOTAL, 0) - NVL((SELECT SUM(" +
      ValorItemCredito("PR.CODIGO_UNIDADE_MEDIDA") +
      ")\n"
      "   FROM NEXOR_VEN.PEDIDO P, NEXOR_VEN.ITEM_PEDIDO IT, NEXOR_VEN.PRODUTO PR\n"
      "   WHERE P.SEQUENCIAL_PEDIDO = :sequencial_pedido AND P.CODIGO_CLIENTE = C.CODIGO_CLIENTE\n"
      "    AND IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO), 0)"
      " valor_debito_total,\n"
      "  NVL(H.VALOR_DISPONIVEL, 0) + NVL(H.VALOR_CREDITO_TOTAL, 0) * " +
      FracaoTolerancia +
      " valor_disponivel,\n"
      "  NVL(H.OBSERVACAO_ATUALIZACAO, 'LIMITE DESATUALIZADO!!!') observacao_atualizacao,\n"
      "  NVL(H.SITUACAO_ATUALIZACAO, 0) situacao_atualizacao,\n" +
      ColunasCliente +
      " FROM NEXOR_FIN.CLIENTE C, NEXOR_FIN.SITUACAO_CLIENTE S,\n"
      "  (SELECT HL.* FROM NEXOR_VEN.HISTORICO_LIMITE_CREDITO_RPL HL\n"
      "   WHERE HL.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
      "    AND HL.ID_HISTORICO_LIMITE_CREDITO = (SELECT MAX(H2.ID_HISTORICO_LIMITE_CREDITO)\n"
      "     FROM NEXOR_VEN.HISTORICO_LIMITE_CREDITO_RPL H2 WHERE H2.CODIGO_CLIENTE = HL.CODIGO_CLIENTE\n"
      "      AND H2.DATA_ATUALIZACAO = (SELECT MAX(H3.DATA_ATUALIZACAO) FROM NEXOR_VEN.HISTORICO_LIMITE_CREDITO_RPL "
      "H3\n"
      "       WHERE H3.CODIGO_CLIENTE = HL.CODIGO_CLIENTE))) H\n"
      " WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
      "  AND S.SEQUENCIAL_SITUACAO_CLIENTE(+) = C.SEQUENCIAL_SITUACAO_CLIENTE\n"
      "  AND H.CODIGO_CLIENTE(+) = C.CODIGO_CLIENTE) X";
  return texto;
}

// Completed around the quoted total: the items of the other orders of the day that are not
// cancelled, each to the cent; with a network limit those of the head office and its branches.
// The issue day is a range, so that a stored time of day never hides an order.
const std::string& SQL_PedidosDia() {
  static const std::string texto =
      "SELECT /*PRG#270*/ NVL(SUM(X.VALOR_TOTAL),0) VALOR_TOTAL FROM (\n"
      " SELECT NVL(ROUND(" +
      ValorItemCredito("NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA)") +
      ", 2), 0) VALOR_TOTAL\n"
      " FROM NEXOR_VEN.PEDIDO P, NEXOR_VEN.ITEM_PEDIDO IT, NEXOR_VEN.PRODUTO PR\n"
      " WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO\n"
      "  AND P.SEQUENCIAL_PEDIDO <> :P_SEQUENCIAL_PEDIDO AND P.SITUACAO <> 'C'\n"
      "  AND P.DATA_EMISSAO >= TRUNC(:P_DATA_EMISSAO) AND P.DATA_EMISSAO < TRUNC(:P_DATA_EMISSAO) + 1\n"
      "  AND ((NVL(:LIMITE_REDE, 0) <= 0 AND P.CODIGO_CLIENTE = :P_CODIGO_CLIENTE)\n"
      "   OR (NVL(:LIMITE_REDE, 0) > 0 AND P.CODIGO_CLIENTE IN (\n"
      "     SELECT R.CODIGO_CLIENTE FROM NEXOR_FIN.CLIENTE C, NEXOR_FIN.CLIENTE R\n"
      "      WHERE C.CODIGO_CLIENTE = :P_CODIGO_CLIENTE AND R.CGC_MATRIZ = C.CGC_MATRIZ\n"
      "       AND NVL(R.CGC, ' ') <> C.CGC_MATRIZ\n"
      "     UNION\n"
      "     SELECT M.CODIGO_CLIENTE FROM NEXOR_FIN.CLIENTE C, NEXOR_FIN.CLIENTE M\n"
      "      WHERE C.CODIGO_CLIENTE = :P_CODIGO_CLIENTE AND M.CGC = C.CGC_MATRIZ)))) X";
  return texto;
}

const char* const SQL_AtualizaHistCreditoCliente =
    "BEGIN NEXOR_VEN.ATUALIZA_HIST_CREDITO_CLIENTE(:P_CODIGO_CLIENTE, :P_ATUALIZOU, :P_EMPRESA_LOCAL); END;";

// Completed: the supplier of the customer's credit analysis, only for analysis form 2.
const char* const SQL_LogoAnaliseCredito =
    "SELECT /*PRG#270*/ T.ID_TIPO_ANALISE_CREDITO, T.SUPPLIER_LOGOTIPO\n"
    "FROM NEXOR_FIN.TIPO_ANALISE_CREDITO T, NEXOR_FIN.CLIENTE C\n"
    "WHERE C.CODIGO_CLIENTE = :codigo_cliente AND NVL(C.FORMA_ANALISE_CREDITO, 0) = 2\n"
    " AND T.ID_TIPO_ANALISE_CREDITO = C.FORMA_ANALISE_CREDITO";
