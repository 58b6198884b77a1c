// The item rules without widgets: price precedence and rounding, commission permission, the
// detail's item buttons and the item form's controls, each as a table of cases.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoRegras.h"

namespace {

// By position in each TPrecoLista: a first value that replaces the table price, the table price,
// then released, promotional and agreement prices. Released beats agreement, which beats
// promotion. Each of these quotes the table (or minimum) price in the label, with Brazilian
// separators, e.g. 1234.5 as 1.234,5000.
TEST(RetornaPrecoItem, PrecedenceLabelsAndHalfEvenRoundingAtFourDecimals) {
  struct Caso {
    const char* nome;
    TPrecoLista lista;
    double preco;
    double tabela;
    std::string rotulo;
  };
  const Caso casos[] = {
      // 12.03125 and 12.09375 are exact in binary: true halves at the fifth decimal.
      {"table, half down to even", {0, 12.03125, 0, 0, 0}, 12.0312, 12.0312, ""},
      {"table, half up to even", {0, 12.09375, 0, 0, 0}, 12.0938, 12.0938, ""},
      {"table, not a half", {0, 12.34567, 0, 0, 0}, 12.3457, 12.3457, ""},
      {"minimum replaces the table", {11.5, 12, 0, 0, 0}, 11.5, 11.5, ""},
      {"released beats all", {0, 12, 10.5, 9, 8}, 10.5, 12, "(*Preço Liberado*) - Valor Tabela: 12,0000"},
      {"promotion", {0, 12, 0, 9, 0}, 9, 12, "(*Preço Promocional*) - Valor Tabela: 12,0000"},
      {"agreement beats promotion",
       {0, 12, 0, 9, 8.5},
       8.5,
       12,
       "(*Acordo Comercial sobre Preço Tabela*) - Valor Tabela: 12,0000"},
      {"agreement beats table",
       {0, 12, 0, 0, 8.5},
       8.5,
       12,
       "(*Acordo Comercial sobre Preço Tabela*) - Valor Tabela: 12,0000"},
      {"labels show the minimum", {11, 12, 0, 9, 0}, 9, 11, "(*Preço Promocional*) - Valor Tabela: 11,0000"},
      {"thousands in the label",
       {0, 1234.5, 0, 1000, 0},
       1000,
       1234.5,
       "(*Preço Promocional*) - Valor Tabela: 1.234,5000"},
      {"released rounded too", {0, 12, 10.00005, 0, 0}, 10.0000, 12, "(*Preço Liberado*) - Valor Tabela: 12,0000"},
      {"nothing priced", {0, 0, 0, 0, 0}, 0, 0, ""},
  };
  // EXPECT_EQ compares the doubles exactly, so each expected literal must equal the rounded result
  // bit for bit.
  for (const Caso& c : casos) {
    const TPrecoItem r = RetornaPrecoItem(c.lista);
    EXPECT_EQ(r.Preco, c.preco) << c.nome;
    EXPECT_EQ(r.v_preco_tabela, c.tabela) << c.nome;
    EXPECT_EQ(r.Rotulo, c.rotulo) << c.nome;
  }
}

// 'U' and 'UN' multiply the quantity by the average (3 × 2.5 = 7.5), but a zero or negative
// average leaves the quantity unchanged. 'P' and 'KG' return the quantity in these cases.
TEST(PesoPrecoItem, UnitSalesWeighByTheAverageAndAZeroAverageCountsOne) {
  EXPECT_DOUBLE_EQ(PesoPrecoItem("U", 3, 2.5), 7.5);
  EXPECT_DOUBLE_EQ(PesoPrecoItem("U", 3, 0), 3);
  EXPECT_DOUBLE_EQ(PesoPrecoItem("UN", 3, -1), 3);
  EXPECT_DOUBLE_EQ(PesoPrecoItem("P", 4.5, 2.5), 4.5);
  EXPECT_DOUBLE_EQ(PesoPrecoItem("KG", 4.5, 2.5), 4.5);
}

// With 3 as the last argument: a first argument of 0 allows anything. With 1, mode 0 refuses
// values below 3 with the reduce message, mode 1 refuses values above 3 with the increase message,
// and mode 2 accepts both 0 and 99. The value 3 itself passes in every mode.
TEST(ValidaPermissaoUsuario, ModeDecidesWhichWayTheCommissionMayMove) {
  const std::string reduzir = "Usuário não possui permissão para reduzir o percentual de comissão!";
  const std::string aumentar = "Usuário não possui permissão para aumentar o percentual de comissão!";
  struct Caso {
    int visualiza, modo;
    double valor;
    bool permite;
    std::string mensagem;
  };
  const Caso casos[] = {
      {0, 0, 1, true, ""}, {0, 1, 9, true, ""},        {1, 0, 2, false, reduzir}, {1, 0, 4, true, ""},
      {1, 0, 3, true, ""}, {1, 1, 4, false, aumentar}, {1, 1, 2, true, ""},       {1, 1, 3, true, ""},
      {1, 2, 0, true, ""}, {1, 2, 99, true, ""},
  };
  for (const Caso& c : casos) {
    const TPermissaoComissao p = ValidaPermissaoUsuario(c.visualiza, c.modo, c.valor, 3);
    EXPECT_EQ(p.Permite, c.permite) << c.visualiza << "/" << c.modo << "/" << c.valor;
    EXPECT_EQ(p.Mensagem, c.mensagem) << c.visualiza << "/" << c.modo << "/" << c.valor;
  }
}

// -1 untouched, 0 disabled, 1 enabled.
int estado(const TEstado& e) { return e.Definido ? (e.Valor ? 1 : 0) : -1; }

// Each case starts from an open order (billing 'N', origin 'CA', with items) and changes only what
// its lambda sets. -1 means the button was left untouched, and one expected value covers both
// Cortar and ListaCortes.
TEST(EstadoBotoesItens, EachOrderStateSetsItsButtons) {
  struct Caso {
    const char* nome;
    TSituacaoItens s;
    int adiciona, altera, exclui, cortes, painel;
  };
  auto base = [] {
    TSituacaoItens s;
    s.FormaFaturamento = "N";
    s.Origem = "CA";
    s.TemItens = true;
    return s;
  };
  // Copies the base before applying the lambda, so no case leaks changes into another.
  auto com = [&](auto muda) {
    TSituacaoItens s = base();
    muda(s);
    return s;
  };
  // Method C leaves every button untouched, and being in shipment leaves Adiciona untouched on an
  // open order. Under billing 'R' with LacreNulo false, shipping mode 1 keeps Adiciona enabled in
  // shipment, and a sealed order sets only Altera and the cut buttons.
  const Caso casos[] = {
      {"closed", com([](auto& s) { s.Fechado = true; }), 0, 1, 0, 0, -1},
      {"derived", com([](auto& s) { s.Derivado = true; }), 0, 1, 0, 0, -1},
      {"method C leaves them", com([](auto& s) { s.CalculoFaturamento = "METODO_C"; }), -1, -1, -1, -1, -1},
      {"invoiced", com([](auto& s) { s.CondicaoPedido = "FATURADO"; }), 0, -1, 0, 0, -1},
      {"re-invoiced", com([](auto& s) { s.Refaturado = true; }), 0, -1, 0, 0, -1},
      {"open", base(), 1, 1, 1, 1, 1},
      {"open, in shipment", com([](auto& s) { s.EmExpedicao = true; }), -1, 1, 0, 0, -1},
      {"bulletin", com([](auto& s) { s.Origem = "BO"; }), 0, 1, 1, 0, -1},
      {"R, no seal from the list", com([](auto& s) { s.FormaFaturamento = "R"; }), 1, 1, 1, 1, 1},
      {"R, shipping mode, in shipment", com([](auto& s) {
         s.FormaFaturamento = "R";
         s.LacreNulo = false;
         s.ModoEmbarque = 1;
         s.EmExpedicao = true;
       }),
       1, 1, 0, 0, -1},
      {"R, bulletin", com([](auto& s) {
         s.FormaFaturamento = "R";
         s.LacreNulo = false;
         s.Origem = "BO";
       }),
       0, 1, 1, 0, -1},
      {"R, sealed", com([](auto& s) {
         s.FormaFaturamento = "R";
         s.LacreNulo = false;
       }),
       -1, 1, -1, 1, -1},
  };
  for (const Caso& c : casos) {
    const TEstadoBotoesItens e = EstadoBotoesItens(c.s);
    EXPECT_EQ(estado(e.Adiciona), c.adiciona) << c.nome;
    EXPECT_EQ(estado(e.Altera), c.altera) << c.nome;
    EXPECT_EQ(estado(e.Exclui), c.exclui) << c.nome;
    EXPECT_EQ(estado(e.Cortar), c.cortes) << c.nome;
    EXPECT_EQ(estado(e.ListaCortes), c.cortes) << c.nome;
    EXPECT_EQ(estado(e.Panel2), c.painel) << c.nome;
  }
  // Calcular is set only for a negotiated mix: enabled with items, disabled without them, and
  // untouched on the plain base.
  TSituacaoItens mix = base();
  mix.MixNegociado = true;
  EXPECT_EQ(estado(EstadoBotoesItens(mix).Calcular), 1);
  mix.TemItens = false;
  EXPECT_EQ(estado(EstadoBotoesItens(mix).Calcular), 0);
  EXPECT_EQ(estado(EstadoBotoesItens(base()).Calcular), -1);
}

// A default TSituacaoItem is an existing item on an open order with the right to alter. Each case
// shows which flags turn each control off.
TEST(EstadoControlesItem, TheShowStepsOverrideEachOtherInTheirOrder) {
  struct Esperado {
    bool codigo, tipo, expedicao, quantidade, preco, refaturamento, qtdeExpedido, campanha, paginas, novo, grava;
  };
  struct Caso {
    const char* nome;
    TSituacaoItem s;
    Esperado e;
  };
  auto com = [](auto muda) {
    TSituacaoItem s;
    muda(s);
    return s;
  };
  // Inserting enables the code and unit type. The shipment choice is enabled only when shipping is
  // not simplified manual, the mode is free and no return invoice is visible. Closing or deriving
  // the order disables quantity and price.
  const Caso casos[] = {
      {"existing item of an open order",
       com([](auto&) {}),
       {false, false, false, true, true, false, false, true, true, true, true}},
      {"new item",
       com([](auto& s) { s.Inserindo = true; }),
       {true, true, true, true, true, false, false, true, true, true, true}},
      {"new item, simplified manual shipping",
       com([](auto& s) {
         s.Inserindo = true;
         s.ExpedicaoManualSimplificada = true;
       }),
       {true, true, false, true, true, false, false, true, true, true, true}},
      {"new item, shipment mode not free",
       com([](auto& s) {
         s.Inserindo = true;
         s.FormaExpedicaoLiberada = false;
       }),
       {true, true, false, true, true, false, false, true, true, true, true}},
      {"new item, return invoice",
       com([](auto& s) {
         s.Inserindo = true;
         s.NotaDevolucaoVisivel = true;
       }),
       {true, true, false, true, true, false, false, true, true, true, true}},
      {"closed order",
       com([](auto& s) { s.Fechado = true; }),
       {false, false, false, false, false, false, false, true, true, true, true}},
      {"derived order",
       com([](auto& s) { s.Derivado = true; }),
       {false, false, false, false, false, false, false, true, true, true, true}},
      {"re-invoiced kilo item, locked",
       com([](auto& s) {
         s.Refaturado = true;
         s.ItemKg = true;
         s.TravaQtde = true;
       }),
       {false, false, false, false, true, true, false, true, true, true, true}},
      {"re-invoiced kilo item",
       com([](auto& s) {
         s.Refaturado = true;
         s.ItemKg = true;
       }),
       {false, false, false, true, true, true, true, true, true, true, true}},
      {"re-invoiced unit item, locked",
       com([](auto& s) {
         s.Refaturado = true;
         s.TravaQtde = true;
       }),
       {false, false, false, false, true, false, false, true, true, true, true}},
      {"no right to alter",
       com([](auto& s) { s.AlterarPedido = false; }),
       {false, false, false, true, true, false, false, true, false, false, false}},
      {"bulletin",
       com([](auto& s) { s.OrigemBO = true; }),
       {false, false, false, true, true, false, false, true, true, false, true}},
      {"bulletin without the right to alter",
       com([](auto& s) {
         s.OrigemBO = true;
         s.AlterarPedido = false;
       }),
       {false, false, false, true, true, false, false, true, false, false, false}},
      {"invoiced bulletin",
       com([](auto& s) {
         s.OrigemBO = true;
         s.Faturado = true;
       }),
       {false, false, false, true, true, false, false, true, true, true, true}},
      {"campaign item",
       com([](auto& s) { s.Campanha = true; }),
       {false, false, false, true, false, false, false, false, true, true, true}},
      {"campaign item of a closed order",
       com([](auto& s) {
         s.Campanha = true;
         s.Fechado = true;
       }),
       {false, false, false, false, false, false, false, false, true, true, true}},
  };
  // Re-invoicing keeps the price editable and enables the re-invoice panel only for kilo items.
  // TravaQtde disables the quantity, and edtQtdeExpedido is enabled only for an unlocked kilo
  // item. Without the right to alter, Paginas, B_Novo and B_Grava are off; a bulletin turns off
  // B_Novo unless it is invoiced.
  for (const Caso& c : casos) {
    const TEstadoControlesItem e = EstadoControlesItem(c.s);
    EXPECT_EQ(e.Codigo_Produto, c.e.codigo) << c.nome;
    EXPECT_EQ(e.B_Produto, c.e.codigo) << c.nome;
    EXPECT_EQ(e.dbRgTipoUnidadeMedida, c.e.tipo) << c.nome;
    EXPECT_EQ(e.AdrockDBRadioGroup2, c.e.expedicao) << c.nome;
    EXPECT_EQ(e.DBEdit2, c.e.quantidade) << c.nome;
    EXPECT_EQ(e.DBEdit3, c.e.preco) << c.nome;
    EXPECT_EQ(e.pnlRefaturamento, c.e.refaturamento) << c.nome;
    EXPECT_EQ(e.edtQtdeExpedido, c.e.qtdeExpedido) << c.nome;
    EXPECT_EQ(e.edtI_CamanhaFIFO, c.e.campanha) << c.nome;
    // The panel's flag is always the opposite of edtI_CamanhaFIFO. A campaign item disables that
    // edit and the price.
    EXPECT_EQ(e.PnlItemPedidoCampanhaFIFO, !c.e.campanha) << c.nome;
    EXPECT_EQ(e.Paginas, c.e.paginas) << c.nome;
    EXPECT_EQ(e.B_Novo, c.e.novo) << c.nome;
    EXPECT_EQ(e.B_Grava, c.e.grava) << c.nome;
    // B_Sair is expected true in every case.
    EXPECT_TRUE(e.B_Sair) << c.nome;
  }
}

}  // namespace
