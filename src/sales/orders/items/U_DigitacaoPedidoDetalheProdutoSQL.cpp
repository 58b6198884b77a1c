/*
 * Holds the item form's SQL as constant text with named binds, covering commission setup, employee
 * rights, material blocks, price tables and their items, product attributes, campaigns and the
 * customer's earlier product code. It also has one builder that writes the product search's values
 * straight into the text. Statements whose text starts with " and"/" AND" are filters appended to
 * a base statement. %EMPRESA% is a marker inside the text. Each such piece therefore only works
 * after the statement it extends.
 */
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoSQL.h"

#include "platform/db/format.h"

// :sequencial_pedido.
const char* const SQL_Comissao =
    "Select /*PRG# 271*/ s.utiliza_comissao_pedido, r.id_tipo_comissao, t.composicao, "
    "pv.altera_comissao_item_pedido FROM nexor.config_nexor s, nexor_ven.categoria_pedido c, nexor_fin.tipo_comissao "
    "t, nexor_fin.representante r, nexor_ven.pedido p, nexor_ven.parametros pv WHERE c.sequencial_categoria_pedido = "
    "p.sequencial_categoria_pedido AND r.id_tipo_comissao = t.id_tipo_comissao (+) AND r.codigo_representante = "
    "p.codigo_representante AND P.codigo_empresa = pv.codigo_empresa AND P.sequencial_pedido = :sequencial_pedido";

// The employee is found by comparing the upper-cased USERNAME with the session's USER, so there is
// no bind. A user with no employee row gets no row.
const char* const SQL_Parametro_Funcionario =
    "SELECT F.PERMITE_VISUALIZAR_COMISSAO, F.MODO_ALTERACAO_COMISSAO, F.PERMITE_DESATIVAR_VALIDACAO FROM "
    "NEXOR_RH.FUNCIONARIO F WHERE UPPER(USERNAME) = USER";

// :codigo_material. The newest blocking row of this material decides, not another material's row
// of the same moment.
const char* const SQL_Verifica =
    "SELECT /*PRG# 271*/ TIPO FROM NEXOR_MAT.HISTORICO_BLOQUEIO_MATERIAL WHERE DATA = (SELECT MAX(DATA) FROM "
    "NEXOR_MAT.HISTORICO_BLOQUEIO_MATERIAL WHERE CODIGO_MATERIAL = :codigo_material) AND CODIGO_MATERIAL = "
    ":codigo_material";

// :codigo_produto.
const char* const SQL_Linha =
    "select /*PRG# 271*/ sequencial_linha from nexor_ven.produto where codigo_produto = :codigo_produto";

// :sequencial_tabela_preco, :codigo_produto.
const char* const SQL_ProdutoTabelaPreco =
    " select /*PRG# 271*/ i.* from nexor_ven.item_preco i, nexor_ven.produto p "
    "where sequencial_tabela_preco = :sequencial_tabela_preco "
    "and i.sequencial_produto = p.sequencial_produto "
    "and p.codigo_produto = :codigo_produto";

// :sequencial_condicao_pagamento.
const char* const SQL_FiltroCondicaoPagamento = " AND i.sequencial_condicao_pagamento = :sequencial_condicao_pagamento";

// :nota_devolucao. Completed: the materials of the return invoice's items.
const char* const SQL_FiltroNotaDevolucao =
    " and p.codigo_material in (select ie.codigo_material from nexor_mat.material m, nexor_mat.item_entrada ie "
    "where m.codigo_material = ie.codigo_material and ie.sequencial_nota_entrada = :nota_devolucao)";

// :codigo_produto. Completed around the columns the product exit reads.
const char* const SQL_AtributosProduto =
    "select /*PRG# 271*/ p.tipo_unidade_expedicao, u.descricao desc_unidade_produto, p.forma_expedicao_padrao, "
    "nvl(p.codigo_unidade_peso, p.codigo_unidade_medida) codigo_unidade_medida, m.tipo_material "
    "from nexor_ven.produto p, nexor_mat.unidade_medida u, nexor_mat.material m "
    "where u.codigo_unidade_medida (+) = nvl(p.codigo_unidade_peso, p.codigo_unidade_medida) "
    "and m.codigo_material (+) = p.codigo_material and p.codigo_produto = :codigo_produto";

