/*
 * Loads the order header's customer and applies the rules and defaults that follow from it. Each
 * function opens a query through AbreConsulta with header fields as parameters, writes what it
 * finds back with Cabecalho.Define, and returns either a TRecusaRegra (an empty optional when
 * nothing is refused) or a small struct of flags for the caller. Several functions read fields
 * that an earlier one writes, so the order of calls matters. CODIGO_CLIENTE comes from
 * CarregaCliente, and SEQUENCIAL_REGIAO_VENDA from DefineRegiaoCliente before AgentesDoCliente and
 * ValidaVinculoClienteAgente use it. NUMERO_TABELA comes from AplicaTabelaPadrao before
 * AplicaCondicaoPadrao, and SEQUENCIAL_CONDICAO_PAGAMENTO from AplicaCondicaoPadrao before
 * AplicaEspeciesCliente.
 */
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCliente.h"

#include <set>

#include "core/U_FuncoesGlobais.h"
#include "platform/db/format.h"
#include "platform/text/text.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoSQL.h"

using nexor::db::Value;
using nexor::ui::MessageKind;

// These messages sit outside the anonymous namespace so the header's extern declarations bind to
// them; the postal messages further down stay local to this unit.
const char* const MSG_ClienteSemRegiao =
    " Este cliente não tem uma região de venda cadastrada.\r Cadastre uma região para o cliente ou informe uma região "
    "\r na tela de seleção de pedidos.";
const char* const MSG_ClienteSemRepresentante = "Não existe Representante relacionado com este cliente!";
const char* const MSG_ClienteNaoEDoRepresentante = "Este Cliente não é deste Representante!";
const char* const MSG_ClienteForaDaRegiao =
    "Este Cliente não é deste Representante ou o Cliente não pertence a Região de Venda informada!";
const char* const MSG_ClienteInativo =
    "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";
const char* const MSG_InformeCliente = "É necessário informar o Cliente!";

namespace {

const char* const MSG_CepEntidade = "Verifique o cadastro de entidade!\rCEP da entidade do cliente não informado!";
const char* const MSG_CidadeCepEntidade =
    "Verifique o cadastro de CEP!\rCidade não informada para o CEP da entidade do cliente!\rCEP: ";
const char* const MSG_CepCliente =
    "Verifique o detalhe do cliente no cadastro de entidade!\rCEP do cliente não informado!";
const char* const MSG_CidadeCepCliente =
    "Verifique o cadastro de CEP!\rCidade não informada para o CEP do cliente!\rCEP: ";
const char* const MSG_IbgeCidade =
    "Verifique o cadastro de cidade!\rCódigo do município no IBGE não informado!\rCidade: ";

// The postal data of one address: its postal code, the code's city and the city's IBGE code.
TRecusaRegra verificaCep(const nexor::db::Query& q, const char* semCep, const char* semCidade) {
  // An address with no row is not refused: an empty query passes the check.
  if (q.isEmpty()) return std::nullopt;
  const Value cep = campo(q, "CEP");
  // The postal code is checked first, because the city and IBGE messages both depend on it.
  if (vazio(cep)) return TMensagemRegra{semCep};
  // The message ends with the code itself, so it reads as semCidade followed by the CEP's text.
  if (campo(q, "ID_CIDADE").isNull()) return TMensagemRegra{semCidade + cep.toText()};
  // The city is known here, so the message names it by id and description, joined by " - ".
  if (campo(q, "CODIGO_MUNICIPIO_IBGE").isNull())
    return TMensagemRegra{MSG_IbgeCidade + campo(q, "ID_CIDADE").toText() + " - " + campo(q, "DESCRICAO").toText()};
  return std::nullopt;
}

}  // namespace

