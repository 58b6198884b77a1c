/*
 * Checks and fills in the header of an order being entered: the sales agent and team, the order
 * category, the price table, the payment condition, the charging species, the discount page and
 * the maximum unit price. Each rule reads header fields through Campo, runs a named query through
 * AbreConsulta, and writes derived fields back through Define. Rules returning TRecusaRegra give
 * std::nullopt to accept, or a TMensagemRegra carrying the refusal text. Later rules read fields
 * that earlier ones write, such as CODIGO_REPRESENTANTE from CarregaAgente and
 * SEQUENCIAL_CONDICAO_PAGAMENTO from ValidaCondicaoPagamento, so those writers must run first for
 * the values to be current.
 */
#include "sales/orders/detail/U_DigitacaoPedidoDetalheAgenteCondicoes.h"

#include <cmath>

#include "core/U_FuncoesGlobais.h"
#include "platform/db/format.h"
#include "platform/text/text.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoSQL.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCliente.h"

using nexor::db::Value;
using nexor::ui::MessageKind;

// These refusal texts sit outside the anonymous namespace, so they have external linkage. Several
// contain a carriage return in the middle of the sentence.
const char* const MSG_AgenteForaDaRegiao =
    "Este representante não está relacionado com a região de venda ou \rnão há permissões na região de venda para o "
    "usuário ! ";
const char* const MSG_AgenteForaDaRegiaoUsuario =
    "Este representante não está relacionado com pelo a região de venda ou \rnão há permissões nas região de venda "
    "para o usuário ! ";
const char* const MSG_AgenteSemRegiao =
    "Este representante não está relacionado com pelo menos uma região de venda ou \rnão há permissões nas regiões "
    "de venda para o usuário ! ";
const char* const MSG_AgenteForaDaEquipe =
    "Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !";
const char* const MSG_AgenteInativo =
    "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";
const char* const MSG_CategoriaNaoLocalizada =
    "Categoria não localizada! Verifique se a Categoria pertence a este Cliente ou Representante, ou se está ativa!";
const char* const MSG_TabelaBloqueada = "Não é possível realizar esta operação com uma Tabela Bloqueada!";
const char* const MSG_TabelaNaoPertence = "Essa Tabela de Preço não pertence ao Cliente ou ao Representante!";
const char* const MSG_CondicaoNaoAutorizada = "Esta Condição de Pagamento não é autorizada para este Cliente!";
const char* const MSG_CondicaoSemParcelas = "Esta Condição de Pagamento não possui parcelas cadastradas !";
const char* const MSG_CondicaoForaDaTabela =
    "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !";
const char* const MSG_EspecieNaoPermitida =
    "Essa Espécie Cobrança não localizada ou não permitida para a Condição de Pagamento!";
const char* const MSG_EspecieNaoAutorizadaCliente = "Essa Espécie Cobrança não é autorizada para este Cliente!";
const char* const MSG_EspecieNaoDoRepresentante = "Essa Espécie Cobrança não é deste Representante!";
const char* const MSG_EspeciesClienteForaDaCondicao =
    "As Espécies de Cobrança permitidas neste Cliente não estão cadastradas na Condição, verifique!";
const char* const MSG_EspeciesRepresentanteForaDaCondicao =
    "As Espécies de Cobrança permitidas neste Representante não estão cadastradas na Condição, verifique!";

namespace {

// These two fragments are joined in ValidaPrecoMaximo around the formatted limit, for example the
// prefix, then "R$ " and the limit with four decimals, then optionally the approval suffix.
const char* const MSG_PrecoMaximo = "O valor máximo permitido é de ";
const char* const MSG_PedidoParaAprovacao = ". O Pedido será enviado para Aprovação!";

// Keeps a null field null and turns any other value into its text form. Table, team and condition
// codes are bound this way so they reach the queries as text.
Value texto(const Value& v) { return v.isNull() ? Value() : Value(v.toText()); }

// Gives the base parameters shared by the price table queries: the decentralised flag as 1 or 0
// plus the company. Callers append their own parameters to this list.
TParametrosConsulta empresaTabela(const TParametrosCabecalho& Parametros) {
  return {{"DESCENTRALIZADA", Value(Parametros.TabelaDescentralizada ? 1 : 0)}, {"CODIGO_EMPRESA", Parametros.Empresa}};
}

}  // namespace

