// The manifest rules without widgets: the batch around Marchant orders, the variant's differences,
// the routines, and the writes of adding, removing and renumbering, each whole or not at all.

#include <gtest/gtest.h>

#include "platform/db/error.h"
#include "platform/db/routines.h"
#include "romaneio_fixture.h"
#include "sales/stock_and_manifests/U_AdicionaPedidoRomaneioRegras.h"
#include "sales/stock_and_manifests/U_RefaturamentoBoletim.h"

namespace romaneio_testing {
namespace {

using nexor::db::Value;

TEST(RomaneioLote, MarchantOrdersTravelAlone) {
  // Regular candidates carry 0 in the third field and the Marchant ones nonzero; the second field
  // is the commission composition.
  const TCandidatoRomaneio regular1{1, "S", 0}, regular2{2, "R", 0}, marchant1{3, "R", 1}, marchant2{4, "R", 2};
  struct Caso {
    const char* nome;
    std::vector<TCandidatoRomaneio> selecionados;
    bool aberto;
    bool marchantNoRomaneio;
    std::string erro;
    bool aviso;
    std::vector<double> pedidos;
  };
  // Read across: two Marchant orders are refused together; a Marchant order with regulars in a new
  // manifest warns and keeps the regulars; a Marchant order never goes to an open manifest; an
  // open manifest holding a Marchant order takes no regulars.
  const Caso casos[] = {
      {"regulares num novo", {regular1, regular2}, false, false, "", false, {1, 2}},
      {"um Marchant sozinho num novo", {marchant1}, false, false, "", false, {3}},
      {"dois Marchant num novo", {marchant1, marchant2}, false, false, MSG_RomaneioPorMarchant, false, {}},
      {"Marchant com regulares num novo", {regular1, marchant1}, false, false, "", true, {1}},
      {"Marchant num aberto", {marchant1}, true, false, "", true, {}},
      {"regulares num aberto com Marchant", {regular1}, true, true, MSG_RomaneioJaPossuiMarchant, false, {}},
      {"regulares e Marchant num aberto", {regular1, marchant1}, true, false, "", true, {1}},
  };
  for (const Caso& c : casos) {
    // SeparaLote splits the selection, DecideLote rules on it; Pedidos holds only what will be
    // written.
    const TDecisaoLote d = DecideLote(SeparaLote(c.selecionados), c.aberto, c.marchantNoRomaneio);
    EXPECT_EQ(d.Erro, c.erro) << c.nome;
    EXPECT_EQ(!d.Aviso.empty(), c.aviso) << c.nome;
    EXPECT_EQ(d.Pedidos, c.pedidos) << c.nome;
  }
  // Marchant numbers in selection order, each followed by ", ", the last one too.
  EXPECT_EQ(SeparaLote({marchant1, regular1, marchant2}).ListaMarchant, "3, 4, ");
  // Only (2, 1) is refused, with the same message as two Marchant orders in a new manifest.
  EXPECT_EQ(RecusaLoteCarregamento(1, 1), "");
  EXPECT_EQ(RecusaLoteCarregamento(3, 0), "");
  EXPECT_EQ(RecusaLoteCarregamento(2, 1), MSG_RomaneioPorMarchant);
}

TEST(RomaneioVariante, TheLoadingOrderScreenDiffersOnlyInItsValues) {
  const TVarianteRomaneio& p = VariantePadrao();
  const TVarianteRomaneio& c = VarianteCarregamento();
  struct Diferenca {
    const char* nome;
    bool padrao, carregamento;
  };
  const Diferenca diferencas[] = {
      {"Carregamento", p.Carregamento, c.Carregamento},
      {"FiltroListaPedidos", p.FiltroListaPedidos, c.FiltroListaPedidos},
      {"MeusPedidos", p.MeusPedidos, c.MeusPedidos},
      {"InverteOrdemEnvio", p.InverteOrdemEnvio, c.InverteOrdemEnvio},
      {"OrdemPorLote", p.OrdemPorLote, c.OrdemPorLote},
      {"ValidaObjetoCusto", p.ValidaObjetoCusto, c.ValidaObjetoCusto},
      {"PesoBruto", p.PesoBruto, c.PesoBruto},
      {"ExcluiSemItemRomaneio", p.ExcluiSemItemRomaneio, c.ExcluiSemItemRomaneio},
      {"EscolhaMarcaExistente", p.EscolhaMarcaExistente, c.EscolhaMarcaExistente},
      {"FechaPerguntaEnvio", p.FechaPerguntaEnvio, c.FechaPerguntaEnvio},
      {"LimpaObservacoesEnvio", p.LimpaObservacoesEnvio, c.LimpaObservacoesEnvio},
      {"NomeNoShow", p.NomeNoShow, c.NomeNoShow},
      {"OrdenaRomaneio", p.OrdenaRomaneio, c.OrdenaRomaneio},
      {"FreteDescricao", p.FreteDescricao, c.FreteDescricao},
      {"TipoComissao", p.TipoComissao, c.TipoComissao},
  };
  // Indexed like diferencas; since each pair must differ, the loading-order values are these
  // negated.
  const bool esperadoPadrao[] = {false, true, true, true, false, false, false, false,
                                 false, true, true, true, false, false, true};
  for (std::size_t i = 0; i < std::size(diferencas); ++i) {
    EXPECT_EQ(diferencas[i].padrao, esperadoPadrao[i]) << diferencas[i].nome;
    EXPECT_NE(diferencas[i].padrao, diferencas[i].carregamento) << diferencas[i].nome;
  }
  EXPECT_EQ(p.Tag, "/*PRG# 0231*/");
  EXPECT_EQ(c.Tag, "/*PRG# 6544*/");
  EXPECT_EQ(c.Caption, "-");
  EXPECT_NE(p.MsgMarchantAberto, c.MsgMarchantAberto);
}

TEST(RomaneioSaida, ANewManifestLeavesOnTheOrdersDeliveryDateAndNeverInThePast) {
  // Day serial with no fraction; the "now" passed below is 0.4 of a day later.
  const double hoje = 45642;  // 16/12/2024
  const struct {
    Value entrega;
    double saida;
  } casos[] = {{Value(nexor::db::DateTime{hoje + 3.5}), hoje + 3},
               {Value(nexor::db::DateTime{hoje}), hoje},
               {Value(nexor::db::DateTime{hoje - 10}), hoje},
               {Value(), hoje}};
  // The departure is the whole day of delivery: 3.5 days ahead gives hoje + 3; a past or null
  // delivery gives today, and the time of "now" never appears in the result.
  for (const auto& c : casos)
    EXPECT_DOUBLE_EQ(DataSaidaRomaneio(c.entrega, hoje + 0.4).toFloat(), c.saida) << c.entrega.toFloat();
}

TEST(RomaneioPlaca, SevenCharactersGetTheBlank) {
  // Blanks around the plate are trimmed first; only seven characters get the blank after the
  // third; a plate already with it, a short one or a null pass as they are.
  EXPECT_EQ(FormataPlaca(Value("ABC1234")).toText(), "ABC 1234");
  EXPECT_EQ(FormataPlaca(Value("  ABC1234 ")).toText(), "ABC 1234");
  EXPECT_EQ(FormataPlaca(Value("ABC 1234")).toText(), "ABC 1234");
  EXPECT_EQ(FormataPlaca(Value("AB12")).toText(), "AB12");
  EXPECT_TRUE(FormataPlaca(Value()).isNull());
}

class RomaneioRotinasTest : public nexor::test::EmCadaMotor<RomaneioTest> {};

TEST_P(RomaneioRotinasTest, OrderWeightComesFromItsItems) {
  // By weight ('P') the quantity is the weight: 100; 1002 has 5 boxes ('U') of product 2 at 21 kg
  // gross: 105; 1010 has no items: 0.
  EXPECT_DOUBLE_EQ(valor("SELECT NEXOR_VEN.CALCULA_PESO_ITENS_PEDIDO(1001) FROM DUAL").toFloat(), 100);
  EXPECT_DOUBLE_EQ(valor("SELECT NEXOR_VEN.CALCULA_PESO_ITENS_PEDIDO(1002) FROM DUAL").toFloat(), 105);
  EXPECT_DOUBLE_EQ(valor("SELECT NEXOR_VEN.CALCULA_PESO_ITENS_PEDIDO(1010) FROM DUAL").toFloat(), 0);
  // Inside a write the weight reads what the write changed.
  conexao->startTransaction();
  sql("UPDATE NEXOR_VEN.ITEM_PEDIDO SET QUANTIDADE = 40 WHERE SEQUENCIAL_PEDIDO = 1001");
  EXPECT_DOUBLE_EQ(valor("SELECT NEXOR_VEN.CALCULA_PESO_ITENS_PEDIDO(1001) FROM DUAL").toFloat(), 40);
  conexao->rollback();
}

TEST_P(RomaneioRotinasTest, UpAndDownSwapWithTheNeighbour) {
  auto move = [&](const char* rotina, int pedido) {
    // The routine commits inside its own block, so each move is final before ordens() reads it.
    sql(std::string("BEGIN NEXOR_VEN.PKG_PEDIDO.") + rotina + "(9001, :P); COMMIT; END;", {{"P", Value(pedido)}});
  };
  // 1013 moves from 2 to 1 and 1006 takes its 2.
  move("ADIANTA_ORDEM_CARREGAMENTO", 1013);
  EXPECT_EQ(ordens(9001), "1006:2 1013:1");
  move("ADIANTA_ORDEM_CARREGAMENTO", 1013);  // already first
  EXPECT_EQ(ordens(9001), "1006:2 1013:1");
  move("RETARDA_ORDEM_CARREGAMENTO", 1006);  // already last
  EXPECT_EQ(ordens(9001), "1006:2 1013:1");
  move("RETARDA_ORDEM_CARREGAMENTO", 1013);
  EXPECT_EQ(ordens(9001), "1006:1 1013:2");
  // A batch sharing one loading order is numbered first, then the order moves.
  sql("UPDATE NEXOR_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 5 WHERE SEQUENCIAL_ROMANEIO = 9001");
  move("ADIANTA_ORDEM_CARREGAMENTO", 1013);
  // The result matches a numbering 1006:1, 1013:2 followed by the swap.
  EXPECT_EQ(ordens(9001), "1006:2 1013:1");
  // 1001 is not on manifest 9001, and the routine raises rather than doing nothing.
  EXPECT_THROW(move("ADIANTA_ORDEM_CARREGAMENTO", 1001), nexor::db::Error);
}

TEST_P(RomaneioRotinasTest, AddingIsWholeOrNothing) {
  TNovoRomaneio novo{9101, Value(1), Value(nexor::db::DateTime{hoje()}), Value(40), "VENDAS", "", "1"};
  // The last member is left empty, so the orders are numbered 1 and 2 in list order; the second is
  // allowed in by SUPERVISOR.
  const std::vector<TInclusaoRomaneio> inclusoes = {{1001, "VENDAS", Value(agora), std::nullopt},
                                                    {1002, "SUPERVISOR", Value(agora), std::nullopt}};
  // The update of 1002 fails after 1001's went through: the rollback must take away both 1001's
  // link and the new manifest 9101.
  falhaAoAlterar("NEXOR_VEN__PEDIDO", "OLD.SEQUENCIAL_PEDIDO = 1002");
  EXPECT_THROW(IncluiPedidosRomaneio(9101, 1, inclusoes, novo, true, false), nexor::db::Error);
  EXPECT_TRUE(valor("SELECT COUNT(*) FROM NEXOR_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 9101").toFloat() == 0);
  EXPECT_TRUE(valor("SELECT SEQUENCIAL_ROMANEIO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1001").isNull());

  semFalhas();
  // An empty result means no order was turned away.
  EXPECT_TRUE(IncluiPedidosRomaneio(9101, 1, inclusoes, novo, true, false).empty());
  EXPECT_EQ(ordens(9101), "1001:1 1002:2");
  // Who allowed an order in stays with it.
  EXPECT_EQ(valor("SELECT USUARIO_INCLUSAO_ROMANEIO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1002").toText(),
            "SUPERVISOR");
  // The new manifest carries no cost object.
  EXPECT_TRUE(valor("SELECT CODIGO_OBJETO_CUSTO FROM NEXOR_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 9101").isNull());
}

TEST_P(RomaneioRotinasTest, AnOrderTakenMeanwhileIsNeverMoved) {
  // Another user put 1001 on 9002 after the candidates were listed.
  sql("UPDATE NEXOR_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 9002 WHERE SEQUENCIAL_PEDIDO = 1001");
  const std::vector<TInclusaoRomaneio> inclusoes = {{1001, "VENDAS", Value(agora), 3.0},
                                                    {1002, "VENDAS", Value(agora), 4.0}};
  // The result lists the orders not moved: 1001 stays on 9002, while 1002 takes its given order 4
  // beside 9001's own.
  EXPECT_EQ(IncluiPedidosRomaneio(9001, 1, inclusoes, std::nullopt, false, false), std::vector<double>{1001});
  EXPECT_EQ(valor("SELECT SEQUENCIAL_ROMANEIO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1001").toFloat(), 9002);
  EXPECT_EQ(ordens(9001), "1002:4 1006:1 1013:2");

  // When every order was taken, the new manifest is not created either.
  TNovoRomaneio novo{9101, Value(1), Value(nexor::db::DateTime{hoje()}), Value(40), "VENDAS", "CC1", "1"};
  // The only order was taken, so the result has one number and manifest 9101 is never inserted.
  EXPECT_EQ(IncluiPedidosRomaneio(9101, 1, {{1001, "VENDAS", Value(agora), std::nullopt}}, novo, true, false).size(),
            1u);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM NEXOR_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 9101").toFloat(), 0);
}

TEST_P(RomaneioRotinasTest, RemovingAndRenumberingAreWholeOrNothing) {
  // Removing 1006 renumbers 1013 from 2 to 1, and that update fails: the whole removal must roll
  // back, as must the renumbering.
  falhaAoAlterar("NEXOR_VEN__PEDIDO", "OLD.SEQUENCIAL_PEDIDO = 1013");
  EXPECT_THROW(RemovePedidosRomaneio(9001, 1, {1006}, false), nexor::db::Error);
  EXPECT_EQ(ordens(9001), "1006:1 1013:2");
  EXPECT_THROW(RenumeraRomaneio(9001, 1, false), nexor::db::Error);
  EXPECT_EQ(ordens(9001), "1006:1 1013:2");
  // No IN-list rows remain after either failure.
  EXPECT_EQ(conta("NEXOR__CLAUSULA_IN"), 0);
  semFalhas();

  // Returns the orders left on the manifest; 1013 is renumbered to 1 and 1006 leaves with loading
  // order 0.
  EXPECT_EQ(RemovePedidosRomaneio(9001, 1, {1006}, false), 1);
  EXPECT_EQ(ordens(9001), "1013:1");
  EXPECT_EQ(valor("SELECT ORDEM_CARREGAMENTO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1006").toFloat(), 0);
  // The last order leaves: the user's manifest goes; the variant keeps one with item rows.
  nativo("INSERT INTO NEXOR_VEN__ITEM_ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (9001)");
  // With the last flag true and an item row on 9001, the emptied manifest is kept.
  EXPECT_EQ(RemovePedidosRomaneio(9001, 1, {1013}, true), 0);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM NEXOR_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 9001").toFloat(), 1);
  nativo("DELETE FROM NEXOR_VEN__ITEM_ROMANEIO");
  // An empty list removes nothing, but the empty manifest without item rows is deleted.
  EXPECT_EQ(RemovePedidosRomaneio(9001, 1, {}, false), 0);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM NEXOR_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 9001").toFloat(), 0);
}

NEXOR_ON_EACH_ENGINE(RomaneioRotinasTest);

}  // namespace
}  // namespace romaneio_testing