// Code and name are written before the customer check, so an entity with no customer row clears
// both fields instead of leaving the previous customer's values.
TDadosCliente CarregaCliente(ICabecalhoPedido& Cabecalho, const TParametrosCabecalho&) {
  TDadosCliente d;
  auto q = AbreConsulta(SQL_Q_Cliente, {{"CODIGO_EMPRESA", Cabecalho.Campo("CODIGO_EMPRESA")},
                                        {"CODIGO_ENTIDADE", Cabecalho.Campo("CODIGO_ENTIDADE_CLIENTE")}});
  Cabecalho.Define("CODIGO_CLIENTE", q->isEmpty() ? Value() : campo(*q, "CODIGO_CLIENTE"));
  Cabecalho.Define("NOME_CLIENTE", q->isEmpty() ? Value() : campo(*q, "NOME"));
  // An entity that is no customer (an agent's, a user's) finds its row with no customer code.
  if (q->isEmpty() || campo(*q, "CODIGO_CLIENTE").isNull()) return d;
  // Encontrado is set only past the check above; on the early return every other field of d keeps
  // its default (empty text or 0).
  d.Encontrado = true;
  d.Uf = campo(*q, "UF").toText();
  // The flag is read as a number and truncated to int; the header's Secoes holds however many
  // sections the query reports.
  d.Secoes = static_cast<int>(NumeroDe(campo(*q, "TEM_SECAO")));
  d.TipoLimitePedido = campo(*q, "TIPO_LIMITE_PEDIDO").toText();
  d.ExigePedidoCompraXml = static_cast<int>(NumeroDe(campo(*q, "EXIGE_INF_PEDIDO_COMPRA_XML")));
  return d;
}

// CarregaCliente runs for its effect on the header too, so code and name are rewritten even when
// the customer is refused.
TRecusaRegra ValidaClienteCadastrado(ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros) {
  if (CarregaCliente(Cabecalho, Parametros).Encontrado) return std::nullopt;
  return TMensagemRegra{MSG_ClienteNaoCadastrado};
}

TRecusaRegra DefineRegiaoCliente(ICabecalhoPedido& Cabecalho) {
  auto q = AbreConsulta(SQL_RegiaoCliente, {{"CODIGO_CLIENTE", Cabecalho.Campo("CODIGO_CLIENTE")}});
  // With no row or a null region the message is information-kind, and the header's region fields
  // keep whatever they held before.
  if (q->isEmpty() || campo(*q, "SEQUENCIAL_REGIAO_VENDA").isNull())
    return TMensagemRegra{MSG_ClienteSemRegiao, MessageKind::Information};
  Cabecalho.Define("SEQUENCIAL_REGIAO_VENDA", campo(*q, "SEQUENCIAL_REGIAO_VENDA"));
  Cabecalho.Define("REGIAO_VENDA", campo(*q, "NOME"));
  return std::nullopt;
}

TRecusaRegra AgentesDoCliente(const ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros,
                              Value& AgenteUnico) {
  // AgenteUnico is cleared first, so a refusal or a customer with several agents both hand back
  // null.
  AgenteUnico = Value();
  auto q = AbreConsulta(SQL_AgentesCliente, {{"regiao_venda", Cabecalho.Campo("SEQUENCIAL_REGIAO_VENDA")},
                                             {"codigo_entidade", Cabecalho.Campo("CODIGO_ENTIDADE_CLIENTE")},
                                             {"VISUALIZA_TODAS", Value(Parametros.VisualizaTodas ? 1 : 0)}});
  if (q->isEmpty()) return TMensagemRegra{MSG_ClienteSemRepresentante};
  // QTDE_AGENTE is read from the first row. For example, a value of 2 leaves AgenteUnico null even
  // though rows came back.
  if (NumeroDe(campo(*q, "QTDE_AGENTE")) == 1) AgenteUnico = campo(*q, "ENTIDADE_REPRESENTANTE");
  return std::nullopt;
}

