/*
 * Turns the order list's filter bar and current row into SQL fragments, bound values, date bounds,
 * permission answers and display texts, with no state of its own. FiltroPalavra asks
 * ColunaPesquisa for the search field's column, placeholder and comparison kind, then builds
 * either a LIKE or a comparison condition whose value travels only as :VALOR_PESQUISA.
 * FiltroSituacao and SQL_FiltroData fill the query's other placeholders. The action checks read a
 * TPedidoAcao snapshot of the row and return an empty string when the action may go ahead, or the
 * message to show instead.
 */
#include "sales/orders/list/U_DigitacaoPedidoRegras.h"

#include <cmath>
#include <cstdlib>

#include "core/U_FuncoesGlobais.h"
#include "platform/db/format.h"
#include "platform/text/text.h"

using nexor::db::DateTime;
using nexor::db::Value;

namespace {

// The column a search field compares, the placeholder its condition goes into, and whether the
// value is bound as text or as a number.
struct TColunaPesquisa {
  const char* Coluna;
  const char* Marcador;
  bool Texto;  // compared as text; the others as numbers
};

// RegiaoVenda breaks out of the switch and gets the return after it, as does any value outside the
// enum.
TColunaPesquisa ColunaPesquisa(TCampoPesquisa Campo) {
  switch (Campo) {
    case TCampoPesquisa::NumeroPedido:
      return {"PEDIDO.NUMERO_PEDIDO", "/*FILTRO_PEDIDO*/", true};
    case TCampoPesquisa::Categoria:
      return {"SEQUENCIAL_CATEGORIA_PEDIDO", "/*FILTRO*/", false};
    case TCampoPesquisa::Romaneio:
      return {"ROMANEIO.SEQUENCIAL_ROMANEIO", "/*FILTRO_ROMANEIO*/", false};
    case TCampoPesquisa::Cliente:
      return {"CODIGO_CLIENTE", "/*FILTRO*/", false};
    case TCampoPesquisa::CnpjCpf:
      return {"CGC_CLIENTE", "/*FILTRO*/", true};
    case TCampoPesquisa::EquipeVenda:
      // The team codes are text ("SUL"), as the team lookup offers them.
      return {"CODIGO_EQUIPE_VENDA", "/*FILTRO*/", true};
    case TCampoPesquisa::RegiaoVenda:
      break;
  }
  return {"SEQUENCIAL_REGIAO_VENDA", "/*FILTRO*/", false};
}

// Accepts only text that strtod consumes to its end and that gives a finite value: "12.5" gives
// 12.5, while "12a", "", "inf" and "nan" give nullopt.
std::optional<double> Numero(const std::string& Texto) {
  if (Texto.empty()) return std::nullopt;
  char* fim = nullptr;
  const double valor = std::strtod(Texto.c_str(), &fim);
  if (fim != Texto.c_str() + Texto.size() || !std::isfinite(valor)) return std::nullopt;
  return valor;
}

// Whole-number text of a value through the "0" format, used here for manifest numbers and day
// counts.
std::string Inteiro(double Valor) { return nexor::db::formatFloat("0", Valor); }

}  // namespace

// The placeholder is set even for blank text, so the caller still knows which marker to fill; an
// empty Condicao then means no word condition at all.
TFiltroPalavra FiltroPalavra(TCampoPesquisa Campo, const std::string& Operador, const std::string& Texto) {
  const TColunaPesquisa coluna = ColunaPesquisa(Campo);
  TFiltroPalavra f;
  f.Marcador = coluna.Marcador;
  const std::string valor = nexor::text::trim(Texto);
  if (valor.empty()) return f;

  // Example: "Iniciado" with "12" on Romaneio gives " AND TO_CHAR(ROMANEIO.SEQUENCIAL_ROMANEIO)
  // LIKE :VALOR_PESQUISA ..." and binds "12%"; any operator other than "Contendo" or "Iniciado"
  // puts the wildcard in front.
  const bool like = Operador == "Contendo" || Operador == "Iniciado" || Operador == "Finalizado";
  if (like) {
    // A number matches as Oracle prints it ("12", never "12.0").
    const std::string lado = coluna.Texto ? std::string(coluna.Coluna) : "TO_CHAR(" + std::string(coluna.Coluna) + ")";
    f.Condicao = " AND " + lado + " LIKE :VALOR_PESQUISA" + nexor::text::likeEscapeClause + " ";
    // A typed % or _ is looked for as such.
    const std::string literal = nexor::text::likeLiteral(valor);
    f.Valor = Value(Operador == "Contendo"   ? "%" + literal + "%"
                    : Operador == "Iniciado" ? literal + "%"
                                             : "%" + literal);
    return f;
  }
  // Operator text outside this list falls back to "=", so only these six operators ever reach the
  // SQL text.
  static const char* const comparacoes[] = {"=", "<", "<=", ">", ">=", "<>"};
  std::string op = "=";
  for (const char* c : comparacoes)
    if (Operador == c) op = c;
  // Text columns bind the trimmed text as it is; numeric columns bind the parsed double.
  if (coluna.Texto) {
    f.Valor = Value(valor);
  } else if (auto numero = Numero(valor)) {
    f.Valor = Value(*numero);
  } else {
    // Any text compares greater than any number here; Oracle would refuse the search.
    f.Erro = MSG_ValorNumerico;
    return f;
  }
  f.Condicao = " AND " + std::string(coluna.Coluna) + " " + op + " :VALOR_PESQUISA ";
  return f;
}

