// The customer's rules of the order header on their own fixture, without the form.

#include <gtest/gtest.h>

#include "sales/orders/detail/U_DigitacaoPedidoDetalheCliente.h"
#include "sales/orders/detail/cabecalho_fixture.h"

namespace {

using cabecalho_testing::CabecalhoTest;
using cabecalho_testing::texto;
using nexor::db::Value;
using nexor::ui::MessageKind;

class DetalheClienteTest : public nexor::test::EmCadaMotor<CabecalhoTest> {};

TEST_P(DetalheClienteTest, PostalDataNamesTheMissingItem) {
  struct Caso {
    int cliente;
    const char* cepCliente;  // the customer record's own postal code, when the case sets it
    std::string mensagem;
  };
  const Caso casos[] = {
      {500, nullptr, ""},
      {504, nullptr, "Verifique o cadastro de entidade!\rCEP da entidade do cliente não informado!"},
      {505, nullptr,
       "Verifique o cadastro de CEP!\rCidade não informada para o CEP da entidade do cliente!\rCEP: 99990-000"},
      {506, nullptr,
       "Verifique o cadastro de cidade!\rCódigo do município no IBGE não informado!\rCidade: 2 - Vila Sem Ibge"},
      {507, nullptr, "Verifique o detalhe do cliente no cadastro de entidade!\rCEP do cliente não informado!"},
      // The entity's address is sound; the customer's own one is what fails.
      {507, "99990-000", "Verifique o cadastro de CEP!\rCidade não informada para o CEP do cliente!\rCEP: 99990-000"},
      {507, "99991-000",
       "Verifique o cadastro de cidade!\rCódigo do município no IBGE não informado!\rCidade: 2 - Vila Sem Ibge"},
      {507, "13010-000", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.cliente) + " " + (c.cepCliente ? c.cepCliente : ""));
    if (c.cepCliente)
      nativo(std::string("UPDATE NEXOR_FIN__CLIENTE SET CEP = '") + c.cepCliente +
             "' WHERE CODIGO_CLIENTE = " + std::to_string(c.cliente));
    cab.Define("CODIGO_CLIENTE", Value(c.cliente));
    const TRecusaRegra r = ValidaCepCliente(cab);
    EXPECT_EQ(texto(r), c.mensagem);
    if (r) {
      EXPECT_EQ(r->Tipo, MessageKind::Warning);
    }
  }
}

TEST_P(DetalheClienteTest, RegionAgentsAndEntity) {
  // Without a region the customer cannot be used; with one the header takes it and its name.
  cab.Define("CODIGO_CLIENTE", Value(501));
  const TRecusaRegra semRegiao = DefineRegiaoCliente(cab);
  ASSERT_TRUE(semRegiao);
  EXPECT_EQ(semRegiao->Texto, MSG_ClienteSemRegiao);
  EXPECT_EQ(semRegiao->Tipo, MessageKind::Information);
  cab.Define("CODIGO_CLIENTE", Value(500));
  cab.Define("SEQUENCIAL_REGIAO_VENDA", Value());
  EXPECT_FALSE(DefineRegiaoCliente(cab));
  EXPECT_EQ(cab.Campo("SEQUENCIAL_REGIAO_VENDA").toFloat(), 40);
  EXPECT_EQ(cab.Campo("REGIAO_VENDA").toText(), "Capital");

  // Agents of the region the user works in: customer 508's second agent is in another region.
  Value unico;
  cab.Define("CODIGO_ENTIDADE_CLIENTE", Value(888));
  EXPECT_FALSE(AgentesDoCliente(cab, prm, unico));
  EXPECT_EQ(unico.toFloat(), 700);
  cab.Define("CODIGO_ENTIDADE_CLIENTE", Value(882));
  EXPECT_EQ(texto(AgentesDoCliente(cab, prm, unico)), MSG_ClienteSemRepresentante);
  // A user outside the region finds none, unless he sees every region.
  cab.Define("CODIGO_ENTIDADE_CLIENTE", Value(888));
  cab.Define("SEQUENCIAL_REGIAO_VENDA", Value(41));
  EXPECT_EQ(texto(AgentesDoCliente(cab, prm, unico)), MSG_ClienteSemRepresentante);
  prm.VisualizaTodas = true;
  EXPECT_FALSE(AgentesDoCliente(cab, prm, unico));
  EXPECT_EQ(unico.toFloat(), 710);

  cab.Define("CODIGO_CLIENTE", Value(503));
  const TRecusaRegra inativo = ValidaClienteAtivo(cab);
  ASSERT_TRUE(inativo);
  EXPECT_EQ(inativo->Texto, MSG_ClienteInativo);
  EXPECT_EQ(inativo->Tipo, MessageKind::Error);
  cab.Define("CODIGO_CLIENTE", Value(500));
  EXPECT_FALSE(ValidaClienteAtivo(cab));
}

