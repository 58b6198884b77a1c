// The bank-slip mapping lists: their sizes, the place of the keys without a column, and a search
// for an empty column finding the first of them.

#include <gtest/gtest.h>

#include "services/UDeDadosParaJSON.h"

namespace {

TEST(DeDadosParaJSON, ListsHoldTheirEntriesInOrderAndAnEmptyColumnFindsTheFirstUnmappedKey) {
  EXPECT_EQ(CamposTitulo.Count(), 58);
  EXPECT_EQ(CamposImpressao.Count(), 1);
  EXPECT_EQ(CamposCedente.Count(), 11);
  EXPECT_EQ(CamposConta.Count(), 10);
  EXPECT_EQ(CamposConvenio.Count(), 15);

  int mapeadas = 0;
  for (int i = 0; i < CamposTitulo.Count(); ++i) {
    const auto& item = CamposTitulo.Items(i);
    EXPECT_EQ(item.Texto, item.Mapeamento.NomeColunaDataSet);
    if (!item.Texto.empty()) ++mapeadas;
  }
  EXPECT_EQ(mapeadas, 32);

  const int primeiraSemColuna = CamposTitulo.IndexOf("");
  ASSERT_GT(primeiraSemColuna, 0);
  EXPECT_EQ(CamposTitulo.Items(primeiraSemColuna).Mapeamento.NomeColunaAPI, "TituloCodDesconto");
  EXPECT_EQ(CamposTitulo.Items(primeiraSemColuna - 1).Mapeamento.NomeColunaAPI, "TituloDocEspecie");
  EXPECT_EQ(CamposTitulo.Items(CamposTitulo.IndexOf("DIAS_PROTESTO") + 1).Mapeamento.NomeColunaAPI,
            "TituloCodBaixaDevolucao");
  EXPECT_EQ(CamposTitulo.Items(57).Mapeamento.NomeColunaAPI, "TituloTipoCobranca");
  EXPECT_EQ(CamposTitulo.Items(CamposTitulo.IndexOf("VALOR")).Mapeamento.TipoDoCampoJSON, TJSONTipoCampo::tpMoney);

  const auto& conta = CamposConvenio.Items(CamposConvenio.IndexOf("Conta")).Mapeamento;
  EXPECT_EQ(conta.TipoDoCampoJSON, TJSONTipoCampo::tpInteger);
  EXPECT_TRUE(conta.NomeColunaAPI.empty() && conta.NomeColunaDataSet.empty());
}

}  // namespace