// --- agent and team -------------------------------------------------------------------------------

TRecusaRegra ValidaAgente(const ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros) {
  // Region mode is tested first and always returns, so the team check runs only when region mode
  // is off. When neither mode is on, any agent is accepted.
  const Value agente = Cabecalho.Campo("CODIGO_ENTIDADE_REPRESENTANTE");
  if (Parametros.ModoRegiao()) {
    const double regiao = NumeroDe(Cabecalho.Campo("SEQUENCIAL_REGIAO_VENDA"));
    auto q = AbreConsulta(SQL_RepresentanteRegiao, {{"SEQUENCIAL_REGIAO_VENDA", Value(regiao)},
                                                    {"CODIGO_ENTIDADE_REPRESENTANTE", agente},
                                                    {"VISUALIZA_TODAS", Value(Parametros.VisualizaTodas ? 1 : 0)}});
    // Any row returned means the agent is linked to the region. A region of 0 gets the "no region"
    // text, and otherwise VisualizaTodas picks between the two region texts.
    if (!q->isEmpty()) return std::nullopt;
    if (regiao == 0) return TMensagemRegra{MSG_AgenteSemRegiao};
    return TMensagemRegra{Parametros.VisualizaTodas ? MSG_AgenteForaDaRegiao : MSG_AgenteForaDaRegiaoUsuario};
  }
  if (Parametros.ModoEquipe()) {
    auto q =
        AbreConsulta(SQL_RepresentanteEquipe, {{"codigo_entidade_representante", agente},
                                               {"CODIGO_EQUIPE_VENDA", texto(Cabecalho.Campo("CODIGO_EQUIPE_VENDA"))}});
    if (q->isEmpty()) return TMensagemRegra{MSG_AgenteForaDaEquipe};
  }
  return std::nullopt;
}

TAgente CarregaAgente(ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros) {
  TAgente a;
  const Value agente = Cabecalho.Campo("CODIGO_ENTIDADE_REPRESENTANTE");
  // An agent code of 0 clears the three agent-derived fields and returns a default TAgente, so
  // Encontrado stays unset and ValidaAgenteAtivo accepts.
  if (NumeroDe(agente) == 0) {
    for (const char* c : {"CODIGO_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE", "FORMA_PEDIDO"})
      Cabecalho.Define(c, Value());
    return a;
  }
  auto q = AbreConsulta(SQL_Representante, {{"CODIGO_ENTIDADE", agente}});
  a.Encontrado = !q->isEmpty();
  // CODIGO_REPRESENTANTE must be defined before the team lookup below, because that query reads it
  // back from the header.
  Cabecalho.Define("CODIGO_REPRESENTANTE", a.Encontrado ? campo(*q, "CODIGO_REPRESENTANTE") : Value());
  Cabecalho.Define("NOME_FANTASIA_REPRESENTANTE", a.Encontrado ? campo(*q, "FANTASIA") : Value());
  Cabecalho.Define("FORMA_PEDIDO", a.Encontrado ? campo(*q, "VENDA_PADRAO") : Value());
  if (a.Encontrado) a.IdEntidade = campo(*q, "ID_ENTIDADE");
  const Value equipe = Cabecalho.Campo("CODIGO_EQUIPE_VENDA");
  // The team is filled in automatically only in team mode, when the team field is null or blank
  // and the representative has exactly one team. If there are zero or several teams, the field
  // stays blank and EquipeDefinida stays unset.
  if (a.Encontrado && Parametros.ModoEquipe() && (equipe.isNull() || nexor::text::trim(equipe.toText()).empty())) {
    auto equipes =
        AbreConsulta(SQL_EquipeUnicaRepresentante, {{"REPRESENTANTE", Cabecalho.Campo("CODIGO_REPRESENTANTE")}});
    if (equipes->recordCount() == 1) {
      Cabecalho.Define("CODIGO_EQUIPE_VENDA", equipes->field(0).value());
      a.EquipeDefinida = true;
    }
  }
  return a;
}

TRecusaRegra ValidaAgenteAtivo(const TAgente& Agente) {
  // Only an agent that was found is checked, and any EntidadeAtiva result other than 1 refuses
  // with Error kind. An agent that was not found passes this rule.
  if (Agente.Encontrado && EntidadeAtiva(NumeroDe(Agente.IdEntidade)) != 1)
    return TMensagemRegra{MSG_AgenteInativo, MessageKind::Error};
  return std::nullopt;
}

