#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoQuantidadesSQL.h"

// :sequencial_item_pedido. What the item's stored row says it shipped.
const char* const SQL_ExpedidoItem =
    "SELECT /*PRG# 271*/ SUM(NVL(IP.QUANTIDADE_PESO,0)) PESO_LIQUIDO, SUM(NVL(IP.QUANTIDADE_EXPEDIDO,0)) QUANTIDADE "
    "FROM NEXOR_VEN.ITEM_PEDIDO IP WHERE IP.SEQUENCIAL_ITEM_PEDIDO = :sequencial_item_pedido";

// :codigo_produto. Completed around the alias the average weight reads.
const char* const SQL_PesoLiquidoProduto =
    "SELECT /*PRG# 271*/ P.PESO_LIQUIDO PESO FROM NEXOR_VEN.PRODUTO P WHERE P.CODIGO_PRODUTO = :codigo_produto";

// :codigo_empresa, :data_emissao (the server's date), :codigo_almoxarifado, :codigo_produto.
const char* const SQL_PesoMedioEstoque =
    "SELECT /*PRG# 271*/ nexor_ven.pkg_item_pedido.peso_medio(p.sequencial_produto, :codigo_empresa, "
    ":data_emissao, :codigo_almoxarifado) peso FROM NEXOR_VEN.PRODUTO P WHERE P.CODIGO_PRODUTO = :codigo_produto";

// :chave. The shipped kilos of a weight item, the shipped units of a unit item.
const char* const SQL_ExpedidoPeso =
    "SELECT /*PRG #271*/ SUM(nvl(QUANTIDADE_PESO,0))EXPEDIDO FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO "
    "= :chave";
const char* const SQL_ExpedidoUnidades =
    "SELECT /*PRG #271*/ SUM(nvl(QUANTIDADE_EXPEDIDO,0))EXPEDIDO FROM NEXOR_VEN.ITEM_PEDIDO WHERE "
    "SEQUENCIAL_ITEM_PEDIDO = :chave";

// :codigo_produto.
const char* const SQL_DescricaoProduto =
    "SELECT /*PRG# 271*/ DESCRICAO FROM NEXOR_VEN.PRODUTO WHERE CODIGO_PRODUTO = :codigo_produto";

// :codigo_empresa. A default warehouse of the order's company: the company's own parameter row
// first, then the others in company order, so the choice is the same every time.
const char* const SQL_AlmoxarifadoPadrao =
    "SELECT P.ALMOXARIFADO_PADRAO FROM NEXOR_VEN.PARAMETROS P, NEXOR_MAT.V_ALMOXARIFADO A "
    "WHERE A.CODIGO_ALMOXARIFADO = P.ALMOXARIFADO_PADRAO AND A.CODIGO_EMPRESA = :codigo_empresa "
    "ORDER BY DECODE(P.CODIGO_EMPRESA, :codigo_empresa, 0, 1), P.CODIGO_EMPRESA";

// :CODIGO_EMPRESA, :CODIGO_ALMOXARIFADO, :DATA_EMBARQUE, :CODIGO_PRODUTO (text). The configured
// stock version chooses the branch.
const char* const SQL_Estoque_venda =
    "SELECT T.QTDE_DISPONIVEL_PRODUCAO DISPONIVEL_CAIXA, T.PESO_DISPONIVEL_PRODUCAO DISPONIVEL_PESO, "
    "NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) UNIDADE_MEDIDA FROM NEXOR_VEN.PRODUTO PR , "
    "TABLE(NEXOR_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL(:CODIGO_EMPRESA ,:CODIGO_ALMOXARIFADO ,PR.CODIGO_MATERIAL "
    ",TRUNC(SYSDATE) ,:DATA_EMBARQUE)) T, (SELECT VERSAO_ESTOQUE_COMERCIAL FROM NEXOR.CONFIG_NEXOR WHERE ROWNUM = 1) "
    "S WHERE T.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO AND PR.CODIGO_PRODUTO = :CODIGO_PRODUTO AND "
    "S.VERSAO_ESTOQUE_COMERCIAL = 1\n"
    "UNION ALL\n"
    "SELECT T.QUANTIDADE_DISPONIVEL DISPONIVEL_CAIXA, T.PESO_DISPONIVEL DISPONIVEL_PESO, NVL(PR.CODIGO_UNIDADE_PESO, "
    "PR.CODIGO_UNIDADE_MEDIDA) UNIDADE_MEDIDA FROM NEXOR_VEN.PRODUTO PR , "
    "TABLE(nexor_mat.pkg_saldo_estoque.ppl_saldo_comercial_disponivel(:CODIGO_ALMOXARIFADO ,PR.CODIGO_MATERIAL "
    ",TRUNC(SYSDATE) ,:DATA_EMBARQUE)) T, (SELECT VERSAO_ESTOQUE_COMERCIAL FROM NEXOR.CONFIG_NEXOR WHERE ROWNUM = 1) "
    "S WHERE T.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO AND PR.CODIGO_PRODUTO = :CODIGO_PRODUTO AND "
    "S.VERSAO_ESTOQUE_COMERCIAL = 2";