// :codigo_representante, :codigo_produto.
const char* const SQL_LinhaRepresentante =
    " select /*PRG# 271*/ l.* from nexor_ven.produto p, nexor_ven.linha_representante l "
    "where l.sequencial_linha = p.sequencial_linha and l.codigo_representante = :codigo_representante "
    "and p.codigo_produto = :codigo_produto";

// :codigo_produto.
const char* const SQL_CarregarProducaoDia =
    " Select /*PRG#270*/ permite_carregar_producao_dia, tipo_classificacao from nexor_ven.produto "
    "where codigo_produto = :codigo_produto";

// :codigo_produto.
const char* const SQL_Produto =
    "select /*PRG# 271*/ descricao, sequencial_produto, codigo_material, nvl(codigo_unidade_peso, "
    "codigo_unidade_medida) unidade from nexor_ven.produto where codigo_produto = :codigo_produto";

// :codigo_representante, :codigo_produto.
const char* const SQL_DescontoLinha =
    "select /*PRG# 271*/ l.desconto from Nexor_ven.Linha_Representante l, nexor_ven.produto p "
    "where l.sequencial_linha = p.sequencial_linha and l.codigo_representante = :codigo_representante "
    "and p.codigo_produto = :codigo_produto and nvl(l.desconto, 0) <> 0";

// :sequencial_pedido, :sequencial_tabela_preco, :codigo_produto.
const char* const SQL_ComissaoProduto =
    "Select /*PRG# 271*/ nexor_ven.pkg_pedido.comissao(:sequencial_pedido,p.sequencial_produto, "
    ":sequencial_tabela_preco) Comissao from nexor_ven.produto p where p.codigo_produto = :codigo_produto";

// :sequencial.
const char* const SQL_AlteraPreco =
    "select /*PRG# 271*/ nvl(tp.permitir_alterar_preco,1) Permissao from nexor_ven.tabela_preco t, "
    "nexor_ven.tipo_tabela tp where tp.id_tipo_tabela (+) = t.id_tipo_tabela and t.sequencial_tabela_preco = "
    ":sequencial";

// :numero_tabela, :sequencial_condicao_pagamento.
const char* const SQL_CondicaoTabelaPreco =
    "SELECT /*PRG#270*/ T.SEQUENCIAL_TABELA_PRECO FROM NEXOR_VEN.TABELA_PRECO T, NEXOR_VEN.TABELA_PRECO_CONDICAO C "
    "WHERE T.SEQUENCIAL_TABELA_PRECO = C.SEQUENCIAL_TABELA_PRECO AND T.TIPO_PRECO = 'CA' AND T.NUMERO_TABELA = "
    ":numero_tabela AND C.SEQUENCIAL_CONDICAO_PAGAMENTO = :sequencial_condicao_pagamento "
    "UNION SELECT T.SEQUENCIAL_TABELA_PRECO FROM NEXOR_VEN.TABELA_PRECO T, NEXOR_VEN.ITEM_PRECO I "
    "WHERE T.SEQUENCIAL_TABELA_PRECO = I.SEQUENCIAL_TABELA_PRECO AND T.TIPO_PRECO = 'CO' AND T.NUMERO_TABELA = "
    ":numero_tabela AND I.SEQUENCIAL_CONDICAO_PAGAMENTO = :sequencial_condicao_pagamento "
    "UNION SELECT T.SEQUENCIAL_TABELA_PRECO FROM NEXOR_VEN.TABELA_PRECO T WHERE T.TIPO_PRECO = 'UN' AND "
    "T.NUMERO_TABELA = :numero_tabela";

