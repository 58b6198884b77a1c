#pragma once
// The statements of the order detail's credit panel and limit checks.

#include <string>

// The customer's figures computed at each opening (:CODIGO_CLIENTE, :data_entrega,
// :sequencial_condicao_pagamento, :codigo_empresa, :sequencial_categoria_pedido).
const std::string& SQL_CreditoCliente();
// The same figures from the customer's latest replicated history row; also :sequencial_pedido,
// the order being viewed.
const std::string& SQL_CreditoClienteRPL();
// The other orders of the issue day, of the customer or of its network (:P_CODIGO_CLIENTE,
// :P_SEQUENCIAL_PEDIDO, :P_DATA_EMISSAO, :LIMITE_REDE).
const std::string& SQL_PedidosDia();
// Refreshes the customer's replicated history (:P_CODIGO_CLIENTE, :P_ATUALIZOU in and out,
// :P_EMPRESA_LOCAL).
extern const char* const SQL_AtualizaHistCreditoCliente;
// The outside credit supplier's logo (:codigo_cliente).
extern const char* const SQL_LogoAnaliseCredito;
