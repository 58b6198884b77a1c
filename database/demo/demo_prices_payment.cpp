// Card payments through the checkout's payment link: the charging species that the checkout
// handles, its outside-API row (no address and no credentials: the acquirer is not part of the
// demo), and a few closed orders of the slaughterhouse paid through a link, each with the card
// history its payment left. The price releases of the demo are written with the order items.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/demo/demo_rows.h"
#include "database/demo/demo_world.h"

namespace nexor::database::demo {

namespace {

using V = db::Value;

// How the payment through an order's link went.
enum class Pagamento { Capturado, Aguardando, Negado, Expirado, Cancelado };

}  // namespace

void gerarPagamentosCartao(World& w) {
  auto& c = w.connection;
  RowWriter apis(c, "NEXOR_MAT__INTEGRACAO_API", {"ID_INTEGRACAO_API", "NOME"});
  apis.add({1, "Checkout Cielo"});
  RowWriter especies(c, "NEXOR_FIN__ESPECIE_COBRANCA",
                     {"ID_ESPECIE_COBRANCA", "DESCRICAO", "TIPO", "VALIDA_MINIMO_PARCELAS", "TIPO_INTEGRACAO_API",
                      "ID_INTEGRACAO_API", "PREC_ACRESC_PRE_AUTORIZADO"});
  especies.add({6, "Cartão de Crédito - Link", "CT", 0, 1, 1, 10});

  // Closed orders of the slaughterhouse, in order, a few of each status the payments lead to.
  const db::Result pedidos = c.executeNative(
      "SELECT P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.SITUACAO, P.CODIGO_CLIENTE, P.CODIGO_REPRESENTANTE, "
      "P.DATA_EMISSAO, COALESCE(P.DATA_CRIACAO, P.DATA_EMISSAO + 0.5), COALESCE((SELECT SUM(I.QUANTIDADE * "
      "I.VALOR_UNITARIO) FROM NEXOR_VEN__ITEM_PEDIDO I "
      "WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), 0) VALOR "
      "FROM NEXOR_VEN__PEDIDO P WHERE P.CODIGO_EMPRESA = 1 AND P.FECHADO = 1 AND P.SITUACAO IN ('A', 'E', 'C') "
      "AND P.SEQUENCIAL_PEDIDO % 7 = 3 ORDER BY P.SEQUENCIAL_PEDIDO LIMIT 12");
  RowWriter historico(
      c, "NEXOR_VEN__HISTORICO_TRANSACAO_CARTAO",
      {"ID_HISTORICO_TRANSACAO_CARTAO", "SEQUENCIAL_PEDIDO", "OPERACAO", "DATA", "DATA_EVENTO", "VIGENCIA_AUTORIZACAO",
       "VALOR", "STATUS", "BANDEIRA", "CODIGO_AUTORIZACAO", "LINK_PREAUTORIZACAO", "MOTIVO"});
  int id = 0;
  const char* const bandeiras[] = {"Visa", "Mastercard", "Elo"};
  // Nothing the acquirer answered lies after this afternoon.
  const double limite = std::floor(w.hoje.days) + 0.75;
  auto ate = [limite](double momento) { return std::min(momento, limite); };
  for (std::size_t n = 0; n < pedidos.rows.size(); ++n) {
    const std::vector<V>& p = pedidos.rows[n];
    const int pedido = static_cast<int>(p[0].toInteger());
    const std::string situacao = p[2].toText();
    // The link carries the order's value with the species' 10 % pre-authorisation surcharge.
    const double valor = static_cast<double>(static_cast<long long>(p[7].toFloat() * 110 + 0.5)) / 100;
    // The link is made when the order is closed, shortly after it was typed.
    const double criado = ate(p[6].toFloat() + 0.01 + static_cast<double>(n % 5) / 1000);
    const double vigencia = std::floor(criado) + 15;
    // A link is valid for 15 days: only an older order's link can have expired.
    const bool expirou = vigencia + 0.375 <= limite;
    const Pagamento pagamento = situacao == "C"   ? (expirou ? Pagamento::Expirado : Pagamento::Negado)
                                : situacao == "E" ? Pagamento::Aguardando
                                : n % 4 == 3      ? Pagamento::Cancelado
                                                  : Pagamento::Capturado;
    const std::string link = "lnk-" + std::to_string(pedido);
    const std::string url = "https://cielolink.example/" + link;
    const std::string orderNumber = "ON" + std::to_string(880000 + pedido);
    historico.add({++id, pedido, "A", criado, criado, vigencia, valor, 1, V(), V(), url, V()});
    const char* cartao = "P";
    bool comOrderNumber = false;
    switch (pagamento) {
      case Pagamento::Capturado:
      case Pagamento::Cancelado:
        historico.add({++id, pedido, "P", ate(criado + 0.03), ate(criado + 0.02), vigencia, valor, 7, bandeiras[n % 3],
                       "A" + std::to_string(100000 + pedido), V(), "00"});
        historico.add({++id, pedido, "F", ate(criado + 0.04), ate(criado + 0.02), vigencia, valor, 7, bandeiras[n % 3],
                       "A" + std::to_string(100000 + pedido), V(), "00"});
        if (pagamento == Pagamento::Capturado) {
          historico.add({++id, pedido, "V", ate(criado + 1.2), ate(criado + 1.2), V(), valor, 2, V(), V(), V(), V()});
          // Now and then the cardholder disputes a captured payment.
          if (n % 5 == 0)
            historico.add({++id, pedido, "P", ate(criado + 2.5), ate(criado + 2.4), V(), valor, 8, V(), V(), V(), V()});
          cartao = "A";
        } else {
          historico.add({++id, pedido, "C", ate(criado + 1.1), ate(criado + 1.1), V(), valor, 5, V(), V(), V(), V()});
          cartao = "C";
        }
        comOrderNumber = true;
        break;
      case Pagamento::Negado:
        historico.add(
            {++id, pedido, "C", ate(criado + 0.03), ate(criado + 0.02), vigencia, valor, 3, V(), V(), V(), "51"});
        cartao = "R";
        comOrderNumber = true;
        break;
      case Pagamento::Expirado:
        historico.add({++id, pedido, "C", vigencia + 0.375, vigencia + 0.375, vigencia, 0, 4, V(), V(), V(), V()});
        cartao = "C";
        break;
      case Pagamento::Aguardando:
        // The customer opened the link and left before paying.
        historico.add(
            {++id, pedido, "P", ate(criado + 0.05), ate(criado + 0.04), vigencia, valor, 6, V(), V(), V(), V()});
        break;
    }
    c.executeNative(
        "UPDATE NEXOR_VEN__PEDIDO SET ID_ESPECIE_COBRANCA = 6, ID_LINK = :L, URL_LINK = :U, ORDER_NUMBER_LINK = :O, "
        "CARTAO_SITUACAO = :C WHERE SEQUENCIAL_PEDIDO = :P",
        {{"L", link}, {"U", url}, {"O", comOrderNumber ? V(orderNumber) : V()}, {"C", cartao}, {"P", pedido}});
    // The species is one of the customer's, as the order detail checks when it opens the order.
    c.executeNative(
        "INSERT OR IGNORE INTO NEXOR_FIN__ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA, PADRAO) "
        "VALUES (:C, 6, 0)",
        {{"C", p[3]}});
    c.executeNative(
        "INSERT OR IGNORE INTO NEXOR_FIN__ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA, "
        "PEDIDO_MINIMO) VALUES (:R, 6, 300)",
        {{"R", p[4]}});
  }
}

}  // namespace nexor::database::demo