void CarregaEquipe(ICabecalhoPedido& Cabecalho) {
  auto q =
      AbreConsulta(SQL_EquipeVendaUsuario, {{"CODIGO_EQUIPE_VENDA", texto(Cabecalho.Campo("CODIGO_EQUIPE_VENDA"))}});
  // When no team row matches, both the description and the id are cleared, so no stale team from
  // an earlier selection survives.
  Cabecalho.Define("DESCRICAO_EQUIPE_VENDA", q->isEmpty() ? Value() : campo(*q, "DESCRICAO"));
  Cabecalho.Define("ID_EQUIPE_VENDA", q->isEmpty() ? Value() : campo(*q, "ID_EQUIPE_VENDA"));
}

// --- category ---------------------------------------------------------------------------------------

TCategoria ValidaCategoria(ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros) {
  TCategoria c;
  const Value categoria = Cabecalho.Campo("SEQUENCIAL_CATEGORIA_PEDIDO");
  auto descricao = AbreConsulta(SQL_DescricaoCategoria, {{"SEQUENCIAL_CATEGORIA_PEDIDO", categoria}});
  // The description is written before validation, so a refused category still shows its
  // description if the lookup found one.
  Cabecalho.Define("DESCRICAO_CATEGORIA", descricao->isEmpty() ? Value() : descricao->field(0).value());
  auto q = AbreConsulta(SQL_ValidaCategoria, {{"PEDIDO", categoria},
                                              {"MODO", Value(Parametros.FiltroCategoria)},
                                              {"REPRESENTANTE", Cabecalho.Campo("CODIGO_REPRESENTANTE")},
                                              {"CLIENTE", Cabecalho.Campo("CODIGO_CLIENTE")}});
  c.Valida = !q->isEmpty();
  // A refused category changes nothing more: its return-invoice demand is not applied.
  if (!c.Valida) return c;
  // The return-invoice demand is on only when FATURAMENTO_PRODUTO_FALTA equals 1. Otherwise
  // NOTA_DEVOLUCAO is cleared, and a valid category that demands it keeps the entered note.
  c.ExigeDevolucao = NumeroDe(campo(*q, "FATURAMENTO_PRODUTO_FALTA")) == 1;
  if (!c.ExigeDevolucao) Cabecalho.Define("NOTA_DEVOLUCAO", Value());
  return c;
}

// --- price table --------------------------------------------------------------------------------------

