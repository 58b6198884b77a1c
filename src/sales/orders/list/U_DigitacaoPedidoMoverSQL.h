#pragma once
// The statements of the move order dialog.

// The companies the session may use except the order's own (:CODIGO_EMPRESA_ORIGEM), shown as
// "(01) Name", by that text.
extern const char* const SQL_EmpresaDestino;
// Moves the order (:SEQUENCIAL_PEDIDO_ORIGEM) to the company (:CODIGO_EMPRESA_DESTINO) and commits.
extern const char* const SQL_MoverPedidoEmpresa;
