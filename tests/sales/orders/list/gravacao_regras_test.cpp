// The order header's save rules over the real schema: one table of cases per family of rules, one
// row per message, the columns the rules derive, and what a refusal leaves behind (nothing).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/routines.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCreditoRegras.h"
#include "sales/orders/detail/cabecalho_fixture.h"
#include "sales/orders/list/U_DigitacaoPedidoGravacaoRegras.h"
#include "sales/orders/list/gravacao_fixture.h"
#include "services/U_OcorrenciaCliente.h"

namespace {

using gravacao_testing::texto;
using nexor::db::Value;
using nexor::ui::MessageKind;

// Each test gets a fresh header double h, detail double d and parameter set p on top of the schema
// that CabecalhoTest provides. The instantiation at the end of the file runs the suite through
// NEXOR_ON_EACH_ENGINE.
class GravacaoRegrasTest : public nexor::test::EmCadaMotor<cabecalho_testing::CabecalhoTest> {
 protected:
  // Every member is reassigned here, not just set up once, because novoCaso calls SetUp again
  // between the rows of a table.
  void SetUp() override {
    CabecalhoTest::SetUp();
    // Whole days only: floor drops the time of day from agora.days. A date such as hoje + 7 is
    // then exactly seven days ahead, whatever hour the test runs.
    hoje = std::floor(agora.days);
    // Replacing the whole double also empties antigos and sets inserindo back to true, so every
    // case starts as a new order.
    h = gravacao_testing::TCabecalhoGravacaoFalso{};
    p = TParametrosGravacao{};
    d.limpa();
    // 0 is the answer the registry callback gives by default. In the registry test it yields
    // situation "H".
    respostaRegistro = 0;
    consultas = 0;
    // An order of customer 500 by agent 7 in region 40 that every rule accepts.
    h.campos = {{"CODIGO_EMPRESA", Value(1)},
                {"SEQUENCIAL_PEDIDO", Value(1100)},
                {"CODIGO_CLIENTE", Value(500)},
                {"CODIGO_ENTIDADE_CLIENTE", Value(880)},
                {"CODIGO_REPRESENTANTE", Value(7)},
                {"CODIGO_ENTIDADE_REPRESENTANTE", Value(700)},
                {"SEQUENCIAL_REGIAO_VENDA", Value(40)},
                {"SEQUENCIAL_CATEGORIA_PEDIDO", Value(1)},
                {"NUMERO_TABELA", Value("1")},
                {"CODIGO_CONDICAO_PAGAMENTO", Value("28")},
                {"ID_ESPECIE_COBRANCA", Value(30)},
                {"TIPO_ESPECIE_COBRANCA", Value("CO")},
                {"CODIGO_MODALIDADE_FRETE", Value("1")},
                {"COBRAR_FRETE_VENDA", Value(0)},
                {"DISTRIBUICAO_REDE", Value(0)},
                {"VALOR_TOTAL", Value(0)},
                {"SITUACAO", Value("A")},
                {"SITUACAO_PED", Value("Incompleto")},
                {"DATA_EMISSAO", Value(nexor::db::DateTime{hoje})},
                {"CODIGO_REGIAO_UF", Value("SP")}};
    // "R" is the region mode. The complete-order test shows that this mode clears any sales team,
    // and "E" switches to team mode with its own refusals.
    p.FiltroDigitacao = "R";
    p.VisualizarPedidos = 1;
    // Both permissions start granted. Cases set one of them to 0 to reach the region refusals.
    p.VisualizarRegioes = 1;
    p.EmpresaLista = Value(1);
    p.EmpresaCorrente = Value(1);
    p.Titulo = "Digitação Pedido Venda";
    p.Usuario = "VENDAS";
    // With 1 the species is checked against the customer. With 0 it is checked against the agent,
    // which gives the other refusal message.
    d.valores["especie_pagamento_cliente"] = Value(1);
    // Every customer starts as a physical person, so by default no case triggers a registry call.
    nativo("UPDATE NEXOR_FIN__CLIENTE SET TIPO_PESSOA = 'F'");
  }

  // A new TRegrasGravacaoPedido is built for every run. Apart from h, d, p and the database,
  // nothing carries from one run to the next. The registry callback counts its calls, writes a
  // fixed reply into its output parameter and returns respostaRegistro.
  TResultadoGravacao roda(IDetalhePedido* Detalhe) {
    TRegrasGravacaoPedido regras(h, p, Detalhe, [this](double, const std::string&, const std::string&, std::string& x) {
      ++consultas;
      x = "<retConsCad/>";
      return respostaRegistro;
    });
    TResultadoGravacao r = regras.AntesGravar();
    // Read after AntesGravar so tests can see which agent code the rules settled on.
    agente = regras.codigo_agente;
    return r;
  }
  // The other overload is called with nullptr by the test of a header without a detail.
  TResultadoGravacao roda() { return roda(&d); }

  // One row of a family: what the case changes, and the refusal it must give.
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    std::string mensagem;  // empty: the save goes on
    // Compared only when the row expects a refusal, so accepted rows keep the default.
    MessageKind tipo = MessageKind::Warning;
  };
  // Each row runs on a freshly set-up fixture, so database writes made by one row's prepara never
  // reach the next row. An exception from prepara or from the rules fails only that row, under its
  // name, and the loop goes on.
  void verifica(const std::vector<Caso>& casos) {
    for (const Caso& c : casos) {
      novoCaso();
      TResultadoGravacao r;
      try {
        c.prepara();
        r = roda();
      } catch (const std::exception& e) {
        ADD_FAILURE() << c.nome << ": " << e.what();
        continue;
      }
      // texto turns an acceptance into "", so an empty expected message asserts that the save goes
      // on.
      EXPECT_EQ(texto(r), c.mensagem) << c.nome;
      if (r && !c.mensagem.empty()) {
        EXPECT_EQ(r->Tipo, c.tipo) << c.nome;
      }
    }
  }
  // Each case on a database of its own.
  void novoCaso() {
    // TearDown before SetUp, so the previous row's fixture is released before the next one is
    // built.
    TearDown();
    SetUp();
  }

  gravacao_testing::TCabecalhoGravacaoFalso h;
  gravacao_testing::TDetalheFalso d;
  TParametrosGravacao p;
  // consultas counts the callback's calls, so a test can prove the registry was never asked.
  int respostaRegistro = 0, consultas = 0;
  double agente = 0, hoje = 0;
};

