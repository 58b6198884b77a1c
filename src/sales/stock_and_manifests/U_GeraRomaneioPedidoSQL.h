#pragma once
// What the order list runs for its manifests ("/*PRG# 0263*/").

// The session user's PERMITE_GERAR_ROM_TELA_PEDIDO.
extern const char* const SQL_PermiteGerarRomaneio;
// The freight modalities of the manifest's orders, one row per modality (:sequencial_romaneio).
extern const char* const SQL_ModalidadesFreteRomaneio;
// The customer's overdue debts in the company, earliest first (:codigo_cliente, :codigo_empresa):
// receivables of charging species CO or CA and returned post-dated cheques, for companies that
// check them.
extern const char* const SQL_ClienteInadimplente;
