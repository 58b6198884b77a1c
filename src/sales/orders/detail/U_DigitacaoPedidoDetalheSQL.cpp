#include "sales/orders/detail/U_DigitacaoPedidoDetalheSQL.h"

// :CODIGO_CLIENTE. The customer's main address (an order without a delivery place of its own).
const char* const SQL_LocalEntrega =
    "SELECT /*PRG# 0263*/ C.CODIGO_CLIENTE, C.BAIRRO, C.CIDADE, C.CEP, C.UF FROM NEXOR_FIN.CLIENTE C\n"
    "WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE";

// :p_codigo_cliente.
const char* const SQL_UfCliente = "Select c.uf from nexor_fin.cliente c where c.codigo_cliente = :p_codigo_cliente";

// :codigo_empresa.
const char* const SQL_ParametrosDetalhe =
    "SELECT /*PRG# 0263*/ FILTRO_CATEGORIA_PEDIDO, FILTRO_DIGITACAO_PEDIDO, COTA_ESTOQUE_SEGMENTAR\n"
    "FROM NEXOR_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :codigo_empresa";

// :CLIENTE, :SEQUENCIAL_CONDICAO_PAGAMENTO.
const char* const SQL_EspecieCobrancaClientePermitida =
    "SELECT /*PRG#270*/ E.ID_ESPECIE_COBRANCA, E.DESCRICAO FROM NEXOR_FIN.ESPECIE_COBRANCA E , "
    "NEXOR_FIN.ESPECIE_COBRANCA_CLIENTE EC WHERE EC.ID_ESPECIE_COBRANCA = E.ID_ESPECIE_COBRANCA AND EC.CODIGO_CLIENTE "
    "= :CLIENTE AND NEXOR_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(E.ID_ESPECIE_COBRANCA, "
    ":SEQUENCIAL_CONDICAO_PAGAMENTO) = 1";

// :CLIENTE.
const char* const SQL_EspecieCobrancaCliente =
    "SELECT * FROM NEXOR_FIN.ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE = :CLIENTE";

// :ID_ESPECIE_COBRANCA, :REPRESENTANTE.
const char* const SQL_EspecieCobrancaRepresAutorizada =
    "SELECT /*PRG# 0263*/ 1 FROM NEXOR_FIN.ESPECIE_COBRANCA_REPRES WHERE ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA "
    "AND CODIGO_REPRESENTANTE = :REPRESENTANTE";

// :ID_ESPECIE_COBRANCA, :CLIENTE.
const char* const SQL_EspecieCobrancaClienteAutorizada =
    "SELECT /*PRG# 0263*/ 1 FROM NEXOR_FIN.ESPECIE_COBRANCA_CLIENTE WHERE ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA "
    "AND CODIGO_CLIENTE = :CLIENTE";

// :SEQUENCIAL_PEDIDO.
const char* const SQL_ItensExpedidosSemQuantidade =
    "SELECT COUNT(*)QTD_ITEM_EXPEDIDO FROM NEXOR_VEN.ITEM_PEDIDO WHERE EXPEDIDO = 1 AND QUANTIDADE_EXPEDIDO = 0 AND "
    "SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO";

// :ID_ESPECIE_COBRANCA, :REPRESENTANTE.
const char* const SQL_PedidoMinimo =
    "SELECT /*PRG# 0263*/ * FROM NEXOR_FIN.ESPECIE_COBRANCA_REPRES WHERE ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA "
    "AND "
    "CODIGO_REPRESENTANTE = :REPRESENTANTE";

// :SEQUENCIAL_PEDIDO. Run only outside any transaction (its COMMIT would commit whatever is open).
const char* const SQL_ExcluirPedido =
    "BEGIN DELETE FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO; COMMIT; END;";

const char* const SQL_PermissaoHabilitaPedido =
    " SELECT f.libera_pedido_sem_sintegra, f.username FROM nexor_rh.funcionario f WHERE username = trim(user) ";

// :CODIGO_CLIENTE, :HISTORICO.
const char* const SQL_RegistraOcorrenciaCliente =
    "INSERT INTO NEXOR_FIN.OCORRENCIA_CLIENTE ( SEQUENCIAL_OCORRENCIA_CLIENTE, CODIGO_CLIENTE, DATA, TIPO_CONSULTA, "
    "TIPO_OCORRENCIA, HISTORICO, DATA_CRIACAO, USUARIO) VALUES ( NEXOR_FIN.SQ_OCORRENCIA_CLIENTE.NEXTVAL, "
    ":CODIGO_CLIENTE, SYSDATE, 'O', 0, :HISTORICO, SYSDATE, USER)";

// :sequencial_pedido.
const char* const SQL_OrdemTransferencia =
    " select 1 existe from nexor_pcp.ordem_transferencia o where o.transf_sequencial_pedido = :sequencial_pedido";

const char* const SQL_PermiteLiberarPrecoVenda =
    "SELECT NVL(PERMITE_LIBERAR_PRECO_VENDA,0) PERMITE_LIBERAR_PRECO_VENDA FROM NEXOR_RH.FUNCIONARIO WHERE USERNAME = "
    "USER";

const char* const SQL_RepresentanteConectado =
    "SELECT e.codigo_entidade, r.codigo_representante, r.tipo_agente, e.fantasia, r.venda_padrao FROM "
    "nexor_fin.representante r ,nexor_ven.entidade e ,nexor_rh.funcionario f WHERE r.id_entidade = e.id_entidade AND "
    "e.id_entidade = f.id_entidade AND f.username = USER";
