// The order header's demo: customers in each situation the header rules tell apart (complete terms
// that fill the whole header, no region, no agent, an inactive entity, each gap of the postal
// data, a foreign customer, own tables and species with a default), the categories that demand a
// return invoice or a remittance invoice, an inactive category, a blocked price table, a payment
// condition without instalments, discount agreements and open return invoices. The postal codes
// the generated customers use are registered, so that their orders pass the postal check.

#include <string>

#include "database/demo/demo_rows.h"
#include "database/demo/demo_world.h"

namespace nexor::database::demo {

namespace {

using V = db::Value;

}  // namespace

void gerarCabecalhoPedido(World& w) {
  auto& c = w.connection;

  // Every generated customer's postal codes (its own and its entity's) belong to its region's city.
  for (const Regiao& g : w.regioes) {
    const std::string r = std::to_string(g.sequencial), cidade = std::to_string(g.idCidade);
    c.executeNative(
        "INSERT OR IGNORE INTO NEXOR_FIN__CEP (CEP, LOGRADOURO, CODIGO_CIDADE, BAIRRO) "
        "SELECT DISTINCT CEP, NULL, " +
        cidade +
        ", NULL FROM ("
        " SELECT CL.CEP FROM NEXOR_FIN__CLIENTE CL WHERE CL.SEQUENCIAL_REGIAO_VENDA = " +
        r +
        " UNION SELECT E.CEP FROM NEXOR_FIN__CLIENTE CL JOIN NEXOR_VEN__ENTIDADE E ON E.ID_ENTIDADE = CL.ID_ENTIDADE"
        " WHERE CL.SEQUENCIAL_REGIAO_VENDA = " +
        r + ") WHERE CEP IS NOT NULL");
  }

  const Regiao& g = w.regioes.front();
  const int agente = w.representantes.front().codigo;
  const std::string cepBom = g.cepPrefixo + "100-100";

  // Postal data with gaps: a code without a city, a city without its IBGE code.
  RowWriter cidades(c, "NEXOR_FIN__CIDADE", {"ID_CIDADE", "CODIGO", "DESCRICAO", "UF", "CODIGO_MUNICIPIO_IBGE"});
  cidades.add({900, 900, "Vila Nova do Sertão", g.uf, V()});
  RowWriter ceps(c, "NEXOR_FIN__CEP", {"CEP", "LOGRADOURO", "CODIGO_CIDADE", "BAIRRO"});
  ceps.add({"99990-000", "Estrada Velha", V(), "Zona Rural"});
  ceps.add({"99991-000", "Rua da Matriz", 900, "Centro"});

  // A payment condition only for the complete customer's situation, and one without instalments.
  RowWriter condicoes(c, "NEXOR_VEN__CONDICAO_PAGAMENTO",
                      {"SEQUENCIAL_CONDICAO_PAGAMENTO", "CODIGO_CONDICAO_PAGAMENTO", "DESCRICAO"});
  condicoes.add({6, "21", "21 Dias"});
  condicoes.add({7, "099", "A Combinar (sem parcelas)"});
  RowWriter parcelas(c, "NEXOR_VEN__PARCELA_CONDICAO", {"SEQUENCIAL_CONDICAO_PAGAMENTO", "NUMERO_PARCELA", "DIAS"});
  parcelas.add({6, 1, 21});
  RowWriter tabelaCondicao(
      c, "NEXOR_VEN__TABELA_PRECO_CONDICAO",
      {"SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_CONDICAO_PAGAMENTO", "ACRESCIMO", "LIMITE_DESCONTO", "PRECISAO"});
  tabelaCondicao.add({1, 6, 0.5, 5, 2});
  RowWriter situacoes(c, "NEXOR_FIN__SITUACAO_CLIENTE", {"SEQUENCIAL_SITUACAO_CLIENTE", "DESCRICAO"});
  situacoes.add({4, "Ativo - Prazo Fixo"});
  RowWriter condicaoSituacao(
      c, "NEXOR_FIN__CONDICAO_SITUACAO",
      {"SEQUENCIAL_SITUACAO_CLIENTE", "SEQUENCIAL_CONDICAO_PAGAMENTO", "CODIGO_EMPRESA", "PRINCIPAL"});
  condicaoSituacao.add({4, 6, V(), 1});
  condicaoSituacao.add({1, 7, V(), 0});

  // Categories: missing products invoiced against a return, on behalf and to the order of another
  // party, and one no longer active. Every agent may use them.
  RowWriter categorias(
      c, "NEXOR_VEN__CATEGORIA_PEDIDO",
      {"SEQUENCIAL_CATEGORIA_PEDIDO", "DESCRICAO", "ATIVA", "CATEGORIA_DEFAULT", "NECESSITA_APROVACAO", "SUB_OPERACAO",
       "GERAR_NOTA_REMESSA", "FATURAMENTO_PRODUTO_FALTA", "PERMISSAO_EMPRESA", "CODIGO_MODELO_DOCUMENTO"});
  categorias.add({5, "Faturamento de Produto em Falta", 1, 0, "N", V(), 0, 1, 0, "55"});
  categorias.add({6, "Venda por Conta e Ordem", 1, 0, "N", V(), 1, 0, 0, "55"});
  categorias.add({7, "Consignação (desativada)", 0, 0, "N", V(), 0, 0, 0, "55"});
  RowWriter categoriaRepresentante(c, "NEXOR_VEN__CATEGORIA_PEDIDO_REPRESENTANTE",
                                   {"SEQUENCIAL_CATEGORIA_PEDIDO", "CODIGO_REPRESENTANTE", "\"DEFAULT\""});
  for (const auto& a : w.representantes)
    for (int categoria : {5, 6, 7}) categoriaRepresentante.add({categoria, a.codigo, 0});

  // A promotion table closed by its latest occurrence.
  RowWriter tabelas(c, "NEXOR_VEN__TABELA_PRECO",
                    {"SEQUENCIAL_TABELA_PRECO", "NUMERO_TABELA", "DESCRICAO", "TIPO_PRECO", "TIPO_QTDE_NEGOCIADA",
                     "VARIACAO_UNIDADE_VENDIDA", "CANCELADO", "CODIGO_EMPRESA", "CODIGO_INDICE"});
  tabelas.add({5, "500", "Tabela Promoção Encerrada", "UN", "I", 0, 0, 1, 1});
  RowWriter ocorrencias(c, "NEXOR_VEN__OCORRENCIA_TABELA_PRECO", {"SEQUENCIAL_TABELA_PRECO", "DATA", "SITUACAO"});
  ocorrencias.add({5, w.dia(-60), "L"});
  ocorrencias.add({5, w.dia(-2), "B"});
  ocorrencias.add({1, w.dia(-90), "L"});
  RowWriter tabelaRepresentante(c, "NEXOR_VEN__TABELA_PRECO_REPRESENTANTE",
                                {"SEQUENCIAL_TABELA_PRECO", "CODIGO_REPRESENTANTE"});
  for (const auto& a : w.representantes) tabelaRepresentante.add({5, a.codigo});

  // The customers, all in the first region and served by its first agent.
  RowWriter entidades(c, "NEXOR_VEN__ENTIDADE",
                      {"ID_ENTIDADE", "CODIGO_ENTIDADE", "NOME", "FANTASIA", "CPF_CNPJ", "TIPO_PESSOA", "ENDERECO",
                       "NUMERO", "BAIRRO", "CIDADE", "UF", "CEP", "ATIVA"});
  RowWriter clientes(
      c, "NEXOR_FIN__CLIENTE",
      {"CODIGO_CLIENTE", "ID_ENTIDADE", "RAZAO_SOCIAL", "NOME_FANTAZIA", "CGC", "TIPO_PESSOA", "UF", "CEP", "ENDERECO",
       "NUMERO", "BAIRRO", "CIDADE", "SEQUENCIAL_REGIAO_VENDA", "SEQUENCIAL_SITUACAO_CLIENTE",
       "SEQUENCIAL_TABELA_PRECO", "TIPO_LIMITE_PEDIDO", "CLIENTE_PERMITE_ESPECIAL"});
  RowWriter creditos(c, "NEXOR_FIN__CREDITO_CLIENTE", {"CODIGO_CLIENTE", "LIMITE_CREDITO"});
  RowWriter clienteRepresentante(c, "NEXOR_FIN__CLIENTE_REPRESENTANTE", {"CODIGO_CLIENTE", "CODIGO_REPRESENTANTE"});
  RowWriter clienteTabela(c, "NEXOR_FIN__CLIENTE_TABELA_PRECO",
                          {"CODIGO_CLIENTE", "SEQUENCIAL_TABELA_PRECO", "PADRAO"});
  RowWriter clienteEspecie(c, "NEXOR_FIN__ESPECIE_COBRANCA_CLIENTE",
                           {"CODIGO_CLIENTE", "ID_ESPECIE_COBRANCA", "PADRAO"});
  struct TCliente {
    int codigo;
    const char* fantasia;
    V regiao;
    bool agente;
    int ativa;
    std::string cepEntidade, cepCliente, uf;
    int situacao;
  };
  const TCliente kClientes[] = {
      {9001, "Açougue Prazo Certo", g.sequencial, true, 1, cepBom, cepBom, g.uf, 4},
      {9002, "Mercearia Sem Região", V(), true, 1, cepBom, cepBom, g.uf, 1},
      {9003, "Empório Sem Representante", g.sequencial, false, 1, cepBom, cepBom, g.uf, 1},
      {9004, "Frigorífico Fechado", g.sequencial, true, 0, cepBom, cepBom, g.uf, 1},
      {9005, "Casa de Carnes Sem CEP", g.sequencial, true, 1, "", cepBom, g.uf, 1},
      {9006, "Padaria CEP Sem Cidade", g.sequencial, true, 1, "99990-000", cepBom, g.uf, 1},
      {9007, "Restaurante Cidade Sem IBGE", g.sequencial, true, 1, "99991-000", cepBom, g.uf, 1},
      {9008, "Lanchonete Cadastro Sem CEP", g.sequencial, true, 1, cepBom, "", g.uf, 1},
      {9009, "Importadora Buenos Aires", g.sequencial, true, 1, cepBom, cepBom, "EX", 1},
      {9010, "Supermercado Duas Tabelas", g.sequencial, true, 1, cepBom, cepBom, g.uf, 1},
  };
  for (const TCliente& k : kClientes) {
    const int entidade = w.proximaEntidade++;
    const std::string razao = std::string(k.fantasia) + " Ltda.";
    const std::string documento = "90" + std::to_string(k.codigo) + "0001" + std::to_string(k.codigo % 100);
    const V cepEntidade = k.cepEntidade.empty() ? V() : V(k.cepEntidade);
    const V cepCliente = k.cepCliente.empty() ? V() : V(k.cepCliente);
    entidades.add({entidade, k.codigo, razao, k.fantasia, documento, "J", "Rua das Palmeiras", "150", "Centro",
                   g.cidade, k.uf, cepEntidade, k.ativa});
    clientes.add({k.codigo, entidade, razao, k.fantasia, documento, "J", k.uf, cepCliente, "Rua das Palmeiras", "150",
                  "Centro", g.cidade, k.regiao, k.situacao, 1, "P", k.codigo == 9010 ? 1 : 0});
    creditos.add({k.codigo, 20000});
    if (k.agente) clienteRepresentante.add({k.codigo, agente});
  }
  // The complete customer: one table, one condition (its situation's), one species.
  clienteTabela.add({9001, 1, 1});
  clienteEspecie.add({9001, 1, 1});
  // Two own tables (the wholesale one by default) and three species, the wallet by default.
  clienteTabela.add({9010, 1, 0});
  clienteTabela.add({9010, 2, 1});
  for (int especie : {1, 2, 3}) clienteEspecie.add({9010, especie, especie == 2 ? 1 : 0});

  // Discount agreements: the first agent's promotional discount, the two-table customer's special
  // one, and the complete customer's financial discount for its bank slip.
  RowWriter descontos(c, "NEXOR_VEN__CONDICAO_DESCONTO",
                      {"ID_CONDICAO_DESCONTO", "CODIGO_EMPRESA", "CODIGO_REPRESENTANTE", "CODIGO_CLIENTE",
                       "ID_ESPECIE_COBRANCA", "DESCONTO_PROMOCIONAL", "DESCONTO_PROMOCIONAL_ATE", "DESCONTO_ESPECIAL",
                       "DESCONTO_ESPECIAL_ATE", "DESCONTO_FINANCEIRO", "DESCONTO_FINANCEIRO_ATE"});
  descontos.add({901, 1, agente, V(), V(), 1.5, 4, 0, 0, 0, 2});
  descontos.add({902, 1, V(), 9010, V(), 0, 2, 2.5, 5, 0, 1});
  descontos.add({903, 1, V(), 9001, 1, 0, 3, 0, 0, 1.5, 3});

  // Return invoices: two open ones of the complete customer, one already closed, one of another
  // customer, and a purchase that asks for no occurrence report.
  RowWriter categoriasNota(c, "NEXOR_MAT__CATEGORIA_NOTA_ENTRADA",
                           {"CODIGO_CATEGORIA_NOTA_ENTRADA", "DESCRICAO", "SOLICITAR_BOLETIM_OCORRENCIA"});
  categoriasNota.add({901, "Devolução de Venda", 1});
  categoriasNota.add({902, "Compra de Insumos", 0});
  RowWriter notas(c, "NEXOR_MAT__NOTA_ENTRADA",
                  {"SEQUENCIAL_NOTA_ENTRADA", "NOTA_ENTRADA", "SERIE", "ESPECIE", "DATA_EMISSAO", "DATA_ENTRADA",
                   "CODIGO_CLIENTE", "SITUACAO", "CODIGO_EMPRESA", "CODIGO_CATEGORIA_NOTA_ENTRADA"});
  notas.add({90001, 4711, "1", "NFE", w.dia(-6), w.dia(-5), 9001, "A", 1, 901});
  notas.add({90002, 4712, V(), "NFE", w.dia(-3), w.dia(-2), 9001, "A", 1, 901});
  notas.add({90003, 4650, "1", "NFE", w.dia(-40), w.dia(-39), 9001, "F", 1, 901});
  notas.add({90004, 4713, "1", "NFE", w.dia(-4), w.dia(-3), 9010, "A", 1, 901});
  notas.add({90005, 8800, "2", "NFE", w.dia(-1), w.dia(-1), 9001, "A", 1, 902});
}

}  // namespace nexor::database::demo
