// The order's status as the detail reads it from the stored order (one order per status, through
// the real statement and the dialect), its colour, the controls each state leaves editable, and
// the registry and invoice tests the header rules use.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sales/orders/detail/U_DigitacaoPedidoDetalheSituacao.h"
#include "sales/orders/list/pedidos_fixture.h"

namespace {

using nexor::db::Value;

// Each TEST_P of this fixture runs once per database engine registered by NEXOR_ON_EACH_ENGINE at
// the end of the file, on the order list's fixture data.
class SituacaoTest : public nexor::test::EmCadaMotor<pedidos_testing::PedidosTest> {};

// Orders 101 to 109 come from the fixture; this test adds orders 111 to 114 for the rules the
// fixture does not reach.
TEST_P(SituacaoTest, EachStoredOrderGetsTheStatusOfItsFirstMatchingRule) {
  // Shipped without a weight or a count recorded.
  pedido(111, "A", 1);
  item(30, 111, 1, "P", 20, 10, 1);
  // A closed typed order whose price table gives no mix flag (variation 2).
  nativo(
      "INSERT INTO NEXOR_VEN__TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, "
      "VARIACAO_UNIDADE_VENDIDA, "
      "CODIGO_EMPRESA) VALUES (11, 2, 'Tabela Mista', 2, 1)");
  // Order 112 is closed and typed but points at price table 11, whose VARIACAO_UNIDADE_VENDIDA is
  // 2; no rule matches it, so its status comes back null.
  pedido(112, "E", 1);
  item(31, 112, 1, "P", 20, 10);
  nativo("UPDATE NEXOR_VEN__PEDIDO SET SEQUENCIAL_TABELA_PRECO = 11 WHERE SEQUENCIAL_PEDIDO = 112");
  // Approved, but its customer was not checked at the registry.
  pedido(113, "A", 1);
  item(32, 113, 1, "P", 20, 10);
  // Setting SITUACAO_SINTEGRA to 'N' on an approved order makes it read as "Incompleto", as case
  // 113 expects.
  nativo("UPDATE NEXOR_VEN__PEDIDO SET SITUACAO_SINTEGRA = 'N' WHERE SEQUENCIAL_PEDIDO = 113");
  // Below the minimum but cut automatically.
  pedido(114, "E", 1, 600);
  item(33, 114, 1, "P", 5, 10);

  // situacaoPed is the status text, situacaoPedido the stored situation code ("C", "CA", "E") and
  // condicao the wider condition: ABERTO, CANCELADO or FATURADO.
  struct Caso {
    int pedido;
    const char* situacaoPed;  // nullptr: no status
    const char* situacaoPedido;
    const char* condicao;
  };
  const Caso casos[] = {
      // Still open.
      {101, "Incompleto", "C", "ABERTO"},
      // Closed, typed, above the minimum.
      {102, "Pendente", "C", "ABERTO"},
      // Nothing shipped.
      {103, "Aprovado", "C", "ABERTO"},
      // Every item shipped, its weight recorded.
      {104, "Em Expedição", "C", "ABERTO"},
      // One item of two shipped.
      {105, "Aprovado", "C", "ABERTO"},
      {106, "Cancelado", "CA", "CANCELADO"},
      // With outgoing invoices.
      {107, "Faturado", "C", "FATURADO"},
      {108, "Reprovado", "C", "ABERTO"},
      // Below the agent's minimum for the species.
      {109, "Incompleto", "E", "ABERTO"},
      {111, "Expedido", "C", "ABERTO"},
      {112, nullptr, "C", "ABERTO"},
      {113, "Incompleto", "C", "ABERTO"},
  };
  for (const Caso& c : casos) {
    const TSituacaoPedido s = BuscaSituacao(Value(c.pedido));
    // ASSERT stops this test at the first order not found, so the field checks below never read an
    // empty result.
    ASSERT_TRUE(s.Encontrado) << c.pedido;
    // A null pointer in the case means the status must be null, not an empty text.
    if (c.situacaoPed)
      EXPECT_EQ(s.SITUACAO_PED.toText(), c.situacaoPed) << c.pedido;
    else
      EXPECT_TRUE(s.SITUACAO_PED.isNull()) << c.pedido << ": " << s.SITUACAO_PED.toText();
    EXPECT_EQ(s.SITUACAO_PEDIDO.toText(), c.situacaoPedido) << c.pedido;
    EXPECT_EQ(s.CONDICAO_PEDIDO.toText(), c.condicao) << c.pedido;
  }
  // The automatic cut lifts the minimum.
  EXPECT_EQ(BuscaSituacao(Value(114)).SITUACAO_PED.toText(), "Incompleto");
  // The parameter stays set for the rest of the test, so the "Incompleto" check on order 114 must
  // come before it and the "Pendente" check after.
  nativo("UPDATE NEXOR_VEN__PARAMETROS SET CORTE_AUTOMATICO_PEDIDO = 1 WHERE CODIGO_EMPRESA = 1");
  EXPECT_EQ(BuscaSituacao(Value(114)).SITUACAO_PED.toText(), "Pendente");
  // Unit items weighed in kg count by their average weight: 3 x 10,5 x 12,345 + 2 x 100.
  EXPECT_NEAR(BuscaSituacao(Value(103)).ValorTotal, 588.87, 1e-9);
}

// Matching is exact: the empty text and the lower-case "aprovado" get no colour (nullopt).
TEST(CorSituacaoTest, EveryStatusHasItsColourAndAnyOtherTextLeavesTheColour) {
  const std::pair<const char*, std::optional<TCor>> casos[] = {
      {"Pendente", TCor{30, 144, 255}},  {"Incompleto", TCor{255, 0, 0}},   {"Em Expedição", TCor{60, 179, 113}},
      {"Expedido", TCor{0, 128, 0}},     {"Aprovado", TCor{0, 0, 255}},     {"Cancelado", TCor{140, 0, 140}},
      {"Faturado", TCor{128, 128, 128}}, {"Reprovado", TCor{255, 111, 40}}, {"", std::nullopt},
      {"aprovado", std::nullopt},
  };
  for (const auto& [situacao, cor] : casos) EXPECT_EQ(CorSituacaoPedido(situacao), cor) << situacao;
}

// The last state a step gives a control; nullopt: untouched.
std::optional<bool> estado(const TEstadoEdicao& e, const std::string& componente) {
  // Later steps overwrite earlier ones, so the last step aimed at the component decides; a
  // component no step names stays nullopt.
  std::optional<bool> r;
  for (const TPassoEdicao& p : e.Passos)
    if (p.Componente == componente) r = p.Habilitado;
  return r;
}

TEST(HabilitacaoPedidoTest, TheStateDecidesWhatStaysEditable) {
  // The baseline is an open order of origin "CA" with two items, a species, and two species for
  // the customer; each case changes only one or two fields of it.
  TDadosEdicao aberto;
  aberto.origem = "CA";
  aberto.CondicaoPedido = "ABERTO";
  aberto.Itens = 2;
  aberto.TemEspecie = true;
  aberto.EspeciesCliente = 2;

  struct Caso {
    const char* nome;
    TDadosEdicao dados;
    std::vector<std::pair<const char*, std::optional<bool>>> controles;
    const char* legenda;
  };
  // com copies the baseline, applies the lambda to the copy and returns it, so one case's changes
  // never reach the others.
  auto com = [&](auto muda) {
    TDadosEdicao d = aberto;
    muda(d);
    return d;
  };
  // "*" is matched as a literal component name, so it checks the step aimed at that name, not
  // every control. LegendaFechar is "&Fechar" while the order is open, "&Reabrir" once closed, and
  // empty for cancelled orders and for another origin.
  const Caso casos[] = {
      {"an open order with items",
       aberto,
       {{"*", true},
        {"DBEdit9", false},
        {"DBEdit5", false},
        {"B_TabelaPreco", false},
        {"DBEdit11", true},
        {"B_FecharPedido", std::nullopt}},
       "&Fechar"},
      {"a new order without items",
       com([](TDadosEdicao& d) {
         // A new order without items leaves the fields that are locked once items exist (DBEdit9,
         // b_secao, DBEdit5) editable.
         d.Inserindo = true;
         d.Itens = 0;
       }),
       {{"DBEdit9", true}, {"b_secao", true}, {"DBEdit5", true}},
       "&Fechar"},
      {"a customer without head office",
       com([](TDadosEdicao& d) { d.ClienteAberto = true; }),
       {{"ckbDistribuicaoRede", false}},
       "&Fechar"},
      {"the customer's only species",
       com([](TDadosEdicao& d) { d.EspeciesCliente = 1; }),
       {{"DBEdit11", false}, {"B_EspecieCobranca", false}},
       "&Fechar"},
      {"species searched by the sales parameter",
       com([](TDadosEdicao& d) { d.BuscaEspecieCobrancaVenda = 1; }),
       {{"DBEdit11", false}},
       "&Fechar"},
      {"a closed order",
       com([](TDadosEdicao& d) { d.Fechado = 1; }),
       {{"*", false}, {"cxGridItens", true}, {"B_Sair", true}, {"B_FecharPedido", true}, {"DBEdit11", std::nullopt}},
       "&Reabrir"},
      {"a cancelled order without distribution",
       com([](TDadosEdicao& d) { d.CondicaoPedido = "CANCELADO"; }),
       {{"*", std::nullopt}, {"B_FecharPedido", false}},
       ""},
      {"a cancelled order with distribution",
       com([](TDadosEdicao& d) {
         d.CondicaoPedido = "CANCELADO";
         d.DistribuicaoRede = 1;
       }),
       {{"B_FecharPedido", true}},
       ""},
      {"an invoiced order with an invoice sent back",
       com([](TDadosEdicao& d) {
         d.Fechado = 1;
         d.CondicaoPedido = "FATURADO";
         d.NotaSituacaoD = true;
       }),
       {{"B_FecharPedido", false}, {"MemoObservacaoPedido", true}, {"B_Grava", true}},
       "&Reabrir"},
      {"a derived order",
       com([](TDadosEdicao& d) {
         d.Derivado = true;
         d.TemDataEntrega = true;
       }),
       {{"*", std::nullopt},
        {"ckbDistribuicaoRede", false},
        {"B_FecharPedido", false},
        {"DBEdit11", false},
        {"AdrockDBDateTimeEdit1", true}},
       "&Fechar"},
      {"another origin",
       com([](TDadosEdicao& d) { d.origem = "XX"; }),
       {{"*", false}, {"B_Sair", true}, {"DBEdit11", std::nullopt}},
       ""},
  };
  for (const Caso& c : casos) {
    const TEstadoEdicao e = HabilitacaoPedido(c.dados);
    // Only the controls a case lists are checked; any others may take any state.
    for (const auto& [controle, esperado] : c.controles)
      EXPECT_EQ(estado(e, controle), esperado) << c.nome << ": " << controle;
    EXPECT_EQ(e.LegendaFechar, c.legenda) << c.nome;
  }
  // casos[8] is the invoiced order with an invoice sent back and casos[9] the derived order, so
  // reordering the cases breaks these checks.
  const TEstadoEdicao devolvido = HabilitacaoPedido(casos[8].dados);
  EXPECT_EQ(devolvido.exibeMensagem, std::optional<bool>(true));
  EXPECT_TRUE(HabilitacaoPedido(casos[9].dados).MarcaDataEntrega);
  // The open baseline with DistribuicaoRede set to 1 makes the stores editable.
  EXPECT_EQ(HabilitacaoPedido(com([](TDadosEdicao& d) { d.DistribuicaoRede = 1; })).LojasEditaveis,
            std::optional<bool>(true));
}

TEST_P(SituacaoTest, TheRegistryCheckAppliesUnlessTheCategorySaysNoAndInvoicesSentBackAreFound) {
  nativo(
      "INSERT INTO NEXOR_VEN__CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, "
      "CONSULTA_SIT_CLIENTE_SEFAZ) VALUES (2, 'Sem consulta', 1, 0), (3, 'Com consulta', 1, 1)");
  // Category 2 is stored with CONSULTA_SIT_CLIENTE_SEFAZ = 0 and answers false, category 3 (flag
  // 1) true; 0 and 1 answer true, and 99 answers false.
  const std::pair<double, bool> casos[] = {{0, true}, {1, true}, {2, false}, {3, true}, {99, false}};
  for (const auto& [categoria, ativa] : casos) EXPECT_EQ(AtivaConsultaSefaz(categoria), ativa) << categoria;

  // Order 107 has outgoing invoices but none in situation 'D' yet, so the check is false until the
  // rows below add one in situation 'D' next to one in 'A'.
  EXPECT_FALSE(NotaPedidoSituacaoD(Value(107)));
  nativo(
      "INSERT INTO NEXOR_NFE__NOTA_FISCAL (ID_NOTA_FISCAL, SEQUENCIAL_NOTA, TIPO_DOCUMENTO, SITUACAO) VALUES "
      "(1, 1, 1, 'A'), (2, 2, 1, 'D')");
  EXPECT_TRUE(NotaPedidoSituacaoD(Value(107)));
}

// Registers SituacaoTest to run on each engine.
NEXOR_ON_EACH_ENGINE(SituacaoTest);

}  // namespace
