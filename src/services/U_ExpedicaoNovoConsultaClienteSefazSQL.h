#pragma once
// The statements of the registry check of a load's customers.

// How many of the manifest's orders belong to categories that ask for the check.
// Parameters: :SEQUENCIAL_ROMANEIO.
extern const char* const SQL_ExigeConsulta;
// A manifest without a shipping location checks all its orders: only a manifest shipped from "M"
// leaves out the orders not shipped from "L".
// Parameters: :SEQUENCIAL_ROMANEIO.
extern const char* const SQL_PedidosConsultar;
// Whether the session's employee may release orders the registry did not check.
extern const char* const SQL_PermissaoLiberar;
