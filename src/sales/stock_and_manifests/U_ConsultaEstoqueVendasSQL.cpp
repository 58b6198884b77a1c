/*
 * Builds the screen's SQL texts, most as fixed constants and the longer ones by splicing shared
 * fragments into strings. The main search is the physical block and the commercial block joined by
 * union all, each gated by :base_estoque_comercial ('F' or 'C'), so a run returns the rows of one
 * basis only; both blocks list the same columns in the same order, the physical one zeroing the
 * quota figures and the commercial one the stock figures. The order-item detail follows the same
 * gating with two branches. SQL_Consulta, SQL_ConsultaDetalhe, SQL_AtualizaGrid and
 * SQL_ConsultaRel build their text once, into a function-local static, on the first call and
 * return a reference to it. Several queries read nexor.clausula_in under a key: 1 for the chosen
 * warehouses, 3 for warehouses left out of the warehouse search and 99 for the report's product
 * codes.
 */
#include "sales/stock_and_manifests/U_ConsultaEstoqueVendasSQL.h"

// Reads the basis letter that BaseDoFuncionario turns into the screen's basis: "C" gives the
// commercial one, any other value or NULL the physical one.
const char* const SQL_Funcionario =
    "select base_estoque_comercial from nexor_rh.funcionario where username like trim(user)";

// Its two columns feed the layout (CORTE_AUTOMATICO_PEDIDO goes to LayoutDaBase) and the region or
// sector row, the search filter and the region lookup (COTA_ESTOQUE_SEGMENTAR).
const char* const SQL_ParametroVenda =
    "SELECT P.CORTE_AUTOMATICO_PEDIDO , P.COTA_ESTOQUE_SEGMENTAR FROM NEXOR_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = "
    ":CODIGO_EMPRESA";

// "Nenhuma" sorts first whatever the campaigns' ranges hold.
const char* const SQL_CampanhaFIFO = R"(select 0 ordem, 0 id_faixa_fifo, 0 id_campanha_fifo, 'Nenhuma' descricao,
       to_date(null) data_vigencia_inicial
  from dual
union all
select 1 ordem, cf.id_faixa_fifo, cf.id_campanha_fifo, '(' || cf.id_campanha_fifo || ') ' || cf.descricao descricao,
       cf.data_vigencia_inicial
  from nexor_ven.campanha_fifo cf
 where cf.codigo_empresa = :codigo_empresa
   and ((trunc(sysdate)  between data_vigencia_inicial  and  cf.data_vigencia_final)
        or exists (select 1
                     from nexor_ven.pedido p
                     join nexor_ven.item_pedido i on i.sequencial_pedido = p.sequencial_pedido
                     join nexor_ven.produto pp on pp.sequencial_produto = i.sequencial_produto
                     join nexor_fin.cliente c on c.codigo_cliente = p.codigo_cliente
                     left join nexor_mat.estado uf on uf.uf = c.uf
                     left join nexor_ven.item_grupo_icms ig
                       on ig.codigo_grupo_icms = pp.codigo_grupo_icms
                      and ig.sequencial_categoria_pedido = p.sequencial_categoria_pedido
                      and ig.codigo_regiao_uf = uf.codigo_regiao_uf
                    where p.codigo_empresa = :codigo_empresa
                      and p.situacao NOT IN ('C', 'F', 'R')
                      and nvl(p.data_entrega,p.data_emissao) <= :data_entrega
                      and ((i.quantidade > 0) or (i.quantidade_corte > 0))
                      and (((i.modo_embarque = 'B') and (nvl(ig.gera_saida_estoque, 0) = 1)) or ((i.modo_embarque = 'L') and (P.EXPEDIDO = 0)))
                      and i.id_campanha_fifo > 0
                      and i.id_campanha_fifo = cf.id_campanha_fifo))
 order by ordem, id_faixa_fifo, data_vigencia_inicial)";

// Because of rownum = 1 it returns at most one row, whichever campaign the database yields first,
// so an empty result means the table has no campaigns.
const char* const SQL_CampanhaExiste = " select c.*   from nexor_ven.campanha_fifo c   where rownum = 1 ";

// The company's warehouse codes, in ascending order.
const char* const SQL_AlmoxarifadosEmpresa =
    " select codigo_almoxarifado   from nexor_mat.almoxarifado  where codigo_empresa = :codigo_empresa  order by "
    "codigo_almoxarifado";

// Uses the same WHAT pattern as SQL_AtualizaEstoque, so the last run shown belongs to the job that
// the button starts; rownum <= 1 keeps the first match.
const char* const SQL_UltimaAtualizacaoEstoque =
    "select last_date from dba_jobs  where UPPER(WHAT) LIKE "
    "'%NEXOR_PCP.PKG_CONTA_CORRENTE_LOTE.ATUALIZA_ESTOQUE_AUTOMATICO%'   AND rownum <= 1";

// Binds the letter from LetraBaseEstoque, "C" or "F", so that SQL_Funcionario reads the same basis
// back on the next opening.
const char* const SQL_GravaBaseEstoque =
    "update nexor_rh.funcionario    set base_estoque_comercial = :base_estoque_comercial  where username = trim(user) ";

