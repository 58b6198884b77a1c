/*
 * Holds the values that tell the two screens apart and the rules that need no widgets: splitting a
 * selected batch around Marchant orders, deciding what an add action keeps, and the writes that
 * put orders on a manifest, renumber it and take orders off. Each write opens a TTransacaoGravacao
 * on Data_Base, locks an existing manifest's row first, runs the statements of
 * U_AdicionaPedidoRomaneioSQL through the local Executa helper and calls Confirma only at its end,
 * so a thrown error skips the confirm. Numera reads the manifest back through the screen's own
 * manifest statement, so the numbering follows that statement's ORDER BY.
 */
#include "sales/stock_and_manifests/U_AdicionaPedidoRomaneioRegras.h"

#include <cmath>

#include "core/U_DataModule_Library.h"
#include "framework/C_TransacaoGravacao.h"
#include "framework/U_ClausulaIn.h"
#include "platform/db/error.h"
#include "platform/db/format.h"
#include "platform/db/query.h"
#include "sales/stock_and_manifests/U_AdicionaPedidoRomaneioSQL.h"

using nexor::db::Value;

// A function-local static built on the first call; the screen keeps the returned reference in its
// variante_ member, so the object has to outlive every screen.
const TVarianteRomaneio& VariantePadrao() {
  static const TVarianteRomaneio v{.Tag = "/*PRG# 0231*/",
                                   .Caption = "Adiciona Pedido ao Romaneio",
                                   .Carregamento = false,
                                   .FiltroListaPedidos = true,
                                   .MeusPedidos = true,
                                   .InverteOrdemEnvio = true,
                                   .OrdemPorLote = false,
                                   .ValidaObjetoCusto = false,
                                   .PesoBruto = false,
                                   .ExcluiSemItemRomaneio = false,
                                   .EscolhaMarcaExistente = false,
                                   .FechaPerguntaEnvio = true,
                                   .LimpaObservacoesEnvio = true,
                                   .NomeNoShow = true,
                                   .OrdenaRomaneio = false,
                                   .FreteDescricao = false,
                                   .TipoComissao = true,
                                   .MsgMarchantAberto = MSG_RomaneioJaPossuiMarchant};
  return v;
}

// Each of the fifteen flags here is the opposite of VariantePadrao's, and the Marchant message is
// the variant's own text; only these values separate the two screens.
const TVarianteRomaneio& VarianteCarregamento() {
  static const TVarianteRomaneio v{.Tag = "/*PRG# 6544*/",
                                   .Caption = "-",
                                   .Carregamento = true,
                                   .FiltroListaPedidos = false,
                                   .MeusPedidos = false,
                                   .InverteOrdemEnvio = false,
                                   .OrdemPorLote = true,
                                   .ValidaObjetoCusto = true,
                                   .PesoBruto = true,
                                   .ExcluiSemItemRomaneio = true,
                                   .EscolhaMarcaExistente = true,
                                   .FechaPerguntaEnvio = false,
                                   .LimpaObservacoesEnvio = false,
                                   .NomeNoShow = false,
                                   .OrdenaRomaneio = true,
                                   .FreteDescricao = true,
                                   .TipoComissao = false,
                                   .MsgMarchantAberto = MSG_RomaneioJaPossuiMarchantCarregamento};
  return v;
}

// Each number is formatted with no decimals and followed by ", ", so {12, 15} gives "12, 15, " and
// an empty list gives an empty string; the trailing space is what separates the list from
// MSG_MarchantNaoIncluidos2 in the notice.
std::string ListaPedidos(const std::vector<double>& Pedidos) {
  std::string s;
  for (double p : Pedidos) s += nexor::db::formatFloat("0", p) + ", ";
  return s;
}

// Three decimals with grouped thousands, then the unit.
std::string TextoPeso(double Peso) { return nexor::db::formatFloat("###,###,##0.000", Peso) + " KG"; }

// Both dates are floored to whole days, so times are dropped and a delivery due today counts as
// not yet passed. With Hoje 45000.75: delivery 44990.3 gives 45000 (today), delivery 45003.6 gives
// 45003, a NULL delivery gives 45000.
nexor::db::Value DataSaidaRomaneio(const nexor::db::Value& DataEntrega, double Hoje) {
  const double hoje = std::floor(Hoje);
  if (DataEntrega.isNull() || std::floor(DataEntrega.toFloat()) < hoje)
    return nexor::db::Value(nexor::db::DateTime{hoje});
  return nexor::db::Value(nexor::db::DateTime{std::floor(DataEntrega.toFloat())});
}

// Keeps the selection's order inside each list; ListaMarchant is built from the Marchant list
// alone, so it is empty when the batch holds none.
TLoteRomaneio SeparaLote(const std::vector<TCandidatoRomaneio>& Selecionados) {
  TLoteRomaneio l;
  for (const TCandidatoRomaneio& c : Selecionados) (c.Marchant() ? l.Marchant : l.Regulares).push_back(c.Pedido);
  l.ListaMarchant = ListaPedidos(l.Marchant);
  return l;
}

