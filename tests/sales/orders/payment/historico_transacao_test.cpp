// The card-payment history of an order: its rows oldest first, the operation and status texts,
// the value's format and the reason's text.

#include <gtest/gtest.h>

#include <string>

#include "core/U_DataModule_Library.h"
#include "sales/orders/payment/U_HistoricoTransacaoPagamento.h"
#include "support/library_fixture.h"

namespace {

using nexor::db::Value;

class HistoricoTransacaoTest : public nexor::test::EmCadaMotor<nexor::test::LibraryFixture> {
 protected:
  void SetUp() override {
    LibraryFixture::SetUp();
    nativo(
        "INSERT INTO NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO) VALUES (7, '7', 1, "
        "'A'), "
        "(8, '8', 1, 'A')");
    nativo(
        "INSERT INTO NEXOR_VEN__MOTIVO_AUTORIZACAO_PAGAMENTO (CODIGO_RESPOSTA, SIGNIFICADO) VALUES "
        "('05', 'Não autorizada')");
  }
  // A row of order 7 on day `Dia` (an offset from today) with the event at `Evento` (NULL: none).
  void linha(int Id, const std::string& Operacao, const std::string& Status, double Dia, const std::string& Evento,
             const std::string& Motivo = "NULL") {
    const std::string dia = std::to_string(static_cast<long long>(agora.days) + Dia);
    nativo(
        "INSERT INTO NEXOR_VEN__HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, "
        "OPERACAO, DATA, DATA_EVENTO, VALOR, STATUS, MOTIVO) VALUES (" +
        std::to_string(Id) + ", 7, " + Operacao + ", " + dia + ", " + Evento + ", 1234.5, " + Status + ", " + Motivo +
        ")");
  }
  void mostra(TF_HistoricoTransacaoPagamento& f, double Pedido) {
    f.SetSequencialPedido(Pedido);
    f.show();
  }
};

TEST_P(HistoricoTransacaoTest, AnOrderWithoutHistoryShowsAnEmptyGrid) {
  nativo(
      "INSERT INTO NEXOR_VEN__HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, "
      "OPERACAO, STATUS) VALUES (1, 8, 'A', 1)");
  TF_HistoricoTransacaoPagamento f;
  mostra(f, 7);
  EXPECT_TRUE(f.Q_HistoricoTransacaoPagamento.active());
  EXPECT_EQ(f.Q_HistoricoTransacaoPagamento.recordCount(), 0);
}

TEST_P(HistoricoTransacaoTest, RowsComeOldestFirstWithTheirOperationStatusValueAndReason) {
  // Day -1 holds three rows: events at 0.5 and 0.25, and one without event.
  linha(1, "'V'", "5", -1, "NULL");
  linha(2, "'P'", "8", -1, std::to_string(agora.days - 0.5));
  linha(3, "'A'", "1", -1, std::to_string(agora.days - 0.75), "'05'");
  linha(4, "'C'", "NULL", -2, "NULL");
  linha(5, "'F'", "9", 0, "NULL");
  linha(6, "'X'", "2", 0, "NULL");
  linha(7, "NULL", "7", 0, "NULL");
  TF_HistoricoTransacaoPagamento f;
  mostra(f, 7);
  nexor::db::Query& q = f.Q_HistoricoTransacaoPagamento;
  struct Esperado {
    const char* operacao;
    const char* status;
  };
  // A status the acquirer never gives, or none, is shown as no status, not as a chargeback.
  const Esperado esperados[] = {
      {"Cancelamento", ""},
      {"Pré-Autorização Crédito", "Pendente"},
      {"Consulta Pré-Autorização", "Chargeback"},
      {"Captura de Valor", "Cancelado"},
      {"Consulta Faturamento", ""},
      {"", "Pago"},
      {"", "Autorizado"},
  };
  ASSERT_EQ(q.recordCount(), 7);
  q.first();
  for (const Esperado& e : esperados) {
    SCOPED_TRACE(e.operacao + std::string(" / ") + e.status);
    EXPECT_EQ(q.fieldByName("OPERACAO").isNull() ? "" : q.fieldByName("OPERACAO").asString(), e.operacao);
    EXPECT_EQ(q.fieldByName("STATUS").isNull() ? "" : q.fieldByName("STATUS").asString(), e.status);
    q.next();
  }
  q.first();
  q.next();
  EXPECT_EQ(q.fieldByName("MOTIVO").asString(), "Não autorizada");
  EXPECT_EQ(q.fieldByName("VALOR").displayText(), "1.234,50");
}

NEXOR_ON_EACH_ENGINE(HistoricoTransacaoTest);

}  // namespace
