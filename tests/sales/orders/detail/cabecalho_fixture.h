#pragma once
// The header rules' world: the library on the real schema, company 1, user VENDAS, and the rows the
// customer, agent, terms and section rules read. Entity codes, entity ids and customer codes all
// differ, so that a rule binding one for another finds nothing.
//
// Agents: 7 (entity 700, region 40, team 5), 8 (entity 710, region 41 only), 9 (entity 720, inactive).
// The user works in region 40; region 41 belongs to another user.
// Customers (code: entity code): 500 (880) complete, linked to agent 7, own table "1", species 30;
// 501 (881) without region; 502 (882) without agent; 503 (883) inactive entity; 504 (884) entity
// without postal code; 505 (885) code without city; 506 (886) city without IBGE code; 507 (887)
// customer record without postal code; 508 (888) linked to agents 7 and 8.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoRegras.h"
#include "support/library_fixture.h"

namespace cabecalho_testing {

// A header held in a map: what the rules read and what they wrote.
class TCabecalhoFalso : public ICabecalhoPedido {
 public:
  std::map<std::string, nexor::db::Value, std::less<>> campos;
  bool alterado = true, editando = true, inserindo = true;

  nexor::db::Value Campo(std::string_view Nome) const override {
    auto it = campos.find(Nome);
    return it == campos.end() ? nexor::db::Value() : it->second;
  }
  void Define(std::string_view Nome, const nexor::db::Value& Valor) override { campos[std::string(Nome)] = Valor; }
  bool Alterado() const override { return alterado; }
  bool Editando() const override { return editando; }
  bool Inserindo() const override { return inserindo; }
};

class CabecalhoTest : public nexor::test::LibraryFixture {
 protected:
  void SetUp() override {
    LibraryFixture::SetUp();
    cadastro();
    // An order of customer 500 by agent 7 in region 40, being typed.
    cab.campos = {{"CODIGO_EMPRESA", nexor::db::Value(1)},
                  {"SEQUENCIAL_PEDIDO", nexor::db::Value(1100)},
                  {"CODIGO_ENTIDADE_CLIENTE", nexor::db::Value(880)},
                  {"CODIGO_CLIENTE", nexor::db::Value(500)},
                  {"CODIGO_ENTIDADE_REPRESENTANTE", nexor::db::Value(700)},
                  {"CODIGO_REPRESENTANTE", nexor::db::Value(7)},
                  {"SEQUENCIAL_REGIAO_VENDA", nexor::db::Value(40)}};
    prm.Empresa = nexor::db::Value(1);
  }

  void cliente(int codigo, int entidade, const char* regiao, const char* cep, int situacao = 1) {
    nativo(
        "INSERT INTO NEXOR_FIN__CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, NOME_FANTAZIA, UF, CEP, "
        "SEQUENCIAL_REGIAO_VENDA, SEQUENCIAL_SITUACAO_CLIENTE) VALUES (" +
        std::to_string(codigo) + ", " + std::to_string(entidade) + ", 'Cliente " + std::to_string(codigo) +
        " Ltda', 'Cliente " + std::to_string(codigo) + "', 'SP', " + cep + ", " + regiao + ", " +
        std::to_string(situacao) + ")");
  }

