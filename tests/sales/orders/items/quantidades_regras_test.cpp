// The item's quantities without widgets: units, average weight and totals as one table of cases,
// the shipped-quantity check, which stock the form shows and when the short-stock notice shows.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoGravacaoRegras.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoQuantidadesRegras.h"

namespace {

TEST(QuantidadesItem, UnitsAverageWeightAndTotalOfEachKindOfSale) {
  // Each row feeds one average-weight input to CalculaPesoMedio and, with its price, discount and
  // currency flag, to Valor_Total; the expected fields are what both must return for that row.
  struct Caso {
    const char* nome;
    TEntradaPesoMedio peso;
    double preco, desconto;
    bool estrangeira;
    // What the average gives, and the total.
    double xPeso, mediaPeso;
    int mediaQuantidade;
    const char* rotulo;
    const char* media;
    double total;
  };
  // A weight sale in KG; an empty unit weight is the case where no unit count can be made, and the
  // row for it expects zero units.
  auto kilos = [](double q, std::optional<double> unidade) {
    TEntradaPesoMedio e;
    e.PorPeso = true;
    e.CodigoUnidadeMedida = "KG";
    e.Quantidade = q;
    e.PesoUnidade = unidade;
    return e;
  };
  auto unidades = [](double q, const char* unidade, std::optional<double> peso) {
    TEntradaPesoMedio e;
    e.CodigoUnidadeMedida = unidade;
    e.Quantidade = q;
    e.PesoUnidade = peso;
    return e;
  };
  // Takes the input by value, so the shipped variant is a copy and the unshipped base built by
  // kilos or unidades stays as it was.
  auto expedido = [](TEntradaPesoMedio e, double peso, double quantidade) {
    e.Expedido = true;
    e.PesoExpedido = peso;
    e.QuantidadeExpedida = quantidade;
    return e;
  };
  // A zero unit weight with reserved stock and a net weight of 2: the row expects xPeso 2 and 10 /
  // 2 = 5 units, so the net weight stands in for the unit weight.
  TEntradaPesoMedio reservado = kilos(10, 0);
  reservado.UtilizaEstoqueReservado = true;
  reservado.PesoLiquido = 2;
  // Worked rows: kilos(10, 4) gives 10 / 4 = 2.5 units, expected as 3; kilos(0.5, 2) gives 0.25,
  // expected as 1; unidades(10, "KG", 1.5) at 20 less 10 gives 15 kg × 20 = 300, less 10 percent,
  // 270. The half-cent totals use 10.125 and 0.375, which a double holds exactly, so they show
  // true half-to-even rounding: 10.12 and 0.38.
  const Caso casos[] = {
      {"kilos count the units of the unit weight", kilos(10, 2.4), 20, 0, false, 2.4, 24, 4, "Unidade Média :", "4",
       200},
      {"half a unit's weight still counts one unit", kilos(0.5, 2), 30, 0, false, 2, 1, 1, "Unidade Média :", "1", 15},
      {"a half unit rounds up", kilos(10, 4), 20, 0, false, 4, 40, 3, "Unidade Média :", "3", 200},
      {"no unit weight: no units", kilos(10, std::nullopt), 20, 0, false, 0, 0, 0, "Unidade Média :", "0", 200},
      {"reserved stock without an average takes the net weight", reservado, 20, 0, false, 2, 20, 5,
       "Unidade Média :", "5", 200},
      {"boxes of a product not weighed in kilos show no average", unidades(3, "CX", 20), 150, 0, false, 20, 60, 0,
       "Peso Médio :", "0,000", 450},
      {"units of a kilo-priced product are priced by their weight, less the discount", unidades(10, "KG", 1.5), 20, 10,
       false, 1.5, 15, 0, "Peso Médio :", "1,500", 270},
      {"shipped units average what was shipped", expedido(unidades(4, "KG", 1.5), 48.6, 4), 10, 0, false, 12.15, 48.6,
       0, "Peso Médio :", "12,150", 486},
      {"shipped kilos count the units shipped", expedido(kilos(48.6, 2), 48.6, 4), 10, 0, false, 48.6, 48.6, 4,
       "Unidade Média :", "4", 486},
      {"a total rounds to cents, a half down to even", unidades(1, "CX", 0), 10.125, 0, false, 0, 0, 0,
       "Peso Médio :", "0,000", 10.12},
      {"a total rounds to cents, a half up to even", unidades(1, "CX", 0), 0.375, 0, false, 0, 0, 0,
       "Peso Médio :", "0,000", 0.38},
      {"the foreign currency keeps every decimal", unidades(1, "CX", 0), 10.125, 0, true, 0, 0, 0,
       "Peso Médio :", "0,000", 10.125},
  };
  for (const Caso& c : casos) {
    const TPesoMedio p = CalculaPesoMedio(c.peso);
    EXPECT_DOUBLE_EQ(p.xPeso, c.xPeso) << c.nome;
    EXPECT_DOUBLE_EQ(p.MediaPeso, c.mediaPeso) << c.nome;
    EXPECT_EQ(p.MediaQuantidade, c.mediaQuantidade) << c.nome;
    EXPECT_EQ(p.lbDescMedia, c.rotulo) << c.nome;
    EXPECT_EQ(p.lbMedia, c.media) << c.nome;
    // The total is built from the xPeso that CalculaPesoMedio just returned, so a wrong average
    // also shows up as a wrong total in the same row.
    TEntradaValorTotal t;
    t.Quantidade = c.peso.Quantidade;
    t.ValorUnitario = c.preco;
    t.Desconto = c.desconto;
    t.xPeso = p.xPeso;
    t.PorPeso = c.peso.PorPeso;
    t.CodigoUnidadeMedida = c.peso.CodigoUnidadeMedida;
    t.MoedaEstrangeira = c.estrangeira;
    EXPECT_DOUBLE_EQ(Valor_Total(t), c.total) << c.nome;
  }
}

// "P" and "KG" both count as a weight sale and both show as "KG"; every other code, the empty one
// included, shows as "UN".
TEST(QuantidadesItem, TheStoredAndTheShownUnitCodesOfAWeightSaleAreOneKind) {
  for (const char* t : {"P", "KG"}) {
    EXPECT_TRUE(ItemPorPeso(t)) << t;
    EXPECT_EQ(UnidadeMedidaItem(t), "KG") << t;
  }
  for (const char* t : {"U", "UN", ""}) {
    EXPECT_FALSE(ItemPorPeso(t)) << t;
    EXPECT_EQ(UnidadeMedidaItem(t), "UN") << t;
  }
}

// An empty result means the quantity is accepted: an equal quantity passes, and "BO" passes even
// below the shipped one. The refusal prints the shipped quantity with a dot for thousands, a comma
// for decimals and three decimals: 1234.5 becomes 1.234,500.
TEST(QuantidadesItem, AQuantityBelowWhatWasShippedIsRefusedButOnAReturnBulletin) {
  EXPECT_FALSE(VerificaExpedicao(100, "CA", 100));
  EXPECT_FALSE(VerificaExpedicao(0, "CA", 1));
  EXPECT_FALSE(VerificaExpedicao(100, "BO", 1));
  EXPECT_EQ(VerificaExpedicao(1234.5, "CA", 1234.499).value_or(""),
            "Este Item está Expedido. Somente quantidades maiores do que a expedida (1.234,500) serão aceitas.");
}

// The first argument selects Cota when the third is true and Comercial when it is false. Without
// it, "L" with true still gives Cota, and "B" with false gives Nenhum.
TEST(QuantidadesItem, TheStockShownAndTheShortStockNotice) {
  EXPECT_EQ(EstoqueExibido(true, "B", true), TEstoqueExibido::Cota);
  EXPECT_EQ(EstoqueExibido(true, "B", false), TEstoqueExibido::Comercial);
  EXPECT_EQ(EstoqueExibido(false, "L", true), TEstoqueExibido::Cota);
  EXPECT_EQ(EstoqueExibido(false, "B", false), TEstoqueExibido::Nenhum);

  struct Caso {
    const char* nome;
    bool corte;
    const char* modo;
    bool aberto, porPeso;
    std::optional<double> caixas, peso;
    bool modifica;
    double antiga, nova;
    bool aviso;
  };
  // With a changed item, the old quantity counts as covered: 50 old plus 10 boxes allows 60, and
  // 61 raises the notice. A weight item compares against the weight, so 120 against 100 warns
  // whatever the box count. A missing stock row counts as zero.
  const Caso casos[] = {
      {"boxes beyond the stock", true, "L", true, false, 5, 100, false, 0, 6, true},
      {"boxes the stock covers", true, "L", true, false, 5, 100, false, 0, 5, false},
      {"kilos beyond the stock", true, "L", true, true, 500, 100, false, 0, 120, true},
      {"no stock row counts nothing", true, "L", true, false, std::nullopt, std::nullopt, false, 0, 1, true},
      {"a changed item holds its old quantity", true, "L", true, false, 10, 0, true, 50, 60, false},
      {"a changed item beyond that", true, "L", true, false, 10, 0, true, 50, 61, true},
      {"no automatic cut", false, "L", true, false, 0, 0, false, 0, 6, false},
      {"shipped by hand", true, "B", true, false, 0, 0, false, 0, 6, false},
      {"no item form", true, "L", false, false, 0, 0, false, 0, 6, false},
  };
  for (const Caso& c : casos) {
    TEntradaAvisoEstoque e;
    e.CorteAutomatico = c.corte;
    e.ModoEmbarque = c.modo;
    e.FormularioAberto = c.aberto;
    e.PorPeso = c.porPeso;
    e.DisponivelCaixa = c.caixas;
    e.DisponivelPeso = c.peso;
    e.ModificaItem = c.modifica;
    e.QuantidadeAntiga = c.antiga;
    e.QuantidadeNova = c.nova;
    EXPECT_EQ(AvisoEstoqueInsuficiente(e), c.aviso) << c.nome;
  }
}

// 12.03125 is exact in binary and rounds to the even 12.0312. Cutting first then rounding gives
// 1234.5678 where plain rounding gives 1234.5679, and 10.00009 becomes 10.0000 instead of 10.0001.
TEST(QuantidadesItem, PricesCompareAtFourDecimalsWithTheTypedExtraDecimalsCut) {
  struct Caso {
    double valor, arredondado, cortado;
  };
  const Caso casos[] = {
      {10.00009, 10.0001, 10.0000},
      {2.3, 2.3, 2.3},
      {12.03125, 12.0312, 12.0312},
      {1234.56789, 1234.5679, 1234.5678},
  };
  for (const Caso& c : casos) {
    EXPECT_DOUBLE_EQ(arredondaDecimais(4, c.valor), c.arredondado) << c.valor;
    EXPECT_DOUBLE_EQ(arredondaDecimais(4, truncaDecimais(4, c.valor)), c.cortado) << c.valor;
  }
}

}  // namespace
