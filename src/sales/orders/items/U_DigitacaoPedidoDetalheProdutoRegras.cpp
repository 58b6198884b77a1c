/*
 * Computes order-item rules as plain data: the unit price and its label from the list's prices,
 * the weight sent to the price list, whether a commission change is allowed, and which item
 * buttons and form controls are enabled. The two state functions each read one situation struct
 * and return flags. Later steps overwrite earlier ones, so the order of the steps decides the
 * result. No state is shared between calls.
 */
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoRegras.h"

#include "platform/db/format.h"
#include "platform/db/rounding.h"

namespace {

const char* const MSG_ReduzirComissao = "Usuário não possui permissão para reduzir o percentual de comissão!";
const char* const MSG_AumentarComissao = "Usuário não possui permissão para aumentar o percentual de comissão!";
const char* const ROT_Liberado = "(*Preço Liberado*) - Valor Tabela: ";
const char* const ROT_Promocional = "(*Preço Promocional*) - Valor Tabela: ";
const char* const ROT_Acordo = "(*Acordo Comercial sobre Preço Tabela*) - Valor Tabela: ";
const char* const FMT_ValorTabela = "###,###,##0.0000";

}  // namespace

double ArredondaPrecoItem(double Preco) { return nexor::db::roundHalfEven(Preco, 4); }

TPrecoItem RetornaPrecoItem(const TPrecoLista& Lista) {
  const double minimo = ArredondaPrecoItem(Lista.Minimo), tabela = ArredondaPrecoItem(Lista.Tabela),
               liberado = ArredondaPrecoItem(Lista.Liberado), promocao = ArredondaPrecoItem(Lista.Promocao),
               acordo = ArredondaPrecoItem(Lista.Acordo);
  TPrecoItem r;
  // A positive minimum replaces the table price in both the label figure and the fallback price.
  r.v_preco_tabela = minimo > 0 ? minimo : tabela;
  const std::string valorTabela = nexor::db::formatFloat(FMT_ValorTabela, r.v_preco_tabela);
  // Example: liberado 5.00 with acordo 4.50 yields 5.00 and the released label, because this
  // branch returns before the agreement check.
  if (liberado > 0) {
    r.Rotulo = ROT_Liberado + valorTabela;
    r.Preco = liberado;
    return r;
  }
  if (promocao > 0) {
    r.Rotulo = ROT_Promocional + valorTabela;
    r.Preco = promocao;
  }
  // Preco still 0 means no promotion, so the minimum-or-table price applies with no label; if that
  // is 0 too, Preco stays 0.
  if (r.Preco == 0) {
    r.Rotulo.clear();
    r.Preco = r.v_preco_tabela;
  }
  // Example: promocao 3.00 with acordo 2.80 ends at 2.80, and the agreement label replaces the
  // promotional one.
  if (acordo > 0) {
    r.Rotulo = ROT_Acordo + valorTabela;
    r.Preco = acordo;
  }
  return r;
}

double PesoPrecoItem(const std::string& TipoUnidadeMedida, double Quantidade, double PesoMedio) {
  const bool peso = TipoUnidadeMedida == "P" || TipoUnidadeMedida == "KG";
  if (peso) return Quantidade;
  // Example: 10 units at 0.5 kg send 5; with PesoMedio 0 the quantity 10 itself is sent.
  return Quantidade * (PesoMedio > 0 ? PesoMedio : 1);
}

TPermissaoComissao ValidaPermissaoUsuario(int PermiteVisualizarComissao, int ModoAlteracaoComissao, double Valor,
                                          double OldComissao) {
  // Only an employee whose PermiteVisualizarComissao is 1 is checked, and everyone else may set
  // any value. Mode 0 refuses a lower value and mode 1 refuses a higher one. An equal value or any
  // other mode passes.
  if (PermiteVisualizarComissao != 1) return {};
  if (ModoAlteracaoComissao == 0 && Valor < OldComissao) return {false, MSG_ReduzirComissao};
  if (ModoAlteracaoComissao == 1 && Valor > OldComissao) return {false, MSG_AumentarComissao};
  return {};
}