namespace {

// The companies of the warehouses the user chose.
const std::string kEmpresasEscolhidas =
    "(select a.codigo_empresa from nexor_mat.almoxarifado a"
    " where a.codigo_almoxarifado in (select c.numero from nexor.clausula_in c where c.chave = 1))";
// Spliced in wherever a company must be among the user's permitted ones. The main search applies
// it next to kEmpresasEscolhidas, so a row needs a company that is both permitted and one owning a
// chosen warehouse.
const std::string kEmpresasPermitidas = "(select ep.codigo_empresa from nexor.empresas_permitidas ep)";

// Family, line and product columns of a candidate product.
const char* const kColunasProduto = R"(f.codigo_familia, f.descricao descricao_familia, l.codigo_linha,
                       l.descricao descricao_linha, p.codigo_produto, p.descricao descricao_produto,
                       nvl(p.codigo_unidade_peso, p.codigo_unidade_medida) unidade_medida, p.sequencial_produto,
                       p.codigo_material)";

// Reservations of orders delivering up to the chosen date.
const char* const kReservaAteData = R"(e.sequencial_produto_principal = p.sequencial_produto
                   and pe.sequencial_pedido = e.sequencial_pedido
                   and nvl(pe.data_entrega,pe.data_emissao) <= nvl(:data_entrega,trunc(sysdate)))";

// The twelve stock figures of the physical basis, summed over the balance function's rows x: the
// screen's rows, the refresh of one row and the report sum them alike.
const char* const kSomasSaldo = R"(sum(x.peso_estoque) estoque_peso,
       sum(x.quantidade_estoque) estoque_caixa,
       sum(x.peso_reservado_produto) pedido_peso,
       sum(x.quantidade_reservada_produto) pedido_caixa,
       sum(x.peso_dia) producao_dia_peso,
       sum(x.quantidade_dia) producao_dia_caixa,
       sum(x.peso_disponivel) disponivel_peso,
       sum(x.quantidade_disponivel) disponivel_caixa,
       sum(x.quantidade_bloqueada) quantidade_bloqueada,
       sum(x.peso_bloqueado) peso_bloqueado,
       sum(x.peso_disponivel_producao) disponivel_peso_producao,
       sum(x.qtde_disponivel_producao) disponivel_caixa_producao)";

// The candidates are the chosen warehouses' products and those reserved up to the date in any
// warehouse, each once: one condition, so a product's reservations are looked up once, not in two
// branches of a union (one with EXISTS, the other with NOT EXISTS).
std::string blocoFisico() {
  // The inner select produces the candidate products, one row each, with
  // id_disponibilidade_produto 0. The table function is called once per candidate's material, and
  // its rows are matched back by sequencial_produto. Rows with neither stock weight nor reserved
  // weight are dropped, and grouping by product and company gives one grid row for each product in
  // each permitted company. The last condition returns no rows on the commercial basis.
  return std::string(
             R"(select tmp.id_disponibilidade_produto, tmp.codigo_familia, tmp.descricao_familia, tmp.codigo_linha,
       tmp.descricao_linha, tmp.codigo_produto, tmp.descricao_produto, tmp.unidade_medida, tmp.sequencial_produto,
       tmp.codigo_material, x.codigo_empresa,
       )") +
         kSomasSaldo + R"(,
       0 cota_caixa, 0 cota_peso, 0 cota_caixa_campanha, 0 cota_peso_campanha, 0 cota_caixa_venda,
       0 cota_peso_venda, 0 cota_caixa_disponivel, 0 cota_peso_disponivel, 0 preco_medio
  from (select 0 id_disponibilidade_produto, )" +
         kColunasProduto + R"(
          from nexor_mat.familia f, nexor_mat.material m, nexor_ven.linha l, nexor_ven.produto p
         where m.codigo_familia = f.codigo_familia
           and p.codigo_material = m.codigo_material
           and l.sequencial_linha = p.sequencial_linha
           and m.tipo_material = 'P'
           and nvl(p.principal,1) = 1
           and (m.codigo_almoxarifado in (select c.numero from nexor.clausula_in c where c.chave = 1)
                or exists (select 1 from nexor_ven.estoque_reservado e, nexor_ven.pedido pe
                            where )" +
         kReservaAteData + R"())) tmp,
       TABLE(nexor_mat.pkg_saldo_estoque.ppl_saldo_disponivel_vendas(tmp.codigo_material, trunc(sysdate), nvl(:data_entrega, trunc(sysdate)))) x
 where x.sequencial_produto = tmp.sequencial_produto
   and ((x.peso_estoque <> 0) or (x.peso_reservado_produto <> 0))
   and x.codigo_empresa in )" +
         kEmpresasPermitidas + R"(
   and :base_estoque_comercial = 'F'
 group by tmp.id_disponibilidade_produto, tmp.codigo_familia, tmp.descricao_familia, tmp.codigo_linha,
          tmp.descricao_linha, tmp.codigo_produto, tmp.descricao_produto, tmp.unidade_medida,
          tmp.sequencial_produto, tmp.codigo_material, x.codigo_empresa)";
}