TEST_P(DetalheClienteTest, UnknownCustomerIsSaidNotFound) {
  // An unknown code, and an agent's entity that is no customer, are not found; a customer is.
  const std::pair<int, std::string> casos[] = {
      {99999, MSG_ClienteNaoCadastrado}, {700, MSG_ClienteNaoCadastrado}, {880, ""}};
  for (const auto& [entidade, mensagem] : casos) {
    cab.Define("CODIGO_ENTIDADE_CLIENTE", Value(entidade));
    EXPECT_EQ(texto(ValidaClienteCadastrado(cab, prm)), mensagem) << entidade;
  }
}

TEST_P(DetalheClienteTest, AgentCustomerLinkByMode) {
  struct Caso {
    const char* modo;
    int entidadeCliente;
    Value regiao;
    bool mesmoCliente;
    std::string mensagem;
  };
  const Caso casos[] = {
      {"E", 880, Value(40), true, ""},
      {"E", 882, Value(40), true, MSG_ClienteNaoEDoRepresentante},
      {"R", 880, Value(40), true, ""},
      // The same customer is checked within the header's region only.
      {"R", 880, Value(41), true, MSG_ClienteForaDaRegiao},
      // Another customer is checked against every region of the agent.
      {"R", 880, Value(41), false, ""},
      {"R", 882, Value(), false, MSG_ClienteForaDaRegiao},
  };
  for (const Caso& c : casos) {
    prm.FiltroDigitacao = c.modo;
    cab.Define("CODIGO_ENTIDADE_CLIENTE", Value(c.entidadeCliente));
    cab.Define("SEQUENCIAL_REGIAO_VENDA", c.regiao);
    EXPECT_EQ(texto(ValidaVinculoClienteAgente(cab, prm, c.mesmoCliente)), c.mensagem)
        << c.modo << " " << c.entidadeCliente;
  }
}

TEST_P(DetalheClienteTest, CustomerDefaultsFillTheHeader) {
  const TDadosCliente dados = CarregaCliente(cab, prm);
  EXPECT_TRUE(dados.Encontrado);
  EXPECT_EQ(cab.Campo("CODIGO_CLIENTE").toFloat(), 500);
  EXPECT_EQ(cab.Campo("NOME_CLIENTE").toText(), "Cliente 500");
  EXPECT_EQ(dados.Secoes, 0);

  // The agent's default category.
  EXPECT_TRUE(AplicaCategoriaPadrao(cab, prm));
  EXPECT_EQ(cab.Campo("SEQUENCIAL_CATEGORIA_PEDIDO").toFloat(), 1);
  EXPECT_EQ(cab.Campo("DESCRICAO_CATEGORIA").toText(), "Venda");
  // The customer's only category; on an order that has one already it is not replaced.
  prm.FiltroCategoria = 1;
  cab.inserindo = false;
  EXPECT_FALSE(AplicaCategoriaPadrao(cab, prm));
  cab.inserindo = true;
  EXPECT_TRUE(AplicaCategoriaPadrao(cab, prm));
  EXPECT_EQ(cab.Campo("SEQUENCIAL_CATEGORIA_PEDIDO").toFloat(), 4);

  // Its only table: taken and locked.
  const TTabelaPadrao t = AplicaTabelaPadrao(cab, prm);
  EXPECT_TRUE(t.Definida);
  EXPECT_FALSE(t.Habilitada);
  EXPECT_TRUE(t.ExibeQtdeNegociadaMix);
  EXPECT_EQ(cab.Campo("NUMERO_TABELA").toText(), "1");
  EXPECT_EQ(cab.Campo("DESCRICAO_TABELA_PRECO").toText(), "Tabela Cliente");

  // Two conditions of its situation are valid for the table: the main one is proposed, the field
  // stays open. The company-restricted "21" is not in the table's list.
  const TCondicaoPadrao cp = AplicaCondicaoPadrao(cab);
  EXPECT_TRUE(cp.Definida);
  EXPECT_FALSE(cp.Unica);
  EXPECT_EQ(cab.Campo("CODIGO_CONDICAO_PAGAMENTO").toText(), "28");
  EXPECT_EQ(cab.Campo("SEQUENCIAL_CONDICAO_PAGAMENTO").toFloat(), 20);

  // Its only species allowed for the condition, with the minimum instalment shown.
  EXPECT_EQ(EspecieUnicaProposta(cab, prm).toFloat(), 30);
  const TEspeciesCliente e = AplicaEspeciesCliente(cab);
  EXPECT_EQ(e.Quantidade, 1);
  EXPECT_TRUE(e.Unica);
  EXPECT_EQ(cab.Campo("ID_ESPECIE_COBRANCA").toFloat(), 30);
  EXPECT_EQ(cab.Campo("TIPO_ESPECIE_COBRANCA").toText(), "CO");
  EXPECT_EQ(cab.Campo("DESCR_VALOR_MIN_PARCELA").toText(), "1.250,50");
}