TEST_P(GravacaoRegrasTest, ACompleteOrderPassesAndTakesItsDerivedColumns) {
  // The test expects region 40's sector 9 to be copied into the header's SEQUENCIAL_SETOR_VENDA.
  nativo("UPDATE NEXOR_FIN__REGIAO_VENDA SET SEQUENCIAL_SETOR_VENDA = 9 WHERE SEQUENCIAL_REGIAO_VENDA = 40");
  // Team and section are filled in only so the test can see the rules clear them again.
  h.campos["ID_EQUIPE_VENDA"] = Value(50);
  h.campos["ID_SECAO_COMERCIAL"] = Value(3);
  // The detail's delivery-place combo value 77 becomes SEQUENCIAL_LOCAL_ENTREGA.
  d.valores["DBLookupComboBox2"] = Value(77);
  EXPECT_EQ(texto(roda()), "");
  // The schema maps table number "1" to sequential 10 and condition code "28" to sequential 20,
  // and the rules write both sequentials into the header.
  EXPECT_EQ(h.Campo("SEQUENCIAL_TABELA_PRECO").toFloat(), 10);
  EXPECT_EQ(h.Campo("SEQUENCIAL_CONDICAO_PAGAMENTO").toFloat(), 20);
  EXPECT_EQ(h.Campo("TIPO_FRETE").toText(), "F");
  EXPECT_TRUE(h.Campo("ID_EQUIPE_VENDA").isNull()) << "region mode keeps no team";
  EXPECT_TRUE(h.Campo("ID_SECAO_COMERCIAL").isNull()) << "a customer without sections keeps none";
  EXPECT_EQ(h.Campo("SEQUENCIAL_LOCAL_ENTREGA").toFloat(), 77);
  EXPECT_EQ(h.Campo("SEQUENCIAL_SETOR_VENDA").toFloat(), 9);
  EXPECT_EQ(h.Campo("SITUACAO_SINTEGRA").toText(), "H");
  EXPECT_EQ(agente, 7);
  // The customer is a physical person, so no registry call is made. The detail is still told
  // HABILITADO and the order is not enabled.
  EXPECT_EQ(d.situacaoSefaz, "HABILITADO");
  EXPECT_EQ(d.pedidoHabilitado, std::optional<bool>(false));
}

TEST_P(GravacaoRegrasTest, FreightIsTheCustomersForModalitiesOneTwoAndFour) {
  // Modalities "1", "2" and "4" give "F". Any other code, including "0", "3", "9" and a null
  // modality, gives "C".
  const std::pair<Value, const char*> casos[] = {{Value("0"), "C"}, {Value("1"), "F"}, {Value("2"), "F"},
                                                 {Value("3"), "C"}, {Value("4"), "F"}, {Value("9"), "C"},
                                                 {Value(), "C"}};
  for (const auto& [modalidade, tipo] : casos) {
    h.campos["CODIGO_MODALIDADE_FRETE"] = modalidade;
    // The header is not reset between iterations and the result is ignored. Only the derived
    // TIPO_FRETE is compared.
    roda();
    EXPECT_EQ(h.Campo("TIPO_FRETE").toText(), tipo) << modalidade.toText();
  }
}

TEST_P(GravacaoRegrasTest, CustomerRegionAndAgentRefusals) {
  // Customer 508 ordering through agent 8, who takes its species.
  auto agente8DoCliente508 = [&] {
    nativo("INSERT INTO NEXOR_FIN__ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA) VALUES (8, 30)");
    h.campos["CODIGO_CLIENTE"] = Value(508);
    h.campos["CODIGO_ENTIDADE_CLIENTE"] = Value(888);
    h.campos["CODIGO_REPRESENTANTE"] = Value(8);
    h.campos["CODIGO_ENTIDADE_REPRESENTANTE"] = Value(710);
    d.valores["especie_pagamento_cliente"] = Value(0);
  };
  verifica({
      {"the customer's entity without postal code",
       [&] {
         h.campos["CODIGO_CLIENTE"] = Value(504);
         h.campos["CODIGO_ENTIDADE_CLIENTE"] = Value(884);
       },
       "Verifique o cadastro de entidade!\rCEP da entidade do cliente não informado!"},
      {"a customer without region for an order without region",
       [&] {
         // Region 0 on the order, together with a customer whose region is null, leaves no region
         // to use.
         h.campos["SEQUENCIAL_REGIAO_VENDA"] = Value(0);
         nativo("UPDATE NEXOR_FIN__CLIENTE SET SEQUENCIAL_REGIAO_VENDA = NULL WHERE CODIGO_CLIENTE = 500");
       },
       " Este cliente não tem uma região de venda cadastrada.\r Cadastre uma região para o cliente ou informe uma "
       "região \r na tela de seleção de pedidos.",
       MessageKind::Information},
      {"another user's region",
       [&] {
         // Without permission to see every order, region 41, which is not the user's, is refused.
         p.VisualizarPedidos = 0;
         h.campos["SEQUENCIAL_REGIAO_VENDA"] = Value(41);
       },
       "Região de Venda não permitida para o usuário! ", MessageKind::Error},
      {"a blocked customer",
       [&] {
         // The history ends with a 'B' row on the same date as an 'L' row, and the refusal shows
         // the customer counts as blocked.
         nativo(
             "INSERT INTO NEXOR_FIN__HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO) "
             "VALUES (1, 500, 45000, 'L'), (2, 500, 45600, 'L'), (3, 500, 45600, 'B')");
       },
       "Não é possível realizar esta operação com um Cliente Bloqueado!", MessageKind::Error},
      {"a blocked customer paying by card",
       [&] {
         nativo(
             "INSERT INTO NEXOR_FIN__HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO) "
             "VALUES (3, 500, 45600, 'B')");
         // The same block as the previous row, but payment by card ("CT") is accepted, so the save
         // goes on.
         h.campos["TIPO_ESPECIE_COBRANCA"] = Value("CT");
       },
       ""},
      {"a link to the agent deleted since the order was typed",
       [&] {
         nativo(
             "UPDATE NEXOR_FIN__CLIENTE_REPRESENTANTE SET DATA_EXCLUSAO = 45600, USUARIO_EXCLUSAO = 'ADM' WHERE "
             "CODIGO_CLIENTE = 500");
       },
       "Esse Cliente não é deste Representante!", MessageKind::Error},
      {"a species the region does not take",
       [&] {
         // The region now lists only species 31, so the order's species 30 is refused.
         nativo(
             "INSERT INTO NEXOR_FIN__REGIAO_ESPECIE_COBRANCA (SEQUENCIAL_REGIAO_VENDA, ID_ESPECIE_COBRANCA) VALUES "
             "(40, 31)");
       },
       "Espécie de Cobrança não permitida para esta Região de Venda! ", MessageKind::Error},
      {"an agent outside the customer's region", [&] { agente8DoCliente508(); },
       "Este agente não é permitido para a região do cliente!", MessageKind::Information},
      {"a region the user may not see",
       [&] {
         agente8DoCliente508();
         h.campos["SEQUENCIAL_REGIAO_VENDA"] = Value(41);
         // Region 41 plus the lost permission to see all regions gives the message that combines
         // both reasons.
         p.VisualizarRegioes = 0;
       },
       "Região de Venda não permitida para o usuário!\rUsuário sem permissão de visualizar todas as regiões de venda",
       MessageKind::Information},
      {"agent and region tested at once",
       [&] {
         agente8DoCliente508();
         p.VisualizarPedidos = 0;
       },
       "Este não é um agente válido ou \rRegião de Venda não permitida para o usuário! ", MessageKind::Information},
      {"the customer's entity not of the agent", [&] { h.campos["CODIGO_ENTIDADE_CLIENTE"] = Value(882); },
       "Este Cliente não pertence ao Agente informado! ", MessageKind::Information},
      {"a return for a third party without its warehouse",
       [&] {
         // Category 7 is a return of a third party's goods and is linked to agent 7. Filter 0
         // checks the category against the agent, so only the warehouse rule can refuse. 880 in
         // the expected message is the customer's entity.
         nativo(
             "INSERT INTO NEXOR_VEN__CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, "
             "RETORNO_BENEF_TERCEIRO) VALUES (7, 'Retorno', 1, 1)");
         nativo(
             "INSERT INTO NEXOR_VEN__CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, "
             "CODIGO_REPRESENTANTE) VALUES (7, 7)");
         h.campos["SEQUENCIAL_CATEGORIA_PEDIDO"] = Value(7);
         p.FiltroCategoria = Value(0);
       },
       "Não existe almoxarifado cadastrado com o tipo 'Estoque de Terceiro' para o terceiro 880 - Casa Silva Ltda",
       MessageKind::Error},
      {"a return for a third party with its warehouse",
       [&] {
         nativo(
             "INSERT INTO NEXOR_VEN__CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, "
             "RETORNO_BENEF_TERCEIRO) VALUES (7, 'Retorno', 1, 1)");
         nativo(
             "INSERT INTO NEXOR_VEN__CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, "
             "CODIGO_REPRESENTANTE) VALUES (7, 7)");
         // A warehouse of type 'Estoque de Terceiro' for entity 880 in company 1 is what the
         // return needs.
         nativo(
             "INSERT INTO NEXOR_MAT__ALMOXARIFADO (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, ID_ENTIDADE_RELACIONADA, "
             "TIPO_ALMOXARIFADO) VALUES (1, 1, 880, 'Estoque de Terceiro')");
         h.campos["SEQUENCIAL_CATEGORIA_PEDIDO"] = Value(7);
         p.FiltroCategoria = Value(0);
       },
       ""},
      {"an inactive customer", [&] { nativo("UPDATE NEXOR_VEN__ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 80"); },
       "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
       MessageKind::Error},
      {"an inactive agent", [&] { nativo("UPDATE NEXOR_VEN__ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 70"); },
       "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
       MessageKind::Error},
  });
}

