#include "framework/C_EntryGrid5.h"

#include <QHeaderView>
#include <stdexcept>

#include "core/U_DataModule_Library.h"
#include "framework/C_EnterComoTab.h"
#include "framework/C_OrdenaTitulo.h"
#include "framework/C_Permissoes.h"
#include "platform/ui/components.h"

namespace {

TCriaFiltroGlobal2& criaFiltro() {
  static TCriaFiltroGlobal2 cria;
  return cria;
}

TCriaListagem5& criaListagem() {
  static TCriaListagem5 cria;
  return cria;
}

}  // namespace

void DefineCriaFiltroGlobal2(TCriaFiltroGlobal2 Cria) { criaFiltro() = std::move(Cria); }
void DefineCriaListagem5(TCriaListagem5 Cria) { criaListagem() = std::move(Cria); }

void CopiaCriterios(nexor::db::Dataset& Origem, nexor::db::Dataset& Destino) {
  Destino.close();
  Destino.open();
  if (!Origem.active()) return;
  Origem.first();
  while (!Origem.eof()) {
    Destino.append();
    const int campos = std::min(Origem.fieldCount(), Destino.fieldCount());
    for (int i = 0; i < campos; ++i) {
      if (Destino.field(i).kind() != nexor::db::FieldKind::Data) continue;
      Destino.field(i).setValue(Origem.field(i).value());
    }
    Destino.post();
    Origem.next();
  }
}

TF_EntryGrid5::TF_EntryGrid5(QWidget* parent, const QString& name)
    : TF_Global_Form5(parent, name),
      MainTable(Data_Base()),
      DS_MainTable(&MainTable),
      Q_Criterio_Filtro2({{"CONECTOR", nexor::db::FieldType::Text, 2},
                          {"CAMPO", nexor::db::FieldType::Text, 30},
                          {"OPERADOR", nexor::db::FieldType::Text, 15},
                          {"VALOR1", nexor::db::FieldType::Text, 40},
                          {"VALOR2", nexor::db::FieldType::Text, 40}}) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setKeyPreview(true);
  MainTable.setName("MainTable");
  MainTable.setCachedUpdates(true);
  MainTable.setUpdateObject(&UPD_MainTable);
  Q_Criterio_Filtro2.setName("Q_Criterio_Filtro2");

  B_Novo = nexor::ui::speedButton(ToolBar1, "B_Novo", "&Novo", "Cria um novo registro");
  B_Altera = nexor::ui::speedButton(ToolBar1, "B_Altera", "&Altera", "Altera o registro corrente");
  B_Exclui = nexor::ui::speedButton(ToolBar1, "B_Exclui", "&Exclui", "Exclui o registro corrente");
  Divisor(ToolBar1, "ToolButton1");
  B_Localiza = nexor::ui::speedButton(ToolBar1, "B_Localiza", "&Localiza", "Localiza um registro");
  B_Pesquisa_Principal = nexor::ui::speedButton(ToolBar1, "B_Pesquisa_Principal", "&Pesquisa");
  B_Pesquisa_Principal->setVisible(false);
  B_Filtro = nexor::ui::speedButton(ToolBar1, "B_Filtro", "&Filtro", "Filtra os dados");
  B_Print = nexor::ui::speedButton(ToolBar1, "B_Print", "&Imprime", "Imprime relatório de conferência");
  Divisor(ToolBar1, "ToolButton2");
  B_Sair = nexor::ui::speedButton(ToolBar1, "B_Sair", "&Sair", "Fechar a janela");

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  Novo1 = nexor::ui::menuItem(PopupMenu1, "Novo1", "&Novo", "Ins");
  Altera1 = nexor::ui::menuItem(PopupMenu1, "Altera1", "&Altera", "Alt+Return");
  Exclui1 = nexor::ui::menuItem(PopupMenu1, "Exclui1", "&Exclui", "Ctrl+Del");
  Filtro1 = nexor::ui::menuItem(PopupMenu1, "Filtro1", "&Filtro", "Ctrl+F");
  Imprime1 = nexor::ui::menuItem(PopupMenu1, "Imprime1", "&Imprime", "Ctrl+P");
  Sair1 = nexor::ui::menuItem(PopupMenu1, "Sair1", "&Sair", "Alt+F4");
  AssociaMenu(this, PopupMenu1);

  siLang_F_EntryGrid5 = new nexor::ui::Translation(this, "siLang_F_EntryGrid5");
  siLang_F_EntryGrid5->addMessage("IDS_0", {"Listagem ", "Listado", "Report"});

  B_Altera->onClick = [this](QObject* s) { B_AlteraClick(s); };
  B_Exclui->onClick = [this](QObject* s) { B_ExcluiClick(s); };
  B_Localiza->onClick = [this](QObject* s) { B_LocalizaClick(s); };
  B_Filtro->onClick = [this](QObject* s) { B_FiltroClick(s); };
  B_Print->onClick = [this](QObject* s) { B_PrintClick(s); };
  B_Sair->onClick = [this](QObject* s) { B_SairClick(s); };
  Novo1->onClick = [this](QObject*) { B_Novo->click(); };
  Altera1->onClick = [this](QObject*) { B_Altera->click(); };
  Exclui1->onClick = [this](QObject*) { B_Exclui->click(); };
  Filtro1->onClick = [this](QObject*) { B_Filtro->click(); };
  Imprime1->onClick = [this](QObject*) { B_Print->click(); };
  Sair1->onClick = [this](QObject*) { B_Sair->click(); };

  MainTable.afterOpen = [this](nexor::db::Dataset& d) { MainTableAfterOpen(d); };
  MainTable.afterPost = [this](nexor::db::Dataset& d) { MainTableAfterPost(d); };
  MainTable.afterDelete = [this](nexor::db::Dataset& d) { MainTableAfterDelete(d); };
  onShow = [this](QObject* s) { FormShow(s); };
  onClose = [this](QObject* s, nexor::ui::CloseAction& a) { FormClose(s, a); };
  onKeyPress = [this](QObject* s, QChar& k) { FormKeyPress(s, k); };
}

