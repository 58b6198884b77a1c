// The cuts of the demo's invoiced orders and the customers' credit-limit change requests. Every
// cut says when, by whom and why; the customers who have an open order of the slaughterhouse also
// have cuts in their invoiced orders to recover, some of them discarded and some partly recovered
// already. The requests go back a month: today's are still pending, older ones are being evaluated,
// approved or refused.

#include <string>
#include <utility>
#include <vector>

#include "database/demo/demo_rows.h"
#include "database/demo/demo_world.h"

namespace nexor::database::demo {

namespace {

using V = db::Value;

void gerarCortes(World& w) {
  auto& c = w.connection;
  const std::string hoje = std::to_string(w.hoje.days);
  // Items of the slaughterhouse's invoiced orders lose a box (two units of a unit product) at
  // loading: one in three of the customers who are still typing an order, one in six of those with
  // an order waiting elsewhere.
  for (const auto& [fechado, cada] : {std::pair{"0", "3"}, std::pair{"1", "6"}})
    c.executeNative(
        std::string("UPDATE NEXOR_VEN__ITEM_PEDIDO SET QUANTIDADE_CORTE = CASE WHEN TIPO_UNIDADE_MEDIDA = 'P' THEN "
                    "PESO_MEDIO_ESTOQUE ELSE 2 END WHERE QUANTIDADE_CORTE IS NULL AND SEQUENCIAL_ITEM_PEDIDO % ") +
        cada +
        " = 0 AND SEQUENCIAL_PEDIDO IN (SELECT P.SEQUENCIAL_PEDIDO FROM NEXOR_VEN__PEDIDO P WHERE P.SITUACAO = 'F' "
        "AND P.CODIGO_EMPRESA = 1 AND P.CODIGO_CLIENTE IN (SELECT A.CODIGO_CLIENTE FROM NEXOR_VEN__PEDIDO A WHERE "
        "A.CODIGO_EMPRESA = 1 AND A.SITUACAO IN ('A', 'E') AND A.FECHADO = " +
        fechado + "))");
  // What was ordered is what was delivered and cut; the cut happened on the order's day during the
  // shift, never after now.
  c.executeNative(
      "UPDATE NEXOR_VEN__ITEM_PEDIDO SET QUANTIDADE_ORIGINAL = QUANTIDADE + QUANTIDADE_CORTE, "
      "QUANTIDADE_RESGATADA = 0, "
      "DATA_CORTE = MIN((SELECT P.DATA_EMISSAO FROM NEXOR_VEN__PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = "
      "NEXOR_VEN__ITEM_PEDIDO.SEQUENCIAL_PEDIDO) + 0.25 + (SEQUENCIAL_ITEM_PEDIDO % 37) / 100.0, " +
      hoje +
      " + 0.3), "
      "USUARIO_CORTE = CASE WHEN SEQUENCIAL_ITEM_PEDIDO % 3 = 1 THEN 'DEMO' ELSE 'EXPEDICAO' END, "
      "JUSTIFICATIVA_CORTE = CASE SEQUENCIAL_ITEM_PEDIDO % 5 WHEN 0 THEN 'Falta de estoque na câmara' "
      "WHEN 1 THEN 'Produto avariado na separação' WHEN 2 THEN 'Peso abaixo do pedido' "
      "WHEN 3 THEN 'Produção do dia não atendeu' ELSE 'Cliente pediu para retirar' END "
      "WHERE QUANTIDADE_CORTE > 0");
  // Cuts older than ten days: one in five was given up by the supervisor two days later, another
  // one in five was half recovered into a later order.
  c.executeNative(
      "UPDATE NEXOR_VEN__ITEM_PEDIDO SET DATA_DESCARTE = DATA_CORTE + 2.1, USUARIO_DESCARTE = 'SUPERVISOR' "
      "WHERE QUANTIDADE_CORTE > 0 AND SEQUENCIAL_ITEM_PEDIDO % 5 = 1 AND DATA_CORTE < " +
      hoje + " - 10");
  c.executeNative(
      "UPDATE NEXOR_VEN__ITEM_PEDIDO SET QUANTIDADE_RESGATADA = CASE WHEN TIPO_UNIDADE_MEDIDA = 'P' THEN "
      "ROUND(QUANTIDADE_CORTE / 2, 3) ELSE CAST(QUANTIDADE_CORTE / 2 AS INTEGER) END "
      "WHERE QUANTIDADE_CORTE > 0 AND SEQUENCIAL_ITEM_PEDIDO % 5 = 3 AND DATA_CORTE < " +
      hoje + " - 10");
}

void gerarSolicitacoesCredito(World& w) {
  auto& c = w.connection;
  Random& r = w.random;
  // Every fifth customer, the network stores first so that today's list shows the network column.
  const auto clientes = c.executeNative(
      "SELECT C.CODIGO_CLIENTE, COALESCE(L.LIMITE_CREDITO, 5000), C.CGC_MATRIZ FROM NEXOR_FIN__CLIENTE C LEFT JOIN "
      "NEXOR_FIN__CREDITO_CLIENTE L ON L.CODIGO_CLIENTE = C.CODIGO_CLIENTE WHERE C.CODIGO_CLIENTE % 5 = 0 "
      "ORDER BY CASE WHEN C.CGC_MATRIZ IS NULL THEN 1 ELSE 0 END, C.CODIGO_CLIENTE");
  RowWriter solicitacoes(c, "NEXOR_FIN__LIMITE_SOLICITACAO",
                         {"ID_LIMITE_SOLICITACAO", "CODIGO_CLIENTE", "DATA", "USUARIO", "VALOR_SOLICITADO", "MOTIVO",
                          "SITUACAO", "ORIGEM", "DATA_SITUACAO", "DATA_APROVACAO", "VALOR_ANTERIOR", "VALOR_APROVADO",
                          "VALOR_RECOMENDADO", "OBSERVACAO", "USUARIO_APROVACAO"});
  const std::vector<std::string> motivos = {
      "Aumento das compras para o fim de ano",     "Abertura de nova loja da rede",
      "Pedidos maiores com a promoção do mês",     "Cliente antecipou compras da quinzena",
      "Limite atual não cobre o pedido da semana", "Inclusão de linha de congelados no mix"};
  const std::vector<std::string> origens = {"MA", "PD", "PD", "TE", "PW"};
  const std::vector<std::string> usuarios = {"VENDEDOR", "DEMO"};
  const int dias[] = {0, 0, 0, 1, 2, 3, 4, 6, 9, 13, 20, 27};
  int id = 0;
  int n = 0;
  for (const auto& cl : clientes.rows) {
    const double limite = cl[1].toFloat();
    const int dia = dias[n++ % (sizeof dias / sizeof dias[0])];
    const db::DateTime data{w.hoje.days - dia + r.between(8, 17) / 24.0 + r.between(0, 59) / 1440.0};
    const double solicitado = 1000.0 * static_cast<int>(limite * r.between(1.2, 2.0) / 1000 + 1);
    std::string situacao = "P";
    if (dia >= 6)
      situacao = r.chance(0.7) ? "A" : "C";
    else if (dia > 0)
      situacao = r.chance(0.5) ? "E" : "P";
    const bool avaliada = situacao == "A" || situacao == "C";
    const db::DateTime decisao{data.days + r.between(1, 3) + 0.1};
    const double aprovado = 1000.0 * static_cast<int>(solicitado * 0.8 / 1000);
    solicitacoes.add({++id, cl[0], data, r.pick(usuarios), solicitado, r.pick(motivos), situacao, r.pick(origens),
                      situacao == "P" ? V() : V(situacao == "E" ? db::DateTime{data.days + 0.2} : decisao),
                      situacao == "A" ? V(decisao) : V(), avaliada ? V(limite) : V(),
                      situacao == "A" ? V(aprovado) : V(), avaliada ? V(aprovado) : V(),
                      situacao == "A"   ? V("Aprovado pelo histórico de pagamentos")
                      : situacao == "C" ? V("Recusado: títulos em atraso")
                                        : V(),
                      avaliada ? V("SUPERVISOR") : V()});
  }
}

}  // namespace

void gerarCortesCredito(World& w) {
  gerarCortes(w);
  gerarSolicitacoesCredito(w);
}

}  // namespace nexor::database::demo