TRecusaRegra ValidaTabelaPreco(ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros, TTabela& Tabela) {
  const Value numero = texto(Cabecalho.Campo("NUMERO_TABELA"));
  TParametrosConsulta p = empresaTabela(Parametros);
  p.emplace_back("numero_tabela", numero);
  auto bloqueio = AbreConsulta(SQL_TabelaBloqueada, p);
  // Every row of the block query is scanned, and a single row whose first column is "B" refuses
  // the table. All checks after this point are then skipped.
  for (bloqueio->first(); !bloqueio->eof(); bloqueio->next())
    if (bloqueio->field(0).value().toText() == "B") return TMensagemRegra{MSG_TabelaBloqueada};

  // The parameter list p is reused, so the ownership query also receives DESCENTRALIZADA,
  // CODIGO_EMPRESA and numero_tabela besides the representative and client.
  p.emplace_back("REPRESENTANTE", Cabecalho.Campo("CODIGO_REPRESENTANTE"));
  p.emplace_back("CODIGO_CLIENTE", Cabecalho.Campo("CODIGO_CLIENTE"));
  auto q = AbreConsulta(SQL_TabelaPertence, p);
  if (q->isEmpty()) return TMensagemRegra{MSG_TabelaNaoPertence};

  // Copies the negotiated-quantity settings from a result row. For example, tipo "P" with variacao
  // 1 sets ExibeQtdeNegociadaMix and VariacaoUnidade, while tipo "I" with variacao 2 sets only
  // VariacaoUnidade.
  auto toma = [&](const nexor::db::Query& r) {
    const std::string tipo = campo(r, "TIPO_QTDE_NEGOCIADA").toText();
    const double variacao = NumeroDe(campo(r, "VARIACAO_UNIDADE_VENDIDA"));
    Tabela.ExibeQtdeNegociadaMix = tipo == "P" && variacao == 1;
    Tabela.QtdeNegociadaPorItem = tipo == "I" && variacao == 1;
    Tabela.VariacaoUnidade = variacao > 0;
    Cabecalho.Define("VARIACAO_UNIDADE_VENDIDA", campo(r, "VARIACAO_UNIDADE_VENDIDA"));
    Cabecalho.Define("TIPO_QTDE_NEGOCIADA", campo(r, "TIPO_QTDE_NEGOCIADA"));
  };
  toma(*q);
  Cabecalho.Define("TIPO_PRECO", campo(*q, "TIPO_PRECO"));

  // The description lookup is per company when the table is decentralised or the company country
  // code is "5860".
  const bool pais5860 = Parametros.PaisEmpresa == "5860";
  auto descricao =
      AbreConsulta(SQL_DescricaoTabela, {{"NUMERO_TABELA", numero},
                                         {"POR_EMPRESA", Value(Parametros.TabelaDescentralizada || pais5860 ? 1 : 0)},
                                         {"CODIGO_EMPRESA", Parametros.Empresa}});
  // From here on this local string hides the texto helper for the rest of the function.
  std::string texto = descricao->isEmpty() ? std::string() : descricao->field(0).value().toText();
  // Reset first so that a table without an index row leaves CodigoIndice at 0 and does not keep a
  // value from an earlier call.
  Tabela.CodigoIndice = 0;
  if (pais5860) {
    auto indice = AbreConsulta(SQL_IndiceTabela, {{"NUMERO_TABELA", numero}, {"CODIGO_EMPRESA", Parametros.Empresa}});
    if (!indice->isEmpty()) {
      Tabela.CodigoIndice = NumeroDe(campo(*indice, "CODIGO_INDICE"));
      texto += " - " + campo(*indice, "DESCRICAO").toText();
      // When an index row exists, its quantity settings are applied after the table's and so
      // override them. Its description is appended after " - ".
      toma(*indice);
    }
  }
  Cabecalho.Define("DESCRICAO_TABELA_PRECO", texto.empty() ? Value() : Value(texto));
  return std::nullopt;
}

double IndiceDolar(const ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros) {
  // Runs the same index query as ValidaTabelaPreco. It gives 0 for any other country code or when
  // the table has no index row.
  if (Parametros.PaisEmpresa != "5860") return 0;
  auto q = AbreConsulta(SQL_IndiceTabela, {{"NUMERO_TABELA", texto(Cabecalho.Campo("NUMERO_TABELA"))},
                                           {"CODIGO_EMPRESA", Parametros.Empresa}});
  return q->isEmpty() ? 0 : NumeroDe(campo(*q, "CODIGO_INDICE"));
}

TSqlTabelaPreco alimentaSqlTabelaPreco(const ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros,
                                       const std::string& pTipo) {
  const Value cliente = Cabecalho.Campo("CODIGO_CLIENTE");
  // When the client has its own price tables, that query and its parameters are returned for the
  // caller to open again. Only otherwise is the representative list used, with "L" choosing the
  // short list and any other pTipo choosing the full one.
  if (!AbreConsulta(SQL_VerificaTabelaPrecoCliente, {{"codigo_cliente", cliente}})->isEmpty())
    return {SQL_VerificaTabelaPrecoCliente, {{"codigo_cliente", cliente}}};
  TParametrosConsulta p = empresaTabela(Parametros);
  p.emplace_back("CODIGO_REPRESENTANTE", Cabecalho.Campo("CODIGO_REPRESENTANTE"));
  return {pTipo == "L" ? SQL_TabelasPrecoRepresentanteLista : SQL_TabelasPrecoRepresentanteCompleta, p};
}

// --- payment condition ------------------------------------------------------------------------------

bool CondicaoVerificavel(const Value& Codigo) {
  const std::string c = nexor::text::trim(Codigo.toText());
  if (c.empty()) return false;
  // A blank code is never checked. Any other non-blank code returns true, and "0" returns true
  // only if a condition row exists for it.
  return !AbreConsulta(SQL_CondicaoPagamento, {{"CODIGO_CONDICAO_PAGAMENTO", Value(c)}})->isEmpty() || c != "0";
}

