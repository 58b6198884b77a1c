#pragma once
// The base of every list screen: a grid over the main query, a toolbar to create, change and
// delete records, search, filter and print, and the session user's prohibitions, read at every
// show, that decide which buttons are enabled. A descendant gives the main query its statements,
// builds the grid and attaches the actions behind "new", "change" and "delete" (normally its record
// editor's NovoRegistro, AlteraRegistro and ExcluiRegistro on MainTable).

#include <QMenu>
#include <functional>
#include <memory>
#include <string>

#include "framework/C_Global_Form5.h"
#include "platform/db/data_source.h"
#include "platform/db/mem_dataset.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/banded_view.h"
#include "platform/ui/buttons.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/translation.h"

class TF_EntryGrid5;

// The criteria filter dialog as the list drives it; the dialog's unit installs its maker with
// DefineCriaFiltroGlobal2.
class IFiltroGlobal2 {
 public:
  virtual ~IFiltroGlobal2() = default;
  // The dialog's criteria: CONECTOR, CAMPO, OPERADOR, VALOR1, VALOR2, in that order.
  virtual nexor::db::Dataset& Criterios() = 0;
  // Shows the dialog for `Tabela`; on OK it puts the criteria into the query's text and reopens it.
  virtual void Filtro(nexor::db::Query& Tabela) = 0;
  virtual bool OK() const = 0;
};
using TCriaFiltroGlobal2 = std::function<std::unique_ptr<IFiltroGlobal2>(TF_EntryGrid5& Lista)>;
void DefineCriaFiltroGlobal2(TCriaFiltroGlobal2 Cria);

// The listing report as the list prints through it; the listing's unit installs its maker with
// DefineCriaListagem5.
class IListagem5 {
 public:
  virtual ~IListagem5() = default;
  virtual void CriaRelatorio(nexor::ui::GridView& Grade) = 0;
  virtual void CriaRelatorio(nexor::ui::BandedView& Grade) = 0;
  virtual void DefineTitulo(const std::string& Titulo) = 0;
  virtual void Visualiza() = 0;
};
using TCriaListagem5 = std::function<std::unique_ptr<IListagem5>()>;
void DefineCriaListagem5(TCriaListagem5 Cria);

// Copies the rows of `Origem` into `Destino`, which is reopened empty first: one appended and
// posted row per source row, fields by position.
void CopiaCriterios(nexor::db::Dataset& Origem, nexor::db::Dataset& Destino);

class TF_EntryGrid5 : public TF_Global_Form5 {
  Q_OBJECT
 public:
  explicit TF_EntryGrid5(QWidget* parent = nullptr, const QString& name = "F_EntryGrid5");
  ~TF_EntryGrid5() override;

  // On "Data_Base", with cached updates through UPD_MainTable; the descendant gives both their
  // statements.
  nexor::db::Query MainTable;
  nexor::db::UpdateSql UPD_MainTable;
  nexor::db::DataSource DS_MainTable;
  // The filter criteria kept between two uses of the filter dialog while the list is open.
  nexor::db::MemDataset Q_Criterio_Filtro2;

  nexor::ui::SpeedButton* B_Novo;
  nexor::ui::SpeedButton* B_Altera;
  nexor::ui::SpeedButton* B_Exclui;
  nexor::ui::SpeedButton* B_Localiza;
  nexor::ui::SpeedButton* B_Pesquisa_Principal;
  nexor::ui::SpeedButton* B_Filtro;
  nexor::ui::SpeedButton* B_Print;
  nexor::ui::SpeedButton* B_Sair;
  QMenu* PopupMenu1;
  nexor::ui::MenuItem* Novo1;
  nexor::ui::MenuItem* Altera1;
  nexor::ui::MenuItem* Exclui1;
  nexor::ui::MenuItem* Filtro1;
  nexor::ui::MenuItem* Imprime1;
  nexor::ui::MenuItem* Sair1;
  // "IDS_0" begins the listing's title.
  nexor::ui::Translation* siLang_F_EntryGrid5;

  // Everything prohibited until the first show reads the prohibitions.
  bool NO_Insert = true, NO_Update = true, NO_Delete = true;
  // The filter dialog while it is open.
  IFiltroGlobal2* F_FiltroGlobal2 = nullptr;
  // What B_Print prints, the first one set: a grid, a table view, a banded view.
  nexor::ui::GridView* Grid = nullptr;
  nexor::ui::GridView* cxGridTV = nullptr;
  nexor::ui::BandedView* cxGridBandTV = nullptr;
  // Audit text of the last action, for the descendant.
  std::string Log_Nexor;

  void Ativa_Desativa_Botoes();
  void CliqueTitulo(nexor::ui::GridView& Grid, const std::string& Campo);
  // Sorts by the column, descending when the view shows it sorted ascending, else ascending.
  void CliqueTituloCxGrid(nexor::ui::GridView& pGrid, const std::string& Campo);

  virtual void FormShow(QObject* Sender);
  virtual void FormClose(QObject* Sender, nexor::ui::CloseAction& Action);
  virtual void FormKeyPress(QObject* Sender, QChar& Key);
  virtual void B_LocalizaClick(QObject* Sender);
  virtual void B_FiltroClick(QObject* Sender);
  virtual void B_PrintClick(QObject* Sender);
  virtual void B_SairClick(QObject* Sender);
  virtual void B_AlteraClick(QObject*) {}
  virtual void B_ExcluiClick(QObject*) {}
  virtual void MainTableAfterOpen(nexor::db::Dataset&) { Ativa_Desativa_Botoes(); }
  virtual void MainTableAfterPost(nexor::db::Dataset&) { Ativa_Desativa_Botoes(); }
  virtual void MainTableAfterDelete(nexor::db::Dataset&) { Ativa_Desativa_Botoes(); }
};
