// The statements of the item's shipping and export pages, each on the fixture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/U_DataModule_Library.h"
#include "platform/db/query.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoExpedicaoSQL.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoExportacaoSQL.h"
#include "sales/orders/shipping/expedicao_fixture.h"

namespace {

using nexor::db::Value;

class ExpedicaoConsultaTest : public nexor::test::EmCadaMotor<expedicao_testing::ExpedicaoTest> {
 protected:
  // Column `Coluna` of every row of `Sql`.
  std::vector<double> coluna(const std::string& Sql, const nexor::db::BindList& Binds, const char* Coluna) {
    nexor::db::Query q(Data_Base());
    q.sql().setText(Sql);
    for (const auto& b : Binds) q.paramByName(b.name).setValue(b.value);
    q.open();
    std::vector<double> valores;
    for (q.first(); !q.eof(); q.next()) valores.push_back(q.fieldByName(Coluna).asFloat());
    return valores;
  }
  std::vector<double> caixas(const std::string& Filtro = {}) {
    return coluna(SQL_SelecaoCaixa + Filtro + SQL_OrdemCaixa, {{"sequencial_produto", Value(2)}}, "ID_LOTE_ENTRADA");
  }
  void reservaCaixa(int Caixa, bool Cancelada = false) {
    sql("INSERT INTO NEXOR_VEN.ITEM_RESERVA_CAIXA (SEQUENCIAL_ITEM_PEDIDO, ID_LOTE_ENTRADA, DATA_CANCELAMENTO) "
        "VALUES (4, :CAIXA, :CANCELADA)",
        {{"CAIXA", Value(Caixa)}, {"CANCELADA", Cancelada ? Value(agora) : Value(), nexor::db::FieldType::DateTime}});
  }
  void reservaPallet(int Pallet, double Quantidade) {
    nativo(
        "INSERT INTO NEXOR_VEN__ITEM_RESERVA_PALLET (SEQUENCIAL_ITEM_PEDIDO, ID_PALLET, QUANTIDADE_RESERVADA) "
        "VALUES (4, " +
        std::to_string(Pallet) + ", " + std::to_string(Quantidade) + ")");
  }
};

using V = std::vector<double>;

TEST_P(ExpedicaoConsultaTest, TheBoxPickerOffersFreeIncubatedSellableBoxesOldestFirst) {
  // 1002 and 1003 were made at the same moment: the address decides.
  EXPECT_EQ(caixas(), (V{1001, 1002, 1003, 1004}));
  // A cancelled reservation frees its box; a standing one, of the box or of its pallet, does not.
  reservaCaixa(1002, true);
  reservaCaixa(1003);
  EXPECT_EQ(caixas(), (V{1001, 1002, 1004}));
  reservaPallet(100, 1);
  EXPECT_EQ(caixas(), (V{1004}));
  // What the item holds unsaved stays out too.
  EXPECT_EQ(caixas(" WHERE " + FiltroPendentes("T.ID_LOTE_ENTRADA", {1004})), V{});
}

TEST_P(ExpedicaoConsultaTest, TheTypedSearchIsBoundAndMatchesPartOfTheNumber) {
  auto busca = [&](const std::string& texto) {
    return coluna(SQL_SelecaoCaixa + std::string(SQL_PesquisaCaixa) + SQL_OrdemCaixa,
                  {{"sequencial_produto", Value(2)}, {"pesquisa", Value("%" + texto + "%")}}, "ID_LOTE_ENTRADA");
  };
  EXPECT_EQ(busca("1003"), V{1003});
  EXPECT_EQ(busca("X-100"), (V{1001, 1002, 1003, 1004}));
  EXPECT_EQ(busca("' OR 1=1 --"), V{});
  const auto pallets = coluna(SQL_SelecaoPallet + std::string(SQL_PesquisaPallet) + SQL_OrdemPallet,
                              {{"sequencial_produto", Value(2)}, {"pesquisa", Value("%01%")}}, "ID_PALLET");
  EXPECT_EQ(pallets, V{101});
}

TEST_P(ExpedicaoConsultaTest, ThePalletPickerCountsTheFreeBoxesOfEachPallet) {
  const std::string sql = SQL_SelecaoPallet + std::string(SQL_OrdemPallet);
  EXPECT_EQ(coluna(sql, {{"sequencial_produto", Value(2)}}, "ID_PALLET"), (V{100, 101}));
  EXPECT_EQ(coluna(sql, {{"sequencial_produto", Value(2)}}, "QUANTIDADE"), (V{2, 2}));
  // A box reserved on its own leaves the pallet; a product moved by batch counts its quantities.
  reservaCaixa(1003);
  nativo("UPDATE NEXOR_VEN__PRODUTO SET FORMA_MOVIMENTACAO = 'L' WHERE SEQUENCIAL_PRODUTO = 2");
  EXPECT_EQ(coluna(sql, {{"sequencial_produto", Value(2)}}, "QUANTIDADE"), (V{40, 20}));
  EXPECT_EQ(coluna(SQL_PalletLivre, {{"id_pallet", Value(101)}, {"sequencial_produto", Value(2)}}, "DISPONIVEL"),
            V{20});
  reservaPallet(101, 1);
  EXPECT_EQ(coluna(sql, {{"sequencial_produto", Value(2)}}, "ID_PALLET"), V{100});
  EXPECT_EQ(coluna(SQL_PalletLivre, {{"id_pallet", Value(101)}, {"sequencial_produto", Value(2)}}, "DISPONIVEL"), V{0});
  EXPECT_EQ(coluna(SQL_CaixaLivre, {{"id_lote_entrada", Value(1004)}}, "LIVRE"), V{0});
  EXPECT_EQ(coluna(SQL_CaixaLivre, {{"id_lote_entrada", Value(1001)}}, "LIVRE"), V{1});
}

TEST_P(ExpedicaoConsultaTest, TheItemsUnitQuantityCountsThroughItsComposition) {
  const nexor::db::BindList item = {{"sequencial_item_pedido", Value(1111)}};
  EXPECT_EQ(coluna(SQL_PesoComposicao, item, "QUANTIDADE"), V{3});
  nativo(
      "INSERT INTO NEXOR_VEN__COMPOSICAO (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE) VALUES "
      "(2, 4, 1), (2, 5, 1.5)");
  EXPECT_EQ(coluna(SQL_PesoComposicao, item, "QUANTIDADE"), V{7.5});
  // A weight item has no units.
  EXPECT_EQ(coluna(SQL_PesoComposicao, {{"sequencial_item_pedido", Value(1211)}}, "QUANTIDADE"), V{0});
}

TEST_P(ExpedicaoConsultaTest, TheInvoiceLookupOffersExportPurchasesWithBalanceOncePerItem) {
  const nexor::db::BindList binds = {{"id_item_pedido_exportacao", Value(0)},
                                     {"sequencial_item_pedido", Value(1211)},
                                     {"codigo_produto", Value("1001")}};
  // 501 keeps 80 - 30 (the cancelled invoice's 5 do not count); 503 is no export purchase, 504
  // another material.
  EXPECT_EQ(coluna(SQL_PesquisaNotaEntrada, binds, "Código"), (V{501, 502}));
  EXPECT_EQ(coluna(SQL_PesquisaNotaEntrada, binds, "Saldo"), (V{50, 50}));
  // Another open order took 20 of 502, a cancelled one 40 of 501; this item took 10 of 501.
  pedido(1301, "A", 0);
  item(1311, 1301, 1, "P", 20, 20);
  pedido(1302, "C", 0);
  item(1312, 1302, 1, "P", 40, 20);
  nativo(
      "INSERT INTO NEXOR_VEN__ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM_PEDIDO, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, QUANTIDADE_EXPORTADA, NUMERO_RE) VALUES (1, 1311, 502, 10, 20, "
      "'RE-1'), (2, 1312, 501, 10, 40, 'RE-2'), (3, 1211, 501, 10, 10, 'RE-3')");
  EXPECT_EQ(coluna(SQL_PesquisaNotaEntrada, binds, "Código"), V{502});
  EXPECT_EQ(coluna(SQL_PesquisaNotaEntrada, binds, "Saldo"), V{30});
  // A typed key meets the same conditions: 501 is this item's already (unless it is the line being
  // changed, which gets back its own 10), 503 no export purchase.
  auto nota = [&](int Nota, int Linha) {
    return coluna(SQL_NotaEntradaExportacao,
                  {{"sequencial_nota_entrada", Value(Nota)},
                   {"codigo_material", Value(10)},
                   {"sequencial_item_pedido", Value(1211)},
                   {"id_item_pedido_exportacao", Value(Linha)}},
                  "SALDO");
  };
  EXPECT_EQ(nota(501, 0), V{});
  EXPECT_EQ(nota(501, 3), V{50});
  EXPECT_EQ(nota(502, 0), V{30});
  EXPECT_EQ(nota(503, 0), V{});
  EXPECT_EQ(
      coluna(SQL_TotalExportado, {{"sequencial_item_pedido", Value(1211)}, {"QTDE", Value(100.0)}}, "TOTALEXPORTADO"),
      V{-90});
}

TEST_P(ExpedicaoConsultaTest, TheItemsLinesShowOncePerLineWithTheirInvoice) {
  nativo(
      "INSERT INTO NEXOR_MAT__ITEM_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, QUANTIDADE, "
      "CODIGO_NATUREZA_OPERACAO) VALUES (501, 10, 20, 2501)");
  nativo(
      "INSERT INTO NEXOR_VEN__ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM_PEDIDO, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, QUANTIDADE_EXPORTADA, NUMERO_RE) VALUES (1, 1211, 501, 10, 60, "
      "'RE-1'), (2, 1211, NULL, 10, 40, 'RE-2')");
  const nexor::db::BindList item = {{"sequencial_item_pedido", Value(1211)}};
  EXPECT_EQ(coluna(SQL_ItemPedidoExportacao, item, "ID_ITEM_PEDIDO_EXPORTACAO"), (V{1, 2}));
  // The invoice's two items of the material are its purchase.
  EXPECT_EQ(coluna(SQL_ItemPedidoExportacao, item, "QUANTIDADE")[0], 100);
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_ItemPedidoExportacao);
  q.paramByName("sequencial_item_pedido").setValue(Value(1211));
  q.open();
  EXPECT_EQ(q.fieldByName("FORNECEDOR").asString(), "77-Trading Sul Ltda");
  // Without an invoice the line still shows (what the footer sums is what the check sums).
  q.next();
  EXPECT_EQ(q.fieldByName("FORNECEDOR").asString(), "-");
}

NEXOR_ON_EACH_ENGINE(ExpedicaoConsultaTest);

}  // namespace
