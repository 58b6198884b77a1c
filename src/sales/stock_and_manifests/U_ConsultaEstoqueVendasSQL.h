#pragma once
// The statements of the stock-and-sales screen, as the database receives them.

#include <string>

// The employee's stock basis ("C" commercial, anything else physical).
extern const char* const SQL_Funcionario;
// The company's sales parameters (:CODIGO_EMPRESA).
extern const char* const SQL_ParametroVenda;
// "Nenhuma" first, then the company's FIFO campaigns valid today or with open items up to
// :data_entrega (:codigo_empresa).
extern const char* const SQL_CampanhaFIFO;
// Any campaign of any company: decides the campaign band at show time.
extern const char* const SQL_CampanhaExiste;
// The company's warehouses, for the memo when it has no default one (:codigo_empresa).
extern const char* const SQL_AlmoxarifadosEmpresa;
// The last run of the stock job.
extern const char* const SQL_UltimaAtualizacaoEstoque;
// Stores the basis as the employee's preference (:base_estoque_comercial).
extern const char* const SQL_GravaBaseEstoque;

// The product rows: the physical block (:base_estoque_comercial = 'F') united with the commercial
// block ('C'); parameters data_entrega, base_estoque_comercial, id_campanha_fifo,
// sequencial_regiao_venda, sequencial_setor_venda. Both read the warehouses of IN-list key 1.
const std::string& SQL_Consulta();

// The order items behind one product row; parameters base_estoque_comercial, data_entrega,
// sequencial_pedido (0 = all), codigo_produto, id_disponibilidade_produto, id_campanha_fifo.
const std::string& SQL_ConsultaDetalhe();

// Runs the stock job. A missing job (ORA-01403) and the job's own failure reach the caller: the
// screen must not report a refresh that did not happen.
extern const char* const SQL_AtualizaEstoque;

// The twelve stock figures of one product row read again: the row's material, product and company,
// a permitted company only (:codigo_material, :sequencial_produto, :codigo_empresa, :data_entrega).
const std::string& SQL_AtualizaGrid();

// The stock report: the physical figures of the products under IN-list key 99, with their family
// and line as "code - description" (:data_entrega, :desconsidera_producao_dia).
const std::string& SQL_ConsultaRel();

// The customer's contact details (:codigo_cliente).
extern const char* const SQL_Cliente;

// The lookup lists of the region or sector edit, "< Todas >" first.
extern const char* const SQL_PesquisaRegiaoVenda;
extern const char* const SQL_PesquisaSetorVenda;

// The warehouse lookup of `CodigoEmpresa`'s warehouses that are not yet in the memo (IN-list key
// 3), with the selection column of the multi-selection dialog.
std::string SQL_PesquisaAlmoxarifado(long long CodigoEmpresa);

// The order detail's road.
extern const char* const SQL_AlterarPedidosFuncionario;
extern const char* const SQL_VisualizarPedidosFuncionario;
// :id_equipe_venda.
extern const char* const SQL_EquipeVendaPedido;