TRecusaRegra ValidaCondicaoPagamento(ICabecalhoPedido& Cabecalho) {
  const Value codigo = texto(Cabecalho.Campo("CODIGO_CONDICAO_PAGAMENTO"));
  auto condicao = AbreConsulta(SQL_CondicaoPagamento, {{"CODIGO_CONDICAO_PAGAMENTO", codigo}});
  // Description and sequential are written before any check, so they stay set even when the
  // condition is refused. A code that is not found leaves the sequential null for the queries
  // below.
  Cabecalho.Define("DESCRICAO_CONDICAO_PAGAMENTO", condicao->isEmpty() ? Value() : campo(*condicao, "DESCRICAO"));
  const Value sequencial = condicao->isEmpty() ? Value() : campo(*condicao, "SEQUENCIAL_CONDICAO_PAGAMENTO");
  Cabecalho.Define("SEQUENCIAL_CONDICAO_PAGAMENTO", sequencial);
  // The checks run in this order and the first failure wins: client authorisation (Error kind),
  // then installments by code, then link to the header's price table.
  if (AbreConsulta(SQL_CondicaoAutorizada, {{"SEQUENCIAL_CONDICAO_PAGAMENTO", sequencial},
                                            {"CLIENTE", Cabecalho.Campo("CODIGO_CLIENTE")},
                                            {"CODIGO_EMPRESA", Cabecalho.Campo("CODIGO_EMPRESA")}})
          ->isEmpty())
    return TMensagemRegra{MSG_CondicaoNaoAutorizada, MessageKind::Error};
  if (AbreConsulta(SQL_CondicaoParcelas, {{"CODIGO_CONDICAO_PAGAMENTO", codigo}})->isEmpty())
    return TMensagemRegra{MSG_CondicaoSemParcelas};
  if (AbreConsulta(SQL_CondicaoTabela, {{"SEQUENCIAL_CONDICAO_PAGAMENTO", sequencial},
                                        {"NUMERO_TABELA", texto(Cabecalho.Campo("NUMERO_TABELA"))}})
          ->isEmpty())
    return TMensagemRegra{MSG_CondicaoForaDaTabela};
  return std::nullopt;
}

double QuantidadeItensPedido(const Value& seqPedido) {
  auto q = AbreConsulta(SQL_QuantidadeItensPedido, {{"PEDIDO", seqPedido}});
  // Gives the first column of the first row, or 0 when the query returns nothing.
  return q->isEmpty() ? 0 : NumeroDe(q->field(0).value());
}

// --- charging species ----------------------------------------------------------------------------------

TRecusaRegra ValidaEspecieCobranca(ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros,
                                   int especie_pagamento_cliente) {
  const Value especie = Cabecalho.Campo("ID_ESPECIE_COBRANCA");
  const Value condicao = Cabecalho.Campo("SEQUENCIAL_CONDICAO_PAGAMENTO");
  // The species is checked against the condition only when the condition sequential is above 0. On
  // a miss the description and minimum-installment text are cleared, but TIPO_ESPECIE_COBRANCA
  // keeps its previous value.
  if (NumeroDe(condicao) > 0) {
    auto q = AbreConsulta(SQL_EspecieCondicao,
                          {{"ID_ESPECIE_COBRANCA", especie}, {"SEQUENCIAL_CONDICAO_PAGAMENTO", condicao}});
    if (q->isEmpty()) {
      Cabecalho.Define("DESCRICAO_ESPECIE_COBRANCA", Value());
      Cabecalho.Define("DESCR_VALOR_MIN_PARCELA", Value());
      return TMensagemRegra{MSG_EspecieNaoPermitida};
    }
    Cabecalho.Define("DESCRICAO_ESPECIE_COBRANCA", campo(*q, "DESCRICAO"));
    Cabecalho.Define("TIPO_ESPECIE_COBRANCA", campo(*q, "TIPO"));
    Cabecalho.Define("DESCR_VALOR_MIN_PARCELA", Value(DescricaoValorMinimoParcela(campo(*q, "VALIDA_MINIMO_PARCELAS"),
                                                                                  campo(*q, "VALOR_MINIMO_PARCELA"))));
  }
  // When BuscaEspecieVenda is set, the client and representative ownership checks are skipped
  // entirely. A nonzero especie_pagamento_cliente then checks the client's species, and zero
  // checks the representative's.
  if (Parametros.BuscaEspecieVenda) return std::nullopt;
  if (especie_pagamento_cliente != 0) {
    if (AbreConsulta(SQL_EspecieDoCliente,
                     {{"ID_ESPECIE_COBRANCA", especie}, {"CLIENTE", Cabecalho.Campo("CODIGO_CLIENTE")}})
            ->isEmpty())
      return TMensagemRegra{MSG_EspecieNaoAutorizadaCliente};
  } else if (AbreConsulta(SQL_EspecieDoRepresentante, {{"ID_ESPECIE_COBRANCA", especie},
                                                       {"REPRESENTANTE", Cabecalho.Campo("CODIGO_REPRESENTANTE")}})
                 ->isEmpty()) {
    return TMensagemRegra{MSG_EspecieNaoDoRepresentante};
  }
  return std::nullopt;
}

