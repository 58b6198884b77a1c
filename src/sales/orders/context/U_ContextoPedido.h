#pragma once
// The state that the order list, the order detail, the item form and the list's dialogs share
// while one order is edited: the list's datasets (referred to, owned by the list), a few flags and
// the currency index of the order's price table. The list owns the context and hands it by
// reference to every form it creates; nothing here is global, so two lists may live at once.

#include <string>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/db/datetime.h"
#include "platform/db/query.h"
#include "platform/db/value.h"

// What the list's header rules read of the order detail, as values. The detail implements it and
// registers itself in the context while it lives.
class IDetalhePedido {
 public:
  virtual ~IDetalhePedido() = default;

  // The text of one of the detail's edits or combos by the component's name ("DBEdit1",
  // "dbEquipeVenda", "DBNotaDevolucao", "DBLookupComboBox2"...); empty when it has none.
  virtual std::string Texto(const std::string& Componente) const = 0;
  // A date edit's date ("AdrockDBDateTimeEdit1"); NULL when empty.
  virtual nexor::db::Value Data(const std::string& Componente) const = 0;
  // A check box's state ("CheckBox1").
  virtual bool Marcado(const std::string& Componente) const = 0;
  // Whether a panel, tab or button shows ("Panel_AgenteCliente", "Tab_Exp", "pnlNumeroReservado",
  // "pnlNotaDevolucao", "B_TabelaPreco").
  virtual bool Visivel(const std::string& Componente) const = 0;
  // The detail's own values: especie_pagamento_cliente, promocional_ate, especial_ate,
  // financeiro_ate, modifica_item; and "DBLookupComboBox2", the delivery place chosen (NULL: none).
  virtual nexor::db::Value Valor(const std::string& Nome) const = 0;
  // The detail's datasets the rules walk: the delivery places and the order's items.
  virtual nexor::db::Dataset& Q_LocalEntrega() = 0;
  virtual nexor::db::Dataset& Q_Item_Pedido() = 0;

  // What the rules write back.
  virtual void DefineSituacaoConsultaSefaz(const std::string& Texto) = 0;
  virtual void HabilitaPedido(bool Habilitado) = 0;
  virtual void DefineCategoriaOK(bool OK) = 0;
  // A new order row enables the agent field ("DBEdit1").
  virtual void HabilitaAgente() = 0;
  // The new and alter actions ask for a registry lookup at the detail's show.
  virtual void DefineRealizaConsulta(bool Realiza) = 0;

  // --- credit checks and what the header save rules ask of the form ---------------------------
  // True when the order must be refused: for the credit limit (atualizaItem: the current item keeps
  // the available amount), for the per-order limit, for the per-day limit. valorPendente is the
  // value about to be added (0: the order as it stands).
  virtual bool UltrapassouLimiteCredito(double valorPendente, bool atualizaItem) = 0;
  virtual bool UltrapassouLimitePedido(double valorPendente) = 0;
  virtual bool UltrapassouLimiteDia(double valorPendente) = 0;
  // Whether the taxpayer-registry check applies to an order category (0: always).
  virtual bool ativaConsultaSEFAZ(double categoriaPedido) = 0;
  // Whether a control is enabled ("B_TabelaPreco").
  virtual bool Habilitado(const std::string& Componente) const = 0;
  // The focus to the first of the controls that can take it; none may.
  virtual void Foca(const std::vector<std::string>& Componentes) = 0;
  // Brings a page of the page control to the front ("Tab_Exp").
  virtual void MostraPagina(const std::string& Pagina) = 0;
  // Unlocks (white) or locks (locked colour) a field together with its lookup button ("DBEdit5").
  virtual void HabilitaCampo(const std::string& Campo, bool Habilitado) = 0;
  // Ticks or unticks a check box as the user's click would ("CheckBox1").
  virtual void Marca(const std::string& Componente, bool Marcado) = 0;
  // Reopens the customer's credit figures (after an item changed the order's value).
  virtual void AtualizaCreditoCliente() = 0;
};