TEST_P(GravacaoRegrasTest, TermsRefusals) {
  verifica({
      {"a blocked price table", [&] { h.campos["NUMERO_TABELA"] = Value("3"); },
       "Não é possível realizar esta operação com uma Tabela Bloqueada!", MessageKind::Error},
      {"a table neither the agent's nor the customer's",
       [&] {
         nativo(
             "INSERT INTO NEXOR_VEN__TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, TIPO_PRECO, "
             "CODIGO_EMPRESA) VALUES (15, '5', 'Outra', 'UN', 1)");
         h.campos["NUMERO_TABELA"] = Value("5");
         // The table button is enabled here as well; the refusal names the agent.
         d.habilitados.insert("B_TabelaPreco");
       },
       "Essa Tabela de Preço não pertence a este Representante!"},
      // The situation's conditions are only those with an instalment, so the instalment rule's own
      // message never comes first.
      {"a condition without instalments", [&] { h.campos["CODIGO_CONDICAO_PAGAMENTO"] = Value("14"); },
       "Esta Condição de Pagamento não é autorizada para este Cliente!", MessageKind::Error},
      {"a condition of another situation", [&] { h.campos["CODIGO_CONDICAO_PAGAMENTO"] = Value("07"); },
       "Esta Condição de Pagamento não é autorizada para este Cliente!", MessageKind::Error},
      {"a condition the table does not list", [&] { h.campos["CODIGO_CONDICAO_PAGAMENTO"] = Value("21"); },
       "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !"},
      {"a species the customer does not have", [&] { h.campos["ID_ESPECIE_COBRANCA"] = Value(31); },
       "Essa Espécie Cobrança não é autorizada para este Cliente ou não permitida para a Condição de Pagamento!",
       MessageKind::Error},
      {"an agent's species the condition does not allow",
       [&] {
         h.campos["ID_ESPECIE_COBRANCA"] = Value(31);
         // The same species 31, but with the agent's species in force the message names the agent
         // instead of the customer.
         d.valores["especie_pagamento_cliente"] = Value(0);
       },
       "Essa Espécie Cobrança não é desse Representante ou não permitida para a Condição de Pagamento!",
       MessageKind::Error},
      {"species searched by the sales parameter are not checked",
       [&] {
         h.campos["ID_ESPECIE_COBRANCA"] = Value(31);
         // With BuscaEspecieCobrancaVenda set, an unknown species 31 no longer refuses the save.
         p.BuscaEspecieCobrancaVenda = 1;
       },
       ""},
      {"a category not the agent's",
       [&] {
         h.campos["SEQUENCIAL_CATEGORIA_PEDIDO"] = Value(4);
         // Filter 0 checks the category against the agent, 1 against the customer and 2 against
         // both plus the company permission, as the messages of these rows show.
         p.FiltroCategoria = Value(0);
       },
       "Categoria de Pedido inválida para o Agente ou não permitida para a empresa do  Pedido!",
       MessageKind::Information},
      {"a category not the customer's", [&] { p.FiltroCategoria = Value(1); },
       "Categoria de Pedido inválida para o Cliente ou não permitida para a empresa do  Pedido!",
       MessageKind::Information},
      {"a category not allowed for the company",
       [&] {
         // Category 1 now needs a company permission, so filter 2 refuses even the default
         // category.
         nativo("UPDATE NEXOR_VEN__CATEGORIA_PEDIDO SET PERMISSAO_EMPRESA = 1 WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 1");
         p.FiltroCategoria = Value(2);
       },
       "Categoria de Pedido inválida para o Agente/Cliente! ou não permitida para a empresa do  Pedido!",
       MessageKind::Information},
      {"a category filter outside 0 to 3 checks nothing",
       [&] {
         h.campos["SEQUENCIAL_CATEGORIA_PEDIDO"] = Value(4);
         // A filter of 7 lies outside 0 to 3, and category 4, refused under filter 0, passes.
         p.FiltroCategoria = Value(7);
       },
       ""},
      {"a category changed to another consistency once shipping began",
       [&] {
         // Category 2 now differs from category 1 in its entry-consistency flag. editando stores
         // category 1 as the old value before the change to 2, so the rule sees a change during
         // shipping.
         nativo(
             "UPDATE NEXOR_VEN__CATEGORIA_PEDIDO SET GERA_CONSISTENCIA_ENTRADA = 1 WHERE "
             "SEQUENCIAL_CATEGORIA_PEDIDO = 2");
         h.campos["SITUACAO_PED"] = Value("Em Expedição");
         h.editando();
         h.campos["SEQUENCIAL_CATEGORIA_PEDIDO"] = Value(2);
       },
       "Não é permitido alterar a Categoria Pedido 1 para categoria 2, pois divergem no parâmetro Gera Consistência "
       "Entrada.\rInforme uma categoria com o parâmetro Gera Consistência Entrada, parametrizado conforme a categoria "
       "anterior, ou caso \rseja necessário gere um novo pedido com a categoria desejada, e transfira as caixas "
       "expedidas pelo programa de \"Exportação Produtos Expedidos\".",
       MessageKind::Information},
      {"a category changed to the same consistency once shipping began",
       [&] {
         // Both categories keep the same flag, so changing category during "Expedido" passes.
         h.campos["SITUACAO_PED"] = Value("Expedido");
         h.editando();
         h.campos["SEQUENCIAL_CATEGORIA_PEDIDO"] = Value(2);
       },
       ""},
      {"a promotional discount above its ceiling",
       [&] {
         d.valores["promocional_ate"] = Value(5);
         // Any excess over the ceiling refuses: 5.01 over a ceiling of 5.
         h.campos["DESCONTO_PROMOCIONAL"] = Value(5.01);
       },
       "O desconto promocional informado é maior que o desconto promocional máximo permitido.", MessageKind::Error},
      {"a special discount above its ceiling",
       [&] {
         d.valores["especial_ate"] = Value(2);
         h.campos["DESCONTO_ESPECIAL"] = Value(3);
       },
       "O desconto especial informado é maior que o desconto especial máximo permitido.", MessageKind::Error},
      {"a financial discount above its ceiling",
       [&] {
         d.valores["financeiro_ate"] = Value(1);
         h.campos["DESCONTO_DUPLICATA"] = Value(1.5);
       },
       "O desconto financeiro informado é maior que o desconto financeiro máximo permitido.", MessageKind::Error},
      {"a ceiling of 0 is none", [&] { h.campos["DESCONTO_DUPLICATA"] = Value(80); }, ""},
      {"a section the customer does not have",
       [&] {
         // Once the customer has section 1 recorded, section 2 is refused.
         nativo("INSERT INTO NEXOR_VEN__SECAO_COMERCIAL_CLIENTE (ID_SECAO_COMERCIAL, CODIGO_CLIENTE) VALUES (1, 500)");
         h.campos["ID_SECAO_COMERCIAL"] = Value(2);
       },
       "Seção inválida para o cliente informado !", MessageKind::Error},
      {"an expired SUFRAMA registration",
       [&] {
         nativo("UPDATE NEXOR_VEN__CATEGORIA_PEDIDO SET VALIDA_SUFRAMA = 1");
         // A validity that ended yesterday refuses. The next row shows a validity ending today
         // still passes.
         sql("UPDATE NEXOR_FIN.CLIENTE SET SUFRAMA = '123', DATA_VALIDADE_SUFRAMA = :D WHERE CODIGO_CLIENTE = 500",
             {{"D", Value(nexor::db::DateTime{hoje - 1}), nexor::db::FieldType::DateTime}});
       },
       "A data de validade SUFRAMA deste cliente venceu dia 15/12/2024!\r\nAtualize o cadastro do Cliente ou escolha "
       "outra Categoria de Pedido que não valide clientes suframa.",
       MessageKind::Error},
      {"a SUFRAMA registration valid today",
       [&] {
         nativo("UPDATE NEXOR_VEN__CATEGORIA_PEDIDO SET VALIDA_SUFRAMA = 1");
         sql("UPDATE NEXOR_FIN.CLIENTE SET SUFRAMA = '123', DATA_VALIDADE_SUFRAMA = :D WHERE CODIGO_CLIENTE = 500",
             {{"D", Value(nexor::db::DateTime{hoje}), nexor::db::FieldType::DateTime}});
       },
       ""},
      {"freight charged with a modality of the buyer", [&] { h.campos["COBRAR_FRETE_VENDA"] = Value(1); },
       "Atenção! Só é permitido cobrar frete do cliente caso a modalidade for ZERO ou TRÊS! ", MessageKind::Error},
      {"freight charged with modality 3",
       [&] {
         h.campos["COBRAR_FRETE_VENDA"] = Value(1);
         h.campos["CODIGO_MODALIDADE_FRETE"] = Value("3");
       },
       ""},
  });
}