TSqlTabelaPreco ListaEspecies(const ICabecalhoPedido& Cabecalho, int especie_pagamento_cliente) {
  // Without a payment condition no species is allowed: the list is empty, never malformed.
  const Value condicao = Cabecalho.Campo("SEQUENCIAL_CONDICAO_PAGAMENTO");
  if (especie_pagamento_cliente != 0)
    return {SQL_PesquisaEspecieCliente,
            {{"CLIENTE", Cabecalho.Campo("CODIGO_CLIENTE")}, {"SEQUENCIAL_CONDICAO_PAGAMENTO", condicao}}};
  return {SQL_PesquisaEspecieRepresentante,
          {{"REPRESENTANTE", Cabecalho.Campo("CODIGO_REPRESENTANTE")}, {"SEQUENCIAL_CONDICAO_PAGAMENTO", condicao}}};
}

// The refusal comes only when the same list ListaEspecies builds returns no rows, and the same
// flag chooses the client or representative text.
TRecusaRegra ValidaListaEspecies(const ICabecalhoPedido& Cabecalho, int especie_pagamento_cliente) {
  const TSqlTabelaPreco lista = ListaEspecies(Cabecalho, especie_pagamento_cliente);
  if (!AbreConsulta(lista.Sql, lista.Parametros)->isEmpty()) return std::nullopt;
  return TMensagemRegra{especie_pagamento_cliente != 0 ? MSG_EspeciesClienteForaDaCondicao
                                                       : MSG_EspeciesRepresentanteForaDaCondicao};
}

// --- discounts ------------------------------------------------------------------------------------------