TRecusaRegra ValidaVinculoClienteAgente(const ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros,
                                        bool MesmoCliente) {
  TParametrosConsulta p{{"REPRESENTANTE", Cabecalho.Campo("CODIGO_REPRESENTANTE")},
                        {"ENTIDADE_CLIENTE", Cabecalho.Campo("CODIGO_ENTIDADE_CLIENTE")}};
  // Outside region mode only the agent–customer link is checked; the header's region plays no
  // part.
  if (!Parametros.ModoRegiao()) {
    if (AbreConsulta(SQL_VinculoClienteRepresentante, p)->isEmpty())
      return TMensagemRegra{MSG_ClienteNaoEDoRepresentante};
    return std::nullopt;
  }
  const Value regiao = Cabecalho.Campo("SEQUENCIAL_REGIAO_VENDA");
  std::unique_ptr<nexor::db::Query> q;
  // A region that reads as 0, or a customer other than the one held on entering, falls back to the
  // statement that searches all of the agent's regions.
  if (NumeroDe(regiao) != 0 && MesmoCliente) {
    // The region parameter is added only for the single-region statement; the other statement
    // takes just the agent and customer.
    p.emplace_back("SEQUENCIAL_REGIAO_VENDA", regiao);
    q = AbreConsulta(SQL_VinculoClienteRepresentanteRegiao, p);
  } else {
    q = AbreConsulta(SQL_VinculoClienteRepresentanteRegioes, p);
  }
  if (q->isEmpty()) return TMensagemRegra{MSG_ClienteForaDaRegiao};
  return std::nullopt;
}

bool AplicaCategoriaPadrao(ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros) {
  std::unique_ptr<nexor::db::Query> q;
  const Value representante = Cabecalho.Campo("CODIGO_REPRESENTANTE");
  const Value cliente = Cabecalho.Campo("CODIGO_CLIENTE");
  // Filter 0 lists the agent's categories and 1 the customer's; any other value lists both, with 3
  // passing true to SQL_CategoriasAmbos.
  switch (Parametros.FiltroCategoria) {
    case 0:
      q = AbreConsulta(SQL_CategoriasRepresentante, {{"REPRESENTANTE", representante}});
      break;
    case 1:
      q = AbreConsulta(SQL_CategoriasCliente, {{"CLIENTE", cliente}});
      break;
    default:
      q = AbreConsulta(SQL_CategoriasAmbos(Parametros.FiltroCategoria == 3),
                       {{"REPRESENTANTE", representante}, {"CLIENTE", cliente}});
      break;
  }
  if (q->isEmpty()) return false;
  // The same category may come from the agent and from the customer: it counts once.
  std::set<double> categorias;
  // The set counts distinct codes. For example, rows with codes 5 and 5 give size 1, so that
  // category is taken even when it is not marked default.
  for (q->first(); !q->eof(); q->next()) categorias.insert(NumeroDe(campo(*q, "CODIGO")));
  // The cursor is rewound so that PADRAO, CODIGO and DESCRICAO are all read from the first row.
  q->first();
  const bool escolhe = categorias.size() == 1 || NumeroDe(campo(*q, "PADRAO")) == 1;
  const bool semCategoria = NumeroDe(Cabecalho.Campo("SEQUENCIAL_CATEGORIA_PEDIDO")) == 0;
  // A chosen category is written only while inserting or when the header's category reads 0; an
  // existing order with a category keeps it.
  if (!escolhe || !(Cabecalho.Inserindo() || semCategoria)) return false;
  Cabecalho.Define("SEQUENCIAL_CATEGORIA_PEDIDO", campo(*q, "CODIGO"));
  Cabecalho.Define("DESCRICAO_CATEGORIA", campo(*q, "DESCRICAO"));
  return true;
}

