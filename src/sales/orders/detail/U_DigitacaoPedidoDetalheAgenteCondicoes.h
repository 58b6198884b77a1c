#pragma once
// The commercial terms of the order header: the agent and the sales team, the category, the price
// table, the payment condition and the charging species, the discounts the discount package grants,
// the maximum unit price and the price-table list. Each rule reads and writes the header and
// returns the refusal to show, or none.

#include <optional>
#include <string>

#include "platform/db/value.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoRegras.h"

extern const char* const MSG_AgenteForaDaRegiao;
extern const char* const MSG_AgenteForaDaRegiaoUsuario;
extern const char* const MSG_AgenteSemRegiao;
extern const char* const MSG_AgenteForaDaEquipe;
extern const char* const MSG_AgenteInativo;
extern const char* const MSG_CategoriaNaoLocalizada;
extern const char* const MSG_TabelaBloqueada;
extern const char* const MSG_TabelaNaoPertence;
extern const char* const MSG_CondicaoNaoAutorizada;
extern const char* const MSG_CondicaoSemParcelas;
extern const char* const MSG_CondicaoForaDaTabela;
extern const char* const MSG_EspecieNaoPermitida;
extern const char* const MSG_EspecieNaoAutorizadaCliente;
extern const char* const MSG_EspecieNaoDoRepresentante;
extern const char* const MSG_EspeciesClienteForaDaCondicao;
extern const char* const MSG_EspeciesRepresentanteForaDaCondicao;

// --- agent and team -------------------------------------------------------------------------------

// The agent in the header must be tied to the header's region (or to any region) the user may
// work in (region mode), or to the user's teams and the header's team (sales-team mode).
TRecusaRegra ValidaAgente(const ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros);

// The agent's code, trade name and order form into the header (emptied for no agent); in
// sales-team mode with no team, the agent's single team among the user's. True when the agent
// entity exists (Agente_OK); `EquipeDefinida` tells that the team exit must run.
struct TAgente {
  bool Encontrado = false;
  bool EquipeDefinida = false;
  nexor::db::Value IdEntidade;
};
TAgente CarregaAgente(ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros);
TRecusaRegra ValidaAgenteAtivo(const TAgente& Agente);

// The team's id and description from the user's teams, both empty for an unknown team.
void CarregaEquipe(ICabecalhoPedido& Cabecalho);

// --- category ---------------------------------------------------------------------------------------

struct TCategoria {
  bool Valida = false;          // Categoria_OK
  bool ExigeDevolucao = false;  // FATURAMENTO_PRODUTO_FALTA = 1: the return invoice is mandatory
};
// The description of an active category and whether the category belongs to the agent or the
// customer by FILTRO_CATEGORIA_PEDIDO. A category that needs no return invoice clears it.
TCategoria ValidaCategoria(ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros);

// --- price table --------------------------------------------------------------------------------------

struct TTabela {
  bool ExibeQtdeNegociadaMix = false;
  bool QtdeNegociadaPorItem = false;
  bool VariacaoUnidade = false;
  // The table's currency index (companies of country "5860"); 0 without one.
  double CodigoIndice = 0;
};
// Not blocked, the customer's or (for a customer without tables) the agent's; its price type and
// negotiated quantity columns, description and currency index into the header.
TRecusaRegra ValidaTabelaPreco(ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros, TTabela& Tabela);

// The table's currency index for companies of country "5860"; 0 otherwise or without one.
double IndiceDolar(const ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros);

// The price-table list: the customer's tables when it has any, else the agent's ("L": description
// and number; anything else: every column the item form reads).
struct TSqlTabelaPreco {
  std::string Sql;
  TParametrosConsulta Parametros;
};
TSqlTabelaPreco alimentaSqlTabelaPreco(const ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros,
                                       const std::string& pTipo);

// --- payment condition ------------------------------------------------------------------------------

// Whether the condition exit checks at all: a code that exists, or one that does not and is not "0".
bool CondicaoVerificavel(const nexor::db::Value& Codigo);
// Description and key into the header; allowed for the customer, with instalments, valid for the
// price table.
TRecusaRegra ValidaCondicaoPagamento(ICabecalhoPedido& Cabecalho);
double QuantidadeItensPedido(const nexor::db::Value& seqPedido);

// --- charging species ----------------------------------------------------------------------------------

// Allowed for the payment condition (description, type and minimum instalment into the header), and
// the customer's own (when it has species) or the agent's.
TRecusaRegra ValidaEspecieCobranca(ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros,
                                   int especie_pagamento_cliente);
// The species lookup's list, run by itself first: empty refuses.
TSqlTabelaPreco ListaEspecies(const ICabecalhoPedido& Cabecalho, int especie_pagamento_cliente);
TRecusaRegra ValidaListaEspecies(const ICabecalhoPedido& Cabecalho, int especie_pagamento_cliente);

// --- discounts ------------------------------------------------------------------------------------------

// What the discounts page shows and the limits the header save enforces.
struct TDescontos {
  bool PaginaVisivel = false;
  bool PromocionalVisivel = false, PromocionalHabilitado = false, SuframaVisivel = false;
  bool FinanceiroVisivel = false, FinanceiroHabilitado = false;
  bool EspecialVisivel = false, EspecialHabilitado = false;
  double promocional_ate = 0, especial_ate = 0, financeiro_ate = 0;
};
// Reads the agent's and the customer's switches and the discount package's values and limits, and
// writes the values into the header (never on an invoiced order).
TDescontos Visualiza_Descontos(ICabecalhoPedido& Cabecalho);

// --- maximum unit price ------------------------------------------------------------------------------------

// Half to even at Decimais places, on the decimal value the figure stands for.
double ArredondaDecimal(double Valor, int Decimais);

struct TPrecoMaximo {
  bool Aceito = true;
  std::optional<std::string> Mensagem;  // the warning to show, if any
};
// An item's unit price against the table's maximum (or the released price): above it, refused, or
// accepted with a warning when the category needs approval under billing method "METODO_O".
TPrecoMaximo ValidaPrecoMaximo(double ValorUnitario, double PrecoLiberado, double PrecoMaximo, bool necessitaAprovacao,
                               const std::string& CalculoFaturamento, bool CampanhaFifo);
