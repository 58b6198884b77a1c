// The rules of the cut dialog and the list of cuts, over values: the cut's refusals and figures,
// which marked cuts a recovery takes, and the credit checks before it.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/db/mem_dataset.h"
#include "sales/orders/items/U_DigitacaoPedidoCorteProdutoRegras.h"
#include "sales/orders/items/U_DigitacaoPedidoListaCortesProdutosRegras.h"
#include "sales/orders/regras_testing.h"

namespace {

using nexor::db::FieldType;
using nexor::db::Value;
using nexor::ui::MessageKind;

// Quantidade is the item's current quantity, Original its original quantity (null allowed),
// JaCortado what was already cut and Cortar the amount asked for; Mensagem is the expected
// refusal.
struct CasoCorte {
  const char* Nome;
  double Quantidade;
  Value Original;
  double JaCortado;
  double Cortar;
  const char* Justificativa;
  const char* Mensagem;  // nullptr: the cut goes ahead
  MessageKind Tipo;
};

// Worked limits: with 100 original and 30 already cut, 70 may still be cut, so 70 goes ahead and
// 71 is refused. 0.0004 counts as nothing to cut, and 12.5000004 against 12.5 goes ahead, both
// within a gram. A justification of only blanks and line breaks is refused, and a null original
// refuses any cut.
TEST(CortesRegrasTest, EveryRefusalOfTheCutAndTheCutsThatGoAhead) {
  const CasoCorte casos[] = {
      {"nada a cortar", 70, Value(100), 30, 0, "Falta", MSG_QuantidadeCortarZero, MessageKind::Information},
      {"menos que um grama", 70, Value(100), 30, 0.0004, "Falta", MSG_QuantidadeCortarZero, MessageKind::Information},
      {"sem justificativa", 70, Value(100), 30, 5, " \r\n ", MSG_JustificativaVazia, MessageKind::Information},
      {"sem quantidade original", 70, Value(), 0, 1, "Falta", MSG_CorteMaiorOriginal, MessageKind::Warning},
      {"além do original", 70, Value(100), 30, 71, "Falta", MSG_CorteMaiorOriginal, MessageKind::Warning},
      {"além do que o item tem", 50, Value(100), 0, 60, "Falta", MSG_CorteMaiorQuantidade, MessageKind::Warning},
      {"o que resta do original", 70, Value(100), 30, 70, "Falta", nullptr, MessageKind::Warning},
      {"em quilos, ao grama", 12.5, Value(12.5), 0, 12.5000004, "Falta", nullptr, MessageKind::Warning},
  };
  for (const CasoCorte& c : casos) {
    // A null Mensagem expects no refusal.
    regras_testing::esperaRecusa(ValidaCorte({c.Quantidade, c.Original, c.JaCortado}, c.Cortar, c.Justificativa),
                                 c.Mensagem, c.Tipo, c.Nome);
  }
}

// With 70 left, 100 original and 30 already cut: cutting 70 leaves 0 and brings the cut total to
// 30 + 70 = 100; cutting 20 leaves 50 and a total of 50. The justification is trimmed and each CR
// and LF becomes a space, hence the two spaces.
TEST(CortesRegrasTest, TheCutLowersTheQuantityAndAddsToTheCutTotal) {
  const TItemCorte item{70, Value(100), 30};
  EXPECT_DOUBLE_EQ(CalculaCorte(item, 70).NovaQuantidade, 0);
  EXPECT_DOUBLE_EQ(CalculaCorte(item, 70).NovoTotalCorte, 100);
  EXPECT_DOUBLE_EQ(CalculaCorte(item, 20).NovaQuantidade, 50);
  EXPECT_DOUBLE_EQ(CalculaCorte(item, 20).NovoTotalCorte, 50);
  // One line, as the item keeps it.
  EXPECT_EQ(JustificativaCorte("  Falta de\r\nestoque\t"), "Falta de  estoque");
}

// The columns are declared in the same order in which linha writes its six values.
class SelecaoCortesTest : public ::testing::Test {
 protected:
  SelecaoCortesTest()
      : pendentes({{"SEQUENCIAL_ITEM_PEDIDO", FieldType::Float},
                   {"DISPONIVEL_CAIXA", FieldType::Float},
                   {"DISPONIVEL_PESO", FieldType::Float},
                   {"PESO_CORTE", FieldType::Float},
                   {"QTDE_CORTE", FieldType::Float},
                   {"VALOR_TOTAL_ITEM", FieldType::Float}}) {
    pendentes.open();
  }
  void linha(double Item, Value Caixa, Value Peso, Value Kg, Value Qtde, double Valor) {
    pendentes.append();
    const Value v[] = {Value(Item), Caixa, Peso, Kg, Qtde, Value(Valor)};
    // Fields are set by position, so this array must keep the column order of the constructor.
    for (int i = 0; i < 6; ++i) pendentes.field(i).setValue(v[i]);
    pendentes.post();
  }
  nexor::db::MemDataset pendentes;
};

TEST_F(SelecaoCortesTest, MarkedCutsWithoutStockOrFiguresAreCountedButNotRecovered) {
  linha(1, Value(6), Value(120), Value(200), Value(10), 1500);
  linha(2, Value(0), Value(40), Value(12.5), Value(7), 375);  // no units in stock
  linha(3, Value(5), Value(), Value(12.5), Value(7), 375);    // no weight in stock
  linha(4, Value(5), Value(50), Value(12.5), Value(), 375);   // no average weight
  linha(5, Value(5), Value(50), Value(2), Value(1), 60);      // not marked
  // The predicate gets a zero-based row index: r != 4 leaves only the fifth row (item 5) unmarked.
  // Of the four marked rows, only item 1 has boxes, weight and a unit figure, so it alone is
  // recovered, its 1500 is the pending value, and the other three count as without stock.
  const TSelecaoCortes s = SelecionaCortes(pendentes, [](int r) { return r != 4; });
  EXPECT_EQ(s.Marcados, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(s.Itens, (std::vector<double>{1}));
  EXPECT_DOUBLE_EQ(s.ValorPendente, 1500);
  EXPECT_EQ(s.SemEstoque(), 3);
}

// Limits as the detail answers them, with the calls it received.
class CreditoCortesFalso : public ICreditoCortes {
 public:
  // Tipo is the limit type the customer answers; the three flags are the answers to the limit
  // checks, and Chamadas records each call in order.
  std::string Tipo;
  bool Credito = false, Pedido = false, Dia = false;
  std::vector<std::string> Chamadas;
  std::string TipoLimitePedido() override {
    Chamadas.push_back("cliente");
    return Tipo;
  }
  bool UltrapassouLimiteCredito(double v, bool atualiza) override {
    Chamadas.push_back("credito " + std::to_string(static_cast<int>(v)) + (atualiza ? " item" : ""));
    return Credito;
  }
  bool UltrapassouLimitePedido(double v) override {
    Chamadas.push_back("pedido " + std::to_string(static_cast<int>(v)));
    return Pedido;
  }
  bool UltrapassouLimiteDia(double v) override {
    Chamadas.push_back("dia " + std::to_string(static_cast<int>(v)));
    return Dia;
  }
};

// The customer's limit type is read first, then the credit check with the value and the item flag;
// a credit refusal stops there. Type "D" checks the day limit; "P" and the empty type check the
// order limit. Only the limit consulted can refuse: with "D", a true order flag has no effect.
TEST(CortesRegrasTest, RecoveryChecksTheCreditThenTheOrderOrDayLimitWithTheValueToAdd) {
  struct Caso {
    std::string Tipo;
    bool Credito, Pedido, Dia;
    const char* Mensagem;
    std::vector<std::string> Chamadas;
  };
  const Caso casos[] = {
      {"P", true, true, true, MSG_LimiteCredito, {"cliente", "credito 1500 item"}},
      {"P", false, true, true, MSG_LimitePorPedido, {"cliente", "credito 1500 item", "pedido 1500"}},
      {"D", false, true, true, MSG_LimitePorDia, {"cliente", "credito 1500 item", "dia 1500"}},
      {"D", false, true, false, nullptr, {"cliente", "credito 1500 item", "dia 1500"}},
      {"", false, false, true, nullptr, {"cliente", "credito 1500 item", "pedido 1500"}},
  };
  for (const Caso& c : casos) {
    CreditoCortesFalso credito;
    credito.Tipo = c.Tipo;
    credito.Credito = c.Credito;
    credito.Pedido = c.Pedido;
    credito.Dia = c.Dia;
    // A refusal carries its message in Texto; no refusal compares as an empty text.
    const TRecusaRegra r = VerificaCreditoRecuperacao(credito, 1500);
    EXPECT_EQ(r ? r->Texto : std::string(), c.Mensagem ? c.Mensagem : "") << c.Tipo;
    EXPECT_EQ(credito.Chamadas, c.Chamadas) << c.Tipo;
  }
}

}  // namespace