// :numero_tabela.
const char* const SQL_TabelaBloqueadaItem =
    "SELECT /*PRG#270*/ O.SITUACAO FROM NEXOR_VEN.OCORRENCIA_TABELA_PRECO O, NEXOR_VEN.TABELA_PRECO T "
    "WHERE O.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO AND T.NUMERO_TABELA = :numero_tabela "
    "AND O.DATA = (SELECT MAX(X.DATA) FROM NEXOR_VEN.OCORRENCIA_TABELA_PRECO X, NEXOR_VEN.TABELA_PRECO Y "
    "WHERE X.SEQUENCIAL_TABELA_PRECO = Y.SEQUENCIAL_TABELA_PRECO AND Y.NUMERO_TABELA = :numero_tabela)";

// :numero_tabela, :codigo_representante, :codigo_cliente; each half ends where the company filter
// goes (SQL_FiltroEmpresaTabela, :codigo_empresa).
const char* const SQL_TabelaClienteRepresentante =
    " SELECT /*PRG#270*/ T.NUMERO_TABELA, T.TIPO_PRECO, NVL(T.TIPO_QTDE_NEGOCIADA, 'I') TIPO_QTDE_NEGOCIADA, "
    "NVL(T.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA FROM NEXOR_VEN.TABELA_PRECO T, "
    "NEXOR_VEN.TABELA_PRECO_REPRESENTANTE R WHERE R.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO AND "
    "T.NUMERO_TABELA = :numero_tabela AND R.CODIGO_REPRESENTANTE = :codigo_representante AND NOT EXISTS (SELECT 1 "
    "FROM NEXOR_FIN.CLIENTE_TABELA_PRECO CT WHERE CT.CODIGO_CLIENTE = :codigo_cliente) %EMPRESA% "
    "UNION ALL SELECT T.NUMERO_TABELA, T.TIPO_PRECO, NVL(T.TIPO_QTDE_NEGOCIADA, 'I') TIPO_QTDE_NEGOCIADA, "
    "NVL(T.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA FROM NEXOR_VEN.TABELA_PRECO T, "
    "NEXOR_FIN.CLIENTE_TABELA_PRECO CT WHERE CT.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO AND "
    "T.NUMERO_TABELA = :numero_tabela AND CT.CODIGO_CLIENTE = :codigo_cliente %EMPRESA%";

// Goes in place of each %EMPRESA% marker of SQL_TabelaClienteRepresentante, where both UNION ALL
// halves then bind the same :codigo_empresa. Without the filter, the markers must still be taken
// out for the text to parse.
const char* const SQL_FiltroEmpresaTabela = " AND T.CODIGO_EMPRESA = :codigo_empresa";

// :sequencial_pedido.
const char* const SQL_PedidoRefaturado =
    " SELECT /*PRG# 271*/ dpr.sequencial_pedido from nexor_ven.devolucao_pedido dp, "
    "nexor_ven.devolucao_pedido_refaturado dpr where dp.id_devolucao_pedido = dpr.id_devolucao_pedido and "
    "dpr.sequencial_pedido = :sequencial_pedido";

// :codigo_empresa.
const char* const SQL_BloqueiaFormaExpedicao =
    "SELECT BLOQUEIA_FORMA_EXPEDICAO FROM NEXOR_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :codigo_empresa";

// :codigo_empresa.
const char* const SQL_UsuarioFormaExpedicao =
    "SELECT 1 FROM NEXOR_VEN.USUARIO_FORMA_EXPEDICAO WHERE CODIGO_EMPRESA = :codigo_empresa AND UPPER(USUARIO) = "
    "UPPER(USER)";

// :codigo_representante, :numero_tabela, :sequencial_produto, :date_referencia, :codigo_empresa.
const char* const SQL_CampanhasProduto =
    "select /*PRG# 271*/ cf.id_campanha_fifo, cf.codigo_empresa, cf.id_faixa_fifo, cf.descricao, "
    "cf.data_vigencia_inicial, cf.data_vigencia_final from nexor_ven.campanha_fifo cf, "
    "nexor_ven.campanha_fifo_representante cr, nexor_ven.campanha_fifo_tabela_preco ct, "
    "nexor_ven.campanha_fifo_item ci where cr.id_campanha_fifo = cf.id_campanha_fifo and cr.codigo_representante = "
    ":codigo_representante and ct.id_campanha_fifo = cf.id_campanha_fifo and ct.numero_tabela = :numero_tabela and "
    "ci.id_campanha_fifo = cf.id_campanha_fifo and ci.sequencial_produto = :sequencial_produto and "
    ":date_referencia between cf.data_vigencia_inicial and cf.data_vigencia_final and cf.codigo_empresa = "
    ":codigo_empresa";