// Traced cases. Open manifest already holding a Marchant order: error, nothing added. Open
// manifest without one: the regular orders, with the notice when any Marchant order was selected,
// so a batch of only Marchant orders ends with the notice and nothing to add. No open manifest:
// {M1, M2} is refused; {M1, R1} gives the notice and {R1}; {M1} alone gives {M1}; {R1, R2} gives
// both; an empty batch gives an empty list.
TDecisaoLote DecideLote(const TLoteRomaneio& Lote, bool RomaneioAberto, bool MarchantNoRomaneio) {
  TDecisaoLote d;
  // Built before the branches so that both notice cases use the same text: the first part, the
  // list such as "12, 15, ", then the second part.
  const std::string aviso = MSG_MarchantNaoIncluidos1 + Lote.ListaMarchant + MSG_MarchantNaoIncluidos2;
  if (RomaneioAberto) {
    // Marchant candidates never join an open manifest.
    if (MarchantNoRomaneio) {
      d.Erro = MSG_RomaneioJaPossuiMarchant;
    } else {
      if (!Lote.Marchant.empty()) d.Aviso = aviso;
      d.Pedidos = Lote.Regulares;
    }
    return d;
  }
  if (Lote.Marchant.size() > 1 && Lote.Regulares.empty()) {
    d.Erro = MSG_RomaneioPorMarchant;
  } else if (!Lote.Marchant.empty() && !Lote.Regulares.empty()) {
    d.Aviso = aviso;
    d.Pedidos = Lote.Regulares;
  } else {
    // The regular orders, or a Marchant order alone on its new manifest.
    d.Pedidos = Lote.Regulares.empty() ? Lote.Marchant : Lote.Regulares;
  }
  return d;
}

// An empty string means accepted. (3, 0) and (1, 1) pass; (2, 1), (1, 2) and (3, 2) get the
// message.
std::string RecusaLoteCarregamento(int Selecionados, int Marchant) {
  return Marchant == 0 || (Marchant == 1 && Selecionados == 1) ? std::string() : std::string(MSG_RomaneioPorMarchant);
}

namespace {

// A fresh Query on Data_Base for each statement, its parameters set by name; when Linhas is given
// it receives the affected row count, which the callers use to notice an order or manifest another
// workstation changed.
void Executa(const char* Sql, std::initializer_list<std::pair<const char*, Value>> Params,
             long long* Linhas = nullptr) {
  nexor::db::Query q(Data_Base());
  q.sql().setText(Sql);
  for (const auto& [nome, valor] : Params) q.paramByName(nome).setValue(valor);
  q.execSql();
  if (Linhas) *Linhas = q.rowsAffected();
}

// The manifest's orders in the manifest statement's order.
std::vector<double> PedidosEmOrdem(double Romaneio, double Empresa, bool Carregamento) {
  // The manifest statement is bound only by company and manifest, so the list comes back in the
  // loading order that statement sorts by.
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_PedidoRomaneio(Carregamento));
  q.paramByName("CODIGO_EMPRESA").setAsFloat(Empresa);
  q.paramByName("ROMANEIO").setAsFloat(Romaneio);
  q.open();
  std::vector<double> pedidos;
  for (q.first(); !q.eof(); q.next()) pedidos.push_back(q.fieldByName("SEQUENCIAL_PEDIDO").asFloat());
  return pedidos;
}

// Numbers the manifest's orders 1..n in its order; returns how many it holds.
std::size_t Numera(double Romaneio, double Empresa, bool Carregamento) {
  const std::vector<double> pedidos = PedidosEmOrdem(Romaneio, Empresa, Carregamento);
  // Pre-increment numbers from 1; each update is keyed by the order alone, and the order list was
  // just read from this manifest inside the caller's transaction.
  int ordem = 0;
  for (double pedido : pedidos)
    Executa(SQL_GravaOrdemCarregamento, {{"ordem_carregamento", Value(++ordem)}, {"sequencial_pedido", Value(pedido)}});
  return pedidos.size();
}

// Holds the manifest until the commit; another workstation may have deleted it meanwhile.
void TravaRomaneio(double Romaneio) {
  // The no-op update takes the manifest row's lock; zero affected rows means the row is gone, and
  // the thrown error leaves the caller before Confirma.
  long long linhas = 0;
  Executa(SQL_TravaRomaneio, {{"sequencial_romaneio", Value(Romaneio)}}, &linhas);
  if (linhas == 0) throw nexor::db::Error(0, MSG_RomaneioExcluidoOutroUsuario);
}

// Empty text is no cost object: stored as NULL, as Oracle stores ''.
Value TextoOuNulo(const std::string& Texto) { return Texto.empty() ? Value() : Value(Texto); }

}  // namespace

