#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoExportacaoSQL.h"

// :sequencial_item_pedido. Completed: the purchased quantity is the invoice's items of the
// material added up, so an invoice with two items of it shows its line once, and a line whose
// invoice is gone still shows (the footer sums what the check sums).
const char* const SQL_ItemPedidoExportacao =
    "select /*PRG# 271*/ t.id_item_pedido_exportacao, t.sequencial_item_pedido, t.sequencial_nota_entrada, "
    "t.codigo_material, t.quantidade_exportada, n.nota_entrada, n.especie, n.serie, n.data_entrada, "
    "f.codigo_fornecedor ||'-'||f.razao_social fornecedor, T.Numero_Re, (select sum(i.quantidade) from "
    "nexor_mat.item_entrada i where i.sequencial_nota_entrada = t.sequencial_nota_entrada and i.codigo_material = "
    "t.codigo_material) quantidade from nexor_ven.item_pedido_exportacao t, nexor_mat.nota_entrada n, "
    "nexor_mat.fornecedor f where n.sequencial_nota_entrada (+) = t.sequencial_nota_entrada and "
    "f.codigo_fornecedor (+) = n.codigo_fornecedor and t.sequencial_item_pedido = :sequencial_item_pedido order by "
    "t.id_item_pedido_exportacao";

const char* const SQL_InsereItemPedidoExportacao =
    "insert into nexor_ven.item_pedido_exportacao (id_item_pedido_exportacao, sequencial_nota_entrada, "
    "codigo_material, sequencial_item_pedido, quantidade_exportada, numero_re) values (:id_item_pedido_exportacao, "
    ":sequencial_nota_entrada, :codigo_material, :sequencial_item_pedido, :quantidade_exportada, :numero_re)";

const char* const SQL_ModificaItemPedidoExportacao =
    "update nexor_ven.item_pedido_exportacao set sequencial_nota_entrada = :sequencial_nota_entrada, "
    "codigo_material = :codigo_material, sequencial_item_pedido = :sequencial_item_pedido, quantidade_exportada = "
    ":quantidade_exportada, numero_re = :numero_re where id_item_pedido_exportacao = :old_id_item_pedido_exportacao";

const char* const SQL_ExcluiItemPedidoExportacao =
    "delete from nexor_ven.item_pedido_exportacao where id_item_pedido_exportacao = :old_id_item_pedido_exportacao";

// :sequencial_categoria_pedido.
const char* const SQL_CategoriaExportacao =
    "select /*PRG# 271*/ venda_exportacao_indireta, SUB_OPERACAO from nexor_ven.categoria_pedido where "
    "sequencial_categoria_pedido = :sequencial_categoria_pedido";

// :codigo_produto.
const char* const SQL_MaterialProduto =
    "select /*PRG# 271*/ codigo_material from nexor_ven.produto where codigo_produto = :codigo_produto";

// What an invoice's item of the material still has to export: its quantity less what issued
// outgoing invoices exported of it and what the items of orders that are not cancelled took,
// the line being changed (:id_item_pedido_exportacao) left out.
#define SALDO                                                                                                       \
  "(i.quantidade - NVL((SELECT SUM(ine.quantidade_exportada) FROM nexor_mat.item_nota_exportacao ine, "             \
  "nexor_mat.item_nota_servico ins, nexor_mat.nota_saida ns WHERE ins.id_item_nota_servico = "                      \
  "ine.id_item_nota_servico AND ns.sequencial_nota = ins.sequencial_nota AND ns.situacao = 'I' AND "                \
  "ine.sequencial_nota_entrada = i.sequencial_nota_entrada AND ine.codigo_material = i.codigo_material), 0) - "     \
  "NVL((SELECT SUM(ipe.quantidade_exportada) FROM nexor_ven.item_pedido_exportacao ipe, nexor_ven.item_pedido ip, " \
  "nexor_ven.pedido pd WHERE ip.sequencial_item_pedido = ipe.sequencial_item_pedido AND pd.sequencial_pedido = "    \
  "ip.sequencial_pedido AND pd.situacao <> 'C' AND ipe.sequencial_nota_entrada = i.sequencial_nota_entrada AND "    \
  "ipe.codigo_material = i.codigo_material AND ipe.id_item_pedido_exportacao <> :id_item_pedido_exportacao), 0))"

