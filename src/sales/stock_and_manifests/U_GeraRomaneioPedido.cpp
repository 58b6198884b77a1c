/*
 * Builds load manifests from the order list. GeraRomaneioPedido checks the user's permission, puts
 * the listed orders into IN-list key 2, opens the plain or the loading-order manifest screen
 * according to a company parameter, and then searches the list again. The manifest screens call
 * back into ValidaTipoFreteRomaneio and ValidaClienteInadimplente. The second one writes into the
 * shared TContextoPedido who allowed the inclusion and when. The host functions build the same
 * screens over an order list that is never shown.
 */
#include "sales/stock_and_manifests/U_GeraRomaneioPedido.h"

#include <cmath>
#include <memory>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "framework/U_ClausulaIn.h"
#include "framework/U_Login_Confirmacao.h"
#include "platform/db/error.h"
#include "platform/db/field.h"
#include "platform/db/format.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "sales/stock_and_manifests/U_AdicionaPedidoRomaneio.h"
#include "sales/stock_and_manifests/U_AdicionaPedidoRomaneioCarregamento.h"
#include "sales/stock_and_manifests/U_DigitacaoPedidoSelecionaRomaneio.h"
#include "sales/stock_and_manifests/U_GeraRomaneioPedidoSQL.h"

using nexor::db::Value;

namespace {

// Returns 0 when the parameter query is missing, closed or empty, when it lacks the column, or
// when the value is null. An absent parameter therefore reads as switched off.
double Parametro(const nexor::db::Query* Q_Parametros, const char* Campo) {
  if (!Q_Parametros || !Q_Parametros->active() || Q_Parametros->isEmpty()) return 0;
  const nexor::db::Field* f = Q_Parametros->findField(Campo);
  return f && !f->isNull() ? f->asFloat() : 0;
}

}  // namespace

void GeraRomaneioPedido(TF_DigitacaoPedido& Lista) {
  {
    nexor::db::Query permissao(Data_Base());
    permissao.sql().setText(SQL_PermiteGerarRomaneio);
    permissao.open();
    // Only a value of exactly 1 allows generation. A user with no row, a null value or any other
    // number gets the warning.
    if (permissao.isEmpty() || permissao.field(0).isNull() || permissao.field(0).asFloat() != 1) {
      nexor::ui::messageDlg(MSG_SemPermissaoGerarRomaneio, nexor::ui::MessageKind::Warning, nexor::ui::buttons::Ok);
      return;
    }
  }
  // Key 2 is cleared before filling so orders from an earlier call cannot carry over. An empty
  // list leaves the key empty.
  LimpaClausulaIn(2);
  bool incluiu = false;
  if (Lista.MainTable.active() && !Lista.MainTable.isEmpty()) {
    const nexor::db::Field& chave = Lista.MainTable.fieldByName("SEQUENCIAL_PEDIDO");
    // Walks the records in the view's order, so the screen receives the orders as the user sees
    // them sorted and filtered. Rows with a null order key are skipped.
    for (int r : Lista.view_Pedido->recordsInViewOrder()) {
      const Value pedido = Lista.MainTable.valueAt(r, chave);
      if (pedido.isNull()) continue;
      InsereClausulaIn(2, pedido);
      incluiu = true;
    }
  }
  std::unique_ptr<TF_AdicionaPedidoRomaneio> tela;
  if (Parametro(&Lista.Q_Parametros, "utiliza_ordem_carregamento") != 0)
    tela = std::make_unique<TF_AdicionaPedidoRomaneioCarregamento>(Lista.Contexto, &Lista);
  else
    tela = std::make_unique<TF_AdicionaPedidoRomaneio>(Lista.Contexto, &Lista);
  tela->vFiltro_digitacao_pedido = Lista.vFiltro_digitacao_pedido;
  tela->EqpVenda = Lista.EqpVenda();
  tela->RegVenda = Lista.RegVenda();
  // The screen is restricted to key 2 only when at least one order went in. Otherwise it opens
  // unrestricted.
  if (incluiu) tela->restrictToInListKey(2);
  // This guard sets ChamadaTelaDetalhe back to false on every exit, including when showModal or
  // the search throws. The flag is therefore true only during the B_LocalizaClick below.
  struct Pesquisa {
    TF_DigitacaoPedido& lista;
    ~Pesquisa() { lista.ChamadaTelaDetalhe = false; }
  } pesquisa{Lista};
  tela->showModal();
  tela.reset();
  // Orders now on a manifest show their number.
  Lista.ChamadaTelaDetalhe = true;
  Lista.B_LocalizaClick(&Lista);
}

bool ValidaTipoFreteRomaneio(const TContextoPedido& Contexto, double SequencialRomaneio) {
  // A parameter of 0, or a missing one, switches the check off, and every manifest passes.
  if (Parametro(Contexto.Q_Parametros, "validar_tipo_frete_romaneio") == 0) return true;
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_ModalidadesFreteRomaneio);
  q.paramByName("sequencial_romaneio").setAsFloat(SequencialRomaneio);
  q.open();
  // SQL_ModalidadesFreteRomaneio returns one row per modality. Zero rows (no orders) or one row
  // passes. Two rows, for example one modality plus a null one, fail.
  if (q.recordCount() <= 1) return true;
  nexor::ui::messageBox(MSG_ModalidadesFreteDiferentes, "Atenção", nexor::ui::MessageKind::Warning,
                        nexor::ui::buttons::Ok);
  return false;
}

