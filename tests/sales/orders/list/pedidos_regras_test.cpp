// The list's rules over values: the word filter of every field and operator, the periods, the
// status filter and the actions' refusals.
#include <gtest/gtest.h>

#include "platform/db/datetime.h"
#include "sales/orders/list/U_DigitacaoPedidoRegras.h"

namespace {

using nexor::db::DateTime;
using nexor::db::encodeDate;
using nexor::db::Value;

// One word-filter case: the field and operator chosen, the text typed, and the statement marker,
// the condition and the bound value the filter must give back. An empty Value marks a case that
// binds nothing.
struct CasoPalavra {
  TCampoPesquisa Campo;
  const char* Operador;
  const char* Texto;
  const char* Marcador;
  const char* Condicao;
  Value Valor;
};

// The LIKE operators wrap the text in wildcards: "Contendo" with 12 binds %12%, "Iniciado" with 4
// binds 4%, and "Finalizado" with 500 binds %500. A comparison on a numeric field binds a number
// (77 becomes 77.0), while text fields bind the trimmed text, so " 123 " binds "123".
TEST(FiltroPalavraTest, EachFieldAndOperatorBindsTheTypedValue) {
  const CasoPalavra casos[] = {
      {TCampoPesquisa::NumeroPedido, "=", " 123 ", "/*FILTRO_PEDIDO*/", " AND PEDIDO.NUMERO_PEDIDO = :VALOR_PESQUISA ",
       Value("123")},
      {TCampoPesquisa::NumeroPedido, "Contendo", "12", "/*FILTRO_PEDIDO*/",
       " AND PEDIDO.NUMERO_PEDIDO LIKE :VALOR_PESQUISA ESCAPE '\\' ", Value("%12%")},
      {TCampoPesquisa::Categoria, "Iniciado", "4", "/*FILTRO*/",
       " AND TO_CHAR(SEQUENCIAL_CATEGORIA_PEDIDO) LIKE :VALOR_PESQUISA ESCAPE '\\' ", Value("4%")},
      {TCampoPesquisa::Romaneio, ">=", "77", "/*FILTRO_ROMANEIO*/",
       " AND ROMANEIO.SEQUENCIAL_ROMANEIO >= :VALOR_PESQUISA ", Value(77.0)},
      {TCampoPesquisa::Cliente, "Finalizado", "500", "/*FILTRO*/",
       " AND TO_CHAR(CODIGO_CLIENTE) LIKE :VALOR_PESQUISA ESCAPE '\\' ", Value("%500")},
      // The wildcards and the escape character typed stand for themselves.
      {TCampoPesquisa::NumeroPedido, "Contendo", "1%_\\", "/*FILTRO_PEDIDO*/",
       " AND PEDIDO.NUMERO_PEDIDO LIKE :VALOR_PESQUISA ESCAPE '\\' ", Value("%1\\%\\_\\\\%")},
      {TCampoPesquisa::Cliente, "<>", "500", "/*FILTRO*/", " AND CODIGO_CLIENTE <> :VALOR_PESQUISA ", Value(500.0)},
      {TCampoPesquisa::CnpjCpf, "<", "123", "/*FILTRO*/", " AND CGC_CLIENTE < :VALOR_PESQUISA ", Value("123")},
      // Team codes are text.
      {TCampoPesquisa::EquipeVenda, "=", " SUL ", "/*FILTRO*/", " AND CODIGO_EQUIPE_VENDA = :VALOR_PESQUISA ",
       Value("SUL")},
      {TCampoPesquisa::EquipeVenda, "Iniciado", "S", "/*FILTRO*/",
       " AND CODIGO_EQUIPE_VENDA LIKE :VALOR_PESQUISA ESCAPE '\\' ", Value("S%")},
      {TCampoPesquisa::RegiaoVenda, ">", "40", "/*FILTRO*/", " AND SEQUENCIAL_REGIAO_VENDA > :VALOR_PESQUISA ",
       Value(40.0)},
      // Quotes and SQL in the text stay a value.
      {TCampoPesquisa::NumeroPedido, "=", "1' OR '1'='1", "/*FILTRO_PEDIDO*/",
       " AND PEDIDO.NUMERO_PEDIDO = :VALOR_PESQUISA ", Value("1' OR '1'='1")},
      // Nothing typed, no condition.
      {TCampoPesquisa::Cliente, "=", "  ", "/*FILTRO*/", "", Value()},
  };
  // Every case must come back without an error, since none of them mixes letters into a numeric
  // comparison.
  for (const CasoPalavra& c : casos) {
    // The cases share one test body, so the trace tells which operator and text a failure belongs
    // to.
    SCOPED_TRACE(std::string(c.Operador) + " " + c.Texto);
    const TFiltroPalavra f = FiltroPalavra(c.Campo, c.Operador, c.Texto);
    EXPECT_EQ(f.Marcador, c.Marcador);
    EXPECT_EQ(f.Condicao, c.Condicao);
    // Values are compared through their text and their null flag together, so an empty expected
    // value matches only a null bound value.
    EXPECT_EQ(f.Valor.toText(), c.Valor.toText());
    EXPECT_EQ(f.Valor.isNull(), c.Valor.isNull());
    EXPECT_TRUE(f.Erro.empty());
  }
}

// Each of these four fields takes a number when compared with "=". Text such as 12A is refused
// with the numeric-value message and yields no condition.
TEST(FiltroPalavraTest, ANumericFieldComparedWithTextIsRefused) {
  for (TCampoPesquisa campo :
       {TCampoPesquisa::Categoria, TCampoPesquisa::Romaneio, TCampoPesquisa::Cliente, TCampoPesquisa::RegiaoVenda}) {
    const TFiltroPalavra f = FiltroPalavra(campo, "=", "12A");
    EXPECT_EQ(f.Erro, MSG_ValorNumerico);
    EXPECT_TRUE(f.Condicao.empty());
  }
  // A LIKE operator takes any text.
  EXPECT_TRUE(FiltroPalavra(TCampoPesquisa::Cliente, "Contendo", "12A").Erro.empty());
}

// Only the order and manifest fields, with text that is not blank, search directly; a blank order
// number or a customer code does not.
TEST(PesquisaDiretaTest, OrderAndManifestNumbersIgnorePeriodAndStatus) {
  EXPECT_TRUE(PesquisaDireta(TCampoPesquisa::NumeroPedido, "1"));
  EXPECT_TRUE(PesquisaDireta(TCampoPesquisa::Romaneio, "9"));
  EXPECT_FALSE(PesquisaDireta(TCampoPesquisa::NumeroPedido, " "));
  EXPECT_FALSE(PesquisaDireta(TCampoPesquisa::Cliente, "500"));
}

// The fixed periods work from the server date alone. The custom bounds given beside it are ignored
// for them.
TEST(PeriodoPesquisaTest, PeriodsFromTheServerDate) {
  struct Caso {
    TPeriodo Periodo;
    DateTime Hoje, Inicio, Fim;
  };
  // A default DateTime, passed as the unused custom bounds of the fixed periods.
  const DateTime nenhum{};
  const Caso casos[] = {
      {TPeriodo::Hoje, encodeDate(2026, 6, 17), encodeDate(2026, 6, 17), encodeDate(2026, 6, 17)},
      {TPeriodo::Ontem, encodeDate(2026, 3, 1), encodeDate(2026, 2, 28), encodeDate(2026, 2, 28)},
      // 15/06/2026 is a Monday.
      {TPeriodo::EstaSemana, encodeDate(2026, 6, 15), encodeDate(2026, 6, 15), encodeDate(2026, 6, 15)},
      {TPeriodo::EstaSemana, encodeDate(2026, 6, 21), encodeDate(2026, 6, 15), encodeDate(2026, 6, 21)},
      {TPeriodo::SemanaPassada, encodeDate(2026, 6, 15), encodeDate(2026, 6, 8), encodeDate(2026, 6, 14)},
      {TPeriodo::EsteMes, encodeDate(2026, 6, 15), encodeDate(2026, 6, 1), encodeDate(2026, 6, 15)},
      {TPeriodo::MesPassado, encodeDate(2024, 3, 10), encodeDate(2024, 2, 1), encodeDate(2024, 2, 29)},
      {TPeriodo::MesPassado, encodeDate(2026, 1, 5), encodeDate(2025, 12, 1), encodeDate(2025, 12, 31)},
  };
  for (const Caso& c : casos) {
    // The date carries a fraction of a day, so the expected bounds being whole days shows that the
    // time is dropped. The cases check that weeks start on Monday, that yesterday and last month
    // cross month and year ends, and that last month ends on a leap day when there is one.
    const TPeriodoPesquisa p = PeriodoPesquisa(c.Periodo, DateTime{c.Hoje.days + 0.7}, nenhum, nenhum);
    EXPECT_DOUBLE_EQ(p.Inicio.days, c.Inicio.days) << static_cast<int>(c.Periodo);
    EXPECT_DOUBLE_EQ(p.Fim.days, c.Fim.days) << static_cast<int>(c.Periodo);
  }
  // A custom period returns the two dates it is given unchanged, whatever the date passed as
  // today.
  const TPeriodoPesquisa p =
      PeriodoPesquisa(TPeriodo::Personalizado, encodeDate(2026, 6, 15), encodeDate(2026, 1, 2), encodeDate(2026, 1, 9));
  EXPECT_DOUBLE_EQ(p.Inicio.days, encodeDate(2026, 1, 2).days);
  EXPECT_DOUBLE_EQ(p.Fim.days, encodeDate(2026, 1, 9).days);
}

// With all eight boxes or none of them checked there is no condition. Boxes 0 and 3 list their two
// status names in one IN clause.
TEST(FiltroSituacaoTest, OneToSevenCheckedBoxesListTheirStatuses) {
  EXPECT_EQ(FiltroSituacao(std::vector<bool>(8, true)), "");
  EXPECT_EQ(FiltroSituacao(std::vector<bool>(8, false)), "");
  std::vector<bool> duas(8, false);
  duas[0] = duas[3] = true;
  EXPECT_EQ(FiltroSituacao(duas), " AND (SITUACAO_PED IN ( 'Incompleto' , 'Em Expedição'  ) ) ");
}

// RecusaAlteracao refuses an order that is shipped, or has shipping mode 1, with the shipped
// message. An approved order whose category needs approval gets the approved message. Each refusal
// is lifted by its permission, none applies to an invoiced order, and none applies when the origin
// is empty. PodeAlterar turns down any order that has a contract id.
TEST(AcoesTest, ChangeRefusalsByOriginShippingAndApproval) {
  TPedidoAcao expedido;
  expedido.CondicaoPedido = "EXPEDIDO";
  TPedidoAcao embarque;
  embarque.ModoEmbarque = 1;
  TPedidoAcao aprovado;
  aprovado.CategoriaNecessitaAprovacao = "S";
  aprovado.Situacao = "A";
  aprovado.SituacaoPed = "Aprovado";
  TPedidoAcao faturado;
  faturado.CondicaoPedido = "FATURADO";
  const TPermissaoPedido nenhuma;
  TPermissaoPedido todas;
  todas.AlterarPedidos = todas.AlteraPedidoAprovado = 1;
  EXPECT_EQ(RecusaAlteracao(expedido, nenhuma, "CA"), MSG_SemPermissaoExpedido);
  EXPECT_EQ(RecusaAlteracao(embarque, nenhuma, "CA"), MSG_SemPermissaoExpedido);
  EXPECT_EQ(RecusaAlteracao(aprovado, nenhuma, "CA"), MSG_SemPermissaoAprovado);
  EXPECT_EQ(RecusaAlteracao(faturado, nenhuma, "CA"), "");
  EXPECT_EQ(RecusaAlteracao(expedido, todas, "CA"), "");
  EXPECT_EQ(RecusaAlteracao(aprovado, todas, "CA"), "");
  EXPECT_EQ(RecusaAlteracao(expedido, nenhuma, ""), "");
  TPedidoAcao contrato;
  contrato.IdContrato = Value(5);
  EXPECT_FALSE(PodeAlterar(contrato));
  EXPECT_TRUE(PodeAlterar(faturado));
}

// RecusaMover names the manifest an order is on, 12 here, and refuses cancelled orders and open
// ones; only a closed order outside a manifest moves. Cancelling needs the permission and an order
// that is not cancelled. Loading stops once the order's manifest is shipped.
TEST(AcoesTest, MoveAndCancelStates) {
  TPedidoAcao noRomaneio;
  noRomaneio.SequencialRomaneio = Value(12);
  noRomaneio.Fechado = 1;
  EXPECT_EQ(RecusaMover(noRomaneio),
            "Atenção! Não é possível mover este pedido pois o mesmo já foi adicionado no Romaneio 12! Por favor "
            "verifique.");
  TPedidoAcao cancelado;
  cancelado.Situacao = "C";
  cancelado.SituacaoPedido = "CA";
  cancelado.CondicaoPedido = "CANCELADO";
  cancelado.Fechado = 1;
  EXPECT_EQ(RecusaMover(cancelado), MSG_MoverCancelado);
  TPedidoAcao aberto;
  EXPECT_EQ(RecusaMover(aberto), MSG_MoverAberto);
  TPedidoAcao fechado;
  fechado.Fechado = 1;
  EXPECT_EQ(RecusaMover(fechado), "");
  TPermissaoPedido pode;
  pode.CancelarPedido = 1;
  EXPECT_FALSE(CancelaHabilitado(cancelado, pode));
  EXPECT_TRUE(CancelaHabilitado(fechado, pode));
  EXPECT_FALSE(CancelaHabilitado(fechado, TPermissaoPedido{}));
  TPedidoAcao romaneioExpedido = noRomaneio;
  romaneioExpedido.RomExpedido = Value(1);
  EXPECT_FALSE(CarregamentoHabilitado(romaneioExpedido));
  EXPECT_TRUE(CarregamentoHabilitado(noRomaneio));
}

// The cancellation sentence, with its day count, is added only when the flag is true. The count
// text is empty for zero and groups thousands with a dot, so 1234 reads 1.234. A new order's
// emission date is today without the time, unless a later date is given, which then wins; an
// earlier date gives today.
TEST(TextosTest, PendingWarningCountAndEmissionDate) {
  EXPECT_EQ(AvisoPedidosPendentes(false, 3), MSG_PedidosPendentes);
  EXPECT_EQ(AvisoPedidosPendentes(true, 3),
            std::string(MSG_PedidosPendentes) + " Não havendo atualizações o pedido será cancelado em 3 dias!");
  EXPECT_EQ(TextoContagemPedidos(0), "");
  EXPECT_EQ(TextoContagemPedidos(1234), "1.234 Pedidos");
  const DateTime hoje = encodeDate(2026, 6, 15);
  EXPECT_DOUBLE_EQ(DataEmissaoNovoPedido(DateTime{hoje.days + 0.4}, Value()).days, hoje.days);
  EXPECT_DOUBLE_EQ(DataEmissaoNovoPedido(hoje, Value(DateTime{hoje.days - 3})).days, hoje.days);
  EXPECT_DOUBLE_EQ(DataEmissaoNovoPedido(hoje, Value(DateTime{hoje.days + 2})).days, hoje.days + 2);
}

}  // namespace
