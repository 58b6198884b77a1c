/*
 * Holds the SQL text of the item's shipping page as named constants whose parameters are bound by
 * name. The constants cover the shipping criteria with their insert, update and delete, the item's
 * unit quantity set against the sum of its criteria, and the item's box and pallet reservations
 * with their inserts and deletes. They also cover the box and pallet pickers, which share the
 * macros BOXES_FROM and BOX_COLUMNS, so both offer stock under the same chamber, date, pallet and
 * reservation conditions. Each picker is a selection wrapped as an outer view, T or TMP, to which
 * a search fragment and an order fragment, each starting with a space, can be appended.
 * SQL_CaixaLivre and SQL_PalletLivre test a single box or pallet again against the reservation
 * rules, and FiltroPendentes builds a NOT IN condition over keys.
 */
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoExpedicaoSQL.h"

#include "platform/db/format.h"

// :sequencial_item_pedido.
const char* const SQL_CriterioExpedicao =
    "SELECT /*PRG# 271*/ cp.id_criterio_expedicao, cp.sequencial_item_pedido, cp.Data_Inicial, cp.Data_Final, "
    "cp.quantidade, cp.usuario_criacao, cp.automatico, cp.numero_lote, cp.criterio FROM "
    "nexor_ven.criterio_expedicao cp WHERE cp.sequencial_item_pedido = :sequencial_item_pedido";

// AUTOMATICO is the campaign's: never written here.
const char* const SQL_InsereCriterioExpedicao =
    "insert into nexor_ven.criterio_expedicao (ID_CRITERIO_EXPEDICAO, SEQUENCIAL_ITEM_PEDIDO, DATA_INICIAL, "
    "DATA_FINAL, QUANTIDADE, USUARIO_CRIACAO, NUMERO_LOTE, CRITERIO) values (:ID_CRITERIO_EXPEDICAO, "
    ":SEQUENCIAL_ITEM_PEDIDO, :DATA_INICIAL, :DATA_FINAL, :QUANTIDADE, :USUARIO_CRIACAO, :NUMERO_LOTE, :CRITERIO)";

// The key and the other columns are all written from the bound values, while the row is found by
// :OLD_ID_CRITERIO_EXPEDICAO, its key as last read, so the update still reaches the row when the
// key value itself was changed.
const char* const SQL_ModificaCriterioExpedicao =
    "update nexor_ven.criterio_expedicao set ID_CRITERIO_EXPEDICAO = :ID_CRITERIO_EXPEDICAO, SEQUENCIAL_ITEM_PEDIDO "
    "= :SEQUENCIAL_ITEM_PEDIDO, DATA_INICIAL = :DATA_INICIAL, DATA_FINAL = :DATA_FINAL, QUANTIDADE = :QUANTIDADE, "
    "USUARIO_CRIACAO = :USUARIO_CRIACAO, NUMERO_LOTE = :NUMERO_LOTE, CRITERIO = :CRITERIO where "
    "ID_CRITERIO_EXPEDICAO = :OLD_ID_CRITERIO_EXPEDICAO";

// Deletes one criterion by its key as last read, the same binding the update uses.
const char* const SQL_ExcluiCriterioExpedicao =
    "delete from nexor_ven.criterio_expedicao where ID_CRITERIO_EXPEDICAO = :OLD_ID_CRITERIO_EXPEDICAO";

// :sequencial_item_pedido, twice. Completed as two scalar parts added: the unit quantity of a
// product without composition, and of a composed one counted through its components.
const char* const SQL_PesoComposicao =
    "SELECT /*PRG# 271*/ NVL((SELECT sum(decode(i.tipo_unidade_medida,'U',i.quantidade,0)) FROM "
    "nexor_ven.item_pedido i, nexor_ven.produto p WHERE p.sequencial_produto = i.sequencial_produto AND "
    "i.sequencial_item_pedido = :sequencial_item_pedido AND NOT EXISTS (SELECT 1 FROM nexor_ven.composicao c "
    "WHERE c.sequencial_produto = p.sequencial_produto)), 0) + NVL((SELECT "
    "sum(decode(i.tipo_unidade_medida,'U',i.quantidade,0)*c.quantidade) FROM nexor_ven.item_pedido i, "
    "nexor_ven.produto p, nexor_ven.composicao c WHERE p.sequencial_produto = i.sequencial_produto AND "
    "c.sequencial_produto = p.sequencial_produto AND i.sequencial_item_pedido = :sequencial_item_pedido), 0) "
    "quantidade FROM DUAL";

