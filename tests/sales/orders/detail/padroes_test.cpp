// The header's defaults: the customer's charging species and its fallbacks, the freight modalities
// offered and proposed, and the modalities whose freight may be charged to the customer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCliente.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhePadroes.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhePadroesSQL.h"
#include "sales/orders/detail/cabecalho_fixture.h"

namespace {

using cabecalho_testing::CabecalhoTest;
using nexor::db::Value;

class PadroesTest : public nexor::test::EmCadaMotor<CabecalhoTest> {
 protected:
  // An invoiced order of the customer, category 1, company 1, created on `criacao`.
  void faturado(int seq, int cliente, int especie, double criacao) {
    sql("INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, "
        "SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, ID_ESPECIE_COBRANCA, DATA_CRIACAO) VALUES (:S, TO_CHAR(:S), 1, "
        "'F', 1, :C, :E, :D)",
        {{"S", Value(seq)},
         {"C", Value(cliente)},
         {"E", Value(especie)},
         {"D", Value(nexor::db::DateTime{criacao}), nexor::db::FieldType::DateTime}});
  }
  // The header's default species, as a number.
  static double especie(int empresa, int cliente, int categoria, int condicao, const Value& padrao) {
    return numero(
        buscaEspecieCobrancaPadrao(Value(empresa), Value(cliente), Value(categoria), Value(condicao), padrao));
  }
};

TEST_P(PadroesTest, TheSpeciesIsTheCustomersDefaultElseItsLastInvoicedOrdersElseTheCompanys) {
  // Customer 500 has 30 (its default) and 31; condition 20 admits only 30, condition 23 any.
  nativo(
      "INSERT INTO NEXOR_FIN__ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA, PADRAO) VALUES "
      "(500, 31, 0), (508, 31, 0), (508, 30, 0)");
  nativo(
      "UPDATE NEXOR_FIN__ESPECIE_COBRANCA_CLIENTE SET PADRAO = 1 WHERE CODIGO_CLIENTE = 500 AND "
      "ID_ESPECIE_COBRANCA = 31");
  nativo(
      "UPDATE NEXOR_FIN__ESPECIE_COBRANCA_CLIENTE SET PADRAO = 0 WHERE CODIGO_CLIENTE = 500 AND "
      "ID_ESPECIE_COBRANCA = 30");
  // Customer 501 has none of its own: its orders invoiced last (two at the same moment, the later
  // number wins) and an older one.
  faturado(900, 501, 30, 45000);
  faturado(901, 501, 31, 45600);
  faturado(902, 501, 30, 45600);
  struct Caso {
    const char* nome;
    int cliente, condicao;
    double esperada;
  };
  const Caso casos[] = {
      {"the customer's default species", 500, 23, 31},
      {"the condition rules the default out", 500, 20, 30},
      {"two species without a default: the lower code", 508, 23, 30},
      {"the species of the last invoiced order", 501, 23, 30},
      {"nothing of its own: the company's default", 502, 23, 77},
  };
  for (const Caso& c : casos) EXPECT_DOUBLE_EQ(especie(1, c.cliente, 1, c.condicao, Value(77)), c.esperada) << c.nome;
  // Another category or company has no invoiced order to follow.
  EXPECT_DOUBLE_EQ(especie(1, 501, 4, 23, Value(77)), 77);
  EXPECT_DOUBLE_EQ(especie(2, 501, 1, 23, Value()), 0);
}

TEST_P(PadroesTest, TheModalitiesOfferedFollowTheInvoiceLayoutAndTheDefaultsComeFirst) {
  nativo(
      "INSERT INTO NEXOR_FIS__MODALIDADE_FRETE_NFE (CODIGO_MODALIDADE_FRETE, DESCRICAO) VALUES "
      "('0', 'Por conta do emitente'), ('1', 'Por conta do destinatário'), ('2', 'Por conta de terceiros'), "
      "('3', 'Próprio por conta do remetente'), ('4', 'Próprio por conta do destinatário'), ('9', 'Sem frete')");
  // The customer asks for 2 (with its freight charged), the company's default is 1: the customer's
  // own comes first, so a new order takes it.
  nativo(
      "UPDATE NEXOR_FIN__CLIENTE SET CODIGO_MODALIDADE_FRETE = '2', COBRAR_FRETE_VENDA = 1 WHERE "
      "CODIGO_CLIENTE = 500");
  struct Caso {
    const char* versao;  // VERSAO_XML_NFE; NULL counts as "0"
    std::vector<std::string> codigos;
  };
  const Caso casos[] = {
      {"3.10", {"2", "1", "0", "9"}},
      {"4.00", {"2", "1", "0", "3", "4", "9"}},
      {nullptr, {"2", "1", "0", "9"}},
  };
  for (const Caso& c : casos) {
    nativo(std::string("UPDATE NEXOR_VEN__PARAMETROS SET FRETE_PADRAO = '1', VERSAO_XML_NFE = ") +
           (c.versao ? "'" + std::string(c.versao) + "'" : std::string("NULL")));
    auto q = AbreConsulta(SQL_ModalidadePadrao, {{"CODIGO_CLIENTE", Value(500)}, {"CODIGO_EMPRESA", Value(1)}});
    std::vector<std::string> codigos;
    for (q->first(); !q->eof(); q->next()) codigos.push_back(q->fieldByName("CODIGO_MODALIDADE_FRETE").asString());
    EXPECT_EQ(codigos, c.codigos) << (c.versao ? c.versao : "NULL");
    // The customer's own modality brings its freight charge; the company's default does not.
    ASSERT_TRUE(q->locate("CODIGO_MODALIDADE_FRETE", Value("2")));
    EXPECT_EQ(q->fieldByName("COBRAR_FRETE_VENDA").asInteger(), 1);
    EXPECT_EQ(q->fieldByName("DESC_MODALIDADE").asString(), "2 - Por conta de terceiros");
    ASSERT_TRUE(q->locate("CODIGO_MODALIDADE_FRETE", Value("1")));
    EXPECT_EQ(q->fieldByName("PADRAO").asInteger(), 1);
    EXPECT_EQ(q->fieldByName("COBRAR_FRETE_VENDA").asInteger(), 0);
  }
}

TEST(FreteCobravelTest, OnlyModalitiesZeroAndThreeChargeTheCustomer) {
  const std::pair<Value, bool> casos[] = {{Value("0"), true},  {Value("3"), true},  {Value(3), true},
                                          {Value("1"), false}, {Value("4"), false}, {Value(), false}};
  for (const auto& [modalidade, cobravel] : casos)
    EXPECT_EQ(FreteCobravel(modalidade), cobravel) << modalidade.toText();
}

NEXOR_ON_EACH_ENGINE(PadroesTest);

}  // namespace
