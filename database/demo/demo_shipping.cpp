// What an order item's shipping and export pages open on: a separation chamber per company, the
// stock gathered on pallets of a few dozen boxes, box and pallet reservations and shipping
// criteria on items of open orders, sales contracts and slaughter markets, and indirect-export
// orders whose items carry export lines over suppliers' entry invoices. Computed from the stock
// and the orders already written; the stock balances stay as they are (boxes move only within
// their warehouse).

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/demo/demo_rows.h"
#include "database/demo/demo_world.h"
#include "platform/db/rounding.h"

namespace nexor::database::demo {
namespace {

using V = db::Value;

std::int64_t maximo(db::sqlite::SqliteConnection& c, const std::string& coluna, const std::string& tabela) {
  return c.executeNative("SELECT COALESCE(MAX(" + coluna + "), 0) FROM " + tabela).rows[0][0].toInteger();
}

// Each company's first warehouse gets a separation chamber, where the pallets being picked for
// loading wait: one in forty of that warehouse's sellable boxes is on its pallet now.
void gerarSeparacao(World& w) {
  auto& c = w.connection;
  RowWriter camaras(c, "NEXOR_MAT__CAMARA", {"ID_CAMARA", "CODIGO_CAMARA", "DESCRICAO", "NAO_DISPONIVEL_VENDA"});
  RowWriter enderecos(c, "NEXOR_MAT__ENDERECO_ALMOXARIFADO",
                      {"ID_ENDERECO_ALMOXARIFADO", "ID_CAMARA", "CODIGO_ALMOXARIFADO", "DESCRICAO"});
  RowWriter pallets(c, "NEXOR_PCP__PALLET", {"ID_PALLET", "ID_ENDERECO_ALMOXARIFADO", "SITUACAO"});
  auto camara = maximo(c, "ID_CAMARA", "NEXOR_MAT__CAMARA");
  auto endereco = std::max(maximo(c, "ID_ENDERECO_ALMOXARIFADO", "NEXOR_MAT__ENDERECO_ALMOXARIFADO"),
                           maximo(c, "ID_PALLET", "NEXOR_PCP__PALLET"));
  for (int empresa : {1, 2}) {
    const Almoxarifado* a = nullptr;
    for (const auto& x : w.almoxarifados)
      if (x.empresa == empresa && !a) a = &x;
    if (!a || a->enderecos.empty()) continue;
    ++camara;
    ++endereco;
    camaras.add({camara, "SEP", "Separação de Pedidos do almoxarifado " + std::to_string(a->codigo), 0});
    enderecos.add({endereco, camara, a->codigo, "SEP - Doca 1"});
    pallets.add({endereco, endereco, "I"});
    c.executeNative("UPDATE NEXOR_VEN__PARAMETROS SET ID_CAMARA_SEPARACAO = :C WHERE CODIGO_EMPRESA = :E",
                    {{"C", V(camara)}, {"E", V(empresa)}});
    std::string lista;
    for (int e : a->enderecos) lista += (lista.empty() ? "" : ",") + std::to_string(e);
    c.executeNative(
        "UPDATE NEXOR_PCP__LOTE_ENTRADA SET ID_PALLET = :P, ID_ENDERECO_ALMOXARIFADO = :P WHERE "
        "ID_LOTE_ENTRADA % 40 = 0 AND ID_ENDERECO_ALMOXARIFADO IN (" +
            lista + ")",
        {{"P", V(endereco)}});
    // The separation of the chamber's pallet stands; the one before it was reversed.
    c.executeNative(
        "INSERT INTO NEXOR_VEN__LOTE_SEPARACAO_OCORRENCIA (ID_PALLET, DATA_ESTORNO) VALUES (:P, NULL), (:A, :D)",
        {{"P", V(endereco)}, {"A", V(a->enderecos.front())}, {"D", V(w.dia(-1))}});
  }
}

// The boxes of an address stand on pallets of 36, in the order they came in: the first keeps the
// address's pallet, the others are new; one in three of them is complete ('C').
void gerarPallets(World& w) {
  auto& c = w.connection;
  const auto base = maximo(c, "ID_PALLET", "NEXOR_PCP__PALLET");
  c.executeNative(
      "CREATE TEMP TABLE DEMO_PALLET AS SELECT ID_LOTE_ENTRADA, ID_ENDERECO_ALMOXARIFADO, "
      "(ROW_NUMBER() OVER (PARTITION BY ID_ENDERECO_ALMOXARIFADO ORDER BY ID_LOTE_ENTRADA) - 1) / 36 N "
      "FROM NEXOR_PCP__LOTE_ENTRADA WHERE ID_PALLET = ID_ENDERECO_ALMOXARIFADO");
  c.executeNative("CREATE TEMP TABLE DEMO_PALLET_NOVO AS SELECT ID_ENDERECO_ALMOXARIFADO, N, " + std::to_string(base) +
                  " + ROW_NUMBER() OVER (ORDER BY ID_ENDERECO_ALMOXARIFADO, N) ID_PALLET FROM (SELECT DISTINCT "
                  "ID_ENDERECO_ALMOXARIFADO, N FROM DEMO_PALLET WHERE N > 0)");
  c.executeNative(
      "INSERT INTO NEXOR_PCP__PALLET (ID_PALLET, ID_ENDERECO_ALMOXARIFADO, SITUACAO) SELECT ID_PALLET, "
      "ID_ENDERECO_ALMOXARIFADO, CASE WHEN ID_PALLET % 3 = 0 THEN 'C' ELSE 'I' END FROM DEMO_PALLET_NOVO");
  c.executeNative(
      "UPDATE NEXOR_PCP__LOTE_ENTRADA SET ID_PALLET = X.ID_PALLET FROM (SELECT D.ID_LOTE_ENTRADA, N.ID_PALLET FROM "
      "DEMO_PALLET D JOIN DEMO_PALLET_NOVO N ON N.ID_ENDERECO_ALMOXARIFADO = D.ID_ENDERECO_ALMOXARIFADO AND N.N = "
      "D.N) X WHERE X.ID_LOTE_ENTRADA = NEXOR_PCP__LOTE_ENTRADA.ID_LOTE_ENTRADA");
  c.executeNative("DROP TABLE DEMO_PALLET");
  c.executeNative("DROP TABLE DEMO_PALLET_NOVO");
}

// The boxes the item form's picker would offer an item of company `empresa`: a day old at least,
// in a sellable chamber outside separation, on an open or complete pallet nobody reserved.
const char* const kCaixasLivres =
    "SELECT L.ID_LOTE_ENTRADA, L.ID_PALLET, L.QUANTIDADE, PR.FORMA_MOVIMENTACAO FROM NEXOR_PCP__LOTE_ENTRADA L "
    "JOIN NEXOR_VEN__PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO "
    "JOIN NEXOR_PCP__PALLET P ON P.ID_PALLET = L.ID_PALLET "
    "JOIN NEXOR_MAT__ENDERECO_ALMOXARIFADO E ON E.ID_ENDERECO_ALMOXARIFADO = P.ID_ENDERECO_ALMOXARIFADO "
    "JOIN NEXOR_MAT__CAMARA C ON C.ID_CAMARA = E.ID_CAMARA "
    "JOIN NEXOR_MAT__ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO "
    "JOIN NEXOR_VEN__PARAMETROS PA ON PA.CODIGO_EMPRESA = A.CODIGO_EMPRESA "
    "WHERE L.SEQUENCIAL_PRODUTO = :PRODUTO AND A.CODIGO_EMPRESA = :EMPRESA AND C.NAO_DISPONIVEL_VENDA = 0 "
    "AND C.ID_CAMARA <> PA.ID_CAMARA_SEPARACAO AND P.SITUACAO IN ('C', 'I') AND L.EXPEDIDO = 0 AND L.CANCELADO = 0 "
    "AND L.DATA_PRODUCAO <= :LIMITE "
    "AND NOT EXISTS (SELECT 1 FROM NEXOR_VEN__ITEM_RESERVA_CAIXA R WHERE R.ID_LOTE_ENTRADA = L.ID_LOTE_ENTRADA "
    "AND R.DATA_CANCELAMENTO IS NULL) "
    "AND NOT EXISTS (SELECT 1 FROM NEXOR_VEN__ITEM_RESERVA_PALLET R WHERE R.ID_PALLET = L.ID_PALLET "
    "AND R.DATA_CANCELAMENTO IS NULL) "
    "AND NOT EXISTS (SELECT 1 FROM NEXOR_VEN__LOTE_SEPARACAO_OCORRENCIA O WHERE O.ID_PALLET = L.ID_PALLET "
    "AND O.DATA_ESTORNO IS NULL) "
    "ORDER BY L.DATA_PRODUCAO, L.ID_LOTE_ENTRADA";

// Reservations on the slaughterhouse's open orders, as the item form's pickers make them: one
// order in six has up to two boxes reserved for its first item sold by the unit (one reservation
// in five was cancelled and made again); one in twenty has a whole pallet reserved for its first
// item sold by weight, for as much of the item as the pallet offers (its boxes' kilos).
void gerarReservas(World& w) {
  auto& c = w.connection;
  RowWriter caixas(c, "NEXOR_VEN__ITEM_RESERVA_CAIXA",
                   {"ID_ITEM_RESERVA_CAIXA", "SEQUENCIAL_ITEM_PEDIDO", "ID_LOTE_ENTRADA", "DATA_RESERVA",
                    "USUARIO_RESERVA", "DATA_CANCELAMENTO", "USUARIO_CANCELAMENTO"});
  RowWriter pallets(c, "NEXOR_VEN__ITEM_RESERVA_PALLET",
                    {"ID_ITEM_RESERVA_PALLET", "SEQUENCIAL_ITEM_PEDIDO", "ID_PALLET", "QUANTIDADE_RESERVADA",
                     "DATA_RESERVA", "USUARIO_RESERVA"});
  auto itens = [&](const char* tipo, int cada, int resto) {
    return c
        .executeNative(
            "SELECT I.SEQUENCIAL_ITEM_PEDIDO, I.SEQUENCIAL_PRODUTO, I.QUANTIDADE, COALESCE(P.USUARIO_DIGITACAO, "
            "'DEMO'), P.DATA_EMISSAO FROM NEXOR_VEN__PEDIDO P JOIN NEXOR_VEN__ITEM_PEDIDO I ON "
            "I.SEQUENCIAL_ITEM_PEDIDO = (SELECT MIN(I2.SEQUENCIAL_ITEM_PEDIDO) FROM NEXOR_VEN__ITEM_PEDIDO I2 WHERE "
            "I2.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND I2.TIPO_UNIDADE_MEDIDA = :TIPO) WHERE P.SITUACAO IN ('A', "
            "'E') "
            "AND P.CODIGO_EMPRESA = 1 AND COALESCE(I.EXPEDIDO, 0) = 0 AND P.SEQUENCIAL_PEDIDO % :CADA = :RESTO "
            "ORDER BY P.SEQUENCIAL_PEDIDO",
            {{"TIPO", V(tipo)}, {"CADA", V(cada)}, {"RESTO", V(resto)}})
        .rows;
  };
  const V limite(w.dia(-1));
  auto livres = [&](const V& produto) {
    return c.executeNative(kCaixasLivres, {{"PRODUTO", produto}, {"EMPRESA", V(1)}, {"LIMITE", limite}}).rows;
  };
  auto quando = [&](const V& emissao) { return V(db::DateTime{std::max(emissao.toFloat(), w.hoje.days - 2) + 0.4}); };

  std::int64_t caixa = 0, feitas = 0;
  for (const auto& row : itens("U", 6, 2)) {
    const auto l = livres(row[1]);
    const auto quantas = std::min<std::size_t>({2, l.size(), static_cast<std::size_t>(row[2].toFloat())});
    for (std::size_t k = 0; k < quantas; ++k) {
      const V data = quando(row[4]);
      if (++feitas % 5 == 0)
        caixas.add({++caixa, row[0], l[k][0], data, row[3], V(db::DateTime{data.toFloat() + 0.1}), row[3]});
      caixas.add({++caixa, row[0], l[k][0], data, row[3], V(), V()});
    }
  }
  std::int64_t pallet = 0;
  for (const auto& row : itens("P", 20, 4)) {
    const auto l = livres(row[1]);
    if (l.empty()) continue;
    // The pallet of the oldest free box, with what it offers.
    double oferta = 0;
    for (const auto& b : l)
      if (b[1] == l[0][1]) oferta += b[3].toText() == "L" ? b[2].toFloat() : 1;
    const double quantidade = std::min(std::floor(row[2].toFloat()), std::floor(oferta));
    if (quantidade >= 1) pallets.add({++pallet, row[0], l[0][1], quantidade, quando(row[4]), row[3]});
  }
}

// Shipping criteria on the first box item of one open order in nine: its units by production
// date in the last fortnight, or (one in two of them) by validity in the coming months.
void gerarCriterios(World& w) {
  auto& c = w.connection;
  c.executeNative(
      "INSERT INTO NEXOR_VEN__CRITERIO_EXPEDICAO (ID_CRITERIO_EXPEDICAO, SEQUENCIAL_ITEM_PEDIDO, DATA_INICIAL, "
      "DATA_FINAL, QUANTIDADE, USUARIO_CRIACAO, CRITERIO) SELECT ROW_NUMBER() OVER (ORDER BY "
      "I.SEQUENCIAL_ITEM_PEDIDO), "
      "I.SEQUENCIAL_ITEM_PEDIDO, CASE WHEN P.SEQUENCIAL_PEDIDO % 18 = 2 THEN :H + 10 ELSE :H - 15 END, "
      "CASE WHEN P.SEQUENCIAL_PEDIDO % 18 = 2 THEN :H + 120 ELSE :H - 1 END, I.QUANTIDADE, "
      "COALESCE(P.USUARIO_DIGITACAO, 'DEMO'), CASE WHEN P.SEQUENCIAL_PEDIDO % 18 = 2 THEN 'V' ELSE 'P' END "
      "FROM NEXOR_VEN__PEDIDO P JOIN NEXOR_VEN__ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = (SELECT "
      "MIN(I2.SEQUENCIAL_ITEM_PEDIDO) FROM NEXOR_VEN__ITEM_PEDIDO I2 WHERE I2.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO "
      "AND I2.TIPO_UNIDADE_MEDIDA = 'U') WHERE P.SITUACAO IN ('A', 'E') AND P.SEQUENCIAL_PEDIDO % 9 = 2 AND "
      "COALESCE(I.EXPEDIDO, 0) = 0",
      {{"H", V(w.hoje.days)}});
}

// Three sales contracts over the first products; one open item in seven of a contract's product
// follows it. The beef cuts classified by carcass go to a slaughter market.
void gerarContratos(World& w) {
  auto& c = w.connection;
  RowWriter ordens(c, "NEXOR_VEN__ORDEM_VENDA", {"ID_ORDEM_VENDA", "DESCRICAO"});
  RowWriter itens(c, "NEXOR_VEN__ORDEM_VENDA_ITEM", {"ID_ORDEM_VENDA", "SEQUENCIAL_PRODUTO"});
  const std::vector<const char*> nomes = {"Contrato Rede Sul 2024", "Contrato Exportação Oriente Médio",
                                          "Acordo Food Service Capital"};
  for (std::size_t i = 0; i < nomes.size(); ++i) {
    const int ordem = static_cast<int>(i) + 1;
    ordens.add({ordem, nomes[i]});
    for (const auto& p : w.produtos)
      if (p.sequencial <= 30 && p.sequencial % 3 == static_cast<int>(i)) itens.add({ordem, p.sequencial});
  }
  c.executeNative(
      "UPDATE NEXOR_VEN__ITEM_PEDIDO SET ID_ORDEM_VENDA = (SELECT MIN(O.ID_ORDEM_VENDA) FROM "
      "NEXOR_VEN__ORDEM_VENDA_ITEM O WHERE O.SEQUENCIAL_PRODUTO = NEXOR_VEN__ITEM_PEDIDO.SEQUENCIAL_PRODUTO) WHERE "
      "SEQUENCIAL_ITEM_PEDIDO % 7 = 0 AND EXISTS (SELECT 1 FROM NEXOR_VEN__ORDEM_VENDA_ITEM O WHERE "
      "O.SEQUENCIAL_PRODUTO = NEXOR_VEN__ITEM_PEDIDO.SEQUENCIAL_PRODUTO) AND SEQUENCIAL_PEDIDO IN (SELECT "
      "SEQUENCIAL_PEDIDO FROM NEXOR_VEN__PEDIDO WHERE SITUACAO IN ('A', 'E'))");
  c.executeNative(
      "UPDATE NEXOR_VEN__ITEM_PEDIDO SET ID_DESTINO_ABATE = CASE WHEN SEQUENCIAL_ITEM_PEDIDO % 10 = 0 THEN 3 ELSE 1 "
      "END WHERE SEQUENCIAL_PRODUTO IN (SELECT SEQUENCIAL_PRODUTO FROM NEXOR_VEN__PRODUTO WHERE TIPO_CLASSIFICACAO = "
      "'CCO')");
}

// Export sales go through trading companies (indirect export): one open order of the
// slaughterhouse in eleven is one. Each of its items has three entry invoices of its material
// bought for export (natures 1501 and 2501) and one bought for the home market; of its items, one
// in three has its export lines adding up to it over the first two invoices, one in three half of
// it, one in three none yet.
void gerarExportacao(World& w) {
  auto& c = w.connection;
  c.executeNative("UPDATE NEXOR_VEN__CATEGORIA_PEDIDO SET VENDA_EXPORTACAO_INDIRETA = 1 WHERE SUB_OPERACAO = 'EXP'");
  c.executeNative(
      "UPDATE NEXOR_VEN__PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 3 WHERE SITUACAO IN ('A', 'E') AND CODIGO_EMPRESA = "
      "1 "
      "AND "
      "SEQUENCIAL_PEDIDO % 11 = 5");
  c.executeNative(
      "INSERT OR IGNORE INTO NEXOR_VEN__CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, "
      "CODIGO_REPRESENTANTE, \"DEFAULT\") SELECT DISTINCT 3, CODIGO_REPRESENTANTE, 0 FROM NEXOR_VEN__PEDIDO WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = 3");
  // An indirect-export item ships by hand, to the market of exports.
  c.executeNative(
      "UPDATE NEXOR_VEN__ITEM_PEDIDO SET MODO_EMBARQUE = 'B', ID_DESTINO_ABATE = CASE WHEN ID_DESTINO_ABATE IS NULL "
      "THEN NULL ELSE 2 END WHERE SEQUENCIAL_PEDIDO IN (SELECT SEQUENCIAL_PEDIDO FROM NEXOR_VEN__PEDIDO WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = 3)");

  RowWriter fornecedores(c, "NEXOR_MAT__FORNECEDOR", {"CODIGO_FORNECEDOR", "RAZAO_SOCIAL"});
  const auto fornecedor = maximo(c, "CODIGO_FORNECEDOR", "NEXOR_MAT__FORNECEDOR");
  const std::vector<const char*> nomes = {"Trading Atlântico Exportadora Ltda", "Comexport Sul S.A.",
                                          "Frigorífico Parceiro do Vale Ltda"};
  for (std::size_t i = 0; i < nomes.size(); ++i) fornecedores.add({fornecedor + 1 + static_cast<int>(i), nomes[i]});

  RowWriter notas(c, "NEXOR_MAT__NOTA_ENTRADA",
                  {"SEQUENCIAL_NOTA_ENTRADA", "NOTA_ENTRADA", "SERIE", "ESPECIE", "DATA_EMISSAO", "DATA_ENTRADA",
                   "CODIGO_FORNECEDOR", "SITUACAO", "CODIGO_EMPRESA"});
  RowWriter itensNota(c, "NEXOR_MAT__ITEM_ENTRADA",
                      {"SEQUENCIAL_NOTA_ENTRADA", "CODIGO_MATERIAL", "QUANTIDADE", "CODIGO_UNIDADE_MEDIDA",
                       "CODIGO_NATUREZA_OPERACAO"});
  RowWriter linhas(c, "NEXOR_VEN__ITEM_PEDIDO_EXPORTACAO",
                   {"ID_ITEM_PEDIDO_EXPORTACAO", "SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_NOTA_ENTRADA", "CODIGO_MATERIAL",
                    "QUANTIDADE_EXPORTADA", "NUMERO_RE"});
  const auto itens = c.executeNative(
      "SELECT I.SEQUENCIAL_ITEM_PEDIDO, PR.CODIGO_MATERIAL, CASE WHEN I.TIPO_UNIDADE_MEDIDA IN ('P', 'KG') THEN "
      "I.QUANTIDADE ELSE I.QUANTIDADE * COALESCE(I.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO) END FROM "
      "NEXOR_VEN__ITEM_PEDIDO I JOIN NEXOR_VEN__PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO JOIN "
      "NEXOR_VEN__PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO WHERE P.SEQUENCIAL_CATEGORIA_PEDIDO = 3 "
      "ORDER BY I.SEQUENCIAL_ITEM_PEDIDO");
  auto nota = maximo(c, "SEQUENCIAL_NOTA_ENTRADA", "NEXOR_MAT__NOTA_ENTRADA");
  std::int64_t linha = 0;
  int k = 0;
  for (const auto& row : itens.rows) {
    const V item = row[0], material = row[1];
    const double quilos = db::roundHalfAwayFromZero(row[2].toFloat(), 3);
    if (material.isNull() || quilos <= 0) continue;
    ++k;
    const double natureza[] = {1501.01, 2501.01, 1102.01, 1501.02};
    std::int64_t primeira = 0;
    for (int n = 0; n < 4; ++n) {
      ++nota;
      if (n == 0) primeira = nota;
      const V data(w.dia(-20 + n * 5 - k % 7));
      notas.add({nota, 60000 + nota, std::to_string(1 + n % 2), "NFE", data, data,
                 fornecedor + 1 + (k + n) % static_cast<int>(nomes.size()), "A", 1});
      itensNota.add({nota, material, std::ceil(quilos * (n == 2 ? 2 : 1.2)), "KG", natureza[n]});
    }
    const std::string re = "24/" + std::to_string(1000000 + k * 37 % 900000) + "-";
    if (k % 3 == 1) {
      const double parte = db::roundHalfAwayFromZero(quilos * 0.6, 3);
      linhas.add({++linha, item, primeira, material, parte, V(re + "001")});
      linhas.add({++linha, item, primeira + 1, material, db::roundHalfAwayFromZero(quilos - parte, 3), V(re + "002")});
    } else if (k % 3 == 2) {
      linhas.add({++linha, item, primeira, material, db::roundHalfAwayFromZero(quilos / 2, 3), V(re + "001")});
    }
  }
}

}  // namespace

void gerarExpedicao(World& w) {
  gerarPallets(w);
  gerarSeparacao(w);
  gerarReservas(w);
  gerarCriterios(w);
  gerarContratos(w);
  gerarExportacao(w);
}

}  // namespace nexor::database::demo
