#pragma once
// The load manifests' world in miniature: the library on a copy of the real schema with the clock
// fixed at 16/12/2024 10:30 (tests/support/library_fixture.h), user VENDAS in company 1, and:
//
// - region 40 "Capital" and 41 "Litoral"; team 50 (code "5") and 51 (code "6"), VENDAS in both;
// - customers 500 and 600, and 700, a Marchant customer: agent 8 of commission composition 'R' is
//   the same entity; agent 7 composes 'S';
// - categories 1 (cost object CC1), 2 (CC2) and 3 (none), none checked in the taxpayer registry;
//   products 1 (by weight) and 2 (boxes of 21 kg gross);
// - candidate orders of company 1 emitted today, closed, situation 'A', region 40, team 50,
//   customer 500 unless said: 1001 (100 kg, freight modality 1), 1002 (customer 600, region 41,
//   team 51, 5 boxes, no modality), 1008 (Marchant, customer 700);
// - orders that are no candidates: 1003 open (FECHADO 0), 1004 situation 'R', 1005 cancelled, 1006
//   on manifest 9001, 1007 emitted 10 days ago, 1009 typed by OUTRO, 1010 without items, 1011 of
//   company 2, 1012 registry-blocked ('B');
// - manifest 9001 of VENDAS, open, with 1006 (loading order 1) and 1013 (2, with an item batch);
//   9002 of OUTRO, open and empty.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/datetime.h"
#include "platform/db/query.h"
#include "sales/orders/context/U_ContextoPedido.h"
#include "sales/stock_and_manifests/U_GeraRomaneioPedido.h"
#include "support/library_fixture.h"

namespace romaneio_testing {

// The list's two checks, run as the list runs them, on a context of the fixture's own.
class ListaFalsa : public IListaPedidoRomaneio {
 public:
  explicit ListaFalsa(TContextoPedido& c) : contexto(c) {}
  bool ValidaTipoFretePedidoRomaneio(double Romaneio) override { return ValidaTipoFreteRomaneio(contexto, Romaneio); }
  bool validaClienteInadimplenteRomaneio(double Cliente, double Empresa) override {
    ++consultas;
    return ValidaClienteInadimplente(contexto, nullptr, Cliente, Empresa);
  }
  TContextoPedido& contexto;
  int consultas = 0;
};

class RomaneioTest : public nexor::test::LibraryFixture {
 protected:
  void SetUp() override {
    LibraryFixture::SetUp();
    cadastro();
  }
  void TearDown() override {
    Q_Parametros.reset();
    Q_VerificaPermissao.reset();
    LibraryFixture::TearDown();
  }

  double hoje() const { return std::floor(agora.days); }

  // A context as the order list keeps it: company 1, today's period, its parameters and permissions.
  TContextoPedido& contexto() {
    if (!Q_Parametros) {
      Q_Parametros = std::make_unique<nexor::db::Query>(conexao);
      Q_Parametros->sql().setText(
          "SELECT UTILIZA_ORDEM_CARREGAMENTO, VALIDAR_TIPO_FRETE_ROMANEIO FROM NEXOR_VEN.PARAMETROS WHERE "
          "CODIGO_EMPRESA = 1");
      Q_Parametros->open();
      Q_VerificaPermissao = std::make_unique<nexor::db::Query>(conexao);
      Q_VerificaPermissao->sql().setText(
          "SELECT ALTERAR_PEDIDOS, VISUALIZA_PEDIDOS_USUARIO FROM NEXOR_RH.FUNCIONARIO WHERE USERNAME = :USUARIO");
      Q_VerificaPermissao->paramByName("USUARIO").setAsString("VENDAS");
      Q_VerificaPermissao->open();
      ctx.Q_Parametros = Q_Parametros.get();
      ctx.Q_VerificaPermissao = Q_VerificaPermissao.get();
      ctx.ComboEmpresa = nexor::db::Value(1);
      ctx.Data = nexor::db::Value(nexor::db::DateTime{hoje()});
      ctx.DataFinal = nexor::db::Value(nexor::db::DateTime{hoje()});
      ctx.Romaneio = &lista;
    }
    return ctx;
  }