TTabelaPadrao AplicaTabelaPadrao(ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros) {
  TTabelaPadrao t;
  const TParametrosConsulta empresa{{"DESCENTRALIZADA", Value(Parametros.TabelaDescentralizada ? 1 : 0)},
                                    {"CODIGO_EMPRESA", Parametros.Empresa}};
  // Writes the row's table fields and derives the flags. For example, type "P" with variation 1
  // sets ExibeQtdeNegociadaMix and VariacaoUnidade, while type "P" with variation 2 sets only
  // VariacaoUnidade.
  auto toma = [&](const nexor::db::Query& q) {
    Cabecalho.Define("NUMERO_TABELA", campo(q, "NUMERO_TABELA"));
    Cabecalho.Define("DESCRICAO_TABELA_PRECO", campo(q, "DESCRICAO"));
    Cabecalho.Define("TIPO_QTDE_NEGOCIADA", campo(q, "TIPO_QTDE_NEGOCIADA"));
    Cabecalho.Define("VARIACAO_UNIDADE_VENDIDA", campo(q, "VARIACAO_UNIDADE_VENDIDA"));
    const std::string tipo = campo(q, "TIPO_QTDE_NEGOCIADA").toText();
    const double variacao = NumeroDe(campo(q, "VARIACAO_UNIDADE_VENDIDA"));
    t.Definida = true;
    t.ExibeQtdeNegociadaMix = tipo == "P" && variacao == 1;
    t.QtdeNegociadaPorItem = tipo == "I" && variacao == 1;
    t.VariacaoUnidade = variacao > 0;
  };
  // p is rebuilt from empresa each time, so the agent query below does not carry the CLIENTE
  // parameter.
  TParametrosConsulta p = empresa;
  p.emplace_back("CLIENTE", Cabecalho.Campo("CODIGO_CLIENTE"));
  auto proprias = AbreConsulta(SQL_TabelasCliente, p);
  if (!proprias->isEmpty()) {
    toma(*proprias);
    // One own table locks the field (false); two or more leave it open for another choice.
    t.Habilitada = proprias->recordCount() >= 2;
  }
  // Any table now in the header ends the search, whether it was taken just now or held before.
  if (!vazio(Cabecalho.Campo("NUMERO_TABELA"))) return t;
  p = empresa;
  p.emplace_back("REPRESENTANTE", Cabecalho.Campo("CODIGO_REPRESENTANTE"));
  auto doAgente = AbreConsulta(SQL_TabelasRepresentante, p);
  // From here the field is open unless the agent has exactly one table, which is taken and locks
  // it.
  t.Habilitada = true;
  if (!doAgente->isEmpty() && NumeroDe(campo(*doAgente, "QTDE_TABELA")) == 1) {
    toma(*doAgente);
    t.Habilitada = false;
  }
  return t;
}

TCondicaoPadrao AplicaCondicaoPadrao(ICabecalhoPedido& Cabecalho) {
  TCondicaoPadrao c;
  const TParametrosConsulta p{{"CLIENTE", Cabecalho.Campo("CODIGO_CLIENTE")},
                              {"NUMERO_TABELA", Value(Cabecalho.Campo("NUMERO_TABELA").toText())}};
  auto toma = [&](const nexor::db::Query& q) {
    Cabecalho.Define("CODIGO_CONDICAO_PAGAMENTO", campo(q, "CODIGO_CONDICAO_PAGAMENTO"));
    Cabecalho.Define("DESCRICAO_CONDICAO_PAGAMENTO", campo(q, "DESCRICAO"));
    Cabecalho.Define("SEQUENCIAL_CONDICAO_PAGAMENTO", campo(q, "SEQUENCIAL_CONDICAO_PAGAMENTO"));
    c.Definida = true;
  };
  auto todas = AbreConsulta(SQL_CondicoesCliente, p);
  // Exactly one condition is taken and marked Unica; zero or several fall through to the main
  // condition.
  if (todas->recordCount() == 1) {
    toma(*todas);
    c.Unica = true;
    return c;
  }
  auto principal = AbreConsulta(SQL_CondicoesClientePrincipal, p);
  // With no main condition, Definida stays false and the header keeps the condition it had.
  if (!principal->isEmpty()) toma(*principal);
  return c;
}

std::string DescricaoValorMinimoParcela(const Value& ValidaMinimo, const Value& ValorMinimo) {
  // Only the exact text "1" shows an amount; "0", null or any other text gives "Não há".
  if (ValidaMinimo.toText() != "1") return "Não há";
  return nexor::db::formatFloat(",0.00", NumeroDe(ValorMinimo));
}

