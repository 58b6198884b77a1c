/*
 * Supplies the two in-memory doubles that the save-rule tests hand to TRegrasGravacaoPedido
 * besides the database connection. TCabecalhoGravacaoFalso keeps the header's current values and
 * its values from when editing began in two maps, and answers as a header that is always being
 * edited and always changed. TDetalheFalso answers the rules' questions from sets, a value map and
 * flags that a test fills before a run. It also records the requests a test later inspects: focus
 * targets, pages shown, field enablement, the registry situation text, the order and category
 * flags and the number of credit checks. limpa must run before each case so these records start
 * empty.
 */
#pragma once
// Stand-ins for what the header save rules read besides the database: the header with the values
// it had when editing began, and the order detail as values, recording what the rules ask of it.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/mem_dataset.h"
#include "sales/orders/context/U_ContextoPedido.h"
#include "sales/orders/list/U_DigitacaoPedidoGravacaoRegras.h"

namespace gravacao_testing {

class TCabecalhoGravacaoFalso : public ICabecalhoGravacao {
 public:
  // Both maps use std::less<> so Campo and Antigo can look up a string_view without building a
  // std::string.
  std::map<std::string, nexor::db::Value, std::less<>> campos, antigos;
  bool inserindo = true;

  nexor::db::Value Campo(std::string_view Nome) const override { return busca(campos, Nome); }
  void Define(std::string_view Nome, const nexor::db::Value& Valor) override { campos[std::string(Nome)] = Valor; }
  // Alterado and Editando both return true, so any rule gated on either of them runs on every
  // call.
  bool Alterado() const override { return true; }
  bool Editando() const override { return true; }
  bool Inserindo() const override { return inserindo; }
  nexor::db::Value Antigo(std::string_view Nome) const override {
    // While inserting there is no stored row, so every old value reads as a default Value even if
    // antigos holds entries.
    return inserindo ? nexor::db::Value() : busca(antigos, Nome);
  }
  // An order being edited whose stored values are the ones it holds now.
  void editando() {
    inserindo = false;
    // Order matters: fill campos, call editando, then change the fields that must differ from what
    // is stored. For example, SITUACAO "F", then editando, then "A" gives Antigo("SITUACAO") ==
    // "F".
    antigos = campos;
  }

 private:
  // A name that is absent yields a default-constructed Value instead of inserting one, so reading
  // never grows the map.
  static nexor::db::Value busca(const std::map<std::string, nexor::db::Value, std::less<>>& m, std::string_view n) {
    auto it = m.find(n);
    return it == m.end() ? nexor::db::Value() : it->second;
  }
};

class TDetalheFalso : public IDetalhePedido {
 public:
  std::set<std::string> visiveis, habilitados, marcados;
  std::map<std::string, nexor::db::Value> valores;
  // consultaSefaz starts true, so ativaConsultaSEFAZ reports that the category calls for a
  // registry check until a test turns it off.
  bool limiteCredito = false, limitePedido = false, consultaSefaz = true;
  // What the rules asked.
  std::vector<std::string> focos, paginas;
  std::map<std::string, bool> campos;
  std::string situacaoSefaz;
  // Kept as optionals so a test can tell a call that was never made from a call with false.
  std::optional<bool> pedidoHabilitado, categoriaOK;
  int verificacoesCredito = 0;

  std::string Texto(const std::string&) const override { return {}; }
  nexor::db::Value Data(const std::string&) const override { return {}; }
  bool Marcado(const std::string& c) const override { return marcados.count(c) > 0; }
  bool Visivel(const std::string& c) const override { return visiveis.count(c) > 0; }
  nexor::db::Value Valor(const std::string& n) const override {
    auto it = valores.find(n);
    return it == valores.end() ? nexor::db::Value() : it->second;
  }
  nexor::db::Dataset& Q_LocalEntrega() override { return locais; }
  nexor::db::Dataset& Q_Item_Pedido() override { return itens; }
  void DefineSituacaoConsultaSefaz(const std::string& t) override { situacaoSefaz = t; }
  void HabilitaPedido(bool h) override { pedidoHabilitado = h; }
  void DefineCategoriaOK(bool ok) override { categoriaOK = ok; }
  void HabilitaAgente() override {}
  void DefineRealizaConsulta(bool) override {}
  // Counts each call whatever the value, so a test can check whether the rules reached the credit
  // check at all.
  bool UltrapassouLimiteCredito(double, bool) override {
    ++verificacoesCredito;
    return limiteCredito;
  }
  bool UltrapassouLimitePedido(double) override { return limitePedido; }
  bool UltrapassouLimiteDia(double) override { return false; }
  bool ativaConsultaSEFAZ(double) override { return consultaSefaz; }
  void AtualizaCreditoCliente() override {}
  bool Habilitado(const std::string& c) const override { return habilitados.count(c) > 0; }
  void Foca(const std::vector<std::string>& c) override {
    // Only the first candidate is recorded. An empty list records nothing, so focos holds one
    // entry per Foca call at most.
    if (!c.empty()) focos.push_back(c.front());
  }
  void MostraPagina(const std::string& p) override { paginas.push_back(p); }
  void HabilitaCampo(const std::string& c, bool h) override { campos[c] = h; }
  void Marca(const std::string& c, bool m) override {
    if (m)
      marcados.insert(c);
    else
      marcados.erase(c);
  }

  // Back to a detail nobody asked anything yet.
  void limpa() {
    visiveis.clear();
    habilitados.clear();
    marcados.clear();
    valores.clear();
    limiteCredito = limitePedido = false;
    consultaSefaz = true;
    focos.clear();
    paginas.clear();
    campos.clear();
    situacaoSefaz.clear();
    pedidoHabilitado.reset();
    categoriaOK.reset();
    verificacoesCredito = 0;
    // Both datasets are closed as well. A test that needs an item row opens itens and appends to
    // it itself.
    locais.close();
    itens.close();
  }

  // One Float key column each. A test opens itens and posts an empty row to give the order one
  // item.
  nexor::db::MemDataset locais{{{"SEQUENCIAL_LOCAL_ENTREGA", nexor::db::FieldType::Float, 0}}};
  nexor::db::MemDataset itens{{{"SEQUENCIAL_ITEM_PEDIDO", nexor::db::FieldType::Float, 0}}};
};

// The message of a refusal, empty for none.
inline std::string texto(const TResultadoGravacao& r) { return r ? r->Texto : std::string(); }

}  // namespace gravacao_testing
