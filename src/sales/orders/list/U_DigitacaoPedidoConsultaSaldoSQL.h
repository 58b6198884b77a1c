#pragma once
// The statements of the availability balance dialog.

// The day's allocation per product for a sales region: allocated (initial plus reallocated), sold
// and left, shares above 0 only, by product description. Parameters CODIGO_EMPRESA, DATA (the day)
// and REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA).
extern const char* const SQL_ConsultaEstoqueR;
// The same for a sales team: CODIGO_EMPRESA, DATA and CODIGO_EQUIPE_VENDA (text).
extern const char* const SQL_ConsultaEstoqueE;
