#pragma once
// The rules of the load-manifest screens without widgets: what tells the plain screen from its
// loading-order variant, how a batch of candidates splits around Marchant orders, and the writes
// of adding, removing and renumbering, each one transaction on the session "Data_Base".

#include <optional>
#include <string>
#include <vector>

#include "platform/db/value.h"

// The differences of the loading-order variant from the plain screen, as values.
struct TVarianteRomaneio {
  std::string Tag;                // program tag of the screen
  std::string Caption;            // window caption
  bool Carregamento;              // candidate and manifest statements of the variant
  bool FiltroListaPedidos;        // the order list's selection (IN-list key 2) narrows the candidates
  bool MeusPedidos;               // the "only my orders" box exists
  bool InverteOrdemEnvio;         // utiliza_ordem_entrega may reverse the loading order at sending
  bool OrdemPorLote;              // every order of a batch gets one loading order (highest + count)
  bool ValidaObjetoCusto;         // a manifest keeps to one cost object
  bool PesoBruto;                 // the weight label is the manifest's gross weight
  bool ExcluiSemItemRomaneio;     // an emptied manifest goes only when it has no item rows
  bool EscolhaMarcaExistente;     // "Romaneio" marks the opened manifest as chosen
  bool FechaPerguntaEnvio;        // closing with orders asks to send (else the close is refused)
  bool LimpaObservacoesEnvio;     // the remarks are emptied after sending
  bool NomeNoShow;                // the name choice applies at show
  bool OrdenaRomaneio;            // a title click sorts the manifest grid too
  bool FreteDescricao;            // "Frete" shows CIF/FOB (else the freight modality)
  bool TipoComissao;              // the "Tipo Comissão" column
  std::string MsgMarchantAberto;  // the manifest already holds a Marchant order
};
const TVarianteRomaneio& VariantePadrao();
const TVarianteRomaneio& VarianteCarregamento();

inline constexpr const char* MSG_SelecionePedidos =
    "Selecione o(s) pedido(s) mantendo a tecla CTRL pressionada e clicando na linha desejada !";
inline constexpr const char* MSG_RomaneioPorMarchant =
    " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! ";
inline constexpr const char* MSG_MarchantNaoIncluidos1 =
    " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant! Os pedidos: ";
inline constexpr const char* MSG_MarchantNaoIncluidos2 = "não serão incluidos no romaneio!";
inline constexpr const char* MSG_RomaneioJaPossuiMarchant =
    "O Romaneio já possui um representante Marchant. Crie um novo Romaneio!! ";
inline constexpr const char* MSG_RomaneioJaPossuiMarchantCarregamento =
    "O Romaneio já possui um represente Marchant. Crie um novo Romaneio!! ";
// Ours: the manifest open on the screen was deleted by another workstation meanwhile.
inline constexpr const char* MSG_RomaneioExcluidoOutroUsuario =
    "O romaneio foi excluído por outro usuário: nada foi gravado nele.";
inline constexpr const char* MSG_PedidosOutroRomaneio1 = "Os pedidos: ";
inline constexpr const char* MSG_PedidosOutroRomaneio2 =
    "foram incluídos em outro romaneio por outro usuário e não foram incluídos neste!";

// A candidate as the add actions sort it.
struct TCandidatoRomaneio {
  double Pedido = 0;
  std::string Composicao;
  double QtdeMarchant = 0;
  bool Marchant() const { return Composicao == "R" && QtdeMarchant > 0; }
};

// The selected candidates split: Marchant ones (with their numbers as "n, m, "), the others in
// order.
struct TLoteRomaneio {
  std::vector<double> Marchant;
  std::vector<double> Regulares;
  std::string ListaMarchant;
};
TLoteRomaneio SeparaLote(const std::vector<TCandidatoRomaneio>& Selecionados);

// What an add action of the plain screen does with a batch: refuse (with the error), go on with
// the regular orders after a notice, or go on with the whole batch.
struct TDecisaoLote {
  std::string Erro;             // refused, nothing changes
  std::string Aviso;            // shown, then the action goes on
  std::vector<double> Pedidos;  // what is added
};
// `RomaneioAberto`: a manifest is open; `MarchantNoRomaneio`: it holds a Marchant order.
TDecisaoLote DecideLote(const TLoteRomaneio& Lote, bool RomaneioAberto, bool MarchantNoRomaneio);
// The variant: only a Marchant order alone, or no Marchant order, may be added.
std::string RecusaLoteCarregamento(int Selecionados, int Marchant);

// An order accepted for the manifest: who allowed it and when; its loading order when the action
// sets one.
struct TInclusaoRomaneio {
  double Pedido = 0;
  std::string Usuario;
  nexor::db::Value Data;
  std::optional<double> Ordem;
};

// A manifest to create with the first order added (CriaRomaneio's values).
struct TNovoRomaneio {
  double Sequencial = 0;
  nexor::db::Value CodigoEmpresa;
  nexor::db::Value DataSaida;
  nexor::db::Value SequencialRegiaoVenda;
  std::string Usuario;
  std::string ObjetoCusto;  // empty: none
  std::string Frete;
};

// Puts the orders on the manifest in one transaction: the manifest created first when `Novo` is
// given, every order only while it is still on no manifest (or on this one), and, when `Renumera`,
// the manifest numbered 1..n in its loading order afterwards. Orders another user's manifest took
// meanwhile are left where they are and returned. When none at all could be added the new
// manifest is not created either. A failure undoes all of it.
std::vector<double> IncluiPedidosRomaneio(double Romaneio, double Empresa,
                                          const std::vector<TInclusaoRomaneio>& Inclusoes,
                                          const std::optional<TNovoRomaneio>& Novo, bool Renumera, bool Carregamento);

// The orders of the manifest 1..n in the manifest statement's order, in one transaction.
void RenumeraRomaneio(double Romaneio, double Empresa, bool Carregamento);

// Takes the orders off the manifest, numbers the rest 1..n and deletes the manifest when it is left
// empty and is the user's: one transaction. Returns the orders that remain.
int RemovePedidosRomaneio(double Romaneio, double Empresa, const std::vector<double>& Pedidos, bool Carregamento);

// The text of a list of orders as the messages show it: "n, m, ".
std::string ListaPedidos(const std::vector<double>& Pedidos);
// A weight as the labels show it: "###,###,##0.000" and " KG".
std::string TextoPeso(double Peso);

// A new manifest's planned departure: the delivery date of the order it is made for (the date the
// screen shows as "Previsão Embarque"), or today when the order has none or it has passed; never
// the order's emission date, which lies in the past.
nexor::db::Value DataSaidaRomaneio(const nexor::db::Value& DataEntrega, double Hoje);