TEST_P(DetalheClienteTest, CustomerWithoutTablesTakesTheAgentsSingleTable) {
  cab.Define("CODIGO_CLIENTE", Value(501));
  // Agent 7 has two tables: none is proposed.
  TTabelaPadrao t = AplicaTabelaPadrao(cab, prm);
  EXPECT_FALSE(t.Definida);
  EXPECT_TRUE(t.Habilitada);
  nativo("DELETE FROM NEXOR_VEN__TABELA_PRECO_REPRESENTANTE WHERE SEQUENCIAL_TABELA_PRECO = 12");
  t = AplicaTabelaPadrao(cab, prm);
  EXPECT_TRUE(t.Definida);
  EXPECT_FALSE(t.Habilitada);
  EXPECT_EQ(cab.Campo("NUMERO_TABELA").toText(), "2");
  // Without own species the agent's only one would be proposed; agent 7 has two.
  EXPECT_TRUE(EspecieUnicaProposta(cab, prm).isNull());
}

TEST_P(DetalheClienteTest, PackagesComputeFromTheTables) {
  nativo(
      "INSERT INTO NEXOR_FIN__LOCAL_ENTREGA (CODIGO_CLIENTE, SEQUENCIAL_LOCAL_ENTREGA, ENDERECO, NUMERO, BAIRRO, "
      "CIDADE, UF) VALUES (500, 1, 'Rua A', '10', 'Centro', 'Campinas', 'SP'), (500, 2, 'Rua B', NULL, NULL, "
      "'Santos', NULL)");
  auto local = [&](Value cliente, Value sequencial) {
    return valor("SELECT NEXOR_FIN.PKG_CLIENTE.RETORNA_LOCAL_ENTREGA(:C, :L) FROM DUAL",
                 {{"C", cliente, nexor::db::FieldType::Float}, {"L", sequencial, nexor::db::FieldType::Float}});
  };
  EXPECT_EQ(local(Value(500), Value(1)).toText(), "Rua A, 10 - Centro - Campinas/SP");
  EXPECT_EQ(local(Value(500), Value(2)).toText(), "Rua B - Santos");
  EXPECT_TRUE(local(Value(500), Value(0)).isNull());
  EXPECT_TRUE(local(Value(500), Value(9)).isNull());

  // An agreement of a commercial section fits its customers only; the one naming more keys wins.
  nativo("INSERT INTO NEXOR_VEN__SECAO_COMERCIAL (ID_SECAO_COMERCIAL, DESCRICAO) VALUES (3, 'Redes')");
  nativo("INSERT INTO NEXOR_VEN__SECAO_COMERCIAL_CLIENTE (ID_SECAO_COMERCIAL, CODIGO_CLIENTE) VALUES (3, 501)");
  nativo(
      "INSERT INTO NEXOR_VEN__CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_EMPRESA, ID_SECAO_COMERCIAL, "
      "DESCONTO_FINANCEIRO, DESCONTO_FINANCEIRO_ATE) VALUES (1, 1, 3, 2, 3), (2, NULL, NULL, 0.5, 1)");
  auto financeiro = [&](int cliente, const char* funcao) {
    return valor(std::string("SELECT NEXOR_VEN.PKG_CONDICAO_DESCONTO.") + funcao + "(1, 7, :C, 30, 20) FROM DUAL",
                 {{"C", Value(cliente)}})
        .toFloat();
  };
  EXPECT_EQ(financeiro(501, "DESCONTO_FINANCEIRO"), 2);
  EXPECT_EQ(financeiro(501, "DESCONTO_FINANCEIRO_ATE"), 3);
  EXPECT_EQ(financeiro(500, "DESCONTO_FINANCEIRO"), 0.5);
  nativo("DELETE FROM NEXOR_VEN__CONDICAO_DESCONTO");
  EXPECT_EQ(financeiro(500, "DESCONTO_FINANCEIRO_ATE"), 0);
}

}  // namespace