TEST_P(GravacaoRegrasTest, OrderStateRefusals) {
  verifica({
      {"items without an ICMS rule for the new category",
       [&] {
         // Category 4 has a group rule for SP only for group 1, while product 2 is in group 2. The
         // order goes to SP, so the item with product 2 is listed. editando keeps category 1 as
         // the old value, so the category counts as changed. The filter is cleared so the agent
         // check does not refuse category 4 first.
         nativo("UPDATE NEXOR_VEN__PRODUTO SET CODIGO_GRUPO_ICMS = 1");
         nativo(
             "INSERT INTO NEXOR_VEN__PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_GRUPO_ICMS) "
             "VALUES (1, '1001', 'Picanha bovina resfriada a vácuo', 1), (2, '1002', 'Costela', 2)");
         nativo(
             "INSERT INTO NEXOR_VEN__ITEM_GRUPO_ICMS (CODIGO_GRUPO_ICMS, SEQUENCIAL_CATEGORIA_PEDIDO, "
             "CODIGO_REGIAO_UF) VALUES (1, 4, 'SP'), (2, 4, 'RJ'), (1, 1, 'SP'), (2, 1, 'SP')");
         sql("INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO) VALUES (1100, "
             "'1100', 1, 'A')");
         nativo(
             "INSERT INTO NEXOR_VEN__ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) "
             "VALUES (1, 1100, 2), (2, 1100, 1)");
         h.editando();
         h.campos["SEQUENCIAL_CATEGORIA_PEDIDO"] = Value(4);
         p.FiltroCategoria = Value();
       },
       "Operação cancelada! Os seguintes itens não possuem grupo de icms informado para a categoria 4 e destino SP\r"
       "Grupo ICMS: 1\rProdutos: \r1002 Costela"},
      {"a reserved number without series",
       [&] {
         // The reserved-number rules apply only while the detail shows this panel.
         d.visiveis.insert("pnlNumeroReservado");
         h.campos["NUMERO_RESERVADO_NOTA"] = Value(900);
       },
       "O Campo Número Nota  Fiscal Reservado foi preenchido e o campo série está vazio! Por Favor Verifique!"},
      {"a reserved number another order holds in the series",
       [&] {
         // Number 900 of series 1 is already reserved for order 1200, so this order may not take
         // it. The next row shows that the same number in series 2 is accepted.
         nativo(
             "INSERT INTO NEXOR_MAT__INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, SERIE, NUMERO_INICIAL, NUMERO_FINAL, "
             "MOTIVO, SEQUENCIAL_PEDIDO) VALUES (500, '1', 900, 900, 'Numeração Reservada para o Pedido 1200', 1200)");
         d.visiveis.insert("pnlNumeroReservado");
         h.campos["NUMERO_RESERVADO_NOTA"] = Value(900);
         h.campos["SERIE_RESERVADO_NOTA"] = Value("1");
       },
       "Numeração de Nota Fiscal Reservada não permitida! Numeração Reservada para o Pedido 1200! Verifique!"},
      {"the same number in another series",
       [&] {
         nativo(
             "INSERT INTO NEXOR_MAT__INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, SERIE, NUMERO_INICIAL, NUMERO_FINAL, "
             "MOTIVO, SEQUENCIAL_PEDIDO) VALUES (500, '1', 900, 900, 'Numeração Reservada para o Pedido 1200', 1200)");
         d.visiveis.insert("pnlNumeroReservado");
         h.campos["NUMERO_RESERVADO_NOTA"] = Value(900);
         h.campos["SERIE_RESERVADO_NOTA"] = Value("2");
       },
       ""},
      {"team mode without a team", [&] { p.FiltroDigitacao = "E"; },
       "Atenção! É Obrigatório informar a Equipe de Venda. Por favor verifique.", MessageKind::Information},
      {"a team that is not the user's",
       [&] {
         p.FiltroDigitacao = "E";
         // Team "6" is not one of user VENDAS's teams.
         h.campos["CODIGO_EQUIPE_VENDA"] = Value("6");
       },
       "O usuário \"VENDAS\" não possui permissão de cadastro de pedidos\rna Equipe de Venda informada ou a equipe de "
       "venda não existe.\r\rInforme uma Equipe de Venda válida!",
       MessageKind::Information},
      {"an agent outside the team",
       [&] {
         p.FiltroDigitacao = "E";
         h.campos["CODIGO_EQUIPE_VENDA"] = Value("5");
         // Team "5" is accepted, but agent entity 710 does not belong to it.
         h.campos["CODIGO_ENTIDADE_REPRESENTANTE"] = Value(710);
       },
       "Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !"},
      {"the credit limit",
       [&] {
         d.limiteCredito = true;
         // A value is given because a new order worth 0 never reaches the credit check.
         h.campos["VALOR_TOTAL"] = Value(10);
       },
       "Valor do Pedido Ultrapassou o limite de Crédito do Cliente !"},
      {"the per-order limit", [&] { d.limitePedido = true; },
       "Valor do Pedido Ultrapassou o limite por pedido do Cliente !"},
      {"a platform order already grouped",
       [&] {
         // Order 1100 is an item of two distribution groups. Their orders 2000 and 2001 have no
         // cancelled invoice, so editing a platform order is refused.
         nativo(
             "INSERT INTO NEXOR_VEN__DISTRIBUICAO_PEDIDO (ID_DISTRIBUICAO_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (1, "
             "2000), (2, 2001)");
         nativo(
             "INSERT INTO NEXOR_VEN__ITEM_DISTRIBUICAO_PEDIDO (ID_DISTRIBUICAO_PEDIDO, SEQUENCIAL_PEDIDO) VALUES "
             "(1, 1100), (2, 1100)");
         h.campos["PEDIDO_PLATAFORMA"] = Value(1);
         h.editando();
         p.UtilizaPedidoPlataforma = "1";
       },
       "Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento de Pedidos!",
       MessageKind::Error},
      {"a platform order whose groups were all invoiced and cancelled",
       [&] {
         // The only group's order 2000 has an invoice in situation 'C', so editing is allowed.
         nativo(
             "INSERT INTO NEXOR_VEN__DISTRIBUICAO_PEDIDO (ID_DISTRIBUICAO_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (1, "
             "2000)");
         nativo(
             "INSERT INTO NEXOR_VEN__ITEM_DISTRIBUICAO_PEDIDO (ID_DISTRIBUICAO_PEDIDO, SEQUENCIAL_PEDIDO) VALUES "
             "(1, 1100)");
         nativo(
             "INSERT INTO NEXOR_MAT__NOTA_SAIDA (SEQUENCIAL_NOTA, SEQUENCIAL_PEDIDO, SITUACAO) VALUES (5, 2000, "
             "'C')");
         h.campos["PEDIDO_PLATAFORMA"] = Value(1);
         h.editando();
         p.UtilizaPedidoPlataforma = "1";
       },
       ""},
      {"an invoiced order whose invoice went out",
       [&] {
         // The stored order is invoiced ('F'), its invoice is 'I' and its electronic invoice is
         // 'A'. editando records "F" as the old situation before the header changes it to "A".
         sql("INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO) VALUES (1100, "
             "'1100', 1, 'F')");
         nativo(
             "INSERT INTO NEXOR_MAT__NOTA_SAIDA (SEQUENCIAL_NOTA, SEQUENCIAL_PEDIDO, SITUACAO) VALUES (5, 1100, "
             "'I')");
         nativo("INSERT INTO NEXOR_NFE__NOTA_FISCAL (ID_NOTA_FISCAL, SEQUENCIAL_NOTA, SITUACAO) VALUES (1, 5, 'A')");
         h.campos["SITUACAO"] = Value("F");
         h.editando();
         h.campos["SITUACAO"] = Value("A");
       },
       "Alteração não permitida! O Pedido já foi faturado e a Nota Fiscal transmitida!", MessageKind::Error},
      {"an export port that does not exist",
       [&] {
         // An indirect-export category with the export tab visible and one item row requires an
         // existing port, and port 99 does not exist.
         nativo("UPDATE NEXOR_VEN__CATEGORIA_PEDIDO SET VENDA_EXPORTACAO_INDIRETA = 1");
         d.visiveis.insert("Tab_Exp");
         d.itens.open();
         d.itens.append();
         d.itens.post();
         h.campos["SEQUENCIAL_PORTO"] = Value(99);
       },
       "ATENÇÃO: O campo Porto de Origem na aba Exportação precisa ser preenchido com um valor válido! Por favor "
       "verifique."},
      {"a return invoice the category demands", [&] { d.visiveis.insert("pnlNotaDevolucao"); },
       "Atenção! Categoria utilizada exige que a nota de devolução seja informada! Por Favor verifique!",
       MessageKind::Error},
      {"a delivery date the export layout needs", [&] { p.LayoutExportacaoDados = 5; },
       "É necessário informar a data de entrega!", MessageKind::Information},
  });
}

