#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoGravacaoSQL.h"

// :SEQUENCIAL_ITEM_PEDIDO.
const char* const SQL_VerificaExpedicao =
    "SELECT /*PRG#270*/ 1 FROM NEXOR_VEN.ITEM_PEDIDO_LOTE IL WHERE IL.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO";

// :codigo_representante, :codigo_produto. Completed around the quoted head.
const char* const SQL_LinhaRepresentanteItem =
    " select /*PRG#270*/ l.* from nexor_ven.produto p, nexor_ven.linha_representante l "
    "where l.sequencial_linha = p.sequencial_linha and l.codigo_representante = :codigo_representante "
    "and p.codigo_produto = :codigo_produto";

// :cod. Completed around the quoted columns.
const char* const SQL_ProdutoItem =
    "SELECT /*PRG#270*/ P.sequencial_produto SEQUENCIAL, P.PESO_LIQUIDO , M.TIPO_MATERIAL FROM NEXOR_VEN.PRODUTO P, "
    "NEXOR_MAT.MATERIAL M WHERE M.CODIGO_MATERIAL (+) = P.CODIGO_MATERIAL AND P.CODIGO_PRODUTO = :cod";

// :sequencial_tabela_preco, :sequencial_produto, :quantidade.
const char* const SQL_CALCULA_FATOR =
    "select /*PRG#270*/ nexor_ven.pkg_item_preco.calcula_fator(:sequencial_tabela_preco, :sequencial_produto, "
    ":quantidade) quantidade_fator from dual";

// :codigo_representante. Completed: the agent's commission type.
const char* const SQL_TipoComissao =
    "select /*PRG#270*/ t.composicao from nexor_fin.tipo_comissao t, nexor_fin.representante r "
    "where t.id_tipo_comissao = r.id_tipo_comissao and r.codigo_representante = :codigo_representante";

// :SEQUENCIAL_TABELA_PRECO, :SEQUENCIAL_PRODUTO, :SEQUENCIAL_LINHA, :SEQUENCIAL_CONDICAO_PAGAMENTO,
// :CODIGO_CLIENTE, :SEQUENCIAL_REGIAO_VENDA.
const char* const SQL_ValorUnitarioTabela =
    "SELECT /*PRG#270*/ NEXOR_VEN.PKG_TABELA_PRECO.valor_unitario_tabela(:SEQUENCIAL_TABELA_PRECO, "
    ":SEQUENCIAL_PRODUTO, :SEQUENCIAL_LINHA, :SEQUENCIAL_CONDICAO_PAGAMENTO, :CODIGO_CLIENTE, "
    ":SEQUENCIAL_REGIAO_VENDA) valor_tabela FROM DUAL";

// :codigo_cliente. How the customer's order limit counts: "D" per day, else per order.
const char* const SQL_ClienteTipoLimite =
    "SELECT TIPO_LIMITE_PEDIDO FROM NEXOR_FIN.CLIENTE WHERE CODIGO_CLIENTE = :codigo_cliente";

// :sequencial_categoria_pedido.
const char* const SQL_CategoriaAprovacao =
    "SELECT NECESSITA_APROVACAO FROM NEXOR_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = "
    ":sequencial_categoria_pedido";

// :sequencial_produto, :sequencial_tabela_preco. Completed around the quoted head.
const char* const SQL_ProdutoNaTabela =
    " select /*PRG#270*/ * from nexor_ven.item_preco where sequencial_produto = :sequencial_produto and "
    "sequencial_tabela_preco = :sequencial_tabela_preco";

// :sequencial_item_pedido. Completed: the stored item's shipped figures and its batches.
const char* const SQL_LotesItem =
    "SELECT ip.expedido, ip.quantidade_expedido, ip.quantidade_peso, "
    "COUNT(ipl.id_item_pedido_lote) tem_item_lote FROM nexor_ven.item_pedido ip, nexor_ven.item_pedido_lote ipl "
    "WHERE ipl.sequencial_item_pedido (+) = ip.sequencial_item_pedido AND ip.sequencial_item_pedido = "
    ":sequencial_item_pedido GROUP BY ip.expedido, ip.quantidade_expedido, ip.quantidade_peso";

// :valor.
const char* const SQL_Valor = "select /*PRG#270*/ trunc(:valor,4) valor from dual";

// :SEQUENCIAL_PEDIDO. Completed around the quoted head and condition: a platform order grouped
// into a distribution whose order has one live invoice.
const char* const SQL_PedidoPlataformaAgrupado =
    "SELECT /*PRG #270*/ V.* FROM ( SELECT (SELECT COUNT(*) FROM NEXOR_VEN.DISTRIBUICAO_PEDIDO D, "
    "NEXOR_VEN.ITEM_DISTRIBUICAO_PEDIDO I WHERE I.ID_DISTRIBUICAO_PEDIDO = D.ID_DISTRIBUICAO_PEDIDO AND "
    "I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) TEM_DISTRIBUICAO, (SELECT COUNT(*) FROM NEXOR_VEN.DISTRIBUICAO_PEDIDO "
    "D, NEXOR_VEN.ITEM_DISTRIBUICAO_PEDIDO I, NEXOR_MAT.NOTA_SAIDA N WHERE I.ID_DISTRIBUICAO_PEDIDO = "
    "D.ID_DISTRIBUICAO_PEDIDO AND I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND N.SEQUENCIAL_PEDIDO = "
    "D.SEQUENCIAL_PEDIDO AND N.SITUACAO <> 'C') TEM_NOTA FROM DUAL) V WHERE ((V.TEM_DISTRIBUICAO <> 0) AND "
    "(V.TEM_NOTA = 1))";

// :SEQUENCIAL_PEDIDO. An order the grouping generated.
const char* const SQL_PedidoAgrupamento =
    "SELECT /*PRG #270*/ D.SEQUENCIAL_PEDIDO FROM NEXOR_VEN.DISTRIBUICAO_PEDIDO D WHERE D.SEQUENCIAL_PEDIDO = "
    ":SEQUENCIAL_PEDIDO";

// :SEQUENCIAL_PEDIDO.
const char* const SQL_SituacaoPedido =
    "SELECT P.SITUACAO FROM NEXOR_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO";

// :p_sequencial_produto, :p_peso_refaturar, :p_quantidade_refaturar.
const char* const SQL_PesoBrutoRefaturado =
    " SELECT nexor_ven.peso_bruto_produto(:p_sequencial_produto,:p_peso_refaturar,0,:p_quantidade_refaturar) "
    "qtde_peso_bruto  FROM DUAL";

// :sequencial_pedido, :sequencial_item_pedido. Completed: the order's other items, and this one.
const char* const SQL_QuantidadeItensNota =
    " select count(1) + 1 quantidade_itens from nexor_ven.item_pedido where sequencial_pedido = :sequencial_pedido "
    "and sequencial_item_pedido <> :sequencial_item_pedido";