namespace {

TEST_P(DetalheClienteTest, DefaultSpeciesOwnThenLatestInvoicedOrderThenTheCompanys) {
  cliente(541, 81, "40", "'13010-000'");
  cliente(542, 82, "40", "'13010-000'");
  // Customer 541's invoiced orders of category 1 in company 1: the latest (created on day 46200)
  // carries species 31. A later open order, another category's and another company's do not count.
  nativo(
      "INSERT INTO NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, CODIGO_CLIENTE, "
      "SEQUENCIAL_CATEGORIA_PEDIDO, ID_ESPECIE_COBRANCA, DATA_CRIACAO) VALUES "
      "(9001, '9001', 1, 'F', 541, 1, 30, 46100.5), (9002, '9002', 1, 'F', 541, 1, 31, 46200.25), "
      "(9003, '9003', 1, 'A', 541, 1, 30, 46300), (9004, '9004', 1, 'F', 541, 2, 30, 46400), "
      "(9005, '9005', 2, 'F', 541, 1, 30, 46500)");
  struct Caso {
    int cliente;
    Value padraoEmpresa;
    Value esperado;
  };
  const Caso casos[] = {
      {500, Value(99), Value(30)},  // its own species allowed for the condition
      {541, Value(99), Value(31)},  // its latest invoiced order's
      {542, Value(99), Value(99)},  // the company's default
      {542, Value(), Value()},      // nothing anywhere
  };
  for (const Caso& c : casos) {
    const Value e = buscaEspecieCobrancaPadrao(Value(1), Value(c.cliente), Value(1), Value(20), c.padraoEmpresa);
    EXPECT_EQ(e.isNull(), c.esperado.isNull()) << c.cliente;
    if (!c.esperado.isNull()) {
      EXPECT_EQ(NumeroDe(e), NumeroDe(c.esperado)) << c.cliente;
    }
  }

  // The customer exit writes it only for a customer without species of its own, and only where the
  // company searches the species.
  cab.Define("SEQUENCIAL_CATEGORIA_PEDIDO", Value(1));
  cab.Define("SEQUENCIAL_CONDICAO_PAGAMENTO", Value(20));
  cab.Define("CODIGO_CLIENTE", Value(541));
  EXPECT_FALSE(AplicaEspeciePadrao(cab, prm, Value(99), true));
  prm.BuscaEspecieVenda = true;
  ASSERT_TRUE(AplicaEspeciePadrao(cab, prm, Value(99), true));
  EXPECT_EQ(NumeroDe(cab.Campo("ID_ESPECIE_COBRANCA")), 31);
  EXPECT_EQ(cab.Campo("DESCRICAO_ESPECIE_COBRANCA").toText(), "Cartão");
  EXPECT_EQ(cab.Campo("TIPO_ESPECIE_COBRANCA").toText(), "CT");
  EXPECT_EQ(cab.Campo("DESCR_VALOR_MIN_PARCELA").toText(), "Não há");
  cab.Define("CODIGO_CLIENTE", Value(500));
  EXPECT_FALSE(AplicaEspeciePadrao(cab, prm, Value(99), true));
  // The category exit writes it whatever the customer has.
  ASSERT_TRUE(AplicaEspeciePadrao(cab, prm, Value(99), false));
  EXPECT_EQ(NumeroDe(cab.Campo("ID_ESPECIE_COBRANCA")), 30);
  EXPECT_EQ(cab.Campo("DESCR_VALOR_MIN_PARCELA").toText(), "1.250,50");
}

NEXOR_ON_EACH_ENGINE(DetalheClienteTest);

}  // namespace