// Rule 1: an inactive category is said by the category check itself, the save stops silently after
// it and the detail goes back to the category field.
TEST_P(GravacaoRegrasTest, AnInactiveCategoryStopsTheSaveOnItsField) {
  h.campos["SEQUENCIAL_CATEGORIA_PEDIDO"] = Value(3);
  // Scripts the message box the category check must show. respostas.done then proves it was shown
  // and answered.
  respostas.answer(nexor::ui::ModalResult::Ok, MessageKind::Error, "Atenção! Esta categoria está desativada!");
  const TResultadoGravacao r = roda();
  ASSERT_TRUE(r);
  // An empty text with a Depois action means the save stops without a further message.
  EXPECT_TRUE(r->Texto.empty());
  ASSERT_TRUE(r->Depois);
  // Depois runs the detail requests that follow the refusal, here the focus on the category field.
  r->Depois();
  EXPECT_EQ(d.focos, std::vector<std::string>{"DBEdit3"});
  EXPECT_TRUE(respostas.done());
}

// Rule 13: companies may give their tables the same number; with decentralised tables the list's
// company's table is the order's, else the order's company's comes first.
TEST_P(GravacaoRegrasTest, ASharedTableNumberTakesTheRightCompanysTable) {
  // Company 2 also has a table numbered "1", sequential 9, with condition 20, so number "1" exists
  // in both companies.
  nativo(
      "INSERT INTO NEXOR_VEN__TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, TIPO_PRECO, "
      "CODIGO_EMPRESA) VALUES (9, '1', 'Tabela Filial', 'UN', 2)");
  nativo(
      "INSERT INTO NEXOR_VEN__TABELA_PRECO_CONDICAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO) "
      "VALUES (9, 20)");
  struct Caso {
    bool descentralizada;
    int empresaLista;
    double tabela;
  };
  // Not decentralised, company 2 still gets the order's company-1 table 10. Decentralised, company
  // 1 gets 10 and company 2 gets 9. The header is not reset between rows, but each run rewrites
  // SEQUENCIAL_TABELA_PRECO.
  for (const Caso c : {Caso{false, 2, 10}, Caso{true, 1, 10}, Caso{true, 2, 9}}) {
    p.TabelaPrecoDescentralizada = c.descentralizada;
    p.EmpresaCorrente = Value(c.empresaLista);
    EXPECT_EQ(texto(roda()), "") << c.descentralizada << c.empresaLista;
    EXPECT_EQ(h.campos["SEQUENCIAL_TABELA_PRECO"].toFloat(), c.tabela) << c.descentralizada << c.empresaLista;
  }
}

