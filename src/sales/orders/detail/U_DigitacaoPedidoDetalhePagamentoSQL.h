#pragma once
// The statements of the order detail's payment link.

// The charging species' type and integration settings (:ID_ESPECIE_COBRANCA).
extern const char* const SQL_EspecieCobrancaIntegracao;
