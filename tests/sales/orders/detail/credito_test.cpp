// The customer's credit as the order detail checks it, through the real statements and the
// finance routines: the figures of both modes, the three limit checks at the cent, the network's
// day total, and the replicated history refresh with its retries and its transaction.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/U_DataModule_Library.h"
#include "platform/db/mem_dataset.h"
#include "platform/db/routines.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCreditoRegras.h"
#include "sales/orders/detail/cabecalho_fixture.h"

namespace {

using nexor::db::Value;

// Each test starts from the header world with two products, customer 500's limit of 1.000,00,
// category tolerance and blocking, one open title and two earlier orders, and a header filled with
// the fields the credit checks read. The checks then give a live available amount of 1000 + 100 −
// 300 − 200 = 600.
class CreditoTest : public nexor::test::EmCadaMotor<cabecalho_testing::CabecalhoTest> {
 protected:
  void SetUp() override {
    CabecalhoTest::SetUp();
    // Dropping the fraction keeps only the day, so orders can be dated at the start of today, and
    // hoje + 0.6 is later on the same day.
    hoje = std::floor(agora.days);
    nativo(
        "INSERT INTO NEXOR_VEN__PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
        "CODIGO_UNIDADE_PESO, PESO_LIQUIDO) VALUES (1, '1001', 'Picanha', 'KG', 'KG', 1), "
        "(3, '1003', 'Frango inteiro', 'UN', 'KG', 2.5)");
    // Customer 500: limit 1.000,00, a category tolerance of 10%, 300,00 open in titles (a settled
    // one does not count) and 200,00 in another open order (a cancelled one does not count).
    nativo("UPDATE NEXOR_VEN__CATEGORIA_PEDIDO SET BLOQUEIO_POR_LIMITE = 1, TOLERANCIA = 10");
    // Every customer blocks by limit here, so a refusal needs only the category flag as well. The
    // check test switches both flags per case.
    nativo("UPDATE NEXOR_FIN__CLIENTE SET BLOQUEIO_LIMITE = 1");
    // This row is the credit total. The category's 10% tolerance on it gives 100.
    nativo("INSERT INTO NEXOR_FIN__CREDITO_CLIENTE (CODIGO_CLIENTE, LIMITE_CREDITO) VALUES (500, 1000)");
    // Title 3 is kept free for the test that adds it behind the check's back.
    nativo(
        "INSERT INTO NEXOR_FIN__TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR, CODIGO_CLIENTE, DATA_BAIXA) "
        "VALUES (1, 300, 500, NULL), (2, 999, 500, 45000)");
    // Order 2000 is open (situation A). Its single item is the whole 200,00 of pending orders.
    pedido(2000, 500, "A", hoje - 3);
    item(1, 2000, 3, "U", 40, 2);  // 40 units of 2,5 kg at 2,00: 200,00
    pedido(2001, 500, "C", hoje - 3);
    // 100 × 10 = 1.000,00 that would wipe out the available amount if a cancelled order counted.
    // The live figures show 200, so it does not.
    item(2, 2001, 1, "P", 100, 10);
    // Category 1 is the one carrying tolerance and blocking. VALOR_TOTAL starts at 0, so a check
    // sees only the pending value passed to it unless a test sets a total.
    cab.campos["SEQUENCIAL_CATEGORIA_PEDIDO"] = Value(1);
    cab.campos["SEQUENCIAL_CONDICAO_PAGAMENTO"] = Value(20);
    cab.campos["DATA_EMISSAO"] = Value(nexor::db::DateTime{hoje});
    cab.campos["TIPO_ESPECIE_COBRANCA"] = Value("CO");
    cab.campos["VALOR_TOTAL"] = Value(0);
  }