  void cadastro() {
    nativo("INSERT INTO NEXOR_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico'), (2, 'Outra')");
    nativo("INSERT INTO NEXOR__EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('VENDAS', 1)");
    nativo(
        "INSERT INTO NEXOR_VEN__PARAMETROS (CODIGO_EMPRESA, FILTRO_DIGITACAO_PEDIDO, UTILIZA_ORDEM_CARREGAMENTO, "
        "UTILIZA_ORDEM_ENTREGA, VALIDAR_TIPO_FRETE_ROMANEIO, VALIDA_CLIENTE_DEV_ROMANEIO, FRETE_PADRAO) VALUES "
        "(1, 'R', 0, 1, 1, 1, '2'), (2, 'E', 1, 0, 0, 0, NULL)");
    nativo(
        "INSERT INTO NEXOR_RH__FUNCIONARIO (USERNAME, ALTERAR_PEDIDOS, VISUALIZA_PEDIDOS_USUARIO, "
        "PERMITE_GERAR_ROM_TELA_PEDIDO, PERMITE_CLIENTE_DEV_ROMANEIO, PERMITE_ALTERAR_ROM_INTEGRADO) VALUES "
        "('VENDAS', 0, 0, 1, 0, 0), ('OUTRO', 1, 0, 1, 0, 0)");
    nativo(
        "INSERT INTO NEXOR_VEN__ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME) VALUES (70, 700, 'Agente Sete'), "
        "(80, 800, 'Casa Silva'), (81, 801, 'Mercado Um'), (82, 802, 'Marchant Boi')");
    nativo("INSERT INTO NEXOR_FIN__TIPO_COMISSAO (ID_TIPO_COMISSAO, COMPOSICAO) VALUES (1, 'S'), (2, 'R')");
    nativo(
        "INSERT INTO NEXOR_FIN__REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE, RAZAO_SOCIAL, ID_TIPO_COMISSAO) "
        "VALUES (7, 70, 'Agente Sete', 1), (8, 82, 'Marchant Boi', 2)");
    nativo("INSERT INTO NEXOR_FIN__SITUACAO_CLIENTE (SEQUENCIAL_SITUACAO_CLIENTE, DESCRICAO) VALUES (1, 'Ativo')");
    nativo(
        "INSERT INTO NEXOR_FIN__CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, NOME_FANTAZIA, CIDADE, UF, "
        "ENDERECO, NUMERO, SEQUENCIAL_SITUACAO_CLIENTE) VALUES "
        "(500, 80, 'Casa de Carnes Silva Ltda', 'Casa Silva', 'Campinas', 'SP', 'Rua A', '10', 1), "
        "(600, 81, 'Mercado Um Ltda', 'Mercado Um', 'Santos', 'SP', 'Rua B', '20', 1), "
        "(700, 82, 'Marchant Boi Ltda', 'Marchant Boi', 'Jundiaí', 'SP', 'Rua C', '30', 1)");
    nativo(
        "INSERT INTO NEXOR_VEN__CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, CODIGO_OBJETO_CUSTO, "
        "CONSULTA_SIT_CLIENTE_SEFAZ) VALUES (1, 'Venda', 'CC1', 0), (2, 'Exportação', 'CC2', 0), "
        "(3, 'Bonificação', NULL, 0)");
    nativo(
        "INSERT INTO NEXOR_FIN__REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (40, 'Capital'), (41, 'Litoral')");
    nativo(
        "INSERT INTO NEXOR_FIN__REGIAO_USUARIO (USUARIO, SEQUENCIAL_REGIAO_VENDA) VALUES ('VENDAS', 40), ('VENDAS', "
        "41)");
    nativo(
        "INSERT INTO NEXOR_VEN__EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES "
        "(50, '5', 'Equipe Sul'), (51, '6', 'Equipe Norte')");
    nativo(
        "INSERT INTO NEXOR_VEN__EQUIPE_VENDA_USUARIO (ID_EQUIPE_VENDA, USERNAME) VALUES (50, 'VENDAS'), (51, "
        "'VENDAS')");
    nativo(
        "INSERT INTO NEXOR_VEN__PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
        "CODIGO_UNIDADE_PESO, PESO_LIQUIDO, PESO_BRUTO) VALUES (1, '1001', 'Picanha', 'KG', 'KG', 1, 1), "
        "(2, '1002', 'Costela', 'CX', NULL, 20, 21)");
    nativo(
        "INSERT INTO NEXOR_VEN__ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, USUARIO_VISTO, EXPEDIDO, "
        "SEQUENCIAL_REGIAO_VENDA, CODIGO_OBJETO_CUSTO) VALUES (9001, 1, " +
        std::to_string(hoje()) + ", 'VENDAS', 0, 40, 'CC1'), (9002, 1, " + std::to_string(hoje()) +
        ", 'OUTRO', 0, 40, NULL)");
    nativo("UPDATE SYS__SEQUENCES SET LAST_NUMBER = 9100 WHERE NAME = 'NEXOR_VEN.SQ_ROMANEIO'");

    pedido(1001, {.modalidade = "1"});
    item(1001, 1, "P", 100, 10);
    pedido(1002, {.cliente = 600, .regiao = 41, .equipe = 51});
    item(1002, 2, "U", 5, 100);
    pedido(1003, {.fechado = 0});
    item(1003, 1, "P", 10, 10);
    pedido(1004, {.situacao = "R"});
    item(1004, 1, "P", 10, 10);
    pedido(1005, {.situacao = "C"});
    item(1005, 1, "P", 10, 10);
    pedido(1006, {.romaneio = 9001, .ordem = 1});
    item(1006, 1, "P", 10, 10);
    pedido(1007, {.diasAtras = 10});
    item(1007, 1, "P", 10, 10);
    pedido(1008, {.cliente = 700, .agente = 8});
    item(1008, 1, "P", 30, 10);
    pedido(1009, {.usuario = "OUTRO"});
    item(1009, 1, "P", 10, 10);
    pedido(1010, {});
    pedido(1011, {.empresa = 2});
    item(1011, 1, "P", 10, 10);
    pedido(1012, {.sintegra = "B"});
    item(1012, 1, "P", 10, 10);
    pedido(1013, {.romaneio = 9001, .ordem = 2});
    item(1013, 1, "P", 10, 10);
    nativo(
        "INSERT INTO NEXOR_VEN__ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE) "
        "VALUES (1, 1013, 1)");
  }