// :p_codigo_empresa, :p_sequencial_produto, :p_sequencial_regiao_venda, :p_sequencial_setor_venda,
// :p_data, :p_id_campanha_fifo.
const char* const SQL_Disponibilidade =
    "select tmp.disponivel, tmp.disponivel * tmp.peso_liquido disponivel_peso, tmp.unidade_medida from ( select "
    "nexor_ven.pkg_disponibilidade_produto.estoque_disponivel_cota(:p_codigo_empresa, :p_sequencial_produto, "
    ":p_sequencial_regiao_venda, :p_sequencial_setor_venda, :p_data, :p_id_campanha_fifo) disponivel, "
    "nvl(pr.peso_liquido, 0) peso_liquido, nvl(pr.codigo_unidade_peso, pr.codigo_unidade_medida) unidade_medida from "
    "nexor_ven.produto pr where pr.sequencial_produto = :p_sequencial_produto) tmp";

const char* const SQL_PesquisaProdutoFaturamento =
    "SELECT Descricao \"Descrição\", Codigo_Produto \"Cod. Produto\" FROM NEXOR_VEN.Produto ORDER BY Descricao";

// :CODIGO_PRODUTO. The units with a conversion for the product's material; the code is bound, so
// a quote in it changes nothing.
const char* const SQL_PesquisaUnidadeFaturamento =
    "SELECT U.DESCRICAO \"Descrição\", U.CODIGO_UNIDADE_MEDIDA \"Código\" FROM NEXOR_MAT.UNIDADE_MEDIDA U, "
    "NEXOR_MAT.CONVERSAO_UNIDADE C, NEXOR_VEN.PRODUTO P WHERE C.UNIDADE_MEDIDA_CONVERSAO = U.CODIGO_UNIDADE_MEDIDA "
    "AND C.CODIGO_MATERIAL = P.CODIGO_MATERIAL AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO";

// :CODIGO_UNIDADE_FATURAMENTO, :CODIGO_PRODUTO. Completed around the quoted head: the unit, if the
// product's material converts to it.
const char* const SQL_UnidadeFaturamento =
    " SELECT /*PRG #271 */ U.DESCRICAO FROM NEXOR_MAT.UNIDADE_MEDIDA U, NEXOR_MAT.CONVERSAO_UNIDADE C, "
    "NEXOR_VEN.PRODUTO P WHERE C.UNIDADE_MEDIDA_CONVERSAO = U.CODIGO_UNIDADE_MEDIDA AND C.CODIGO_MATERIAL = "
    "P.CODIGO_MATERIAL AND U.CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_FATURAMENTO AND P.CODIGO_PRODUTO = "
    ":CODIGO_PRODUTO";

// %TABELAS% the order's allowed tables; :VARIACAO_UNIDADE_VENDIDA.
const char* const SQL_TabelasPrecoItem =
    "SELECT TMP.* FROM (%TABELAS%) TMP WHERE TMP.VARIACAO_UNIDADE_VENDIDA = :VARIACAO_UNIDADE_VENDIDA";
// :TIPO_QTDE_NEGOCIADA.
const char* const SQL_FiltroQtdeNegociada = " AND TMP.TIPO_QTDE_NEGOCIADA = :TIPO_QTDE_NEGOCIADA";

// :sequencial_produto, :data_emissao (bound, not written into the text), :codigo_empresa.
const char* const SQL_PesquisaCampanha =
    "select campanha.id_campanha_fifo \"Código\", campanha.descricao \"Descrição\", campanha.data_vigencia_inicial "
    "\"Vigência Inicial\", campanha.data_vigencia_final \"Vigência Final\" from nexor_ven.campanha_fifo campanha, "
    "nexor_ven.campanha_fifo_item item where item.id_campanha_fifo = campanha.id_campanha_fifo and "
    "item.sequencial_produto = :sequencial_produto and :data_emissao between campanha.data_vigencia_inicial and "
    "campanha.data_vigencia_final and campanha.codigo_empresa = :codigo_empresa order by "
    "campanha.data_vigencia_inicial desc";
