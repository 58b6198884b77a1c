#pragma once
// The criteria filter of a list screen: rows of field, operator, values and connector become the
// list query's own WHERE clause after its WHERE marker, every value bound as a parameter, after a
// trial run shows that the statement is valid.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/C_EntryGrid5.h"
#include "framework/C_Single_Form5.h"
#include "platform/db/data_source.h"
#include "platform/db/mem_dataset.h"
#include "platform/db/query.h"
#include "platform/ui/buttons.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid_view.h"

inline constexpr const char* MSG_DataInvalida = "Data Inválida!\nFormato válido : DD/MM/AAAA";
inline constexpr const char* MSG_ErroCriterio = "Erro no Critério de Seleção!";

// The operators in the order the list offers them.
const std::vector<std::string>& OperadoresFiltro();

// The query's text with the criteria in place of everything after its WHERE marker, the sort part
// kept at the end, and the values to bind by parameter name.
struct TFiltroMontado {
  std::vector<std::string> Linhas;  // without the sort part
  std::vector<std::string> Ordem;   // from the ORDER BY marker on
  std::vector<std::pair<std::string, nexor::db::Value>> Valores;
  int Criterios = 0;
  // Empty when every value reads as its field's kind; else the message to show.
  std::string Erro;
};

// How a list shows a field: its column's caption and the caption of the group of columns it is
// in (a band), both on one line and either empty.
struct TLegendaCampo {
  std::string Titulo;
  std::string Grupo;
};

// Reads the criteria rows (CONECTOR, CAMPO, OPERADOR, VALOR1, VALOR2) against `Tabela`'s fields:
// text fields bind text, date fields a date typed "dd/mm/yyyy" (the end of "ENTRE" is taken to the
// end of its day), other fields a number. Criteria without a field are skipped.
TFiltroMontado MontaFiltro(const nexor::db::Query& Tabela, nexor::db::Dataset& Criterios);

class TF_FiltroGlobal2 : public TF_Single_Form5, public IFiltroGlobal2 {
  Q_OBJECT
 public:
  explicit TF_FiltroGlobal2(QWidget* parent = nullptr);

  // LEGENDA: the caption of CAMPO, for the grid.
  nexor::db::MemDataset Q_Criterio;
  nexor::db::DataSource DS_Criterio;
  // The fields the criteria may name (CAMPO) with the caption the user knows them by (LEGENDA).
  nexor::db::MemDataset Q_Campos;
  nexor::db::DataSource DS_Campos;
  // The caption of a field of the list, empty when the list shows none; set by who opens it.
  std::function<TLegendaCampo(const std::string& Campo)> Legenda;
  nexor::db::Query QryTeste;

  nexor::ui::GridView* DBCtrlGrid1;
  nexor::ui::DbLookupComboBox* DBComboBox1;  // CAMPO, shown by its caption
  nexor::ui::DbComboBox* DBComboBox2;        // OPERADOR
  nexor::ui::DbEdit* DBEdit1;                // VALOR1
  nexor::ui::DbEdit* DBEdit2;                // VALOR2
  nexor::ui::DbComboBox* DBComboBox3;        // CONECTOR
  nexor::ui::SpeedButton* B_Insere;
  nexor::ui::SpeedButton* B_Apaga;
  nexor::ui::SpeedButton* B_OK;
  nexor::ui::SpeedButton* B_Cancela;

  nexor::db::Dataset& Criterios() override { return Q_Criterio; }
  void Filtro(nexor::db::Query& Tabela) override;
  bool OK() const override { return OK_; }

  virtual void B_OK1Click(QObject* Sender);
  virtual void B_Cancela1Click(QObject* Sender);
  void Q_CriterioAfterInsert(nexor::db::Dataset& DataSet);
  void DBComboBox2Change();
  void DBEdit1Click();
  void DBEdit2Click();

 private:
  void PreencheCampos(const nexor::db::Query& Tabela);
  std::string LegendaDoCampo(const std::string& Campo) const;
  // Applies the criteria to `Tabela` when the trial run passes; false after "Erro no Critério".
  bool Aplica(nexor::db::Query& Tabela, const TFiltroMontado& Filtro);

  const nexor::db::Query* tabela_ = nullptr;
  std::string CampoDefault;
  std::vector<std::pair<std::string, nexor::db::Value>> ParametersValues;
  bool OK_ = false;
};

// The caption a list's grid shows for a field; empty when the grid has no column of it.
TLegendaCampo LegendaDaGrade(const TF_EntryGrid5& Lista, const std::string& Campo);

// Installs the dialog as the one the list base's "&Filtro" opens.
void InstalaFiltroGlobal2();
