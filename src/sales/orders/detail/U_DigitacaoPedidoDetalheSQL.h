/*
 * Declares the statement texts of the order detail that U_DigitacaoPedidoDetalheSQL.cpp defines;
 * callers set the named parameters before opening them. Several statements filter by the connected
 * database USER, so their rows depend on who is logged in.
 */
#pragma once
// The statements of the order detail's lifecycle.

extern const char* const SQL_LocalEntrega;
extern const char* const SQL_UfCliente;
extern const char* const SQL_ParametrosDetalhe;
extern const char* const SQL_EspecieCobrancaClientePermitida;
extern const char* const SQL_EspecieCobrancaCliente;
extern const char* const SQL_EspecieCobrancaRepresAutorizada;
extern const char* const SQL_EspecieCobrancaClienteAutorizada;
extern const char* const SQL_ItensExpedidosSemQuantidade;
extern const char* const SQL_PedidoMinimo;
extern const char* const SQL_ExcluirPedido;
extern const char* const SQL_PermissaoHabilitaPedido;
extern const char* const SQL_RegistraOcorrenciaCliente;
extern const char* const SQL_OrdemTransferencia;
extern const char* const SQL_PermiteLiberarPrecoVenda;
extern const char* const SQL_RepresentanteConectado;
extern const char* const SQL_HistoricoReentrega;
extern const char* const SQL_ItemComissao;
extern const char* const SQL_VisualizaFretePedido;
extern const char* const SQL_ValidaBotaoSolicitaCredito;
extern const char* const SQL_NumeracaoReservada;
extern const char* const SQL_EquipeVendaAgente;
// Reads FECHADO and SEQUENCIAL_ROMANEIO from the database, not from the form's unsaved edits.
extern const char* const SQL_PedidoRomaneio;
