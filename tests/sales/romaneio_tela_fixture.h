#pragma once
// The manifest screens offscreen on the manifests' fixture: a screen opened as the order list opens
// it (by region, all regions), the candidates chosen by order number, and both lists read back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "romaneio_fixture.h"
#include "sales/stock_and_manifests/U_AdicionaPedidoRomaneio.h"
#include "sales/stock_and_manifests/U_AdicionaPedidoRomaneioCarregamento.h"

namespace romaneio_testing {

class RomaneioTelaTest : public RomaneioTest {
 protected:
  template <class Tela = TF_AdicionaPedidoRomaneio>
  std::unique_ptr<TF_AdicionaPedidoRomaneio> abre() {
    auto tela = std::make_unique<Tela>(contexto());
    tela->vFiltro_digitacao_pedido = "R";
    tela->show();
    EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
    return tela;
  }

  void seleciona(TF_AdicionaPedidoRomaneio& t, std::vector<int> pedidos) {
    std::vector<int> linhas;
    for (int p : pedidos) {
      EXPECT_TRUE(t.Q_Pedidos.locate("SEQUENCIAL_PEDIDO", nexor::db::Value(p))) << p;
      linhas.push_back(t.Q_Pedidos.currentRow());
    }
    t.DBGrid1->setSelectedRecords(linhas);
  }

  // The orders of a list in its rows' order, joined by blanks.
  static std::string pedidos(nexor::db::Query& q) {
    std::string s;
    if (!q.active()) return s;
    for (int r = 0; r < q.recordCount(); ++r)
      s += (s.empty() ? "" : " ") + q.valueAt(r, q.fieldByName("SEQUENCIAL_PEDIDO")).toText();
    return s;
  }
  static std::string candidatos(TF_AdicionaPedidoRomaneio& t) { return pedidos(t.Q_Pedidos); }
  static std::string noRomaneio(TF_AdicionaPedidoRomaneio& t) { return pedidos(t.Q_Pedido_Romaneio); }

  static int novoRomaneio(TF_AdicionaPedidoRomaneio& t) { return std::atoi(t.sequencial_romaneio.c_str()); }
};

}  // namespace romaneio_testing
