/*
 * Runs the checks an order item must pass before it is posted, in a fixed order, over the item
 * dataset while it is in insert or edit. Each check either returns a refusal, which ends the run
 * at once, or writes derived columns into the item. Columns written before a refusal are not
 * undone. `ValidaGravacaoItem` builds a one-shot `TGravacao` for each post. The effective table
 * (`tabela_`) is fixed first. The price row (`preco_`) must be opened before the price rules and
 * `lista`/`listaValor` read it. The total's change (`r_.Delta`) must be computed before the credit
 * checks that take it.
 */
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoGravacaoRegras.h"

#include <cmath>

#include "core/U_FuncoesGlobais.h"
#include "platform/db/field.h"
#include "platform/db/format.h"
#include "platform/db/rounding.h"
#include "platform/text/text.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheAgenteCondicoes.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoGravacaoSQL.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoQuantidadesRegras.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoQuantidadesSQL.h"

using nexor::db::DatasetState;
using nexor::db::Value;
using nexor::ui::MessageKind;

// Declared extern in the header, so other code can show the same text. Here it is the refusal when
// the agent's line query finds no row for the product.
const char* const MSG_LinhaNaoLiberada =
    "Este produto pertence a uma linha que não está liberada para o agente.\rVerifique as preferências do cadastro "
    "do agente.";

namespace {

const char* const MSG_LimiteItens = "Quantidade de itens maior que a quantidade permitida.";
const char* const MSG_ExpedicaoEfetuada =
    "Existe Expedição efetuada para este item!\rFaça o estorno para poder alterar a \"Forma de Expedição\"!";
const char* const MSG_QuantidadeInvalida = "Valor inválido para o campo quantidade.\rValor informado: ";
const char* const MSG_SemPesoLiquido = "Produto sem Peso Líquido Cadastrado!";
const char* const MSG_NaoLiberado = "Este produto não está liberado na tabela de preço ! ";
const char* const MSG_CampanhaFifo1 = "Valor unitário não pode ser menor que o valor cadastrado na Campanha Fifo (R$ ";
const char* const MSG_CampanhaFifo2 = " ) !";
const char* const MSG_PrecoMenor1 = "Valor unitário não pode ser menor que ";
const char* const MSG_PrecoMenor2 = " !";
const char* const MSG_TabelaBase1 = "O Produto ";
const char* const MSG_TabelaBase2 = " não está informado na Tabela Base ";
const char* const MSG_TabelaBase3 = " .Verifique!";
const char* const MSG_LimiteCredito = "Valor do Pedido Ultrapassou o limite de Crédito do Cliente !";
const char* const MSG_LimiteDia = "Valor do Pedido Ultrapassou o limite por Dia do Cliente !";
const char* const MSG_LimitePedido = "Valor do Pedido Ultrapassou o limite por Pedido do Cliente !";
const char* const TIT_Advertencia = ".:: Advertência ::.";
const char* const MSG_ForaDestaTabela = "Este produto não pertence à esta tabela! ";
const char* const MSG_ValorZerado = "O item está com o valor unitário zerado. Verifique!";
const char* const MSG_UnidadeCriterio =
    "A unidade de medida do critério de faturamento tem que ser diferente da unidade de medida informada no folder "
    "geral opção \"Tipo de Medida\".";
const char* const MSG_PlataformaAgrupado =
    "Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento de Pedidos!";
const char* const MSG_GeradoAgrupamento =
    "Alteração não permitida! Este Pedido foi gerado pelo Agrupamento de Pedidos. É necessário Desfazer o "
    "Agrupamento para efetuar a alteração!";
const char* const MSG_Faturado = "Alteração não permitida! O Pedido já foi faturado!";
const char* const MSG_ItensNota1 = "Este pedido excedeu o total de ";
const char* const MSG_ItensNota2 = " itens! Por favor, gere um novo pedido! ";
const char* const MSG_ItemPedidoCliente = "ATENÇÃO! É obrigatório informar o Item Pedido Cliente. Por favor verifique!";
const char* const MSG_CodigoProdutoCliente =
    "ATENÇÃO! É obrigatório informar o Código Produto Cliente. Por favor verifique!";
const char* const MSG_QtdeAuxiliar = "ATENÇÃO! É obrigatório informar a Quantidade Auxiliar. Por favor verifique!";

// A value as the system's "%.4F": four decimals, no thousands.
std::string quatroDecimais(double v) { return nexor::db::formatFloat("0.0000", v); }

// Two nulls are equal, and a null never equals a non-null. Two numbers compare as floats, so 12
// and 12.0 match. Anything else compares as text. `mudou` and the table comparison both depend on
// this.
bool iguais(const Value& a, const Value& b) {
  if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
  if (a.isNumber() && b.isNumber()) return a.toFloat() == b.toFloat();
  return a.toText() == b.toText();
}

// Defaults to a warning that puts the focus back on the item's code or quantity
// (`TFocoItem::Item`).
TRecusaItem recusaItem(std::string Texto, TFocoItem Foco = TFocoItem::Item, MessageKind Tipo = MessageKind::Warning) {
  TRecusaItem r;
  r.Texto = std::move(Texto);
  r.Foco = Foco;
  r.Tipo = Tipo;
  return r;
}

// The same refusal, shown as an error; every caller gives its own focus.
TRecusaItem erroItem(std::string Texto, TFocoItem Foco) {
  return recusaItem(std::move(Texto), Foco, MessageKind::Error);
}

// The rules over one post; each refusal ends them.
class TGravacao {
 public:
  // Keeps references and a pointer only, so everything passed in must outlive `Executa`. `Form`
  // may be null, and every use of `form_` below checks for that first.
  TGravacao(nexor::db::Dataset& Item, const ICabecalhoPedido& Cabecalho, const TParametrosGravacaoItem& P,
            TEstadoDetalheItem& Estado, IDetalhePedido& Credito, IFormularioItem* Form,
            const TAbrePrecoTabela& AbrePreco)
      : i_(Item), c_(Cabecalho), p_(P), estado_(Estado), credito_(Credito), form_(Form), abrePreco_(AbrePreco) {}