// One variant of the day's quota rows: `tipo` is the company's tipo_validacao_cota, `dataCota`
// the availability day it reads and `dataFifo` the day the FIFO reserve's campaigns must cover.
std::string cotas(const std::string& tipo, const std::string& dataCota, const std::string& dataFifo) {
  // Sales use the company's cota_estoque_segmentar. For 'P' the product's own quantidade_venda
  // counts, otherwise the region rows' vendido summed. For example, with no region chosen, a quota
  // of 100 boxes and two region rows that sold 20 and 15 give cota_caixa_venda 35 and
  // cota_caixa_disponivel 65. The cff subquery adds FIFO campaign reserves to the campaign figures
  // only when the company's fifo_descontar_qtd_reservada is 1 and no campaign is chosen. It keeps
  // only products whose reserved sum is positive. For a chosen region or sector, the decode
  // compares the bound value with the row's; for 0 it compares the row's value with itself, which
  // lets every row through. Products without a region row read as region 0, so choosing a region
  // drops them.
  return R"(select dp.id_disponibilidade_produto, f.codigo_familia, f.descricao descricao_familia, l.codigo_linha,
               l.descricao descricao_linha, p.codigo_produto, p.descricao descricao_produto,
               nvl(p.codigo_unidade_peso, p.codigo_unidade_medida) unidade_medida, p.sequencial_produto,
               p.codigo_material, dv.codigo_empresa, pr.cota_estoque_segmentar,
               (select min(a.codigo_almoxarifado) from nexor_mat.almoxarifado a
                 where a.codigo_empresa = dv.codigo_empresa
                   and a.codigo_almoxarifado in (select c.numero from nexor.clausula_in c where c.chave = 1)) codigo_almoxarifado,
               nvl(dp.quantidade,0) cota_caixa,
               nvl(dp.peso,0) cota_peso,
               nvl(dp.quantidade_campanha, 0) + nvl(cff.qtd_reservada,0) cota_caixa_campanha,
               (nvl(dp.peso_campanha, 0) + nvl(cff.peso_reservado, 0)) cota_peso_campanha,
               sum(decode(pr.cota_estoque_segmentar, 'P', nvl(dp.quantidade_venda,0), nvl(dr.vendido,0))) cota_caixa_venda,
               nvl(dp.peso_venda,0) cota_peso_venda,
               nvl(dp.quantidade,0) -  sum(decode(pr.cota_estoque_segmentar, 'P', nvl(dp.quantidade_venda,0)+nvl(dp.quantidade_campanha, 0) + nvl(cff.qtd_reservada,0), nvl(dr.vendido,0))) cota_caixa_disponivel
          from nexor_ven.disponibilidade_venda dv
          join nexor_ven.disponibilidade_produto dp on dp.id_disponibilidade_venda = dv.id_disponibilidade_venda
          join nexor_ven.parametros pr on pr.codigo_empresa = dv.codigo_empresa
          join nexor_ven.produto p on p.sequencial_produto = dp.sequencial_produto
          join nexor_mat.material m on m.codigo_material = p.codigo_material
          join nexor_mat.familia f on f.codigo_familia = m.codigo_familia
          join nexor_ven.linha l on l.sequencial_linha = p.sequencial_linha
          left join nexor_ven.disponibilidade_regiao dr on dr.id_disponibilidade_produto = dp.id_disponibilidade_produto
          left join (select fc.codigo_empresa, cfi.sequencial_produto,
                            sum(cfi.quantidade_disponivel) qtd_reservada,
                            sum(cfi.quantidade_disponivel * nvl(p3.peso_liquido,0)) peso_reservado
                       from nexor_ven.campanha_fifo fc
                       join nexor_ven.campanha_fifo_item cfi on cfi.id_campanha_fifo = fc.id_campanha_fifo
                       join nexor_ven.produto p3 on p3.sequencial_produto = cfi.sequencial_produto
                       join nexor_ven.parametros p2 on p2.codigo_empresa = fc.codigo_empresa
                      where nvl(p2.fifo_descontar_qtd_reservada,0) = 1
                        and p2.tipo_validacao_cota = ')" +
         tipo + R"('
                        and )" +
         dataFifo + R"( between fc.data_vigencia_inicial and fc.data_vigencia_final
                        and nvl(:id_campanha_fifo,0) = 0
                        and fc.codigo_empresa in )" +
         kEmpresasPermitidas + R"(
                        and fc.codigo_empresa in )" +
         kEmpresasEscolhidas + R"(
                      group by fc.codigo_empresa, cfi.sequencial_produto
                     having sum(cfi.quantidade_disponivel) > 0) cff
            on cff.codigo_empresa = dv.codigo_empresa and cff.sequencial_produto = dp.sequencial_produto
         where pr.tipo_validacao_cota = ')" +
         tipo + R"('
           and dv.data = )" +
         dataCota + R"(
           and m.tipo_material = 'P'
           and nvl(p.principal,1) = 1
           and m.situacao = 'D'
           and dv.codigo_empresa in )" +
         kEmpresasPermitidas + R"(
           and dv.codigo_empresa in )" +
         kEmpresasEscolhidas + R"(
           and nvl(dv.id_campanha_fifo,0) = nvl(:id_campanha_fifo,0)
           and (nvl(:sequencial_setor_venda,0) = 0
                or exists (select 1 from nexor_ven.disponibilidade_setor ds
                            where ds.id_disponibilidade_produto = dp.id_disponibilidade_produto
                              and nvl(ds.sequencial_setor_venda,0) = decode(nvl(:sequencial_setor_venda,0),0,nvl(ds.sequencial_setor_venda,0),:sequencial_setor_venda)))
           and nvl(dr.sequencial_regiao_venda,0) = decode(nvl(:sequencial_regiao_venda,0),0,nvl(dr.sequencial_regiao_venda,0),:sequencial_regiao_venda)
           and :base_estoque_comercial = 'C'
         group by dp.id_disponibilidade_produto, f.codigo_familia, f.descricao, l.codigo_linha, l.descricao,
                  p.codigo_produto, p.descricao, p.codigo_unidade_peso, p.codigo_unidade_medida, p.sequencial_produto,
                  p.codigo_material, dv.codigo_empresa, pr.cota_estoque_segmentar, dp.quantidade, dp.peso,
                  dp.quantidade_campanha, dp.peso_campanha, dp.peso_venda, cff.qtd_reservada, cff.peso_reservado)";
}

