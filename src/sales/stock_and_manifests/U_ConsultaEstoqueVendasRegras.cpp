/*
 * Turns the stock screen's settings and rows into decisions, with no state of its own: which basis
 * an employee's preference means, which bands and buttons each basis shows, how the region or
 * sector filter and its caption are formed, which colour a cell takes and whether re-read order
 * rows or product figures differ from the shown ones. Each function works only from the values or
 * datasets it is handed, so it can be called in any order. Typed input that is not a number is
 * refused with a value error naming the field.
 */
#include "sales/stock_and_manifests/U_ConsultaEstoqueVendasRegras.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "platform/db/field.h"
#include "platform/db/rounding.h"
#include "platform/text/text.h"

namespace {

std::string Aparado(const nexor::db::Value& Valor) {
  return Valor.isNull() ? std::string() : nexor::text::trim(Valor.toText());
}

const char* const MSG_RegiaoInvalida = "Região de Venda Inválida !";
const char* const MSG_SetorInvalido = "Setor de Venda Inválido !";

// True only for a non-null value equal to 1; null, 0 and 2 all count as off.
bool Um(const nexor::db::Value& Valor) { return !Valor.isNull() && Valor.toFloat() == 1; }

bool UmDe(std::string_view Campo, std::initializer_list<std::string_view> Nomes) {
  return std::any_of(Nomes.begin(), Nomes.end(),
                     [&](std::string_view n) { return nexor::text::equalsIgnoreCase(Campo, n); });
}

}  // namespace

std::string LetraBaseEstoque(TBaseEstoque Base) { return Base == TBaseEstoque::Comercial ? "C" : "F"; }

// Only the exact text "C" selects the commercial basis; null, a number or any other text falls
// back to the physical one.
TBaseEstoque BaseDoFuncionario(const nexor::db::Value& BaseEstoqueComercial) {
  const std::string* texto = BaseEstoqueComercial.textIf();
  return texto && *texto == "C" ? TBaseEstoque::Comercial : TBaseEstoque::Fisico;
}

TLayoutBase LayoutDaBase(TBaseEstoque Base, const nexor::db::Value& CorteAutomaticoPedido) {
  TLayoutBase layout;
  if (Base == TBaseEstoque::Fisico) {
    layout.BandasVisiveis = {bcProduto, bcEstoqueFisico, bcPedido, bcProducaoDia, bcBloqueado, bcDisponivelProducao};
    layout.BandasOcultas = {bcDisponivel, bcCotaEstoque, bcCampanhaVenda, bcVendido, bcSaldoCota};
    // Cuts are shown only when the automatic order cut is set to 1; on the commercial basis this
    // flag is never set here.
    layout.CortesVisivel = !CorteAutomaticoPedido.isNull() && CorteAutomaticoPedido.toFloat() == 1;
    layout.ImprimirVisivel = true;
    layout.UsuarioDigitacaoVisivel = false;
  } else {
    layout.BandasVisiveis = {bcProduto, bcCotaEstoque, bcCampanhaVenda, bcVendido, bcSaldoCota};
    layout.BandasOcultas = {bcEstoqueFisico, bcPedido, bcProducaoDia, bcBloqueado, bcDisponivel, bcDisponivelProducao};
    layout.ImprimirVisivel = false;
    layout.UsuarioDigitacaoVisivel = true;
  }
  return layout;
}

TBandasDisponivel BandasDisponivel(TBaseEstoque Base, bool DescontarProducaoDia) {
  if (Base == TBaseEstoque::Comercial) return {};
  // On the physical basis exactly one of the two available bands is on: with the day's production
  // discounted the first, otherwise the second.
  return {DescontarProducaoDia, !DescontarProducaoDia};
}

TLinhaRegiao LinhaRegiao(const nexor::db::Value& CotaEstoqueSegmentar) {
  const std::string segmentar = Aparado(CotaEstoqueSegmentar);
  // Only a setting starting with R or S splits quotas; empty or anything else hides the region
  // panel.
  if (segmentar.empty() || (segmentar[0] != 'R' && segmentar[0] != 'S')) return {};
  return {true, segmentar == "R" ? "Região Venda" : "Setor Venda"};
}

