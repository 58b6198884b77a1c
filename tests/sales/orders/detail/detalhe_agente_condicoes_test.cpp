// The agent, team, category, price table, payment condition, charging species, discounts and
// maximum price rules of the order header on their own fixture, without the form.

#include <gtest/gtest.h>

#include "sales/orders/detail/U_DigitacaoPedidoDetalheAgenteCondicoes.h"
#include "sales/orders/detail/cabecalho_fixture.h"

namespace {

using cabecalho_testing::CabecalhoTest;
using cabecalho_testing::texto;
using nexor::db::Value;
using nexor::ui::MessageKind;

class DetalheAgenteCondicoesTest : public nexor::test::EmCadaMotor<CabecalhoTest> {};

TEST_P(DetalheAgenteCondicoesTest, AgentByRegionAndByTeam) {
  struct Caso {
    const char* modo;
    bool todas;
    int agente;
    Value regiao;
    Value equipe;
    std::string mensagem;
  };
  const Caso casos[] = {
      {"R", false, 700, Value(40), Value(), ""},
      {"R", false, 700, Value(41), Value(), MSG_AgenteForaDaRegiaoUsuario},
      {"R", true, 710, Value(40), Value(), MSG_AgenteForaDaRegiao},
      // Region 41 has a user, but not this one.
      {"R", false, 710, Value(), Value(), MSG_AgenteSemRegiao},
      {"R", true, 710, Value(), Value(), ""},
      {"E", false, 700, Value(), Value(), ""},
      {"E", false, 700, Value(), Value("5"), ""},
      {"E", false, 700, Value(), Value("6"), MSG_AgenteForaDaEquipe},
      {"E", false, 710, Value(), Value(), MSG_AgenteForaDaEquipe},
      // A typed team code is a value, not a piece of the statement.
      {"E", false, 700, Value(), Value("6' OR 'x'='x"), MSG_AgenteForaDaEquipe},
      {"", false, 710, Value(), Value(), ""},
  };
  for (const Caso& c : casos) {
    prm.FiltroDigitacao = c.modo;
    prm.VisualizaTodas = c.todas;
    cab.Define("CODIGO_ENTIDADE_REPRESENTANTE", Value(c.agente));
    cab.Define("SEQUENCIAL_REGIAO_VENDA", c.regiao);
    cab.Define("CODIGO_EQUIPE_VENDA", c.equipe);
    EXPECT_EQ(texto(ValidaAgente(cab, prm)), c.mensagem) << c.modo << " " << c.agente << " " << c.equipe.toText();
  }
}

TEST_P(DetalheAgenteCondicoesTest, AgentDataTeamAndEntity) {
  prm.FiltroDigitacao = "E";
  cab.Define("CODIGO_REPRESENTANTE", Value());
  TAgente a = CarregaAgente(cab, prm);
  EXPECT_TRUE(a.Encontrado);
  EXPECT_EQ(cab.Campo("CODIGO_REPRESENTANTE").toFloat(), 7);
  EXPECT_EQ(cab.Campo("NOME_FANTASIA_REPRESENTANTE").toText(), "Agente Sete");
  EXPECT_EQ(cab.Campo("FORMA_PEDIDO").toText(), "T");
  // No team yet: the agent's only team among the user's.
  EXPECT_TRUE(a.EquipeDefinida);
  EXPECT_EQ(cab.Campo("CODIGO_EQUIPE_VENDA").toText(), "5");
  CarregaEquipe(cab);
  EXPECT_EQ(cab.Campo("ID_EQUIPE_VENDA").toFloat(), 50);
  EXPECT_EQ(cab.Campo("DESCRICAO_EQUIPE_VENDA").toText(), "Equipe Sul");
  cab.Define("CODIGO_EQUIPE_VENDA", Value("5' OR '1'='1"));
  CarregaEquipe(cab);
  EXPECT_TRUE(cab.Campo("ID_EQUIPE_VENDA").isNull());
  EXPECT_FALSE(ValidaAgenteAtivo(a));

  cab.Define("CODIGO_ENTIDADE_REPRESENTANTE", Value(720));
  a = CarregaAgente(cab, prm);
  const TRecusaRegra inativo = ValidaAgenteAtivo(a);
  ASSERT_TRUE(inativo);
  EXPECT_EQ(inativo->Texto, MSG_AgenteInativo);
  EXPECT_EQ(inativo->Tipo, MessageKind::Error);

  // No agent empties its columns.
  cab.Define("CODIGO_ENTIDADE_REPRESENTANTE", Value());
  a = CarregaAgente(cab, prm);
  EXPECT_FALSE(a.Encontrado);
  EXPECT_TRUE(cab.Campo("NOME_FANTASIA_REPRESENTANTE").isNull());
}

TEST_P(DetalheAgenteCondicoesTest, CategoryByModeAndItsReturnInvoice) {
  struct Caso {
    int modo;
    int categoria;
    bool valida;
    bool devolucao;
    const char* descricao;
  };
  const Caso casos[] = {
      {0, 1, true, false, "Venda"},
      {0, 2, true, true, "Produto em Falta"},
      // Inactive: no description, refused.
      {0, 3, false, false, nullptr},
      // The customer's category is not the agent's.
      {0, 4, false, false, "Bonificação"},
      {1, 4, true, false, "Bonificação"},
      {1, 1, false, false, "Venda"},
      {2, 4, true, false, "Bonificação"},
      {3, 1, true, false, "Venda"},
  };
  for (const Caso& c : casos) {
    prm.FiltroCategoria = c.modo;
    cab.Define("SEQUENCIAL_CATEGORIA_PEDIDO", Value(c.categoria));
    cab.Define("NOTA_DEVOLUCAO", Value(90001));
    const TCategoria r = ValidaCategoria(cab, prm);
    EXPECT_EQ(r.Valida, c.valida) << c.modo << " " << c.categoria;
    EXPECT_EQ(r.ExigeDevolucao, c.devolucao) << c.modo << " " << c.categoria;
    EXPECT_EQ(cab.Campo("DESCRICAO_CATEGORIA").isNull(), c.descricao == nullptr);
    if (c.descricao) {
      EXPECT_EQ(cab.Campo("DESCRICAO_CATEGORIA").toText(), c.descricao);
    }
    // A valid category that needs no return invoice clears it; a refused one changes nothing.
    EXPECT_EQ(cab.Campo("NOTA_DEVOLUCAO").isNull(), c.valida && !c.devolucao) << c.modo << " " << c.categoria;
  }
  EXPECT_EQ(MSG_CategoriaNaoLocalizada,
            std::string("Categoria não localizada! Verifique se a Categoria pertence a este Cliente ou Representante, "
                        "ou se está ativa!"));
}

TEST_P(DetalheAgenteCondicoesTest, PriceTableBlockedOwnedAndBound) {
  struct Caso {
    int cliente;
    std::string numero;
    std::string mensagem;
  };
  const Caso casos[] = {
      {500, "1", ""},
      // Customer 500 has a table of its own: the agent's are not for it.
      {500, "2", MSG_TabelaNaoPertence},
      // Table "4" was blocked on the day "2" was released: that does not block "2".
      {501, "2", ""},
      // The latest occurrence of the table is "B".
      {501, "3", MSG_TabelaBloqueada},
      {501, "4", MSG_TabelaBloqueada},
      {501, "1' OR '1'='1", MSG_TabelaNaoPertence},
  };
  for (const Caso& c : casos) {
    cab.Define("CODIGO_CLIENTE", Value(c.cliente));
    cab.Define("NUMERO_TABELA", Value(c.numero));
    TTabela t;
    EXPECT_EQ(texto(ValidaTabelaPreco(cab, prm, t)), c.mensagem) << c.cliente << " " << c.numero;
  }
  cab.Define("CODIGO_CLIENTE", Value(500));
  cab.Define("NUMERO_TABELA", Value("1"));
  cab.Define("TIPO_QTDE_NEGOCIADA", Value());
  TTabela t;
  EXPECT_FALSE(ValidaTabelaPreco(cab, prm, t));
  EXPECT_EQ(cab.Campo("TIPO_PRECO").toText(), "CA");
  EXPECT_EQ(cab.Campo("TIPO_QTDE_NEGOCIADA").toText(), "P");
  EXPECT_EQ(cab.Campo("DESCRICAO_TABELA_PRECO").toText(), "Tabela Cliente");
  EXPECT_TRUE(t.ExibeQtdeNegociadaMix);
  EXPECT_FALSE(t.QtdeNegociadaPorItem);

  // The agent's table without negotiated columns takes the defaults "I" and 0.
  cab.Define("CODIGO_CLIENTE", Value(501));
  cab.Define("NUMERO_TABELA", Value("2"));
  EXPECT_FALSE(ValidaTabelaPreco(cab, prm, t));
  EXPECT_EQ(cab.Campo("TIPO_QTDE_NEGOCIADA").toText(), "I");
  EXPECT_EQ(cab.Campo("VARIACAO_UNIDADE_VENDIDA").toFloat(), 0);
}

TEST_P(DetalheAgenteCondicoesTest, CurrencyIndexOfCountry5860) {
  nativo("INSERT INTO NEXOR_FIN__INDICE (CODIGO_INDICE, DESCRICAO, CIFRA) VALUES (2, 'Dólar', 'US$')");
  nativo("UPDATE NEXOR_VEN__TABELA_PRECO SET CODIGO_INDICE = 2 WHERE SEQUENCIAL_TABELA_PRECO = 10");
  cab.Define("NUMERO_TABELA", Value("1"));
  TTabela t;
  EXPECT_FALSE(ValidaTabelaPreco(cab, prm, t));
  EXPECT_EQ(t.CodigoIndice, 0);
  EXPECT_EQ(cab.Campo("DESCRICAO_TABELA_PRECO").toText(), "Tabela Cliente");
  prm.PaisEmpresa = "5860";
  EXPECT_FALSE(ValidaTabelaPreco(cab, prm, t));
  EXPECT_EQ(t.CodigoIndice, 2);
  EXPECT_EQ(cab.Campo("DESCRICAO_TABELA_PRECO").toText(), "Tabela Cliente - Dólar");
  EXPECT_EQ(IndiceDolar(cab, prm), 2);
}

TEST_P(DetalheAgenteCondicoesTest, PaymentConditionChecks) {
  struct Caso {
    const char* codigo;
    std::string mensagem;
    MessageKind tipo;
  };
  const Caso casos[] = {
      {"28", "", MessageKind::Warning},
      {"07", MSG_CondicaoNaoAutorizada, MessageKind::Error},
      // Allowed only with instalments: a condition without them is not the customer's.
      {"14", MSG_CondicaoNaoAutorizada, MessageKind::Error},
      {"21", MSG_CondicaoForaDaTabela, MessageKind::Warning},
      {"28' OR '1'='1", MSG_CondicaoNaoAutorizada, MessageKind::Error},
  };
  cab.Define("NUMERO_TABELA", Value("1"));
  for (const Caso& c : casos) {
    cab.Define("CODIGO_CONDICAO_PAGAMENTO", Value(c.codigo));
    const TRecusaRegra m = ValidaCondicaoPagamento(cab);
    EXPECT_EQ(texto(m), c.mensagem) << c.codigo;
    if (m) {
      EXPECT_EQ(m->Tipo, c.tipo) << c.codigo;
    }
  }
  cab.Define("CODIGO_CONDICAO_PAGAMENTO", Value("28"));
  EXPECT_FALSE(ValidaCondicaoPagamento(cab));
  EXPECT_EQ(cab.Campo("SEQUENCIAL_CONDICAO_PAGAMENTO").toFloat(), 20);
  EXPECT_EQ(cab.Campo("DESCRICAO_CONDICAO_PAGAMENTO").toText(), "28 dias");
  EXPECT_TRUE(CondicaoVerificavel(Value("28")));
  EXPECT_TRUE(CondicaoVerificavel(Value("99")));
  EXPECT_FALSE(CondicaoVerificavel(Value("0")));
}

TEST_P(DetalheAgenteCondicoesTest, ChargingSpeciesChecks) {
  struct Caso {
    int especie;
    int cliente;
    int especiesCliente;
    int representante;
    std::string mensagem;
  };
  const Caso casos[] = {
      {30, 500, 1, 7, ""},
      // Condition 20 admits only species 30.
      {31, 500, 1, 7, MSG_EspecieNaoPermitida},
      {30, 501, 1, 7, MSG_EspecieNaoAutorizadaCliente},
      {30, 501, 0, 7, ""},
      {30, 501, 0, 8, MSG_EspecieNaoDoRepresentante},
  };
  cab.Define("SEQUENCIAL_CONDICAO_PAGAMENTO", Value(20));
  for (const Caso& c : casos) {
    cab.Define("ID_ESPECIE_COBRANCA", Value(c.especie));
    cab.Define("CODIGO_CLIENTE", Value(c.cliente));
    cab.Define("CODIGO_REPRESENTANTE", Value(c.representante));
    EXPECT_EQ(texto(ValidaEspecieCobranca(cab, prm, c.especiesCliente)), c.mensagem) << c.especie << " " << c.cliente;
  }
  // A species the condition refuses leaves no description behind.
  cab.Define("ID_ESPECIE_COBRANCA", Value(31));
  cab.Define("CODIGO_CLIENTE", Value(500));
  ValidaEspecieCobranca(cab, prm, 1);
  EXPECT_TRUE(cab.Campo("DESCRICAO_ESPECIE_COBRANCA").isNull());

  // The lookup's list: without a payment condition it is empty, and refused with its message.
  cab.Define("CODIGO_CLIENTE", Value(500));
  cab.Define("CODIGO_REPRESENTANTE", Value(7));
  EXPECT_FALSE(ValidaListaEspecies(cab, 1));
  cab.Define("SEQUENCIAL_CONDICAO_PAGAMENTO", Value());
  EXPECT_EQ(texto(ValidaListaEspecies(cab, 1)), MSG_EspeciesClienteForaDaCondicao);
  EXPECT_EQ(texto(ValidaListaEspecies(cab, 0)), MSG_EspeciesRepresentanteForaDaCondicao);
}

TEST_P(DetalheAgenteCondicoesTest, DiscountsFromThePackage) {
  nativo(
      "INSERT INTO NEXOR_VEN__CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_EMPRESA, CODIGO_REPRESENTANTE, "
      "CODIGO_CLIENTE, ID_ESPECIE_COBRANCA, DESCONTO_PROMOCIONAL, DESCONTO_PROMOCIONAL_ATE, DESCONTO_ESPECIAL, "
      "DESCONTO_ESPECIAL_ATE, DESCONTO_FINANCEIRO, DESCONTO_FINANCEIRO_ATE) VALUES "
      "(1, 1, 7, NULL, NULL, 2, 5, 0, 1, 0, 2), "
      // More specific: the customer's bank-slip agreement wins over the agent's.
      "(2, 1, 7, 500, 30, 0, 4, 0, 0, 1.5, 3), "
      "(3, 2, 7, NULL, NULL, 9, 9, 9, 9, 9, 9)");
  nativo("UPDATE NEXOR_FIN__CLIENTE SET CLIENTE_PERMITE_ESPECIAL = 1 WHERE CODIGO_CLIENTE = 500");
  cab.Define("ID_ESPECIE_COBRANCA", Value(31));
  TDescontos d = Visualiza_Descontos(cab);
  EXPECT_TRUE(d.PaginaVisivel);
  EXPECT_EQ(d.promocional_ate, 5);
  EXPECT_EQ(d.especial_ate, 1);
  EXPECT_EQ(d.financeiro_ate, 2);
  // The package's promotional value is forced and locked; the agent may still type the others.
  EXPECT_EQ(cab.Campo("DESCONTO_PROMOCIONAL").toFloat(), 2);
  EXPECT_FALSE(d.PromocionalHabilitado);
  EXPECT_TRUE(d.FinanceiroHabilitado);
  EXPECT_TRUE(d.EspecialHabilitado);

  cab.Define("ID_ESPECIE_COBRANCA", Value(30));
  d = Visualiza_Descontos(cab);
  EXPECT_EQ(d.promocional_ate, 4);
  EXPECT_EQ(d.financeiro_ate, 3);
  EXPECT_EQ(cab.Campo("DESCONTO_DUPLICATA").toFloat(), 1.5);
  EXPECT_FALSE(d.FinanceiroHabilitado);

  // An agent without switches and a customer without agreements: the page hides.
  cab.Define("CODIGO_REPRESENTANTE", Value(8));
  cab.Define("CODIGO_CLIENTE", Value(501));
  d = Visualiza_Descontos(cab);
  EXPECT_FALSE(d.PaginaVisivel);
  EXPECT_EQ(d.promocional_ate, 0);

  // An invoiced order keeps its discounts.
  cab.Define("CODIGO_REPRESENTANTE", Value(7));
  cab.Define("CODIGO_CLIENTE", Value(500));
  cab.Define("SITUACAO", Value("F"));
  cab.Define("DESCONTO_PROMOCIONAL", Value(0.25));
  cab.Define("ID_ESPECIE_COBRANCA", Value(31));
  d = Visualiza_Descontos(cab);
  EXPECT_EQ(cab.Campo("DESCONTO_PROMOCIONAL").toFloat(), 0.25);
}

TEST_P(DetalheAgenteCondicoesTest, MaximumUnitPrice) {
  struct Caso {
    double valor, liberado, maximo;
    bool aprovacao;
    const char* metodo;
    bool fifo;
    bool aceito;
    std::string mensagem;
  };
  const std::string acima = "O valor máximo permitido é de R$ ";
  const Caso casos[] = {
      {0, 0, 10, false, "", false, true, ""},
      {10, 0, 10, false, "", false, true, ""},
      {12, 0, 10, false, "", false, false, acima + "10,0000"},
      {12, 0, 10, false, "", true, true, ""},
      {12, 0, 10, true, "METODO_O", false, true, acima + "10,0000. O Pedido será enviado para Aprovação!"},
      {12, 0, 10, true, "METODO_M", false, false, acima + "10,0000"},
      // A released price above the maximum is the limit.
      {12, 12.5, 10, false, "", false, true, ""},
      {13, 12.5, 10, false, "", false, false, acima + "12,5000"},
      // Compared on four decimals, half to even.
      {10.00005, 0, 10, false, "", false, true, ""},
      {10.00015, 0, 10, false, "", false, false, acima + "10,0000"},
      // A product without a maximum and without a released price has no limit.
      {12, 0, 0, false, "", false, true, ""},
      {1234.5, 0, 1000.12345, false, "", false, false, acima + "1.000,1234"},
  };
  for (const Caso& c : casos) {
    const TPrecoMaximo r = ValidaPrecoMaximo(c.valor, c.liberado, c.maximo, c.aprovacao, c.metodo, c.fifo);
    EXPECT_EQ(r.Aceito, c.aceito) << c.valor << " " << c.maximo;
    EXPECT_EQ(r.Mensagem.value_or(""), c.mensagem) << c.valor << " " << c.maximo;
  }
  struct Arredondamento {
    double valor;
    int casas;
    double esperado;
  };
  for (const Arredondamento& a :
       {Arredondamento{2.675, 2, 2.68}, Arredondamento{2.665, 2, 2.66}, Arredondamento{1.00005, 4, 1.0},
        Arredondamento{1.00015, 4, 1.0002}, Arredondamento{-2.675, 2, -2.68}})
    EXPECT_DOUBLE_EQ(ArredondaDecimal(a.valor, a.casas), a.esperado) << a.valor;
}

TEST_P(DetalheAgenteCondicoesTest, PriceTableListBindsItsValues) {
  // The customer has tables: its own list, bound to its code.
  TSqlTabelaPreco l = alimentaSqlTabelaPreco(cab, prm, "L");
  auto q = AbreConsulta(l.Sql, l.Parametros);
  ASSERT_EQ(q->recordCount(), 1);
  EXPECT_EQ(q->fieldByName("Número").asString(), "1");
  // Without, the agent's: description and number for the lookup, every column for the item form.
  cab.Define("CODIGO_CLIENTE", Value(501));
  l = alimentaSqlTabelaPreco(cab, prm, "L");
  q = AbreConsulta(l.Sql, l.Parametros);
  EXPECT_EQ(q->recordCount(), 2);
  EXPECT_EQ(q->fieldCount(), 2);
  l = alimentaSqlTabelaPreco(cab, prm, "T");
  q = AbreConsulta(l.Sql, l.Parametros);
  EXPECT_EQ(q->fieldCount(), 5);
  // Each company its own tables.
  prm.TabelaDescentralizada = true;
  prm.Empresa = Value(2);
  l = alimentaSqlTabelaPreco(cab, prm, "L");
  EXPECT_TRUE(AbreConsulta(l.Sql, l.Parametros)->isEmpty());
  EXPECT_EQ(QuantidadeItensPedido(Value(1100)), 0);
}

NEXOR_ON_EACH_ENGINE(DetalheAgenteCondicoesTest);

}  // namespace