// An item's weight: shipped items by their shipped weight or original quantity, the others by
// quantity (weight items) or quantity times the average weight.
const char* const kPesoItemHoje = R"(decode(nvl(i.expedido,0), 1, nvl(i.quantidade_peso, i.quantidade_original),
                   decode(i.tipo_unidade_medida, 'P', i.quantidade,
                          i.quantidade * nvl(i.peso_medio_estoque, pp.peso_liquido))))";

// Quota rows of the commercial basis, joined to today's orders for their weight and average price.
std::string blocoComercial() {
  // Correlated with the dv alias of the outer query in cotas, so it can only stand where dataCota
  // goes (dv.data = ...). It gives the latest availability day up to today for the chosen
  // campaign, or for no campaign when 0 is bound.
  const std::string ultimaData =
      "(select max(dv2.data) from nexor_ven.disponibilidade_venda dv2"
      " where dv2.codigo_empresa = dv.codigo_empresa and dv2.data <= trunc(sysdate)"
      " and nvl(dv2.id_campanha_fifo,0) = nvl(:id_campanha_fifo,0))";
  // Correlated with the fc alias inside the cff subquery, so it can only stand where dataFifo
  // goes. It gives the latest availability day up to today that has no campaign.
  const std::string ultimaDataSemCampanha =
      "(select max(dv3.data) from nexor_ven.disponibilidade_venda dv3"
      " where dv3.codigo_empresa = fc.codigo_empresa and dv3.data <= trunc(sysdate)"
      " and dv3.id_campanha_fifo is null)";
  // Companies validating by day ('D') read today's quota; companies validating by 'U' read their
  // latest quota day. Companies with any other tipo_validacao_cota match neither branch and
  // contribute nothing. When the company does not segment by 'P', cota_peso comes from
  // pkg_item_pedido.peso_medio, and sold weight is the weight of today's orders (ped.peso_item).
  // preco_medio divides today's order value by their weight, for example 1500 / 300 = 15. It is 0
  // when that weight is NULL or 0, which avoids a division by zero. Only rows with a positive
  // quota or positive sales are kept.
  return R"(select tmp.id_disponibilidade_produto, tmp.codigo_familia, tmp.descricao_familia, tmp.codigo_linha,
       tmp.descricao_linha, tmp.codigo_produto, tmp.descricao_produto, tmp.unidade_medida, tmp.sequencial_produto,
       tmp.codigo_material, tmp.codigo_empresa,
       0 estoque_peso, 0 estoque_caixa, 0 pedido_peso, 0 pedido_caixa, 0 producao_dia_peso, 0 producao_dia_caixa,
       0 disponivel_peso, 0 disponivel_caixa, 0 quantidade_bloqueada, 0 peso_bloqueado,
       0 disponivel_peso_producao, 0 disponivel_caixa_producao,
       tmp.cota_caixa,
       decode(tmp.cota_estoque_segmentar, 'P', tmp.cota_peso, nexor_ven.pkg_item_pedido.peso_medio(tmp.sequencial_produto, tmp.codigo_empresa, :data_entrega, tmp.codigo_almoxarifado)) cota_peso,
       tmp.cota_caixa_campanha,
       tmp.cota_peso_campanha,
       tmp.cota_caixa_venda,
       nvl(decode(tmp.cota_estoque_segmentar, 'P', tmp.cota_peso_venda, ped.peso_item), 0) cota_peso_venda,
       tmp.cota_caixa_disponivel,
       nvl(decode(tmp.cota_estoque_segmentar, 'P', tmp.cota_peso, nexor_ven.pkg_item_pedido.peso_medio(tmp.sequencial_produto, tmp.codigo_empresa, :data_entrega, tmp.codigo_almoxarifado))
           - decode(tmp.cota_estoque_segmentar, 'P', tmp.cota_peso_venda, ped.peso_item), 0) cota_peso_disponivel,
       decode(nvl(ped.peso_total,0), 0, 0, nvl(ped.valor_total / ped.peso_total,0)) preco_medio
  from ()" +
         cotas("D", "trunc(sysdate)", "trunc(sysdate)") + R"(
        union all
        )" +
         cotas("U", ultimaData, ultimaDataSemCampanha) + R"() tmp
  left join (select i.sequencial_produto, p.codigo_empresa,
                    sum(round(i.valor_unitario * decode(i.tipo_unidade_medida, 'P', i.quantidade,
                                                        i.quantidade * decode(nvl(pp.peso_liquido,0),0,1,pp.peso_liquido)), 2)) valor_total,
                    sum()" +
         kPesoItemHoje + R"() peso_total,
                    sum()" +
         kPesoItemHoje + R"() peso_item
               from nexor_ven.pedido p
               join nexor_ven.item_pedido i on i.sequencial_pedido = p.sequencial_pedido
               join nexor_ven.produto pp on pp.sequencial_produto = i.sequencial_produto
              where p.situacao <> 'C'
                and p.data_emissao = trunc(sysdate)
                and p.codigo_empresa in )" +
         kEmpresasPermitidas + R"(
                and p.codigo_empresa in )" +
         kEmpresasEscolhidas + R"(
              group by i.sequencial_produto, p.codigo_empresa) ped
    on ped.codigo_empresa = tmp.codigo_empresa and ped.sequencial_produto = tmp.sequencial_produto
 where ((tmp.cota_caixa >0) or (tmp.cota_caixa_venda > 0)))";
}