bool PesquisaDireta(TCampoPesquisa Campo, const std::string& Texto) {
  return (Campo == TCampoPesquisa::NumeroPedido || Campo == TCampoPesquisa::Romaneio) &&
         !nexor::text::trim(Texto).empty();
}

// Hoje is floored so its time of day never shifts a bound. Example: hoje 45000 gives fmod(44998,
// 7) = 2, so segunda = 44998; the outer fmod plus 7 keeps the remainder non-negative for day
// numbers before day 2.
TPeriodoPesquisa PeriodoPesquisa(TPeriodo Periodo, DateTime Hoje, DateTime Data, DateTime DataFinal) {
  const double hoje = std::floor(Hoje.days);
  // Day 0 (30/12/1899) was a Saturday: Mondays leave 2.
  const double segunda = hoje - std::fmod(std::fmod(hoje - 2, 7) + 7, 7);
  // civil gives today's year and month, from which the first day of this month is encoded.
  const auto civil = nexor::db::decodeDateTime(DateTime{hoje});
  const double primeiroMes = nexor::db::encodeDate(civil.year, civil.month, 1).days;
  switch (Periodo) {
    case TPeriodo::Hoje:
      return {DateTime{hoje}, DateTime{hoje}};
    case TPeriodo::Ontem:
      return {DateTime{hoje - 1}, DateTime{hoje - 1}};
    case TPeriodo::EstaSemana:
      return {DateTime{segunda}, DateTime{hoje}};
    case TPeriodo::SemanaPassada:
      // The previous week runs from its Monday to the Sunday just before this week's Monday.
      return {DateTime{segunda - 7}, DateTime{segunda - 1}};
    case TPeriodo::EsteMes:
      return {DateTime{primeiroMes}, DateTime{hoje}};
    case TPeriodo::MesPassado: {
      // The day before this month's first day is the last day of the previous month; decoding it
      // gives that month's year, so January rolls back to December of the year before.
      const auto anterior = nexor::db::decodeDateTime(DateTime{primeiroMes - 1});
      return {nexor::db::encodeDate(anterior.year, anterior.month, 1), DateTime{primeiroMes - 1}};
    }
    case TPeriodo::Personalizado:
      break;
  }
  // The custom period only drops the time of day from the two dates it is given.
  return {DateTime{std::floor(Data.days)}, DateTime{std::floor(DataFinal.days)}};
}

// Marks past the eight statuses are ignored, and a shorter vector leaves the missing statuses
// unchecked. Example: only the 2nd and 5th marked gives " AND (SITUACAO_PED IN ( 'Pendente' ,
// 'Aprovado'  ) ) ".
std::string FiltroSituacao(const std::vector<bool>& Marcados) {
  const auto& situacoes = SituacoesPedido();
  std::vector<std::string> escolhidas;
  for (std::size_t i = 0; i < situacoes.size() && i < Marcados.size(); ++i)
    if (Marcados[i]) escolhidas.push_back(situacoes[i]);
  // All statuses checked and none checked both give no restriction.
  if (escolhidas.empty() || escolhidas.size() == situacoes.size()) return {};
  std::string filtro = " AND (SITUACAO_PED IN ( ";
  for (std::size_t i = 0; i < escolhidas.size(); ++i) filtro += (i ? ", '" : "'") + escolhidas[i] + "' ";
  return filtro + " ) ) ";
}

// The orders whose emission date (TIPO_DATA 0) or invoicing date (any other, or none) falls from
// the first day to the last, written as ranges on the dates themselves so that the engine finds
// them by their index rather than truncating every order's date.
const char* const SQL_FiltroData =
    " AND ((:TIPO_DATA = 0 AND PEDIDO.DATA_EMISSAO >= TRUNC(:DATA) AND PEDIDO.DATA_EMISSAO < TRUNC(:DATA_FINAL) + 1)"
    " OR (NVL(:TIPO_DATA, 1) <> 0 AND PEDIDO.DATA_FATURAMENTO >= TRUNC(:DATA)"
    " AND PEDIDO.DATA_FATURAMENTO < TRUNC(:DATA_FINAL) + 1))";