// After the post the price table is locked; with a delivery date and the date box unticked the
// focus goes back to the header's first field (the detail takes the first that accepts it).
TEST_P(GravacaoRegrasTest, AfterThePostTheTableIsLockedAndAnUntickedDateSendsTheFocusBack) {
  struct Caso {
    bool entrega, marcado;
    std::vector<std::string> focos;
  };
  for (const Caso& c : {Caso{true, false, {"DBEdit1"}}, Caso{true, true, {}}, Caso{false, false, {}}}) {
    // focos only grows, so the detail is cleared for each row.
    d.limpa();
    if (c.marcado) d.marcados.insert("CheckBox1");
    h.campos["DATA_ENTREGA"] = c.entrega ? Value(nexor::db::DateTime{hoje + 2}) : Value();
    // AposGravar needs no registry callback, so an empty one is passed.
    TRegrasGravacaoPedido(h, p, &d, {}).AposGravar();
    // DBEdit5 is disabled whatever the row, because the price table is locked after the post.
    EXPECT_EQ(d.campos["DBEdit5"], false);
    EXPECT_EQ(d.focos, c.focos) << c.entrega << c.marcado;
  }
}

TEST_P(GravacaoRegrasTest, TheDeliveryDateKeepsWithinTheDaysAllowed) {
  // Monday 16/12/2024; five business days end on Monday 23/12, ten calendar days on 26/12.
  d.marcados.insert("CheckBox1");
  struct Caso {
    const char* tipo;
    double dias, entrega;
    std::string mensagem;
  };
  const std::string uteis =
      "Data de Entrega ultrapassou o limite permitido de 5 dias úteis! Verificar o Parametro \"Dias Máximo Entrega\" "
      "nos cadastro de Parametro Comercial!";
  // In business days, hoje + 7 is the fifth business day and + 8 the sixth. A limit of 0 lets a
  // date 400 days ahead pass but refuses yesterday.
  const Caso casos[] = {
      {"U", 5, hoje + 7, ""},
      {"U", 5, hoje + 8, uteis},
      {"C", 10, hoje + 10, ""},
      {"C", 10, hoje + 11,
       "Data de Entrega ultrapassou o limite permitido de 10 dias! Verificar o Parametro \"Dias Máximo Entrega\" nos "
       "cadastro de Parametro Comercial!"},
      {"C", 0, hoje + 400, ""},
      {"C", 0, hoje - 1,
       "Data de Entrega ultrapassou o limite permitido de 0 dias! Verificar o Parametro \"Dias Máximo Entrega\" nos "
       "cadastro de Parametro Comercial!"},
  };
  for (const Caso& c : casos) {
    p.TipoDiasMaximoEntrega = c.tipo;
    p.DiasMaximoEntrega = Value(c.dias);
    h.campos["DATA_ENTREGA"] = Value(nexor::db::DateTime{c.entrega});
    EXPECT_EQ(texto(roda()), c.mensagem) << c.tipo << c.dias << " " << c.entrega - hoje;
  }
  // Unticked, the date is not checked.
  d.marcados.clear();
  // The last row's date, yesterday, was refused above and now passes.
  EXPECT_EQ(texto(roda()), "");
}

TEST_P(GravacaoRegrasTest, WhatTheDetailIsAskedAfterARefusal) {
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    std::function<void()> verifica;
  };
  const Caso casos[] = {
      {"the team field",
       [&] {
         p.FiltroDigitacao = "E";
         h.campos["CODIGO_EQUIPE_VENDA"] = Value("6");
       },
       [&] { EXPECT_EQ(d.focos, std::vector<std::string>{"dbEquipeVenda"}); }},
      {"the species field unlocked", [&] { h.campos["ID_ESPECIE_COBRANCA"] = Value(31); },
       [&] {
         EXPECT_TRUE(d.campos["DBEdit11"]);
         EXPECT_EQ(d.focos, std::vector<std::string>{"DBEdit11"});
       }},
      {"the export page",
       [&] {
         nativo("UPDATE NEXOR_VEN__CATEGORIA_PEDIDO SET VENDA_EXPORTACAO_INDIRETA = 1");
         d.visiveis.insert("Tab_Exp");
         d.itens.open();
         d.itens.append();
         d.itens.post();
         h.campos["SEQUENCIAL_PORTO"] = Value(99);
       },
       [&] {
         EXPECT_EQ(d.paginas, std::vector<std::string>{"Tab_Exp"});
         EXPECT_EQ(d.focos, std::vector<std::string>{"DBEdit14"});
       }},
      {"the delivery date ticked", [&] { p.LayoutExportacaoDados = 3; },
       [&] {
         EXPECT_TRUE(d.marcados.count("CheckBox1"));
         EXPECT_EQ(d.focos, std::vector<std::string>{"AdrockDBDateTimeEdit1"});
       }},
      {"the category flag down",
       [&] {
         nativo("UPDATE NEXOR_VEN__CATEGORIA_PEDIDO SET VALIDA_SUFRAMA = 1");
         sql("UPDATE NEXOR_FIN.CLIENTE SET SUFRAMA = '1', DATA_VALIDADE_SUFRAMA = :D WHERE CODIGO_CLIENTE = 500",
             {{"D", Value(nexor::db::DateTime{hoje - 30}), nexor::db::FieldType::DateTime}});
       },
       [&] { EXPECT_EQ(d.categoriaOK, std::optional<bool>(false)); }},
  };
  for (const Caso& c : casos) {
    novoCaso();
    c.prepara();
    const TResultadoGravacao r = roda();
    ASSERT_TRUE(r) << c.nome;
    // Not every refusal carries a Depois action, so it is called only when set.
    if (r->Depois) r->Depois();
    c.verifica();
  }
}