// Columns both order-item branches share.
const char* const kColunasPedido = R"(p.sequencial_pedido, i.sequencial_item_pedido, i.sequencial_produto,
               p.numero_pedido, p.sequencial_romaneio, p.codigo_cliente, c.nome_fantazia razao_social_cliente,
               c.cidade, nvl(p.data_entrega,p.data_emissao) data_entrega, p.data_emissao, p.codigo_empresa,
               p.id_equipe_venda, p.usuario_digitacao, p.codigo_representante,
               r.razao_social razao_social_representante, i.tipo_unidade_medida, i.quantidade, i.quantidade_corte,
               i.valor_unitario, i.valor_unitario_tabela, nvl(pp.codigo_unidade_peso, pp.codigo_unidade_medida) unidade_medida,
               i.valor_unitario * decode(i.tipo_unidade_medida, 'P', i.quantidade,
                                         i.quantidade * decode(nvl(pp.peso_liquido,0),0,1,pp.peso_liquido)) valor_total)";

// Client and representative are left joins, so an item still shows when its order has no matching
// client or representative row.
const char* const kJuncoesPedido = R"(join nexor_ven.item_pedido i on i.sequencial_pedido = p.sequencial_pedido
          join nexor_ven.produto pp on pp.sequencial_produto = i.sequencial_produto
          left join nexor_fin.cliente c on c.codigo_cliente = p.codigo_cliente
          left join nexor_fin.representante r on r.codigo_representante = p.codigo_representante)";

