#pragma once
// What the parts of the demo generator share while they fill the database: the keys they made,
// so that later tables refer to rows that exist.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "database/demo/demo_company.h"
#include "database/demo/demo_random.h"
#include "platform/db/sqlite/sqlite_connection.h"

namespace nexor::database::demo {

struct Almoxarifado {
  int codigo = 0;
  int empresa = 0;
  std::vector<int> enderecos;  // sellable chambers
  int enderecoQuarentena = 0;  // chamber not available for sale
};

// Units: 'KG' sold by weight in boxes of about pesoLiquido kg; 'CX' sold by the box of pesoLiquido
// kg; 'UN' sold by the unit of pesoLiquido kg, packed embalagem units to the box.
struct Produto {
  int sequencial = 0;
  std::string codigo;
  std::string unidade;
  double pesoLiquido = 0;
  int embalagem = 1;
  double precoBase = 0;  // per sale unit
  bool congelado = false;
  int almoxarifado = 0;  // its material's warehouse
  double pesoCaixa() const { return unidade == "UN" ? pesoLiquido * embalagem : pesoLiquido; }
  // What the screens count as one volume: the unit of a product sold by the unit (a tray), so that
  // stock, reservations and order items agree; a box otherwise.
  int volumesPorCaixa() const { return unidade == "UN" ? embalagem : 1; }
  double pesoVolume() const { return pesoCaixa() / volumesPorCaixa(); }
};

struct Regiao {
  int sequencial = 0;
  int setor = 0;
  std::string uf, cidade;
  int idCidade = 0;
  std::string cepPrefixo;
};

struct Representante {
  int codigo = 0;
  int entidade = 0;
  int equipe = 0;
  int regiao = 0;
};

struct Cliente {
  int codigo = 0;
  int regiao = 0;
  int representante = 0;
  int tabela = 0;
  bool rede = false;
  // The commercial section the customer buys under, and its orders with it.
  int secao = 0;
};

struct World {
  World(db::sqlite::SqliteConnection& c, const DemoScale& s, db::DateTime today)
      : connection(c), scale(s), hoje(today), random(20240315) {}

  db::sqlite::SqliteConnection& connection;
  DemoScale scale;
  db::DateTime hoje;
  Random random;

  std::vector<Almoxarifado> almoxarifados;
  std::vector<Produto> produtos;
  std::vector<Regiao> regioes;
  std::vector<Representante> representantes;
  std::vector<Cliente> clientes;
  std::map<std::pair<int, int>, double> precos;  // (table, product) -> list price
  int proximaEntidade = 1;

  db::DateTime dia(int offset) const { return db::DateTime{hoje.days + offset}; }
};

// The order's remark says what the demo shows with it ("Pedido de demonstração: ...").
void observacao(db::sqlite::SqliteConnection& c, const db::Value& pedido, const std::string& texto);

// --- the orders' calendar ---
// When an order was typed and delivers, its company and its status today: A approved, E being
// typed, F invoiced, C cancelled, R refused.
struct AgendaPedido {
  db::DateTime emissao, entrega;
  int empresa = 1;
  char situacao = 'A';
  bool aberto() const { return situacao == 'A' || situacao == 'E'; }
};
// Every order of the scale, oldest first (the order numbers grow with the days): the same for the
// same scale and day, so that the stock can be sized to the open orders before they are written.
std::vector<AgendaPedido> agendaPedidos(const DemoScale& scale, db::DateTime hoje);
// The plant's best seller, its first product (the one the stock screen opens on), is the first
// item of this share of the orders; the stock is sized to it.
constexpr double kPedidosComCampeao = 0.25;

// Companies, fiscal tables, units, warehouses with chambers and addresses.
void gerarEmpresas(World& world);
// Families, lines, materials, products, price tables and prices, the FIFO campaign.
void gerarProdutos(World& world);
// Production boxes and the day's stock balance computed from them.
void gerarEstoque(World& world);
// Cities, sectors, regions, teams, agents, payment conditions and species, customers.
void gerarClientes(World& world);
// Orders with items, reservations, shipped batches, invoices, manifests, receivables, quotas.
void gerarPedidos(World& world);
// Commission entries and re-delivery history of the orders, for the order detail's pages.
void gerarDetalhePedido(World& world);
// What the order detail shows for a few named cases: customers with a freight of their own and
// with Suframa registrations, orders with cancelled items, a direct-export category.
void gerarCasosDetalhePedido(World& world);
// The agents' lines and commissions, price releases on items of open orders.
void gerarItensPedido(World& world);
// Open and sent load manifests, overdue debts and return bulletins over the orders.
void gerarRomaneios(World& world);
// The order header's customers, categories, tables, conditions, agreements and return invoices.
void gerarCabecalhoPedido(World& world);
// Store-network distribution: open chain orders distributed over their chain's stores.
void gerarDistribuicaoRede(World& world);

// --- cuts and credit-limit requests ---
// When, by whom and why the invoiced items were cut, discarded and recovered cuts; the customers'
// credit-limit change requests of the last month.
void gerarCortesCredito(World& world);
// The checkout's card species and a few closed orders paid through a link, with their card history.
void gerarPagamentosCartao(World& world);
// Shipping: separation chambers, pallets, box and pallet reservations, criteria, sales contracts,
// indirect-export orders with their entry invoices and export lines.
void gerarExpedicao(World& world);
// Customers over, near and under their credit limits, with their replicated credit history.
void gerarCredito(World& world);
// A category that validates the sales quota, some open orders in it, a quota sold beyond itself.
void gerarQuantidadesItens(World& world);
// Orders to close: some ready, one failing each check of the database's validation.
void gerarFechamentoPedidos(World& world);

// --- the bulk price release sheet ---
// The default product list and the first customer's general releases for the sheet's header.
void gerarPlanilhaLiberacao(World& world);

}  // namespace nexor::database::demo
