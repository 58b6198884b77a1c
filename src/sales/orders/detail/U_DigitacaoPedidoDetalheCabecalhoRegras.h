#pragma once
// What the header rules of the order detail share: the order header seen by column name, the
// message a rule refuses with, and one bound statement on the session's database. The rules
// never hold a widget; the form reads its controls, calls a rule and shows what it returns.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/value.h"
#include "platform/ui/messages.h"

// The order header: the list's order record.
class ICabecalhoPedido {
 public:
  virtual ~ICabecalhoPedido() = default;
  virtual nexor::db::Value Campo(std::string_view Nome) const = 0;
  virtual void Define(std::string_view Nome, const nexor::db::Value& Valor) = 0;
  // The changed-record test on the header.
  virtual bool Alterado() const = 0;
  // Being edited or inserted.
  virtual bool Editando() const = 0;
  virtual bool Inserindo() const = 0;
};

// The header in a dataset. Columns the record does not carry are neither read nor written: the
// list's record keeps only what its grid and its save use.
class TCabecalhoDataset : public ICabecalhoPedido {
 public:
  explicit TCabecalhoDataset(std::function<nexor::db::Dataset*()> Dataset) : dataset_(std::move(Dataset)) {}
  nexor::db::Value Campo(std::string_view Nome) const override;
  void Define(std::string_view Nome, const nexor::db::Value& Valor) override;
  bool Alterado() const override;
  bool Editando() const override;
  bool Inserindo() const override;

 private:
  std::function<nexor::db::Dataset*()> dataset_;
};

// A refusal: the text as the system shows it, and the kind of its box.
struct TMensagemRegra {
  std::string Texto;
  nexor::ui::MessageKind Tipo = nexor::ui::MessageKind::Warning;
};
using TRecusaRegra = std::optional<TMensagemRegra>;

// The sales parameters, settings and rights the header rules depend on, read when the detail shows.
struct TParametrosCabecalho {
  std::string FiltroDigitacao;         // FILTRO_DIGITACAO_PEDIDO: "R" region mode, "E" sales-team mode
  int FiltroCategoria = 0;             // FILTRO_CATEGORIA_PEDIDO, 0 to 3
  bool VisualizaTodas = false;         // the user may see every region (VISUALIZAR_PEDIDOS)
  bool TabelaDescentralizada = false;  // tabela_preco_descentralizada = 1
  bool BuscaEspecieVenda = false;      // busca_especie_cobranca_venda = 1
  std::string PaisEmpresa;             // configuration codigo_pais_empresa
  nexor::db::Value Empresa;            // the list's current company
  bool ModoRegiao() const { return FiltroDigitacao == "R"; }
  bool ModoEquipe() const { return FiltroDigitacao == "E"; }
};

using TParametrosConsulta = std::vector<std::pair<std::string, nexor::db::Value>>;

// The statement opened on the session's database with its values bound.
std::unique_ptr<nexor::db::Query> AbreConsulta(const std::string& Sql, const TParametrosConsulta& Parametros = {});
// The statement that writes run on the session's database with its values bound the same way.
void ExecutaComando(const std::string& Sql, const TParametrosConsulta& Parametros = {});

// A number of the header or of a row: NULL, empty text and non-numbers count as 0.
double NumeroDe(const nexor::db::Value& Valor);
// A text the user typed as a number (a code field): nullopt when it is not a number.
std::optional<double> NumeroDigitado(const std::string& Texto);
