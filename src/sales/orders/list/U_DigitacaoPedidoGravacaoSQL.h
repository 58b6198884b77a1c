#pragma once
// The statements of the order header's save rules. Every value of the order reaches them bound.

#include <string>

// The sales parameters, the user's rights and the setting the save rules read (:codigo_empresa,
// the order's company).
extern const char* const SQL_ParametrosGravacao;
// The order's items with their product's ICMS group and whether the group has a rule for the
// destination and the category (:SEQUENCIAL_PEDIDO, :CODIGO_REGIAO_UF, :SEQUENCIAL_CATEGORIA_PEDIDO).
extern const char* const SQL_ItensSemGrupoIcms;
// The order's reserved invoice number: the order's own row out, a number another order holds, the
// order's row in.
extern const char* const SQL_ExcluiReservaPedido;
extern const char* const SQL_ReservaOutroPedido;
extern const char* const SQL_InsereReservaPedido;
// The region as the user may use it (:SEQUENCIAL_REGIAO_VENDA): anyone, or only the user's.
extern const char* const SQL_RegiaoExiste;
extern const char* const SQL_RegiaoDoUsuario;
// The user's team by its code (:CODIGO_EQUIPE_VENDA), and the agent's membership in it
// (:CODIGO_ENTIDADE_REPRESENTANTE).
extern const char* const SQL_EquipeDoUsuario;
extern const char* const SQL_AgenteDaEquipe;
// An active link of the customer to the agent (:CODIGO_CLIENTE, :CODIGO_REPRESENTANTE).
extern const char* const SQL_ClienteDoRepresentante;
// The price table of a number (:NUMERO_TABELA), the order's company's first (:CODIGO_EMPRESA);
// the decentralised form keeps to the company.
extern const char* const SQL_TabelaDoNumero;
extern const char* const SQL_TabelaDoNumeroEmpresa;
// The situation of the table's latest occurrence (:SEQUENCIAL_TABELA_PRECO).
extern const char* const SQL_UltimaOcorrenciaTabela;
// The table among the agent's or the customer's (:SEQUENCIAL_TABELA_PRECO, :CODIGO_REPRESENTANTE,
// :CODIGO_CLIENTE).
extern const char* const SQL_TabelaDoAgenteOuCliente;
// The condition for the customer's situation with instalments (:SEQUENCIAL_CONDICAO_PAGAMENTO,
// :CODIGO_CLIENTE, :CODIGO_EMPRESA), and its instalments.
extern const char* const SQL_CondicaoDaSituacao;
extern const char* const SQL_ParcelasCondicao;
// The condition accepted by a table of the number (:NUMERO_TABELA, :SEQUENCIAL_CONDICAO_PAGAMENTO);
// the decentralised form keeps to the company (:CODIGO_EMPRESA).
const std::string& SQL_CondicaoDaTabela();
const std::string& SQL_CondicaoDaTabelaEmpresa();
// The species of the customer or of the agent allowed for the condition (:ID_ESPECIE_COBRANCA,
// :SEQUENCIAL_CONDICAO_PAGAMENTO, :CODIGO_CLIENTE or :CODIGO_REPRESENTANTE).
extern const char* const SQL_EspecieClienteCondicao;
extern const char* const SQL_EspecieRepresentanteCondicao;
// The species a region restricts to (:SEQUENCIAL_REGIAO_VENDA).
extern const char* const SQL_EspeciesDaRegiao;
// The agent serving the region (:CODIGO_ENTIDADE_REPRESENTANTE, :SEQUENCIAL_REGIAO_VENDA); the
// region linked to the user; both at once.
extern const char* const SQL_AgenteDaRegiao;
extern const char* const SQL_RegiaoDoUsuarioSemBrancos;
extern const char* const SQL_AgenteERegiaoDoUsuario;
// The category's permission for the agent, the customer or either (by FILTRO_CATEGORIA_PEDIDO 0 to
// 3) and for the order's company (:SEQUENCIAL_CATEGORIA_PEDIDO, :CODIGO_REPRESENTANTE,
// :CODIGO_CLIENTE, :CODIGO_EMPRESA); its RETORNO_BENEF_TERCEIRO.
std::string SQL_CategoriaPermitida(int Filtro);
// The customer's entity linked to the agent (:CODIGO_ENTIDADE_CLIENTE, :CODIGO_REPRESENTANTE).
extern const char* const SQL_EntidadeClienteDoAgente;
// A warehouse of the third party (:ID_ENTIDADE_RELACIONADA).
extern const char* const SQL_AlmoxarifadoTerceiro;
// The columns of a category the save rules read (:SEQUENCIAL_CATEGORIA_PEDIDO).
extern const char* const SQL_CategoriaGravacao;
// The customer's commercial sections (:CODIGO_CLIENTE).
extern const char* const SQL_SecoesCliente;
// The customer's SUFRAMA validity when it lies before today (:CODIGO_CLIENTE).
extern const char* const SQL_SuframaVencido;
// The order's distribution rows still to invoice (:SEQUENCIAL_PEDIDO).
extern const char* const SQL_DistribuicaoAgrupada;
// The stored order invoiced with a transmitted invoice (:SEQUENCIAL_PEDIDO).
extern const char* const SQL_PedidoFaturadoTransmitido;
// The port (:SEQUENCIAL_PORTO).
extern const char* const SQL_PortoExiste;
// The customer's registry data (:CODIGO_CLIENTE).
extern const char* const SQL_ClienteRegistro;
// The first commercial agreement of the order (:CODIGO_EMPRESA, :CODIGO_CLIENTE,
// :CODIGO_REPRESENTANTE, :ID_ESPECIE_COBRANCA, :SEQUENCIAL_CONDICAO_PAGAMENTO, :ID_SECAO_COMERCIAL).
const std::string& SQL_AcordoComercial();
// The network-distribution rows of the order's items (:SEQUENCIAL_PEDIDO).
extern const char* const SQL_ExcluiDistribuicaoRede;
// The entity of an agent (:CODIGO_REPRESENTANTE).
extern const char* const SQL_EntidadeRepresentante;
// The next due date the financial package accepts (:codigo_empresa, :data).
extern const char* const SQL_VencimentoProrrogado;
