// Companies, warehouses, products, prices and stock of the demo company.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "database/demo/demo_rows.h"
#include "database/demo/demo_world.h"
#include "platform/db/rounding.h"

namespace nexor::database::demo {

namespace {

using V = db::Value;

// Weights go through q3 (three decimals) and prices through q4 (four), both rounding halves away
// from zero.
double q3(double value) { return db::roundHalfAwayFromZero(value, 3); }
double q4(double value) { return db::roundHalfAwayFromZero(value, 4); }

// One cut of meat. familia is a NEXOR_MAT__FAMILIA code (1 to 6, in the order gerarProdutos writes
// them). linha is a NEXOR_VEN__LINHA sequential (1 to 7). precoKg is the price per kilogram before
// any variant or table is applied.
struct Base {
  const char* nome;
  int familia;
  int linha;
  double precoKg;
};

// Families: 1 bovine, 2 pork, 3 poultry, 4 sausages and cold cuts, 5 frozen ready-made, 6 offal.
const std::vector<Base> kBases = {
    {"Picanha", 1, 1, 79.9},
    {"Alcatra", 1, 1, 46.5},
    {"Contra Filé", 1, 1, 49.9},
    {"Filé Mignon", 1, 1, 89.0},
    {"Maminha", 1, 1, 44.0},
    {"Fraldinha", 1, 1, 39.9},
    {"Cupim", 1, 1, 36.5},
    {"Costela Ripa", 1, 1, 27.9},
    {"Acém", 1, 1, 29.9},
    {"Patinho", 1, 1, 38.9},
    {"Coxão Mole", 1, 1, 41.5},
    {"Coxão Duro", 1, 1, 36.9},
    {"Músculo", 1, 1, 28.5},
    {"Lagarto", 1, 1, 39.5},
    {"Peito Bovino", 1, 1, 26.9},
    {"Lombo Suíno", 2, 2, 24.9},
    {"Pernil Suíno", 2, 2, 19.9},
    {"Costelinha Suína", 2, 2, 22.5},
    {"Barriga Suína", 2, 2, 21.9},
    {"Paleta Suína", 2, 2, 17.9},
    {"Bisteca Suína", 2, 2, 18.5},
    {"Peito de Frango", 3, 3, 16.9},
    {"Coxa e Sobrecoxa", 3, 3, 12.9},
    {"Asa de Frango", 3, 3, 15.5},
    {"Filé de Peito", 3, 3, 21.9},
    {"Coxinha da Asa", 3, 3, 18.9},
    {"Frango Inteiro", 3, 3, 10.9},
    {"Linguiça Toscana", 4, 4, 18.9},
    {"Linguiça Calabresa", 4, 4, 24.9},
    {"Linguiça de Frango", 4, 4, 16.5},
    {"Salsicha Hot Dog", 4, 5, 12.9},
    {"Mortadela", 4, 5, 14.9},
    {"Presunto Cozido", 4, 5, 29.9},
    {"Bacon em Manta", 4, 5, 34.9},
    {"Salame Italiano", 4, 5, 59.9},
    {"Hambúrguer Bovino", 5, 6, 32.9},
    {"Hambúrguer de Frango", 5, 6, 24.9},
    {"Almôndega Bovina", 5, 6, 27.5},
    {"Kibe", 5, 6, 23.9},
    {"Empanado de Frango", 5, 6, 26.9},
    {"Fígado Bovino", 6, 7, 14.9},
    {"Língua Bovina", 6, 7, 29.9},
    {"Rabo Bovino", 6, 7, 26.5},
    {"Coração de Frango", 6, 7, 24.9},
    {"Moela de Frango", 6, 7, 13.9},
};

// A packaging variant. unidade becomes the product's CODIGO_UNIDADE_MEDIDA, peso its net weight
// per package and embalagem its QUANTIDADE_EMBALAGEM. congelado switches to frozen handling: a
// shifted warehouse, 24 of incubation and 365 days of validity instead of 30.
struct Variante {
  const char* nome;
  const char* unidade;
  double peso;
  int embalagem;
  bool congelado;
};

// Product index n takes base n % 45 and variant (n / 45) % 4. The first 45 products are chilled 20
// kg boxes, the next 45 frozen 18 kg boxes, and so on.
const std::vector<Variante> kVariantes = {
    {"Resfriado Cx 20 kg", "KG", 20, 1, false},
    {"Congelado Cx 18 kg", "KG", 18, 1, true},
    {"Bandeja 1 kg", "UN", 1, 12, false},
    {"Congelado Cx 10 kg", "CX", 10, 1, true},
};

// The brand changes every 180 products (45 bases × 4 variants). After the eighth brand the names
// repeat with a " Linha k" suffix.
const std::vector<const char*> kMarcas = {"Nexor",    "Sabor do Campo", "Serra Verde", "Churrasco Nobre",
                                          "Boa Mesa", "Fazenda Real",   "Tradição",    "Bom Corte"};

// Price tables: number, description, factor over the base price, currency index, price type. The
// wholesale table sells only under the conditions it lists ('CA'); the others under any ('UN').
struct Tabela {
  // Key of the table. It is used in w.precos, the item rows and the rule rows.
  int sequencial;
  const char* numero;
  const char* descricao;
  // Multiplies each product's base price. For example, a base of 80.0 under the wholesale factor
  // 0.93 gives 74.4.
  double fator;
  // CODIGO_INDICE of the table's currency: 1 is the Real and 2 the dollar, as gerarProdutos writes
  // them.
  int indice;
  const char* tipo;
};
// Every product gets one item row and one rule row in each of these four tables.
const std::vector<Tabela> kTabelas = {
    {1, "100", "Tabela Varejo", 1.0, 1, "UN"},
    {2, "200", "Tabela Atacado", 0.93, 1, "CA"},
    {3, "300", "Tabela Redes", 0.9, 1, "UN"},
    {4, "900", "Tabela Exportação (US$)", 0.19, 2, "UN"},
};

}  // namespace

// Writes the fixed reference rows, then the warehouses, and fills w.almoxarifados in code order so
// that code i sits at index i - 1. gerarProdutos and gerarEstoque read that vector, so this must
// run before them.
void gerarEmpresas(World& w) {
  auto& c = w.connection;
  RowWriter empresas(c, "NEXOR_FIS__EMPRESA",
                     {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "RAMO_ATIVIDADE", "CGC", "INCIDE_IPI"});
  // Company 1 is the slaughterhouse and company 2 the distributor. Warehouses and stock refer to
  // them only by these codes.
  empresas.add({1, "Frigorífico Nexor Alimentos S.A.", "FRIG", "12.345.678/0001-95", 0});
  empresas.add({2, "Nexor Distribuidora de Alimentos Ltda.", "DIST", "12.345.678/0002-76", 0});

  // Freight modality codes are stored as text, not numbers.
  RowWriter modalidades(c, "NEXOR_FIS__MODALIDADE_FRETE_NFE", {"CODIGO_MODALIDADE_FRETE", "DESCRICAO"});
  modalidades.add({"0", "Contratação do Frete por conta do Remetente (CIF)"});
  modalidades.add({"1", "Contratação do Frete por conta do Destinatário (FOB)"});
  modalidades.add({"2", "Contratação do Frete por conta de Terceiros"});
  modalidades.add({"3", "Transporte Próprio por conta do Remetente"});
  modalidades.add({"4", "Transporte Próprio por conta do Destinatário"});
  modalidades.add({"9", "Sem Ocorrência de Transporte"});

  RowWriter modelos(c, "NEXOR_FIS__MODELO_DOCUMENTO_EFD", {"CODIGO_MODELO", "DESCRICAO"});
  modelos.add({"55", "Nota Fiscal Eletrônica"});

  // gerarProdutos assigns each product one of these six classification codes, so a code chosen
  // there must also be written here.
  RowWriter ncm(c, "NEXOR_FIS__CLASSIFICACAO_FISCAL", {"CODIGO_CLASSIFICACAO_FISCAL", "DESCRICAO", "ALIQUOTA_IPI"});
  ncm.add({"02013000", "Carnes bovinas desossadas, frescas ou refrigeradas", 0});
  ncm.add({"02023000", "Carnes bovinas desossadas, congeladas", 0});
  ncm.add({"02032900", "Carnes suínas congeladas", 0});
  ncm.add({"02071400", "Pedaços e miudezas de galos e galinhas, congelados", 0});
  ncm.add({"16010000", "Enchidos e produtos semelhantes, de carne", 0});
  ncm.add({"16025000", "Preparações e conservas de carne bovina", 0});

  // The region codes here (SE, S, CO, NE, N, EX) are the ones each ICMS group row is keyed by in
  // gerarProdutos.
  RowWriter estados(c, "NEXOR_MAT__ESTADO", {"UF", "CODIGO_REGIAO_UF"});
  for (auto [uf, regiao] : std::vector<std::pair<const char*, const char*>>{{"SP", "SE"},
                                                                            {"RJ", "SE"},
                                                                            {"MG", "SE"},
                                                                            {"ES", "SE"},
                                                                            {"PR", "S"},
                                                                            {"SC", "S"},
                                                                            {"RS", "S"},
                                                                            {"GO", "CO"},
                                                                            {"MS", "CO"},
                                                                            {"MT", "CO"},
                                                                            {"DF", "CO"},
                                                                            {"BA", "NE"},
                                                                            {"PE", "NE"},
                                                                            {"CE", "NE"},
                                                                            {"AM", "N"},
                                                                            {"PA", "N"},
                                                                            {"EX", "EX"}})
    estados.add({uf, regiao});

  // KG, UN and CX are the units the variants use.
  RowWriter unidades(c, "NEXOR_MAT__UNIDADE_MEDIDA", {"CODIGO_UNIDADE_MEDIDA", "DESCRICAO"});
  unidades.add({"KG", "Quilograma"});
  unidades.add({"UN", "Unidade"});
  unidades.add({"CX", "Caixa"});
  unidades.add({"PC", "Peça"});

  // Warehouses: most belong to the slaughterhouse, at least one to the distributor. Each has two
  // sellable chambers and a quarantine chamber, two addresses (with a pallet) in each.
  const int total = w.scale.warehouses;
  // A quarter of the warehouses, and at least one, go to the distributor. With 10 warehouses,
  // codes 9 and 10 are the distributor's. With 3, only code 3 is.
  const int daDistribuidora = std::max(1, total / 4);
  const std::vector<const char*> tipos = {"Câmara de Resfriados", "Túnel de Congelados", "Expedição",
                                          "Depósito de Embutidos", "Entreposto"};
  RowWriter almox(c, "NEXOR_MAT__ALMOXARIFADO", {"CODIGO_ALMOXARIFADO", "CODIGO_EMPRESA", "NOME", "ATIVO"});
  RowWriter camaras(c, "NEXOR_MAT__CAMARA", {"ID_CAMARA", "CODIGO_CAMARA", "DESCRICAO", "NAO_DISPONIVEL_VENDA"});
  RowWriter enderecos(c, "NEXOR_MAT__ENDERECO_ALMOXARIFADO",
                      {"ID_ENDERECO_ALMOXARIFADO", "ID_CAMARA", "CODIGO_ALMOXARIFADO", "DESCRICAO"});
  RowWriter pallets(c, "NEXOR_PCP__PALLET", {"ID_PALLET", "ID_ENDERECO_ALMOXARIFADO", "SITUACAO"});
  // Both counters run across all warehouses, so chamber and address ids are unique overall.
  // Warehouse i gets chambers 3i-2 to 3i and addresses 6i-5 to 6i.
  int camara = 0, endereco = 0;
  for (int i = 1; i <= total; ++i) {
    Almoxarifado a;
    a.codigo = i;
    // The last daDistribuidora codes belong to company 2; all earlier ones belong to company 1.
    a.empresa = i <= total - daDistribuidora ? 1 : 2;
    // The name cycles through the five types. For example, warehouse 6 becomes "6 - Câmara de
    // Resfriados", with " (Distribuidora)" appended when it is company 2's.
    std::string nome = std::to_string(i) + " - " + tipos[static_cast<std::size_t>(i - 1) % tipos.size()] +
                       (a.empresa == 2 ? " (Distribuidora)" : "");
    almox.add({i, a.empresa, nome, 1});
    // The order matters: the two sellable chambers come before the quarantine chamber, so
    // quarantine addresses get the highest ids of each warehouse.
    for (const char* codigoCamara : {"C01", "C02", "QUA"}) {
      ++camara;
      bool quarentena = std::string(codigoCamara) == "QUA";
      // codigoCamara + 1 skips the first character, so "C01" yields "Câmara 01 do almoxarifado 3".
      // Only the quarantine chamber is marked as not available for sale.
      camaras.add({camara, codigoCamara,
                   std::string(quarentena ? "Quarentena" : "Câmara ") + (quarentena ? "" : codigoCamara + 1) +
                       " do almoxarifado " + std::to_string(i),
                   quarentena ? 1 : 0});
      for (int rua = 1; rua <= 2; ++rua) {
        ++endereco;
        enderecos.add({endereco, camara, i, std::string(codigoCamara) + " - Rua " + std::to_string(rua)});
        // Each address gets exactly one pallet whose id equals the address id. gerarEstoque relies
        // on this when it writes the same value as pallet and address.
        pallets.add({endereco, endereco, "I"});
        // Two quarantine addresses are written, but the second overwrites the first. Warehouse 1
        // ends with sellable addresses 1 to 4 and quarantine address 6.
        if (quarentena)
          a.enderecoQuarentena = endereco;
        else
          a.enderecos.push_back(endereco);
      }
    }
    // The warehouse is stored only after its address lists are complete, because gerarEstoque
    // picks from them.
    w.almoxarifados.push_back(a);
  }
}

// Writes families, lines, materials and products, then ICMS groups, currencies and price tables
// with their items and rules, and finally one FIFO campaign. It fills w.produtos with sequencial =
// index + 1 and w.precos keyed by (table, product).
void gerarProdutos(World& w) {
  auto& c = w.connection;
  RowWriter familias(c, "NEXOR_MAT__FAMILIA", {"CODIGO_FAMILIA", "DESCRICAO"});
  // Family codes 1 to 6 follow the list order, matching the numbering given for kBases.
  int f = 0;
  for (const char* nome : {"Bovinos", "Suínos", "Aves", "Embutidos e Frios", "Congelados Industrializados", "Miúdos"})
    familias.add({++f, nome});
  RowWriter linhas(c, "NEXOR_VEN__LINHA", {"SEQUENCIAL_LINHA", "CODIGO_LINHA", "DESCRICAO"});
  // Each line's code equals its sequential, so Base.linha serves as both.
  int l = 0;
  for (const char* nome : {"Cortes Bovinos", "Cortes Suínos", "Cortes de Frango", "Linguiças", "Salsichas e Frios",
                           "Hambúrgueres e Empanados", "Miúdos"}) {
    ++l;
    linhas.add({l, l, nome});
  }

  // Company 1's warehouses hold the materials: chilled and frozen goods alternate between them.
  std::vector<int> daFabrica;
  // Only company 1's warehouses hold materials. The list keeps the order of w.almoxarifados.
  for (const auto& a : w.almoxarifados)
    if (a.empresa == 1) daFabrica.push_back(a.codigo);

  RowWriter materiais(c, "NEXOR_MAT__MATERIAL",
                      {"CODIGO_MATERIAL", "TIPO_MATERIAL", "CODIGO_ALMOXARIFADO", "SITUACAO", "CODIGO_FAMILIA"});
  RowWriter produtos(
      c, "NEXOR_VEN__PRODUTO",
      {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "CODIGO_MATERIAL", "SEQUENCIAL_LINHA",
       "CODIGO_UNIDADE_MEDIDA", "CODIGO_UNIDADE_PESO", "PESO_LIQUIDO", "PESO_BRUTO", "QUANTIDADE_EMBALAGEM",
       "TIPO_CLASSIFICACAO", "PRINCIPAL", "TEMPO_INCUBACAO", "FORMA_MOVIMENTACAO", "PERMITE_CARREGAR_PRODUCAO_DIA",
       "TIPO_UNIDADE_EXPEDICAO", "FORMA_EXPEDICAO_PADRAO", "CODIGO_GRUPO_ICMS", "CODIGO_CLASSIFICACAO_FISCAL"});
  // 45 bases × 4 variants = 180 products per brand.
  const std::size_t porMarca = kBases.size() * kVariantes.size();
  for (int i = 0; i < w.scale.products; ++i) {
    const auto n = static_cast<std::size_t>(i);
    const Base& base = kBases[n % kBases.size()];
    // The variant changes every 45 products, after a full pass through the bases.
    const Variante& variante = kVariantes[(n / kBases.size()) % kVariantes.size()];
    const std::size_t marca = n / porMarca;
    std::string descricao = std::string(base.nome) + " " + variante.nome + " " + kMarcas[marca % kMarcas.size()];
    // For example, product index 1500 has marca 8, so it gets brand "Nexor" plus " Linha 2".
    if (marca >= kMarcas.size()) descricao += " Linha " + std::to_string(marca / kMarcas.size() + 1);

    Produto p;
    p.sequencial = i + 1;
    // Codes start at "10000" for the first product, so each code is unique while sequential
    // numbers are.
    p.codigo = std::to_string(10000 + i);
    p.unidade = variante.unidade;
    p.embalagem = variante.embalagem;
    p.congelado = variante.congelado;
    p.pesoLiquido = variante.peso;
    // KG variants are priced per kilogram even for a 20 kg box. UN and CX variants are priced per
    // package: Picanha in "Congelado Cx 10 kg" gives 799.0 times a factor between 0.95 and 1.05.
    p.precoBase = q4(base.precoKg *
                     (p.unidade == "CX"   ? variante.peso
                      : p.unidade == "UN" ? variante.peso
                                          : 1.0) *
                     w.random.between(0.95, 1.05));
    // Frozen products take the next factory warehouse, so with two factory warehouses, index 50
    // goes to warehouse 1 when chilled and to warehouse 2 when frozen.
    p.almoxarifado = daFabrica[static_cast<std::size_t>(p.congelado ? (i + 1) : i) % daFabrica.size()];
    // Sausages and cold cuts (4) and ready-made frozen goods (5) count as industrialized. They get
    // their own classification codes and ICMS group 2.
    const bool industrializado = base.familia == 4 || base.familia == 5;
    // Bovine cuts split by frozen or chilled. Pork always gets 02032900. Poultry and offal fall
    // through to 02071400.
    const char* ncm = industrializado                    ? (base.familia == 4 ? "16010000" : "16025000")
                      : base.familia == 1 && p.congelado ? "02023000"
                      : base.familia == 1                ? "02013000"
                      : base.familia == 2                ? "02032900"
                                                         : "02071400";
    // The material code equals the product sequential, and the product row points back to it.
    materiais.add({p.sequencial, "P", p.almoxarifado, "D", base.familia});
    // The weight unit and the "P" shipping type are set only for KG products. "CCO" goes to bovine
    // KG products, and 24 incubation to frozen ones. Same-day loading is allowed only for chilled
    // products. Gross weight is pesoVolume() plus 4%.
    produtos.add({p.sequencial, p.codigo, descricao, p.sequencial, base.linha, p.unidade,
                  p.unidade == "KG" ? V("KG") : V(), p.pesoLiquido, q3(p.pesoVolume() * 1.04), p.embalagem,
                  base.familia == 1 && p.unidade == "KG" ? V("CCO") : V(), 1, p.congelado ? V(24) : V(), "L",
                  p.congelado ? 0 : 1, p.unidade == "KG" ? "P" : "U", "L", industrializado ? 2 : 1, ncm});
    w.produtos.push_back(p);
  }

  RowWriter grupos(c, "NEXOR_VEN__ITEM_GRUPO_ICMS",
                   {"CODIGO_GRUPO_ICMS", "SEQUENCIAL_CATEGORIA_PEDIDO", "CODIGO_REGIAO_UF", "ALIQUOTA",
                    "DESCONTO_SUFRAMA", "GERA_SAIDA_ESTOQUE"});
  // 2 groups × 4 categories × 6 regions = 48 rows. Category 4 has a 0 rate and does not generate
  // stock output. The other categories pay 12% in SE and S, 7% in CO, NE and N, and 0 for EX.
  for (int grupo : {1, 2})
    for (int categoria : {1, 2, 3, 4})
      for (auto [regiao, aliquota] : std::vector<std::pair<const char*, double>>{
               {"SE", 12}, {"S", 12}, {"CO", 7}, {"NE", 7}, {"N", 7}, {"EX", 0}})
        grupos.add({grupo, categoria, regiao, categoria == 4 ? 0.0 : aliquota, 0, categoria == 4 ? 0 : 1});

  // Codes 1 and 2 are the Tabela.indice values.
  RowWriter indices(c, "NEXOR_FIN__INDICE", {"CODIGO_INDICE", "DESCRICAO", "CIFRA"});
  indices.add({1, "Real", "R$"});
  indices.add({2, "Dólar Americano", "USD"});
  // The single table type 1 is referenced by every price table.
  RowWriter tipos(c, "NEXOR_VEN__TIPO_TABELA", {"ID_TIPO_TABELA", "PERMITIR_ALTERAR_PRECO"});
  // The demo's tables propose their prices in the item form; the clerk may still type another.
  tipos.add({1, 0});

  RowWriter tabelas(c, "NEXOR_VEN__TABELA_PRECO",
                    {"SEQUENCIAL_TABELA_PRECO", "NUMERO_TABELA", "DESCRICAO", "TIPO_PRECO", "TIPO_QTDE_NEGOCIADA",
                     "VARIACAO_UNIDADE_VENDIDA", "CANCELADO", "CODIGO_EMPRESA", "CODIGO_INDICE", "ID_TIPO_TABELA"});
  RowWriter itens(c, "NEXOR_VEN__ITEM_PRECO",
                  {"SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_PRODUTO", "SEQUENCIAL_CONDICAO_PAGAMENTO", "PRECO",
                   "DESCONTO", "PERMITE_DESCONTO", "FAIXA1", "FAIXA2", "FAIXA3", "VLR_DESCONTO_FAIXA",
                   "VLR_DESCONTO_FAIXA2", "VLR_DESCONTO_FAIXA3", "PRECO_CUSTO", "VENDA_LIBERADA"});
  RowWriter regras(
      c, "NEXOR_VEN__PRECO",
      {"ID_PRECO", "SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_PRODUTO", "VENDA_LIBERADA", "PRECO_BASE", "PRECO_MINIMO",
       "PRECO_MINIMO_TABELA", "PRECO_MAXIMO", "PRECO_PROMOCAO", "VALOR_UNITARIO_TABELA", "TABELA_PRECO_BASE"});
  // Runs across all tables, so ID_PRECO takes values 1 to 4 × products without repeats.
  int regra = 0;
  for (const auto& t : kTabelas) {
    // Every table belongs to company 1, is not cancelled and uses table type 1.
    tabelas.add({t.sequencial, t.numero, t.descricao, t.tipo, "I", 0, 0, 1, t.indice, 1});
    for (const auto& p : w.produtos) {
      // This rounded value is both stored in w.precos for later use and written to the item and
      // rule rows.
      double preco = q4(p.precoBase * t.fator);
      w.precos[{t.sequencial, p.sequencial}] = preco;
      // The item row carries quantity bands at 100, 500 and 1000 with discounts of 1%, 2% and 3%
      // of the price, and a cost of 70%. A price of 74.4 gives 0.744, 1.488, 2.232 and a cost of
      // 52.08.
      itens.add({t.sequencial, p.sequencial, 0, preco, 3, 1, 100, 500, 1000, q4(preco * 0.01), q4(preco * 0.02),
                 q4(preco * 0.03), q4(preco * 0.7), 1});
      // Every tenth product is on promotion.
      // The minimum is 5% under the table, and the table price it comes from is the table's: an
      // item sold at the minimum still records the price it was measured against.
      regras.add({++regra, t.sequencial, p.sequencial, 1, preco, q4(preco * 0.95), preco, q4(preco * 1.2),
                  p.sequencial % 10 == 0 ? V(q4(preco * 0.9)) : V(), preco, 0});
    }
  }

  // A FIFO campaign of the slaughterhouse moving frozen stock, valid around today.
  RowWriter campanha(c, "NEXOR_VEN__CAMPANHA_FIFO",
                     {"ID_CAMPANHA_FIFO", "ID_FAIXA_FIFO", "DESCRICAO", "CODIGO_EMPRESA", "DATA_VIGENCIA_INICIAL",
                      "DATA_VIGENCIA_FINAL"});
  // The window is built from the world's day helper with offsets -2 and 12, and applies to company
  // 1.
  campanha.add({1, 1, "Queima de Estoque - Congelados", 1, w.dia(-2), w.dia(12)});
  RowWriter campanhaItens(c, "NEXOR_VEN__CAMPANHA_FIFO_ITEM",
                          {"ID_CAMPANHA_FIFO", "SEQUENCIAL_PRODUTO", "QUANTIDADE_DISPONIVEL"});
  // Takes the first eight frozen products in w.produtos order, 20 units each, or fewer when the
  // scale has fewer frozen products. The first frozen product is index 45.
  int naCampanha = 0;
  for (const auto& p : w.produtos)
    if (p.congelado && naCampanha < 8) {
      campanhaItens.add({1, p.sequencial, 20});
      ++naCampanha;
    }
  RowWriter campanhaTabela(c, "NEXOR_VEN__CAMPANHA_FIFO_TABELA_PRECO", {"ID_CAMPANHA_FIFO", "NUMERO_TABELA"});
  // The campaign is tied to the retail table by its number "100", not by its sequential.
  campanhaTabela.add({1, "100"});
}

// Creates boxes of stock for each product, spread over warehouses and addresses. It adds each box
// into a balance per (company, warehouse, product) and writes those balances as the day's SALDO
// rows. It needs w.produtos and w.almoxarifados already filled.
void gerarEstoque(World& w) {
  auto& c = w.connection;
  RowWriter caixas(
      c, "NEXOR_PCP__LOTE_ENTRADA",
      {"ID_LOTE_ENTRADA", "NUMERO_CAIXA", "SEQUENCIAL_PRODUTO", "DATA_IMPRESSA", "DATA_ETIQUETA", "DATA_PRODUCAO",
       "DATA_VALIDADE", "ID_PALLET", "ID_ENDERECO_ALMOXARIFADO", "EXPEDIDO", "CANCELADO", "QUANTIDADE"});
  // The day's balance per (company, warehouse, product), as the stock job counts it.
  struct Conta {
    // qe and pe count every box, qb and pb the quarantined ones, and qd and pd those produced
    // today. They are written as stock, blocked and day columns.
    int qe = 0, qb = 0, qd = 0;
    double pe = 0, pb = 0, pd = 0;
  };
  // Being an ordered map, it yields the SALDO rows sorted by company, warehouse and product.
  std::map<std::tuple<int, int, int>, Conta> saldo;
  // A plant holds about as much as its open orders take. They have three or four items of one to
  // three boxes each, so each product's open orders reserve about `demanda` boxes; its stock runs
  // from that to twice as much, and a few boxes more of what it keeps of every product: most
  // products have some free for sale, a few are short.
  std::size_t abertos = 0;
  for (const AgendaPedido& a : agendaPedidos(w.scale, w.hoje)) abertos += a.aberto() ? 1 : 0;
  // For example, 200 open orders over 100 products gives 200 × 3.4 × 2.0 / 100 = 13.6 boxes per
  // product. The max keeps a zero product count from dividing by zero.
  const double demanda = static_cast<double>(abertos) * 3.4 * 2.0 / std::max(1, w.scale.products);
  int id = 0;
  // Relies on warehouse codes being 1 to n in vector order, as gerarEmpresas writes them.
  auto almoxarifado = [&](int codigo) -> const Almoxarifado& {
    return w.almoxarifados[static_cast<std::size_t>(codigo - 1)];
  };
  // When several warehouses belong to company 2, the last one is used. The pointer stays null when
  // none does.
  const Almoxarifado* distribuidora = nullptr;
  for (const auto& a : w.almoxarifados)
    if (a.empresa == 2) distribuidora = &a;
  for (const auto& p : w.produtos) {
    // The best seller's orders take two boxes of it on average besides.
    const double desta =
        demanda + (&p == &w.produtos.front() ? static_cast<double>(abertos) * kPedidosComCampeao * 2.0 : 0.0);
    // For example, desta 13.6 times a factor of 1.5 gives 20.4, which rounds to 20; between(0, 2)
    // is then added.
    const int quantas = static_cast<int>(std::lround(desta * w.random.between(1.0, 2.2))) + w.random.between(0, 2);
    for (int k = 0; k < quantas; ++k) {
      // Most boxes lie in the material's warehouse; some went to the distributor, a few wait in quarantine.
      const Almoxarifado& a = w.random.chance(0.15) && distribuidora ? *distribuidora : almoxarifado(p.almoxarifado);
      const bool quarentena = w.random.chance(0.04);
      // Quarantined boxes all go to the warehouse's single quarantine address; the others pick one
      // of its four sellable addresses.
      const int endereco = quarentena ? a.enderecoQuarentena : w.random.pick(a.enderecos);
      // About 12% of boxes are produced today. The rest are 1 to 90 days old if frozen, or 1 to 12
      // days if chilled.
      const int idade = w.random.chance(0.12) ? 0 : w.random.between(1, p.congelado ? 90 : 12);
      const int hora = idade == 0 ? w.random.between(1, 6) : w.random.between(6, 18);
      // The hour becomes a fraction of a day. Age 3 at hour 12 gives hoje.days - 2.5, and today's
      // boxes fall between hours 1 and 6.
      const db::DateTime producao{w.hoje.days - idade + hora / 24.0};
      // KG boxes vary by ±8% around the net weight; other units use the fixed pesoCaixa().
      const double peso = p.unidade == "KG" ? q3(p.pesoLiquido * w.random.between(0.92, 1.08)) : q3(p.pesoCaixa());
      ++id;
      // The box number joins the product code and the box id, for example "10000-1". Validity is
      // counted from the start of the production day. Pallet and address share one id because
      // gerarEmpresas made them equal.
      caixas.add({id, p.codigo + "-" + std::to_string(id), p.sequencial, producao, producao, producao,
                  db::DateTime{std::floor(producao.days) + (p.congelado ? 365 : 30)}, endereco, endereco, 0, 0, peso});
      // The key uses the warehouse's company, so boxes sent to the distributor count toward
      // company 2.
      Conta& conta = saldo[{a.empresa, a.codigo, p.sequencial}];
      const int volumes = p.volumesPorCaixa();
      conta.qe += volumes;
      conta.pe += peso;
      if (quarentena) {
        conta.qb += volumes;
        conta.pb += peso;
      }
      // A box made today can also be in quarantine, so it then counts in both the blocked and the
      // day totals.
      if (idade == 0) {
        conta.qd += volumes;
        conta.pd += peso;
      }
    }
  }

  RowWriter saldos(
      c, "NEXOR_MAT__SALDO",
      {"CODIGO_EMPRESA", "CODIGO_ALMOXARIFADO", "CODIGO_MATERIAL", "SEQUENCIAL_PRODUTO", "DATA", "QUANTIDADE_ESTOQUE",
       "PESO_ESTOQUE", "QUANTIDADE_RESERVADA", "PESO_RESERVADO", "QUANTIDADE_BLOQUEADA", "PESO_BLOQUEADO",
       "QUANTIDADE_DIA", "PESO_DIA", "QUANTIDADE_PRODUCAO", "PESO_PRODUCAO"});
  // Only keys that received at least one box get a SALDO row.
  for (const auto& [chave, conta] : saldo) {
    auto [empresa, codigoAlmoxarifado, produto] = chave;
    // Indexes by produto - 1, which relies on product sequentials being index + 1.
    const Produto& p = w.produtos[static_cast<std::size_t>(produto - 1)];
    // Some fresh lines still expect part of the day's production.
    const int producao = !p.congelado && produto % 7 == 0 && empresa == 1 ? 10 : 0;
    // Reserved quantity and weight start at 0, and the material code repeats the product
    // sequential.
    saldos.add({empresa, codigoAlmoxarifado, produto, produto, w.hoje, conta.qe, q3(conta.pe), 0, 0, conta.qb,
                q3(conta.pb), conta.qd, q3(conta.pd), producao, q3(producao * p.pesoVolume())});
  }
}

}  // namespace nexor::database::demo