TFiltroConsulta FiltroConsulta(TBaseEstoque Base, const nexor::db::Value& CampanhaFifo,
                               const nexor::db::Value& CotaEstoqueSegmentar, double Regiao) {
  TFiltroConsulta filtro;
  filtro.BaseEstoqueComercial = LetraBaseEstoque(Base);
  // No campaign chosen is sent as id 0.
  filtro.IdCampanhaFifo = CampanhaFifo.isNull() ? 0 : CampanhaFifo.toFloat();
  const std::string segmentar = Aparado(CotaEstoqueSegmentar);
  // Exact, trimmed match: "R" fills the region, "S" the sector, and any other setting leaves both
  // as built by default.
  if (segmentar == "R")
    filtro.SequencialRegiaoVenda = Regiao;
  else if (segmentar == "S")
    filtro.SequencialSetorVenda = Regiao;
  return filtro;
}

bool SegmentaPorRegiao(const nexor::db::Value& CotaEstoqueSegmentar) { return Aparado(CotaEstoqueSegmentar) == "R"; }

TDescricaoRegiao DescricaoRegiao(double Valor, bool PorRegiao, const nexor::db::Value& Nome) {
  // Zero means no filter and is captioned with the all-regions text; a non-zero code without a
  // name gets the region or sector error.
  if (Valor == 0) return {TextoTodas, {}};
  if (!Nome.isNull()) return {Nome.toText(), {}};
  return {{}, PorRegiao ? MSG_RegiaoInvalida : MSG_SetorInvalido};
}

nexor::db::DateTime HorizonteEntrega(nexor::db::DateTime DataServidor) {
  // Drops the time and adds 30 days: a server date of 45000.75 gives 45030.
  return nexor::db::DateTime{std::floor(DataServidor.days) + 30};
}

TAtualizacaoEstoque AtualizacaoEstoque(const nexor::db::Value& EstoqueAutomatico, const nexor::db::Value& EstoqueOnLine,
                                       TBaseEstoque Base) {
  // With stock kept on line, neither flag is set; otherwise the second is always set and the first
  // only for an automatic job on the physical basis.
  if (Um(EstoqueOnLine)) return {false, false};
  return {Um(EstoqueAutomatico) && Base == TBaseEstoque::Fisico, true};
}

std::vector<double> CodigosAlmoxarifado(const std::string& TextoMemo) {
  std::vector<double> codigos;
  for (const QString& linha : QString::fromStdString(TextoMemo).split('\n')) {
    const QString texto = linha.trimmed();
    // Blank lines, including a trailing newline, are skipped; duplicates are kept.
    if (texto.isEmpty()) continue;
    bool ok = false;
    const double codigo = texto.toDouble(&ok);
    if (!ok)
      throw nexor::db::ValueError("'" + texto.toStdString() + "' is not a valid floating point value",
                                  texto.toStdString(), nexor::db::ValueError::Kind::Number, "Código Almoxarifado");
    codigos.push_back(codigo);
  }
  return codigos;
}

TEstiloCelula EstiloCelulaConsulta(std::string_view Campo, const nexor::db::Value& Valor) {
  // Null or non-numeric cells keep the default style.
  if (Valor.isNull() || !Valor.isNumber()) return TEstiloCelula::Padrao;
  const double v = Valor.toFloat();
  if (UmDe(Campo,
           {"ESTOQUE_CAIXA", "ESTOQUE_PESO", "DISPONIVEL_CAIXA", "DISPONIVEL_PESO", "DISPONIVEL_CAIXA_PRODUCAO",
            "DISPONIVEL_PESO_PRODUCAO", "COTA_CAIXA", "COTA_PESO", "COTA_CAIXA_DISPONIVEL", "COTA_PESO_DISPONIVEL"}))
    return v < 0 ? TEstiloCelula::Vermelho : TEstiloCelula::Preto;
  // Order and sold columns turn white when zero; quantity columns above turn red only when
  // negative.
  if (UmDe(Campo, {"PEDIDO_CAIXA", "PEDIDO_PESO", "COTA_CAIXA_VENDA", "COTA_PESO_VENDA"}))
    return v == 0 ? TEstiloCelula::Branco : TEstiloCelula::Preto;
  return TEstiloCelula::Padrao;
}