TDescontos Visualiza_Descontos(ICabecalhoPedido& Cabecalho) {
  TDescontos d;
  auto q = AbreConsulta(SQL_Descontos, {{"CODIGO_EMPRESA", Cabecalho.Campo("CODIGO_EMPRESA")},
                                        {"REPRESENTANTE", Cabecalho.Campo("CODIGO_REPRESENTANTE")},
                                        {"CLIENTE", Cabecalho.Campo("CODIGO_CLIENTE")},
                                        {"ESPECIE", Cabecalho.Campo("ID_ESPECIE_COBRANCA")},
                                        {"CONDICAO", Cabecalho.Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")},
                                        {"CATEGORIA", Cabecalho.Campo("SEQUENCIAL_CATEGORIA_PEDIDO")}});
  // With no discount row, the default TDescontos is returned and no header field is touched.
  if (q->isEmpty()) return d;
  auto n = [&](const char* c) { return NumeroDe(campo(*q, c)); };
  d.promocional_ate = n("DESCONTO_PROMOCIONAL_ATE");
  d.especial_ate = n("DESCONTO_ESPECIAL_ATE");
  d.financeiro_ate = n("DESCONTO_FINANCEIRO_ATE");
  const Value validade = campo(*q, "DATA_VALIDADE_SUFRAMA");
  const Value emissao = Cabecalho.Campo("DATA_EMISSAO");
  // SUFRAMA applies when its column is not null and either date is missing or the emission day is
  // no later than the validity day. Flooring the days ignores the time of day.
  const bool suframa = !campo(*q, "SUFRAMA").isNull() &&
                       (validade.isNull() || emissao.isNull() ||
                        std::floor(emissao.toDateTime().days) <= std::floor(validade.toDateTime().days));
  const bool agentePromocional = n("DESCONTO_PROMOCIONAL") == 1, agenteConcedido = n("DESCONTO_CONCEDIDO") == 1;
  const bool especialPermitido = n("CLIENTE_PERMITE_ESPECIAL") == 1 && n("DESCONTO_ESPECIAL") == 1;
  const double promocional = n("VALOR_DESCONTO_PROMOCIONAL"), financeiro = n("DESCONTO_FINANCEIRO"),
               especial = n("VALOR_DESCONTO_ESPECIAL");
  // The page stays hidden unless at least one source exists: an agent flag, a fixed promotional or
  // financial value, SUFRAMA, or an allowed special discount.
  if (!agentePromocional && promocional <= 0 && !agenteConcedido && financeiro <= 0 && !suframa && !especialPermitido)
    return d;
  d.PaginaVisivel = true;
  // A header whose SITUACAO is "F" keeps its stored discounts. The visibility flags are still
  // computed, but define writes nothing.
  const bool grava = Cabecalho.Campo("SITUACAO").toText() != "F";
  auto define = [&](const char* c, double v) {
    if (grava) Cabecalho.Define(c, Value(v));
  };
  // Fixed values are applied after the flag-based defaults and override them. For example, SUFRAMA
  // with ALIQUOTA_SUFRAMA 7 and a promotional value of 3 ends with DESCONTO_PROMOCIONAL at 3,
  // visible but not editable, and SuframaVisivel still set.
  if (suframa) {
    d.PromocionalVisivel = d.SuframaVisivel = true;
    define("DESCONTO_PROMOCIONAL", n("ALIQUOTA_SUFRAMA"));
  } else if (!agentePromocional) {
    define("DESCONTO_PROMOCIONAL", 0);
  } else {
    d.PromocionalVisivel = d.PromocionalHabilitado = true;
  }
  if (promocional > 0) {
    define("DESCONTO_PROMOCIONAL", promocional);
    d.PromocionalVisivel = true;
    d.PromocionalHabilitado = false;
  }
  // The financial and special discounts follow the same pattern: the agent or client flag makes
  // the field visible and editable, a missing flag zeroes it, and a positive fixed value writes it
  // and locks it.
  d.FinanceiroVisivel = d.FinanceiroHabilitado = agenteConcedido;
  if (!agenteConcedido) define("DESCONTO_DUPLICATA", 0);
  if (financeiro > 0) {
    define("DESCONTO_DUPLICATA", financeiro);
    d.FinanceiroVisivel = true;
    d.FinanceiroHabilitado = false;
  }
  d.EspecialVisivel = d.EspecialHabilitado = especialPermitido;
  if (!especialPermitido) define("DESCONTO_ESPECIAL", 0);
  if (especial > 0) {
    define("DESCONTO_ESPECIAL", especial);
    d.EspecialVisivel = true;
    d.EspecialHabilitado = false;
  }
  return d;
}

// --- maximum unit price ------------------------------------------------------------------------------------

double ArredondaDecimal(double Valor, int Decimais) { return Arredonda(Valor, Decimais); }

TPrecoMaximo ValidaPrecoMaximo(double ValorUnitario, double PrecoLiberado, double PrecoMaximo, bool necessitaAprovacao,
                               const std::string& CalculoFaturamento, bool CampanhaFifo) {
  TPrecoMaximo r;
  const double valor = ArredondaDecimal(ValorUnitario, 4), liberado = ArredondaDecimal(PrecoLiberado, 4),
               maximo = ArredondaDecimal(PrecoMaximo, 4);
  // All three values are rounded to four decimals before comparing. A zero unit price, a price
  // within the maximum, or a FIFO campaign is accepted at once.
  if (valor == 0 || maximo >= valor || CampanhaFifo) return r;
  // A product without a maximum and without a released price has no limit.
  if (maximo <= 0 && liberado <= 0) return r;
  // A positive released price takes the place of the maximum. For example, a price of 12 with
  // maximum 10 and released 11 gives a limit of 11, while released 0 gives 10.
  const double limite = liberado <= 0 ? maximo : liberado;
  if (liberado > 0 && liberado >= valor) return r;
  const std::string texto = MSG_PrecoMaximo + ("R$ " + nexor::db::formatFloat("#,##0.0000", limite));
  // Only when approval is needed and CalculoFaturamento is "METODO_O" does the message get the
  // approval suffix. Aceito keeps its default there, and every other refusal sets it to false.
  if (necessitaAprovacao && CalculoFaturamento == "METODO_O") {
    r.Mensagem = texto + MSG_PedidoParaAprovacao;
    return r;
  }
  r.Mensagem = texto;
  r.Aceito = false;
  return r;
}