// :id_item_pedido_exportacao, :sequencial_item_pedido, :codigo_produto. Completed around the
// quoted conditions; the item and the product are bound, not pasted.
const char* const SQL_PesquisaNotaEntrada =
    "SELECT /*PRG# 271*/ t.sequencial_nota_entrada \"Código\", t.data_entrada \"Data Entrada\", NVL(n.especie, "
    "t.especie) \"Espécie\", NVL(n.serie, t.serie) \"Série\", t.nota_entrada \"Documento\", "
    "f.codigo_fornecedor||'-'||f.razao_social \"Fornecedor\", i.quantidade \"Quantidade Compra\", "
    "i.codigo_unidade_medida \"Unidade Medida\", " SALDO
    " \"Saldo\" FROM nexor_mat.nota_entrada t, nexor_nfe.nota_fiscal n, nexor_mat.item_entrada i, "
    "nexor_mat.fornecedor f, nexor_ven.produto p WHERE n.id_nota_fiscal (+) = t.id_nota_fiscal AND "
    "i.sequencial_nota_entrada = t.sequencial_nota_entrada AND f.codigo_fornecedor (+) = t.codigo_fornecedor AND "
    "p.codigo_material = i.codigo_material AND trunc(i.codigo_natureza_operacao) IN('1501','2501') AND " SALDO
    " > 0 AND NOT EXISTS (SELECT 1 FROM nexor_ven.item_pedido_exportacao x WHERE x.codigo_material = "
    "i.codigo_material AND x.sequencial_nota_entrada = t.sequencial_nota_entrada AND x.sequencial_item_pedido = "
    ":sequencial_item_pedido) AND p.codigo_produto = :codigo_produto";

// :sequencial_nota_entrada, :codigo_material, :sequencial_item_pedido, :id_item_pedido_exportacao.
// A typed invoice meets the lookup's conditions too: an item of the material for export, not yet
// on another line of the item; its balance comes with it.
const char* const SQL_NotaEntradaExportacao =
    "SELECT /*PRG# 271*/ n.nota_entrada, n.data_entrada, n.serie, f.codigo_fornecedor||'-'||f.razao_social "
    "fornecedor, " SALDO
    " saldo, n.especie, i.quantidade FROM nexor_mat.nota_entrada n, nexor_mat.fornecedor f, nexor_mat.item_entrada "
    "i WHERE "
    "f.codigo_fornecedor (+) = n.codigo_fornecedor AND i.sequencial_nota_entrada = n.sequencial_nota_entrada AND "
    "n.sequencial_nota_entrada = :sequencial_nota_entrada AND i.codigo_material = :codigo_material AND "
    "trunc(i.codigo_natureza_operacao) IN('1501','2501') AND NOT EXISTS (SELECT 1 FROM "
    "nexor_ven.item_pedido_exportacao x WHERE x.codigo_material = i.codigo_material AND x.sequencial_nota_entrada = "
    "n.sequencial_nota_entrada AND x.sequencial_item_pedido = :sequencial_item_pedido AND "
    "x.id_item_pedido_exportacao <> :id_item_pedido_exportacao)";

#undef SALDO

// :sequencial_item_pedido, :QTDE.
const char* const SQL_TotalExportado =
    "select NVL((select round(sum(ipl.quantidade_exportada),3) from nexor_ven.item_pedido_exportacao ipl where "
    "ipl.sequencial_item_pedido = :sequencial_item_pedido),0) - :QTDE  totalExportado, NVL((select "
    "round(sum(ipl.quantidade_exportada),3) from nexor_ven.item_pedido_exportacao ipl where "
    "ipl.sequencial_item_pedido = :sequencial_item_pedido),0) totalItem FROM DUAL";

// :sequencial_item_pedido.
const char* const SQL_PesoMedioItem =
    "select nvl(it.peso_medio_estoque,pr.peso_liquido) peso_medio from nexor_ven.item_pedido it, "
    "nexor_ven.produto pr where pr.sequencial_produto = it.sequencial_produto and it.sequencial_item_pedido = "
    ":sequencial_item_pedido";

// :sequencial_produto. The average of an item not stored yet: its product's net weight.
const char* const SQL_PesoLiquidoProdutoItem =
    "select peso_liquido from nexor_ven.produto where sequencial_produto = :sequencial_produto";
