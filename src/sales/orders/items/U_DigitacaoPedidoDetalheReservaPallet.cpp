/*
 * Specialises the reservation picker for pallets: one row per pallet with its free QUANTIDADE,
 * which the user may overwrite in the grid with the amount to offer. The cell's validator and
 * Reserva both check an offer against the listed quantity through ValidaQuantidadePallet. Reserva
 * splits what the item still misses over the ticked offers with DistribuiPallets. It re-reads each
 * pallet that gets a share against SQL_PalletLivre, then appends one Q_ReservaPallet row per such
 * pallet and refreshes the item form's counters.
 */
#include "sales/orders/items/U_DigitacaoPedidoDetalheReservaPallet.h"

#include "core/U_FuncoesGlobais.h"
#include "framework/U_Recusa.h"
#include "platform/db/error.h"
#include "platform/db/format.h"
#include "platform/ui/messages.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoApoio.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoExpedicaoRegras.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoExpedicaoSQL.h"

using nexor::db::UpdateStatus;
using nexor::db::Value;

namespace {

const char* const MSG_ConfirmaPallets = "Deseja incluir os Pallet's selecionados na reserva?";

const TCF_DigitacaoPedidoDetalheReserva::TTextos kTextosPallet = {
    "F_DigitacaoPedidoDetalheReservaPallet",
    "Detalhe - Seleção de Pallet",
    "&Pesquisar Pallet",
    SQL_SelecaoPallet,
    SQL_PesquisaPallet,
    SQL_OrdemPallet,
    "TMP.ID_PALLET",
    "ID_PALLET",
};

}  // namespace

TF_DigitacaoPedidoDetalheReservaPallet::TF_DigitacaoPedidoDetalheReservaPallet(
    TF_DigitacaoPedidoDetalheProduto& Produto, QWidget* parent)
    : TCF_DigitacaoPedidoDetalheReserva(Produto, kTextosPallet, parent) {
  // QUANTIDADE is typed Float and shown with thousands grouping and up to three decimals.
  Q_Selecao.setFieldType("QUANTIDADE", nexor::db::FieldType::Float);
  Q_Selecao.addField("QUANTIDADE", nexor::db::FieldType::Float).setDisplayFormat(",0.###");
  nexor::ui::BandedView& v = *grd_Selecao;
  const int banda = v.addBand({});
  v.addColumn(banda, "SELECIONADO", " ", 44);
  v.addColumn(banda, "ID_PALLET", "Pallet", 60);
  v.addColumn(banda, "CAMARA_DESCRICAO", "Câmara", 200);
  v.addColumn(banda, "ENDERECO_DESCRICAO", "Endereço", 100);
  v.addColumn(banda, "DATA_PRODUCAO", "Menor Data Produção", 140);
  v.addColumn(banda, "DATA_VALIDADE", "Menor Data Validade", 140);
  v.addColumn(banda, "QUANTIDADE", "Disponível", 90);
  v.setCheckColumn("SELECIONADO", {"1", "0"});
  v.setClientOnly("SELECIONADO");
  // The quantity typed is an offer for this picker only: it never edits the row.
  v.setClientOnly("QUANTIDADE");
  v.onValidate = [this](const std::string& Campo, const QString& Texto, QString& Erro) {
    if (!nexor::ui::sameField(Campo, "QUANTIDADE")) return true;
    // With no focused row there is nothing to compare against, so the text is accepted.
    const int registro = grd_Selecao->focusedRecord();
    if (registro < 0) return true;
    // Text that does not parse as a number is checked as an offer of 0.
    const std::optional<double> oferecido = nexor::db::strToFloat(Texto.trimmed().toStdString());
    // The offer is compared with the row's listed free quantity, which the typed cell never
    // overwrites.
    const std::string recusa = ValidaQuantidadePallet(oferecido.value_or(0), numero(Valor(registro, "QUANTIDADE")));
    if (recusa.empty()) return true;
    Erro = QString::fromStdString(recusa);
    return false;
  };
}

// Reads the grid model's cell, not the query, so a typed quantity counts here while Valor still
// gives the listed one.
double TF_DigitacaoPedidoDetalheReservaPallet::Oferecido(int Registro) const {
  nexor::ui::DatasetModel* m = grd_Selecao->model();
  return numero(m->value(Registro, m->columnOf("QUANTIDADE")));
}

