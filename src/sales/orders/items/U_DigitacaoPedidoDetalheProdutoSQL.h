#pragma once
// The statements of the order item form.

#include <string>

extern const char* const SQL_Comissao;
extern const char* const SQL_Parametro_Funcionario;
extern const char* const SQL_Verifica;
extern const char* const SQL_Linha;
extern const char* const SQL_ProdutoTabelaPreco;
extern const char* const SQL_FiltroCondicaoPagamento;
extern const char* const SQL_FiltroNotaDevolucao;
extern const char* const SQL_AtributosProduto;
extern const char* const SQL_LinhaRepresentante;
extern const char* const SQL_CarregarProducaoDia;
extern const char* const SQL_Produto;
extern const char* const SQL_DescontoLinha;
extern const char* const SQL_ComissaoProduto;
extern const char* const SQL_AlteraPreco;
extern const char* const SQL_CondicaoTabelaPreco;
extern const char* const SQL_TabelaBloqueadaItem;
extern const char* const SQL_TabelaClienteRepresentante;
extern const char* const SQL_FiltroEmpresaTabela;
extern const char* const SQL_PedidoRefaturado;
extern const char* const SQL_BloqueiaFormaExpedicao;
extern const char* const SQL_UsuarioFormaExpedicao;
extern const char* const SQL_CampanhasProduto;
extern const char* const SQL_CampanhaVigente;
extern const char* const SQL_CodigoProdutoClienteAnterior;
extern const char* const SQL_VisualizaCriterioExpedicao;
extern const char* const SQL_HabilitaCriterioFaturamento;

// The product lookup: the products of the agent's lines priced in the table (numbers written into
// the text), of the order's condition for a "CO" table, of the return invoice's materials.
std::string SQL_PesquisaProduto(double Representante, double TabelaPreco, bool PorCondicao, double Condicao,
                                double NotaDevolucao);
