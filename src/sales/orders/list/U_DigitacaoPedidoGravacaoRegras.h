#pragma once
// The rules that run each time the order header is posted: about forty checks that can refuse the
// save with a message, the columns they derive, and the rows they write with it (the reserved
// invoice number, the network-distribution rows, the customer's registry rows). No widgets: they
// read the header, the parameters and the detail through values and return the refusal to show.
//
// They run inside the header's save. Everything they write is undone with a refusal, so a refused
// save leaves the database as it was, and the delivery-date limit is checked before the row reaches
// the cache.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/datetime.h"
#include "platform/db/value.h"
#include "platform/ui/messages.h"
#include "sales/orders/context/U_ContextoPedido.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoRegras.h"

extern const char* const MSG_GrupoIcmsCancelada;
extern const char* const MSG_NumeroReservadoSemSerie;
extern const char* const MSG_NumeroReservadoNaoPermitido;
extern const char* const MSG_RegiaoNaoPermitida;
extern const char* const MSG_EquipeObrigatoria;
extern const char* const MSG_AgenteForaDaEquipeInformada;
extern const char* const MSG_ClienteBloqueado;
extern const char* const MSG_EsseClienteNaoEDoRepresentante;
extern const char* const MSG_TabelaNaoPertenceAoRepresentante;
extern const char* const MSG_EspecieNaoAutorizadaClienteCondicao;
extern const char* const MSG_EspecieNaoDoRepresentanteCondicao;
extern const char* const MSG_EspecieNaoPermitidaRegiao;
extern const char* const MSG_AgenteNaoPermitidoRegiao;
extern const char* const MSG_RegiaoSemPermissaoVisualizar;
extern const char* const MSG_AgenteOuRegiaoInvalidos;
extern const char* const MSG_CategoriaInvalidaAgente;
extern const char* const MSG_CategoriaInvalidaCliente;
extern const char* const MSG_CategoriaInvalidaAgenteCliente;
extern const char* const MSG_ClienteNaoPertenceAoAgente;
extern const char* const MSG_SemAlmoxarifadoTerceiro;
extern const char* const MSG_DescontoPromocionalMaximo;
extern const char* const MSG_DescontoEspecialMaximo;
extern const char* const MSG_DescontoFinanceiroMaximo;
extern const char* const MSG_SecaoInvalida;
extern const char* const MSG_SuframaVencido;
extern const char* const MSG_PedidoAgrupado;
extern const char* const MSG_PedidoFaturadoTransmitido;
extern const char* const MSG_PortoInvalido;
extern const char* const MSG_InformeEquipeVenda;
extern const char* const MSG_NotaDevolucaoObrigatoria;
extern const char* const MSG_DataEntregaObrigatoria;
extern const char* const MSG_FreteSoModalidadeZeroOuTres;

// The texts of the detail's registry situation after a check.
std::string TextoSituacaoSefaz(const std::string& Situacao);

// The order header as it is posted, with the values it had when editing began.
class ICabecalhoGravacao : public ICabecalhoPedido {
 public:
  // The column's value when editing began; NULL for a new row.
  virtual nexor::db::Value Antigo(std::string_view Nome) const = 0;
};

// The header in the list's dataset.
class TCabecalhoGravacaoDataset : public ICabecalhoGravacao {
 public:
  explicit TCabecalhoGravacaoDataset(nexor::db::Dataset& Dataset);
  nexor::db::Value Campo(std::string_view Nome) const override { return cabecalho_.Campo(Nome); }
  void Define(std::string_view Nome, const nexor::db::Value& Valor) override { cabecalho_.Define(Nome, Valor); }
  bool Alterado() const override { return cabecalho_.Alterado(); }
  bool Editando() const override { return cabecalho_.Editando(); }
  bool Inserindo() const override { return cabecalho_.Inserindo(); }
  nexor::db::Value Antigo(std::string_view Nome) const override;

 private:
  nexor::db::Dataset& dataset_;
  TCabecalhoDataset cabecalho_;
};

// Two values of a column compared as the database compares them: numbers by value whatever their
// type, an empty text as NULL.
bool MesmoValorCabecalho(const nexor::db::Value& A, const nexor::db::Value& B);

// What the save rules read besides the header: the sales parameters of the order's company, the
// user's rights, a setting and the list's own values.
struct TParametrosGravacao {
  std::string FiltroDigitacao;              // "R" region mode, "E" sales-team mode
  nexor::db::Value FiltroCategoria;         // FILTRO_CATEGORIA_PEDIDO; only 0 to 3 check the category
  int VisualizarPedidos = 0;                // the user's VISUALIZAR_PEDIDOS
  int VisualizarRegioes = 0;                // the user's VISUALIZAR_REGIOES
  bool TabelaPrecoDescentralizada = false;  // tabela_preco_descentralizada = 1
  int BuscaEspecieCobrancaVenda = 0;        // busca_especie_cobranca_venda
  int LayoutExportacaoDados = 0;            // LAYOUT_EXPORTACAO_DADOS
  nexor::db::Value DiasMaximoEntrega;       // dias_maximo_entrega; NULL or 0: no limit
  std::string TipoDiasMaximoEntrega = "C";  // "U": business days
  std::string UtilizaPedidoPlataforma;      // setting utiliza_pedido_plataforma
  nexor::db::Value EmpresaLista;            // the list's company
  nexor::db::Value EmpresaCorrente;         // the company of the list's current company row
  std::string Titulo;                       // the list's caption
  std::string Usuario;                      // the session's user
  bool ModoRegiao() const { return FiltroDigitacao == "R"; }
  bool ModoEquipe() const { return FiltroDigitacao == "E"; }
};

