#pragma once
// The rules of the order items that need no widget: the unit price from the price list and its
// label, the user's commission permission, the item buttons of the detail and the controls of the
// item form for each order and item state.

#include <string>

// The prices the price list gave, as read.
struct TPrecoLista {
  double Minimo = 0, Tabela = 0, Liberado = 0, Promocao = 0, Acordo = 0;
};

struct TPrecoItem {
  double Preco = 0;
  // The table price the labels show: the minimum when there is one.
  double v_preco_tabela = 0;
  std::string Rotulo;
};

// A price of the list at four decimals, halves to the even neighbour.
double ArredondaPrecoItem(double Preco);

// Released before promotional before table; a commercial agreement overrides all but a released
// price.
TPrecoItem RetornaPrecoItem(const TPrecoLista& Lista);

// The weight the price list is asked for: the quantity times the average weight for unit sales
// (an average that is not positive counts 1), the quantity for weight sales.
double PesoPrecoItem(const std::string& TipoUnidadeMedida, double Quantidade, double PesoMedio);

struct TPermissaoComissao {
  bool Permite = true;
  // The refusal to show; empty when permitted.
  std::string Mensagem;
};

// Whether the user may set the item's commission to Valor, against the proposed one.
TPermissaoComissao ValidaPermissaoUsuario(int PermiteVisualizarComissao, int ModoAlteracaoComissao, double Valor,
                                          double OldComissao);

// What the detail's item buttons depend on.
struct TSituacaoItens {
  bool Fechado = false;   // header FECHADO = 1
  bool Derivado = false;  // header SEQUENCIAL_PEDIDO_ORIGEM not null
  std::string CalculoFaturamento;
  std::string FormaFaturamento;
  std::string Origem;          // the list's origem
  std::string CondicaoPedido;  // header CONDICAO_PEDIDO
  bool Refaturado = false;     // header PEDIDO_REFATURADO = 1
  bool LacreNulo = true;       // header NUMERO_LACRE is null
  double ModoEmbarque = 0;     // header MODO_EMBARQUE
  std::string SituacaoPed;     // header SITUACAO_PED
  bool EmExpedicao = false;    // the current item has batches
  bool MixNegociado = false;   // negotiated-mix mode
  bool TemItens = false;
};

// One control: whether the rule touched it and what it set.
struct TEstado {
  bool Definido = false;
  bool Valor = false;
  void define(bool v) {
    Definido = true;
    Valor = v;
  }
};

struct TEstadoBotoesItens {
  // The grid is read-only and never disabled: a disabled grid kept the user on one item.
  TEstado Adiciona, Altera, Exclui, ListaCortes, Cortar, Panel2, Calcular;
};

TEstadoBotoesItens EstadoBotoesItens(const TSituacaoItens& S);

// What the item form's controls depend on when it is shown.
struct TSituacaoItem {
  bool Inserindo = false;
  bool Fechado = false;     // order row FECHADO = 1
  bool Derivado = false;    // order row SEQUENCIAL_PEDIDO_ORIGEM not null
  bool Refaturado = false;  // a re-invoiced order, or origem "BO"
  bool OrigemBO = false;
  bool Faturado = false;   // order row SITUACAO_PED = "Faturado"
  bool ItemKg = false;     // TIPO_UNIDADE_MEDIDA "P"
  bool TravaQtde = false;  // trava_qtde_item_refaturado = 1
  bool ExpedicaoManualSimplificada = false;
  bool AlterarPedido = true;           // the detail's alterarPedido
  bool NotaDevolucaoVisivel = false;   // the detail's pnlNotaDevolucao
  bool Campanha = false;               // ID_CAMPANHA_FIFO > 0
  bool FormaExpedicaoLiberada = true;  // HabilitaFormaExpedicao's answer outside the simplified process
};

struct TEstadoControlesItem {
  bool Codigo_Produto = false, B_Produto = false, dbRgTipoUnidadeMedida = false, AdrockDBRadioGroup2 = false;
  bool DBEdit2 = false, DBEdit3 = true, edtQtdeExpedido = false, edtI_CamanhaFIFO = true, B_Campanha = true;
  bool pnlRefaturamento = false, Panel5expindireta = true, PnlItemPedidoCampanhaFIFO = false;
  // HabilitaControles over the toolbar and the criteria and observation pages.
  bool Paginas = true, B_Novo = true, B_Grava = true, B_Sair = true;
};

// The steps of the show that override each other, in their order.
TEstadoControlesItem EstadoControlesItem(const TSituacaoItem& S);