// Decided only by ID_CONTRATO being null.
bool PodeAlterar(const TPedidoAcao& Pedido) { return Pedido.IdContrato.isNull(); }

// Only origin "CA" is checked; any other origin gets no refusal. The shipped test comes first, so
// a shipped order in an approval category needs AlterarPedidos, not AlteraPedidoAprovado.
std::string RecusaAlteracao(const TPedidoAcao& Pedido, const TPermissaoPedido& Permissao, const std::string& origem) {
  if (origem != "CA") return {};
  if (Pedido.CondicaoPedido == "EXPEDIDO" || Pedido.ModoEmbarque > 0)
    return Permissao.AlterarPedidos == 1 ? std::string() : MSG_SemPermissaoExpedido;
  if (Pedido.CategoriaNecessitaAprovacao == "S" && Pedido.Situacao == "A" && Pedido.SituacaoPed == "Aprovado")
    return Permissao.AlteraPedidoAprovado == 1 ? std::string() : MSG_SemPermissaoAprovado;
  return {};
}

// Checks run in order: on a manifest, then cancelled, then open. Example: manifest 345 gives the
// message naming "Romaneio 345"; a manifest value of 0 or null passes on to the next check.
std::string RecusaMover(const TPedidoAcao& Pedido) {
  if (!Pedido.SequencialRomaneio.isNull() && Pedido.SequencialRomaneio.toFloat() > 0)
    return "Atenção! Não é possível mover este pedido pois o mesmo já foi adicionado no Romaneio " +
           Inteiro(Pedido.SequencialRomaneio.toFloat()) + "! Por favor verifique.";
  if (Pedido.CondicaoPedido == "CANCELADO") return MSG_MoverCancelado;
  if (Pedido.Fechado == 0) return MSG_MoverAberto;
  return {};
}

// Cancelled only when all three status fields agree; any one of them alone is not enough.
bool PedidoCancelado(const TPedidoAcao& Pedido) {
  return Pedido.Situacao == "C" && Pedido.SituacaoPedido == "CA" && Pedido.CondicaoPedido == "CANCELADO";
}

bool CancelaHabilitado(const TPedidoAcao& Pedido, const TPermissaoPedido& Permissao) {
  return !PedidoCancelado(Pedido) && Permissao.CancelarPedido == 1;
}

// Allowed when the order has no manifest, the manifest's shipped flag is null, or that flag is 0.
bool CarregamentoHabilitado(const TPedidoAcao& Pedido) {
  if (PedidoCancelado(Pedido)) return false;
  return Pedido.SequencialRomaneio.isNull() || Pedido.RomExpedido.isNull() || Pedido.RomExpedido.toFloat() == 0;
}

// The values are joined exactly as given; nothing is formatted or checked here.
std::string LogAlteracao(const TLogAlteracao& L) {
  return "(Alteração): Pedido: " + L.NumeroPedido + " - Usuário: " + L.Usuario + "; Data: " + L.Data +
         "; Cliente: " + L.Cliente + "-" + L.NomeCliente + "; Agente: " + L.Agente + "-" + L.NomeAgente +
         "; Valor: " + L.Valor + "; Cond Pagto: " + L.CodigoCondicao + "-" + L.DescricaoCondicao + "; Peso: " + L.Peso +
         "; Qtde Itens: " + L.QtdeItens + "; Categoria Pedido: " + L.Categoria;
}

// The day count is appended only with automatic cancellation, as a whole-number text.
std::string AvisoPedidosPendentes(bool CancelamentoAutomatico, double Dias) {
  if (!CancelamentoAutomatico) return MSG_PedidosPendentes;
  return std::string(MSG_PedidosPendentes) + " Não havendo atualizações o pedido será cancelado em " + Inteiro(Dias) +
         " dias!";
}

// Formatted with digit grouping; a count that formats as "0" gives an empty footer.
std::string TextoContagemPedidos(double Contagem) {
  const std::string texto = nexor::db::formatFloat(",0", Contagem);
  return texto == "0" ? std::string() : texto + " Pedidos";
}

// A later date from the list wins, without its time; a null date, or one on or before today, gives
// today.
DateTime DataEmissaoNovoPedido(DateTime Hoje, const Value& Data) {
  const double hoje = std::floor(Hoje.days);
  if (!Data.isNull() && std::floor(Data.toDateTime().days) > hoje) return DateTime{std::floor(Data.toDateTime().days)};
  return DateTime{hoje};
}