// :sequencial_item_pedido. Completed around the quoted sum.
const char* const SQL_SomaCriterios =
    " SELECT /*PRG# 271*/ sum(decode(i.tipo_unidade_medida, 'U', c.quantidade)) quantidade  FROM "
    "nexor_ven.criterio_expedicao c, nexor_ven.item_pedido i WHERE i.sequencial_item_pedido = "
    "c.sequencial_item_pedido AND c.sequencial_item_pedido = :sequencial_item_pedido";

// :sequencial_item_pedido.
const char* const SQL_ReservaCaixa =
    "select /*PRG# 271*/ rc.id_item_reserva_caixa, rc.sequencial_item_pedido, rc.ID_LOTE_ENTRADA, rc.data_reserva, "
    "rc.usuario_reserva, rc.id_lote_separacao_leitura, rc.data_cancelamento, rc.usuario_cancelamento, c.descricao "
    "camara_Descricao, e.descricao endereco_Descricao, l.id_pallet from nexor_ven.item_reserva_caixa rc, "
    "nexor_pcp.lote_entrada l, nexor_pcp.pallet p, nexor_mat.endereco_almoxarifado e, nexor_mat.camara c where "
    "c.id_camara = e.id_camara and e.id_endereco_almoxarifado = nvl(p.id_endereco_almoxarifado, "
    "l.id_endereco_almoxarifado) and p.id_pallet = l.id_pallet and l.id_lote_entrada = rc.id_lote_Entrada and "
    "rc.sequencial_item_pedido = :sequencial_item_pedido order by rc.id_item_reserva_caixa";

// :sequencial_item_pedido. Completed: one row per reservation and product on the pallet.
const char* const SQL_ReservaPallet =
    "select /*PRG# 271*/ rp.id_item_reserva_pallet, rp.sequencial_item_pedido, rp.id_pallet, rp.data_reserva, "
    "rp.usuario_reserva, rp.quantidade_reservada, rp.id_lote_separacao_leitura, rp.data_cancelamento, "
    "rp.usuario_cancelamento, c.descricao camara_Descricao, e.descricao endereco_Descricao, "
    "(SELECT NVL(SUM(DECODE(pr.forma_movimentacao , 'L',le.quantidade, 1)), 0) FROM nexor_pcp.lote_entrada le "
    "WHERE le.id_pallet = rp.id_pallet AND le.sequencial_produto = l.sequencial_produto) quantidade from "
    "nexor_ven.item_reserva_pallet rp, nexor_pcp.pallet p, nexor_pcp.lote_entrada l, nexor_ven.produto pr, "
    "nexor_mat.endereco_almoxarifado e, nexor_mat.camara c where p.id_pallet = rp.id_pallet and l.id_pallet = "
    "p.id_pallet and pr.sequencial_produto = l.sequencial_produto and e.id_endereco_almoxarifado = "
    "p.id_endereco_almoxarifado and c.id_camara = e.id_camara and rp.sequencial_item_pedido = "
    ":sequencial_item_pedido group by rp.id_item_reserva_pallet, rp.sequencial_item_pedido, rp.id_pallet, "
    "rp.data_reserva, rp.usuario_reserva, rp.quantidade_reservada, rp.id_lote_separacao_leitura, "
    "rp.data_cancelamento, rp.usuario_cancelamento, c.descricao, e.descricao, l.sequencial_produto, "
    "pr.forma_movimentacao order by rp.id_item_reserva_pallet";

