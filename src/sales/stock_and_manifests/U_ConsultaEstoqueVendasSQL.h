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