// Order items behind one product row, with the figures the order panel shows and the totals that
// CampoTotalPedido keeps out of PedidoAlterado's comparison.
std::string consultaDetalhe() {
  return std::string(R"(select /*PRG #7654*/ t1.*,
       decode(t1.quantidade_pedido_cx, 0, decode(sign(t1.quantidade_pedido_peso), 1, 1, 0), t1.quantidade_pedido_cx) quantidade_pedido_caixa,
       decode(sign(t1.peso_corte), 1, t1.peso_corte, null) peso_corte_nulo,
       decode(sign(t1.qtde_corte), 1, t1.qtde_corte, null) qtde_corte_nulo,
       (SELECT f.verifica_estoque FROM nexor_rh.funcionario f WHERE f.username = t1.usuario_digitacao) valida_cota_estoque
  from (select t.*,
               decode(t.tipo_unidade_medida, 'U', t.quantidade,
                      trunc(round((t.quantidade / decode(t.media_peso_estoque,0,1,t.media_peso_estoque)),1))) quantidade_pedido_cx,
               decode(:base_estoque_comercial, 'C', t.peso_item,
                      decode(t.tipo_unidade_medida, 'P', t.quantidade, round(t.quantidade * t.media_peso_estoque, 3))) quantidade_pedido_peso,
               sum(decode(t.tipo_unidade_medida, 'U', t.quantidade_comparacao,
                          trunc(round((t.quantidade_comparacao / decode(t.media_peso_estoque,0,1,t.media_peso_estoque)),1)))) over () quantidade_pedido_caixa_total,
               sum(decode(t.tipo_unidade_medida, 'P', t.quantidade_comparacao,
                          round(t.quantidade_comparacao * t.media_peso_estoque, 3))) over () quantidade_pedido_peso_total,
               decode(t.tipo_unidade_medida, 'P', nvl(t.quantidade_corte,0),
                      round(nvl(t.quantidade_corte,0) * t.media_peso_estoque, 3)) peso_corte,
               decode(t.tipo_unidade_medida, 'P',
                      round((nvl(t.quantidade_corte,0) / decode(t.peso_medio_estoque,0,null,t.peso_medio_estoque))+ 0.499),
                      nvl(t.quantidade_corte,0)) qtde_corte
          from (select )") +
         kColunasPedido + R"(,
               p.sequencial_pedido || '-' || i.sequencial_item_pedido || '-' || e.sequencial_produto_principal chave,
               nvl(e.sequencial_produto_principal, i.sequencial_produto) sequencial_produto_principal,
               decode(p.situacao, 'E', 'Aguardando Aprovação', 'A', 'Aprovado', '') situacao,
               nexor_ven.pkg_item_pedido.volumetotalexpedido(i.sequencial_item_pedido, 'U') quantidade_expedido_caixa,
               nexor_ven.pkg_item_pedido.volumetotalexpedido(i.sequencial_item_pedido, 'P') quantidade_expedido_peso,
               i.quantidade - nexor_ven.pkg_item_pedido.volumetotalexpedido(i.sequencial_item_pedido, decode(i.tipo_unidade_medida, 'P', 'P', 'U')) quantidade_comparacao,
               nvl(i.peso_medio_estoque,round((e.quantidade_reservada_peso /decode(e.quantidade_reservada,0,null,e.quantidade_reservada)),3)) media_peso_estoque,
               nvl(i.peso_medio_estoque,round((e.quantidade_reservada_peso /decode(e.quantidade_reservada,0,null,e.quantidade_reservada)),3)) peso_medio_estoque,
               0 peso_item
          from nexor_ven.pedido p
          )" +
         kJuncoesPedido + R"(
          left join nexor_mat.estado uf on uf.uf = c.uf
          left join nexor_ven.item_grupo_icms ig
            on ig.codigo_grupo_icms = pp.codigo_grupo_icms
           and ig.sequencial_categoria_pedido = p.sequencial_categoria_pedido
           and ig.codigo_regiao_uf = uf.codigo_regiao_uf
          left join nexor_ven.estoque_reservado e on e.sequencial_item_pedido = i.sequencial_item_pedido
         where :base_estoque_comercial = 'F'
           and p.situacao IN ('E', 'A')
           and nvl(p.data_entrega,p.data_emissao) <= nvl(:data_entrega,trunc(sysdate))
           and p.codigo_empresa in )" +
         kEmpresasEscolhidas + R"(
           and p.codigo_empresa in )" +
         kEmpresasPermitidas + R"(
           and pp.codigo_produto = :codigo_produto
           and ((i.quantidade > 0) or (i.quantidade_corte > 0))
           and (((i.modo_embarque = 'B') and (nvl(ig.gera_saida_estoque, 0) = 1)) or ((i.modo_embarque = 'L') and (P.EXPEDIDO = 0)))
           and nvl(i.id_campanha_fifo,0) = :id_campanha_fifo
           and p.sequencial_pedido+0 = decode(:sequencial_pedido,0,p.sequencial_pedido,:sequencial_pedido)
        union all
        select )" +
         kColunasPedido + R"(,
               p.sequencial_pedido || '-' || i.sequencial_item_pedido chave,
               i.sequencial_produto sequencial_produto_principal,
               decode(p.situacao, 'E', 'Aguardando Aprovação', 'A', 'Aprovado', 'F', 'Faturado', '') situacao,
               decode(i.modo_embarque, 'L', nexor_ven.pkg_item_pedido.volumetotalexpedido(i.sequencial_item_pedido, 'U'), nvl(i.quantidade_expedido,0)) quantidade_expedido_caixa,
               decode(i.modo_embarque, 'L', nexor_ven.pkg_item_pedido.volumetotalexpedido(i.sequencial_item_pedido, 'P'), nvl(i.quantidade_peso,0)) quantidade_expedido_peso,
               i.quantidade - decode(i.modo_embarque, 'L',
                                     nexor_ven.pkg_item_pedido.volumetotalexpedido(i.sequencial_item_pedido, decode(i.tipo_unidade_medida, 'P', 'P', 'U')),
                                     decode(i.tipo_unidade_medida, 'P', nvl(i.quantidade_peso,0), nvl(i.quantidade_expedido,0))) quantidade_comparacao,
               pp.peso_liquido media_peso_estoque,
               pp.peso_liquido peso_medio_estoque,
               decode(i.tipo_unidade_medida, 'P', decode(nvl(i.expedido,0), 1, i.quantidade_original, i.quantidade),
                      decode(nvl(i.expedido,0), 1, i.quantidade_original, i.quantidade) * nvl(pp.peso_liquido,0)) peso_item
          from nexor_ven.pedido p
          )" +
         kJuncoesPedido + R"(
          join nexor_ven.disponibilidade_vendida dv on dv.sequencial_item_pedido = i.sequencial_item_pedido
         where :base_estoque_comercial = 'C'
           and dv.id_disponibilidade_produto = :id_disponibilidade_produto
           and p.codigo_empresa in )" +
         kEmpresasPermitidas + R"(
           and p.codigo_empresa in )" +
         kEmpresasEscolhidas + R"(
           and pp.codigo_produto = :codigo_produto
           and nvl(i.id_campanha_fifo,0) = :id_campanha_fifo
           and p.sequencial_pedido+0 = decode(:sequencial_pedido,0,p.sequencial_pedido,:sequencial_pedido)) t) t1
 order by t1.sequencial_produto_principal, t1.data_entrega, t1.numero_pedido)";
}

}  // namespace

