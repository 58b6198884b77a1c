#pragma once
// The statements of the re-invoicing routines for return bulletins ("/*PRG# 8339*/", the undo
// "/*PRG# 8321*/").

// The manifests of the bulletin's re-invoiced orders that are neither invoiced nor have a cancelled
// outgoing invoice, oldest link first (:id_boletim_ocorrencia_dev).
extern const char* const SQL_RomaneioBoletimPendente;
// The shipped manifest of a re-invoiced order.
extern const char* const SQL_InsereRomaneioRefaturamento;
// The link of bulletin, manifest and order (:id_boletim_ocorrencia_dev, :sequencial_romaneio,
// :sequencial_pedido): kept when it exists, else inserted. The first commits at its end, the second
// leaves the commit to the transaction it runs in.
extern const char* const SQL_RelacionaPedidoBoletim;
extern const char* const SQL_RelacionaPedidoBoletimSemCommit;
// Closes the order and puts it on the manifest (:sequencial_pedido, :ordem_carregamento,
// :sequencial_romaneio).
extern const char* const SQL_FechaPedidoRomaneio;
// Deletes the order, its items and its links (:sequencial_pedido); the first also sets the bulletin
// (:id_boletim_ocorrencia_dev) pending again when it is to be re-invoiced. Both commit at their end.
extern const char* const SQL_DesfazPedidoRefaturamento;
extern const char* const SQL_DesfazPedidoRefaturamentoMantemPendente;
// The bulletin's pending flag and its description (:id_boletim_ocorrencia_dev).
extern const char* const SQL_SituacaoBoletim;