std::string TF_DigitacaoPedidoDetalheReservaPallet::FiltroPendentes() const {
  std::vector<double> chaves;
  const nexor::db::Query& d = Produto.Q_ReservaPallet;
  // Only pallets pending in the item form are left out; pending boxes do not narrow this list.
  if (d.active())
    for (int r = 0; r < d.rowCount(); ++r)
      if (d.updateStatusAt(r) == UpdateStatus::Inserted)
        chaves.push_back(numero(d.valueAt(r, d.fieldByName("ID_PALLET"))));
  return ::FiltroPendentes("TMP.ID_PALLET", chaves);
}

void TF_DigitacaoPedidoDetalheReservaPallet::Reserva() {
  if (nexor::ui::messageDlg(MSG_ConfirmaPallets, nexor::ui::MessageKind::Confirmation, nexor::ui::buttons::YesNo) !=
      nexor::ui::ModalResult::Yes)
    throw nexor::db::Abort();
  const std::vector<int> marcados = Selecionados();
  if (marcados.empty()) return;
  std::vector<double> ofertas;
  double oferta = 0;
  // Every ticked offer is checked before anything is reserved. ofertas follows the order of
  // marcados, so index i refers to the same row in both.
  for (int r : marcados) {
    const std::string recusa = ValidaQuantidadePallet(Oferecido(r), numero(Valor(r, "QUANTIDADE")));
    if (!recusa.empty()) Recusa(recusa);
    ofertas.push_back(Oferecido(r));
    oferta += ofertas.back();
  }
  // faltam is what the item still misses, read from the item form.
  const double faltam = Produto.FaltamReservar();
  // Ticked pallets with nothing left to reserve would book more than the item.
  if (faltam <= 0)
    Recusa(ValidaExcessoReserva(QuantidadeInteira(Produto.TotalReserva()) + oferta,
                                numero(Produto.MainTable->fieldByName("QUANTIDADE").value())));
  // The shares come back index-aligned with marcados. A share of zero or less means that pallet is
  // neither re-read nor appended.
  const std::vector<double> reservas = DistribuiPallets(faltam, ofertas);
  const Value produto = Produto.MainTable->fieldByName("SEQUENCIAL_PRODUTO").value();
  for (std::size_t i = 0; i < marcados.size(); ++i) {
    if (reservas[i] <= 0) continue;
    const Value livre = apoio_produto::PrimeiroValor(
        SQL_PalletLivre, {{"id_pallet", Valor(marcados[i], "ID_PALLET")}, {"sequencial_produto", produto}});
    // The share is checked against the free quantity read now, since another item may have taken
    // part of the pallet after it was listed.
    if (!ValidaQuantidadePallet(reservas[i], numero(livre)).empty())
      Recusa(SubstituiTexto(MSG_PalletIndisponivel, "%s", Valor(marcados[i], "ID_PALLET").toText()));
  }
  nexor::db::Query& pallets = Produto.Q_ReservaPallet;
  const Value item = Produto.MainTable->fieldByName("SEQUENCIAL_ITEM_PEDIDO").value();
  for (std::size_t i = 0; i < marcados.size(); ++i) {
    if (reservas[i] <= 0) continue;
    const int r = marcados[i];
    pallets.append();
    pallets.fieldByName("SEQUENCIAL_ITEM_PEDIDO").setValue(item);
    pallets.fieldByName("ID_PALLET").setValue(Valor(r, "ID_PALLET"));
    // QUANTIDADE_RESERVADA gets the share. QUANTIDADE gets the pallet's listed free quantity,
    // because Valor reads the query and the cell is client-only.
    pallets.fieldByName("QUANTIDADE_RESERVADA").setValue(Value(reservas[i]));
    pallets.fieldByName("QUANTIDADE").setValue(Valor(r, "QUANTIDADE"));
    pallets.fieldByName("CAMARA_DESCRICAO").setValue(Valor(r, "CAMARA_DESCRICAO"));
    pallets.fieldByName("ENDERECO_DESCRICAO").setValue(Valor(r, "ENDERECO_DESCRICAO"));
    pallets.post();
  }
  // The counters are refreshed so they include the new pallet rows.
  Produto.MostraContadoresReserva();
}