// The text is built on the first call only, and every later call returns the same string.
const std::string& SQL_Consulta() {
  // The outer order groups the rows of both blocks by family, then line, then product.
  static const std::string sql = "select /*PRG #7654*/ t.*\n  from (" + blocoFisico() + "\n        union all\n" +
                                 blocoComercial() + ") t\n order by t.codigo_familia, t.codigo_linha, t.codigo_produto";
  return sql;
}

// Built once from consultaDetalhe and shared by every caller.
const std::string& SQL_ConsultaDetalhe() {
  // Any change to the fragments shows only in a new process, since this static is initialized
  // once.
  static const std::string sql = consultaDetalhe();
  return sql;
}

// Looks the stock job up by the same WHAT pattern and runs it through DBMS_IJOB.RUN. When no job
// matches, SELECT INTO raises NO_DATA_FOUND and the block fails.
const char* const SQL_AtualizaEstoque =
    "DECLARE JOB_NUM NUMBER; BEGIN SELECT JOB INTO JOB_NUM FROM DBA_JOBS WHERE UPPER(WHAT) LIKE "
    "'%NEXOR_PCP.PKG_CONTA_CORRENTE_LOTE.ATUALIZA_ESTOQUE_AUTOMATICO%' AND rownum <= 1; "
    "SYS.DBMS_IJOB.RUN(JOB_NUM, TRUE); END;";

// The same rows the product row summed: its product within the material, its company.
const std::string& SQL_AtualizaGrid() {
  // Uses the same kSomasSaldo sums, the same table function and the same nonzero filter as
  // blocoFisico, narrowed to one material, product and company. This gives the figures of one
  // physical grid row without running the whole search again.
  static const std::string sql = std::string("select /*PRG #7654*/ ") + kSomasSaldo + R"(
  from TABLE(nexor_mat.pkg_saldo_estoque.ppl_saldo_disponivel_vendas(:codigo_material, trunc(SYSDATE), nvl(:data_entrega,trunc(SYSDATE)))) x
 where x.sequencial_produto = :sequencial_produto
   and x.codigo_empresa = :codigo_empresa
   and x.codigo_empresa in (select ep.codigo_empresa from nexor.empresas_permitidas ep)
   and ((x.peso_estoque <> 0) or (x.peso_reservado_produto <> 0)))";
  return sql;
}

namespace {

// A candidate product of the report: any product of a finished-goods material (the grid's rows
// decide which are printed).
const char* const kColunasRelatorio = R"(f.codigo_familia, f.codigo_familia || ' - ' || f.descricao familia,
               l.codigo_linha, l.codigo_linha || ' - ' || l.descricao linha, p.codigo_produto,
               p.descricao descricao_produto, p.sequencial_produto, p.codigo_material)";

// Reservations of orders delivering up to the chosen date, used to split the report's candidates
// into reserved and unreserved products.
const char* const kReservaRelatorio = R"(e.sequencial_produto_principal = p.sequencial_produto
                   and pe.sequencial_pedido = e.sequencial_pedido
                   and nvl(pe.data_entrega,pe.data_emissao) <= nvl(:data_entrega,trunc(sysdate)))";

