#pragma once
// The statements of the shared sales lookups (customer, agent). Every filter value is bound.

extern const char* const SQL_PesquisaClienteVendas;
extern const char* const SQL_PesquisaAgenteEquipe;
extern const char* const SQL_PesquisaAgenteRegiao;