  // `Delta` and `Avisos` are filled as side effects of the rules. A refusal that comes before the
  // total is computed leaves `Delta` at 0.
  TResultadoGravacaoItem Executa() {
    r_.Recusa = regras();
    return r_;
  }

 private:
  Value v(const char* c) const { return i_.fieldByName(c).value(); }
  Value antigo(const char* c) const { return i_.fieldByName(c).oldValue(); }
  double n(const char* c) const { return numero(v(c)); }
  // Only true in edit state, so on an insert every `mudou` test is false; those rules use
  // `inserindo()` for new items.
  bool mudou(const char* c) const { return editando() && !iguais(v(c), antigo(c)); }
  void define(const char* c, const Value& x) { i_.fieldByName(c).setValue(x); }
  bool inserindo() const { return i_.state() == DatasetState::Insert; }
  bool editando() const { return i_.state() == DatasetState::Edit; }
  Value pedido() const { return c_.Campo("SEQUENCIAL_PEDIDO"); }
  // Gives 0 when no price row was opened, the row is inactive or empty, or the column is absent. A
  // missing row therefore reads `VENDA_LIBERADA` as 0 and the item is refused.
  double lista(const char* c) const {
    return preco_ && preco_->active() && !preco_->isEmpty() && preco_->findField(c)
               ? numero(preco_->fieldByName(c).value())
               : 0;
  }
  // Same guards as `lista`, but gives the raw value and a null value where `lista` gives 0.
  Value listaValor(const char* c) const {
    return preco_ && preco_->active() && !preco_->isEmpty() && preco_->findField(c) ? preco_->fieldByName(c).value()
                                                                                    : Value();
  }
  static bool vazia(const std::unique_ptr<nexor::db::Query>& q) { return q->isEmpty(); }

  std::optional<TRecusaItem> regras();
  std::optional<TRecusaItem> regrasDePreco();
  std::optional<TRecusaItem> credito();

  nexor::db::Dataset& i_;
  const ICabecalhoPedido& c_;
  const TParametrosGravacaoItem& p_;
  TEstadoDetalheItem& estado_;
  IDetalhePedido& credito_;
  IFormularioItem* form_;
  const TAbrePrecoTabela& abrePreco_;
  TResultadoGravacaoItem r_;