TEST_P(GravacaoRegrasTest, CreditIsCheckedWhenTheValueTheCustomerOrTheCategoryChanged) {
  d.limiteCredito = true;
  // A new order worth 0 skips the credit check even though the limit would be exceeded.
  const TResultadoGravacao novo = roda();
  EXPECT_EQ(d.verificacoesCredito, 0) << "a new order worth nothing";
  EXPECT_EQ(texto(novo), "");
  h.campos["VALOR_TOTAL"] = Value(100);
  h.editando();
  // Old values equal the current ones, so the check is skipped again.
  EXPECT_EQ(texto(roda()), "") << "an edit that changed none of the three";
  for (const char* campo : {"VALOR_TOTAL", "CODIGO_CLIENTE", "SEQUENCIAL_CATEGORIA_PEDIDO"}) {
    // For each key, the old values are reset and only that key is made to differ: the total from
    // 50 to 100, the customer from 4 to 500, the category from 4 to 1.
    h.antigos = h.campos;
    h.antigos[campo] = Value(campo == std::string("VALOR_TOTAL") ? 50 : 4);
    const TResultadoGravacao r = roda();
    EXPECT_EQ(texto(r), MSG_UltrapassouLimiteCredito) << campo;
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Titulo, ".:: Advertência ::.");
  }
}

TEST_P(GravacaoRegrasTest, TheAgreementIsTheFirstOfTheOwnRowsThenOfTheNetworksNullKeysFirst) {
  // Customer 500's head-office number matches customer 501's own number, which puts 501 in 500's
  // network.
  nativo("UPDATE NEXOR_FIN__CLIENTE SET CGC = '10', CGC_MATRIZ = '99' WHERE CODIGO_CLIENTE = 500");
  nativo("UPDATE NEXOR_FIN__CLIENTE SET CGC = '99' WHERE CODIGO_CLIENTE = 501");
  struct Caso {
    const char* nome;
    const char* linhas;  // id, company, customer, agent, species, condition, section, fin, fin+, instr, instr+, network
    Value valor, acrescer;
  };
  const Caso casos[] = {
      {"no agreement", "", Value(), Value()},
      {"the financial discount when there is one", "(1, NULL, 500, NULL, NULL, NULL, NULL, 2, 0.5, 9, 9, 0)", Value(2),
       Value(0.5)},
      {"else the instruction discount", "(1, NULL, 500, NULL, NULL, NULL, NULL, 0, 0.5, 3, 0.25, 0)", Value(3),
       Value(0.25)},
      {"a null company sorts first",
       "(1, 1, 500, 7, NULL, NULL, NULL, 4, 0, 0, 0, 0), (2, NULL, 500, 7, NULL, NULL, "
       "NULL, 5, 0, 0, 0, 0)",
       Value(5), Value(0)},
      {"keys of another order never match",
       "(1, 2, 500, NULL, NULL, NULL, NULL, 4, 0, 0, 0, 0), (2, 1, NULL, 8, "
       "NULL, NULL, NULL, 6, 0, 0, 0, 0), (3, 1, 500, NULL, 31, NULL, NULL, 7, 0, 0, 0, 0), (4, NULL, 500, NULL, NULL, "
       "20, NULL, 8, 0, 0, 0, 0)",
       Value(8), Value(0)},
      {"own rows before the head office's",
       "(1, 1, 501, NULL, NULL, NULL, NULL, 4, 0, 0, 0, 1), (2, 1, NULL, NULL, "
       "NULL, NULL, NULL, 6, 0, 0, 0, 0)",
       Value(6), Value(0)},
      {"the head office's network row",
       "(1, 1, 501, NULL, NULL, NULL, NULL, 4, 1, 0, 0, 1), (2, 1, 501, NULL, NULL, "
       "NULL, NULL, 6, 0, 0, 0, 0)",
       Value(4), Value(1)},
      {"an order without section takes any section's agreement", "(1, 1, 500, NULL, NULL, NULL, 5, 4, 0, 0, 0, 0)",
       Value(4), Value(0)},
  };
  for (const Caso& c : casos) {
    nativo("DELETE FROM NEXOR_VEN__CONDICAO_DESCONTO");
    if (*c.linhas)
      nativo(std::string("INSERT INTO NEXOR_VEN__CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_EMPRESA, "
                         "CODIGO_CLIENTE, CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA, SEQUENCIAL_CONDICAO_PAGAMENTO, "
                         "ID_SECAO_COMERCIAL, DESCONTO_FINANCEIRO, DESCONTO_FINANCEIRO_ACRESCIDO, DESCONTO_INSTRUCAO, "
                         "DESCONTO_INSTRUCAO_ACRESCIDO, INCLUIR_REDE) VALUES ") +
             c.linhas);
    // Removed so a value left by an earlier row cannot pass for this row's result. With no
    // matching row the column must stay null.
    h.campos.erase("CONDICAO_DESCONTO_VALOR");
    EXPECT_EQ(texto(roda()), "") << c.nome;
    EXPECT_TRUE(MesmoValorCabecalho(h.Campo("CONDICAO_DESCONTO_VALOR"), c.valor))
        << c.nome << ": " << h.Campo("CONDICAO_DESCONTO_VALOR").toText();
    EXPECT_TRUE(MesmoValorCabecalho(h.Campo("CONDICAO_DESCONTO_ACRESCER"), c.acrescer)) << c.nome;
  }
  // An edit that changes none of the keys keeps the values it has.
  h.campos["CONDICAO_DESCONTO_VALOR"] = Value(42);
  h.editando();
  roda();
  EXPECT_EQ(h.Campo("CONDICAO_DESCONTO_VALOR").toFloat(), 42);
}

