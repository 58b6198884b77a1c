#pragma once
// The statements of the credit-limit change requests (the list and its record editor).

// The requests of a customer (:codigo_cliente, 0 = all) made in a period (:DATA_INICIO,
// :DATA_FINAL, whole days), with their customer's documents and names, oldest first.
extern const char* const SQL_Solicitacoes;
// The list's update object: insert, update of the reason and amount, delete (by :OLD_ID_...).
extern const char* const SQL_InsereSolicitacao;
extern const char* const SQL_AlteraSolicitacao;
extern const char* const SQL_ExcluiSolicitacao;
// The stored situation of one request (:ID_LIMITE_SOLICITACAO).
extern const char* const SQL_SituacaoSolicitacao;
// The credit-analysis switch of the company (:CODIGO_EMPRESA) and the user's right (:USER).
extern const char* const SQL_ValidaUsuarioCredito;
// The customer lookup of both forms.
extern const char* const SQL_PesquisaClienteLimite;
// One customer's documents and names (:CODIGO_CLIENTE).
extern const char* const SQL_ClienteSolicitacao;
// The customer's credit situation (:CODIGO_CLIENTE; :SEQUENCIAL_CATEGORIA_PEDIDO, never set, gives
// no tolerance).
extern const char* const SQL_Situacao_Cliente;