// Date and user come from the database (sysdate, user) and are not bound, so the reservation
// records the session that made it; only the item and the box are bound, and no key column is
// given here.
const char* const SQL_InsereReservaCaixa =
    "insert into nexor_ven.item_reserva_caixa (sequencial_item_pedido,id_lote_Entrada,data_reserva, "
    "usuario_reserva) values (:sequencial_item_pedido,:id_lote_Entrada,sysdate,user)";

// Removes one box reservation outright by the key SQL_ReservaCaixa returns, instead of filling its
// cancellation columns.
const char* const SQL_ExcluiReservaCaixa =
    "delete nexor_ven.item_reserva_caixa where id_item_reserva_caixa = :id_item_reserva_caixa";

// Same shape as the box insert, plus the reserved quantity, which is the only value besides the
// item and pallet that comes bound.
const char* const SQL_InsereReservaPallet =
    "insert into nexor_ven.item_reserva_pallet (sequencial_item_pedido,id_pallet,data_reserva, usuario_reserva, "
    "quantidade_reservada) values (:sequencial_item_pedido,:id_pallet,sysdate,user,:quantidade_reservada)";

// Removes one pallet reservation by the key SQL_ReservaPallet returns.
const char* const SQL_ExcluiReservaPallet =
    "delete nexor_ven.item_reserva_pallet where id_item_reserva_pallet = :id_item_reserva_pallet";

// The free boxes of a product, as one inline view T that the search narrows and the sort closes.
// Completed around the quoted conditions; a cancelled reservation frees its box and its pallet.
#define BOXES_FROM                                                                                                   \
  "FROM nexor_pcp.lote_entrada l, nexor_mat.camara c, nexor_mat.almoxarifado a, nexor_mat.endereco_almoxarifado e, " \
  "nexor_pcp.pallet p, nexor_ven.produto pr, nexor_ven.parametros WHERE parametros.codigo_empresa = "                \
  "a.codigo_empresa AND a.codigo_almoxarifado = e.codigo_almoxarifado AND nvl(l.data_impressa, "                     \
  "nvl(l.data_etiqueta, l.data_producao)) <= (sysdate - (nvl(pr.tempo_incubacao, 0)/24)) AND pr.principal = 1 "      \
  "AND pr.sequencial_produto = l.sequencial_produto AND c.id_camara = e.id_camara AND c.nao_disponivel_venda = 0 "   \
  "AND c.id_camara <> parametros.id_camara_separacao AND e.id_endereco_almoxarifado = "                              \
  "nvl(p.id_endereco_almoxarifado, l.id_endereco_almoxarifado) AND p.situacao in ('C','I') AND p.id_pallet = "       \
  "l.id_pallet AND l.expedido = 0 AND l.cancelado = 0 AND NOT EXISTS (SELECT 1 FROM "                                \
  "nexor_ven.lote_separacao_ocorrencia o WHERE o.id_pallet = p.id_pallet AND o.data_estorno is null) AND NOT "       \
  "EXISTS (SELECT 1 FROM nexor_ven.item_reserva_pallet rp WHERE rp.id_pallet = p.id_pallet AND "                     \
  "rp.data_cancelamento IS NULL) "
// The columns both pickers read from BOXES_FROM's tables; the date falls back from printed to
// label to production date, and the address prefers the pallet's over the box's, the same
// fallbacks BOXES_FROM tests in its conditions, so what a row shows is what was checked.
#define BOX_COLUMNS                                                                                               \
  "l.id_lote_entrada, l.numero_Caixa, l.sequencial_produto, pr.codigo_produto, pr.descricao descricao_produto, "  \
  "nvl(l.data_impressa, nvl(l.data_etiqueta, l.data_producao)) data_producao, l.data_validade, c.codigo_camara, " \
  "c.id_camara, c.descricao camara_Descricao, e.descricao endereco_descricao, nvl(p.id_pallet, l.id_pallet) "     \
  "id_pallet, nvl(p.id_endereco_almoxarifado, l.id_endereco_almoxarifado) id_endereco_almoxarifado "