TEstadoBotoesItens EstadoBotoesItens(const TSituacaoItens& S) {
  TEstadoBotoesItens e;
  auto painel = [&e] {
    e.Panel2.define(true);
    for (TEstado* b : {&e.Adiciona, &e.Altera, &e.Exclui, &e.ListaCortes, &e.Cortar}) b->define(true);
  };
  auto semCortes = [&e] {
    e.ListaCortes.define(false);
    e.Cortar.define(false);
  };
  // A closed or derived order only allows altering. Because this returns before the negotiated-mix
  // step, Calcular stays undefined.
  if (S.Fechado || S.Derivado) {
    e.Adiciona.define(false);
    e.Exclui.define(false);
    semCortes();
    e.Altera.define(true);
    return e;
  }
  // With METODO_C every control, Calcular included, stays undefined.
  if (S.CalculoFaturamento == "METODO_C") return e;
  const bool origemBO = S.Origem == "BO";
  if (S.FormaFaturamento != "R") {
    // An invoiced order, or a re-invoiced one not of origin "BO", blocks adding, deleting and
    // cuts, and Altera stays undefined.
    if (S.CondicaoPedido == "FATURADO" || (S.Refaturado && !origemBO)) {
      e.Adiciona.define(false);
      e.Exclui.define(false);
      semCortes();
    } else if (!origemBO) {
      if (!S.EmExpedicao) {
        painel();
      } else {
        e.Altera.define(true);
        e.Exclui.define(false);
        semCortes();
      }
    } else {
      e.Adiciona.define(false);
      e.Altera.define(true);
      e.Exclui.define(true);
      semCortes();
    }
  } else {
    // Either no seal on a "CA" origin, or a positive shipment mode on an order that is neither
    // "Faturado" nor re-invoiced.
    const bool passo5 =
        (S.LacreNulo && S.Origem == "CA") || (S.ModoEmbarque > 0 && S.SituacaoPed != "Faturado" && !S.Refaturado);
    if (passo5) {
      e.Adiciona.define(true);
      if (!S.EmExpedicao) {
        painel();
      } else {
        e.Altera.define(true);
        e.Exclui.define(false);
        semCortes();
      }
    } else if (origemBO && S.SituacaoPed != "Faturado") {
      e.Adiciona.define(false);
      e.Altera.define(true);
      e.Exclui.define(true);
      semCortes();
    } else {
      // Only altering and the cut buttons are set here, and Adiciona and Exclui stay undefined.
      e.Altera.define(true);
      e.ListaCortes.define(true);
      e.Cortar.define(true);
    }
  }
  // Calcular is set only in negotiated-mix mode, following whether the order has items.
  if (S.MixNegociado) e.Calcular.define(S.TemItens);
  return e;
}

TEstadoControlesItem EstadoControlesItem(const TSituacaoItem& S) {
  TEstadoControlesItem e;
  // By the order's state.
  if (S.Fechado || S.Derivado) {
    e.Codigo_Produto = e.dbRgTipoUnidadeMedida = e.AdrockDBRadioGroup2 = e.B_Produto = e.DBEdit2 = e.DBEdit3 = false;
    e.pnlRefaturamento = false;
    e.Panel5expindireta = false;
  } else if (S.Refaturado || S.OrigemBO) {
    e.Codigo_Produto = e.B_Produto = e.dbRgTipoUnidadeMedida = e.AdrockDBRadioGroup2 = false;
    // The re-invoicing panel appears only for a "P" item. The shipped-quantity edit appears only
    // while that panel shows and quantities are not locked.
    e.pnlRefaturamento = S.ItemKg;
    e.DBEdit2 = !S.TravaQtde;
    e.edtQtdeExpedido = e.pnlRefaturamento && !S.TravaQtde;
  } else {
    e.Codigo_Produto = e.dbRgTipoUnidadeMedida = e.B_Produto = e.DBEdit2 = true;
    e.AdrockDBRadioGroup2 = !S.ExpedicaoManualSimplificada;
    e.pnlRefaturamento = false;
    e.Panel5expindireta = true;
  }
  // An existing item keeps its product, unit and shipment mode.
  if (!S.Inserindo) {
    e.AdrockDBRadioGroup2 = e.dbRgTipoUnidadeMedida = e.Codigo_Produto = e.B_Produto = false;
  } else {
    e.dbRgTipoUnidadeMedida = e.Codigo_Produto = e.B_Produto = true;
    e.AdrockDBRadioGroup2 = !S.ExpedicaoManualSimplificada;
  }
  // Rights. Origin "BO" leaves the next-item button out, but saving still needs the right to alter
  // the order.
  e.Paginas = S.AlterarPedido;
  if (S.OrigemBO && !S.Faturado) {
    e.B_Novo = false;
    e.B_Grava = S.AlterarPedido;
  } else {
    e.B_Novo = e.B_Grava = S.AlterarPedido;
  }
  e.B_Sair = true;
  // A visible return-invoice panel turns the shipment mode choice off, whatever the steps above
  // set.
  if (S.NotaDevolucaoVisivel) e.AdrockDBRadioGroup2 = false;
  // A campaign item keeps the campaign's price.
  if (S.Campanha) {
    e.edtI_CamanhaFIFO = e.B_Campanha = e.DBEdit3 = false;
    if (S.Fechado) e.DBEdit2 = false;
    e.PnlItemPedidoCampanhaFIFO = true;
  }
  // The shipment mode's own rule restricts what the steps above left enabled.
  e.AdrockDBRadioGroup2 = e.AdrockDBRadioGroup2 && !S.ExpedicaoManualSimplificada && S.FormaExpedicaoLiberada;
  return e;
}
