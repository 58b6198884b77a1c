// The order detail's supporting rows: the agents' commission entries of the invoiced orders and
// the re-delivery history of the orders whose goods came back and went out again, computed from
// the orders, items, invoices and manifests already written; and, once the company is complete,
// the few named cases the detail shows (freight and Suframa of the customer, cancelled items,
// direct export).

#include <string>

#include "database/demo/demo_world.h"

namespace nexor::database::demo {

namespace {

using V = db::Value;

// Orders the demo already tells something about in their remark are left to that.
constexpr const char* kSemCasoDemo =
    "(p.OBSERVACAO_PEDIDO IS NULL OR p.OBSERVACAO_PEDIDO NOT LIKE 'Pedido de demonstração%')";

}  // namespace

void gerarDetalhePedido(World& w) {
  auto& c = w.connection;
  c.executeNative(
      "INSERT INTO NEXOR_FIN__ESPECIE_COMISSAO (ID_ESPECIE_COMISSAO, DESCRICAO) VALUES "
      "(1, 'Comissão sobre faturamento'), (2, 'Estorno por devolução')");

  // A credit when the order is approved, at the order's rate over its items' value, released a
  // month after invoicing; one invoiced order in six had goods returned, and a tenth of its
  // commission is taken back.
  c.executeNative(
      "INSERT INTO NEXOR_FIN__CONTA_CORRENTE_AGENTE (ID_CONTA_CORRENTE_AGENTE, CODIGO_REPRESENTANTE, "
      "SEQUENCIAL_PEDIDO, DATA_CRIACAO, DATA_LANCAMENTO, OPERACAO, DOCUMENTO, TITULO_LANCAMENTO, "
      "ID_ESPECIE_COMISSAO, VALOR_BASE, ALIQUOTA_COMISSAO, VALOR_COMISSAO) "
      "SELECT ROW_NUMBER() OVER (ORDER BY p.SEQUENCIAL_PEDIDO), p.CODIGO_REPRESENTANTE, p.SEQUENCIAL_PEDIDO, "
      "COALESCE(p.DATA_FATURAMENTO, p.DATA_EMISSAO), p.DATA_FATURAMENTO + 30, 'C', "
      "COALESCE('NF ' || ns.NUMERO_NOTA, 'PED ' || p.NUMERO_PEDIDO), "
      "'COM-' || p.NUMERO_PEDIDO, 1, v.VALOR, p.COMISSAO, ROUND(v.VALOR * p.COMISSAO / 100, 2) "
      "FROM NEXOR_VEN__PEDIDO p "
      "JOIN (SELECT SEQUENCIAL_PEDIDO, ROUND(SUM(QUANTIDADE * VALOR_UNITARIO), 2) VALOR FROM NEXOR_VEN__ITEM_PEDIDO "
      "GROUP BY SEQUENCIAL_PEDIDO) v ON v.SEQUENCIAL_PEDIDO = p.SEQUENCIAL_PEDIDO "
      "LEFT JOIN (SELECT SEQUENCIAL_PEDIDO, MAX(NUMERO_NOTA) NUMERO_NOTA FROM NEXOR_MAT__NOTA_SAIDA GROUP BY "
      "SEQUENCIAL_PEDIDO) ns ON ns.SEQUENCIAL_PEDIDO = p.SEQUENCIAL_PEDIDO "
      "WHERE (p.DATA_FATURAMENTO IS NOT NULL OR p.SITUACAO = 'A') AND COALESCE(p.COMISSAO, 0) > 0");
  c.executeNative(
      "INSERT INTO NEXOR_FIN__CONTA_CORRENTE_AGENTE (ID_CONTA_CORRENTE_AGENTE, CODIGO_REPRESENTANTE, "
      "SEQUENCIAL_PEDIDO, DATA_CRIACAO, DATA_LANCAMENTO, OPERACAO, DOCUMENTO, TITULO_LANCAMENTO, "
      "ID_ESPECIE_COMISSAO, VALOR_BASE, ALIQUOTA_COMISSAO, VALOR_COMISSAO) "
      "SELECT (SELECT MAX(ID_CONTA_CORRENTE_AGENTE) FROM NEXOR_FIN__CONTA_CORRENTE_AGENTE) + ROW_NUMBER() OVER "
      "(ORDER BY SEQUENCIAL_PEDIDO), CODIGO_REPRESENTANTE, SEQUENCIAL_PEDIDO, DATA_CRIACAO + 5, DATA_CRIACAO + 5, "
      "'D', 'DEV ' || SEQUENCIAL_PEDIDO, TITULO_LANCAMENTO, 2, ROUND(VALOR_BASE / 10, 2), ALIQUOTA_COMISSAO, "
      "ROUND(VALOR_BASE / 10 * ALIQUOTA_COMISSAO / 100, 2) FROM NEXOR_FIN__CONTA_CORRENTE_AGENTE "
      "WHERE DATA_LANCAMENTO IS NOT NULL AND SEQUENCIAL_PEDIDO % 6 = 0");

  // One order on a manifest in forty came back and went out again on the next manifest of its
  // company; some of them came back twice.
  c.executeNative(
      "UPDATE NEXOR_VEN__PEDIDO SET REENTREGA = 1 WHERE SEQUENCIAL_ROMANEIO IS NOT NULL AND SEQUENCIAL_PEDIDO % 40 = "
      "7");
  c.executeNative(
      "INSERT INTO NEXOR_VEN__BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, REFATURAMENTO, "
      "PENDENTE_REFATURAMENTO, OPERACAO, DATA, CODIGO_MOTIVO_DEVOLUCAO, OBSERVACAO) "
      "SELECT COALESCE((SELECT MAX(ID_BOLETIM_OCORRENCIA_DEV) FROM NEXOR_VEN__BOLETIM_OCORRENCIA_DEV), 0) + "
      "ROW_NUMBER() OVER (ORDER BY p.SEQUENCIAL_PEDIDO, n.VEZ), p.SEQUENCIAL_PEDIDO, 0, 0, 'R', "
      "COALESCE(p.DATA_FATURAMENTO, p.DATA_EMISSAO) + n.VEZ, 1 + (p.SEQUENCIAL_PEDIDO + n.VEZ) % 3, "
      "CASE n.VEZ WHEN 1 THEN 'Cliente recusou a carga no recebimento' ELSE 'Recebimento fechado; nova tentativa' "
      "END FROM NEXOR_VEN__PEDIDO p JOIN (SELECT 1 VEZ UNION ALL SELECT 2) n "
      "ON n.VEZ = 1 OR p.SEQUENCIAL_PEDIDO % 3 = 0 WHERE p.REENTREGA = 1");
  c.executeNative(
      "INSERT INTO NEXOR_VEN__CONTROLE_PEDIDO_ENTREGAS (SEQUENCIAL_PEDIDO, ID_BOLETIM_OCORRENCIA_DEV, "
      "SEQUENCIAL_ROMANEIO_REENTREGA, USUARIO, DATA) "
      "SELECT b.SEQUENCIAL_PEDIDO, b.ID_BOLETIM_OCORRENCIA_DEV, (SELECT MIN(r.SEQUENCIAL_ROMANEIO) FROM "
      "NEXOR_VEN__ROMANEIO r WHERE r.CODIGO_EMPRESA = p.CODIGO_EMPRESA AND r.SEQUENCIAL_ROMANEIO > "
      "p.SEQUENCIAL_ROMANEIO), 'EXPEDICAO', b.DATA + 1 FROM NEXOR_VEN__BOLETIM_OCORRENCIA_DEV b "
      "JOIN NEXOR_VEN__PEDIDO p ON p.SEQUENCIAL_PEDIDO = b.SEQUENCIAL_PEDIDO WHERE b.OPERACAO = 'R'");
}

void gerarCasosDetalhePedido(World& w) {
  auto& c = w.connection;
  // Two customers with a freight of their own, unlike the company's default (by the sender,
  // not charged): the first carries the goods itself and charges the freight, the second has
  // them collected.
  const auto freteProprio =
      c.executeNative(
           "SELECT CODIGO_CLIENTE FROM NEXOR_FIN__CLIENTE WHERE CGC_MATRIZ IS NULL AND SEQUENCIAL_SITUACAO_CLIENTE = 1 "
           "ORDER BY CODIGO_CLIENTE LIMIT 2")
          .rows;
  for (std::size_t i = 0; i < freteProprio.size(); ++i)
    c.executeNative(
        "UPDATE NEXOR_FIN__CLIENTE SET CODIGO_MODALIDADE_FRETE = :M, COBRAR_FRETE_VENDA = :C WHERE CODIGO_CLIENTE = "
        ":CL",
        {{"M", V(i == 0 ? "3" : "1")}, {"C", V(i == 0 ? 1 : 0)}, {"CL", freteProprio[i][0]}});

  // Suframa: 7% off for the Western Amazon, and three customers of the North-East team moved to
  // Manaus with a registration in force, one expired ten days ago and one without expiry date.
  c.executeNative(
      "UPDATE NEXOR_VEN__ITEM_GRUPO_ICMS SET DESCONTO_SUFRAMA = 7 WHERE CODIGO_REGIAO_UF = 'N' AND "
      "SEQUENCIAL_CATEGORIA_PEDIDO IN (1, 2, 3)");
  const int cidade = static_cast<int>(
      c.executeNative("SELECT COALESCE(MAX(ID_CIDADE), 0) + 1 FROM NEXOR_FIN__CIDADE").rows[0][0].toInteger());
  c.executeNative(
      "INSERT INTO NEXOR_FIN__CIDADE (ID_CIDADE, CODIGO, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) VALUES (:I, :I, "
      "'Manaus', 'AM', 1302603)",
      {{"I", V(cidade)}});
  c.executeNative(
      "INSERT INTO NEXOR_FIN__CEP (CEP, LOGRADOURO, CODIGO_CIDADE, BAIRRO) VALUES ('69005-100', 'Avenida Eduardo "
      "Ribeiro', :I, 'Centro')",
      {{"I", V(cidade)}});
  const auto amazonia =
      c.executeNative(
           "SELECT cl.CODIGO_CLIENTE, cl.ID_ENTIDADE FROM NEXOR_FIN__CLIENTE cl WHERE cl.CGC_MATRIZ IS NULL AND "
           "cl.SEQUENCIAL_SITUACAO_CLIENTE = 1 AND cl.SEQUENCIAL_REGIAO_VENDA = (SELECT MAX(SEQUENCIAL_REGIAO_VENDA) "
           "FROM NEXOR_FIN__REGIAO_VENDA) AND EXISTS (SELECT 1 FROM NEXOR_VEN__PEDIDO p WHERE p.CODIGO_CLIENTE = "
           "cl.CODIGO_CLIENTE AND p.CODIGO_EMPRESA = 1 AND p.SITUACAO = 'A') ORDER BY cl.CODIGO_CLIENTE LIMIT 3")
          .rows;
  for (std::size_t i = 0; i < amazonia.size(); ++i) {
    const V validade = i == 0 ? V(w.dia(180)) : i == 1 ? V(w.dia(-10)) : V();
    c.executeNative(
        "UPDATE NEXOR_FIN__CLIENTE SET UF = 'AM', CIDADE = 'Manaus', CEP = '69005-100', SUFRAMA = '2001' || "
        "CODIGO_CLIENTE, DATA_VALIDADE_SUFRAMA = :V WHERE CODIGO_CLIENTE = :CL",
        {{"V", validade}, {"CL", amazonia[i][0]}});
    c.executeNative(
        "UPDATE NEXOR_VEN__ENTIDADE SET UF = 'AM', CIDADE = 'Manaus', CEP = '69005-100' WHERE ID_ENTIDADE = :E",
        {{"E", amazonia[i][1]}});
    // An agreement of their own, naming their section too so that it outranks the section's, lets
    // the promotional discount reach the Suframa rate: the section's agreement stops it at 1%, and
    // the order could not be saved with the rate.
    c.executeNative(
        "INSERT INTO NEXOR_VEN__CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
        "ID_SECAO_COMERCIAL, DESCONTO_FINANCEIRO, DESCONTO_FINANCEIRO_ATE, DESCONTO_PROMOCIONAL, "
        "DESCONTO_PROMOCIONAL_ATE, DESCONTO_ESPECIAL, DESCONTO_ESPECIAL_ATE, INCLUIR_REDE) SELECT "
        "COALESCE(MAX(ID_CONDICAO_DESCONTO), 0) + 1, 1, :CL, (SELECT MIN(s.ID_SECAO_COMERCIAL) FROM "
        "NEXOR_VEN__SECAO_COMERCIAL_CLIENTE s WHERE s.CODIGO_CLIENTE = :CL), 0, 1, 0, 7, 0, 0, 0 FROM "
        "NEXOR_VEN__CONDICAO_DESCONTO",
        {{"CL", amazonia[i][0]}});
  }

  // Cancelled items: one order above its agent's minimum for the species only with the items it
  // cancelled, and the last item of a few open orders of three items or more.
  const std::string filtroAbertos =
      " WHERE p.CODIGO_EMPRESA = 1 AND p.SITUACAO IN ('A', 'E') AND p.SEQUENCIAL_PEDIDO_ORIGEM IS NULL AND " +
      std::string(kSemCasoDemo);
  const std::string abertos = "FROM NEXOR_VEN__PEDIDO p" + filtroAbertos;
  const auto abaixoDoMinimo =
      c.executeNative(
           "SELECT x.SEQUENCIAL_PEDIDO, x.MENOR, x.CODIGO_CLIENTE FROM (SELECT p.SEQUENCIAL_PEDIDO, p.CODIGO_CLIENTE, "
           "r.PEDIDO_MINIMO, "
           "(SELECT MIN(i.SEQUENCIAL_ITEM_PEDIDO) FROM NEXOR_VEN__ITEM_PEDIDO i WHERE i.SEQUENCIAL_PEDIDO = "
           "p.SEQUENCIAL_PEDIDO AND i.QUANTIDADE * i.VALOR_UNITARIO < r.PEDIDO_MINIMO) MENOR, (SELECT "
           "SUM(i.QUANTIDADE * i.VALOR_UNITARIO) FROM NEXOR_VEN__ITEM_PEDIDO i WHERE i.SEQUENCIAL_PEDIDO = "
           "p.SEQUENCIAL_PEDIDO) TOTAL FROM NEXOR_VEN__PEDIDO p JOIN NEXOR_FIN__ESPECIE_COBRANCA_REPRES r ON "
           "r.ID_ESPECIE_COBRANCA = p.ID_ESPECIE_COBRANCA AND r.CODIGO_REPRESENTANTE = p.CODIGO_REPRESENTANTE" +
           filtroAbertos +
           " AND COALESCE(p.FECHADO, 0) = 0 AND COALESCE(r.PEDIDO_MINIMO, 0) > 0 AND p.CARTAO_SITUACAO IS NULL) x "
           "WHERE x.MENOR IS NOT NULL AND x.TOTAL >= x.PEDIDO_MINIMO ORDER BY x.SEQUENCIAL_PEDIDO LIMIT 1")
          .rows;
  for (const auto& r : abaixoDoMinimo) {
    // The minimum is the agent's for its species: the customer is charged by its agent's species.
    c.executeNative("DELETE FROM NEXOR_FIN__ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE = :C", {{"C", r[2]}});
    c.executeNative(
        "UPDATE NEXOR_VEN__ITEM_PEDIDO SET ROTULO = 'CANCELADO' WHERE SEQUENCIAL_PEDIDO = :P AND "
        "SEQUENCIAL_ITEM_PEDIDO <> :I",
        {{"P", r[0]}, {"I", r[1]}});
    observacao(c, r[0],
               "Pedido de demonstração: sem os itens cancelados fica abaixo do pedido mínimo e não é gravado nem "
               "fechado.");
  }

  const auto comCancelados =
      c.executeNative("SELECT p.SEQUENCIAL_PEDIDO " + abertos +
                      " AND (SELECT COUNT(*) FROM NEXOR_VEN__ITEM_PEDIDO i WHERE i.SEQUENCIAL_PEDIDO = "
                      "p.SEQUENCIAL_PEDIDO) >= 3 ORDER BY p.SEQUENCIAL_PEDIDO LIMIT 3")
          .rows;
  for (const auto& r : comCancelados) {
    c.executeNative(
        "UPDATE NEXOR_VEN__ITEM_PEDIDO SET ROTULO = 'CANCELADO' WHERE SEQUENCIAL_ITEM_PEDIDO = (SELECT "
        "MAX(SEQUENCIAL_ITEM_PEDIDO) FROM NEXOR_VEN__ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P)",
        {{"P", r[0]}});
    observacao(c, r[0], "Pedido de demonstração: o último item foi cancelado e não conta no total.");
  }

  // Direct export beside the indirect one (category 3): the same category, sold abroad by the
  // company itself; one open order, not yet closed so that it takes new items, goes to it.
  const int direta =
      static_cast<int>(c.executeNative("SELECT MAX(SEQUENCIAL_CATEGORIA_PEDIDO) + 1 FROM NEXOR_VEN__CATEGORIA_PEDIDO")
                           .rows[0][0]
                           .toInteger());
  for (const std::string tabela :
       {"NEXOR_VEN__CATEGORIA_PEDIDO", "NEXOR_VEN__CATEGORIA_PEDIDO_REPRESENTANTE",
        "NEXOR_VEN__CATEGORIA_PEDIDO_EMPRESA", "NEXOR_VEN__CATEGORIA_PEDIDO_CLIENTE", "NEXOR_VEN__ITEM_GRUPO_ICMS"}) {
    const bool categoria = tabela == "NEXOR_VEN__CATEGORIA_PEDIDO";
    std::string colunas, valores;
    for (const auto& col : c.executeNative("PRAGMA table_info(" + tabela + ")").rows) {
      const std::string nome = col[1].toText(), citado = '"' + nome + '"';  // one is called DEFAULT
      colunas += (colunas.empty() ? "" : ", ") + citado;
      valores += std::string(valores.empty() ? "" : ", ") + (nome == "SEQUENCIAL_CATEGORIA_PEDIDO" ? ":NOVA"
                                                             : categoria && nome == "DESCRICAO" ? "'Exportação Direta'"
                                                             : nome == "VENDA_EXPORTACAO_INDIRETA" ? "0"
                                                                                                   : citado);
    }
    c.executeNative("INSERT INTO " + tabela + " (" + colunas + ") SELECT " + valores + " FROM " + tabela +
                        " WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 3",
                    {{"NOVA", V(direta)}});
  }
  const auto exportacaoDireta =
      c.executeNative(
           "SELECT p.SEQUENCIAL_PEDIDO " + abertos +
           " AND p.SEQUENCIAL_CATEGORIA_PEDIDO = 3 AND COALESCE(p.FECHADO, 0) = 0 ORDER BY p.SEQUENCIAL_PEDIDO LIMIT 1")
          .rows;
  for (const auto& r : exportacaoDireta) {
    c.executeNative("UPDATE NEXOR_VEN__PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = :C WHERE SEQUENCIAL_PEDIDO = :P",
                    {{"C", V(direta)}, {"P", r[0]}});
    observacao(c, r[0],
               "Pedido de demonstração: exportação direta; um item novo segue a forma de expedição do produto.");
  }
}

}  // namespace nexor::database::demo
