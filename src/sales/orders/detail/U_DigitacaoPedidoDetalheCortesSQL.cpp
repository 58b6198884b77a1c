#include "sales/orders/detail/U_DigitacaoPedidoDetalheCortesSQL.h"

// Completed around the texts known.
const char* const SQL_ItemEmExpedicao =
    "SELECT ip.expedido, pr.codigo_produto || ' - ' || pr.descricao descricao,\n"
    "  COUNT(ipl.id_item_pedido_lote) tem_item_lote\n"
    "FROM nexor_ven.item_pedido ip, nexor_ven.item_pedido_lote ipl, nexor_ven.produto pr\n"
    "WHERE ipl.sequencial_item_pedido (+) = ip.sequencial_item_pedido\n"
    "  AND pr.sequencial_produto = ip.sequencial_produto\n"
    "  AND ip.sequencial_item_pedido = :sequencial_item_pedido\n"
    "GROUP BY pr.codigo_produto || ' - ' || pr.descricao, ip.expedido";
