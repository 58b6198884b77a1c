#pragma once
// The statements of the sales order list, as the database receives them. The order query is built
// here once: the list runs it and the print dialog reuses the same text.

#include <string>

#include "platform/db/query.h"

// The sales orders of one company: the orders without a sales team (region mode) united with those
// of the user's teams, each with its figures, its status texts and the list's totals. Parameters
// DATA, DATA_FINAL (dates), TIPO_DATA, REGIAO_VENDA, CODIGO_EQUIPE_VENDA, CODIGO_EMPRESA,
// SOMENTE_AGUARDANDO_LIBERACAO, CONSULTA and the word filter's VALOR_PESQUISA, once the search has
// filled the placeholders "/*FILTRO_DATA*/", "/*FILTRO_PEDIDO*/", "/*FILTRO_ROMANEIO*/" (inside
// both branches; the first two also in each branch's pass over the items, where only the order
// table PEDIDO is in scope), "/*FILTRO*/" and "/*FILTRO_SITUACAO*/" (outer level). Newest order
// number first, by text.
const std::string& SQL_MainTable();
// The types of the order query's columns that the engine cannot tell: the echoed dates and the
// computed figures.
void DefineTiposMainTable(nexor::db::Query& Query);

// The items of the orders of IN-list key 2 once "/*FILTRO*/" is filled; parameter CODIGO_EMPRESA.
extern const char* const SQL_ItemPedido;
// What "/*FILTRO*/" of the item query becomes.
extern const char* const SQL_FiltroItensClausulaIn;

// The companies the user may work in with their sales parameters, by name.
extern const char* const SQL_EmpresaPedido;
// The company's sales parameters (:codigo_empresa).
extern const char* const SQL_ParametrosPedido;
// The user's permission row (:USUARIO).
extern const char* const SQL_VerificaPermissao;
// Whether the session user may release prices.
extern const char* const SQL_FuncionarioPedido;
// The seven observation texts of an order (:SEQUENCIAL_PEDIDO); one blank row for an order not yet
// stored.
extern const char* const SQL_Observacoes;
extern const char* const SQL_ModificaObservacoes;
// Numbering control and billing method of the configuration row.
extern const char* const SQL_ConfigNexor;

// The header record's update statements.
extern const char* const SQL_InsertPedido;
extern const char* const SQL_ModifyPedido;
extern const char* const SQL_DeletePedido;

// The company's own order sequence (:codigo_empresa); NULL for the shared one.
extern const char* const SQL_SequenciaPedido;
// A new order's numbering-control row (:id_ocorrencia_pedido, :sequencial_pedido,
// :codigo_empresa).
extern const char* const SQL_InsereOcorrenciaPedido;
// The user's older open orders with the days left before the automatic cancellation, nearest
// first (:codigo_empresa).
extern const char* const SQL_PedidosPendentes;
// Whether the user has older open orders to be delivered after today (:codigo_empresa).
extern const char* const SQL_PedidosEntregaFutura;
// Deletes the order's reserved invoice number (:sequencial_pedido).
extern const char* const SQL_ExcluiNumeroReservado;

// The team of the typed code, when the user belongs to it (:CODIGO_EQUIPE_VENDA).
extern const char* const SQL_EquipeUsuario;
// The region, when it is one of the user's (:SEQUENCIAL_REGIAO_VENDA).
extern const char* const SQL_RegiaoUsuario;
// Lookups of the filter bar.
extern const char* const SQL_PesquisaClienteFantasia;
extern const char* const SQL_PesquisaClienteRazao;
extern const char* const SQL_PesquisaEquipeVenda;
extern const char* const SQL_PesquisaRegiaoTodas;
extern const char* const SQL_PesquisaRegiaoUsuario;

// Actions: the re-invoicing bulletin of an order, its invoices not cancelled, its route-planner row
// (:sequencial_pedido; the last also :codigo_empresa).
extern const char* const SQL_BoletimPedido;
extern const char* const SQL_NotasPedido;
extern const char* const SQL_RoteirizadorPedido;