// :sequencial_produto.
const char* const SQL_SelecaoCaixa =
    "SELECT * FROM (SELECT /*PRG# 271*/ 0 Selecionado, " BOX_COLUMNS BOXES_FROM
    "AND NOT EXISTS (SELECT 1 FROM nexor_ven.item_reserva_caixa rc WHERE rc.id_lote_entrada = l.id_lote_entrada AND "
    "rc.data_cancelamento IS NULL) AND l.sequencial_produto = :sequencial_produto) T";

// :pesquisa, the typed text between '%' (bound, never pasted).
const char* const SQL_PesquisaCaixa = " WHERE T.NUMERO_CAIXA LIKE :pesquisa";
// Oldest production date first, then by address, with the box key last so boxes sharing date and
// address always come in one order.
const char* const SQL_OrdemCaixa = " ORDER BY T.DATA_PRODUCAO, T.ENDERECO_DESCRICAO, T.ID_LOTE_ENTRADA";

// :sequencial_produto. One row per pallet: its free boxes counted by their quantity for a product
// moved by batch, one each otherwise.
const char* const SQL_SelecaoPallet =
    "select * from (SELECT /*PRG# 271*/ 0 selecionado, t.sequencial_produto, t.codigo_produto, "
    "t.descricao_produto, t.codigo_camara, t.id_camara, t.camara_descricao, t.endereco_descricao, t.id_pallet, "
    "t.id_pallet codigo_pallet, t.id_endereco_almoxarifado, min(t.data_producao) data_producao, "
    "min(t.data_validade) data_validade, sum(t.quantidade) quantidade FROM (SELECT " BOX_COLUMNS
    ", ( SELECT NVL(SUM(DECODE(pr.forma_movimentacao , 'L',le.quantidade, 1)), 0) FROM nexor_pcp.lote_entrada le "
    "WHERE le.id_lote_entrada = l.id_lote_entrada) quantidade " BOXES_FROM
    "AND NOT EXISTS (SELECT 1 FROM nexor_ven.item_reserva_caixa r2, nexor_pcp.lote_entrada l2 WHERE "
    "l2.id_lote_entrada = r2.id_lote_entrada AND l2.id_lote_entrada = l.id_lote_entrada AND r2.data_cancelamento "
    "IS NULL) AND l.sequencial_produto = :sequencial_produto) t GROUP BY t.sequencial_produto, t.codigo_produto, "
    "t.descricao_produto, t.codigo_camara, t.id_camara, t.camara_descricao, t.endereco_descricao, t.id_pallet, "
    "t.id_endereco_almoxarifado) TMP";

#undef BOX_COLUMNS
#undef BOXES_FROM

// :pesquisa, as for the boxes.
const char* const SQL_PesquisaPallet = " WHERE TMP.ID_PALLET LIKE :pesquisa";
// As for the boxes, with the pallet key as the last tie-breaker; the date sorted on is the
// pallet's earliest box date from the grouping.
const char* const SQL_OrdemPallet = " ORDER BY TMP.DATA_PRODUCAO, TMP.ENDERECO_DESCRICAO, TMP.ID_PALLET";

// :id_lote_entrada. 1 while the box may still be reserved: in stock, neither it nor its pallet
// reserved by anyone.
const char* const SQL_CaixaLivre =
    "SELECT /*PRG# 271*/ COUNT(*) livre FROM nexor_pcp.lote_entrada l WHERE l.id_lote_entrada = :id_lote_entrada "
    "AND l.expedido = 0 AND l.cancelado = 0 AND NOT EXISTS (SELECT 1 FROM nexor_ven.item_reserva_caixa rc WHERE "
    "rc.id_lote_entrada = l.id_lote_entrada AND rc.data_cancelamento IS NULL) AND NOT EXISTS (SELECT 1 FROM "
    "nexor_ven.item_reserva_pallet rp WHERE rp.id_pallet = l.id_pallet AND rp.data_cancelamento IS NULL)";

