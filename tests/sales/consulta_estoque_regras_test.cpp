// The stock screen's rules without widgets: what each basis shows, the region row, the search's
// filter, the warehouse memo and the colours of the product grid.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "sales/stock_and_manifests/U_ConsultaEstoqueVendasRegras.h"

namespace {

using nexor::db::Value;

bool Contem(const std::vector<int>& bandas, int banda) {
  return std::find(bandas.begin(), bandas.end(), banda) != bandas.end();
}

// Only the exact upper-case "C" picks the commercial basis. Lower case, an empty string and null
// all fall back to the physical basis, and LetraBaseEstoque turns each basis back into its letter.
TEST(ConsultaEstoqueRegras, EmployeeBasisIsCommercialOnlyForC) {
  EXPECT_EQ(BaseDoFuncionario(Value("C")), TBaseEstoque::Comercial);
  for (const Value& outro : {Value("F"), Value(), Value("c"), Value("")})
    EXPECT_EQ(BaseDoFuncionario(outro), TBaseEstoque::Fisico) << outro.toText();
  EXPECT_EQ(LetraBaseEstoque(TBaseEstoque::Comercial), "C");
  EXPECT_EQ(LetraBaseEstoque(TBaseEstoque::Fisico), "F");
}

// Band lists are checked by membership, not by order. bcPrecoMedio is in neither list, so choosing
// a basis never shows or hides the average-price band.
TEST(ConsultaEstoqueRegras, EachBasisShowsItsOwnBandsAndLeavesTheAveragePriceAlone) {
  const TLayoutBase fisico = LayoutDaBase(TBaseEstoque::Fisico, Value(1));
  const TLayoutBase comercial = LayoutDaBase(TBaseEstoque::Comercial, Value(1));
  for (int b : {bcProduto, bcEstoqueFisico, bcPedido, bcProducaoDia, bcBloqueado, bcDisponivelProducao})
    EXPECT_TRUE(Contem(fisico.BandasVisiveis, b)) << b;
  for (int b : {bcDisponivel, bcCotaEstoque, bcCampanhaVenda, bcVendido, bcSaldoCota})
    EXPECT_TRUE(Contem(fisico.BandasOcultas, b)) << b;
  for (int b : {bcProduto, bcCotaEstoque, bcCampanhaVenda, bcVendido, bcSaldoCota})
    EXPECT_TRUE(Contem(comercial.BandasVisiveis, b)) << b;
  // Walks every band constant from bcEstoqueFisico through bcDisponivelProducao, so any band
  // numbered inside that range must be hidden on the commercial layout for this case to pass.
  for (int b = bcEstoqueFisico; b <= bcDisponivelProducao; ++b) EXPECT_TRUE(Contem(comercial.BandasOcultas, b)) << b;
  for (const TLayoutBase* l : {&fisico, &comercial}) {
    EXPECT_FALSE(Contem(l->BandasVisiveis, bcPrecoMedio));
    EXPECT_FALSE(Contem(l->BandasOcultas, bcPrecoMedio));
  }
  EXPECT_TRUE(fisico.ImprimirVisivel);
  EXPECT_FALSE(fisico.UsuarioDigitacaoVisivel);
  EXPECT_FALSE(comercial.ImprimirVisivel);
  EXPECT_TRUE(comercial.UsuarioDigitacaoVisivel);
  // "Cortes" follows the automatic cut on the physical basis only.
  EXPECT_EQ(fisico.CortesVisivel, true);
  // CortesVisivel takes the automatic-cut flag on the physical basis: 1 gives true, while 0 and
  // null give false. On the commercial basis it holds no value at all.
  EXPECT_EQ(LayoutDaBase(TBaseEstoque::Fisico, Value(0)).CortesVisivel, false);
  EXPECT_EQ(LayoutDaBase(TBaseEstoque::Fisico, Value()).CortesVisivel, false);
  EXPECT_FALSE(comercial.CortesVisivel.has_value());
}

TEST(ConsultaEstoqueRegras, ProductionCheckBoxSwitchesTheAvailableBandsOnThePhysicalBasisOnly) {
  struct Caso {
    TBaseEstoque base;
    bool descontar;
    bool disponivel, disponivelProducao;
  };
  // Only the physical basis reacts to the check box: true shows Disponivel, false shows
  // DisponivelProducao. The commercial basis shows neither, whatever the box says.
  for (const Caso& c :
       {Caso{TBaseEstoque::Fisico, true, true, false}, Caso{TBaseEstoque::Fisico, false, false, true},
        Caso{TBaseEstoque::Comercial, true, false, false}, Caso{TBaseEstoque::Comercial, false, false, false}}) {
    const TBandasDisponivel b = BandasDisponivel(c.base, c.descontar);
    EXPECT_EQ(b.Disponivel, c.disponivel);
    EXPECT_EQ(b.DisponivelProducao, c.disponivelProducao);
  }
}

TEST(ConsultaEstoqueRegras, RegionRowAndSearchFilterFollowTheQuotaSegmentation) {
  struct Caso {
    Value segmentar;
    bool visivel;
    const char* rotulo;
    double regiao, setor;
  };
  // The code is trimmed, so " R " behaves as "R". "RS" shows a row labelled as sector, yet the
  // filter sends 0 for both keys. "P", empty and null hide the row and send zeros.
  const Caso casos[] = {
      {Value("R"), true, "Região Venda", 7, 0},
      {Value(" R "), true, "Região Venda", 7, 0},
      {Value("S"), true, "Setor Venda", 0, 7},
      {Value("RS"), true, "Setor Venda", 0, 0},
      {Value("P"), false, "", 0, 0},
      {Value(""), false, "", 0, 0},
      {Value(), false, "", 0, 0},
  };
  for (const Caso& c : casos) {
    const TLinhaRegiao linha = LinhaRegiao(c.segmentar);
    EXPECT_EQ(linha.Visivel, c.visivel) << c.segmentar.toText();
    EXPECT_EQ(linha.Rotulo, c.rotulo) << c.segmentar.toText();
    // The code 7 goes to the region key or the sector key by segmentation. The campaign 3 and the
    // basis letter "C" pass through unchanged in every case.
    const TFiltroConsulta filtro = FiltroConsulta(TBaseEstoque::Comercial, Value(3), c.segmentar, 7);
    EXPECT_EQ(filtro.SequencialRegiaoVenda, c.regiao) << c.segmentar.toText();
    EXPECT_EQ(filtro.SequencialSetorVenda, c.setor) << c.segmentar.toText();
    EXPECT_EQ(filtro.IdCampanhaFifo, 3);
    EXPECT_EQ(filtro.BaseEstoqueComercial, "C");
  }
  // A null campaign key becomes 0 in the filter.
  EXPECT_EQ(FiltroConsulta(TBaseEstoque::Fisico, Value(), Value("R"), 0).IdCampanhaFifo, 0) << "no campaign key";
}

TEST(ConsultaEstoqueRegras, WarehouseMemoGivesTheCodesOfItsNonBlankLinesAndRefusesText) {
  // Blank and whitespace-only lines are dropped and spaces trimmed, while duplicates stay in
  // order: " 10\n\n  \n11 \n10" gives 10, 11, 10.
  EXPECT_EQ(CodigosAlmoxarifado(" 10\n\n  \n11 \n10"), (std::vector<double>{10, 11, 10}));
  EXPECT_TRUE(CodigosAlmoxarifado("").empty());
  // One non-numeric line throws for the whole memo instead of being skipped.
  EXPECT_THROW(CodigosAlmoxarifado("10\nabc\n11"), nexor::db::ValueError);
}

TEST(ConsultaEstoqueRegras, RegionEditNamesTheRegionOrSectorOrRefusesAnUnknownCode) {
  EXPECT_TRUE(SegmentaPorRegiao(Value(" R ")));
  // "RS" is not region segmentation; only the trimmed "R" is.
  for (const Value& outro : {Value("S"), Value("P"), Value(), Value("RS")}) EXPECT_FALSE(SegmentaPorRegiao(outro));
  struct Caso {
    double valor;
    bool porRegiao;
    Value nome;
    const char* descricao;
    const char* mensagem;
  } casos[] = {
      {0, true, Value(), "< Todas >", ""},
      {0, false, Value(), "< Todas >", ""},
      {7, true, Value("Interior"), "Interior", ""},
      {7, false, Value("Varejo"), "Varejo", ""},
      {8, true, Value(), "", "Região de Venda Inválida !"},
      {8, false, Value(), "", "Setor de Venda Inválido !"},
  };
  // Code 0 means "< Todas >" with no message, for region and sector alike. A known code shows its
  // name. An unknown code leaves the description empty and gives a message worded for region or
  // for sector.
  for (const Caso& c : casos) {
    const TDescricaoRegiao r = DescricaoRegiao(c.valor, c.porRegiao, c.nome);
    EXPECT_EQ(r.Descricao, c.descricao) << c.valor << c.porRegiao;
    EXPECT_EQ(r.Mensagem, c.mensagem) << c.valor << c.porRegiao;
  }
}

TEST(ConsultaEstoqueRegras, ShowSetsTheHorizonThirtyDaysAheadAndTheStockButtonByTheConfiguration) {
  const nexor::db::DateTime tarde = nexor::db::encodeDateTime({2024, 12, 16, 18, 45, 0, 0});
  // 2024-12-16 at 18:45 plus 30 days gives 2025-01-15, and the hour is dropped.
  EXPECT_EQ(HorizonteEntrega(tarde).days, nexor::db::encodeDate(2025, 1, 15).days) << "the date, without the time";
  struct Caso {
    Value automatico, onLine;
    TBaseEstoque base;
    bool botao, ultimaAtualizacao;
  } casos[] = {
      {Value(1), Value(0), TBaseEstoque::Fisico, true, true},
      {Value(1), Value(), TBaseEstoque::Fisico, true, true},
      {Value(1), Value(0), TBaseEstoque::Comercial, false, true},
      {Value(0), Value(0), TBaseEstoque::Fisico, false, true},
      {Value(), Value(), TBaseEstoque::Fisico, false, true},
      {Value(1), Value(1), TBaseEstoque::Fisico, false, false},
  };
  // The button shows only with automatic stock 1, on-line stock not 1 (0 or null) and the physical
  // basis. On-line stock 1 also hides the last-update label, which every other case keeps.
  for (const Caso& c : casos) {
    const TAtualizacaoEstoque e = AtualizacaoEstoque(c.automatico, c.onLine, c.base);
    EXPECT_EQ(e.BotaoVisivel, c.botao) << c.automatico.toText() << "/" << c.onLine.toText();
    EXPECT_EQ(e.UltimaAtualizacaoVisivel, c.ultimaAtualizacao) << c.automatico.toText() << "/" << c.onLine.toText();
  }
}

TEST(ConsultaEstoqueRegras, CellColoursShowNegativesInRedAndHideZeroOrders) {
  struct Caso {
    const char* campo;
    Value valor;
    TEstiloCelula estilo;
  };
  using E = TEstiloCelula;
  // Field names match regardless of case. Available and quota fields turn red below zero and black
  // otherwise. Order and sold fields turn white at zero, which hides them, and black otherwise,
  // even when negative. A null value keeps the default style.
  const Caso casos[] = {
      {"DISPONIVEL_PESO", Value(-0.5), E::Vermelho},
      {"disponivel_caixa_producao", Value(-1), E::Vermelho},
      {"ESTOQUE_CAIXA", Value(0), E::Preto},
      {"COTA_PESO_DISPONIVEL", Value(-3), E::Vermelho},
      {"COTA_CAIXA", Value(12), E::Preto},
      {"PEDIDO_PESO", Value(0), E::Branco},
      {"PEDIDO_CAIXA", Value(-2), E::Preto},
      {"COTA_CAIXA_VENDA", Value(0.0), E::Branco},
      {"COTA_PESO_VENDA", Value(4), E::Preto},
      {"DISPONIVEL_PESO", Value(), E::Padrao},
      {"PEDIDO_CAIXA", Value(), E::Padrao},
      // Bands without a rule keep the content style, negative or not.
      {"PESO_BLOQUEADO", Value(-1), E::Padrao},
      {"PRODUCAO_DIA_CAIXA", Value(0), E::Padrao},
      {"COTA_CAIXA_CAMPANHA", Value(-1), E::Padrao},
  };
  for (const Caso& c : casos) EXPECT_EQ(EstiloCelulaConsulta(c.campo, c.valor), c.estilo) << c.campo;
}

}  // namespace
