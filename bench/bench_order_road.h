#pragma once
// The road the order benchmarks start from: the stock screen on the large demo, on the first order
// item of a product that has orders, with that order grown to a given number of items.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/bench_demo_session.h"
#include "platform/ui/scripted.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/stock_and_manifests/U_ConsultaEstoqueVendas.h"

namespace nexor::bench {

struct OrderRoad {
  std::shared_ptr<db::sqlite::SqliteConnection> sessao;
  std::unique_ptr<TF_ConsultaEstoqueVendas> tela;
  double pedido = 0;
};

inline OrderRoad openOrderRoad(const std::string& folderName, int itens) {
  OrderRoad r;
  r.sessao = openDemoSession(folderName);
  r.tela = std::make_unique<TF_ConsultaEstoqueVendas>();
  r.tela->show();
  auto& produtos = r.tela->Q_Consulta;
  for (produtos.first(); !produtos.eof(); produtos.next()) {
    r.tela->DBTVConsulta->setFocusedRecord(produtos.currentRow());
    if (!r.tela->Q_ConsultaDetalhe.isEmpty()) break;
  }
  if (r.tela->Q_ConsultaDetalhe.isEmpty()) throw std::runtime_error("no product with orders");
  r.pedido = r.tela->Q_ConsultaDetalhe.fieldByName("SEQUENCIAL_PEDIDO").asFloat();
  const std::string p = std::to_string(static_cast<long long>(r.pedido));
  // The floors price items as typed: the road's order holds no cancelled, weighed or shipped item.
  r.sessao->executeNative(
      "UPDATE NEXOR_VEN__ITEM_PEDIDO SET ROTULO = NULL, EXPEDIDO = 0, QUANTIDADE_PESO = NULL, QUANTIDADE_EXPEDIDO = "
      "NULL WHERE SEQUENCIAL_PEDIDO = " +
      p);
  r.sessao->executeNative(
      "INSERT INTO NEXOR_VEN__ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
      "QUANTIDADE, QUANTIDADE_ORIGINAL, TIPO_UNIDADE_MEDIDA, EXPEDIDO, VALOR_UNITARIO) "
      "SELECT 900000000 + pr.SEQUENCIAL_PRODUTO, " +
      p +
      ", pr.SEQUENCIAL_PRODUTO, 10, 10, 'P', 0, 12.5 FROM NEXOR_VEN__PRODUTO pr WHERE pr.SEQUENCIAL_PRODUTO NOT IN "
      "(SELECT SEQUENCIAL_PRODUTO FROM NEXOR_VEN__ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
      p + ") ORDER BY pr.SEQUENCIAL_PRODUTO LIMIT " + std::to_string(itens) +
      " - (SELECT COUNT(*) FROM NEXOR_VEN__ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = " + p + ")");
  // The grown order is far beyond what its customer buys at once: the customer has no limit per
  // order (a negative one), so that the saves the benchmarks time are not refused for it.
  r.sessao->executeNative(
      "UPDATE NEXOR_FIN__CLIENTE SET LIMITE_PEDIDO = -1 WHERE CODIGO_CLIENTE = (SELECT CODIGO_CLIENTE FROM "
      "NEXOR_VEN__PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
      p + ")");
  return r;
}

// The stock screen's order button on the road's order: the detail opens modally, on the script
// the caller gave its answerer.
inline void openDetail(OrderRoad& r) {
  if (!r.tela->Q_ConsultaDetalhe.locate("SEQUENCIAL_PEDIDO", db::Value(r.pedido)))
    throw std::runtime_error("the order left the screen");
  r.tela->B_DetalhePedidoClick(r.tela->B_DetalhePedido);
}

// --- the order's detail, acted in ---
// Opens the road's order's detail from the stock screen and runs `script` on it while it is shown,
// with the answerer of the questions it will ask; the detail is closed after it unless the script
// closed it. A question unexpected or never asked fails the run once the screen has returned.
inline void withOrderDetail(OrderRoad& r,
                            const std::function<void(TF_DigitacaoPedidoDetalhe&, ui::ScriptedAnswerer&)>& script) {
  std::string falha;
  {
    ui::ScriptedAnswerer respostas([&](const std::string& f) {
      if (falha.empty()) falha = f;
    });
    respostas.modal("F_DigitacaoPedidoDetalhe", [&](QWidget& w) {
      script(static_cast<TF_DigitacaoPedidoDetalhe&>(w), respostas);
      return ui::ModalResult::Cancel;
    });
    openDetail(r);
  }
  if (!falha.empty()) throw std::runtime_error(falha);
}

// The road as the file's left it, on the server's copy of the file: the stock screen opened there on
// the same product. The screens run on the server while it lives (moving them closes the file's
// screens' queries: a benchmark's server side runs after its file side).
struct ServerRoad {
  ServerDemo demo;
  std::unique_ptr<ScreensOn> on;
  OrderRoad road;  // its file session unset
  ~ServerRoad() { road.tela.reset(); }
};

inline std::unique_ptr<ServerRoad> openServerRoad(OrderRoad& file, const std::string& prefix) {
  const db::Value produto = file.tela->Q_Consulta.fieldByName("SEQUENCIAL_PRODUTO").value();
  auto r = std::make_unique<ServerRoad>();
  r->demo = openServerDemo(*file.sessao, prefix);
  r->on = std::make_unique<ScreensOn>(r->demo.session);
  r->road.pedido = file.pedido;
  r->road.tela = std::make_unique<TF_ConsultaEstoqueVendas>();
  r->road.tela->show();
  auto& produtos = r->road.tela->Q_Consulta;
  if (!produtos.locate("SEQUENCIAL_PRODUTO", produto))
    throw std::runtime_error("the road's product is not on the server's stock screen");
  r->road.tela->DBTVConsulta->setFocusedRecord(produtos.currentRow());
  return r;
}

}  // namespace nexor::bench
