// Regions, agents, customers and orders of the demo company.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "database/demo/demo_rows.h"
#include "database/demo/demo_world.h"
#include "platform/db/rounding.h"

namespace nexor::database::demo {

namespace {

// The distributor's order list works by sales team, the slaughterhouse's by region.
constexpr int kEmpresaPorEquipe = 2;
// The retail chains buy under their commercial section, with an agreement at the slaughterhouse.
constexpr int kSecaoRedes = 3;
// Company 1 carries the chains' agreement. Both the discount-condition row written near the end of
// gerarClientes and the order headers in gerarPedidos use this constant, so a chain's order there
// carries the discount its agreement grants.
constexpr int kEmpresaAcordoRedes = 1;
// The same constant goes into the agreement's DESCONTO_FINANCEIRO and into each qualifying order's
// DESCONTO_DUPLICATA column, so the two values stay equal.
constexpr double kDescontoFinanceiroRedes = 2;

using V = db::Value;

// These helpers round half away from zero. q2 is used for money totals and limits, q3 for weights
// and kg quantities, and q4 for unit prices. For example, q2(2.345) gives 2.35 and q2(-2.345)
// gives -2.35.
double q2(double value) { return db::roundHalfAwayFromZero(value, 2); }
double q3(double value) { return db::roundHalfAwayFromZero(value, 3); }
double q4(double value) { return db::roundHalfAwayFromZero(value, 4); }

// Describes one sales region. cep is the region's two-digit postal prefix, which is extended into
// full CEPs below. setor must be 1 to 4, because gerarClientes writes sectors and teams with ids 1
// to 4 and uses setor directly as the team id.
struct RegiaoBase {
  const char* nome;
  const char* uf;
  const char* cidade;
  int ibge;
  int setor;
  const char* cep;
};
// Sectors: 1 Sudeste, 2 Sul, 3 Centro-Oeste, 4 Nordeste e Norte; one sales team each.
const std::vector<RegiaoBase> kRegioes = {
    {"Capital Paulista", "SP", "São Paulo", 3550308, 1, "01"},
    {"Interior Paulista", "SP", "Campinas", 3509502, 1, "13"},
    {"Rio de Janeiro", "RJ", "Rio de Janeiro", 3304557, 1, "20"},
    {"Minas Gerais", "MG", "Belo Horizonte", 3106200, 1, "30"},
    {"Paraná", "PR", "Curitiba", 4106902, 2, "80"},
    {"Santa Catarina", "SC", "Florianópolis", 4205407, 2, "88"},
    {"Rio Grande do Sul", "RS", "Porto Alegre", 4314902, 2, "90"},
    {"Goiás", "GO", "Goiânia", 5208707, 3, "74"},
    {"Mato Grosso do Sul", "MS", "Campo Grande", 5002704, 3, "79"},
    {"Distrito Federal", "DF", "Brasília", 5300108, 3, "70"},
    {"Bahia", "BA", "Salvador", 2927408, 4, "40"},
    {"Pernambuco", "PE", "Recife", 2611606, 4, "50"},
};

// These name, street, district, trade and chain lists are indexed modulo their size, so they can
// grow or shrink. kRuas and kBairros are the exception: gerarClientes reads their first three
// entries by position, so each needs at least three.
const std::vector<const char*> kNomes = {"Ana",      "Bruno",   "Carla",  "Diego",   "Eduarda", "Fábio",   "Gabriela",
                                         "Henrique", "Isabela", "João",   "Larissa", "Marcos",  "Natália", "Otávio",
                                         "Paula",    "Rafael",  "Sílvia", "Tiago",   "Vanessa", "Wagner"};
const std::vector<const char*> kSobrenomes = {
    "Silva", "Souza", "Oliveira", "Santos", "Pereira", "Lima",    "Carvalho", "Ferreira", "Rodrigues", "Almeida",
    "Costa", "Gomes", "Martins",  "Araújo", "Ribeiro", "Barbosa", "Rocha",    "Dias",     "Moreira",   "Teixeira"};
const std::vector<const char*> kRuas = {"Rua das Palmeiras",      "Avenida Brasil",       "Rua XV de Novembro",
                                        "Avenida Getúlio Vargas", "Rua Sete de Setembro", "Rua do Comércio",
                                        "Avenida das Indústrias", "Rua Tiradentes",       "Rua São Paulo",
                                        "Avenida Santos Dumont"};
const std::vector<const char*> kBairros = {"Centro",     "Jardim América", "Vila Nova",  "Boa Vista",
                                           "Industrial", "São José",       "Santa Cruz", "Bela Vista"};
const std::vector<const char*> kRamos = {"Açougue",   "Casa de Carnes", "Restaurante",  "Churrascaria",
                                         "Mercearia", "Empório",        "Mini Mercado", "Padaria e Confeitaria"};
const std::vector<const char*> kRedes = {"Supermercados Estrela", "Rede Bom Preço",    "Atacadão Compre Bem",
                                         "Mercados Família",      "Rede Sol Nascente", "Hiper Econômico"};

// A CNPJ (digits only) with its check digits.
std::string cnpj(long long raiz, int filial) {
  // The root is forced into 10000000..99999999, so it always has eight digits for a non-negative
  // raiz. The branch is then zero-padded to four digits, giving the twelve digits the first weight
  // list covers. For raiz 5000000 and filial 1, d becomes "150000000001".
  std::string d = std::to_string(10000000 + raiz % 90000000);
  std::string f = std::to_string(filial);
  d += std::string(4 - std::min<std::size_t>(4, f.size()), '0') + f;
  // Each check digit is the weighted digit sum mod 11. A remainder below 2 gives '0'; otherwise
  // the digit is 11 minus the remainder. The second digit's weights also cover the first check
  // digit, which is why it is appended first.
  auto digito = [&](const std::vector<int>& pesos) {
    int soma = 0;
    for (std::size_t i = 0; i < pesos.size(); ++i) soma += (d[i] - '0') * pesos[i];
    int resto = soma % 11;
    return static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
  };
  // Worked example for "150000000001": 1*5 + 5*4 + 1*2 = 27, and 27 mod 11 = 5, so the digit is 6.
  // The second pass gives 1*6 + 5*5 + 1*3 + 6*2 = 46, and 46 mod 11 = 2, so the digit is 9. The
  // result is "15000000000169".
  d += digito({5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
  d += digito({6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
  return d;
}

// Builds a display phone number from two Random::between draws, with a fixed area and leading
// digit.
std::string telefone(Random& r) {
  return "(11) 3" + std::to_string(r.between(100, 999)) + "-" + std::to_string(r.between(1000, 9999));
}

// Holds the fields written for one row of NEXOR_VEN__ENTIDADE, apart from its id and the active
// flag. Every person and company in the demo, agents and customers alike, goes through this shape.
struct Entidade {
  int codigo;  // 0: the entity's own id
  std::string nome, fantasia, documento, tipoPessoa, fone, endereco, numero, bairro, cidade, uf, cep;
};

// Writes entity rows. Ids come from the World's proximaEntidade counter, so ids stay unique across
// every Entidades instance and any other user of that counter.
class Entidades {
 public:
  // Binds the writer to the entity table with the fixed column order that add's value list must
  // follow.
  explicit Entidades(World& w)
      : world_(w),
        rows_(w.connection, "NEXOR_VEN__ENTIDADE",
              {"ID_ENTIDADE", "CODIGO_ENTIDADE", "NOME", "FANTASIA", "CPF_CNPJ", "TIPO_PESSOA", "FONE", "ENDERECO",
               "NUMERO", "BAIRRO", "CIDADE", "UF", "CEP", "ATIVA"}) {}
  // Returns the new ID_ENTIDADE so callers can link agent and customer rows to it. When e.codigo
  // is 0, the code column repeats the id; customers pass their own code instead.
  int add(const Entidade& e) {
    int id = world_.proximaEntidade++;
    rows_.add({id, e.codigo != 0 ? e.codigo : id, e.nome, e.fantasia, e.documento, e.tipoPessoa, e.fone, e.endereco,
               e.numero, e.bairro, e.cidade, e.uf, e.cep, 1});
    return id;
  }

 private:
  // The World is held by reference, so the counter advances in the shared World and not in a copy.
  World& world_;
  RowWriter rows_;
};

}  // namespace

// Writes the commercial master data for the demo: sectors, teams, regions, payment and billing
// rules, agents, customers and chain head offices. It fills w.regioes, w.representantes and
// w.clientes, which gerarPedidos later reads by index, so this must run first.
void gerarClientes(World& w) {
  auto& c = w.connection;
  auto& r = w.random;

  // Sectors and teams get the same ids, 1 to 4, in one loop. That is what lets agents use their
  // region's sector number as their team id, and the quotas in gerarPedidos use sector numbers as
  // team ids.
  RowWriter setores(c, "NEXOR_FIN__SETOR_VENDA", {"SEQUENCIAL_SETOR_VENDA", "NOME"});
  RowWriter equipes(c, "NEXOR_VEN__EQUIPE_VENDA", {"ID_EQUIPE_VENDA", "CODIGO_EQUIPE_VENDA", "DESCRICAO"});
  const std::vector<std::pair<const char*, const char*>> kSetores = {
      {"Sudeste", "SE"}, {"Sul", "SUL"}, {"Centro-Oeste", "CO"}, {"Nordeste e Norte", "NNE"}};
  for (std::size_t i = 0; i < kSetores.size(); ++i) {
    int id = static_cast<int>(i) + 1;
    setores.add({id, kSetores[i].first});
    equipes.add({id, kSetores[i].second, std::string("Equipe ") + kSetores[i].first});
  }

  // One city per region, with ID_CIDADE and CODIGO both equal to the region's position plus one.
  RowWriter cidades(c, "NEXOR_FIN__CIDADE", {"ID_CIDADE", "CODIGO", "DESCRICAO", "UF", "CODIGO_MUNICIPIO_IBGE"});
  RowWriter ceps(c, "NEXOR_FIN__CEP", {"CEP", "LOGRADOURO", "CODIGO_CIDADE", "BAIRRO"});
  RowWriter regioes(c, "NEXOR_FIN__REGIAO_VENDA", {"SEQUENCIAL_REGIAO_VENDA", "NOME", "SEQUENCIAL_SETOR_VENDA"});
  std::set<int> cidadesFeitas;
  // Regions are pushed in kRegioes order with sequencial = index + 1. gerarPedidos relies on this
  // when it looks a region up as w.regioes[regiao - 1].
  for (std::size_t i = 0; i < kRegioes.size(); ++i) {
    const auto& b = kRegioes[i];
    Regiao g;
    g.sequencial = static_cast<int>(i) + 1;
    g.setor = b.setor;
    g.uf = b.uf;
    g.cidade = b.cidade;
    g.idCidade = static_cast<int>(i) + 1;
    g.cepPrefixo = b.cep;
    cidades.add({g.idCidade, g.idCidade, b.cidade, b.uf, b.ibge});
    // Writes three CEPs per region. For prefix "01" they are "01100-100", "01211-101" and
    // "01322-102". Agents' addresses reuse the first one, prefix + "100-100".
    for (int k = 0; k < 3; ++k)
      ceps.add({g.cepPrefixo + std::to_string(100 + k * 111) + "-" + std::to_string(100 + k),
                kRuas[static_cast<std::size_t>(k)], g.idCidade, kBairros[static_cast<std::size_t>(k)]});
    regioes.add({g.sequencial, b.nome, b.setor});
    w.regioes.push_back(g);
  }

  // Two commission types. Every agent row below uses type 1.
  RowWriter tiposComissao(c, "NEXOR_FIN__TIPO_COMISSAO", {"ID_TIPO_COMISSAO", "COMPOSICAO"});
  tiposComissao.add({1, "S"});
  tiposComissao.add({2, "O"});

  RowWriter condicoes(c, "NEXOR_VEN__CONDICAO_PAGAMENTO",
                      {"SEQUENCIAL_CONDICAO_PAGAMENTO", "CODIGO_CONDICAO_PAGAMENTO", "DESCRICAO"});
  RowWriter parcelas(c, "NEXOR_VEN__PARCELA_CONDICAO", {"SEQUENCIAL_CONDICAO_PAGAMENTO", "NUMERO_PARCELA", "DIAS"});
  // Payment conditions get ids 1 to 5 in this order. Id 1 is cash and id 4 is the 28-day
  // condition. Later code refers to both by number, so reordering changes their meaning.
  const std::vector<std::tuple<const char*, const char*, std::vector<int>>> kCondicoes = {
      {"001", "À Vista", {0}},
      {"007", "7 Dias", {7}},
      {"014", "14 Dias", {14}},
      {"28", "28 Dias", {28}},
      {"306090", "30/60/90 Dias", {30, 60, 90}},
  };
  for (std::size_t i = 0; i < kCondicoes.size(); ++i) {
    int id = static_cast<int>(i) + 1;
    condicoes.add({id, std::get<0>(kCondicoes[i]), std::get<1>(kCondicoes[i])});
    int n = 0;
    // Installments are numbered from 1 within each condition. 30/60/90 yields installments 1, 2
    // and 3 at 30, 60 and 90 days.
    for (int dias : std::get<2>(kCondicoes[i])) parcelas.add({id, ++n, dias});
  }
  RowWriter tabelaCondicao(
      c, "NEXOR_VEN__TABELA_PRECO_CONDICAO",
      {"SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_CONDICAO_PAGAMENTO", "ACRESCIMO", "LIMITE_DESCONTO", "PRECISAO"});
  // Pairs every table 1 to 4 with every condition 1 to 5. Cash has no surcharge, and each later
  // condition adds 0.5: condition 2 gives 0.5 and condition 5 gives 2.0. Every pair has a discount
  // limit of 5 and precision 2.
  for (int tabela = 1; tabela <= 4; ++tabela)
    for (int condicao = 1; condicao <= 5; ++condicao)
      tabelaCondicao.add({tabela, condicao, condicao == 1 ? 0.0 : 0.5 * (condicao - 1), 5, 2});

  RowWriter especies(c, "NEXOR_FIN__ESPECIE_COBRANCA",
                     {"ID_ESPECIE_COBRANCA", "DESCRICAO", "TIPO", "VALIDA_MINIMO_PARCELAS", "VALOR_MINIMO_PARCELA"});
  // Only the bank slip validates a minimum installment value (300). The other species leave that
  // value null and the check off.
  especies.add({1, "Boleto Bancário", "CO", 1, 300});
  especies.add({2, "Carteira", "CA", 0, V()});
  especies.add({3, "Cheque Pré-Datado", "CH", 0, V()});
  especies.add({4, "Dinheiro", "AV", 0, V()});
  especies.add({5, "Cartão de Crédito", "CT", 0, V()});
  // Cash sales take money, card or wallet; the other conditions admit every species.
  RowWriter especieCondicao(c, "NEXOR_FIN__ESPECIE_CONDICAO", {"SEQUENCIAL_CONDICAO_PAGAMENTO", "ID_ESPECIE_COBRANCA"});
  // Condition 1, cash, is the only one given explicit species rows: wallet (2), money (4) and card
  // (5).
  for (int especie : {2, 4, 5}) especieCondicao.add({1, especie});

  RowWriter situacoes(c, "NEXOR_FIN__SITUACAO_CLIENTE", {"SEQUENCIAL_SITUACAO_CLIENTE", "DESCRICAO"});
  situacoes.add({1, "Ativo"});
  situacoes.add({2, "Bloqueado pelo Financeiro"});
  situacoes.add({3, "Inativo"});
  RowWriter condicaoSituacao(
      c, "NEXOR_FIN__CONDICAO_SITUACAO",
      {"SEQUENCIAL_SITUACAO_CLIENTE", "SEQUENCIAL_CONDICAO_PAGAMENTO", "CODIGO_EMPRESA", "PRINCIPAL"});
  // Active customers (situation 1) may use all five conditions, with the 28-day condition 4 as
  // principal. A null company applies the row to any company.
  for (int condicao = 1; condicao <= 5; ++condicao) condicaoSituacao.add({1, condicao, V(), condicao == 4 ? 1 : 0});
  // Customers blocked by finance may only buy on condition 1, cash. Situation 3, inactive, gets no
  // condition at all.
  condicaoSituacao.add({2, 1, V(), 1});

  // Section ids matter elsewhere. kSecaoRedes (3) points at the supermarket-chain section, and
  // ordinary customers are placed in sections 1 and 2.
  RowWriter secoes(c, "NEXOR_VEN__SECAO_COMERCIAL", {"ID_SECAO_COMERCIAL", "DESCRICAO"});
  secoes.add({1, "Varejo"});
  secoes.add({2, "Food Service"});
  secoes.add({3, "Redes de Supermercados"});

  RowWriter categorias(c, "NEXOR_VEN__CATEGORIA_PEDIDO",
                       {"SEQUENCIAL_CATEGORIA_PEDIDO",
                        "DESCRICAO",
                        "ATIVA",
                        "CATEGORIA_DEFAULT",
                        "NECESSITA_APROVACAO",
                        "SUB_OPERACAO",
                        "BLOQUEIO_POR_LIMITE",
                        "UTILIZA_COTA_ESTOQUE",
                        "INFORMAR_QTDE_AUX_MOV_ESTOQUE",
                        "GERAR_NOTA_REMESSA",
                        "FATURAMENTO_PRODUTO_FALTA",
                        "UTILIZA_NUMERACAO_NF_RESERVADA",
                        "PERMISSAO_EMPRESA",
                        "RETORNO_BENEF_TERCEIRO",
                        "GERA_CONSISTENCIA_ENTRADA",
                        "VALIDA_SUFRAMA",
                        "VENDA_EXPORTACAO_INDIRETA",
                        "CONSULTA_SIT_CLIENTE_SEFAZ",
                        "TOLERANCIA",
                        "CODIGO_MODELO_DOCUMENTO"});
  // Only category 1 is the default, needs no approval and blocks by limit with a tolerance of 10.
  // Bonus orders (2) and exports (3) require approval, and export also carries the "EXP"
  // sub-operation and the company-permission flag.
  categorias.add({1, "Venda Mercado Interno", 1, 1, "N", V(), 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, "55"});
  categorias.add({2, "Bonificação", 1, 0, "S", V(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "55"});
  categorias.add({3, "Venda Exportação", 1, 0, "S", "EXP", 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, "55"});
  categorias.add({4, "Transferência entre Filiais", 1, 0, "N", V(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "55"});
  RowWriter categoriaEmpresa(c, "NEXOR_VEN__CATEGORIA_PEDIDO_EMPRESA",
                             {"SEQUENCIAL_CATEGORIA_PEDIDO", "CODIGO_EMPRESA"});
  // Every category is enabled in both companies, except export (3), which is enabled only in
  // company 1.
  for (int categoria = 1; categoria <= 4; ++categoria)
    for (int empresa : {1, 2})
      if (categoria != 3 || empresa == 1) categoriaEmpresa.add({categoria, empresa});

  // Agents: one home region each (and the next one for every third), in their sector's team.
  Entidades entidades(w);
  RowWriter representantes(
      c, "NEXOR_FIN__REPRESENTANTE",
      {"CODIGO_REPRESENTANTE", "ID_ENTIDADE", "RAZAO_SOCIAL", "NOME_FANTASIA", "ID_TIPO_COMISSAO", "TIPO_AGENTE",
       "VENDA_PADRAO", "DESCONTO_PROMOCIONAL", "DESCONTO_CONCEDIDO", "DESCONTO_ESPECIAL", "PERCENTUAL_LIMITE_PEDIDO"});
  RowWriter regiaoRepresentante(c, "NEXOR_FIN__REGIAO_REPRESENTANTE",
                                {"CODIGO_REPRESENTANTE", "SEQUENCIAL_REGIAO_VENDA"});
  RowWriter membros(c, "NEXOR_VEN__EQUIPE_VENDA_MEMBRO", {"ID_EQUIPE_VENDA", "CODIGO_REPRESENTANTE"});
  RowWriter tabelaRepresentante(c, "NEXOR_VEN__TABELA_PRECO_REPRESENTANTE",
                                {"SEQUENCIAL_TABELA_PRECO", "CODIGO_REPRESENTANTE"});
  RowWriter especieRepresentante(c, "NEXOR_FIN__ESPECIE_COBRANCA_REPRES",
                                 {"CODIGO_REPRESENTANTE", "ID_ESPECIE_COBRANCA", "PEDIDO_MINIMO"});
  RowWriter categoriaRepresentante(c, "NEXOR_VEN__CATEGORIA_PEDIDO_REPRESENTANTE",
                                   {"SEQUENCIAL_CATEGORIA_PEDIDO", "CODIGO_REPRESENTANTE", "\"DEFAULT\""});
  RowWriter campanhaRepresentante(c, "NEXOR_VEN__CAMPANHA_FIFO_REPRESENTANTE",
                                  {"ID_CAMPANHA_FIFO", "CODIGO_REPRESENTANTE"});
  // Agents cycle through the regions in order, so with twelve regions agent 13 is back in region
  // 1. The surname index advances by one extra step per full pass over the first names: agent 0 is
  // "Ana Silva" and agent 20 is "Ana Souza".
  for (int i = 0; i < w.scale.agents; ++i) {
    const auto n = static_cast<std::size_t>(i);
    const Regiao& g = w.regioes[n % w.regioes.size()];
    std::string pessoa =
        std::string(kNomes[n % kNomes.size()]) + " " + kSobrenomes[(n / kNomes.size() + n) % kSobrenomes.size()];
    Representante a;
    a.codigo = i + 1;
    a.regiao = g.sequencial;
    a.equipe = g.setor;
    // The entity code is 0, so CODIGO_ENTIDADE repeats the entity id. Each agent gets branch 1 of
    // its own CNPJ root, derived from its index.
    a.entidade = entidades.add({0, pessoa + " Representações Ltda.", pessoa, cnpj(5000000 + i * 7919, 1), "J",
                                telefone(r), kRuas[n % kRuas.size()], std::to_string(r.between(10, 2000)),
                                kBairros[n % kBairros.size()], g.cidade, g.uf, g.cepPrefixo + "100-100"});
    // Column values in order: commission type 1, "S" agent type, "T" default sale, all three
    // discount flags on, and an order-limit percentage of 10.
    representantes.add({a.codigo, a.entidade, pessoa + " Representações Ltda.", pessoa, 1, "S", "T", 1, 1, 1, 10});
    regiaoRepresentante.add({a.codigo, a.regiao});
    // Every third agent (indexes 2, 5, 8, …) also covers the next region. The last region wraps to
    // the first. This extra region does not feed agentesDaRegiao below, so such an agent is only
    // assigned customers of its home region.
    if (i % 3 == 2) regiaoRepresentante.add({a.codigo, w.regioes[(n + 1) % w.regioes.size()].sequencial});
    membros.add({a.equipe, a.codigo});
    // Agents may sell from tables 1 to 3 but not from table 4, which exists only in the
    // table–condition grid.
    for (int tabela : {1, 2, 3}) tabelaRepresentante.add({tabela, a.codigo});
    // Every agent accepts all five billing species, each with a minimum order of 300.
    for (int especie = 1; especie <= 5; ++especie) especieRepresentante.add({a.codigo, especie, 300});
    // Category 1 is each agent's default. Category 2 is allowed but not the default. Categories 3
    // and 4 get no agent row.
    categoriaRepresentante.add({1, a.codigo, 1});
    categoriaRepresentante.add({2, a.codigo, 0});
    campanhaRepresentante.add({1, a.codigo});
    // Agents are pushed in code order, so codigo - 1 is an agent's index. gerarPedidos relies on
    // this when it looks up a customer's agent.
    w.representantes.push_back(a);
  }

  // Customers: about a third are stores of a retail chain (sharing the head office's CNPJ root),
  // the rest butchers, restaurants and small markets. Codes are those users type.
  RowWriter clientes(c, "NEXOR_FIN__CLIENTE",
                     {"CODIGO_CLIENTE",
                      "ID_ENTIDADE",
                      "RAZAO_SOCIAL",
                      "NOME_FANTAZIA",
                      "CGC",
                      "CGC_MATRIZ",
                      "INSCRICAO_ESTADUAL",
                      "TIPO_PESSOA",
                      "UF",
                      "CEP",
                      "ENDERECO",
                      "NUMERO",
                      "BAIRRO",
                      "CIDADE",
                      "CONTATO",
                      "E_MAIL",
                      "FONE",
                      "FAX",
                      "SEQUENCIAL_REGIAO_VENDA",
                      "SEQUENCIAL_SITUACAO_CLIENTE",
                      "SEQUENCIAL_TABELA_PRECO",
                      "LIMITE_PEDIDO",
                      "TIPO_LIMITE_PEDIDO",
                      "BLOQUEIO_LIMITE",
                      "IGNORAR_LIMITE_CREDITO_MATRIZ",
                      "EXIGE_INF_PEDIDO_COMPRA_XML",
                      "CLIENTE_PERMITE_ESPECIAL",
                      "COBRAR_FRETE_VENDA",
                      "FORMA_ANALISE_CREDITO",
                      "CODIGO_MODALIDADE_FRETE"});
  RowWriter creditos(c, "NEXOR_FIN__CREDITO_CLIENTE", {"CODIGO_CLIENTE", "LIMITE_CREDITO"});
  RowWriter clienteRepresentante(c, "NEXOR_FIN__CLIENTE_REPRESENTANTE", {"CODIGO_CLIENTE", "CODIGO_REPRESENTANTE"});
  RowWriter clienteTabela(c, "NEXOR_FIN__CLIENTE_TABELA_PRECO",
                          {"CODIGO_CLIENTE", "SEQUENCIAL_TABELA_PRECO", "PADRAO"});
  RowWriter clienteEspecie(c, "NEXOR_FIN__ESPECIE_COBRANCA_CLIENTE",
                           {"CODIGO_CLIENTE", "ID_ESPECIE_COBRANCA", "PADRAO"});
  RowWriter locais(
      c, "NEXOR_FIN__LOCAL_ENTREGA",
      {"CODIGO_CLIENTE", "SEQUENCIAL_LOCAL_ENTREGA", "ENDERECO", "NUMERO", "BAIRRO", "CIDADE", "CEP", "UF"});
  RowWriter secaoCliente(c, "NEXOR_VEN__SECAO_COMERCIAL_CLIENTE",
                         {"ID_SECAO_COMERCIAL", "CODIGO_CLIENTE", "SEQUENCIAL_TABELA_PRECO"});
  RowWriter bloqueios(c, "NEXOR_FIN__HISTORICO_BLOQUEIO_CLIENTE",
                      {"ID_HISTORICO_BLOQUEIO", "CODIGO_CLIENTE", "DATA", "TIPO", "MOTIVO", "USUARIO", "TIPO_MOTIVO"});
  int bloqueio = 0;
  // Agents by region, so that every customer is served by an agent of its region.
  std::map<int, std::vector<int>> agentesDaRegiao;
  // Agents are grouped by their home region only. A region with no home agent yields an empty
  // vector, which the customer loop below handles.
  for (const auto& a : w.representantes) agentesDaRegiao[a.regiao].push_back(a.codigo);
  // Where each chain's first store is: its head office sits in the same city.
  struct PrimeiraLoja {
    const Regiao* regiao;
    std::string cep;
    int representante;
  };
  // Keyed by chain index (0 to 5). emplace keeps only the first store seen for each chain.
  std::map<std::size_t, PrimeiraLoja> primeiraLoja;
  for (int i = 0; i < w.scale.customers; ++i) {
    const auto n = static_cast<std::size_t>(i);
    // Each customer's region is drawn at random, independently of the agents' round-robin
    // assignment.
    const Regiao& g = w.regioes[static_cast<std::size_t>(r.between(0, static_cast<int>(w.regioes.size()) - 1))];
    Cliente cl;
    // Codes from 9001 to 9099 are the order header's named customers (demo_order_header.cpp): a
    // company large enough to reach them goes on past them.
    cl.codigo = 1001 + i < 9001 ? 1001 + i : 1001 + i + 99;
    cl.regiao = g.sequencial;
    const auto& agentes = agentesDaRegiao[g.sequencial];
    // With fewer agents than regions, some regions have no home agent. Their customers then fall
    // back to an agent picked by customer index, who may serve a different region.
    cl.representante = agentes.empty() ? w.representantes[n % w.representantes.size()].codigo : r.pick(agentes);
    // About 35% of customers become chain stores. The chain itself is chosen by index, not by this
    // draw.
    cl.rede = r.chance(0.35);
    const std::size_t rede = n % kRedes.size();
    std::string razao, fantasia, documento, matriz;
    if (cl.rede) {
      // Store numbers come from the customer index, so the chain/store pair is unique per
      // customer. For example, index 14 gives chain 2 ("Atacadão Compre Bem"), store 3, with CNPJ
      // branch 4. Branch 1 of the chain root is kept for the head office, which is also written as
      // CGC_MATRIZ.
      int loja = i / static_cast<int>(kRedes.size()) + 1;
      razao = std::string(kRedes[rede]) + " Ltda.";
      fantasia = std::string(kRedes[rede]) + " - Loja " + std::to_string(loja);
      documento = cnpj(30000000 + static_cast<long long>(rede) * 104729, loja + 1);
      matriz = cnpj(30000000 + static_cast<long long>(rede) * 104729, 1);
      // Chain stores always buy from table 3. Ordinary customers use table 1 or 2.
      cl.tabela = 3;
    } else {
      std::string dono = kSobrenomes[(n * 7) % kSobrenomes.size()];
      fantasia = std::string(kRamos[n % kRamos.size()]) + " " + dono + " " + std::to_string(i + 1);
      razao = fantasia + " Comércio de Alimentos Ltda.";
      // Ordinary customers each get branch 1 of a root derived from their index, so their CNPJs
      // differ from the chains' roots.
      documento = cnpj(40000000 + static_cast<long long>(i) * 7727, 1);
      // About 30% of ordinary customers get table 2; the rest get table 1.
      cl.tabela = r.chance(0.3) ? 2 : 1;
    }
    // About 5% of customers start blocked (situation 2). Those later receive a blocking history
    // row.
    const int situacao = r.chance(0.05) ? 2 : 1;
    const std::string rua = kRuas[static_cast<std::size_t>(r.between(0, static_cast<int>(kRuas.size()) - 1))];
    const std::string numero = std::to_string(r.between(10, 3000));
    const std::string bairro = kBairros[static_cast<std::size_t>(r.between(0, static_cast<int>(kBairros.size()) - 1))];
    // The CEP keeps the region's two-digit prefix and randomizes the rest. Store delivery
    // locations and the chain head office reuse this value.
    const std::string cep =
        g.cepPrefixo + std::to_string(r.between(100, 999)) + "-" + std::to_string(r.between(100, 999));
    const std::string contato =
        std::string(kNomes[(n * 3) % kNomes.size()]) + " " + kSobrenomes[(n * 5) % kSobrenomes.size()];
    // The customer code is passed as the entity code, so CODIGO_ENTIDADE equals CODIGO_CLIENTE for
    // customers.
    int entidade = entidades.add(
        {cl.codigo, razao, fantasia, documento, "J", telefone(r), rua, numero, bairro, g.cidade, g.uf, cep});
    // Chains get a much larger credit limit than ordinary customers. For example, a chain draw of
    // 12 gives 150000 + 120000 = 270000. The order limit written below is a quarter of the credit
    // limit: q2(270000 / 4) = 67500.
    const double limite = cl.rede ? 150000 + 10000 * r.between(0, 35) : 5000 + 1000 * r.between(0, 45);
    // CGC_MATRIZ is filled only for chain stores. The limit type is "D" for chains and "P"
    // otherwise. The state registration is derived from the index, for example 100000037 for index
    // 1.
    clientes.add({cl.codigo,
                  entidade,
                  razao,
                  fantasia,
                  documento,
                  cl.rede ? V(matriz) : V(),
                  std::to_string(100000000 + i * 37),
                  "J",
                  g.uf,
                  cep,
                  rua,
                  numero,
                  bairro,
                  g.cidade,
                  contato,
                  "compras" + std::to_string(cl.codigo) + "@cliente.example",
                  telefone(r),
                  V(),
                  g.sequencial,
                  situacao,
                  cl.tabela,
                  q2(limite / 4),
                  cl.rede ? "D" : "P",
                  1,
                  0,
                  0,
                  0,
                  0,
                  1,
                  "0"});
    // The full limit goes to the credit table; the client row holds only the quarter written as
    // LIMITE_PEDIDO.
    creditos.add({cl.codigo, limite});
    clienteRepresentante.add({cl.codigo, cl.representante});
    clienteTabela.add({cl.codigo, cl.tabela, 1});
    // Every customer defaults to species 1, bank slip, and may also use species 2, wallet.
    clienteEspecie.add({cl.codigo, 1, 1});
    clienteEspecie.add({cl.codigo, 2, 0});
    // Chain stores get delivery location 1 at their own address. gerarPedidos sets
    // SEQUENCIAL_LOCAL_ENTREGA to 1 for chain customers, so this row must exist.
    if (cl.rede) {
      locais.add({cl.codigo, 1, rua, numero, bairro, g.cidade, cep, g.uf});
      cl.secao = kSecaoRedes;
      secaoCliente.add({cl.secao, cl.codigo, 3});
    } else {
      // Ordinary customers whose index is a multiple of 3 go to food service (section 2); the rest
      // go to retail (section 1). Their section row carries their own price table.
      cl.secao = n % 3 == 0 ? 2 : 1;
      secaoCliente.add({cl.secao, cl.codigo, cl.tabela});
    }
    // Blocked customers get one blocking entry dated 1 to 30 days before the World's reference
    // day. Ids count up from 1 in customer order.
    if (situacao == 2)
      bloqueios.add({++bloqueio, cl.codigo, w.dia(-r.between(1, 30)), "B", "Títulos vencidos", "SUPERVISOR", 1});
    // Only the first store of each chain is kept here, so the head office takes that store's
    // region, CEP and agent.
    if (cl.rede) primeiraLoja.emplace(rede, PrimeiraLoja{&g, cep, cl.representante});
    w.clientes.push_back(cl);
  }

  // Each chain's head office: the customer whose CNPJ its stores carry as CGC_MATRIZ, with the
  // chain's credit. It places no orders of its own. Codes follow the stores', past the order
  // header's named customers.
  int codigoMatriz = w.clientes.empty() ? 1000 : w.clientes.back().codigo;
  // Iterates in chain-index order and only over chains that received at least one store, so a
  // chain with no stores gets no head office.
  for (const auto& [rede, loja] : primeiraLoja) {
    // Skips the reserved 9001–9099 block. If the last store is 9000, the first head office becomes
    // 9100.
    if (++codigoMatriz == 9001) codigoMatriz = 9100;
    const Regiao& g = *loja.regiao;
    const std::string nome = kRedes[rede];
    const std::string matriz = cnpj(30000000 + static_cast<long long>(rede) * 104729, 1);
    // Each chain's credit grows with its index. Chain 2 gets 2000000 + 500000 = 2500000, and its
    // order limit is q2(2500000 / 4) = 625000.
    const double limite = 2000000 + 250000 * static_cast<double>(rede);
    const int entidade =
        entidades.add({codigoMatriz, nome + " Ltda.", nome + " - Matriz", matriz, "J", "(11) 3100-2000",
                       "Avenida Paulista", "1000", "Centro", g.cidade, g.uf, loja.cep});
    // The head office's CGC and CGC_MATRIZ are the same branch-1 CNPJ that its stores carry as
    // CGC_MATRIZ. It uses table 3 and situation 1.
    clientes.add({codigoMatriz,
                  entidade,
                  nome + " Ltda.",
                  nome + " - Matriz",
                  matriz,
                  matriz,
                  std::to_string(900000000 + static_cast<long long>(rede) * 37),
                  "J",
                  g.uf,
                  loja.cep,
                  "Avenida Paulista",
                  "1000",
                  "Centro",
                  g.cidade,
                  "Diretoria de Compras",
                  "compras" + std::to_string(codigoMatriz) + "@cliente.example",
                  "(11) 3100-2000",
                  V(),
                  g.sequencial,
                  1,
                  3,
                  q2(limite / 4),
                  "D",
                  1,
                  0,
                  0,
                  0,
                  0,
                  1,
                  "0"});
    creditos.add({codigoMatriz, limite});
    clienteRepresentante.add({codigoMatriz, loja.representante});
    clienteTabela.add({codigoMatriz, 3, 1});
    // The head office is never pushed into w.clientes, so gerarPedidos, which draws customers from
    // that list, never gives it an order. It gets no section, delivery location or species 2.
    clienteEspecie.add({codigoMatriz, 1, 1});
  }

  // Agreements: the chains get a financial discount at the slaughterhouse.
  RowWriter descontos(c, "NEXOR_VEN__CONDICAO_DESCONTO",
                      {"ID_CONDICAO_DESCONTO", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "ID_SECAO_COMERCIAL",
                       "DESCONTO_FINANCEIRO", "DESCONTO_FINANCEIRO_ATE", "DESCONTO_PROMOCIONAL",
                       "DESCONTO_PROMOCIONAL_ATE", "DESCONTO_ESPECIAL", "DESCONTO_ESPECIAL_ATE", "INCLUIR_REDE"});
  // A null customer makes the row apply by section. Section 3 in company 1 grants the 2% financial
  // discount (up to 3), with INCLUIR_REDE set.
  descontos.add({1, kEmpresaAcordoRedes, V(), kSecaoRedes, kDescontoFinanceiroRedes, 3, 0, 2, 0, 1, 1});
  // Every section has its agreement at the slaughterhouse, so an agent's own agreement (demo_order_header.cpp)
  // reaches only the customers without a section.
  descontos.add({2, 1, V(), 1, 0, 1, 0, 1, 0, 0, 0});
  descontos.add({3, 1, V(), 2, 0, 1, 0, 1, 0, 0, 0});

  // Fixed lookup tables follow, with sequential ids in the order written.
  RowWriter portos(c, "NEXOR_VEN__PORTO", {"SEQUENCIAL_PORTO", "DESCRICAO", "UF"});
  portos.add({1, "Porto de Santos", "SP"});
  portos.add({2, "Porto de Paranaguá", "PR"});
  portos.add({3, "Porto de Itajaí", "SC"});
  RowWriter motivos(c, "NEXOR_VEN__MOTIVO_CANCELAMENTO", {"SEQUENCIAL_MOTIVO_CANCELAMENTO", "DESCRICAO"});
  // Cancellation reasons are numbered 1 to 6 in list order. Cancelled orders draw reasons 2 to 6,
  // so "Cancelamento automático" is never assigned.
  int m = 0;
  for (const char* motivo : {"Cancelamento automático", "Desistência do cliente", "Falta de produto",
                             "Preço não aprovado", "Erro de digitação", "Cliente sem crédito"})
    motivos.add({++m, motivo});
  RowWriter devolucoes(c, "NEXOR_VEN__MOTIVO_DEVOLUCAO_VENDA", {"CODIGO_MOTIVO_DEVOLUCAO", "DESCRICAO"});
  devolucoes.add({1, "Produto avariado"});
  devolucoes.add({2, "Temperatura fora do padrão"});
  devolucoes.add({3, "Cliente fechado na entrega"});
  RowWriter respostas(c, "NEXOR_VEN__MOTIVO_AUTORIZACAO_PAGAMENTO", {"CODIGO_RESPOSTA", "SIGNIFICADO"});
  respostas.add({"00", "Transação autorizada"});
  respostas.add({"05", "Não autorizada pelo emissor"});
  respostas.add({"51", "Saldo ou limite insuficiente"});
  respostas.add({"54", "Cartão vencido"});
  RowWriter destinos(c, "NEXOR_PEC__DESTINO_ABATE", {"ID_DESTINO_ABATE", "DESCRICAO", "SIGLA", "ATIVO"});
  destinos.add({1, "Mercado Interno", "MI", 1});
  destinos.add({2, "Exportação", "EXP", 1});
  destinos.add({3, "Halal", "HAL", 1});
}

// Writes the demo's orders with their items, lots, invoices, receivables, events and loading
// manifests, and then the day's sales availability quotas. It reads w.clientes, w.representantes
// and w.regioes as gerarClientes left them, and also w.produtos, w.precos and the stock and
// campaign tables, which must already be filled.
void gerarPedidos(World& w) {
  auto& c = w.connection;
  auto& r = w.random;
  // The user who types an order is also recorded as its creator and as its last editor in the
  // order event.
  const std::vector<const char*> digitadores = {"DEMO", "VENDEDOR", "SUPERVISOR"};

  RowWriter pedidos(c, "NEXOR_VEN__PEDIDO",
                    {"SEQUENCIAL_PEDIDO",
                     "NUMERO_PEDIDO",
                     "CODIGO_EMPRESA",
                     "SITUACAO",
                     "ORIGEM",
                     "FECHADO",
                     "DATA_EMISSAO",
                     "DATA_CHEGADA",
                     "DATA_ENTREGA",
                     "DATA_EMBARQUE",
                     "DATA_CANCELAMENTO",
                     "SEQUENCIAL_CATEGORIA_PEDIDO",
                     "CODIGO_CLIENTE",
                     "SEQUENCIAL_TABELA_PRECO",
                     "SEQUENCIAL_CONDICAO_PAGAMENTO",
                     "CODIGO_REPRESENTANTE",
                     "ID_ESPECIE_COBRANCA",
                     "SEQUENCIAL_REGIAO_VENDA",
                     "ID_EQUIPE_VENDA",
                     "SEQUENCIAL_LOCAL_ENTREGA",
                     "ID_SECAO_COMERCIAL",
                     "SEQUENCIAL_ROMANEIO",
                     "ORDEM_CARREGAMENTO",
                     "SEQUENCIAL_MOTIVO_CANCELAMENTO",
                     "FORMA_PEDIDO",
                     "MERCADO",
                     "DESCONTO_PROMOCIONAL",
                     "DESCONTO_CONCEDIDO",
                     "DESCONTO_DUPLICATA",
                     "DESCONTO_ESPECIAL",
                     "COMISSAO",
                     "VALOR_FRETE",
                     "PEDIDO_CLIENTE",
                     "USUARIO_DIGITACAO",
                     "TIPO_FRETE",
                     "CODIGO_MODALIDADE_FRETE",
                     "COBRAR_FRETE_VENDA",
                     "PEDIDO_PLATAFORMA",
                     "DISTRIBUICAO_REDE",
                     "REENTREGA",
                     "SITUACAO_SINTEGRA",
                     "LOCAL_EXPEDICAO",
                     "REVALIDAR_PEDIDO",
                     "EXPEDIDO",
                     "IMPRESSO",
                     "USUARIO_CRIACAO",
                     "DATA_CRIACAO",
                     "USUARIO_CANCELAMENTO",
                     "DATA_FATURAMENTO",
                     "OBSERVACAO"});
  RowWriter itens(c, "NEXOR_VEN__ITEM_PEDIDO",
                  {"SEQUENCIAL_ITEM_PEDIDO",
                   "SEQUENCIAL_PEDIDO",
                   "SEQUENCIAL_PRODUTO",
                   "SEQUENCIAL_PRODUTO_FATURAMENTO",
                   "ID_CAMPANHA_FIFO",
                   "QUANTIDADE",
                   "QUANTIDADE_ORIGINAL",
                   "QUANTIDADE_EXPEDIDO",
                   "QUANTIDADE_PESO",
                   "QUANTIDADE_PESO_BRUTO",
                   "QUANTIDADE_CORTE",
                   "PESO_MEDIO_ESTOQUE",
                   "VALOR_UNITARIO",
                   "VALOR_UNITARIO_TABELA",
                   "VALOR_UNITARIO_MINIMO",
                   "PRECO_CUSTO",
                   "ACRESCIMO_FINANCEIRO",
                   "DESCONTO",
                   "COMISSAO",
                   "TIPO_UNIDADE_MEDIDA",
                   "MODO_EMBARQUE",
                   "UNIDADE_MEDIDA_FATURAMENTO",
                   "EXPEDIDO",
                   "PERMITE_CARREGAR_PRODUCAO_DIA",
                   "DESATIVAR_CONTRATO",
                   "TRAVA_QTDE_ITEM_REFATURADO"});
  RowWriter lotes(c, "NEXOR_VEN__ITEM_PEDIDO_LOTE",
                  {"ID_ITEM_PEDIDO_LOTE", "SEQUENCIAL_ITEM_PEDIDO", "QUANTIDADE", "PESO"});
  RowWriter notas(
      c, "NEXOR_MAT__NOTA_SAIDA",
      {"SEQUENCIAL_NOTA", "SEQUENCIAL_PEDIDO", "SITUACAO", "NUMERO_NOTA", "ESPECIE", "SERIE", "CODIGO_MODELO"});
  RowWriter notasFiscais(c, "NEXOR_NFE__NOTA_FISCAL",
                         {"ID_NOTA_FISCAL", "SEQUENCIAL_NOTA", "TIPO_DOCUMENTO", "SITUACAO", "ESPECIE", "SERIE"});
  RowWriter titulos(c, "NEXOR_FIN__TITULO_RECEBER",
                    {"SEQUENCIAL_TITULO_RECEBER", "NUMERO_TITULO", "VALOR", "CODIGO_EMPRESA_LOCAL", "CODIGO_CLIENTE",
                     "ID_ESPECIE_COBRANCA", "DATA_VENCIMENTO", "DATA_BAIXA"});
  RowWriter titulosPedido(c, "NEXOR_FIN__RELACIONAMENTO_TITULO_RECEBER",
                          {"SEQUENCIAL_TITULO_RECEBER", "SEQUENCIAL_PEDIDO"});
  RowWriter ocorrencias(c, "NEXOR_VEN__OCORRENCIA_PEDIDO",
                        {"ID_OCORRENCIA_PEDIDO", "SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "DATA_ULT_ALTERACAO",
                         "DATA_PEDIDO", "STATUS_PEDIDO", "STATUS_FATURAMENTO", "USUARIO_ULT_ALT_PEDIDO"});
  RowWriter romaneios(c, "NEXOR_VEN__ROMANEIO",
                      {"SEQUENCIAL_ROMANEIO", "CODIGO_EMPRESA", "DATA", "DATA_SAIDA", "SEQUENCIAL_REGIAO_VENDA",
                       "USUARIO_VISTO", "CODIGO_MODALIDADE_FRETE", "EXPEDIDO", "LIBERADO", "NUMERO_LACRE",
                       "LOCAL_EXPEDICAO", "PLACA_VEICULO", "UF_PLACA"});

  // Invoiced orders ship on a manifest per company, delivery day and sector; the approved orders
  // of the slaughterhouse delivering tomorrow wait on open manifests.
  std::map<std::tuple<int, int, int>, std::pair<int, int>> manifesto;  // -> (manifest, last loading position)
  int proximoRomaneio = 0;
  // The romaneios row is written only on the first call for a key, so its date, exit date, release
  // flags and seal come from that call's expedido. Later calls only hand out the next loading
  // position.
  auto romaneio = [&](int empresa, db::DateTime entrega, int setor, bool expedido) -> std::pair<int, int> {
    // entrega.days is truncated to an int, so any time-of-day fraction does not split a delivery
    // day into separate manifests.
    auto key = std::make_tuple(empresa, static_cast<int>(entrega.days), setor);
    auto [it, novo] = manifesto.try_emplace(key, std::make_pair(0, 0));
    if (novo) {
      it->second.first = ++proximoRomaneio;
      // The manifest is dated the day before delivery. A shipped manifest gets the delivery day as
      // its exit date and a seal numbered 100000 + manifest. Plates cycle through 1000 + manifest
      // mod 9000.
      romaneios.add({proximoRomaneio, empresa, db::DateTime{entrega.days - 1}, expedido ? V(entrega) : V(), V(),
                     "EXPEDICAO", "0", expedido ? 1 : 0, expedido ? 1 : 0,
                     expedido ? V("L" + std::to_string(100000 + proximoRomaneio)) : V(), "M",
                     "NXR " + std::to_string(1000 + proximoRomaneio % 9000), "SP"});
    }
    // Positions count from 1 per manifest. The first three orders for the same company, day and
    // sector get positions 1, 2 and 3 on one manifest.
    return {it->second.first, ++it->second.second};
  };

  // Today's sales per company and product, for the quotas.
  std::map<std::pair<int, int>, std::pair<double, double>> vendidoHoje;  // -> (boxes, kg)
  std::map<std::pair<int, int>, std::vector<int>> itensHoje;
  std::map<std::tuple<int, int, int>, double> vendidoRegiao;  // (company, product, region) -> boxes
  std::map<std::tuple<int, int, int>, double> vendidoEquipe;  // (company, product, team) -> boxes

  // These counters span all orders. nota is the shared id for the outgoing note, the electronic
  // invoice and the receivable title of the same order.
  int item = 0, lote = 0, nota = 0;
  // Supplies each order's company, status, issue date and delivery date. Order i reads entry i, so
  // the schedule must hold at least scale.orders entries.
  const std::vector<AgendaPedido> agenda = agendaPedidos(w.scale, w.hoje);
  for (int i = 0; i < w.scale.orders; ++i) {
    const int sequencial = i + 1;
    const Cliente& cl = w.clientes[static_cast<std::size_t>(r.between(0, static_cast<int>(w.clientes.size()) - 1))];
    // Agent codes are 1-based and stored in code order, so codigo - 1 is the agent's index. The
    // same holds for regions.
    const Representante& a = w.representantes[static_cast<std::size_t>(cl.representante - 1)];
    const Regiao& g = w.regioes[static_cast<std::size_t>(cl.regiao - 1)];
    const AgendaPedido& quando = agenda[static_cast<std::size_t>(i)];
    const int empresa = quando.empresa;
    const std::string situacao(1, quando.situacao);
    const db::DateTime emissao = quando.emissao, entrega = quando.entrega;
    // Shipped and invoiced the day before delivery, or the same day for a same-day delivery.
    const db::DateTime embarque{std::max(emissao.days, entrega.days - 1)};
    const bool aberto = situacao == "A" || situacao == "E";
    const bool faturado = situacao == "F";
    // The team is the order's only where its company's list works by teams: a save in region mode
    // clears it, so an order keeping one there would change on its first visit.
    const bool comEquipe = empresa == kEmpresaPorEquipe;
    // About 4% of orders are bonus orders (category 2); the rest are regular sales.
    const int categoria = r.chance(0.04) ? 2 : 1;
    // The condition is drawn from 2 to 5, so generated orders never use cash (condition 1).
    const int condicao = r.between(2, 5);
    const char* digitador = r.pick(digitadores);
    V romaneioPedido, ordem = 0;
    // Invoiced orders always go on a manifest. Approved orders ("A") get one only in company 1 and
    // only when delivery is tomorrow. For invoiced orders the manifest is marked shipped.
    if (faturado || (aberto && situacao == "A" && empresa == 1 && entrega.days == w.hoje.days + 1)) {
      auto [numero, posicao] = romaneio(empresa, entrega, g.setor, faturado);
      romaneioPedido = numero;
      ordem = posicao;
    }
    // Creation time is the issue day plus a whole-hour draw between 7 and 17 hours, as a fraction
    // of the day.
    const db::DateTime criacao{emissao.days + r.between(7, 17) / 24.0};
    // Approved orders already on tomorrow's manifest are being loaded: one in three shipped whole
    // ("Expedido"), one in three with its first item weighed ("Em Expedição").
    const bool naCarga = situacao == "A" && !romaneioPedido.isNull();
    // The split is by order number: sequential mod 3 == 0 ships whole, mod 3 == 1 has its first
    // item weighed, and mod 3 == 2 is loaded but not yet weighed.
    const bool cargaExpedida = naCarga && sequencial % 3 == 0;
    const bool cargaPesando = naCarga && sequencial % 3 == 1;

    // The header goes in before its items (an enforced key), so the items wait here.
    std::vector<std::vector<V>> linhasItem, linhasLote;
    double total = 0;
    // Up to six picks are drawn, but a repeated product is skipped, so an order may end up with
    // fewer items.
    const int quantosItens = r.between(1, 6);
    std::set<int> escolhidos;
    for (int k = 0; k < quantosItens; ++k) {
      // Only the first pick may be forced to w.produtos.front(), with probability
      // kPedidosComCampeao. Later picks are uniform over all products.
      const Produto& p =
          k == 0 && r.chance(kPedidosComCampeao)
              ? w.produtos.front()
              : w.produtos[static_cast<std::size_t>(r.between(0, static_cast<int>(w.produtos.size()) - 1))];
      // A skipped duplicate consumes no item id, so item ids stay consecutive.
      if (!escolhidos.insert(p.sequencial).second) continue;
      // Butchers' and markets' orders: a few boxes of each product (the stock is sized to them).
      const int caixas = r.between(1, 3);
      const bool porPeso = p.unidade == "KG";
      // Worked example: 2 boxes of a "KG" product with a net weight of 12.5 give quantity 25.000.
      // "UN" products count units (boxes × packaging). Any other unit counts boxes.
      const double quantidade = porPeso             ? q3(caixas * p.pesoLiquido)
                                : p.unidade == "UN" ? caixas * p.embalagem
                                                    : caixas;
      const double peso = q3(caixas * p.pesoCaixa());
      const int volumes = caixas * p.volumesPorCaixa();
      // The unit price starts from the customer's price table for this product.
      const double tabela = w.precos[{cl.tabela, p.sequencial}];
      const double desconto = r.between(0, 3);
      // A 0–3% discount is applied. For example, table price 20.00 with 2% off gives 19.6000.
      const double unitario = q4(tabela * (1 - desconto / 100));
      // The total adds unrounded products. It is rounded to cents only when written as the
      // receivable's value.
      total += unitario * quantidade;
      ++item;
      // Invoiced items get a shipped weight within ±3% of the nominal box weight. That shipped
      // weight then feeds both the item and its lot.
      const double pesoExpedido = faturado ? q3(peso * r.between(0.97, 1.03)) : 0;
      const bool enviado = faturado || cargaExpedida;
      // Weight is recorded for anything shipped, and for the first item of an order being weighed.
      // Invoiced items take the varied shipped weight; others take the nominal weight.
      const bool pesado = enviado || (cargaPesando && k == 0);
      const double pesoCarga = faturado ? pesoExpedido : peso;
      // Derived prices: the minimum unit price is 95% of the table price and the cost is 70%.
      // Gross weight is net weight × 1.04. About 5% of invoiced items record a cut of one box or
      // one net weight. Non-frozen products may load from the day's production.
      linhasItem.push_back({item,
                            sequencial,
                            p.sequencial,
                            p.sequencial,
                            0,
                            quantidade,
                            quantidade,
                            enviado ? V(volumes) : V(),
                            pesado ? V(pesoCarga) : V(),
                            pesado ? V(q3(pesoCarga * 1.04)) : V(),
                            faturado && r.chance(0.05) ? V(porPeso ? q3(p.pesoLiquido) : 1.0) : V(),
                            q3(p.pesoVolume()),
                            unitario,
                            tabela,
                            q4(tabela * 0.95),
                            q4(tabela * 0.7),
                            0,
                            desconto,
                            3,
                            porPeso ? "P" : "U",
                            "L",
                            V(),  // no invoicing criterion: the item invoices as it sells
                            enviado ? 1 : 0,
                            p.congelado ? 0 : 1,
                            0,
                            0});
      // Only invoiced items get a lot, holding their shipped volumes and weight.
      if (faturado) linhasLote.push_back({++lote, item, volumes, pesoExpedido});
      // Region totals are kept for both companies. Team totals are kept only where the company
      // works by teams, since only that company gets team quotas.
      if (situacao != "C" && situacao != "R" && emissao.days == w.hoje.days) {
        auto& v = vendidoHoje[{empresa, p.sequencial}];
        v.first += volumes;
        v.second += peso;
        itensHoje[{empresa, p.sequencial}].push_back(item);
        vendidoRegiao[{empresa, p.sequencial, g.sequencial}] += volumes;
        if (comEquipe) vendidoEquipe[{empresa, p.sequencial, a.equipe}] += volumes;
      }
    }
    // Half the waiting orders are closed (pending in the order list).
    const int fechado = situacao == "E" ? sequencial % 2 : 1;
    // Only company 2's orders carry the agent's team. Other orders leave ID_EQUIPE_VENDA null.
    const V equipe = comEquipe ? V(a.equipe) : V();
    // A cancellation date is the day after issue, capped at the World's reference day. Chain
    // customers point at their delivery location 1. Invoiced orders are marked expedited and
    // printed, with the billing date set to the shipping day.
    pedidos.add({sequencial, std::to_string(sequencial), empresa, situacao, "D", fechado, emissao, emissao, entrega,
                 embarque, situacao == "C" ? V(db::DateTime{std::min(emissao.days + 1, w.hoje.days)}) : V(), categoria,
                 cl.codigo, cl.tabela, condicao, a.codigo, 1, g.sequencial, equipe, cl.rede ? V(1) : V(), cl.secao,
                 romaneioPedido, ordem, situacao == "C" ? V(r.between(2, 6)) : V(), "T", "I", 0, 0,
                 // The chains' agreement gives its financial discount, as the detail writes it.
                 cl.rede && empresa == kEmpresaAcordoRedes ? kDescontoFinanceiroRedes : 0, 0, 3, 0,
                 r.chance(0.3) ? V("PC-" + std::to_string(r.between(1000, 99999))) : V("S/N"), digitador, "C", "0", 0,
                 0, 0, 0, "H", "L", 0, faturado ? 1 : 0, faturado ? 1 : 0, digitador, criacao,
                 situacao == "C" ? V("SUPERVISOR") : V(), faturado ? V(embarque) : V(),
                 r.chance(0.1) ? V("Entregar pela manhã") : V()});
    // The items are written only now, after the header row they refer to.
    for (const auto& linha : linhasItem) itens.add(linha);
    // The open items' reservations follow from the schema's triggers.
    for (const auto& linha : linhasLote) lotes.add(linha);
    // Each order gets one event whose id equals the order's sequential. Its order and billing
    // status are 1 only for invoiced orders.
    ocorrencias.add({sequencial, sequencial, empresa, criacao, criacao, faturado ? 1 : 0, faturado ? 1 : 0, digitador});
    // Worked example: the third invoice gets note and title id 3, number 10003, and title
    // "10003/1". It is due 28 days after delivery and is marked settled on its due date only if
    // that date is already in the past.
    if (faturado) {
      ++nota;
      notas.add({nota, sequencial, "I", 10000 + nota, "NFE", "1", "55"});
      notasFiscais.add({nota, nota, 1, "A", "NFE", "1"});
      const db::DateTime vencimento{entrega.days + 28};
      titulos.add({nota, std::to_string(10000 + nota) + "/1", q2(total), empresa, cl.codigo, 1, vencimento,
                   vencimento.days < w.hoje.days ? V(vencimento) : V()});
      titulosPedido.add({nota, sequencial});
    }
  }

  // The day's sales quota of each company: every product in stock, what today's orders sold of it,
  // the campaign's part, split by region in every company and by sales team in the company whose
  // order list works by teams, so the availability balance has shares in either mode.
  auto estoque = c.executeNative(
      "SELECT CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, SUM(QUANTIDADE_ESTOQUE - QUANTIDADE_BLOQUEADA), "
      "SUM(PESO_ESTOQUE - PESO_BLOQUEADO) FROM NEXOR_MAT__SALDO WHERE DATA = :D GROUP BY 1, 2 ORDER BY 1, 2",
      {{"D", w.hoje}});
  auto campanha =
      c.executeNative("SELECT SEQUENCIAL_PRODUTO, QUANTIDADE_DISPONIVEL FROM NEXOR_VEN__CAMPANHA_FIFO_ITEM");
  std::map<int, double> naCampanha;
  // If a product has several campaign rows, the last one read overwrites the others.
  for (const auto& row : campanha.rows) naCampanha[static_cast<int>(row[0].toInteger())] = row[1].toFloat();
  RowWriter dias(c, "NEXOR_VEN__DISPONIBILIDADE_VENDA",
                 {"ID_DISPONIBILIDADE_VENDA", "CODIGO_EMPRESA", "DATA", "ID_CAMPANHA_FIFO"});
  // The availability day ids equal the company codes, 1 and 2. The quota rows below rely on this
  // by passing empresa as ID_DISPONIBILIDADE_VENDA.
  dias.add({1, 1, w.hoje, V()});
  dias.add({2, 2, w.hoje, V()});
  RowWriter cotas(c, "NEXOR_VEN__DISPONIBILIDADE_PRODUTO",
                  {"ID_DISPONIBILIDADE_PRODUTO", "ID_DISPONIBILIDADE_VENDA", "SEQUENCIAL_PRODUTO", "QUANTIDADE", "PESO",
                   "QUANTIDADE_CAMPANHA", "PESO_CAMPANHA", "QUANTIDADE_VENDA", "PESO_VENDA"});
  RowWriter cotaRegiao(c, "NEXOR_VEN__DISPONIBILIDADE_REGIAO",
                       {"ID_DISPONIBILIDADE_PRODUTO", "SEQUENCIAL_REGIAO_VENDA", "QUANTIDADE_INICIAL",
                        "QUANTIDADE_REMANEJADA", "VENDIDO"});
  RowWriter cotaSetor(c, "NEXOR_VEN__DISPONIBILIDADE_SETOR", {"ID_DISPONIBILIDADE_PRODUTO", "SEQUENCIAL_SETOR_VENDA"});
  RowWriter cotaEquipe(
      c, "NEXOR_VEN__DISPONIBILIDADE_EQUIPE_VENDA",
      {"ID_DISPONIBILIDADE_PRODUTO", "ID_EQUIPE_VENDA", "QUANTIDADE_INICIAL", "QUANTIDADE_REMANEJADA", "VENDIDO"});
  RowWriter vendidas(c, "NEXOR_VEN__DISPONIBILIDADE_VENDIDA", {"ID_DISPONIBILIDADE_PRODUTO", "SEQUENCIAL_ITEM_PEDIDO"});
  int cota = 0;
  for (const auto& row : estoque.rows) {
    const int empresa = static_cast<int>(row[0].toInteger());
    const int produto = static_cast<int>(row[1].toInteger());
    const double caixas = row[2].toFloat();
    // Products with no free boxes in a company get no quota, region, sector, team or sold-item
    // rows.
    if (caixas <= 0) continue;
    // Products are looked up by sequential - 1, so w.produtos must be stored in sequential order
    // starting at 1.
    const Produto& p = w.produtos[static_cast<std::size_t>(produto - 1)];
    // Looking up a product that sold nothing today inserts and returns a zero pair, so its sold
    // columns are 0.
    const auto vendido = vendidoHoje[{empresa, produto}];
    // Campaign quantities count only in company 1. Company 2's quotas have no campaign part.
    const double campanhaCaixas = empresa == 1 ? naCampanha[produto] : 0;
    ++cota;
    cotas.add({cota, empresa, produto, caixas, q3(row[3].toFloat()), campanhaCaixas,
               q3(campanhaCaixas * p.pesoVolume()), vendido.first, q3(vendido.second)});
    for (int itemVendido : itensHoje[{empresa, produto}]) vendidas.add({cota, itemVendido});
    // Each region's initial share is rounded down, and the remainder stays unassigned. For
    // example, 100 boxes over 12 regions gives 8 per region, leaving 4. Region shares are written
    // for both companies.
    const double porRegiao = std::floor(caixas / static_cast<double>(w.regioes.size()));
    std::set<int> setores;
    for (const auto& g : w.regioes) {
      cotaRegiao.add({cota, g.sequencial, porRegiao, 0, vendidoRegiao[{empresa, produto, g.sequencial}]});
      setores.insert(g.setor);
    }
    // Only company 2 gets sector and team shares. Team ids equal sector numbers, as gerarClientes
    // wrote them. For example, 100 boxes over 4 sectors gives 25 per team.
    if (empresa == 2) {
      for (int setor : setores) cotaSetor.add({cota, setor});
      // One team per sector, with the sector's number.
      const double porEquipe = std::floor(caixas / static_cast<double>(setores.size()));
      for (int equipe : setores)
        cotaEquipe.add({cota, equipe, porEquipe, 0, vendidoEquipe[{empresa, produto, equipe}]});
    }
  }
}

}  // namespace nexor::database::demo