  // The emission date is bound as a DateTime, so a fractional day keeps its time of day.
  // NUMERO_PEDIDO is simply the sequence as text.
  void pedido(int seq, int cliente, const char* situacao, double emissao) {
    sql("INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, DATA_EMISSAO, "
        "CODIGO_CLIENTE) VALUES (:S, TO_CHAR(:S), 1, :SIT, :D, :C)",
        {{"S", Value(seq)},
         {"SIT", Value(situacao)},
         {"D", Value(nexor::db::DateTime{emissao}), nexor::db::FieldType::DateTime},
         {"C", Value(cliente)}});
  }
  // Items are valued as quantity × unit price for type "P". For type "U" the product's weight
  // enters too: 20 units of product 3 at 2,00 make 20 × 2,5 × 2 = 100,00 in the day test.
  void item(int seq, int pedido, int produto, const char* tipo, double quantidade, double valor) {
    sql("INSERT INTO NEXOR_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
        "TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO, EXPEDIDO) VALUES (:I, :P, :PR, :T, :Q, :V, 0)",
        {{"I", Value(seq)},
         {"P", Value(pedido)},
         {"PR", Value(produto)},
         {"T", Value(tipo)},
         {"Q", Value(quantidade)},
         {"V", Value(valor)}});
  }
  // A head office (520, entity 890) with branches 521 (891) and 522 (892).
  void rede() {
    // These three entities carry no postal code; the network rules read only the customer rows
    // below.
    nativo(
        "INSERT INTO NEXOR_VEN__ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA) VALUES (90, 890, 'Matriz', 1), "
        "(91, 891, 'Filial Um', 1), (92, 892, 'Filial Dois', 1)");
    // The branches link to the head office by CGC_MATRIZ equal to its CGC '11'. Branch 521's limit
    // of 0 and 522's NULL both fall back to the head office's 1.000,00.
    nativo(
        "INSERT INTO NEXOR_FIN__CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, CGC, CGC_MATRIZ, LIMITE_PEDIDO, "
        "TIPO_LIMITE_PEDIDO) VALUES (520, 90, 'Matriz', '11', NULL, 1000, 'D'), (521, 91, 'Filial Um', '12', '11', 0, "
        "'D'), (522, 92, 'Filial Dois', '13', '11', NULL, 'D')");
    // From here on every check runs for branch 521.
    cab.campos["CODIGO_ENTIDADE_CLIENTE"] = Value(891);
    cab.campos["CODIGO_CLIENTE"] = Value(521);
  }