Value EspecieUnicaProposta(const ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros) {
  auto proprias = AbreConsulta(SQL_EspeciesProprias, {{"CLIENTE", Cabecalho.Campo("CODIGO_CLIENTE")}});
  // The single row's first column is the species proposed.
  if (proprias->recordCount() == 1) return proprias->field(0).value();
  // Several own species, or a company that searches the default species, stop here with null
  // before the agent is consulted.
  if (!proprias->isEmpty() || Parametros.BuscaEspecieVenda) return {};
  auto doAgente =
      AbreConsulta(SQL_EspeciesRepresentante, {{"CODIGO_REPRESENTANTE", Cabecalho.Campo("CODIGO_REPRESENTANTE")}});
  if (doAgente->recordCount() == 1) return doAgente->field(0).value();
  return {};
}

namespace {

// Writes the current row of q: id, description, type and the minimum-instalment text built from
// the row's two minimum fields.
void tomaEspecie(ICabecalhoPedido& Cabecalho, const nexor::db::Query& q) {
  Cabecalho.Define("ID_ESPECIE_COBRANCA", campo(q, "ID_ESPECIE_COBRANCA"));
  Cabecalho.Define("DESCRICAO_ESPECIE_COBRANCA", campo(q, "DESCRICAO"));
  Cabecalho.Define("TIPO_ESPECIE_COBRANCA", campo(q, "TIPO"));
  Cabecalho.Define("DESCR_VALOR_MIN_PARCELA", Value(DescricaoValorMinimoParcela(campo(q, "VALIDA_MINIMO_PARCELAS"),
                                                                                campo(q, "VALOR_MINIMO_PARCELA"))));
}

}  // namespace

