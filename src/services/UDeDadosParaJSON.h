#pragma once
// The mapping between the columns of a dataset and the keys of a bank-slip API's JSON: for each
// key, the column that feeds it (when there is one) and the JSON type of the value. Five lists,
// built when the library loads: receivable titles, print type, issuer, bank account and collection
// agreement. Names only: no key, secret or value of the API is kept here.

#include <string>
#include <vector>

enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

class TDeDadosParaJSON {
 public:
  TDeDadosParaJSON(std::string ANomeColunaDataSet, std::string ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon)
      : NomeColunaDataSet(std::move(ANomeColunaDataSet)),
        NomeColunaAPI(std::move(ANomeColunaAPI)),
        TipoDoCampoJSON(ATipoDoCampoJSon) {}

  std::string NomeColunaDataSet;  // empty when the key has no column
  std::string NomeColunaAPI;      // empty in the lists of issuer, account and agreement
  TJSONTipoCampo TipoDoCampoJSON;
};

// A text list whose entries carry their mapping.
class TListaDeDadosParaJSON {
 public:
  struct Item {
    std::string Texto;
    TDeDadosParaJSON Mapeamento;
  };

  void Add(std::string Texto, TDeDadosParaJSON Mapeamento) {
    itens_.push_back({std::move(Texto), std::move(Mapeamento)});
  }
  int Count() const { return static_cast<int>(itens_.size()); }
  const Item& Items(int Indice) const { return itens_.at(static_cast<std::size_t>(Indice)); }
  // The first entry with this text (case-sensitive); -1 when none has it.
  int IndexOf(const std::string& Texto) const;

 private:
  std::vector<Item> itens_;
};

// Entry texts: the dataset column (empty for keys without one).
extern const TListaDeDadosParaJSON CamposTitulo;
extern const TListaDeDadosParaJSON CamposImpressao;
// Entry texts: the JSON key, with a mapping whose names are empty.
extern const TListaDeDadosParaJSON CamposCedente;
extern const TListaDeDadosParaJSON CamposConta;
extern const TListaDeDadosParaJSON CamposConvenio;