  double hoje = 0;
};

// A positive own limit wins. Zero or null takes the network's. A negative value on either side
// yields 0, meaning no limit.
TEST(LimitePedidoTest, TheCustomersOwnLimitElseTheHeadOfficesAndANegativeOneMeansNone) {
  struct Caso {
    Value proprio, rede;
    double limite;
  };
  const Caso casos[] = {
      {Value(500), Value(900), 500}, {Value(0), Value(900), 900}, {Value(), Value(900), 900},
      {Value(-1), Value(900), 0},    {Value(0), Value(-5), 0},    {Value(), Value(), 0},
  };
  for (const Caso& c : casos)
    EXPECT_DOUBLE_EQ(LimitePedido(c.proprio, c.rede), c.limite) << c.proprio.toText() << "/" << c.rede.toText();
}

// Debit total 300 + 200 = 500. Available is 1000 + 100 − 500 = 600, in both the exact and the
// displayed figure.
TEST_P(CreditoTest, TheLiveFiguresComeFromTheFinanceRoutines) {
  TCreditoCliente credito(cab);
  credito.AtualizaCreditoCliente();
  ASSERT_TRUE(credito.FigurasAbertas());
  EXPECT_DOUBLE_EQ(credito.Figura("valor_credito_total").toFloat(), 1000);
  EXPECT_DOUBLE_EQ(credito.Figura("valor_tolerancia_Ctg").toFloat(), 100);
  EXPECT_DOUBLE_EQ(credito.Figura("valor_debito_financeiro").toFloat(), 300);
  EXPECT_DOUBLE_EQ(credito.Figura("valor_debito_ped_exibicao").toFloat(), 200);
  EXPECT_DOUBLE_EQ(credito.Figura("valor_debito_total").toFloat(), 500);
  EXPECT_DOUBLE_EQ(credito.Figura("valor_disponivel").toFloat(), 600);
  EXPECT_DOUBLE_EQ(credito.Figura("valor_disponivel_exibicao").toFloat(), 600);
  EXPECT_EQ(credito.Figura("situacao_atualizacao").toFloat(), 1);
}

// The boundary cases show a strict greater-than at the cent: 600 passes and 600,01 is refused.
TEST_P(CreditoTest, TheCreditCheckRefusesOnlyWhenCategoryAndCustomerBlockAndACentIsMissing) {
  struct Caso {
    const char* nome;
    double pendente;
    int bloqueioCategoria, bloqueioCliente;
    const char* especie;
    bool recusa;
  };
  const Caso casos[] = {
      {"exactly the available amount", 600, 1, 1, "CO", false},
      {"one cent more", 600.01, 1, 1, "CO", true},
      {"a category that does not block", 5000, 0, 1, "CO", false},
      {"a customer that does not block", 5000, 1, 0, "CO", false},
      {"a card order", 5000, 1, 1, "CT", false},
  };
  // Both flags are rewritten on every row, and a new TCreditoCliente is built per case, so nothing
  // carries over between cases.
  for (const Caso& c : casos) {
    nativo("UPDATE NEXOR_VEN__CATEGORIA_PEDIDO SET BLOQUEIO_POR_LIMITE = " + std::to_string(c.bloqueioCategoria));
    nativo("UPDATE NEXOR_FIN__CLIENTE SET BLOQUEIO_LIMITE = " + std::to_string(c.bloqueioCliente));
    cab.campos["TIPO_ESPECIE_COBRANCA"] = Value(c.especie);
    TCreditoCliente credito(cab);
    EXPECT_EQ(credito.UltrapassouLimiteCredito(c.pendente), c.recusa) << c.nome;
    // A card order reads nothing at all.
    EXPECT_EQ(credito.FigurasAbertas(), std::string(c.especie) != "CT") << c.nome;
  }
}

// The mode is varied to 0, null and 7, and none of them makes the check reuse figures it already
// read.
TEST_P(CreditoTest, LiveFiguresAreReadAgainAtEveryCheckWhateverTheModeValueHolds) {
  for (const Value& modo : {Value(0), Value(), Value(7)}) {
    // Each turn of the loop inserts title 3. Deleting it first gives each turn the same 600
    // available.
    nativo("DELETE FROM NEXOR_FIN__TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 3");
    TCreditoCliente credito(cab);
    credito.vUtilizaLimiteCreditoRpl = modo;
    EXPECT_FALSE(credito.UltrapassouLimiteCredito(500));
    // A new title behind the screen takes the available amount below the pending value.
    nativo(
        "INSERT INTO NEXOR_FIN__TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR, CODIGO_CLIENTE) VALUES (3, 200, "
        "500)");
    // With the 200 title added, available is 600 − 200 = 400. That is less than 500, so the same
    // object now refuses.
    EXPECT_TRUE(credito.UltrapassouLimiteCredito(500)) << modo.toText();
  }
}

// The item dataset has only the two fields the check touches. The one row is posted so it starts
// in Browse with a null limit.
TEST_P(CreditoTest, TheCheckedItemKeepsTheAvailableAmountOnlyWhenTheCheckPasses) {
  nexor::db::MemDataset itens({{"SEQUENCIAL_ITEM_PEDIDO", nexor::db::FieldType::Float},
                               {"LIMITE_CREDITO_CLIENTE", nexor::db::FieldType::Float}});
  itens.open();
  itens.append();
  itens.fieldByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(1);
  itens.post();
  TCreditoCliente credito(cab);
  // 100 ≤ 600 passes. The check puts the item into Edit and writes the available 600 into it.
  EXPECT_FALSE(credito.UltrapassouLimiteCredito(100, &itens));
  EXPECT_EQ(itens.state(), nexor::db::DatasetState::Edit);
  EXPECT_DOUBLE_EQ(itens.fieldByName("LIMITE_CREDITO_CLIENTE").asFloat(), 600);
  // Cancelling drops the written 600, so the refusal below starts from a browsing item with a null
  // field.
  itens.cancel();
  // A refusal leaves a browsing item as it was.
  EXPECT_TRUE(credito.UltrapassouLimiteCredito(700, &itens));
  EXPECT_EQ(itens.state(), nexor::db::DatasetState::Browse);
  EXPECT_TRUE(itens.fieldByName("LIMITE_CREDITO_CLIENTE").isNull());
}

// Entity 999 has no customer row. Even 1e9 passes the credit, per-order and day checks, and no
// figures are opened.
TEST_P(CreditoTest, AnEntityThatIsNoCustomerPassesEveryCheckAndWritesNothing) {
  nativo("INSERT INTO NEXOR_VEN__ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA) VALUES (99, 999, 'Sem', 1)");
  cab.campos["CODIGO_ENTIDADE_CLIENTE"] = Value(999);
  cab.campos["VALOR_TOTAL"] = Value(1e9);
  TCreditoCliente credito(cab);
  EXPECT_FALSE(credito.UltrapassouLimiteCredito(1e9));
  EXPECT_FALSE(credito.UltrapassouLimitePedido(1e9));
  EXPECT_FALSE(credito.UltrapassouLimiteDia(1e9));
  EXPECT_FALSE(credito.FigurasAbertas());
}

// Branch 521's own limit varies. 300 + 100 = 400 meets a 400 limit and passes. 100,01 over it is
// refused. A limit of 0 falls to the head office's 1.000,00, which 1.000,01 passes.
TEST_P(CreditoTest, ThePerOrderLimitTakesTheTotalAndThePendingValueToTheCent) {
  rede();
  struct Caso {
    const char* nome;
    double limiteFilial;
    double total, pendente;
    const char* especie;
    bool recusa;
  };
  const Caso casos[] = {
      {"own limit reached exactly", 400, 300, 100, "CO", false},
      {"own limit passed by a cent", 400, 300, 100.01, "CO", true},
      {"no own limit: the head office's", 0, 1000.01, 0, "CO", true},
      {"a negative own limit: none", -1, 5000, 0, "CO", false},
      {"a card order", 400, 5000, 0, "CT", false},
  };
  for (const Caso& c : casos) {
    // to_string of a double writes six decimals, such as 400.000000 or -1.000000, and SQL reads
    // these as numbers.
    nativo("UPDATE NEXOR_FIN__CLIENTE SET LIMITE_PEDIDO = " + std::to_string(c.limiteFilial) +
           " WHERE CODIGO_CLIENTE = 521");
    cab.campos["VALOR_TOTAL"] = Value(c.total);
    cab.campos["TIPO_ESPECIE_COBRANCA"] = Value(c.especie);
    TCreditoCliente credito(cab);
    EXPECT_EQ(credito.UltrapassouLimitePedido(c.pendente), c.recusa) << c.nome;
  }
}

// The network's day total counts the head office's afternoon order (300), the sister branch's
// order in situation E (200) and the branch's other order (100). It leaves out the order itself,
// the cancelled order and yesterday's.
TEST_P(CreditoTest, TheDayTotalCoversTheNetworkOfTheDayButTheOrderItselfAndTheCancelled) {
  rede();
  cab.campos["SEQUENCIAL_PEDIDO"] = Value(3000);
  cab.campos["TIPO_ESPECIE_COBRANCA"] = Value("CT");  // no card exemption per day
  pedido(3000, 521, "A", hoje);                       // the order itself
  // If the order itself counted, its 1.000,00 would make the day total 1.600. The header's
  // VALOR_TOTAL stands for it instead.
  item(10, 3000, 1, "P", 1000, 1);
  pedido(3001, 520, "A", hoje + 0.6);  // the head office, typed in the afternoon
  item(11, 3001, 1, "P", 30, 10);
  pedido(3002, 522, "E", hoje);  // a sister branch
  item(12, 3002, 1, "P", 20, 10);
  pedido(3003, 522, "C", hoje);  // cancelled
  item(13, 3003, 1, "P", 50, 10);
  pedido(3004, 521, "A", hoje - 1);  // yesterday
  item(14, 3004, 1, "P", 90, 10);
  pedido(3005, 521, "A", hoje);  // another order of the branch: 300 + 200 + 100 = 600 of the 1.000
  item(15, 3005, 3, "U", 20, 2);

  struct Caso {
    double total, pendente;
    bool recusa;
  };
  // With 600 already used of 1.000, a total of 400 or 300 + 100 reaches the limit exactly and
  // passes. One cent more is refused.
  for (const Caso& c : {Caso{400, 0, false}, Caso{300, 100, false}, Caso{400, 0.01, true}}) {
    cab.campos["VALOR_TOTAL"] = Value(c.total);
    TCreditoCliente credito(cab);
    EXPECT_EQ(credito.UltrapassouLimiteDia(c.pendente), c.recusa) << c.total << " + " << c.pendente;
    EXPECT_DOUBLE_EQ(credito.Q_Pedidos_Dia.fieldByName("VALOR_TOTAL").asFloat(), 600);
  }

  // Other orders past the limit leave no room, even for an order that adds nothing yet.
  item(16, 3005, 1, "P", 50, 10);
  // Item 16 adds 50 × 10 = 500, so the other orders reach 1.100, above 1.000, before this order
  // adds anything.
  cab.campos["VALOR_TOTAL"] = Value(0);
  TCreditoCliente credito(cab);
  EXPECT_TRUE(credito.UltrapassouLimiteDia(0));
}

// --- replicated mode ------------------------------------------------------------------------------

class CreditoReplicadoTest : public CreditoTest {
 protected:
  void SetUp() override {
    CreditoTest::SetUp();
    // When the base setup skipped this engine, the history rows are not inserted.
    if (IsSkipped()) return;
    // Row 2 has the latest DATA_ATUALIZACAO even though row 3 has the higher id. The fallback test
    // expects row 2's text.
    nativo(
        "INSERT INTO NEXOR_VEN__HISTORICO_LIMITE_CREDITO_RPL (ID_HISTORICO_LIMITE_CREDITO, CODIGO_CLIENTE, "
        "DATA_ATUALIZACAO, VALOR_CREDITO_TOTAL, VALOR_DEBITO_TOTAL, VALOR_DEBITO_FINANCEIRO, "
        "VALOR_DEBITO_PEDIDOS_PENDENTES, VALOR_DISPONIVEL, OBSERVACAO_ATUALIZACAO, SITUACAO_ATUALIZACAO) VALUES "
        "(1, 500, 45000, 800, 100, 50, 50, 700, 'antigo', 1), (2, 500, 45600, 900, 80, 40, 40, 820, 'ultimo', 1), "
        "(3, 500, 45500, 100, 0, 0, 0, 100, 'meio', 1)");
  }
  std::unique_ptr<TCreditoCliente> credito;
  // Counts the calls to Espera, one per wait between retries.
  int esperas = 0;
  // Sets replicated mode and swaps the wait for a counter that checks each wait is 1000 ms, so the
  // retries never sleep.
  void prepara() {
    credito = std::make_unique<TCreditoCliente>(cab);
    credito->vUtilizaLimiteCreditoRpl = Value(1);
    credito->Espera = [this](int ms) {
      EXPECT_EQ(ms, 1000);
      ++esperas;
    };
  }
};

TEST_P(CreditoReplicadoTest, AFailingRefreshIsTriedThreeTimesThenTheLastStoredRowIsShown) {
  prepara();
  falhaNaRotina("NEXOR_VEN.ATUALIZA_HIST_CREDITO_CLIENTE", "fora do ar");
  credito->AtualizaCreditoCliente();
  // The failing routine is tried again after each of three waits.
  EXPECT_EQ(esperas, 3);
  EXPECT_TRUE(credito->vExecutouAtualizacaoLimiteCredCliente);
  EXPECT_EQ(credito->Figura("observacao_atualizacao").toText(), "ultimo");
  EXPECT_DOUBLE_EQ(credito->Figura("valor_disponivel").toFloat(), 910);  // 820 + 10% of 900
  // Once per visit: the next refresh does not try again.
  credito->AtualizaCreditoCliente();
  EXPECT_EQ(esperas, 3);
  // A failed refresh leaves no transaction open behind it.
  EXPECT_FALSE(conexao->inTransaction());
}

TEST_P(CreditoReplicadoTest, ACustomerWithoutHistoryShowsTheOutdatedRemark) {
  prepara();
  nativo("DELETE FROM NEXOR_VEN__HISTORICO_LIMITE_CREDITO_RPL");
  falhaNaRotina("NEXOR_VEN.ATUALIZA_HIST_CREDITO_CLIENTE", "fora do ar");
  credito->AtualizaCreditoCliente();
  EXPECT_EQ(credito->Figura("observacao_atualizacao").toText(), "LIMITE DESATUALIZADO!!!");
  // Without any stored row, the displayed figures are zero and the update situation is 0.
  EXPECT_DOUBLE_EQ(credito->Figura("valor_disponivel").toFloat(), 0);
  EXPECT_EQ(credito->Figura("situacao_atualizacao").toFloat(), 0);
}

TEST_P(CreditoReplicadoTest, TheRefreshWritesANewRowFromTheLiveFiguresAndTakesTheViewedOrderOut) {
  prepara();
  cab.campos["SEQUENCIAL_PEDIDO"] = Value(2000);
  credito->AtualizaCreditoCliente();
  // The routine succeeds on its first call, so there is no wait, and it writes a fourth history
  // row.
  EXPECT_EQ(esperas, 0);
  EXPECT_EQ(conta("NEXOR_VEN__HISTORICO_LIMITE_CREDITO_RPL"), 4);
  EXPECT_EQ(credito->Figura("observacao_atualizacao").toText(), "Atualizado em 16/12/2024 10:30:00");
  EXPECT_DOUBLE_EQ(credito->Figura("valor_disponivel").toFloat(), 600);
  // The debit total (500,00) less the viewed order, valued by the product's sale unit: its 40 units
  // at 2,00 are 80,00 here, not the 200,00 their weight makes in the pending orders.
  EXPECT_DOUBLE_EQ(credito->Figura("valor_debito_total").toFloat(), 420);
  // Open replicated figures serve the credit check as they are.
  nativo("UPDATE NEXOR_VEN__HISTORICO_LIMITE_CREDITO_RPL SET VALOR_DISPONIVEL = -1");
  // The open figures still hold 600, and 600 ≤ 600 passes. Re-reading the table's −1 would refuse.
  EXPECT_FALSE(credito->UltrapassouLimiteCredito(600));
}

// The test starts the transaction itself. The refresh must leave it open, and the rollback then
// takes its new row away, back to 3.
TEST_P(CreditoReplicadoTest, InsideASaveTheRefreshJoinsTheSaveAndCommitsNothing) {
  prepara();
  conexao->startTransaction();
  credito->AtualizaCreditoCliente();
  EXPECT_TRUE(conexao->inTransaction()) << "the refresh committed a transaction it did not start";
  conexao->rollback();
  EXPECT_EQ(conta("NEXOR_VEN__HISTORICO_LIMITE_CREDITO_RPL"), 3);
}

// This suite stores no history rows, so the count of 0 shows a null customer writes nothing.
TEST_P(CreditoTest, TheHistoryProcedureRefusesAnUnknownCustomerAndLeavesNoCustomerAlone) {
  auto chama = [&](const Value& cliente) {
    return sql("BEGIN NEXOR_VEN.ATUALIZA_HIST_CREDITO_CLIENTE(:C, :A, 1); END;",
               {{"C", cliente, nexor::db::FieldType::Float}, {"A", Value(0), nexor::db::FieldType::Float}});
  };
  try {
    chama(Value(4242));
    ADD_FAILURE() << "an unknown customer was accepted";
  } catch (const std::exception& e) {
    // Only the error code in the message is checked, not its wording.
    EXPECT_NE(std::string(e.what()).find("ORA-20001"), std::string::npos) << e.what();
  }
  EXPECT_NO_THROW(chama(Value()));
  EXPECT_EQ(conta("NEXOR_VEN__HISTORICO_LIMITE_CREDITO_RPL"), 0);
}

TEST_P(CreditoTest, DueDatesFollowTheInstalmentsOntoTheCompanysBusinessDays) {
  // Condition 20 pays in 28 days; condition 30 in 5 and 12.
  nativo(
      "INSERT INTO NEXOR_VEN__PARCELA_CONDICAO (SEQUENCIAL_CONDICAO_PAGAMENTO, NUMERO_PARCELA, DIAS) VALUES "
      "(30, 2, 12), (30, 1, 5)");
  // Christmas 2024 for company 1 only.
  const double natal = nexor::db::encodeDateTime({2024, 12, 25, 0, 0, 0, 0}).days;
  // The holiday is stored for company 1 only, so company 2 keeps 25/12 as a due date.
  sql("INSERT INTO NEXOR_FIN.FERIADO (CODIGO_EMPRESA, DATA) VALUES (1, :D)",
      {{"D", Value(nexor::db::DateTime{natal}), nexor::db::FieldType::DateTime}});
  struct Caso {
    int condicao, empresa;
    const char* vencimentos;
  };
  // Delivery on Friday 20/12/2024: +5 is Christmas, +12 Wednesday 01/01; +28 Friday 17/01.
  const Caso casos[] = {{30, 1, "26/12/2024 - 01/01/2025"}, {30, 2, "25/12/2024 - 01/01/2025"}, {20, 1, "17/01/2025"}};
  // Instalment 2 is inserted before instalment 1, yet the expected text lists the earlier date
  // first.
  const double entrega = nexor::db::encodeDateTime({2024, 12, 20, 0, 0, 0, 0}).days;
  for (const Caso& c : casos)
    EXPECT_EQ(valor("select nexor_ven.pkg_pedido.vencimento_titulos(:d, :c, :e) v from dual",
                    {{"d", Value(nexor::db::DateTime{entrega}), nexor::db::FieldType::DateTime},
                     {"c", Value(c.condicao), nexor::db::FieldType::Float},
                     {"e", Value(c.empresa), nexor::db::FieldType::Float}})
                  .toText(),
              c.vencimentos)
        << c.condicao << "/" << c.empresa;
}

// Both suites run on each database engine.
NEXOR_ON_EACH_ENGINE(CreditoReplicadoTest);
NEXOR_ON_EACH_ENGINE(CreditoTest);

}  // namespace