// An empty list returns at once, before any transaction opens.
std::vector<double> IncluiPedidosRomaneio(double Romaneio, double Empresa,
                                          const std::vector<TInclusaoRomaneio>& Inclusoes,
                                          const std::optional<TNovoRomaneio>& Novo, bool Renumera, bool Carregamento) {
  std::vector<double> tomados;
  if (Inclusoes.empty()) return tomados;
  TTransacaoGravacao transacao(*Data_Base());
  // Only an existing manifest is locked; a new one is inserted first so that the order updates
  // below already have a manifest row to point at.
  if (!Novo) TravaRomaneio(Romaneio);
  if (Novo)
    Executa(SQL_InsereRomaneio, {{"Sequencial_Romaneio", Value(Novo->Sequencial)},
                                 {"Codigo_Empresa", Novo->CodigoEmpresa},
                                 {"Data_Saida", Novo->DataSaida},
                                 {"Sequencial_Regiao_Venda", Novo->SequencialRegiaoVenda},
                                 {"Usuario_visto", Value(Novo->Usuario)},
                                 {"codigo_objeto_custo", TextoOuNulo(Novo->ObjetoCusto)},
                                 {"frete", Value(Novo->Frete)}});
  // Each update only touches an order that is on no manifest or already on this one, so an order
  // another user's manifest took affects zero rows and is collected in tomados instead of being
  // moved.
  for (const TInclusaoRomaneio& i : Inclusoes) {
    long long linhas = 0;
    // The variant writes the loading order in the same update, NULL when the action gives none;
    // the plain screen leaves the column untouched unless an order is given.
    if (Carregamento) {
      Executa(SQL_IncluiPedidoRomaneioCarregamento,
              {{"sequencial_romaneio", Value(Romaneio)},
               {"usuario_inclusao_romaneio", Value(i.Usuario)},
               {"data_inclusao_romaneio", i.Data},
               {"ordem_carregamento", i.Ordem ? Value(*i.Ordem) : Value()},
               {"sequencial_pedido", Value(i.Pedido)}},
              &linhas);
    } else {
      Executa(SQL_IncluiPedidoRomaneio,
              {{"sequencial_romaneio", Value(Romaneio)},
               {"usuario_inclusao_romaneio", Value(i.Usuario)},
               {"data_inclusao_romaneio", i.Data},
               {"sequencial_pedido", Value(i.Pedido)}},
              &linhas);
      // Only after the order really joined, so a taken order's loading order on the other manifest
      // is never overwritten.
      if (linhas > 0 && i.Ordem)
        Executa(SQL_GravaOrdemCarregamento,
                {{"ordem_carregamento", Value(*i.Ordem)}, {"sequencial_pedido", Value(i.Pedido)}});
    }
    if (linhas == 0) tomados.push_back(i.Pedido);
  }
  // Inclusoes is not empty here, so equal sizes mean every order was taken. Example: three orders,
  // all taken, the transaction is undone and the new manifest row goes with it; one of three
  // taken, the other two are committed and the one is returned.
  if (tomados.size() == Inclusoes.size()) {
    // Nothing joined: not even a new manifest stays.
    transacao.Desfaz();
    return tomados;
  }
  // Inside the same transaction, so the renumbering and the additions are committed together.
  if (Renumera) Numera(Romaneio, Empresa, Carregamento);
  transacao.Confirma();
  return tomados;
}

// Numera's count is discarded; only the numbering is wanted.
void RenumeraRomaneio(double Romaneio, double Empresa, bool Carregamento) {
  TTransacaoGravacao transacao(*Data_Base());
  Numera(Romaneio, Empresa, Carregamento);
  transacao.Confirma();
}

// The orders go through IN-list key 0, cleared before it is filled so that no earlier rows join
// the update, and cleared again before the commit.
int RemovePedidosRomaneio(double Romaneio, double Empresa, const std::vector<double>& Pedidos, bool Carregamento) {
  TTransacaoGravacao transacao(*Data_Base());
  TravaRomaneio(Romaneio);
  LimpaClausulaIn(0);
  for (double p : Pedidos) InsereClausulaIn(0, Value(p));
  // A NULL manifest takes the orders off; the statement also sets their loading order to 0.
  Executa(SQL_RemovePedidosClausulaIn, {{"sequencial_romaneio", Value()}});
  // The remaining orders are renumbered 1..n and counted in one pass; with nothing left, the
  // delete statement itself still requires the manifest to be the session user's and, in the
  // variant, to have no item rows.
  const std::size_t restantes = Numera(Romaneio, Empresa, Carregamento);
  if (restantes == 0)
    Executa(Carregamento ? SQL_ExcluiRomaneioVazioCarregamento : SQL_ExcluiRomaneioVazio,
            {{"sequencial_romaneio", Value(Romaneio)}});
  LimpaClausulaIn(0);
  transacao.Confirma();
  return static_cast<int>(restantes);
}
