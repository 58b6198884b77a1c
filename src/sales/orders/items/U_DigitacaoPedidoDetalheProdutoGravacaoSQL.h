#pragma once
// The statements of the order item's save rules.

extern const char* const SQL_VerificaExpedicao;
extern const char* const SQL_LinhaRepresentanteItem;
extern const char* const SQL_ProdutoItem;
extern const char* const SQL_CALCULA_FATOR;
extern const char* const SQL_TipoComissao;
extern const char* const SQL_ValorUnitarioTabela;
extern const char* const SQL_ClienteTipoLimite;
extern const char* const SQL_CategoriaAprovacao;
extern const char* const SQL_ProdutoNaTabela;
extern const char* const SQL_LotesItem;
extern const char* const SQL_Valor;
extern const char* const SQL_PedidoPlataformaAgrupado;
extern const char* const SQL_PedidoAgrupamento;
extern const char* const SQL_SituacaoPedido;
extern const char* const SQL_PesoBrutoRefaturado;
extern const char* const SQL_QuantidadeItensNota;