// Physical stock report of the products whose codes are listed in clausula_in under key 99, one
// row per product and company.
std::string consultaRel() {
  // The reserved branch needs distinct because it repeats a product once per reservation; the
  // unreserved branch uses not exists, so the two branches never share a product.
  // :desconsidera_producao_dia 1 prints the availability with the day's production left out, and
  // any other value prints it with production counted. Rows are ordered by family and line codes
  // and then by product description, not by product code.
  return std::string(R"(select /*PRG #7654*/ t.familia, t.linha, t.codigo_produto, t.descricao_produto,
       t.estoque_peso, t.estoque_caixa, t.pedido_peso, t.pedido_caixa, t.producao_dia_peso, t.producao_dia_caixa,
       t.peso_bloqueado, t.quantidade_bloqueada,
       decode(:desconsidera_producao_dia,1,t.disponivel_peso,t.disponivel_peso_producao) disponivel_peso,
       decode(:desconsidera_producao_dia,1,t.disponivel_caixa,t.disponivel_caixa_producao) disponivel_caixa
  from (select tmp.codigo_familia, tmp.familia, tmp.codigo_linha, tmp.linha, tmp.codigo_produto, tmp.descricao_produto,
               x.codigo_empresa, )") +
         kSomasSaldo + R"(
          from (select distinct )" +
         kColunasRelatorio + R"(
                  from nexor_mat.familia f, nexor_mat.material m, nexor_ven.linha l, nexor_ven.produto p,
                       nexor_ven.estoque_reservado e, nexor_ven.pedido pe
                 where m.codigo_familia = f.codigo_familia
                   and p.codigo_material = m.codigo_material
                   and l.sequencial_linha = p.sequencial_linha
                   and )" +
         kReservaRelatorio + R"(
                   and m.tipo_material = 'P'
                union all
                select )" +
         kColunasRelatorio + R"(
                  from nexor_mat.familia f, nexor_mat.material m, nexor_ven.linha l, nexor_ven.produto p
                 where m.codigo_familia = f.codigo_familia
                   and p.codigo_material = m.codigo_material
                   and l.sequencial_linha = p.sequencial_linha
                   and m.tipo_material = 'P'
                   and not exists (select 1 from nexor_ven.estoque_reservado e, nexor_ven.pedido pe
                                    where )" +
         kReservaRelatorio + R"()) tmp,
               TABLE(nexor_mat.pkg_saldo_estoque.ppl_saldo_disponivel_vendas(tmp.codigo_material, trunc(sysdate), nvl(:data_entrega, trunc(sysdate)))) x
         where exists (select 1 from nexor.clausula_in where clausula_in.chave = 99 and clausula_in.numero = tmp.codigo_produto)
           and x.sequencial_produto = tmp.sequencial_produto
           and ((x.peso_estoque <> 0) or (x.peso_reservado_produto <> 0))
           and x.codigo_empresa in (select ep.codigo_empresa from nexor.empresas_permitidas ep)
         group by tmp.codigo_familia, tmp.familia, tmp.codigo_linha, tmp.linha, tmp.codigo_produto,
                  tmp.descricao_produto, x.codigo_empresa) t
 order by t.codigo_familia, t.codigo_linha, t.descricao_produto)";
}

}  // namespace

// Built once from consultaRel and shared by every caller.
const std::string& SQL_ConsultaRel() {
  static const std::string sql = consultaRel();
  return sql;
}

// The client's contact details for one code. The address joins street and number with a space.
const char* const SQL_Cliente =
    "SELECT /*PRG #7662*/ c.contato, c.e_mail, c.fone, c.fax, c.endereco||' '||c.numero endereco, c.bairro, "
    "c.cidade, c.cep, c.uf FROM nexor_fin.cliente c WHERE codigo_cliente = :codigo_cliente";

// The "< Todas >" row carries code 0, the value that FiltroConsulta and the quota query read as no
// region filter. distinct keeps each region once.
const char* const SQL_PesquisaRegiaoVenda = R"(select /*PRG# 7654*/ 0 "Código", '< Todas >' "Nome" from dual
union all
select distinct r.sequencial_regiao_venda "Código", r.nome "Nome" from NEXOR_FIN.REGIAO_VENDA r)";

// The sector counterpart of the region search: its first row also carries code 0, and the name
// column is aliased "Fantasia".
const char* const SQL_PesquisaSetorVenda = R"(select /*PRG# 7654*/ 0 "Código", '< TODAS >' "Fantasia" from dual
union all
select s.sequencial_setor_venda "Código", s.nome "Fantasia" from NEXOR_FIN.SETOR_VENDA s)";

// The permitted company's warehouses, minus those listed in clausula_in under key 3, each row
// starting with sel 0. The company code enters the text as std::to_string's decimal digits, so it
// is not a bind variable.
std::string SQL_PesquisaAlmoxarifado(long long CodigoEmpresa) {
  // The outer select wraps the inner one so that its rows can be ordered by the quoted "Código"
  // alias.
  return R"(select * from (select 0 sel, a.codigo_almoxarifado "Código", a.nome "Descrição", a.ativo
                 from nexor_mat.almoxarifado a
                where a.codigo_empresa in (select ep.codigo_empresa from nexor.empresas_permitidas ep)
                  and not exists (select 1 from nexor.clausula_in c
                                   where c.chave = 3
                                     and c.numero = a.codigo_almoxarifado)
                  and a.codigo_empresa = )" +
         std::to_string(CodigoEmpresa) + R"() order by "Código")";
}

// Reads the current user's ALTERAR_PEDIDOS flag, matching the username to USER exactly, without
// trim.
const char* const SQL_AlterarPedidosFuncionario =
    " SELECT /*PRG# 7654*/ F.ALTERAR_PEDIDOS FROM NEXOR_RH.FUNCIONARIO F WHERE F.USERNAME = USER";
// Same lookup for visualizar_pedidos, also matching USER exactly.
const char* const SQL_VisualizarPedidosFuncionario =
    " SELECT f.visualizar_pedidos FROM nexor_rh.funcionario f WHERE f.username = USER";
// Completed around the quoted columns.
const char* const SQL_EquipeVendaPedido =
    " SELECT e.codigo_equipe_venda \n       ,e.descricao FROM nexor_ven.equipe_venda e WHERE e.id_equipe_venda = "
    ":id_equipe_venda";
