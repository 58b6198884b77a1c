#pragma once
// The statements of the order detail's header fields: customer, agent and terms, commercial
// section, port, remittance customer and return invoice. Every value the user types is bound.

#include <string>

// --- customer ---------------------------------------------------------------------------------
extern const char* const SQL_Q_Cliente;
extern const char* const SQL_Entidade;
extern const char* const SQL_RegiaoCliente;
extern const char* const SQL_AgentesCliente;
extern const char* const SQL_VinculoClienteRepresentante;
extern const char* const SQL_VinculoClienteRepresentanteRegiao;
extern const char* const SQL_VinculoClienteRepresentanteRegioes;
extern const char* const SQL_CategoriasRepresentante;
extern const char* const SQL_CategoriasCliente;
// Modes 2 and 3: the agent's and the customer's, the agent's first (2) or the customer's (3).
std::string SQL_CategoriasAmbos(bool ClientePrimeiro);
extern const char* const SQL_TabelasCliente;
extern const char* const SQL_TabelasRepresentante;
extern const char* const SQL_CondicoesCliente;
extern const char* const SQL_CondicoesClientePrincipal;
extern const char* const SQL_EspeciesProprias;
extern const char* const SQL_EspeciesRepresentante;
extern const char* const SQL_EspeciesClientePermitidas;
extern const char* const SQL_EspeciesRepresentanteDetalhe;
extern const char* const SQL_CepEntidadeCliente;
extern const char* const SQL_CepCliente;
extern const char* const SQL_EntidadeCliente;
extern const char* const SQL_LocaisEntrega;

// --- agent, team, category, price table, payment condition, charging species -------------------
extern const char* const SQL_RepresentanteRegiao;
extern const char* const SQL_RepresentanteEquipe;
extern const char* const SQL_Representante;
extern const char* const SQL_EquipeUnicaRepresentante;
extern const char* const SQL_EquipeVendaUsuario;
extern const char* const SQL_DescricaoCategoria;
extern const char* const SQL_ValidaCategoria;
extern const char* const SQL_Categoria;
extern const char* const SQL_TabelaBloqueada;
extern const char* const SQL_TabelaPertence;
extern const char* const SQL_DescricaoTabela;
extern const char* const SQL_IndiceTabela;
extern const char* const SQL_CondicaoPagamento;
extern const char* const SQL_CondicaoAutorizada;
extern const char* const SQL_CondicaoParcelas;
extern const char* const SQL_CondicaoTabela;
extern const char* const SQL_EspecieCondicao;
extern const char* const SQL_EspecieDoCliente;
extern const char* const SQL_EspecieDoRepresentante;
extern const char* const SQL_Descontos;
extern const char* const SQL_QuantidadeItensPedido;
extern const char* const SQL_VerificaTabelaPrecoCliente;
extern const char* const SQL_TabelasPrecoRepresentanteLista;
extern const char* const SQL_TabelasPrecoRepresentanteCompleta;

// --- commercial section, port, remittance customer, return invoice, customer order number ----------
extern const char* const SQL_SecaoCliente;
extern const char* const SQL_DescricaoPorto;
extern const char* const SQL_ClienteRemessa;
extern const char* const SQL_NotaDevolucao;
extern const char* const SQL_NotaPedidoOrigemNaoAutorizada;
extern const char* const SQL_AtualizaPedidoCliente;

// --- lookups ------------------------------------------------------------------------------------
extern const char* const SQL_PesquisaEquipeUsuario;
extern const char* const SQL_PesquisaCategoria;
extern const char* const SQL_PesquisaCondicao;
extern const char* const SQL_PesquisaEspecieCliente;
extern const char* const SQL_PesquisaEspecieRepresentante;
extern const char* const SQL_PesquisaSecao;
extern const char* const SQL_PesquisaPorto;
extern const char* const SQL_PesquisaClienteRemessa;
extern const char* const SQL_PesquisaNotaDevolucao;
extern const char* const SQL_PesquisaLocalEntrega;

// The default charging species and the species' own row.
extern const char* const SQL_EspecieUltimoPedidoFaturado;
extern const char* const SQL_EspecieCobranca;