  Value tabela_;
  bool porPeso_ = false;
  // Points at the dataset that `abrePreco_` owns. It stays null until the price list is opened,
  // and must stay valid until the run ends.
  const nexor::db::Dataset* preco_ = nullptr;
  // Stays 0 unless the item is in a FIFO campaign whose list price is positive; the final unit
  // price rule reads it.
  double precoFifo_ = 0;
};

std::optional<TRecusaItem> TGravacao::regras() {
  porPeso_ = ItemPorPeso(v("TIPO_UNIDADE_MEDIDA").toText());
  // The effective table; an item in the order's own table follows the order's.
  if (v("SEQUENCIAL_TABELA_PRECO").isNull()) {
    tabela_ = c_.Campo("SEQUENCIAL_TABELA_PRECO");
  } else {
    tabela_ = v("SEQUENCIAL_TABELA_PRECO");
    // Compared as numbers, e.g. an item table of 12 against the order's 12.0 counts as the same.
    // The item's column is then cleared while `tabela_` keeps the value, so the stored item
    // follows the order's table.
    if (iguais(Value(numero(tabela_)), Value(numero(c_.Campo("SEQUENCIAL_TABELA_PRECO")))))
      i_.fieldByName("SEQUENCIAL_TABELA_PRECO").clear();
    // The form's own table check runs only when the item keeps a table different from the order's.
    if (form_ && !v("SEQUENCIAL_TABELA_PRECO").isNull()) form_->validaTabelaPrecoItem();
  }
  // Any post that adds a new item or changes its total clears this flag.
  if (inserindo() || mudou("VALOR_TOTAL")) estado_.vExecutouAtualizacaoLimiteCredCliente = false;
  // Counts the items the order already has. With a limit of 10 and 10 items, the 11th insert is
  // refused. A limit of 0 turns the check off, and edits are never counted.
  if (inserindo() && p_.limite_itens_pedido > 0 && QuantidadeItensPedido(pedido()) >= p_.limite_itens_pedido)
    return recusaItem(MSG_LimiteItens);
  // Keeps the first product this detail saw; later posts do not overwrite it once it is nonzero.
  if (estado_.old_sequencial_produto == 0) estado_.old_sequencial_produto = n("SEQUENCIAL_PRODUTO");
  // Only on an edit that changes the shipping mode while the shipping query finds a row. `Excecao`
  // makes the caller raise the refusal as an error instead of showing a box.
  if (editando() && mudou("MODO_EMBARQUE") &&
      !vazia(AbreConsulta(SQL_VerificaExpedicao, {{"SEQUENCIAL_ITEM_PEDIDO", v("SEQUENCIAL_ITEM_PEDIDO")}}))) {
    TRecusaItem e = recusaItem(MSG_ExpedicaoEfetuada);
    e.Excecao = true;
    return e;
  }
  // Zero or a negative quantity is refused, and the field's displayed text is appended to the
  // message.
  if (n("QUANTIDADE") <= 0) return recusaItem(MSG_QuantidadeInvalida + i_.fieldByName("QUANTIDADE").displayText());
  if (vazia(AbreConsulta(SQL_LinhaRepresentanteItem, {{"codigo_representante", c_.Campo("CODIGO_REPRESENTANTE")},
                                                      {"codigo_produto", v("CODIGO_PRODUTO")}})))
    return recusaItem(MSG_LinhaNaoLiberada);

  // The item's units and weight, as the form's average found them.
  double quantidadeItem = 0, pesoItem = 0;
  // In a sale by weight the quantity field holds the weight and the form's average gives the
  // units; otherwise the reverse. Without a form the other figure is 0. Both are written only at
  // the very end, after every rule passes.
  if (porPeso_) {
    quantidadeItem = form_ ? form_->MediaQuantidade() : 0;
    pesoItem = n("QUANTIDADE");
  } else {
    quantidadeItem = n("QUANTIDADE");
    pesoItem = form_ ? form_->MediaPeso() : 0;
  }

  {
    // Column 0 is the product's sequence. A net weight of 0 or less is refused unless column 2 is
    // `"S"`.
    const auto produto = AbreConsulta(SQL_ProdutoItem, {{"cod", v("CODIGO_PRODUTO")}});
    // An unknown code keeps the product the item has; the table check below refuses it.
    if (!produto->isEmpty()) {
      define("SEQUENCIAL_PRODUTO", produto->field(0).value());
      if (numero(produto->field(1).value()) <= 0 && produto->field(2).value().toText() != "S")
        return recusaItem(MSG_SemPesoLiquido);
    }
  }

  // The quantity the price list prices.
  double quantidadePreco = 0;
  // Negotiated mix prices the larger of the item's quantity and the order's expected quantity,
  // e.g. 40 against 100 prices 100.
  if (p_.MixNegociado) {
    quantidadePreco = std::max(n("QUANTIDADE"), numero(c_.Campo("QUANTIDADE_PREVISTA")));
  } else if (inserindo() || mudou("QUANTIDADE")) {
    const std::string tipo = v("TIPO_UNIDADE_MEDIDA").toText();
    const double base = (tipo == "KG" || tipo == "P") ? (form_ ? form_->MediaExibida() : 0) : n("QUANTIDADE");
    const auto fator = AbreConsulta(SQL_CALCULA_FATOR, {{"sequencial_tabela_preco", tabela_},
                                                        {"sequencial_produto", v("SEQUENCIAL_PRODUTO")},
                                                        {"quantidade", Value(base)}});
    quantidadePreco = fator->isEmpty() ? 0 : numero(fator->field(0).value());
  } else {
    quantidadePreco = n("QUANTIDADE_ITEM_FATOR");
  }
  TArgumentosPreco a;
  a.Tabela = tabela_;
  a.Produto = v("SEQUENCIAL_PRODUTO");
  a.Empresa = p_.Empresa;
  a.Cliente = c_.Campo("CODIGO_CLIENTE");
  a.Condicao = c_.Campo("SEQUENCIAL_CONDICAO_PAGAMENTO");
  a.Data = c_.Campo("DATA_EMISSAO");
  a.Linha = Value(p_.sequencial_linha);
  a.Regiao = c_.Campo("SEQUENCIAL_REGIAO_VENDA");
  a.Representante = c_.Campo("CODIGO_REPRESENTANTE");
  a.Especie = c_.Campo("ID_ESPECIE_COBRANCA");
  a.Secao = c_.Campo("ID_SECAO_COMERCIAL");
  a.Peso = 0;
  a.Quantidade = quantidadePreco;
  a.Item = v("SEQUENCIAL_ITEM_PEDIDO");
  a.Campanha = v("ID_CAMPANHA_FIFO");
  // `abrePreco_` fills `preco_`; the weight argument is always 0 here.
  preco_ = &abrePreco_(a);
  // The list must say exactly 1; a missing row reads as 0 and is refused.
  if (lista("VENDA_LIBERADA") != 1) return recusaItem(MSG_NaoLiberado);

  const bool campanha = n("ID_CAMPANHA_FIFO") > 0;
  // Compared at four decimals, e.g. a typed 4.50 against a campaign price of 4.75 clears quantity
  // and unit price and shows "4.7500" in the message.
  if (numero(v("CODIGO_PRODUTO")) > 0 && campanha && lista("PRECO_FIFO") > 0) {
    precoFifo_ = lista("PRECO_FIFO");
    if (arredondaDecimais(4, n("VALOR_UNITARIO")) < arredondaDecimais(4, precoFifo_)) {
      i_.fieldByName("QUANTIDADE").clear();
      i_.fieldByName("VALOR_UNITARIO").clear();
      return recusaItem(MSG_CampanhaFifo1 + quatroDecimais(precoFifo_) + MSG_CampanhaFifo2);
    }
  }
  // Stops the run at the first price rule that refuses.
  if (auto x = regrasDePreco()) return x;

  // The table price the commission is measured against.
  {
    // Only for agents whose commission type is `"O"`. Unless the configuration says `"T"`, the
    // list's minimum table price is written. Otherwise a separate query supplies it, and an empty
    // result writes null.
    const auto tipo = AbreConsulta(SQL_TipoComissao, {{"codigo_representante", c_.Campo("CODIGO_REPRESENTANTE")}});
    if (!tipo->isEmpty() && tipo->field(0).value().toText() == "O") {
      if (RetornaConfiguracao("valor_unitario_tabela_preco").toText() != "T") {
        define("VALOR_UNITARIO_TABELA", listaValor("PRECO_MINIMO_TABELA"));
      } else {
        const auto t = AbreConsulta(SQL_ValorUnitarioTabela,
                                    {{"SEQUENCIAL_TABELA_PRECO", tabela_},
                                     {"SEQUENCIAL_PRODUTO", v("SEQUENCIAL_PRODUTO")},
                                     {"SEQUENCIAL_LINHA", Value(p_.sequencial_linha)},
                                     {"SEQUENCIAL_CONDICAO_PAGAMENTO", c_.Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")},
                                     {"CODIGO_CLIENTE", c_.Campo("CODIGO_CLIENTE")},
                                     {"SEQUENCIAL_REGIAO_VENDA", c_.Campo("SEQUENCIAL_REGIAO_VENDA")}});
        define("VALOR_UNITARIO_TABELA", t->isEmpty() ? Value() : t->field(0).value());
      }
    }
  }

  // The change of the order's total.
  r_.Delta = arredondaDecimais(2, editando() ? n("VALOR_TOTAL") - numero(antigo("VALOR_TOTAL")) : n("VALOR_TOTAL"));
  // Credit is checked only for a new item or an edit that raises the total; a lower or equal total
  // skips it.
  if (inserindo() || (editando() && r_.Delta > 0))
    if (auto x = credito()) return x;

  // Also refuses an unknown product code, which the product lookup above let through with the
  // item's old sequence.
  if (vazia(AbreConsulta(SQL_ProdutoNaTabela,
                         {{"sequencial_produto", v("SEQUENCIAL_PRODUTO")}, {"sequencial_tabela_preco", tabela_}})))
    return recusaItem(MSG_ForaDestaTabela);

  // What was shipped: the stored item's figures while it has batches.
  if (p_.Origem != "BO") {
    // Except for origin `"BO"`, the shipped figures come from the item's batches when it has any,
    // and are zeroed otherwise.
    const auto lotes = AbreConsulta(SQL_LotesItem, {{"sequencial_item_pedido", v("SEQUENCIAL_ITEM_PEDIDO")}});
    if (!lotes->isEmpty() && numero(lotes->fieldByName("TEM_ITEM_LOTE").value()) > 0) {
      define("QUANTIDADE_EXPEDIDO", lotes->fieldByName("QUANTIDADE_EXPEDIDO").value());
      define("QUANTIDADE_PESO", lotes->fieldByName("QUANTIDADE_PESO").value());
      define("EXPEDIDO_ITEM", lotes->fieldByName("EXPEDIDO").value());
    } else {
      for (const char* c : {"QUANTIDADE_EXPEDIDO", "QUANTIDADE_PESO", "EXPEDIDO_ITEM"}) define(c, Value(0));
    }
  }
  // A quantity raised above the one the form first showed clears the shipped flag.
  if (form_ && n("QUANTIDADE") > form_->Quantidade()) define("EXPEDIDO_ITEM", Value(0));
  // Mode `"B"` always marks the item shipped. Mode `"L"` clears the flag only while nothing has
  // been shipped by count or weight. Simplified manual shipping leaves the flag alone.
  if (!p_.ExpedicaoManualSimplificada) {
    const std::string modo = v("MODO_EMBARQUE").toText();
    if (modo == "B")
      define("EXPEDIDO_ITEM", Value(1));
    else if (modo == "L" && n("QUANTIDADE_EXPEDIDO") == 0 && n("QUANTIDADE_PESO") == 0)
      define("EXPEDIDO_ITEM", Value(0));
  }

  // The unit price as stored: the campaign's when below it, else without decimals past the fourth.
  if (campanha && n("VALOR_UNITARIO") < precoFifo_) {
    define("VALOR_UNITARIO", Value(precoFifo_));
  } else {
    const auto t = AbreConsulta(SQL_Valor, {{"valor", Value(n("VALOR_UNITARIO"))}});
    // Takes column 0 of the result without an emptiness check.
    define("VALOR_UNITARIO", t->field(0).value());
  }
  // A price that ends up as 0 is an error, and the focus goes to the unit price edit.
  if (n("VALOR_UNITARIO") == 0) return erroItem(MSG_ValorZerado, TFocoItem::Unitario);

  // The invoicing criterion.
  if (vazio(v("CODIGO_PRODUTO_FATURAMENTO"))) {
    i_.fieldByName("SEQUENCIAL_PRODUTO_FATURAMENTO").clear();
  } else {
    define("SEQUENCIAL_PRODUTO_FATURAMENTO", BuscaValor("nexor_ven.produto", "sequencial_produto", "codigo_produto", "",
                                                        v("CODIGO_PRODUTO_FATURAMENTO")));
  }
  const std::string unidade = nexor::text::trim(v("UNIDADE_MEDIDA_FATURAMENTO").toText());
  // When an invoicing unit is given, it must have a conversion for the invoicing product, or for
  // the item's product when no invoicing product is given.
  if (!unidade.empty()) {
    std::string produto = nexor::text::trim(v("CODIGO_PRODUTO_FATURAMENTO").toText());
    if (produto.empty()) produto = nexor::text::trim(v("CODIGO_PRODUTO").toText());
    if (vazia(AbreConsulta(SQL_UnidadeFaturamento,
                           {{"CODIGO_UNIDADE_FATURAMENTO", Value(unidade)}, {"CODIGO_PRODUTO", Value(produto)}})))
      return recusaItem(MSG_UnidadeSemConversao);
  }
  // With the criterion shown, its unit must differ from the form's unit of measure; the focus
  // moves to the criterion tab's edit.
  if (form_ && form_->vVisualizaCriterioFat() == 1 &&
      v("UNIDADE_MEDIDA_FATURAMENTO").toText() == form_->vUnidadeMedida())
    return erroItem(MSG_UnidadeCriterio, TFocoItem::UnidadeFaturamento);
  // The form's check shows its own message and aborts when it fails.
  if (form_) form_->VerificaExpedicao();
  // The commission is checked only on edits outside `"BO"`. A failure is silent because the form
  // has already told the user.
  if (editando() && p_.Origem != "BO" && form_ && !form_->ValidaPermissaoUsuario(n("COMISSAO"))) {
    TRecusaItem x;
    x.Silenciosa = true;
    return x;
  }

  // An order the grouping took or made keeps what it was grouped with.
  const bool criterio = form_ && form_->vVisualizaCriterioFat() == 1;
  // Only on an edit that changes an invoicing or quantity field, and the unit price only when the
  // criterion is shown, with platform orders switched on. A platform order is refused once
  // grouped, and any other order is refused when the grouping made it.
  if (editando() &&
      (mudou("SEQUENCIAL_PRODUTO_FATURAMENTO") || mudou("UNIDADE_MEDIDA_FATURAMENTO") ||
       mudou("QUANTIDADE_FATURAMENTO") || mudou("VALOR_UNITARIO_FATURAMENTO") || mudou("SEQUENCIAL_PRODUTO") ||
       mudou("QUANTIDADE") || (mudou("VALOR_UNITARIO") && criterio)) &&
      RetornaConfiguracao("utiliza_pedido_plataforma").toText() == "1") {
    if (numero(c_.Campo("PEDIDO_PLATAFORMA")) == 1) {
      if (!vazia(AbreConsulta(SQL_PedidoPlataformaAgrupado, {{"SEQUENCIAL_PEDIDO", pedido()}})))
        return erroItem(MSG_PlataformaAgrupado, TFocoItem::Nenhum);
    } else if (!vazia(AbreConsulta(SQL_PedidoAgrupamento, {{"SEQUENCIAL_PEDIDO", pedido()}}))) {
      return erroItem(MSG_GeradoAgrupamento, TFocoItem::Nenhum);
    }
  }
  {
    // An invoiced order (`"F"`) is refused on insert and edit alike.
    const auto s = AbreConsulta(SQL_SituacaoPedido, {{"SEQUENCIAL_PEDIDO", pedido()}});
    if (!s->isEmpty() && s->field(0).value().toText() == "F") return erroItem(MSG_Faturado, TFocoItem::Nenhum);
  }

  // The weights of a re-invoiced item follow its quantity.
  if (p_.Origem == "BO" && mudou("QUANTIDADE")) {
    const double q = n("QUANTIDADE");
    if (porPeso_) {
      define("QUANTIDADE_PESO", Value(q));
      if (n("PESO_BRUTO") != 0) define("QUANTIDADE_EXPEDIDO", Value(arredondaDecimais(0, q / n("PESO_BRUTO"))));
    } else {
      define("QUANTIDADE_EXPEDIDO", Value(q));
      if (v("CODIGO_UNIDADE_MEDIDA").toText() == "P")
        define("QUANTIDADE_PESO", Value(q * n("PESO_BRUTO")));
      else if (n("QUANTIDADE_EMBALAGEM") != 0)
        define("QUANTIDADE_PESO", Value(q * n("PESO_BRUTO") / n("QUANTIDADE_EMBALAGEM")));
    }
    const auto bruto = AbreConsulta(SQL_PesoBrutoRefaturado, {{"p_sequencial_produto", v("SEQUENCIAL_PRODUTO")},
                                                              {"p_peso_refaturar", v("QUANTIDADE")},
                                                              {"p_quantidade_refaturar", v("QUANTIDADE_EXPEDIDO")}});
    // Only a positive gross weight from the query is written.
    if (!bruto->isEmpty() && numero(bruto->field(0).value()) > 0)
      define("QUANTIDADE_PESO_BRUTO", bruto->field(0).value());
  }

  // Applies only for company country code 5860 with an item limit per invoice. Column 0 of the
  // count is compared without an emptiness check.
  if (p_.v_codigo_pais_empresa == 5860 && p_.v_total_itens_nota > 0) {
    const auto q = AbreConsulta(SQL_QuantidadeItensNota, {{"sequencial_pedido", pedido()},
                                                          {"sequencial_item_pedido", v("SEQUENCIAL_ITEM_PEDIDO")}});
    if (numero(q->field(0).value()) > p_.v_total_itens_nota)
      return erroItem(MSG_ItensNota1 + nexor::db::formatFloat("0", p_.v_total_itens_nota) + MSG_ItensNota2,
                      TFocoItem::Item);
  }
  // When purchase-order data is required, the customer's item number must be positive and the
  // customer's product code not empty; each failure focuses its own edit.
  if (p_.vExigeInfPedidoCompraXML == 1) {
    if (n("CODIGO_ITEM_PEDIDO_CLIENTE") <= 0) return recusaItem(MSG_ItemPedidoCliente, TFocoItem::ItemPedidoCliente);
    if (vazio(v("CODIGO_PRODUTO_CLIENTE"))) return recusaItem(MSG_CodigoProdutoCliente, TFocoItem::ProdutoCliente);
  }
  // Required only for shipping mode `"B"`.
  if (p_.vExigeInfQtdeAuxiliar == 1 && v("MODO_EMBARQUE").toText() == "B" && n("QUANTIDADE_AUXILIAR") <= 0)
    return recusaItem(MSG_QtdeAuxiliar, TFocoItem::QtdeAuxiliar);

  // These writes happen only once every rule has passed. `KG` is stored as `P` and `UN` as `U`;
  // other unit types are left as typed.
  if (porPeso_ && form_) define("PESO_MEDIO_ESTOQUE", Value(form_->xPeso()));
  define("QUANTIDADE_ITEM", Value(quantidadeItem));
  define("PESO_ITEM", Value(pesoItem));
  const std::string tipo = v("TIPO_UNIDADE_MEDIDA").toText();
  if (tipo == "KG") define("TIPO_UNIDADE_MEDIDA", Value("P"));
  if (tipo == "UN") define("TIPO_UNIDADE_MEDIDA", Value("U"));
  return std::nullopt;
}

// Runs only after the price row is open. In a campaign (`compara` false) no price comparison
// refuses, though the base-product check still does. `r4` rounds the typed price, while `r4t4`
// truncates it first, e.g. 5.12349 gives `r4` 5.1235 and `r4t4` 5.1234.
std::optional<TRecusaItem> TGravacao::regrasDePreco() {
  // Comparisons hold for items outside a FIFO campaign; the campaign's price has its own rule.
  const bool compara = n("ID_CAMPANHA_FIFO") == 0;
  const double valor = n("VALOR_UNITARIO");
  const double r4 = arredondaDecimais(4, valor), r4t4 = arredondaDecimais(4, truncaDecimais(4, valor));
  auto menor = [&](double limite) {
    return recusaItem(MSG_PrecoMenor1 + quatroDecimais(limite) + MSG_PrecoMenor2, TFocoItem::Unitario);
  };
  const double liberado = lista("PRECO_LIBERADO");
  // A nonzero below-table parameter accepts any price; it writes the table value and skips every
  // other rule, the maximum price included.
  if (p_.ItemPedidoAbaixoTabela != 0) {
    define("VALOR_UNITARIO_TABELA", listaValor("PRECO_MINIMO_TABELA"));
    return std::nullopt;
  }
  // With the header's discount-or-increase condition, a price row without a released price
  // compares against the agreement price. A row with one compares against the released price and
  // copies the negotiated weight. Both return before the maximum price check.
  if (numero(c_.Campo("CONDICAO_DESCONTO_ACRESCER")) == 1) {
    if (liberado <= 0) {
      const double acordo = arredondaDecimais(4, lista("PRECO_ACORDO"));
      if (compara && r4t4 < acordo) return menor(acordo);
    } else {
      define("PESO_MINIMO_NEGOCIADO", listaValor("PESO_MINIMO_NEGOCIADO"));
      if (compara && r4t4 < arredondaDecimais(4, liberado)) return menor(arredondaDecimais(4, liberado));
    }
    return std::nullopt;
  }
  // Without the price table configuration, no minimum or maximum rule runs.
  if (numero(RetornaConfiguracao("UTILIZA_TABELA_PRECO")) != 1) return std::nullopt;
  if (lista("TABELA_PRECO_BASE") != 0) {
    // A base table whose base product is missing is refused with the focus on the product, even in
    // a campaign.
    if (listaValor("SEQUENCIAL_PRODUTO_BASE").isNull())
      return recusaItem(MSG_TabelaBase1 + v("CODIGO_PRODUTO").toText() + MSG_TabelaBase2 +
                            listaValor("NUMERO_TABELA_BASE").toText() + MSG_TabelaBase3,
                        TFocoItem::Produto);
    // Below the base price, a row without a released price is checked against the promotion price
    // first, when that is positive, and then against the table price. A row with a released price
    // is checked against the released price, truncated.
    if (compara && r4t4 < arredondaDecimais(4, lista("PRECO_BASE"))) {
      if (liberado <= 0) {
        const double promocao = arredondaDecimais(4, lista("PRECO_PROMOCAO"));
        if (promocao > 0 && r4 < promocao) return menor(promocao);
        const double tabela = arredondaDecimais(4, lista("PRECO_TABELA"));
        if (r4t4 < tabela) return menor(tabela);
      } else {
        define("PESO_MINIMO_NEGOCIADO", listaValor("PESO_MINIMO_NEGOCIADO"));
        const double limite = arredondaDecimais(4, truncaDecimais(4, liberado));
        if (r4t4 < limite) return menor(limite);
      }
    }
    define("PESO_MINIMO_NEGOCIADO", listaValor("PESO_MINIMO_NEGOCIADO"));
    define("VALOR_UNITARIO_TABELA", listaValor("PRECO_MINIMO_TABELA"));
    define("VALOR_UNITARIO_MINIMO", listaValor("PRECO_MINIMO"));
  } else {
    // Without a base table, the rounded typed price must reach the list's minimum price.
    const double minimo = arredondaDecimais(4, lista("PRECO_MINIMO"));
    if (compara && r4 < minimo) return menor(minimo);
    define("VALOR_UNITARIO_TABELA", listaValor("PRECO_MINIMO_TABELA"));
    // The negotiated minimum is a weight: the list's, not the minimum price.
    define("PESO_MINIMO_NEGOCIADO", listaValor("PESO_MINIMO_NEGOCIADO"));
    define("VALOR_UNITARIO_MINIMO", listaValor("PRECO_MINIMO"));
  }
  // The maximum price, with the order's category deciding whether a higher one goes for approval.
  {
    const auto categoria = AbreConsulta(SQL_CategoriaAprovacao,
                                        {{"sequencial_categoria_pedido", c_.Campo("SEQUENCIAL_CATEGORIA_PEDIDO")}});
    // Stored in the detail's state even when the maximum check then refuses.
    estado_.necessitaAprovacao = !categoria->isEmpty() && categoria->field(0).value().toText() == "S";
  }
  const TPrecoMaximo m =
      ValidaPrecoMaximo(r4, arredondaDecimais(4, liberado), arredondaDecimais(4, lista("PRECO_MAXIMO")),
                        estado_.necessitaAprovacao, RetornaConfiguracao("CALCULO_FATURAMENTO").toText(), !compara);
  // A refusal from the maximum check gives no focus, and its text is empty if the check gave none.
  // An accepted price with a message adds it as a warning.
  if (!m.Aceito) return recusaItem(m.Mensagem.value_or(""), TFocoItem::Nenhum);
  if (m.Mensagem) r_.Avisos.push_back({*m.Mensagem, MessageKind::Warning});
  return std::nullopt;
}

// The credit limit is checked first. Then only one of the day or order limits is checked, chosen
// by the customer's limit type (`"D"` for the day's). Each refusal carries the warning title.
std::optional<TRecusaItem> TGravacao::credito() {
  auto advertencia = [](const char* texto) {
    TRecusaItem x = recusaItem(texto);
    x.Titulo = TIT_Advertencia;
    return x;
  };
  if (credito_.UltrapassouLimiteCredito(r_.Delta, true)) return advertencia(MSG_LimiteCredito);
  const auto tipo = AbreConsulta(SQL_ClienteTipoLimite, {{"codigo_cliente", c_.Campo("CODIGO_CLIENTE")}});
  if (!tipo->isEmpty() && tipo->field(0).value().toText() == "D") {
    if (credito_.UltrapassouLimiteDia(r_.Delta)) return advertencia(MSG_LimiteDia);
  } else if (credito_.UltrapassouLimitePedido(r_.Delta)) {
    return advertencia(MSG_LimitePedido);
  }
  return std::nullopt;
}

}  // namespace

// Halves go to the even neighbour, e.g. 0.125 at two decimals gives 0.12 and 0.375 gives 0.38.
double arredondaDecimais(int d, double x) { return nexor::db::roundHalfEven(x, d); }

// Cuts toward zero, e.g. 5.12349 at four decimals is 51234.9 scaled, truncated to 51234, then
// about 5.1234; -1.23456 gives about -1.2345.
double truncaDecimais(int d, double x) {
  const double escala = std::pow(10.0, d);
  return std::trunc(x * escala) * (1.0 / escala);
}

// A fresh rules object serves each call. `Estado` is written even when the post is refused.
TResultadoGravacaoItem ValidaGravacaoItem(nexor::db::Dataset& Item, const ICabecalhoPedido& Cabecalho,
                                          const TParametrosGravacaoItem& Parametros, TEstadoDetalheItem& Estado,
                                          IDetalhePedido& Credito, IFormularioItem* Formulario,
                                          const TAbrePrecoTabela& AbrePrecoTabela) {
  return TGravacao(Item, Cabecalho, Parametros, Estado, Credito, Formulario, AbrePrecoTabela).Executa();
}
