// The order detail's price release of an item: the hidden release list, created with the detail,
// and its record editor opened on the item's release (found again, or a new one filled from the
// order). The release takes effect through the price list the next time an item is priced.

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "framework/U_Recusa.h"
#include "platform/db/datetime.h"
#include "platform/text/text.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/prices/U_LiberacaoPreco.h"
#include "sales/orders/prices/U_LiberacaoPrecoDetalhe.h"
#include "sales/orders/prices/U_LiberacaoPrecoSQL.h"

using nexor::db::Value;

namespace {

// Shown when the header still has mix quantity left to cover; RESTANTE_MIX_PRODUTO is the value
// the mix quantity editor writes and keeps at zero or above.
const char* const MSG_RestanteMix =
    "Não é permitido lançar Liberação de Preço enquanto a quantidade restante for maior que zero";

}  // namespace

// Must run before the release button is used: the click handler dereferences F_LiberacaoPreco and
// reopens Q_LiberacaoPreco, and both are set up only here.
void TF_DigitacaoPedidoDetalhe::CriaLiberacaoPreco() {
  Q_LiberacaoPreco.setDatabase(Data_Base());
  Q_LiberacaoPreco.setName("Q_LiberacaoPreco");
  Q_LiberacaoPreco.sql().setText(SQL_LiberacaoItemPedido);
  F_LiberacaoPreco = new TF_LiberacaoPreco(this);
  btnLiberarPrecoVenda->onClick = [this](QObject* s) { btnLiberarPrecoVendaClick(s); };
}

void TF_DigitacaoPedidoDetalhe::btnLiberarPrecoVendaClick(QObject*) {
  nexor::db::Query& itens = Q_Item_Pedido_;
  // With no items open, or none present, there is no product to release, so the click does
  // nothing.
  if (!itens.active() || itens.isEmpty()) return;
  if (numero(Cabecalho("RESTANTE_MIX_PRODUTO")) > 0) Recusa(MSG_RestanteMix, nexor::ui::MessageKind::Error);
  auto item = [&itens](const char* campo) { return itens.fieldByName(campo).value(); };

  // Closed first so that the parameters set below are used when it is reopened.
  Q_LiberacaoPreco.close();
  Q_LiberacaoPreco.paramByName("CODIGO_CLIENTE").setValue(Cabecalho("CODIGO_CLIENTE"));
  Q_LiberacaoPreco.paramByName("CODIGO_REPRESENTANTE").setValue(Cabecalho("CODIGO_REPRESENTANTE"));
  Q_LiberacaoPreco.paramByName("SEQUENCIAL_TABELA_PRECO").setValue(Cabecalho("SEQUENCIAL_TABELA_PRECO"));
  Q_LiberacaoPreco.paramByName("SEQUENCIAL_PRODUTO").setValue(item("SEQUENCIAL_PRODUTO"));
  Q_LiberacaoPreco.paramByName("CODIGO_EMPRESA").setValue(Cabecalho("CODIGO_EMPRESA"));
  Q_LiberacaoPreco.paramByName("DATA_VENCIMENTO").setValue(Cabecalho("DATA_EMISSAO"));
  Q_LiberacaoPreco.paramByName("PESO_MINIMO_LIBERACAO").setValue(Cabecalho("QUANTIDADE_PREVISTA"));
  Q_LiberacaoPreco.paramByName("SEQUENCIAL_ITEM_PEDIDO").setValue(item("SEQUENCIAL_ITEM_PEDIDO"));
  Q_LiberacaoPreco.open();

  TF_LiberacaoPreco& lista = *F_LiberacaoPreco;
  TF_LiberacaoPrecoDetalhe& editor = *lista.F_LiberacaoPrecoDetalhe();
  lista.SelecionaEmpresa(Cabecalho("CODIGO_EMPRESA"));
  // The hand-off to the editor is reset to exactly one blank entry, replacing anything an earlier
  // click left. c refers to that entry, and only the branch taken below fills it.
  editor.vLiberacaoTelaPedido.assign(1, TLiberacaoTelaPedido{});
  TLiberacaoTelaPedido& c = editor.vLiberacaoTelaPedido.front();
  // The order gets nothing back in memory: its items are read again, prices as they are.
  auto termina = [&] {
    editor.vLiberacaoTelaPedido.clear();
    ReabreItens();
  };
  // termina runs on both the normal and the exceptional path, so the hand-off entry never outlives
  // this click and the items are read again either way; the rethrow passes the error on unchanged.
  try {
    lista.B_LocalizaClick(this);
    // A release row that the query returns and that is also found in the refreshed list is opened
    // for change, with only the item's current unit price passed in. Otherwise a new release is
    // started from the order's header and item.
    if (!Q_LiberacaoPreco.isEmpty() &&
        lista.MainTable.locate("ID_LIBERACAO_PRECO", Q_LiberacaoPreco.fieldByName("ID_LIBERACAO_PRECO").value())) {
      c.PRECO_LIBERADO = numero(item("VALOR_UNITARIO"));
      lista.B_NovoClick(lista.B_Altera);
    } else {
      c.CODIGO_CLIENTE = numero(Cabecalho("CODIGO_ENTIDADE_CLIENTE"));
      c.CODIGO_EMPRESA = numero(Cabecalho("CODIGO_EMPRESA"));
      c.CODIGO_REPRESENTANTE = numero(Cabecalho("CODIGO_ENTIDADE_REPRESENTANTE"));
      c.SEQUENCIAL_TABELA_PRECO = numero(Cabecalho("SEQUENCIAL_TABELA_PRECO"));
      c.NUMERO_TABELA = nexor::text::trim(Cabecalho("NUMERO_TABELA").toText());
      c.CODIGO_PRODUTO = item("CODIGO_PRODUTO").toText();
      c.PRECO_LIBERADO = numero(item("VALOR_UNITARIO"));
      const Value emissao = Cabecalho("DATA_EMISSAO");
      // Only the date part is kept; an order without an emission date falls back to the server's
      // date.
      c.DATA = nexor::db::truncDate(emissao.isNull() ? DataServidor() : emissao.toDateTime());
      const std::string tipo = Cabecalho("TIPO_QTDE_NEGOCIADA").toText();
      // The minimum weight depends on how the quantity is negotiated. With "P" and an expected
      // quantity of 500 it is 500, with "I" it is the item's QUANTIDADE_ITEM_FATOR, and any other
      // type gives 0.
      c.PESO_MINIMO_LIBERACAO = tipo == "P"   ? numero(Cabecalho("QUANTIDADE_PREVISTA"))
                                : tipo == "I" ? numero(item("QUANTIDADE_ITEM_FATOR"))
                                              : 0;
      c.SEQUENCIAL_CONDICAO_PAGAMENTO = numero(Cabecalho("SEQUENCIAL_CONDICAO_PAGAMENTO"));
      c.CODIGO_CONDICAO_PAGAMENTO = nexor::text::trim(Cabecalho("CODIGO_CONDICAO_PAGAMENTO").toText());
      c.SEQUENCIAL_ITEM_PEDIDO = numero(item("SEQUENCIAL_ITEM_PEDIDO"));
      lista.B_NovoClick(lista.B_Novo);
    }
  } catch (...) {
    termina();
    throw;
  }
  termina();
}
