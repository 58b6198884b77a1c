// The stock screen's road into an order: the order behind the focused order item is opened in an
// order list that is never shown, narrowed to that one order, through the list's own alter action.

#include <cmath>
#include <exception>
#include <memory>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/ui/messages.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "sales/stock_and_manifests/U_ConsultaEstoqueVendas.h"
#include "sales/stock_and_manifests/U_ConsultaEstoqueVendasSQL.h"

namespace {

const char* const TituloAtencao = "Atenção";
const char* const MSG_SemPermissaoAlterar =
    "Este pedido não pode ser exibido. O Funcionário não tem permissão para Alterar Pedidos enviados para Expedição. "
    "Verifique as permissões no cadastro de Entidade - Funcionário";
const char* const MSG_ForaDaEquipe =
    "Este pedido não pode ser exibido. O Funcionário não pertence a Equipe de vendas ou não tem permissão para "
    "visualizar os pedidos da equipe.";
const char* const MSG_VerifiqueEquipe = "Verifique no cadastro da Equipe de Vendas ";
const char* const MSG_SemPermissaoVisualizar =
    "Este pedido não pode ser exibido. O Funcionário não tem permissão para visualizar pedidos. Verifique as "
    "permissões no cadastro de Entidade - Funcionário";

// A permission column of the user's employee row; a missing row or an empty column refuses.
bool Permite(const char* Sql) {
  nexor::db::Query q(Data_Base());
  q.sql().setText(Sql);
  q.open();
  return !q.isEmpty() && !q.field(0).isNull() && q.field(0).asFloat() != 0;
}

void Recusa(const std::string& Texto) {
  nexor::ui::messageBox(Texto, TituloAtencao, nexor::ui::MessageKind::Warning, nexor::ui::buttons::Ok);
  throw nexor::db::Abort();
}

}  // namespace

void TF_ConsultaEstoqueVendas::B_DetalhePedidoClick(QObject*) {
  const TAcaoEmCurso acao(*this);
  if (!Q_ConsultaDetalhe.active() || Q_ConsultaDetalhe.isEmpty()) return;
  if (RetornaRamoAtividade(RetornaEmpresa().toFloat()) != "FRIG") return;
  if (!Permite(SQL_AlterarPedidosFuncionario)) Recusa(MSG_SemPermissaoAlterar);

  const nexor::db::Value pedido = Q_ConsultaDetalhe.fieldByName("SEQUENCIAL_PEDIDO").value();
  const nexor::db::Value empresa = Q_ConsultaDetalhe.fieldByName("CODIGO_EMPRESA").value();
  const nexor::db::Value equipe = Q_ConsultaDetalhe.fieldByName("ID_EQUIPE_VENDA").value();
  const double emissao = std::floor(Q_ConsultaDetalhe.fieldByName("DATA_EMISSAO").asFloat());
  // The order may be saved before the list or the detail fails: its figures are read again in
  // every case, and the failure is reported afterwards.
  std::exception_ptr falha;
  try {
    // Released whatever happens; the detail it created is released with it.
    auto lista = std::make_unique<TF_DigitacaoPedido>(this);
    lista->Contexto.origem = "CA";
    nexor::db::Query& m = lista->MainTable;
    m.close();
    SubstituiTextoSQL(m, "/*FILTRO_DATA*/", " AND PEDIDO.DATA_EMISSAO = :DATA ");
    SubstituiTextoSQL(m, "/*FILTRO_PEDIDO*/", " AND PEDIDO.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO ");
    for (const char* p : {"SOMENTE_AGUARDANDO_LIBERACAO", "REGIAO_VENDA", "CODIGO_EQUIPE_VENDA", "CONSULTA"})
      m.paramByName(p).setAsFloat(0);
    m.paramByName("CODIGO_EMPRESA").setValue(empresa);
    m.paramByName("SEQUENCIAL_PEDIDO").setValue(pedido);
    m.paramByName("DATA").setAsDateTime(nexor::db::DateTime{emissao});
    m.paramByName("DATA_FINAL").setAsDateTime(nexor::db::DateTime{emissao});
    m.open();
    if (m.isEmpty()) {
      if (!equipe.isNull()) {
        nexor::db::Query e(Data_Base());
        e.sql().setText(SQL_EquipeVendaPedido);
        e.paramByName("id_equipe_venda").setValue(equipe);
        e.open();
        const std::string codigo = e.isEmpty() ? std::string() : e.field(0).asString();
        const std::string descricao = e.isEmpty() ? std::string() : e.field(1).asString();
        Recusa(std::string(MSG_ForaDaEquipe) + "\n" + MSG_VerifiqueEquipe + codigo + " - " + descricao +
               " na aba Usuários");
      }
      if (!Permite(SQL_VisualizarPedidosFuncionario)) Recusa(MSG_SemPermissaoVisualizar);
    }
    lista->Q_Parametros.close();
    lista->Q_Parametros.paramByName("codigo_empresa").setValue(empresa);
    lista->Q_Parametros.open();
    lista->B_AlteraClick(this);
  } catch (...) {
    falha = std::current_exception();
  }
  if (!falha) {
    AtualizaAposPedido(pedido);
    return;
  }
  try {
    AtualizaAposPedido(pedido);
  } catch (const std::exception&) {
    // The action's own failure is the one the user gets: a second one would only hide it.
  }
  std::rethrow_exception(falha);
}