  struct Pedido {
    int empresa = 1;
    std::string situacao = "A";
    int fechado = 1;
    int cliente = 500;
    int agente = 7;
    int regiao = 40;
    int equipe = 50;
    int categoria = 1;
    int diasAtras = 0;
    std::string usuario = "VENDAS";
    std::optional<std::string> modalidade{};
    std::optional<std::string> sintegra{};
    std::optional<int> romaneio{};
    int ordem = 0;
  };

  void pedido(int seq, const Pedido& p) {
    using nexor::db::Value;
    sql("INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, FECHADO, "
        "DATA_EMISSAO, DATA_ENTREGA, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, "
        "SEQUENCIAL_REGIAO_VENDA, ID_EQUIPE_VENDA, USUARIO_DIGITACAO, CODIGO_MODALIDADE_FRETE, SITUACAO_SINTEGRA, "
        "SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO, TIPO_FRETE) VALUES (:S, TO_CHAR(:S), :E, :SIT, :F, :D, :D + 2, "
        ":CAT, :C, :A, :R, :EQ, :U, :M, :SI, :ROM, :O, 'C')",
        {{"S", Value(seq)},
         {"E", Value(p.empresa)},
         {"SIT", Value(p.situacao)},
         {"F", Value(p.fechado)},
         {"D", Value(nexor::db::DateTime{hoje() - p.diasAtras}), nexor::db::FieldType::DateTime},
         {"CAT", Value(p.categoria)},
         {"C", Value(p.cliente)},
         {"A", Value(p.agente)},
         {"R", Value(p.regiao)},
         {"EQ", Value(p.equipe)},
         {"U", Value(p.usuario)},
         {"M", p.modalidade ? Value(*p.modalidade) : Value(), nexor::db::FieldType::Text},
         {"SI", p.sintegra ? Value(*p.sintegra) : Value(), nexor::db::FieldType::Text},
         {"ROM", p.romaneio ? Value(*p.romaneio) : Value(), nexor::db::FieldType::Float},
         {"O", Value(p.ordem)}});
  }