TEspeciesCliente AplicaEspeciesCliente(ICabecalhoPedido& Cabecalho) {
  TEspeciesCliente e;
  auto q = AbreConsulta(SQL_EspeciesClientePermitidas,
                        {{"CLIENTE", Cabecalho.Campo("CODIGO_CLIENTE")},
                         {"SEQUENCIAL_CONDICAO_PAGAMENTO", Cabecalho.Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")}});
  // One pass counts the allowed species and how many of them are marked default.
  for (q->first(); !q->eof(); q->next()) {
    ++e.Quantidade;
    if (NumeroDe(campo(*q, "PADRAO")) == 1) ++e.Padroes;
  }
  // The cursor is rewound, so the branches below write the first row.
  q->first();
  // A single species is written and marked Unica.
  if (e.Quantidade == 1) {
    tomaEspecie(Cabecalho, *q);
    e.Definida = e.Unica = true;
  } else if (e.Padroes == 1) {
    tomaEspecie(Cabecalho, *q);
    e.Definida = true;
  } else if (e.Quantidade > 1) {
    auto doAgente =
        AbreConsulta(SQL_EspeciesRepresentanteDetalhe, {{"REPRESENTANTE", Cabecalho.Campo("CODIGO_REPRESENTANTE")}});
    if (doAgente->recordCount() == 1) {
      tomaEspecie(Cabecalho, *doAgente);
      e.Definida = true;
    }
  }
  return e;
}

TRecusaRegra ValidaCepCliente(const ICabecalhoPedido& Cabecalho) {
  const TParametrosConsulta p{{"CODIGO_CLIENTE", Cabecalho.Campo("CODIGO_CLIENTE")}};
  // The entity's address is checked first; the customer's own address is checked only when the
  // entity's passes, and the first refusal found is returned.
  if (auto m = verificaCep(*AbreConsulta(SQL_CepEntidadeCliente, p), MSG_CepEntidade, MSG_CidadeCepEntidade)) return m;
  return verificaCep(*AbreConsulta(SQL_CepCliente, p), MSG_CepCliente, MSG_CidadeCepCliente);
}

TRecusaRegra ValidaClienteAtivo(const ICabecalhoPedido& Cabecalho) {
  auto q = AbreConsulta(SQL_EntidadeCliente, {{"codigo_cliente", Cabecalho.Campo("CODIGO_CLIENTE")}});
  // No row, or an entity status whose EntidadeAtiva result is not 1, refuses with an error-kind
  // message; the status is the row's first column.
  if (q->isEmpty() || EntidadeAtiva(NumeroDe(q->field(0).value())) != 1)
    return TMensagemRegra{MSG_ClienteInativo, MessageKind::Error};
  return std::nullopt;
}

// --- default charging species ------------------------------------------------------------------

Value buscaEspecieCobrancaPadrao(const Value& CodigoEmpresa, const Value& CodigoCliente, const Value& CodigoCategoria,
                                 const Value& SequencialCondicaoPagamento, const Value& PadraoEmpresa) {
  auto proprias =
      AbreConsulta(SQL_EspeciesClientePermitidas,
                   {{"CLIENTE", CodigoCliente}, {"SEQUENCIAL_CONDICAO_PAGAMENTO", SequencialCondicaoPagamento}});
  // The first allowed species wins as soon as the customer has any.
  if (!proprias->isEmpty()) return campo(*proprias, "ID_ESPECIE_COBRANCA");
  auto ultimo = AbreConsulta(
      SQL_EspecieUltimoPedidoFaturado,
      {{"CODIGO_CLIENTE", CodigoCliente}, {"CATEGORIA", CodigoCategoria}, {"CODIGO_EMPRESA", CodigoEmpresa}});
  const Value especie = ultimo->isEmpty() ? Value() : ultimo->field(0).value();
  // A species from the last invoiced order that reads 0 or is missing is skipped. For example, no
  // own species and a last order with 0 yield PadraoEmpresa, which may itself be null.
  if (NumeroDe(especie) != 0) return especie;
  return PadraoEmpresa;
}

bool AplicaEspeciePadrao(ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros,
                         const Value& PadraoEmpresa, bool ApenasSemEspeciesProprias) {
  if (!Parametros.BuscaEspecieVenda) return false;
  // In the customer-exit case, any own species leaves the header untouched and returns false.
  if (ApenasSemEspeciesProprias &&
      !AbreConsulta(SQL_EspeciesProprias, {{"CLIENTE", Cabecalho.Campo("CODIGO_CLIENTE")}})->isEmpty())
    return false;
  // The category is passed as its numeric value rather than the field itself.
  const Value especie = buscaEspecieCobrancaPadrao(Cabecalho.Campo("CODIGO_EMPRESA"), Cabecalho.Campo("CODIGO_CLIENTE"),
                                                   Value(NumeroDe(Cabecalho.Campo("SEQUENCIAL_CATEGORIA_PEDIDO"))),
                                                   Cabecalho.Campo("SEQUENCIAL_CONDICAO_PAGAMENTO"), PadraoEmpresa);
  // The id is written even when no description row exists; in that case description, type and
  // minimum are set to null, so nothing from a previous species remains.
  Cabecalho.Define("ID_ESPECIE_COBRANCA", especie);
  auto q = AbreConsulta(SQL_EspecieCobranca, {{"ID_ESPECIE_COBRANCA", especie}});
  // The type too: a card species shows its payment situation, and no earlier species' type stays.
  Cabecalho.Define("DESCRICAO_ESPECIE_COBRANCA", q->isEmpty() ? Value() : campo(*q, "DESCRICAO"));
  Cabecalho.Define("TIPO_ESPECIE_COBRANCA", q->isEmpty() ? Value() : campo(*q, "TIPO"));
  Cabecalho.Define("DESCR_VALOR_MIN_PARCELA",
                   q->isEmpty() ? Value()
                                : Value(DescricaoValorMinimoParcela(campo(*q, "VALIDA_MINIMO_PARCELAS"),
                                                                    campo(*q, "VALOR_MINIMO_PARCELA"))));
  return true;
}
