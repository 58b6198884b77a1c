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

// :sequencial_pedido. Completed around the columns of the history grid; a report without a
// re-delivery manifest yet, or without a reason, still shows.
const char* const SQL_HistoricoReentrega =
    "SELECT /*PRG# 0263*/ CPE.SEQUENCIAL_ROMANEIO_REENTREGA, B.ID_BOLETIM_OCORRENCIA_DEV,\n"
    " B.CODIGO_MOTIVO_DEVOLUCAO || ' - ' || M.DESCRICAO MOTIVO, B.OBSERVACAO, CPE.USUARIO, CPE.DATA\n"
    "FROM NEXOR_VEN.BOLETIM_OCORRENCIA_DEV B, NEXOR_VEN.MOTIVO_DEVOLUCAO_VENDA M, NEXOR_VEN.CONTROLE_PEDIDO_ENTREGAS "
    "CPE\n"
    "WHERE B.SEQUENCIAL_PEDIDO = :sequencial_pedido AND B.OPERACAO = 'R'\n"
    " AND M.CODIGO_MOTIVO_DEVOLUCAO(+) = B.CODIGO_MOTIVO_DEVOLUCAO\n"
    " AND CPE.SEQUENCIAL_PEDIDO(+) = B.SEQUENCIAL_PEDIDO\n"
    " AND CPE.ID_BOLETIM_OCORRENCIA_DEV(+) = B.ID_BOLETIM_OCORRENCIA_DEV\n"
    "ORDER BY CPE.DATA DESC, B.ID_BOLETIM_OCORRENCIA_DEV";

// :SEQUENCIAL_PEDIDO. Completed around the commission grid's columns; the total is signed by the
// operation (credits add, the rest subtract) and repeated on every row.
const char* const SQL_ItemComissao =
    "SELECT /*PRG# 0263*/ CCA.ID_CONTA_CORRENTE_AGENTE, CCA.DATA_CRIACAO, CCA.DATA_LANCAMENTO, EC.DESCRICAO ESPECIE,\n"
    " CCA.OPERACAO, CCA.DOCUMENTO, CCA.TITULO_LANCAMENTO, CCA.VALOR_BASE, CCA.ALIQUOTA_COMISSAO, CCA.VALOR_COMISSAO,\n"
    " SUM(DECODE(CCA.OPERACAO, 'C', 1, -1) * NVL(CCA.VALOR_COMISSAO, 0)) OVER () VALOR_COMISSAO_TOTAL\n"
    "FROM NEXOR_FIN.CONTA_CORRENTE_AGENTE CCA, NEXOR_FIN.ESPECIE_COMISSAO EC\n"
    "WHERE CCA.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND EC.ID_ESPECIE_COMISSAO(+) = CCA.ID_ESPECIE_COMISSAO\n"
    "ORDER BY CCA.DATA_CRIACAO, CCA.ID_CONTA_CORRENTE_AGENTE";

const char* const SQL_VisualizaFretePedido =
    " SELECT /*PRG#270*/ visualiza_frete_pedido FROM nexor_rh.funcionario WHERE username = USER ";

// :CODIGO_EMPRESA. Completed around the two columns the credit request button reads.
const char* const SQL_ValidaBotaoSolicitaCredito =
    "SELECT /*PRG# 0263*/ P.ATIVAR_CONTROLE_ANALI_CREDITO, AC.SOLICITAR_CREDITO\n"
    "FROM NEXOR_VEN.PARAMETROS P, NEXOR_VEN.PERMISSAO_ANALISE_CREDITO AC\n"
    "WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND AC.CODIGO_EMPRESA(+) = P.CODIGO_EMPRESA AND AC.USUARIO(+) = USER";

// :sequencial_categoria_pedido.
const char* const SQL_NumeracaoReservada =
    "select nvl(UTILIZA_NUMERACAO_NF_RESERVADA,0) UTILIZA_NUMERACAO_NF_RESERVADA from nexor_ven.categoria_pedido p "
    "where sequencial_categoria_pedido = :sequencial_categoria_pedido";

// :codigo_representante (0: any agent). Completed around the fragment: the teams of the agent that
// the connected user works with, each row with how many there are.
const char* const SQL_EquipeVendaAgente =
    "SELECT /*PRG# 0263*/ T.ID_EQUIPE_VENDA, T.CODIGO_EQUIPE_VENDA, COUNT(*) OVER () QTDE FROM (\n"
    "SELECT distinct eqp.id_equipe_venda, eqp.codigo_equipe_venda\n"
    "FROM nexor_ven.equipe_venda_membro m, nexor_ven.equipe_venda_usuario u, nexor_ven.equipe_venda eqp\n"
    "WHERE m.id_equipe_venda = eqp.id_equipe_venda AND u.id_equipe_venda = eqp.id_equipe_venda\n"
    " AND (m.codigo_representante = :codigo_representante OR :codigo_representante = 0) AND u.username = USER) T";

// :sequencial_pedido. The order's close state and manifest as stored.
const char* const SQL_PedidoRomaneio =
    "select fechado, sequencial_romaneio   from nexor_Ven.pedido  where sequencial_pedido = :sequencial_pedido";
