// The load manifests of the demo company: open manifests of the demo user waiting for more orders,
// one sent to shipping, closed orders still to load, customers with overdue debts (the slaughterhouse
// checks them before an order joins a manifest), and return bulletins, some already re-invoiced.
// The distributor builds its manifests by loading order.

#include <string>
#include <vector>

#include "database/demo/demo_rows.h"
#include "database/demo/demo_world.h"

namespace nexor::database::demo {

namespace {

using V = db::Value;

std::vector<std::vector<V>> linhas(World& w, const std::string& sql) { return w.connection.executeNative(sql).rows; }

double maximo(World& w, const std::string& tabela, const std::string& coluna) {
  const auto r = linhas(w, "SELECT COALESCE(MAX(" + coluna + "), 0) FROM " + tabela);
  return r[0][0].toFloat();
}

}  // namespace

void gerarRomaneios(World& w) {
  auto& c = w.connection;
  c.executeNative("UPDATE NEXOR_VEN__PARAMETROS SET VALIDA_CLIENTE_DEV_ROMANEIO = 1 WHERE CODIGO_EMPRESA = 1");
  c.executeNative("UPDATE NEXOR_VEN__PARAMETROS SET UTILIZA_ORDEM_CARREGAMENTO = 1 WHERE CODIGO_EMPRESA = 2");
  // Each category books its sales to a cost object: a manifest built by loading order carries the
  // orders of one cost object only: sales, free goods, exports and transfers each have their own.
  c.executeNative(
      "UPDATE NEXOR_VEN__CATEGORIA_PEDIDO SET CODIGO_OBJETO_CUSTO = CASE SEQUENCIAL_CATEGORIA_PEDIDO WHEN 1 THEN "
      "'1101' WHEN 2 THEN '1205' WHEN 3 THEN '1102' WHEN 4 THEN '1300' ELSE CODIGO_OBJETO_CUSTO END");
  // Two of the distributor's open orders of the week are free goods: with a sale they make two
  // manifests.
  c.executeNative(
      "UPDATE NEXOR_VEN__PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 2 WHERE SEQUENCIAL_PEDIDO IN (SELECT "
      "SEQUENCIAL_PEDIDO FROM NEXOR_VEN__PEDIDO WHERE CODIGO_EMPRESA = 2 AND SITUACAO IN ('A', 'E') AND "
      "SEQUENCIAL_ROMANEIO IS NULL AND DATA_EMISSAO >= :DESDE ORDER BY SEQUENCIAL_PEDIDO LIMIT 2 OFFSET 2)",
      {{"DESDE", V(db::DateTime{w.hoje.days - 7})}});

  // Closed orders of the slaughterhouse on no manifest, delivering from the day after tomorrow: the
  // first go on the demo user's manifests, the rest stay to be loaded.
  const auto pedidos = linhas(w,
                              "SELECT P.SEQUENCIAL_PEDIDO, P.SEQUENCIAL_REGIAO_VENDA, P.DATA_EMISSAO, P.CODIGO_CLIENTE "
                              "FROM NEXOR_VEN__PEDIDO P WHERE P.CODIGO_EMPRESA = 1 AND P.SITUACAO IN ('A', 'E') "
                              "AND P.FECHADO = 1 AND P.SEQUENCIAL_ROMANEIO IS NULL AND P.DATA_ENTREGA >= " +
                                  std::to_string(w.hoje.days + 2) +
                                  " AND EXISTS (SELECT 1 FROM NEXOR_VEN__ITEM_PEDIDO I "
                                  "WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) ORDER BY P.SEQUENCIAL_PEDIDO");
  RowWriter romaneios(
      c, "NEXOR_VEN__ROMANEIO",
      {"SEQUENCIAL_ROMANEIO", "CODIGO_EMPRESA", "DATA", "DATA_SAIDA", "SEQUENCIAL_REGIAO_VENDA", "USUARIO_VISTO",
       "CODIGO_MODALIDADE_FRETE", "EXPEDIDO", "LIBERADO", "OBSERVACOES", "LOCAL_EXPEDICAO"});
  double romaneio = maximo(w, "NEXOR_VEN__ROMANEIO", "SEQUENCIAL_ROMANEIO");
  std::size_t proximo = 0;
  // Three open manifests and one sent, four orders each.
  for (int m = 0; m < 4 && proximo + 4 <= pedidos.size(); ++m) {
    const bool enviado = m == 3;
    ++romaneio;
    const auto& primeiro = pedidos[proximo];
    romaneios.add({romaneio, 1, db::DateTime{w.hoje.days - m + 8.5 / 24}, primeiro[2], primeiro[1], "DEMO", "0",
                   enviado ? 1 : 0, 0, enviado ? V("Carga conferida") : V(), "M"});
    for (int ordem = 1; ordem <= 4; ++ordem, ++proximo)
      c.executeNative("UPDATE NEXOR_VEN__PEDIDO SET SEQUENCIAL_ROMANEIO = " + std::to_string(romaneio) +
                      ", ORDEM_CARREGAMENTO = " + std::to_string(ordem) +
                      ", USUARIO_INCLUSAO_ROMANEIO = 'DEMO', DATA_INCLUSAO_ROMANEIO = " +
                      std::to_string(w.hoje.days - m + 9.0 / 24) +
                      " WHERE SEQUENCIAL_PEDIDO = " + pedidos[proximo][0].toText());
  }

  // Overdue debts of some customers of the orders still to load: receivables of both checked
  // species, and a returned cheque.
  RowWriter titulos(c, "NEXOR_FIN__TITULO_RECEBER",
                    {"SEQUENCIAL_TITULO_RECEBER", "NUMERO_TITULO", "VALOR", "CODIGO_EMPRESA_LOCAL", "CODIGO_CLIENTE",
                     "ID_ESPECIE_COBRANCA", "DATA_VENCIMENTO", "DATA_BAIXA"});
  double titulo = maximo(w, "NEXOR_FIN__TITULO_RECEBER", "SEQUENCIAL_TITULO_RECEBER");
  std::vector<std::string> devedores;
  for (std::size_t i = proximo; i < pedidos.size() && devedores.size() < 6; i += 7) {
    const std::string cliente = pedidos[i][3].toText();
    bool repetido = false;
    for (const auto& d : devedores) repetido = repetido || d == cliente;
    if (repetido) continue;
    devedores.push_back(cliente);
    ++titulo;
    titulos.add({titulo, "V" + std::to_string(static_cast<long long>(titulo)) + "/1", 850.0 + 37.5 * devedores.size(),
                 1, pedidos[i][3], devedores.size() % 2 ? 1 : 2,
                 db::DateTime{w.hoje.days - 10 - 3.0 * devedores.size()}, V()});
  }
  if (proximo + 3 < pedidos.size()) {
    if (linhas(w, "SELECT COUNT(*) FROM NEXOR_FIN__MOTIVO_DEVOLUCAO")[0][0].toInteger() == 0)
      c.executeNative(
          "INSERT INTO NEXOR_FIN__MOTIVO_DEVOLUCAO (CODIGO_MOTIVO_DEVOLUCAO, DESCRICAO) VALUES "
          "(11, 'Insuficiência de fundos')");
    const double cheque = maximo(w, "NEXOR_FIN__CHEQUE_PRE", "SEQUENCIAL_CHEQUE_PRE") + 1;
    RowWriter cheques(c, "NEXOR_FIN__CHEQUE_PRE",
                      {"SEQUENCIAL_CHEQUE_PRE", "NUMERO_CHEQUE", "DATA_VENCIMENTO", "DATA_BAIXA", "CODIGO_EMPRESA",
                       "CODIGO_CLIENTE", "VALOR"});
    cheques.add({cheque, "004512", db::DateTime{w.hoje.days - 20}, V(), 1, pedidos[proximo + 3][3], 1320.0});
    RowWriter movimentos(c, "NEXOR_FIN__MOVIMENTO_CHEQUE_PRE",
                         {"SEQUENCIAL_CHEQUE_PRE", "DATA", "TIPO", "CODIGO_MOTIVO_DEVOLUCAO"});
    movimentos.add({cheque, db::DateTime{w.hoje.days - 18}, 2,
                    linhas(w, "SELECT MIN(CODIGO_MOTIVO_DEVOLUCAO) FROM NEXOR_FIN__MOTIVO_DEVOLUCAO")[0][0]});
  }

  // Return bulletins of invoiced orders: four still to re-invoice, two re-invoiced on the shipped
  // manifest of their re-invoicing order.
  const auto faturados = linhas(w,
                                "SELECT SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO FROM NEXOR_VEN__PEDIDO WHERE "
                                "SITUACAO = 'F' AND SEQUENCIAL_ROMANEIO IS NOT NULL ORDER BY SEQUENCIAL_PEDIDO DESC "
                                "LIMIT 8");
  RowWriter boletins(c, "NEXOR_VEN__BOLETIM_OCORRENCIA_DEV",
                     {"ID_BOLETIM_OCORRENCIA_DEV", "SEQUENCIAL_PEDIDO", "REFATURAMENTO", "PENDENTE_REFATURAMENTO",
                      "OPERACAO", "DATA", "CODIGO_MOTIVO_DEVOLUCAO", "OBSERVACAO", "TIPO_REFATURAMENTO"});
  RowWriter refaturados(
      c, "NEXOR_VEN__BOLETIM_PEDIDO_REFATURADO",
      {"ID_BOLETIM_PEDIDO_REFATURADO", "ID_BOLETIM_OCORRENCIA_DEV", "SEQUENCIAL_ROMANEIO", "SEQUENCIAL_PEDIDO"});
  double boletim = maximo(w, "NEXOR_VEN__BOLETIM_OCORRENCIA_DEV", "ID_BOLETIM_OCORRENCIA_DEV");
  double ligacao = maximo(w, "NEXOR_VEN__BOLETIM_PEDIDO_REFATURADO", "ID_BOLETIM_PEDIDO_REFATURADO");
  for (std::size_t i = 0; i + 1 < faturados.size() && i < 6; ++i) {
    const bool refaturado = i >= 4;
    ++boletim;
    boletins.add({boletim, faturados[i][0], 1, refaturado ? 0 : 1, "D", db::DateTime{w.hoje.days - 2.0 - i},
                  static_cast<int>(i % 3) + 1, "Devolução parcial na entrega", "T"});
    if (refaturado) refaturados.add({++ligacao, boletim, faturados[i + 1][1], faturados[i + 1][0]});
  }
}

}  // namespace nexor::database::demo