  // One item, keyed by its order (one item per order).
  void item(int pedido, int produto, const std::string& tipo, double quantidade, double valor) {
    using nexor::db::Value;
    sql("INSERT INTO NEXOR_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
        "TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO, QUANTIDADE_EXPEDIDO) VALUES (:P, :P, :PR, :T, :Q, :V, 0)",
        {{"P", Value(pedido)},
         {"PR", Value(produto)},
         {"T", Value(tipo)},
         {"Q", Value(quantidade)},
         {"V", Value(valor)}});
  }

  // A later statement on the table fails: the fault injected halfway, by a trigger in the engine's
  // own language; semFalhas() takes them away again.
  void falhaAoAlterar(const std::string& tabela, const std::string& condicao) {
    falha("BEFORE UPDATE", tabela, condicao);
  }
  void falhaAoIncluir(const std::string& tabela) { falha("BEFORE INSERT", tabela, ""); }
  void semFalhas() {
    for (const auto& [nome, tabela] : falhas_) nativo("DROP TRIGGER " + nome + (noServidor() ? " ON " + tabela : ""));
    falhas_.clear();
  }

  // Loading order by order of a manifest, "pedido:ordem" joined by blanks.
  std::string ordens(int romaneio) {
    std::string s;
    for (const auto& r : sql("SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO FROM NEXOR_VEN.PEDIDO WHERE "
                             "SEQUENCIAL_ROMANEIO = :R ORDER BY SEQUENCIAL_PEDIDO",
                             {{"R", nexor::db::Value(romaneio)}})
                             .rows)
      s += (s.empty() ? "" : " ") + r[0].toText() + ":" + r[1].toText();
    return s;
  }

  TContextoPedido ctx;
  ListaFalsa lista{ctx};
  std::unique_ptr<nexor::db::Query> Q_Parametros;
  std::unique_ptr<nexor::db::Query> Q_VerificaPermissao;

 private:
  // Named without the embedded table names' "__", which the server's mapping would rename.
  void falha(const std::string& quando, const std::string& tabela, const std::string& condicao) {
    const std::string nome = "falha_injetada_" + std::to_string(falhas_.size() + 1);
    if (noServidor()) {
      semeia();
      nativo(
          "CREATE OR REPLACE FUNCTION public.falha_injetada() RETURNS trigger LANGUAGE plpgsql AS "
          "$$ BEGIN RAISE EXCEPTION 'falha injetada'; END $$");
      nativo("CREATE TRIGGER " + nome + " " + quando + " ON " + tabela + " FOR EACH ROW" +
             (condicao.empty() ? "" : " WHEN (" + condicao + ")") + " EXECUTE FUNCTION public.falha_injetada()");
    } else {
      nativo("CREATE TRIGGER " + nome + " " + quando + " ON " + tabela + (condicao.empty() ? "" : " WHEN " + condicao) +
             " BEGIN SELECT RAISE(ABORT, 'falha injetada'); END");
    }
    falhas_.emplace_back(nome, tabela);
  }

  std::vector<std::pair<std::string, std::string>> falhas_;
};

}  // namespace romaneio_testing
