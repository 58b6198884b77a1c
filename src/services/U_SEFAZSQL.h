#pragma once
// The statement of the taxpayer-registry dialog.

// The state registration of the customer with a CNPJ, digits only.
// Parameters: :CNPJ.
extern const char* const SQL_IECliente;