// :id_pallet, :sequencial_produto. What the pallet still offers of the product; 0 once anyone
// reserved the pallet.
const char* const SQL_PalletLivre =
    "SELECT /*PRG# 271*/ NVL(SUM(DECODE(pr.forma_movimentacao , 'L',l.quantidade, 1)), 0) disponivel FROM "
    "nexor_pcp.lote_entrada l, nexor_ven.produto pr WHERE pr.sequencial_produto = l.sequencial_produto AND "
    "l.id_pallet = :id_pallet AND l.sequencial_produto = :sequencial_produto AND l.expedido = 0 AND l.cancelado = 0 "
    "AND NOT EXISTS (SELECT 1 FROM nexor_ven.item_reserva_caixa rc WHERE rc.id_lote_entrada = l.id_lote_entrada "
    "AND rc.data_cancelamento IS NULL) AND NOT EXISTS (SELECT 1 FROM nexor_ven.item_reserva_pallet rp WHERE "
    "rp.id_pallet = l.id_pallet AND rp.data_cancelamento IS NULL)";

// :sequencial_item_pedido. A deleted item takes its criteria and reservations along.
const char* const SQL_ExcluiCriteriosItem =
    "delete from nexor_ven.criterio_expedicao where sequencial_item_pedido = :sequencial_item_pedido";
// Removes every box reservation of the item, cancelled ones included, since the only condition is
// the item.
const char* const SQL_ExcluiReservasCaixaItem =
    "delete from nexor_ven.item_reserva_caixa where sequencial_item_pedido = :sequencial_item_pedido";
// As above, for the item's pallet reservations.
const char* const SQL_ExcluiReservasPalletItem =
    "delete from nexor_ven.item_reserva_pallet where sequencial_item_pedido = :sequencial_item_pedido";

// :sequencial_produto.
const char* const SQL_PesquisaOrdemVenda =
    "SELECT /*PRG# 271*/ c.id_ordem_venda \"Código\", c.descricao \"Descrição\" FROM nexor_ven.ordem_venda c WHERE "
    "EXISTS (SELECT 1 FROM nexor_ven.ordem_venda_item i WHERE i.id_ordem_venda = c.id_ordem_venda AND "
    "i.sequencial_produto = :sequencial_produto)";

// Active slaughter destinations, a null ATIVO counting as active; the quoted aliases become the
// lookup's column titles.
const char* const SQL_PesquisaDestinoAbate =
    "SELECT /*PRG# 271*/ id_destino_abate \"Código\", descricao \"Descrição\", sigla \"Sigla\" FROM "
    "nexor_pec.destino_abate WHERE NVL(ATIVO,1) = 1";

// The same active test SQL_PesquisaDestinoAbate uses, as a bare condition without WHERE and ending
// in a space.
const char* const FILTRO_DestinoAbateAtivo = "NVL(ATIVO,1) = 1 ";

// Builds the condition from the column name and the keys in the order given; duplicate keys are
// kept, which NOT IN accepts.
std::string FiltroPendentes(const std::string& Coluna, const std::vector<double>& Chaves) {
  // No keys gives an empty string instead of "NOT IN ()", which Oracle rejects, so an empty result
  // means nothing is left out.
  if (Chaves.empty()) return {};
  std::string s = Coluna + " NOT IN (";
  // Each key is written by formatFloat with the pattern "0", preceded by a comma except the first:
  // Coluna "T.ID_LOTE_ENTRADA" with keys {1, 2} grows to "T.ID_LOTE_ENTRADA NOT IN (1" and then
  // ",2", before the closing parenthesis.
  for (std::size_t i = 0; i < Chaves.size(); ++i) s += (i ? "," : "") + nexor::db::formatFloat("0", Chaves[i]);
  return s + ")";
}
