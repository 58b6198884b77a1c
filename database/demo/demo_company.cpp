#include "database/demo/demo_company.h"

#include <optional>
#include <string>
#include <vector>

#include "database/demo/demo_rows.h"
#include "database/demo/demo_settings.h"
#include "database/demo/demo_world.h"
#include "database/schema_builder.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/server_clock.h"
#include "platform/db/sqlite/credential_store.h"
#include "platform/db/sqlite/sqlite_connection.h"

namespace nexor::database {

DemoScale DemoScale::large() {
  DemoScale scale;
  scale.products = 5000;
  scale.customers = 5000;
  scale.agents = 200;
  scale.orders = 50000;
  scale.warehouses = 20;
  return scale;
}

namespace demo {
namespace {

using V = db::Value;

void checkRange(const char* what, int value, int lo, int hi) {
  if (value < lo || value > hi)
    throw db::Error(0, std::string("Demo company: ") + what + " must be between " + std::to_string(lo) + " and " +
                           std::to_string(hi) + " (got " + std::to_string(value) + ").");
}

void gerarConfiguracao(World& w) {
  auto& c = w.connection;
  RowWriter config(c, "NEXOR__CONFIG_NEXOR",
                   {"GERAR_ROMANEIO_PEDIDO",
                    "CALCULO_FATURAMENTO",
                    "CONTROLA_NUMERACAO_PEDIDO",
                    "CODIGO_PAIS_EMPRESA",
                    "MOEDA_ESTRANGEIRA1",
                    "FORMA_FATURAMENTO",
                    "ATIVA_LOG_AUDITORIA",
                    "RECUPERA_IPI",
                    "UTILIZA_PEDIDO_PLATAFORMA",
                    "LIMITE_ITENS_PEDIDO",
                    "TOTAL_ITENS_NOTA",
                    "UTILIZA_REPLICACAO_DADOS",
                    "MULTI_TABELA_APP_PEDIDO",
                    "UTILIZA_TABELA_PRECO",
                    "VALOR_UNITARIO_TABELA_PRECO",
                    "UTILIZA_COMISSAO_PEDIDO",
                    "VERSAO_ESTOQUE_COMERCIAL",
                    "UTILIZA_EXPORTACAO",
                    "ESTOQUE_AUTOMATICO",
                    "ESTOQUE_ON_LINE"});
  config.add({1, "METODO_C", 1, 5860, 2, "R", 1, 0, "0", 99, 99, 0, 0, 1, "T", 1, 1, 0, 1, 0});

  // The slaughterhouse types orders by region and watches quotas per product; the distributor
  // works by sales team and splits its quota by region.
  RowWriter parametros(c, "NEXOR_VEN__PARAMETROS",
                       {"CODIGO_EMPRESA",
                        "FILTRO_DIGITACAO_PEDIDO",
                        "FILTRO_CATEGORIA_PEDIDO",
                        "UTILIZA_ORDEM_CARREGAMENTO",
                        "UTILIZA_ORDEM_ENTREGA",
                        "VALIDAR_TIPO_FRETE_ROMANEIO",
                        "VALIDA_CLIENTE_DEV_ROMANEIO",
                        "UTILIZA_LIMITE_CREDITO_RPL",
                        "ATIVAR_CONTROLE_ANALI_CREDITO",
                        "CONSULTA_SINTEGRA",
                        "CONSULTA_SINTEGRA_MARCHANT",
                        "UTILIZA_FRETE_PEDIDO",
                        "DIAS_MAXIMO_ENTREGA",
                        "TIPO_DIAS_MAXIMO_ENTREGA",
                        "TABELA_PRECO_DESCENTRALIZADA",
                        "ALTERA_COMISSAO_ITEM_PEDIDO",
                        "CORTE_AUTOMATICO_PEDIDO",
                        "LAYOUT_EXPORTACAO_DADOS",
                        "EMITIR_ALERTA_PEDIDO_PENDENTE",
                        "EMITIR_ALERT_PEDIDO_DT_FUTURA",
                        "CANCELAR_AUT_PEDIDOS",
                        "DIAS_CANCELAMENTO_PEDIDO",
                        "BUSCA_ESPECIE_COBRANCA_VENDA",
                        "ID_ESPECIE_COBRANCA_PADRAO",
                        "ITEM_PEDIDO_ABAIXO_TABELA",
                        "PED_EXIBIR_OBS_CORPO",
                        "PED_EXIBIR_OBS_FATURAMENTO",
                        "UTILIZA_ESTOQUE_RESERVADO",
                        "MODELO_IMPRESSAO_PEDIDO",
                        "BLOQUEIA_FORMA_EXPEDICAO",
                        "HABILITA_CRITERIO_FATURAMENTO",
                        "LIBERAR_PRECO_ACORDO_QTDE_NEG",
                        "COTA_ESTOQUE_SEGMENTAR",
                        "ALMOXARIFADO_PADRAO",
                        "TIPO_VALIDACAO_COTA",
                        "FIFO_DESCONTAR_QTD_RESERVADA",
                        "FRETE_PADRAO",
                        "TIPO_NOME_CLIENTE",
                        "EXPEDICAO_MANUAL_SIMPLIFICADA",
                        "UTILIZA_PROXY",
                        "VERSAO_XML_NFE",
                        "RASTREABILIDADE_REFATURAMENTO"});
  parametros.add({1,  "R", 0, 0, 1, 0, 0, 0,   1, 0, 0, 1,   30,  "C", 0, 1,   1,   1, 0, 0,      0,
                  30, 0,   1, 0, 1, 1, 1, "A", 0, 1, 1, "P", V(), "D", 1, "0", "F", 0, 0, "4.00", 0});
  int padraoDistribuidora = 0;
  for (const auto& a : w.almoxarifados)
    if (a.empresa == 2 && padraoDistribuidora == 0) padraoDistribuidora = a.codigo;
  parametros.add({2,   "E", 0,   0,   1,  0, 0,      0, 1, 0, 0, 1,   30, "U", 0, 1,   0,
                  1,   0,   0,   0,   30, 0, 1,      0, 1, 1, 1, "B", 0,  0,   0, "R", padraoDistribuidora,
                  "U", 0,   "0", "R", 1,  0, "4.00", 0});

  // The invoice manager's address; its credentials are not part of the demo.
  RowWriter nfe(c, "NEXOR_NFE__PARAMETROS", {"CODIGO_EMPRESA", "EDOC_HOST", "EDOC_PORTA", "EDOC_GRUPO"});
  nfe.add({1, "localhost", 8080, "NEXOR-FRIGORIFICO"});
  nfe.add({2, "localhost", 8080, "NEXOR-DISTRIBUIDORA"});

  RowWriter feriados(c, "NEXOR_FIN__FERIADO", {"CODIGO_EMPRESA", "DATA", "DESCRICAO"});
  const int ano = db::decodeDateTime(w.hoje).year;
  for (int a : {ano, ano + 1}) {
    feriados.add({V(), db::encodeDate(a, 1, 1), "Confraternização Universal"});
    feriados.add({V(), db::encodeDate(a, 4, 21), "Tiradentes"});
    feriados.add({V(), db::encodeDate(a, 5, 1), "Dia do Trabalho"});
    feriados.add({V(), db::encodeDate(a, 9, 7), "Independência do Brasil"});
    feriados.add({V(), db::encodeDate(a, 10, 12), "Nossa Senhora Aparecida"});
    feriados.add({V(), db::encodeDate(a, 11, 2), "Finados"});
    feriados.add({V(), db::encodeDate(a, 11, 15), "Proclamação da República"});
    feriados.add({V(), db::encodeDate(a, 12, 25), "Natal"});
  }

  // The stock job, last run early today.
  RowWriter jobs(c, "DBA_JOBS", {"JOB", "WHAT", "LAST_DATE", "NEXT_DATE", "BROKEN", "\"INTERVAL\""});
  jobs.add({1, "NEXOR_PCP.PKG_CONTA_CORRENTE_LOTE.ATUALIZA_ESTOQUE_AUTOMATICO;", db::DateTime{w.hoje.days + 0.25},
            db::DateTime{w.hoje.days + 1.25}, "N", "TRUNC(SYSDATE) + 1 + 6/24"});
}

struct Usuario {
  const char* nome;
  bool gerente;      // every permission
  bool vendedor;     // the user is agent 1
  bool altera;       // may alter and cancel orders
  const char* base;  // stock screen basis
};

void gerarUsuarios(World& w, const std::string& senha) {
  auto& c = w.connection;
  // The published password is no secret, so the cheapest hash protects it as well as any (the
  // first run would otherwise spend most of its time hashing); a password someone chose gets the
  // full cost.
  const std::optional<db::sqlite::PasswordHashCost> custoDoHash =
      senha == kDefaultDemoPassword ? std::optional(db::sqlite::PasswordHashCost::Minimal) : std::nullopt;
  const std::vector<Usuario> usuarios = {
      {kDemoUsers[0], true, false, true, "F"},    // DEMO
      {kDemoUsers[1], false, true, true, "F"},    // VENDEDOR
      {kDemoUsers[2], true, false, true, "C"},    // SUPERVISOR
      {kDemoUsers[3], false, false, false, "F"},  // EXPEDICAO
      {kDemoUsers[4], false, false, false, "F"},  // CONSULTA
  };
  const Representante& agente = w.representantes.front();
  RowWriter entidades(c, "NEXOR_VEN__ENTIDADE",
                      {"ID_ENTIDADE", "CODIGO_ENTIDADE", "NOME", "FANTASIA", "TIPO_PESSOA", "CIDADE", "UF", "ATIVA"});
  RowWriter funcionarios(c, "NEXOR_RH__FUNCIONARIO",
                         {"USERNAME",
                          "ID_ENTIDADE",
                          "VISUALIZAR_PEDIDOS",
                          "VISUALIZA_PEDIDOS_USUARIO",
                          "ALTERAR_PEDIDOS",
                          "ALTERA_PEDIDO_APROVADO",
                          "CANCELAR_PEDIDO",
                          "VISUALIZAR_REGIOES",
                          "PERMITE_LIBERAR_PRECO_VENDA",
                          "PERMITE_GERAR_ROM_TELA_PEDIDO",
                          "PERMITE_CLIENTE_DEV_ROMANEIO",
                          "LIBERA_PEDIDO_SEM_SINTEGRA",
                          "VISUALIZA_FRETE_PEDIDO",
                          "PERMITE_REABRIR_PEDIDO",
                          "PERMITE_PREC_FORA_FX_LIBERACAO",
                          "PERMITE_VISUALIZAR_COMISSAO",
                          "MODO_ALTERACAO_COMISSAO",
                          "PERMITE_DESATIVAR_VALIDACAO",
                          "VISUALIZA_CRITERIO_EXPEDICAO",
                          "PERMITE_ALTERAR_ROM_INTEGRADO",
                          "BASE_ESTOQUE_COMERCIAL",
                          "VERIFICA_ESTOQUE"});
  RowWriter empresas(c, "NEXOR__EMPRESA_USUARIO", {"USERNAME", "CODIGO_EMPRESA"});
  RowWriter regioes(c, "NEXOR_FIN__REGIAO_USUARIO", {"USUARIO", "SEQUENCIAL_REGIAO_VENDA"});
  RowWriter equipes(c, "NEXOR_VEN__EQUIPE_VENDA_USUARIO", {"ID_EQUIPE_VENDA", "USERNAME", "VISUALIZA_PEDIDO_EQUIPE"});
  RowWriter credito(c, "NEXOR_VEN__PERMISSAO_ANALISE_CREDITO", {"CODIGO_EMPRESA", "USUARIO", "SOLICITAR_CREDITO"});
  RowWriter faixasUsuario(c, "NEXOR_VEN__FAIXA_LIBERACAO_PRECO_USER", {"ID_FAIXA_LIBERACAO_PRECO", "USUARIO"});
  RowWriter formaExpedicao(c, "NEXOR_VEN__USUARIO_FORMA_EXPEDICAO", {"USUARIO", "CODIGO_EMPRESA"});
  RowWriter faixas(c, "NEXOR_VEN__FAIXA_LIBERACAO_PRECO",
                   {"ID_FAIXA_LIBERACAO_PRECO", "PERCENTUAL_MINIMO", "PERCENTUAL_MAXIMO", "TIPO_FAIXA"});
  faixas.add({1, 0, 5, "P"});
  faixas.add({2, 5, 10, "P"});
  faixas.add({3, 10, 100, "P"});

  std::int64_t uid = 100;
  for (const auto& u : usuarios) {
    const std::string nome = u.nome;
    int entidade = agente.entidade;
    if (!u.vendedor) {
      entidade = w.proximaEntidade++;
      // Customers' entities carry the customer's code: the users' codes stay clear of them.
      entidades.add({entidade, 1000000 + entidade, "Usuário " + nome, nome, "F", "São Paulo", "SP", 1});
    }
    const int sim = u.gerente ? 1 : 0;
    const int altera = u.altera ? 1 : 0;
    funcionarios.add({nome,
                      entidade,
                      u.vendedor ? 0 : 1,
                      u.vendedor ? 1 : 0,
                      altera,
                      sim,
                      altera,
                      u.vendedor ? 0 : 1,
                      sim,
                      sim,
                      sim,
                      sim,
                      1,
                      sim,
                      sim,
                      u.gerente || u.vendedor ? 1 : 0,
                      2,
                      sim,
                      1,
                      sim,
                      u.base,
                      u.vendedor ? 1 : 0});
    for (int empresa : {1, 2})
      if (!u.vendedor || empresa == 1) empresas.add({nome, empresa});
    if (u.vendedor) {
      regioes.add({nome, agente.regiao});
      equipes.add({agente.equipe, nome, 0});
      credito.add({1, nome, 1});
    }
    if (u.gerente) {
      for (const auto& g : w.regioes) regioes.add({nome, g.sequencial});
      for (int equipe = 1; equipe <= 4; ++equipe) equipes.add({equipe, nome, 1});
      for (int empresa : {1, 2}) credito.add({empresa, nome, 1});
      for (int faixa = 1; faixa <= (nome == "DEMO" ? 3 : 2); ++faixa) faixasUsuario.add({faixa, nome});
    }
    if (nome == "DEMO" || nome == "EXPEDICAO") formaExpedicao.add({nome, 1});
    db::sqlite::createUser(c, nome, senha, ++uid, custoDoHash);
  }
}

// Each sequence hands out numbers above the keys the demo wrote.
void moverSequencias(World& w) {
  const std::vector<std::vector<const char*>> sequencias = {
      {"NEXOR.SQ_PREFERENCIA_USUARIO", "NEXOR__PREFERENCIA_USUARIO", "ID_PREFERENCIA_USUARIO"},
      {"NEXOR_FIN.SQ_CIDADE", "NEXOR_FIN__CIDADE", "ID_CIDADE"},
      {"NEXOR_FIN.SQ_OCORRENCIA_CLIENTE", "NEXOR_FIN__OCORRENCIA_CLIENTE", "SEQUENCIAL_OCORRENCIA_CLIENTE"},
      {"NEXOR_FIN.SQ_HISTORICO_BLOQUEIO_CLIENTE", "NEXOR_FIN__HISTORICO_BLOQUEIO_CLIENTE", "ID_HISTORICO_BLOQUEIO"},
      {"NEXOR_FIN.SQ_LIMITE_SOLICITACAO", "NEXOR_FIN__LIMITE_SOLICITACAO", "ID_LIMITE_SOLICITACAO"},
      {"NEXOR_MAT.SQ_INTEGRACAO_LOG", "NEXOR_MAT__INTEGRACAO_LOG", "ID_INTEGRACAO_LOG"},
      {"NEXOR_MAT.SQ_INUTILIZACAO_NFE", "NEXOR_MAT__INUTILIZACAO_NFE", "ID_INUTILIZACAO_NFE"},
      {"NEXOR_VEN.SQ_PEDIDO", "NEXOR_VEN__PEDIDO", "SEQUENCIAL_PEDIDO"},
      {"NEXOR_VEN.SQ_ITEM_PEDIDO", "NEXOR_VEN__ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO"},
      {"NEXOR_VEN.SQ_OCORRENCIA_PEDIDO", "NEXOR_VEN__OCORRENCIA_PEDIDO", "ID_OCORRENCIA_PEDIDO"},
      {"NEXOR_VEN.SQ_PEDIDO_DISTRIBUICAO_REDE", "NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE", "ID_PEDIDO_DISTRIBUICAO_REDE"},
      {"NEXOR_VEN.SQ_HISTORICO_TRANSACAO_CARTAO", "NEXOR_VEN__HISTORICO_TRANSACAO_CARTAO",
       "ID_HISTORICO_TRANSACAO_CARTAO"},
      {"NEXOR_VEN.SQ_LIBERACAO_PRECO", "NEXOR_VEN__LIBERACAO_PRECO", "ID_LIBERACAO_PRECO"},
      {"NEXOR_VEN.SQ_LIBERACAO_PRECO_PRODUTO", "NEXOR_VEN__LIBERACAO_PRECO_PRODUTO", "ID_LIBERACAO_PRECO_PRODUTO"},
      {"NEXOR_VEN.SQ_CRITERIO_EXPEDICAO", "NEXOR_VEN__CRITERIO_EXPEDICAO", "ID_CRITERIO_EXPEDICAO"},
      {"NEXOR_VEN.SQ_ITEM_PEDIDO_EXPORTACAO", "NEXOR_VEN__ITEM_PEDIDO_EXPORTACAO", "ID_ITEM_PEDIDO_EXPORTACAO"},
      {"NEXOR_VEN.SQ_ROMANEIO", "NEXOR_VEN__ROMANEIO", "SEQUENCIAL_ROMANEIO"},
      {"NEXOR_VEN.SQ_BOLETIM_PEDIDO_REFATURADO", "NEXOR_VEN__BOLETIM_PEDIDO_REFATURADO",
       "ID_BOLETIM_PEDIDO_REFATURADO"},
      {"NEXOR_VEN.SQ_ITEM_RESERVA_CAIXA", "NEXOR_VEN__ITEM_RESERVA_CAIXA", "ID_ITEM_RESERVA_CAIXA"},
      {"NEXOR_VEN.SQ_ITEM_RESERVA_PALLET", "NEXOR_VEN__ITEM_RESERVA_PALLET", "ID_ITEM_RESERVA_PALLET"},
  };
  for (const auto& s : sequencias)
    w.connection.executeNative(std::string("UPDATE SYS__SEQUENCES SET LAST_NUMBER = MAX(LAST_NUMBER, (SELECT "
                                           "COALESCE(MAX(") +
                                   s[2] + "), 0) + 1 FROM " + s[1] + ")) WHERE NAME = :NAME",
                               {{"NAME", s[0]}});
}

}  // namespace
}  // namespace demo

void generateDemoCompany(db::Connection& connection, const DemoScale& scale) {
  auto* sqlite = dynamic_cast<db::sqlite::SqliteConnection*>(&connection);
  if (!sqlite) throw db::Error(0, "Demo company: the database must be a SQLite stand-in database.");
  demo::checkRange("products", scale.products, 1, 100000);
  demo::checkRange("customers", scale.customers, 1, 100000);
  demo::checkRange("agents", scale.agents, 1, 10000);
  demo::checkRange("orders", scale.orders, 0, 1000000);
  demo::checkRange("warehouses", scale.warehouses, 2, 1000);
  const std::string senha = demoPassword();

  if (schemaVersion(connection) == 0)
    createSchema(connection);
  else if (schemaVersion(connection) < latestSchemaVersion())
    upgradeSchema(connection);
  if (sqlite->executeNative("SELECT COUNT(*) FROM NEXOR_FIS__EMPRESA").rows[0][0].toInteger() > 0)
    throw db::Error(0, "Demo company: the database already holds companies; the demo goes into an empty database.");

  const db::DateTime hoje = db::truncDate(scale.referenceDate.value_or(db::ServerClock::now()));
  demo::World world(*sqlite, scale, hoje);
  // The whole company is one transaction: a page cache that holds it keeps SQLite from spilling
  // pages to the log midway. The connection gets its own size back afterwards.
  const auto cacheSize = sqlite->executeNative("PRAGMA cache_size").rows[0][0].toInteger();
  sqlite->executeNative("PRAGMA cache_size = -262144");
  struct RestoreCache {
    db::sqlite::SqliteConnection& connection;
    std::int64_t size;
    ~RestoreCache() {
      try {
        connection.executeNative("PRAGMA cache_size = " + std::to_string(size));
      } catch (const db::Error&) {
        // The connection merely keeps the larger cache.
      }
    }
  } restoreCache{*sqlite, cacheSize};
  sqlite->startTransaction();
  try {
    demo::gerarEmpresas(world);
    demo::gerarProdutos(world);
    demo::gerarEstoque(world);
    demo::gerarClientes(world);
    demo::gerarPedidos(world);
    demo::gerarDetalhePedido(world);
    demo::gerarItensPedido(world);
    demo::gerarCabecalhoPedido(world);
    demo::gerarConfiguracao(world);
    demo::gerarUsuarios(world, senha);
    demo::gerarRomaneios(world);
    demo::gerarDistribuicaoRede(world);
    demo::gerarCortesCredito(world);
    demo::gerarPagamentosCartao(world);
    demo::gerarExpedicao(world);
    demo::gerarCredito(world);
    demo::gerarQuantidadesItens(world);
    demo::gerarPlanilhaLiberacao(world);
    demo::gerarFechamentoPedidos(world);
    demo::gerarCasosDetalhePedido(world);
    demo::moverSequencias(world);
    sqlite->commit();
  } catch (...) {
    sqlite->rollback();
    throw;
  }
  // The planner's statistics of the company just written: without them it joins the big tables
  // in the order written and the stock screen reads every reservation several times over.
  sqlite->executeNative("ANALYZE");
}

}  // namespace nexor::database
