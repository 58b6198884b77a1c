// The store choice's and the distribution grid's rules, as tables of cases.

#include <gtest/gtest.h>

#include "platform/db/mem_dataset.h"
#include "sales/orders/network/U_DigitacaoPedidoDetalheDistribuicaoRedeRegras.h"
#include "sales/orders/network/U_DigitacaoPedidoDetalheDistribuicaoRedeSQL.h"
#include "sales/orders/network/U_DigitacaoPedidoDetalhesRedeLojasRegras.h"

namespace {

using Plano = TGravacaoLojas;

struct CasoGravacao {
  const char* nome;
  std::vector<TLojaRede> lojas;
  std::map<int, double> ocupados;
  int qtde;
  std::vector<int> libera;
  std::vector<std::pair<int, double>> ocupa;
};

TEST(RedeLojasRegras, ConfirmingFreesUntickedSlotsAndGivesEachNewStoreTheLowestFreeSlot) {
  const CasoGravacao casos[] = {
      // Two new stores each get a slot of their own (not both slot 50).
      {"two new stores", {{510, 1, 0}, {511, 1, 0}}, {}, 2, {}, {{1, 510}, {2, 511}}},
      // Slot 50 holds a store already: it keeps it, the new one takes slot 1.
      {"slot 50 kept", {{510, 1, 1}, {511, 1, 0}}, {{50, 510}}, 2, {}, {{1, 511}}},
      // The gaps are filled in order.
      {"gaps", {{510, 1, 1}, {511, 1, 1}, {512, 1, 0}}, {{1, 510}, {3, 511}}, 3, {}, {{2, 512}}},
      // A slot freed in the same choice is free for the new store.
      {"freed reused", {{510, 0, 1}, {511, 1, 0}}, {{1, 510}, {2, 513}}, 2, {1}, {{1, 511}}},
      // Ticked and unticked again before confirming: left as it was.
      {"no change", {{510, 0, 0}, {511, 1, 1}}, {{4, 511}}, 1, {}, {}},
  };
  for (const CasoGravacao& c : casos) {
    const Plano p = PlanejaGravacaoLojas(c.lojas, c.ocupados, c.qtde);
    EXPECT_FALSE(p.ExcluiTudo) << c.nome;
    EXPECT_EQ(p.Libera, c.libera) << c.nome;
    EXPECT_EQ(p.Ocupa, c.ocupa) << c.nome;
  }
}

TEST(RedeLojasRegras, NoStoreLeftDeletesEverythingAndNoFreeSlotRefuses) {
  EXPECT_TRUE(PlanejaGravacaoLojas({{510, 0, 1}}, {{1, 510}}, 0).ExcluiTudo);
  std::map<int, double> cheio;
  for (int n = 1; n <= 50; ++n) cheio[n] = 1000 + n;
  EXPECT_THROW(PlanejaGravacaoLojas({{510, 1, 0}}, cheio, 51), TSemSlotLivre);
  EXPECT_EQ(PlanejaGravacaoLojas({{1001, 0, 1}, {510, 1, 0}}, cheio, 50).Ocupa,
            (std::vector<std::pair<int, double>>{{1, 510}}));
}

TEST(RedeLojasRegras, BlockedStoresAndTheFiftyFirstAreRefused) {
  EXPECT_EQ(RecusaMarcacaoLoja("B", 0), MSG_LojaBloqueada);
  EXPECT_EQ(RecusaMarcacaoLoja("D", 50), MSG_LimiteLojas);
  EXPECT_EQ(RecusaMarcacaoLoja("D", 49), "");
  EXPECT_EQ(RecusaMarcacaoLoja("B", 50), MSG_LojaBloqueada);
}

TEST(DistribuicaoRedeRegras, TheTotalWithATypedValueAgainstTheItem) {
  nexor::db::MemDataset d;
  d.addFieldDef({"QUANTIDADE", nexor::db::FieldType::Float});
  for (int n = 1; n <= 50; ++n) d.addFieldDef({CampoSlot("QUANTIDADE", n), nexor::db::FieldType::Float});
  d.open();
  EXPECT_EQ(calculaTotalDistribuido(d, "5", 1), 0.0) << "no row, no total";
  d.append();
  d.fieldByName("QUANTIDADE").setValue(nexor::db::Value(10.0));
  d.fieldByName("QUANTIDADE_2").setValue(nexor::db::Value(3.3));
  d.fieldByName("QUANTIDADE_7").setValue(nexor::db::Value(3.3));
  d.fieldByName("QUANTIDADE_50").setValue(nexor::db::Value(2.0));
  d.post();
  struct Caso {
    const char* texto;
    int coluna;
    double total;
    bool permitido;
  };
  const Caso casos[] = {
      {"3,4", 50, 10.0, true},  // the exact remainder
      {"3,401", 50, 10.001, false},
      {"", 7, 5.3, true},  // a cleared cell counts 0
      {"1.000,5", 3, 1009.1, false},
  };
  for (const Caso& c : casos) {
    const std::optional<double> t = calculaTotalDistribuido(d, c.texto, c.coluna);
    ASSERT_TRUE(t) << c.texto;
    EXPECT_NEAR(*t, c.total, 1e-9) << c.texto;
    EXPECT_EQ(TotalDistribuidoPermitido(*t, 10), c.permitido) << c.texto;
  }
  EXPECT_FALSE(calculaTotalDistribuido(d, "abc", 1));
  EXPECT_NEAR(TotalDistribuidoLinha(d), 8.6, 1e-9);
}

}  // namespace