TF_EntryGrid5::~TF_EntryGrid5() {
  // FormDestroy; the handlers must not reach the form's buttons while it goes.
  MainTable.afterOpen = nullptr;
  MainTable.afterPost = nullptr;
  MainTable.afterDelete = nullptr;
  MainTable.close();
}

void TF_EntryGrid5::Ativa_Desativa_Botoes() {
  B_Novo->setEnabled(!NO_Insert);
  const bool temRegistro = MainTable.active() && !MainTable.isEmpty();
  if (nexor::ui::visibleFlag(B_Altera)) B_Altera->setEnabled(temRegistro);
  if (nexor::ui::visibleFlag(B_Print)) B_Print->setEnabled(temRegistro);
  if (nexor::ui::visibleFlag(B_Exclui)) B_Exclui->setEnabled(temRegistro && !NO_Delete);
  Novo1->setEnabled(nexor::ui::enabledFlag(B_Novo));
  Altera1->setEnabled(nexor::ui::enabledFlag(B_Altera));
  Exclui1->setEnabled(nexor::ui::enabledFlag(B_Exclui));
  Imprime1->setEnabled(nexor::ui::enabledFlag(B_Print));
}

void TF_EntryGrid5::FormShow(QObject*) {
  Q_Criterio_Filtro2.open();
  // Until the prohibitions are known nothing is allowed: a failing read or main query leaves the
  // buttons closed, not as designed.
  NO_Insert = NO_Update = NO_Delete = true;
  try {
    const TPermissoes p = LePermissoes(*Data_Base());
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
    MainTable.open();
  } catch (...) {
    Ativa_Desativa_Botoes();
    throw;
  }
  Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormClose(QObject*, nexor::ui::CloseAction&) { Q_Criterio_Filtro2.close(); }

void TF_EntryGrid5::FormKeyPress(QObject*, QChar& Key) { EnterComoTab(*this, Key, TEnterNoMemo::MudaFoco); }

void TF_EntryGrid5::B_LocalizaClick(QObject*) { setActiveControl(nullptr); }

void TF_EntryGrid5::B_SairClick(QObject*) { close(); }

void TF_EntryGrid5::B_FiltroClick(QObject*) {
  if (!criaFiltro()) throw std::logic_error("the criteria filter dialog is not installed");
  std::unique_ptr<IFiltroGlobal2> dialogo = criaFiltro()(*this);
  F_FiltroGlobal2 = dialogo.get();
  try {
    CopiaCriterios(Q_Criterio_Filtro2, dialogo->Criterios());
    dialogo->Filtro(MainTable);
    if (dialogo->OK()) CopiaCriterios(dialogo->Criterios(), Q_Criterio_Filtro2);
  } catch (...) {
    F_FiltroGlobal2 = nullptr;
    throw;
  }
  F_FiltroGlobal2 = nullptr;
}

void TF_EntryGrid5::B_PrintClick(QObject*) {
  if (!Grid && !cxGridTV && !cxGridBandTV) return;
  if (!criaListagem()) throw std::logic_error("the listing report is not installed");
  std::unique_ptr<IListagem5> listagem = criaListagem()();
  if (Grid) {
    listagem->CriaRelatorio(*Grid);
  } else if (cxGridTV) {
    listagem->CriaRelatorio(*cxGridTV);
  } else {
    listagem->CriaRelatorio(*cxGridBandTV);
  }
  listagem->DefineTitulo(siLang_F_EntryGrid5->message("IDS_0") + windowTitle().toStdString());
  listagem->Visualiza();
}

void TF_EntryGrid5::CliqueTitulo(nexor::ui::GridView& Grid, const std::string& Campo) {
  auto* query = dynamic_cast<nexor::db::Query*>(Grid.dataset());
  if (!query) throw std::logic_error("CliqueTitulo: the grid does not show a query");
  OrdenaPorCampo(*query, Campo, TMarcadorWhere::SemMarcadorWhere);
}

void TF_EntryGrid5::CliqueTituloCxGrid(nexor::ui::GridView& pGrid, const std::string& Campo) {
  auto* query = dynamic_cast<nexor::db::Query*>(pGrid.dataset());
  if (!query) throw std::logic_error("CliqueTituloCxGrid: the view does not show a query");
  QHeaderView* titulos = pGrid.table()->horizontalHeader();
  const int coluna = pGrid.model()->columnOf(Campo);
  const bool ascendente = titulos->isSortIndicatorShown() && coluna >= 0 && titulos->sortIndicatorSection() == coluna &&
                          titulos->sortIndicatorOrder() == Qt::AscendingOrder;
  OrdenaPorCampo(*query, Campo, TMarcadorWhere::SemMarcadorWhere, ascendente ? "DESC" : "ASC");
  if (coluna >= 0) {
    titulos->setSortIndicatorShown(true);
    titulos->setSortIndicator(coluna, ascendente ? Qt::DescendingOrder : Qt::AscendingOrder);
  }
}