bool CampoTotalPedido(std::string_view Campo) {
  return UmDe(Campo, {"QUANTIDADE_PEDIDO_CAIXA_TOTAL", "QUANTIDADE_PEDIDO_PESO_TOTAL"});
}

namespace {

double Numero(const nexor::db::Value& Valor) { return Valor.isNull() ? 0 : Valor.toFloat(); }

}  // namespace

bool PedidoAlterado(const nexor::db::Dataset& Exibidas, const nexor::db::Dataset& Relidas,
                    const nexor::db::Value& SequencialPedido) {
  const nexor::db::Field& chaveExibida = Exibidas.fieldByName("CHAVE");
  const nexor::db::Field& chaveRelida = Relidas.fieldByName("CHAVE");
  const nexor::db::Field& pedidoExibido = Exibidas.fieldByName("SEQUENCIAL_PEDIDO");
  // Example: three shown rows of the order against two re-read rows reports a change before any
  // key is compared.
  int doPedido = 0;
  for (int e = 0; e < Exibidas.rowCount(); ++e)
    if (nexor::db::sameValue(Exibidas.valueAt(e, pedidoExibido), SequencialPedido)) ++doPedido;
  // Every re-read row is matched below: equal counts mean no shown row of the order is gone.
  if (doPedido != Relidas.rowCount()) return true;
  for (int r = 0; r < Relidas.rowCount(); ++r) {
    const nexor::db::Value chave = Relidas.valueAt(r, chaveRelida);
    int e = 0;
    while (e < Exibidas.rowCount() && !nexor::db::sameValue(Exibidas.valueAt(e, chaveExibida), chave)) ++e;
    if (e == Exibidas.rowCount()) return true;
    for (int f = 0; f < Relidas.fieldCount(); ++f) {
      const nexor::db::Field& campo = Relidas.field(f);
      // Only data fields are compared, and the order-total columns are left out; a field the shown
      // rows lack counts as changed.
      if (campo.kind() != nexor::db::FieldKind::Data || CampoTotalPedido(campo.fieldName())) continue;
      const nexor::db::Field* exibido = Exibidas.findField(campo.fieldName());
      if (!exibido || !nexor::db::sameValue(Exibidas.valueAt(e, *exibido), Relidas.valueAt(r, campo))) return true;
    }
  }
  return false;
}

bool LinhaProdutoDifere(const nexor::db::Value& PedidoCaixa, const nexor::db::Value& PedidoPeso,
                        const nexor::db::Value& TotalCaixa, const nexor::db::Value& TotalPeso) {
  using nexor::db::roundHalfEven;
  // Null counts as 0; boxes are compared whole and weights to three decimals, half to even, so a
  // weight of 10.0004 against 10 is not a difference.
  return roundHalfEven(Numero(PedidoCaixa), 0) != roundHalfEven(Numero(TotalCaixa), 0) ||
         roundHalfEven(Numero(PedidoPeso), 3) != roundHalfEven(Numero(TotalPeso), 3);
}

std::vector<double> CodigosRelatorio(const std::vector<std::string>& CodigosExibidos) {
  std::vector<double> codigos;
  for (const std::string& texto : CodigosExibidos) {
    bool ok = false;
    const double codigo = QString::fromStdString(texto).trimmed().toDouble(&ok);
    // Unparsable codes are dropped and repeats kept once in first-seen order: "5", " 5 ", "x", "7"
    // give 5 and 7.
    if (ok && std::find(codigos.begin(), codigos.end(), codigo) == codigos.end()) codigos.push_back(codigo);
  }
  return codigos;
}