std::optional<TDebitoVencido> PrimeiroDebitoVencido(double CodigoCliente, double CodigoEmpresa) {
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_ClienteInadimplente);
  q.paramByName("codigo_cliente").setAsFloat(CodigoCliente);
  q.paramByName("codigo_empresa").setAsFloat(CodigoEmpresa);
  q.open();
  // No row means either that the customer owes nothing overdue or that the company does not run
  // this check.
  if (q.isEmpty()) return std::nullopt;
  // The first row is the earliest due date because of the query's ORDER BY. The name comes from a
  // separate lookup, and a null name becomes empty text.
  const Value nome = BuscaValor("NEXOR_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE", "", Value(CodigoCliente));
  return TDebitoVencido{q.fieldByName("DATA_VENCIMENTO").value(), nome.isNull() ? std::string() : nome.toText()};
}

std::string PerguntaClienteInadimplente(double CodigoCliente, const TDebitoVencido& Debito) {
  // A null due date leaves the text after "desde" empty instead of failing the format.
  const std::string vencimento = Debito.Vencimento.isNull()
                                     ? std::string()
                                     : nexor::db::formatDateTime("dd/mm/yyyy", Debito.Vencimento.toDateTime());
  return "O cliente \"" + nexor::db::formatFloat("0", CodigoCliente) + " - " + Debito.NomeCliente +
         "\" possui título vencido desde " + vencimento + ". Confirma a inclusão deste pedido no Romaneio?";
}

// With no overdue debt, the session user and the server time are recorded and the check passes.
// With a debt, the user must answer Yes and a supervisor must then log in with the
// DireitoClienteDevRomaneio right. Answering No, cancelling the login or lacking the permission
// returns false and records nothing.
bool ValidaClienteInadimplente(TContextoPedido& Contexto, QWidget* Dono, double CodigoCliente, double CodigoEmpresa) {
  const std::optional<TDebitoVencido> debito = PrimeiroDebitoVencido(CodigoCliente, CodigoEmpresa);
  if (!debito) {
    Contexto.usuarioInclusaoRomaneio = RetornaUsuario();
    Contexto.dataInclusaoRomaneio = Value(DataServidor());
    return true;
  }
  if (nexor::ui::messageBox(PerguntaClienteInadimplente(CodigoCliente, *debito), TituloAvisoRomaneio,
                            nexor::ui::MessageKind::Confirmation,
                            nexor::ui::buttons::YesNo) != nexor::ui::ModalResult::Yes)
    return false;
  TF_Login_Confirmacao login(Dono, DireitoClienteDevRomaneio);
  try {
    login.showModal();
  } catch (const nexor::db::Error&) {
    // A login that fails to run ends the caller's action without a message of its own.
    throw nexor::db::Abort();
  }
  // conectou false means the login window closed without a successful sign-in.
  if (!login.conectou) return false;
  if (!login.permiteClienteDevRomaneio()) {
    nexor::ui::messageBox(MSG_SupervisorSemPermissaoInadimplente, TituloAvisoRomaneio, nexor::ui::MessageKind::Error,
                          nexor::ui::buttons::Ok);
    return false;
  }
  // The recorded inclusion user is the supervisor who signed in, not the session user.
  Contexto.usuarioInclusaoRomaneio = login.Usuario->text().toStdString();
  Contexto.dataInclusaoRomaneio = Value(DataServidor());
  return true;
}

// The hidden list's period covers seven days ending today: for server day 100 it runs from day 94
// to day 100. The list is deleted after the screen is destroyed, so the context the screen borrows
// outlives the screen.
nexor::ui::Form* CriaTelaRomaneioHost(bool Carregamento) {
  auto* lista = new TF_DigitacaoPedido();
  // floor drops the time of day, so both period ends fall on whole days.
  const double hoje = std::floor(DataServidor().days);
  lista->Contexto.Data = Value(nexor::db::DateTime{hoje - 6});
  lista->Contexto.DataFinal = Value(nexor::db::DateTime{hoje});
  // Clears key 2 so the new screen receives no orders left over from an earlier list.
  LimpaClausulaIn(2);
  TF_AdicionaPedidoRomaneio* tela = Carregamento ? new TF_AdicionaPedidoRomaneioCarregamento(lista->Contexto)
                                                 : new TF_AdicionaPedidoRomaneio(lista->Contexto);
  tela->vFiltro_digitacao_pedido = lista->vFiltro_digitacao_pedido;
  QObject::connect(tela, &QObject::destroyed, lista, &QObject::deleteLater);
  return tela;
}

nexor::ui::Form* CriaSelecionaRomaneioHost() {
  const Value empresa = RetornaEmpresa();
  // A session with no company opens the dialog for company 0.
  return new TF_DigitacaoPedidoSelecionaRomaneio(nullptr, empresa.isNull() ? 0 : empresa.toFloat());
}