// What the load-manifest forms call back on the order list.
class IListaPedidoRomaneio {
 public:
  virtual ~IListaPedidoRomaneio() = default;
  // True when the manifest's orders may be sent together.
  virtual bool ValidaTipoFretePedidoRomaneio(double pSequencialRomaneio) = 0;
  // True when an order of the customer may join a manifest; records who allowed it.
  virtual bool validaClienteInadimplenteRomaneio(double codigoCliente, double codigoEmpresa) = 0;
};

class TContextoPedido {
 public:
  // --- the list's datasets: the list sets these once, when it creates its datasets -------------
  // The order headers; its current row is the order being edited.
  nexor::db::Query* MainTable = nullptr;
  nexor::db::DataSource* DS_MainTable = nullptr;
  // The sales parameters of one company (the list's, or the order's on the stock screen's road).
  nexor::db::Query* Q_Parametros = nullptr;
  // The companies the user may work in, on the list's company.
  nexor::db::Query* Q_Empresa = nullptr;
  // The user's permission row.
  nexor::db::Query* Q_VerificaPermissao = nullptr;
  // The current order's seven observation texts.
  nexor::db::Query* Q_Observacoes = nullptr;

  // --- the list's filter values, kept in step by the list --------------------------------------
  // Code of the list's current company (its company combo's key).
  nexor::db::Value ComboEmpresa;
  // The list's period bounds; NULL until the list is shown.
  nexor::db::Value Data;
  nexor::db::Value DataFinal;

  // --- values --------------------------------------------------------------------------------
  // Where the editing started: "CA" from the stock screen or the list itself. "BO" and "CO" are
  // tested by other forms and set by no operation.
  std::string origem;
  bool vQtdeNegociadaPorItem = false;
  bool vExibirQtdeNegociadaMixProduto = false;
  // EXPEDICAO_MANUAL_SIMPLIFICADA of the list's current company row.
  bool ProcessoSimplificadoExpedicaoManual = false;
  // Configuration gerar_romaneio_pedido, read when the list is created.
  int vGerarRomaneioPedido = 0;
  // Configuration calculo_faturamento, read when the list is shown; empty on the stock screen's
  // road, where the list is never shown.
  std::string vCalculoFaturamento;
  // Who allowed the last order into a manifest, and when.
  std::string usuarioInclusaoRomaneio;
  nexor::db::Value dataInclusaoRomaneio;
  // Currency index of the order's price table.
  double CodigoIndicePedido = 0;
  // Set by no operation: the detail always opens for editing.
  bool PedidoSomenteVisualizacao = false;

  // --- the live forms -------------------------------------------------------------------------
  // The order detail while it lives; nullptr otherwise, and then it must not be used.
  IDetalhePedido* F_DigitacaoPedidoDetalhe = nullptr;
  // The list as the manifest forms reach it; nullptr until the list offers the manifest checks.
  IListaPedidoRomaneio* Romaneio = nullptr;

  // The detail registered, or nullptr: callers check before reading it.
  IDetalhePedido* Detalhe() const { return F_DigitacaoPedidoDetalhe; }
};

// Registers a detail in the context for as long as it lives.
class TRegistroDetalhePedido {
 public:
  TRegistroDetalhePedido(TContextoPedido& Contexto, IDetalhePedido& Detalhe) : contexto_(Contexto) {
    contexto_.F_DigitacaoPedidoDetalhe = &Detalhe;
  }
  ~TRegistroDetalhePedido() { contexto_.F_DigitacaoPedidoDetalhe = nullptr; }
  TRegistroDetalhePedido(const TRegistroDetalhePedido&) = delete;
  TRegistroDetalhePedido& operator=(const TRegistroDetalhePedido&) = delete;

 private:
  TContextoPedido& contexto_;
};