// The parameters of the order's company and the user's rights as the save reads them. The stock
// screen opens an order of any company in a list that stays on the user's working company, so
// the rules' limits and modes come from the order's company, not the list's.
TParametrosGravacao LeParametrosGravacao(const nexor::db::Value& EmpresaPedido, const nexor::db::Value& EmpresaLista);

// A refusal: its message, the box's kind and caption (empty: the kind's), and what the detail does
// once the message is closed (the focus, a page, a check box).
struct TRecusaGravacao {
  std::string Texto;
  nexor::ui::MessageKind Tipo = nexor::ui::MessageKind::Warning;
  std::string Titulo;
  std::function<void()> Depois;
};
using TResultadoGravacao = std::optional<TRecusaGravacao>;

// The taxpayer-registry lookup of the list: 0 enabled, 1 not enabled, -1 another registry status,
// anything else no answer; the reply's XML comes back in Xml.
using TConsultaRegistro =
    std::function<int(double Empresa, const std::string& CNPJ, const std::string& UF, std::string& Xml)>;

// "H" enabled, "B" blocked or "N" not checked, for a customer seen by the registry; a company
// asked about gets its occurrence row (and, when not enabled, its blocking row). Never raises.
std::string ConsultaSituacaoCliente(const nexor::db::Value& CodigoCliente, const nexor::db::Value& CodigoEmpresa,
                                    const TConsultaRegistro& Consulta);

// `Dias` successive next due dates after `Data` as the financial package accepts them.
nexor::db::DateTime SomaDiasUteis(int Dias, nexor::db::DateTime Data, const nexor::db::Value& Empresa);

class TRegrasGravacaoPedido {
 public:
  // `Detalhe` may be null: the rules that read the detail's controls then pass.
  TRegrasGravacaoPedido(ICabecalhoGravacao& Cabecalho, const TParametrosGravacao& Parametros, IDetalhePedido* Detalhe,
                        TConsultaRegistro Consulta);

  // Every rule in its order; the first refusal ends the run, with what was written undone.
  TResultadoGravacao AntesGravar();
  // What the detail shows once the header is posted.
  void AposGravar();

  // CODIGO_REPRESENTANTE as the last run found it.
  double codigo_agente = 0;

 private:
  using Regra = TResultadoGravacao (TRegrasGravacaoPedido::*)();
  TResultadoGravacao categoriaAtiva();
  TResultadoGravacao tipoFrete();
  TResultadoGravacao gruposIcms();
  TResultadoGravacao enderecosCliente();
  TResultadoGravacao regiao();
  TResultadoGravacao numeroReservado();
  TResultadoGravacao permissaoRegiao();
  TResultadoGravacao equipeVenda();
  TResultadoGravacao clienteBloqueado();
  TResultadoGravacao clienteDoRepresentante();
  TResultadoGravacao tabelaPreco();
  TResultadoGravacao condicaoPagamento();
  TResultadoGravacao especieCobranca();
  TResultadoGravacao modoRegiao();
  TResultadoGravacao categoriaPermitida();
  TResultadoGravacao clienteDoAgente();
  TResultadoGravacao categoriaExpedida();
  TResultadoGravacao credito();
  TResultadoGravacao descontos();
  TResultadoGravacao localEntrega();
  TResultadoGravacao secaoComercial();
  TResultadoGravacao suframa();
  TResultadoGravacao pedidoAgrupado();
  TResultadoGravacao pedidoFaturado();
  TResultadoGravacao portoExportacao();
  TResultadoGravacao situacaoRegistro();
  TResultadoGravacao equipeOrigemRegistro();
  TResultadoGravacao acordoComercial();
  TResultadoGravacao notaDevolucao();
  TResultadoGravacao setorVenda();
  TResultadoGravacao distribuicaoRede();
  TResultadoGravacao dataEntregaObrigatoria();
  TResultadoGravacao entidadesAtivas();
  TResultadoGravacao freteCobrado();
  TResultadoGravacao limiteDataEntrega();
  // geraRegistroNumeroReservado: the order's reservation row replaced by the header's number.
  TResultadoGravacao geraRegistroNumeroReservado();

  nexor::db::Value campo(std::string_view Nome) const { return cabecalho_.Campo(Nome); }
  double numero(std::string_view Nome) const { return NumeroDe(cabecalho_.Campo(Nome)); }
  // On a row being edited: the column differs from its value when editing began.
  bool alterou(std::string_view Nome) const;
  // Inserting, or the column changed.
  bool novoOuAlterou(std::string_view Nome) const;

  ICabecalhoGravacao& cabecalho_;
  const TParametrosGravacao& parametros_;
  IDetalhePedido* detalhe_;
  TConsultaRegistro consulta_;
  // RETORNO_BENEF_TERCEIRO of the permitted category.
  bool retornoTerceiro_ = false;
};
