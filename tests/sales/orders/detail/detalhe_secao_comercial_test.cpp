// The commercial section, port, remittance customer, return invoice and customer order number
// rules of the order header on their own fixture, without the form.

#include <gtest/gtest.h>

#include "sales/orders/detail/U_DigitacaoPedidoDetalheSecaoComercial.h"
#include "sales/orders/detail/cabecalho_fixture.h"

namespace {

using cabecalho_testing::CabecalhoTest;
using cabecalho_testing::texto;
using nexor::db::Value;
using nexor::ui::MessageKind;

// Sections 1 and 2 tie customers 500 and 501 to tables 11 and 12.
class DetalheSecaoComercialTest : public nexor::test::EmCadaMotor<CabecalhoTest> {
 protected:
  void SetUp() override {
    CabecalhoTest::SetUp();
    nativo(
        "INSERT INTO NEXOR_VEN__SECAO_COMERCIAL (ID_SECAO_COMERCIAL, DESCRICAO) VALUES (1, 'Varejo'), (2, "
        "'Redes')");
    nativo(
        "INSERT INTO NEXOR_VEN__SECAO_COMERCIAL_CLIENTE (ID_SECAO_COMERCIAL, CODIGO_CLIENTE, "
        "SEQUENCIAL_TABELA_PRECO) VALUES (1, 500, 11), (2, 501, 12)");
    nativo("INSERT INTO NEXOR_VEN__PORTO (SEQUENCIAL_PORTO, DESCRICAO, UF) VALUES (1, 'Porto de Santos', 'SP')");
    nativo(
        "INSERT INTO NEXOR_MAT__CATEGORIA_NOTA_ENTRADA (CODIGO_CATEGORIA_NOTA_ENTRADA, DESCRICAO, "
        "SOLICITAR_BOLETIM_OCORRENCIA) VALUES (1, 'Devolução', 1), (2, 'Compra', 0)");
    // Invoices 903, 904 and 905 each differ from 901 in one column (situation, customer or
    // category), and the return-invoice test expects all three refused. 902 differs only by a null
    // series and is accepted.
    nativo(
        "INSERT INTO NEXOR_MAT__NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE, CODIGO_CLIENTE, "
        "SITUACAO, CODIGO_EMPRESA, CODIGO_CATEGORIA_NOTA_ENTRADA) VALUES (901, 4711, '1', 500, 'A', 1, 1), "
        "(902, 4712, NULL, 500, 'A', 1, 1), (903, 4650, '1', 500, 'F', 1, 1), (904, 4713, '1', 501, 'A', 1, 1), "
        "(905, 8800, '2', 500, 'A', 1, 2)");
  }
};

// A remessa of nullopt means RemessaVisivel is left empty. For example, category 99 with "EX"
// neither shows the export page nor touches the remittance page. An observation of only spaces
// does not set LimpaObservacaoRemessa, while "Entregar na filial" on category 1 does.
TEST_P(DetalheSecaoComercialTest, CategoryPagesAndWhatAHiddenPageClears) {
  struct Caso {
    Value categoria;
    const char* uf;
    const char* observacao;
    bool exportacao;
    std::optional<bool> remessa;
    bool limpaObservacao;
  };
  const Caso casos[] = {
      {Value(5), "SP", "", true, false, false},
      // A foreign customer sees the export page whatever the category.
      {Value(1), "EX", "", true, false, false},
      {Value(1), "SP", "  ", false, false, false},
      {Value(1), "SP", "Entregar na filial", false, false, true},
      {Value(6), "SP", "Entregar na filial", false, true, false},
      // No category: the remittance page is left as it is.
      {Value(), "SP", "x", false, std::nullopt, false},
      {Value(99), "EX", "x", false, std::nullopt, false},
  };
  for (const Caso& c : casos) {
    // The port and the remittance customer are set again in each case, so each case shows for
    // itself what hiding a page clears.
    cab.Define("SEQUENCIAL_CATEGORIA_PEDIDO", c.categoria);
    cab.Define("SEQUENCIAL_PORTO", Value(1));
    cab.Define("CODIGO_CLIENTE_REMESSA", Value(501));
    const TAbasCategoria a = ConfiguraAbasCategoria(cab, c.uf, Value(c.observacao));
    EXPECT_EQ(a.ExportacaoVisivel, c.exportacao) << c.categoria.toText() << c.uf;
    EXPECT_EQ(a.RemessaVisivel, c.remessa) << c.categoria.toText() << c.uf;
    EXPECT_EQ(a.LimpaObservacaoRemessa, c.limpaObservacao) << c.categoria.toText() << c.uf;
    // Hiding the export page clears the port, hiding the remittance page its customer.
    EXPECT_EQ(cab.Campo("SEQUENCIAL_PORTO").isNull(), !c.exportacao);
    // Only an explicit false clears the remittance customer. An empty remessa keeps 501.
    EXPECT_EQ(cab.Campo("CODIGO_CLIENTE_REMESSA").isNull(), c.remessa == false);
  }
}

// AplicaSecaoComercial returns nothing on success and a refusal message otherwise. Section 1 takes
// the order from table "1" to table "2" with its description, and TIPO_PRECO stays "CA".
TEST_P(DetalheSecaoComercialTest, SectionBringsItsTableAndPortItsName) {
  cab.Define("NUMERO_TABELA", Value("1"));
  cab.Define("TIPO_PRECO", Value("CA"));
  cab.Define("ID_SECAO_COMERCIAL", Value(1));
  EXPECT_FALSE(AplicaSecaoComercial(cab));
  EXPECT_EQ(cab.Campo("DESCRICAO_SECAO_COMERCIAL").toText(), "Varejo");
  EXPECT_EQ(cab.Campo("NUMERO_TABELA").toText(), "2");
  EXPECT_EQ(cab.Campo("DESCRICAO_TABELA_PRECO").toText(), "Tabela Agente");
  EXPECT_EQ(cab.Campo("TIPO_PRECO").toText(), "CA");
  // Another customer's section is refused and leaves the table as it was, without the old
  // section's description.
  cab.Define("ID_SECAO_COMERCIAL", Value(2));
  // Section 2 belongs to customer 501. The refusal clears the section description but keeps table
  // "2" from the accepted section.
  EXPECT_EQ(texto(AplicaSecaoComercial(cab)), MSG_SecaoComercialNaoEncontrada);
  EXPECT_EQ(cab.Campo("NUMERO_TABELA").toText(), "2");
  EXPECT_TRUE(cab.Campo("DESCRICAO_SECAO_COMERCIAL").isNull());

  cab.Define("SEQUENCIAL_PORTO", Value(1));
  CarregaPorto(cab);
  EXPECT_EQ(cab.Campo("DESCRICAO_PORTO").toText(), "Porto de Santos");
  // An unknown port gives an empty description, not the previous one.
  cab.Define("SEQUENCIAL_PORTO", Value(7));
  CarregaPorto(cab);
  EXPECT_EQ(cab.Campo("DESCRICAO_PORTO").toText(), "");
}

// Customer 508 is accepted and brings its name.
TEST_P(DetalheSecaoComercialTest, RemittanceCustomerMustBeTheAgents) {
  cab.Define("CODIGO_CLIENTE_REMESSA", Value(508));
  EXPECT_FALSE(ValidaClienteRemessa(cab));
  EXPECT_EQ(cab.Campo("NOME_CLIENTE_REMESSA").toText(), "Dois Agentes Ltda");
  // Customer 502 has no agent; a link the agent left no longer counts.
  sql("UPDATE NEXOR_FIN.CLIENTE_REPRESENTANTE SET DATA_EXCLUSAO = :D WHERE CODIGO_CLIENTE = 501",
      {{"D", Value(nexor::db::DateTime{46000}), nexor::db::FieldType::DateTime}});
  for (int cliente : {502, 501}) {
    cab.Define("CODIGO_CLIENTE_REMESSA", Value(cliente));
    const TRecusaRegra m = ValidaClienteRemessa(cab);
    ASSERT_TRUE(m) << cliente;
    EXPECT_EQ(m->Texto, MSG_ClienteRemessaNaoEncontrado);
    EXPECT_EQ(m->Tipo, MessageKind::Error);
    EXPECT_TRUE(cab.Campo("CODIGO_CLIENTE_REMESSA").isNull());
    EXPECT_TRUE(cab.Campo("NOME_CLIENTE_REMESSA").isNull());
  }
}

TEST_P(DetalheSecaoComercialTest, ReturnInvoiceOpenOfTheCustomer) {
  struct Caso {
    int nota;
    std::string mensagem;
    const char* descricao;
  };
  const Caso casos[] = {
      {901, "", "Nota: 4711 Série: 1"},
      // A series left empty still gives the text.
      {902, "", "Nota: 4712 Série: "},
      {903, MSG_NotaDevolucaoInvalida, nullptr},
      {904, MSG_NotaDevolucaoInvalida, nullptr},
      {905, MSG_NotaDevolucaoInvalida, nullptr},
  };
  for (const Caso& c : casos) {
    // The description is erased before each case, so an accepted case cannot pass on a value left
    // by the case before it.
    cab.campos.erase("DESCRICAO_NOTA_DEVOLUCAO");
    cab.Define("NOTA_DEVOLUCAO", Value(c.nota));
    EXPECT_EQ(texto(ValidaNotaDevolucao(cab)), c.mensagem) << c.nota;
    if (c.descricao) {
      EXPECT_EQ(cab.Campo("DESCRICAO_NOTA_DEVOLUCAO").toText(), c.descricao);
    }
  }
  // The refused invoices leave the number as the last accepted one, 902, set it: "4712".
  EXPECT_EQ(cab.Campo("NUMERO_NOTA_DEVOLUCAO").toText(), "4712");
}

TEST_P(DetalheSecaoComercialTest, CustomerOrderNumberWrittenAtOnceOnADerivedOrder) {
  // 1100 and 1101 derive from order 1000 and 1102 from none. Their output invoices 1 and 2 carry
  // situations 'R' and 'A'.
  nativo(
      "INSERT INTO NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, "
      "SEQUENCIAL_PEDIDO_ORIGEM, PEDIDO_CLIENTE) VALUES (1100, '1100', 1, 'A', 1000, 'X'), "
      "(1101, '1101', 1, 'A', 1000, 'X'), (1102, '1102', 1, 'A', NULL, 'X')");
  nativo(
      "INSERT INTO NEXOR_MAT__NOTA_SAIDA (SEQUENCIAL_NOTA, SEQUENCIAL_PEDIDO, SITUACAO) VALUES (1, 1100, 'G'), "
      "(2, 1101, 'I')");
  nativo(
      "INSERT INTO NEXOR_NFE__NOTA_FISCAL (ID_NOTA_FISCAL, SEQUENCIAL_NOTA, TIPO_DOCUMENTO, SITUACAO) VALUES "
      "(1, 1, 1, 'R'), (2, 2, 1, 'A')");
  auto numero = [&](int pedido) {
    return valor("SELECT PEDIDO_CLIENTE FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", {{"P", Value(pedido)}})
        .toText();
  };
  // The value holds a quote and a comment sequence. The check below expects it stored as typed, so
  // it must reach the database as a parameter or escaped text.
  cab.Define("PEDIDO_CLIENTE", Value("007A'; --"));
  for (int pedido : {1100, 1101, 1102}) {
    cab.Define("SEQUENCIAL_PEDIDO", Value(pedido));
    // Only 1100 is written and returns true. 1101, whose invoice has situation 'A', and the
    // non-derived 1102 keep "X".
    EXPECT_EQ(GravaPedidoCliente(cab), pedido == 1100) << pedido;
  }
  // Letters, leading zeros and quotes kept; the authorised and the plain order untouched.
  EXPECT_EQ(numero(1100), "007A'; --");
  EXPECT_EQ(numero(1101), "X");
  EXPECT_EQ(numero(1102), "X");
  cab.Define("SEQUENCIAL_PEDIDO", Value(1100));
  cab.Define("PEDIDO_CLIENTE", Value());
  // A null customer order number writes nothing and returns false.
  EXPECT_FALSE(GravaPedidoCliente(cab));
}

NEXOR_ON_EACH_ENGINE(DetalheSecaoComercialTest);

}  // namespace