// :id_campanha_fifo, :codigo_empresa, :sequencial_produto, :data_emissao.
const char* const SQL_CampanhaVigente =
    "select /*PRG# 271*/ 1 from nexor_ven.campanha_fifo campanha, nexor_ven.campanha_fifo_item item where "
    "item.id_campanha_fifo = campanha.id_campanha_fifo and campanha.id_campanha_fifo = :id_campanha_fifo and "
    "campanha.codigo_empresa = :codigo_empresa and item.sequencial_produto = :sequencial_produto and "
    ":data_emissao between campanha.data_vigencia_inicial and campanha.data_vigencia_final";

// :codigo_cliente, :codigo_empresa, :sequencial_produto, :sequencial_pedido.
const char* const SQL_CodigoProdutoClienteAnterior =
    "select /*PRG# 271*/ it.codigo_produto_cliente from nexor_ven.item_pedido it, nexor_ven.pedido p where "
    "p.sequencial_pedido = it.sequencial_pedido and p.codigo_cliente = :codigo_cliente and p.codigo_empresa = "
    ":codigo_empresa and it.sequencial_produto = :sequencial_produto and it.codigo_produto_cliente is not null and "
    "p.sequencial_pedido <> :sequencial_pedido order by p.sequencial_pedido desc, it.sequencial_item_pedido desc";

// Like the employee parameters, this reads the session user's row by upper-cased username and
// takes no bind.
const char* const SQL_VisualizaCriterioExpedicao =
    " Select /*PRG# 271*/ visualiza_criterio_expedicao from nexor_rh.funcionario where upper(username) = user";

// :codigo_empresa.
const char* const SQL_HabilitaCriterioFaturamento =
    "select /*PRG# 271*/ habilita_criterio_faturamento from nexor_ven.parametros where codigo_empresa = "
    ":codigo_empresa";

// Builds the product search for one representative and one price table. The ids are written into
// the text rather than bound, each through the same formatFloat pattern.
std::string SQL_PesquisaProduto(double Representante, double TabelaPreco, bool PorCondicao, double Condicao,
                                double NotaDevolucao) {
  auto n = [](double v) { return nexor::db::formatFloat("0", v); };
  // Products are joined to the representative's lines and to the price table's items. A product
  // priced in several items of the table would repeat without the group by at the end.
  std::string s =
      "Select /*PRG# 271*/ substr(P.descricao, 0, 70) \"Descrição\", P.Codigo_Produto \"Código\" from "
      "nexor_ven.produto P, nexor_ven.linha_representante L, nexor_ven.item_preco I where P.SEQUENCIAL_LINHA = "
      "L.SEQUENCIAL_LINHA and I.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO and L.CODIGO_REPRESENTANTE = " +
      n(Representante) + " and I.SEQUENCIAL_TABELA_PRECO = " + n(TabelaPreco);
  // Condicao counts only with PorCondicao. Otherwise items of every payment condition match.
  if (PorCondicao) s += " and I.sequencial_condicao_pagamento = " + n(Condicao);
  // A positive return invoice keeps only the materials of that invoice's entry items, with the
  // same subquery as SQL_FiltroNotaDevolucao but with the number written in. Zero or a negative
  // value adds no filter.
  if (NotaDevolucao > 0)
    s += " and P.codigo_material in (select ie.codigo_material from nexor_mat.material m, nexor_mat.item_entrada ie "
         "where m.codigo_material = ie.codigo_material and ie.sequencial_nota_entrada = " +
         n(NotaDevolucao) + ")";
  // Grouping collapses the repeated rows: one product priced under three payment conditions shows
  // once. The select list keeps the first 70 characters of the description.
  s += " group by P.descricao, P.Codigo_Produto order by P.DESCRICAO";
  return s;
}