  void cadastro() {
    nativo("INSERT INTO NEXOR_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico')");
    nativo("INSERT INTO NEXOR_VEN__PARAMETROS (CODIGO_EMPRESA, TIPO_NOME_CLIENTE) VALUES (1, 'F')");
    nativo(
        "INSERT INTO NEXOR_FIN__CIDADE (ID_CIDADE, CODIGO, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) VALUES "
        "(1, 1, 'Campinas', 'SP', 3509502), (2, 2, 'Vila Sem Ibge', 'SP', NULL)");
    nativo(
        "INSERT INTO NEXOR_FIN__CEP (CEP, CODIGO_CIDADE) VALUES ('13010-000', 1), ('99990-000', NULL), "
        "('99991-000', 2)");
    nativo(
        "INSERT INTO NEXOR_VEN__ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA, CPF_CNPJ, CEP, ATIVA) "
        "VALUES (70, 700, 'Agente Sete Ltda', 'Agente Sete', '1', '13010-000', 1), "
        "(71, 710, 'Agente Oito Ltda', 'Agente Oito', '2', '13010-000', 1), "
        "(72, 720, 'Agente Nove Ltda', 'Agente Nove', '3', '13010-000', 0), "
        "(80, 880, 'Casa Silva Ltda', 'Casa Silva', '10', '13010-000', 1), "
        "(81, 881, 'Sem Regiao Ltda', 'Sem Regiao', '11', '13010-000', 1), "
        "(82, 882, 'Sem Agente Ltda', 'Sem Agente', '12', '13010-000', 1), "
        "(83, 883, 'Inativo Ltda', 'Inativo', '13', '13010-000', 0), "
        "(84, 884, 'Sem Cep Ltda', 'Sem Cep', '14', NULL, 1), "
        "(85, 885, 'Cep Sem Cidade Ltda', 'Cep Sem Cidade', '15', '99990-000', 1), "
        "(86, 886, 'Cidade Sem Ibge Ltda', 'Cidade Sem Ibge', '16', '99991-000', 1), "
        "(87, 887, 'Cliente Sem Cep Ltda', 'Cliente Sem Cep', '17', '13010-000', 1), "
        "(88, 888, 'Dois Agentes Ltda', 'Dois Agentes', '18', '13010-000', 1)");
    nativo(
        "INSERT INTO NEXOR_FIN__REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE, RAZAO_SOCIAL, NOME_FANTASIA, "
        "VENDA_PADRAO, DESCONTO_PROMOCIONAL, DESCONTO_CONCEDIDO, DESCONTO_ESPECIAL) VALUES "
        "(7, 70, 'Agente Sete Ltda', 'Agente Sete', 'T', 1, 1, 1), (8, 71, 'Agente Oito Ltda', 'Agente Oito', 'V', 0, "
        "0, 0), (9, 72, 'Agente Nove Ltda', 'Agente Nove', 'T', 0, 0, 0)");
    nativo(
        "INSERT INTO NEXOR_FIN__REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (40, 'Capital'), (41, "
        "'Litoral')");
    nativo(
        "INSERT INTO NEXOR_FIN__REGIAO_REPRESENTANTE (CODIGO_REPRESENTANTE, SEQUENCIAL_REGIAO_VENDA) VALUES "
        "(7, 40), (8, 41), (9, 40)");
    nativo(
        "INSERT INTO NEXOR_FIN__REGIAO_USUARIO (USUARIO, SEQUENCIAL_REGIAO_VENDA) VALUES ('VENDAS', 40), "
        "('OUTRO', 41)");
    nativo(
        "INSERT INTO NEXOR_VEN__EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES "
        "(50, '5', 'Equipe Sul'), (51, '6', 'Equipe Norte')");
    nativo("INSERT INTO NEXOR_VEN__EQUIPE_VENDA_USUARIO (ID_EQUIPE_VENDA, USERNAME) VALUES (50, 'VENDAS')");
    nativo(
        "INSERT INTO NEXOR_VEN__EQUIPE_VENDA_MEMBRO (ID_EQUIPE_VENDA, CODIGO_REPRESENTANTE) VALUES (50, 7), "
        "(51, 8)");
    nativo(
        "INSERT INTO NEXOR_FIN__SITUACAO_CLIENTE (SEQUENCIAL_SITUACAO_CLIENTE, DESCRICAO) VALUES (1, 'Ativo'), "
        "(2, 'Outro')");
    cliente(500, 80, "40", "'13010-000'");
    cliente(501, 81, "NULL", "'13010-000'");
    cliente(502, 82, "40", "'13010-000'");
    cliente(503, 83, "40", "'13010-000'");
    cliente(504, 84, "40", "'13010-000'");
    cliente(505, 85, "40", "'13010-000'");
    cliente(506, 86, "40", "'13010-000'");
    cliente(507, 87, "40", "NULL");
    cliente(508, 88, "40", "'13010-000'");
    nativo(
        "INSERT INTO NEXOR_FIN__CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) VALUES (500, 7), "
        "(501, 7), (503, 7), (504, 7), (505, 7), (506, 7), (507, 7), (508, 7), (508, 8)");

    // Tables: "1" the customer's (by condition list), "2" the agent's, "3" blocked, "4" another table
    // blocked on the day "2" was last released.
    nativo(
        "INSERT INTO NEXOR_VEN__TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, TIPO_PRECO, "
        "TIPO_QTDE_NEGOCIADA, VARIACAO_UNIDADE_VENDIDA, CANCELADO, CODIGO_EMPRESA) VALUES "
        "(10, '1', 'Tabela Cliente', 'CA', 'P', 1, 0, 1), (11, '2', 'Tabela Agente', 'UN', NULL, NULL, 0, 1), "
        "(12, '3', 'Tabela Bloqueada', 'UN', 'I', 0, 0, 1), (13, '4', 'Outra Bloqueada', 'UN', 'I', 0, 0, 1)");
    nativo(
        "INSERT INTO NEXOR_FIN__CLIENTE_TABELA_PRECO (CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO, PADRAO) VALUES "
        "(500, 10, 1)");
    nativo(
        "INSERT INTO NEXOR_VEN__TABELA_PRECO_REPRESENTANTE (SEQUENCIAL_TABELA_PRECO, CODIGO_REPRESENTANTE) VALUES "
        "(11, 7), (12, 7)");
    nativo(
        "INSERT INTO NEXOR_VEN__OCORRENCIA_TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, DATA, SITUACAO) VALUES "
        "(12, 46100, 'L'), (12, 46150, 'B'), (11, 46100, 'B'), (11, 46150, 'L'), (13, 46150, 'B')");

    // Conditions: "28" allowed and in table "1"'s list, "14" without instalments, "07" of another
    // situation, "21" allowed but not in table "1"'s list.
    nativo(
        "INSERT INTO NEXOR_VEN__CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, "
        "DESCRICAO) VALUES (20, '28', '28 dias'), (21, '14', '14 dias'), (22, '07', '7 dias'), (23, '21', '21 "
        "dias')");
    nativo(
        "INSERT INTO NEXOR_VEN__PARCELA_CONDICAO (SEQUENCIAL_CONDICAO_PAGAMENTO, NUMERO_PARCELA, DIAS) VALUES "
        "(20, 1, 28), (22, 1, 7), (23, 1, 21)");
    nativo(
        "INSERT INTO NEXOR_FIN__CONDICAO_SITUACAO (SEQUENCIAL_SITUACAO_CLIENTE, SEQUENCIAL_CONDICAO_PAGAMENTO, "
        "CODIGO_EMPRESA, PRINCIPAL) VALUES (1, 20, NULL, 1), (1, 21, NULL, 0), (2, 22, NULL, 1), (1, 23, 1, 0)");
    nativo(
        "INSERT INTO NEXOR_VEN__TABELA_PRECO_CONDICAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO) "
        "VALUES (10, 20), (10, 21)");

    // Species: 30 the only one condition 20 admits; the customer has 30, agent 7 both.
    nativo(
        "INSERT INTO NEXOR_FIN__ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, VALIDA_MINIMO_PARCELAS, "
        "VALOR_MINIMO_PARCELA) VALUES (30, 'Boleto', 'CO', 1, 1250.5), (31, 'Cartão', 'CT', 0, NULL)");
    nativo(
        "INSERT INTO NEXOR_FIN__ESPECIE_CONDICAO (SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA) VALUES "
        "(20, 30)");
    nativo(
        "INSERT INTO NEXOR_FIN__ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA, PADRAO) VALUES "
        "(500, 30, 1)");
    nativo(
        "INSERT INTO NEXOR_FIN__ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA) VALUES "
        "(7, 30), (7, 31)");

    // Categories: 1 the agent's default, 2 demands a return invoice, 3 inactive, 4 the customer's
    // only, 5 export, 6 remittance.
    nativo(
        "INSERT INTO NEXOR_VEN__CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, "
        "CATEGORIA_DEFAULT, FATURAMENTO_PRODUTO_FALTA, SUB_OPERACAO, GERAR_NOTA_REMESSA) VALUES "
        "(1, 'Venda', 1, 1, 0, NULL, 0), (2, 'Produto em Falta', 1, 0, 1, NULL, 0), (3, 'Consignação', 0, 0, 0, "
        "NULL, 0), (4, 'Bonificação', 1, 0, 0, NULL, 0), (5, 'Exportação', 1, 0, 0, 'EXP', 0), (6, 'Conta e "
        "Ordem', 1, 0, 0, NULL, 1)");
    nativo(
        "INSERT INTO NEXOR_VEN__CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, "
        "CODIGO_REPRESENTANTE, \"DEFAULT\") VALUES (1, 7, 1), (2, 7, 0), (3, 7, 0), (5, 7, 0), (6, 7, 0)");
    nativo(
        "INSERT INTO NEXOR_VEN__CATEGORIA_PEDIDO_CLIENTE (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, "
        "\"DEFAULT\") VALUES (4, 500, 0)");
  }

  TCabecalhoFalso cab;
  TParametrosCabecalho prm;
};

// The message of a refusal, empty for none.
inline std::string texto(const TRecusaRegra& m) { return m ? m->Texto : std::string(); }

}  // namespace cabecalho_testing
