#include "services/U_SEFAZSQL.h"

const char* const SQL_IECliente =
    "select nexor.so_numero(c.inscricao_estadual) inscricao_estadual from nexor_fin.cliente c where "
    "nexor.so_numero(c.cgc) = nexor.so_numero(:CNPJ)";