TEST_P(GravacaoRegrasTest, ACompanyCustomerIsCheckedAtTheRegistryAndThePersonNever) {
  nativo("UPDATE NEXOR_FIN__CLIENTE SET TIPO_PESSOA = 'J', CGC = '12345678000199' WHERE CODIGO_CLIENTE = 500");
  struct Caso {
    int resposta;
    const char* situacao;
    long long ocorrencias, bloqueios;
    const char* texto;
  };
  // Answers 0 and -1 both give "H" and one occurrence. Answer 1 gives "B", one occurrence and one
  // block row. Answer 9 records nothing and leaves the order enabled.
  const Caso casos[] = {{0, "H", 1, 0, "HABILITADO"},
                        {-1, "H", 1, 0, "HABILITADO"},
                        {1, "B", 1, 1, "NÃO HABILITADO - VENDA BLOQUEADA!"},
                        {9, "N", 0, 0, "Não foi possível consultar..."}};
  for (const Caso& c : casos) {
    nativo("DELETE FROM NEXOR_FIN__OCORRENCIA_CLIENTE");
    nativo("DELETE FROM NEXOR_FIN__HISTORICO_BLOQUEIO_CLIENTE");
    respostaRegistro = c.resposta;
    // Payment by card, so the block from answer 1 does not refuse the save.
    h.campos["TIPO_ESPECIE_COBRANCA"] = Value("CT");  // a blocked customer still buys by card
    EXPECT_EQ(texto(roda()), "") << c.resposta;
    EXPECT_EQ(h.Campo("SITUACAO_SINTEGRA").toText(), c.situacao) << c.resposta;
    EXPECT_EQ(conta("NEXOR_FIN__OCORRENCIA_CLIENTE"), c.ocorrencias) << c.resposta;
    EXPECT_EQ(conta("NEXOR_FIN__HISTORICO_BLOQUEIO_CLIENTE"), c.bloqueios) << c.resposta;
    EXPECT_EQ(d.situacaoSefaz, c.texto) << c.resposta;
    EXPECT_EQ(d.pedidoHabilitado, std::optional<bool>(c.resposta == 9)) << c.resposta;
    if (c.resposta == 0) {
      EXPECT_EQ(valor("SELECT TIPO_CONSULTA || '|' || HISTORICO || '|' || NOME_ARQUIVO FROM "
                      "NEXOR_FIN.OCORRENCIA_CLIENTE")
                    .toText(),
                "Z|Consulta Automática Sefaz|" + NomeArquivoOcorrencia("12345678000199"));
    }
  }
  // An edit that keeps customer and category asks nothing; a category that does not check gives "H".
  consultas = 0;
  h.editando();
  roda();
  EXPECT_EQ(consultas, 0);
  // A new order again, but the category does not call for a check, so there is no call and the
  // situation is "H".
  h.inserindo = true;
  d.consultaSefaz = false;
  roda();
  EXPECT_EQ(consultas, 0);
  EXPECT_EQ(h.Campo("SITUACAO_SINTEGRA").toText(), "H");
  // A physical person never goes to the registry.
  nativo("UPDATE NEXOR_FIN__CLIENTE SET TIPO_PESSOA = 'F'");
  d.consultaSefaz = true;
  roda();
  EXPECT_EQ(consultas, 0);
}

TEST_P(GravacaoRegrasTest, ARefusalTakesBackEveryRowTheRulesWrote) {
  // The order's reservation and its network distribution as stored.
  nativo(
      "INSERT INTO NEXOR_MAT__INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, SERIE, NUMERO_INICIAL, NUMERO_FINAL, MOTIVO, "
      "SEQUENCIAL_PEDIDO) VALUES (500, '1', 800, 800, 'Numeração Reservada para o Pedido 1100', 1100)");
  sql("INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO) VALUES (1100, '1100', "
      "1, 'A')");
  nativo("INSERT INTO NEXOR_VEN__PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO) VALUES (1, '1001')");
  sql("INSERT INTO NEXOR_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) VALUES (1, "
      "1100, 1)");
  nativo(
      "INSERT INTO NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO, "
      "CODIGO_CLIENTE_1, QUANTIDADE_1) VALUES (1, 1, 501, 10)");
  // Customer 500 is a company, and answer 1 would add a block row.
  nativo("UPDATE NEXOR_FIN__CLIENTE SET TIPO_PESSOA = 'J', CGC = '1' WHERE CODIGO_CLIENTE = 500");
  respostaRegistro = 1;
  h.campos["DISTRIBUICAO_REDE"] = Value(1);
  // The stored state, with distribution on, is taken before the changes below.
  h.editando();
  // A new reserved number, the distribution switched off, a customer asked about again, and then
  // a refusal by the last rule of all.
  d.visiveis.insert("pnlNumeroReservado");
  h.campos["NUMERO_RESERVADO_NOTA"] = Value(801);
  h.campos["SERIE_RESERVADO_NOTA"] = Value("1");
  h.campos["DISTRIBUICAO_REDE"] = Value(0);
  h.campos["CODIGO_CLIENTE"] = Value(500);
  // An old customer of 501 makes the customer count as changed, so the registry is asked.
  h.antigos["CODIGO_CLIENTE"] = Value(501);
  // Freight charged with modality "1" is refused by the rule that runs last.
  h.campos["COBRAR_FRETE_VENDA"] = Value(1);
  const auto reserva = [&] {
    return valor("SELECT NUMERO_INICIAL FROM NEXOR_MAT.INUTILIZACAO_NFE WHERE SEQUENCIAL_PEDIDO = 1100").toText();
  };
  EXPECT_EQ(texto(roda()), MSG_FreteSoModalidadeZeroOuTres);
  EXPECT_EQ(reserva(), "800");
  EXPECT_EQ(conta("NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE"), 1);
  EXPECT_EQ(conta("NEXOR_FIN__OCORRENCIA_CLIENTE"), 0);
  EXPECT_EQ(conta("NEXOR_FIN__HISTORICO_BLOQUEIO_CLIENTE"), 0);
  // The reservation stays at 800, the distribution row and the registry records are gone, and no
  // transaction is left open.
  EXPECT_FALSE(conexao->inTransaction());

  // Accepted, the same run writes them all.
  h.campos["COBRAR_FRETE_VENDA"] = Value(0);
  // Card payment keeps the block from refusing, so this run passes and writes reservation 801,
  // removes the distribution row and adds one block row.
  h.campos["TIPO_ESPECIE_COBRANCA"] = Value("CT");
  EXPECT_EQ(texto(roda()), "");
  EXPECT_EQ(reserva(), "801");
  EXPECT_EQ(valor("SELECT MOTIVO FROM NEXOR_MAT.INUTILIZACAO_NFE WHERE SEQUENCIAL_PEDIDO = 1100").toText(),
            "Numeração Reservada para o Pedido 1100");
  EXPECT_EQ(conta("NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE"), 0);
  EXPECT_EQ(conta("NEXOR_FIN__HISTORICO_BLOQUEIO_CLIENTE"), 1);
}

TEST_P(GravacaoRegrasTest, WithoutADetailTheRulesOfItsControlsPass) {
  // These panels sit on d, which is not passed, so with a reserved number set the save still
  // passes and the situation is "H".
  d.visiveis = {"pnlNumeroReservado", "pnlNotaDevolucao"};
  h.campos["NUMERO_RESERVADO_NOTA"] = Value(900);
  EXPECT_EQ(texto(roda(nullptr)), "");
  EXPECT_EQ(h.Campo("SITUACAO_SINTEGRA").toText(), "H");
}

NEXOR_ON_EACH_ENGINE(GravacaoRegrasTest);

}  // namespace
