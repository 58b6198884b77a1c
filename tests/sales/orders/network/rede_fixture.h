#pragma once
// The store network's world: the order list's fixture (tests/sales/orders/list/pedidos_fixture.h)
// where customer 500 heads a chain of stores 510 to 514 (512 was blocked and is free again, 514 is
// blocked), customer 600 belongs to none, and order 101 (open, approved) is distributed, with a
// weight item of 50 kg (1) and a unit item of 4 boxes (16).

#include <string>

#include "sales/orders/list/pedidos_fixture.h"

namespace rede_testing {

class RedeTest : public pedidos_testing::PedidosTest {
 protected:
  void SetUp() override {
    PedidosTest::SetUp();
    cadastroGravacao();
    rede();
  }

  void rede() {
    nativo("UPDATE NEXOR_FIN__CLIENTE SET CGC_MATRIZ = CGC WHERE CODIGO_CLIENTE = 500");
    nativo(
        "INSERT INTO NEXOR_FIN__CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, CGC_MATRIZ, UF, "
        "SEQUENCIAL_REGIAO_VENDA) VALUES "
        "(510, 'Silva Loja Centro', 'Silva Centro Sul', '12345678000270', '12345678000199', 'SP', 41), "
        "(511, 'Silva Loja Bairro', 'Silva Bairro', '12345678000350', '12345678000199', 'SP', NULL), "
        "(512, 'Silva Loja Praia', 'Silva Praia', '12345678000430', '12345678000199', 'SP', NULL), "
        "(513, 'Silva Loja Serra', 'Silva Serra', '12345678000510', '12345678000199', 'SP', NULL), "
        "(514, 'Silva Loja Norte', 'Silva Norte', '12345678000600', '12345678000199', 'SP', NULL)");
    nativo(
        "INSERT INTO NEXOR_FIN__HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO) "
        "VALUES (1, 512, " +
        std::to_string(hoje() - 5) + ", 'B'), (2, 512, " + std::to_string(hoje() - 1) + ", 'D'), (3, 514, " +
        std::to_string(hoje() - 2) + ", 'D'), (4, 514, " + std::to_string(hoje() - 2) + ", 'B')");
    nativo("UPDATE NEXOR_VEN__PEDIDO SET DISTRIBUICAO_REDE = 1 WHERE SEQUENCIAL_PEDIDO = 101");
    item(16, 101, 2, "U", 4, 150);
    nativo(
        "INSERT INTO NEXOR_VEN__MOTIVO_CANCELAMENTO (SEQUENCIAL_MOTIVO_CANCELAMENTO, DESCRICAO) VALUES "
        "(3, 'Distribuição'), (4, 'Outro')");
  }

  // Distribution row `id` of item `item`: stores and quantities by slot.
  void distribuicao(int id, int item, const std::vector<std::pair<int, std::pair<int, double>>>& ocupados) {
    std::string colunas = "ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO",
                valores = std::to_string(id) + ", " + std::to_string(item);
    for (const auto& [slot, loja] : ocupados) {
      colunas += ", CODIGO_CLIENTE_" + std::to_string(slot) + ", QUANTIDADE_" + std::to_string(slot);
      valores += ", " + std::to_string(loja.first) + ", " + (loja.second < 0 ? "NULL" : std::to_string(loja.second));
    }
    nativo("INSERT INTO NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE (" + colunas + ") VALUES (" + valores + ")");
  }

  double numero(const std::string& consulta) {
    auto r = sql(consulta);
    return r.rows.empty() || r.rows[0][0].isNull() ? -1 : r.rows[0][0].toFloat();
  }
  // Slot n of item `item`'s row: its store (-1 none) and quantity (-1 none).
  std::pair<double, double> slot(int item, int n) {
    const std::string s = std::to_string(n);
    auto r = sql("SELECT CODIGO_CLIENTE_" + s + ", QUANTIDADE_" + s +
                 " FROM NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE SEQUENCIAL_ITEM_PEDIDO = " + std::to_string(item));
    if (r.rows.empty()) return {-2, -2};
    auto v = [](const nexor::db::Value& x) { return x.isNull() ? -1.0 : x.toFloat(); };
    return {v(r.rows[0][0]), v(r.rows[0][1])};
  }
};

}  // namespace rede_testing
