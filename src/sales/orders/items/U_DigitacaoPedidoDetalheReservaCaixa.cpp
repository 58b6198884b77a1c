/*
 * Specialises the reservation picker for boxes: one row per box, with its pallet, chamber, address
 * and dates, ticked in a client-only column. FiltroPendentes leaves out the boxes and pallets that
 * the item form holds as unsaved reservations. Reserva, after a yes, checks the box count against
 * the item's quantity and re-reads each ticked box as free. It then appends one row per box to the
 * item form's Q_ReservaCaixa and refreshes its counters. The rows are only posted into that query;
 * the item's save writes them.
 */
#include "sales/orders/items/U_DigitacaoPedidoDetalheReservaCaixa.h"

#include "core/U_FuncoesGlobais.h"
#include "framework/U_Recusa.h"
#include "platform/db/error.h"
#include "platform/ui/messages.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoApoio.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoExpedicaoRegras.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoExpedicaoSQL.h"

using nexor::db::UpdateStatus;
using nexor::db::Value;

namespace {

const char* const MSG_ConfirmaCaixas = "Deseja incluir as Caixas selecionados na reserva?";

const TCF_DigitacaoPedidoDetalheReserva::TTextos kTextosCaixa = {
    "F_DigitacaoPedidoDetalheReservaCaixa",
    "Detalhe - Seleção de Caixas",
    "&Pesquisar Caixa",
    SQL_SelecaoCaixa,
    SQL_PesquisaCaixa,
    SQL_OrdemCaixa,
    "T.ID_LOTE_ENTRADA",
    "ID_LOTE_ENTRADA",
};

// The keys of the unsaved reservations of a dataset of the item form.
std::vector<double> chavesPendentes(const nexor::db::Dataset& d, const char* Campo) {
  // A closed dataset gives no keys. Only rows whose status is Inserted count, so loaded or edited
  // reservations stay listable here.
  std::vector<double> chaves;
  if (!d.active()) return chaves;
  const nexor::db::Field& f = d.fieldByName(Campo);
  for (int r = 0; r < d.rowCount(); ++r)
    if (d.updateStatusAt(r) == UpdateStatus::Inserted) chaves.push_back(numero(d.valueAt(r, f)));
  return chaves;
}

}  // namespace

TF_DigitacaoPedidoDetalheReservaCaixa::TF_DigitacaoPedidoDetalheReservaCaixa(TF_DigitacaoPedidoDetalheProduto& Produto,
                                                                             QWidget* parent)
    : TCF_DigitacaoPedidoDetalheReserva(Produto, kTextosCaixa, parent) {
  nexor::ui::BandedView& v = *grd_Selecao;
  const int banda = v.addBand({});
  v.addColumn(banda, "SELECIONADO", " ", 44);
  v.addColumn(banda, "NUMERO_CAIXA", "Caixa", 100);
  v.addColumn(banda, "ID_PALLET", "Pallet", 60);
  v.addColumn(banda, "CAMARA_DESCRICAO", "Câmara", 200);
  v.addColumn(banda, "ENDERECO_DESCRICAO", "Endereço", 100);
  v.addColumn(banda, "DATA_PRODUCAO", "Data Produção", 95);
  v.addColumn(banda, "DATA_VALIDADE", " Data Validade", 95);
  v.setCheckColumn("SELECIONADO", {"1", "0"});
  v.setClientOnly("SELECIONADO");
}

std::string TF_DigitacaoPedidoDetalheReservaCaixa::FiltroPendentes() const {
  std::string caixas =
      ::FiltroPendentes("T.ID_LOTE_ENTRADA", chavesPendentes(Produto.Q_ReservaCaixa, "ID_LOTE_ENTRADA"));
  const std::string pallets = ::FiltroPendentes("T.ID_PALLET", chavesPendentes(Produto.Q_ReservaPallet, "ID_PALLET"));
  // If both conditions exist they are joined as "boxes AND pallets". If only one exists it is
  // returned alone. If neither exists the result is empty, and the search adds no condition.
  if (!caixas.empty() && !pallets.empty()) caixas += " AND ";
  return caixas + pallets;
}

void TF_DigitacaoPedidoDetalheReservaCaixa::Reserva() {
  if (nexor::ui::messageDlg(MSG_ConfirmaCaixas, nexor::ui::MessageKind::Confirmation, nexor::ui::buttons::YesNo) !=
      nexor::ui::ModalResult::Yes)
    throw nexor::db::Abort();
  const std::vector<int> marcadas = Selecionados();
  // With no tick, Reserva returns quietly and B_GravaClick closes the picker.
  if (marcadas.empty()) return;
  // Each box counts as one unit. With an item quantity of 10, 7 already reserved and 4 ticked, 11
  // goes to ValidaExcessoReserva against 10, and any message it returns is refused.
  const std::string excesso =
      ValidaExcessoReserva(QuantidadeInteira(Produto.TotalReserva()) + static_cast<double>(marcadas.size()),
                           numero(Produto.MainTable->fieldByName("QUANTIDADE").value()));
  if (!excesso.empty()) Recusa(excesso);
  // Listed free is not free now: another item may have taken the box since.
  for (int r : marcadas) {
    // Every ticked box is re-read before the first append. A box counts as free only when the
    // first value of SQL_CaixaLivre is 1.
    const Value livre =
        apoio_produto::PrimeiroValor(SQL_CaixaLivre, {{"id_lote_entrada", Valor(r, "ID_LOTE_ENTRADA")}});
    if (numero(livre) != 1) Recusa(SubstituiTexto(MSG_CaixaIndisponivel, "%s", Valor(r, "NUMERO_CAIXA").toText()));
  }
  nexor::db::Query& reservas = Produto.Q_ReservaCaixa;
  const Value item = Produto.MainTable->fieldByName("SEQUENCIAL_ITEM_PEDIDO").value();
  // Each posted row carries the item's sequence and the box's key, pallet and location, copied
  // from the picker's row.
  for (int r : marcadas) {
    reservas.append();
    reservas.fieldByName("SEQUENCIAL_ITEM_PEDIDO").setValue(item);
    reservas.fieldByName("ID_LOTE_ENTRADA").setValue(Valor(r, "ID_LOTE_ENTRADA"));
    reservas.fieldByName("ID_PALLET").setValue(Valor(r, "ID_PALLET"));
    reservas.fieldByName("CAMARA_DESCRICAO").setValue(Valor(r, "CAMARA_DESCRICAO"));
    reservas.fieldByName("ENDERECO_DESCRICAO").setValue(Valor(r, "ENDERECO_DESCRICAO"));
    reservas.post();
  }
  // The item form's reservation counters are refreshed so they include the new rows.
  Produto.MostraContadoresReserva();
}
