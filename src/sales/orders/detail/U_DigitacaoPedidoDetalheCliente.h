#pragma once
// The customer of the order header: its region and agents, the agent-customer link, the terms it
// proposes (category, price table, payment condition, charging species), its postal data and its
// entity. Each rule reads and writes the header and returns the refusal to show, or none.

#include <optional>
#include <string>

#include "platform/db/value.h"
#include "sales/U_VendasTextos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoRegras.h"

extern const char* const MSG_ClienteSemRegiao;
extern const char* const MSG_ClienteSemRepresentante;
extern const char* const MSG_ClienteNaoEDoRepresentante;
extern const char* const MSG_ClienteForaDaRegiao;
extern const char* const MSG_ClienteInativo;
extern const char* const MSG_InformeCliente;

// The customer's data from Q_Cliente into the header: CODIGO_CLIENTE, NOME_CLIENTE; returns the
// customer's state (vUf_Cliente) and, when found, how many commercial sections it has.
struct TDadosCliente {
  bool Encontrado = false;
  std::string Uf;
  int Secoes = 0;
  std::string TipoLimitePedido;
  int ExigePedidoCompraXml = 0;
};
TDadosCliente CarregaCliente(ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros);

// The customer typed must exist: an unknown code is said as such, before any rule that would
// read its missing data as some other fault.
TRecusaRegra ValidaClienteCadastrado(ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros);

// The customer's sales region and its name into the header; refuses a customer without one.
TRecusaRegra DefineRegiaoCliente(ICabecalhoPedido& Cabecalho);

// The customer's agents in the header's region, within the user's regions unless the user sees
// them all. Refuses a customer without any; gives the agent's entity code when there is one only.
TRecusaRegra AgentesDoCliente(const ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros,
                              nexor::db::Value& AgenteUnico);

// The header's agent and customer must be linked: in region mode within the header's region when
// the customer is the one the field held on entering (MesmoCliente), else within any of the
// agent's regions.
TRecusaRegra ValidaVinculoClienteAgente(const ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros,
                                        bool MesmoCliente);

// The default category by FILTRO_CATEGORIA_PEDIDO: taken when the list has exactly one category or
// its first is marked default, and the order is new or has none yet. True when one was taken (the
// category exit then runs).
bool AplicaCategoriaPadrao(ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros);

// The default price table of a customer without commercial sections: its own tables (the default
// first) or, without any, the agent's single table.
struct TTabelaPadrao {
  bool Definida = false;
  // Whether the price-table field stays open for another choice.
  bool Habilitada = true;
  bool ExibeQtdeNegociadaMix = false;  // type "P" and variation 1
  bool QtdeNegociadaPorItem = false;   // type "I" and variation 1
  bool VariacaoUnidade = false;        // variation > 0: the grid's "Nº Itens" and "Preço Mínimo"
};
TTabelaPadrao AplicaTabelaPadrao(ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros);

// The default payment condition among those of the customer's situation valid for the header's
// table: the only one (the field is then locked and validated), or the situation's main one.
struct TCondicaoPadrao {
  bool Definida = false;
  bool Unica = false;
};
TCondicaoPadrao AplicaCondicaoPadrao(ICabecalhoPedido& Cabecalho);

// "Não há", or the minimum instalment as ",0.00" when the species checks it.
std::string DescricaoValorMinimoParcela(const nexor::db::Value& ValidaMinimo, const nexor::db::Value& ValorMinimo);

// The species the exit proposes before its list: the customer's only own species, else (without
// the default-species search) the agent's only species. NULL when neither has exactly one.
nexor::db::Value EspecieUnicaProposta(const ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros);

// The customer's species allowed for the header's condition: the only one, or the only default,
// or else the agent's only species, written into the header.
struct TEspeciesCliente {
  int Quantidade = 0;  // especie_pagamento_cliente
  int Padroes = 0;     // especie_pagamento_cliente_padrao
  bool Definida = false;
  bool Unica = false;  // the only species of the customer: locked and validated
};
TEspeciesCliente AplicaEspeciesCliente(ICabecalhoPedido& Cabecalho);

// The postal data of the customer's entity and of the customer itself.
TRecusaRegra ValidaCepCliente(const ICabecalhoPedido& Cabecalho);
// The customer's entity must be active.
TRecusaRegra ValidaClienteAtivo(const ICabecalhoPedido& Cabecalho);

// --- default charging species ------------------------------------------------------------------

// The customer's default species for a payment condition: its own allowed species (the one marked
// default first), else the species of its latest invoiced order of that category and company, else
// the company's default (PadraoEmpresa, id_especie_cobranca_padrao of the sales parameters).
nexor::db::Value buscaEspecieCobrancaPadrao(const nexor::db::Value& CodigoEmpresa,
                                            const nexor::db::Value& CodigoCliente,
                                            const nexor::db::Value& CodigoCategoria,
                                            const nexor::db::Value& SequencialCondicaoPagamento,
                                            const nexor::db::Value& PadraoEmpresa);

// Where the company searches the species (busca_especie_cobranca_venda), the default species is
// written into the header with its description, type and minimum instalment: by the customer exit
// only for a customer without species of its own (ApenasSemEspeciesProprias), by the category exit
// always. False when nothing was written (the species field then keeps its state).
bool AplicaEspeciePadrao(ICabecalhoPedido& Cabecalho, const TParametrosCabecalho& Parametros,
                         const nexor::db::Value& PadraoEmpresa, bool ApenasSemEspeciesProprias);
