#include "framework/C_DetailGrid5.h"

#include <QShowEvent>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "framework/C_EnterComoTab.h"
#include "framework/C_OrdenaTitulo.h"
#include "framework/C_Permissoes.h"
#include "framework/C_TransacaoGravacao.h"
#include "framework/U_Recusa.h"
#include "platform/db/error.h"
#include "platform/ui/banded_view.h"
#include "platform/ui/components.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

namespace {

using nexor::db::DatasetState;
using nexor::ui::ModalResult;

// A delete applies the whole cache; with other rows' changes in it, a failure could not give back
// the deleted record without losing them.
const char* const MSG_AlteracoesPendentes =
    "Existem alterações não gravadas em outros registros. Grave-as antes de excluir este registro.";

bool editando(const nexor::db::Dataset& d) {
  return d.state() == DatasetState::Edit || d.state() == DatasetState::Insert;
}

bool podeReceberFoco(const QWidget* w) {
  return w && w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus;
}

}  // namespace

TF_DetailGrid5::TF_DetailGrid5(QWidget* parent, const QString& name) : TF_Global_Form5(parent, name) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setKeyPreview(true);
  B_Novo = nexor::ui::speedButton(ToolBar1, "B_Novo", "&Novo", "Gravar e inserir um registro");
  B_Grava = nexor::ui::speedButton(ToolBar1, "B_Grava", "&Grava", "Gravar e fechar a tela");
  B_Sair = nexor::ui::speedButton(ToolBar1, "B_Sair", "&Sair", "Fechar a janela");

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  Novo1 = nexor::ui::menuItem(PopupMenu1, "Novo1", "&Novo", "Ins");
  Grava1 = nexor::ui::menuItem(PopupMenu1, "Grava1", "&Grava", "Ctrl+S");
  Sair1 = nexor::ui::menuItem(PopupMenu1, "Sair1", "&Sair", "Esc");
  AssociaMenu(this, PopupMenu1);
  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName("PopupMenu2");
  Adiciona1 = nexor::ui::menuItem(PopupMenu2, "Adiciona1", "&Adiciona", "Ins");
  Modifica1 = nexor::ui::menuItem(PopupMenu2, "Modifica1", "&Modifica", "Return");
  Exclui1 = nexor::ui::menuItem(PopupMenu2, "Exclui1", "&Exclui", "Ctrl+Del");

  siLang_F_DetailGrid5 = new nexor::ui::Translation(this, "siLang_F_DetailGrid5");
  siLang_F_DetailGrid5->addMessage("IDS_0",
                                   {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"});
  siLang_F_DetailGrid5->addMessage(
      "IDS_1", {"Dados alterados. Deseja gravar o registro?", "Desea gravar el registro?", "Do you save record?"});

  B_Novo->onClick = [this](QObject* s) { B_NovoClick(s); };
  B_Grava->onClick = [this](QObject* s) { B_GravaClick(s); };
  B_Sair->onClick = [this](QObject* s) { B_SairClick(s); };
  Novo1->onClick = [this](QObject* s) { Novo1Click(s); };
  Grava1->onClick = [this](QObject* s) { Grava1Click(s); };
  Sair1->onClick = [this](QObject* s) { Sair1Click(s); };

  // FormCreate: a commit hook that does nothing until a descendant gives its own.
  OnCommit = [](bool) {};
  onShow = [this](QObject* s) { FormShow(s); };
  onActivate = [this](QObject* s) { FormActivate(s); };
  onClose = [this](QObject* s, nexor::ui::CloseAction& a) { FormClose(s, a); };
  onKeyPress = [this](QObject* s, QChar& k) { FormKeyPress(s, k); };
}

nexor::db::Database& TF_DetailGrid5::banco() const {
  if (MainTable && MainTable->database()) return *MainTable->database();
  return *Data_Base();
}

void TF_DetailGrid5::lePermissoes() {
  const TPermissoes p = LePermissoes(banco());
  NO_Insert = p.NO_Insert;
  NO_Update = p.NO_Update;
  NO_Delete = p.NO_Delete;
}

// --- the protocol --------------------------------------------------------------------------------

void TF_DetailGrid5::mostraModal() {
  pendentesAoAbrir_ = MainTable->updatesPending();
  try {
    showModal();
  } catch (...) {
    if (editando(*MainTable)) MainTable->cancel();
    throw;
  }
  if (editando(*MainTable)) MainTable->cancel();
}

void TF_DetailGrid5::NovoRegistro(nexor::db::Query& MTable) {
  MainTable = &MTable;
  lePermissoes();
  restauraObjetos();
  SaveObjectsNow = false;
  modo_ = Modo::Novo;
  Novo();
  mostraModal();
}

void TF_DetailGrid5::AlteraRegistro(nexor::db::Query& MTable) {
  MainTable = &MTable;
  lePermissoes();
  if (!onShow) devolveShow();
  SaveObjectsNow = NO_Update;
  modo_ = Modo::Altera;
  Altera();
  mostraModal();
}

void TF_DetailGrid5::ConsultaRegistro(nexor::db::Query& MTable) {
  MainTable = &MTable;
  modo_ = Modo::Consulta;
  nexor::ui::SpeedButton* botoes[] = {B_Grava, B_Novo};
  nexor::ui::MenuItem* itens[] = {Grava1, Novo1};
  bool estadoBotoes[2], estadoItens[2];
  for (int i = 0; i < 2; ++i) {
    estadoBotoes[i] = nexor::ui::enabledFlag(botoes[i]);
    estadoItens[i] = itens[i]->isEnabled();
    botoes[i]->setEnabled(false);
    itens[i]->setEnabled(false);
  }
  auto devolve = [&] {
    for (int i = 0; i < 2; ++i) {
      botoes[i]->setEnabled(estadoBotoes[i]);
      itens[i]->setEnabled(estadoItens[i]);
    }
  };
  try {
    mostraModal();
  } catch (...) {
    devolve();
    throw;
  }
  devolve();
}

void TF_DetailGrid5::ExcluiRegistro(nexor::db::Query& MTable, bool Pergunta, int Retorno) {
  if (Pergunta) {
    Retorno = static_cast<int>(nexor::ui::messageDlg(siLang_F_DetailGrid5->message("IDS_0"),
                                                     nexor::ui::MessageKind::Confirmation, nexor::ui::buttons::YesNo));
  }
  if (Retorno != static_cast<int>(ModalResult::Yes)) return;
  MainTable = &MTable;
  if (MainTable->updatesPending()) Recusa(MSG_AlteracoesPendentes);
  TTransacaoGravacao transacao(banco());
  try {
    MainTable->deleteRecord();
    MainTable->applyUpdates();
    OnCommit(true);
    transacao.Confirma();
  } catch (...) {
    transacao.Desfaz();
    // Nothing else was pending, so this gives back exactly the deleted record.
    MainTable->cancelUpdates();
    throw;
  }
  MainTable->commitUpdates();
}

void TF_DetailGrid5::Grava() {
  TTransacaoGravacao transacao(banco());
  nexor::db::Bookmark registro;
  try {
    MainTable->post();
    registro = MainTable->bookmark();
    MainTable->applyUpdates();
    OnCommit(false);
    transacao.Confirma();
  } catch (...) {
    transacao.Desfaz();
    // The apply left the cache as it was, so the next save writes everything again; the record
    // goes back into editing (a refused post left it there already).
    if (MainTable->active() && !editando(*MainTable) && !MainTable->isEmpty()) {
      if (!registro.empty() && MainTable->bookmarkValid(registro)) MainTable->gotoBookmark(registro);
      MainTable->edit();
    }
    throw;
  }
  MainTable->commitUpdates();
}

void TF_DetailGrid5::Novo() { MainTable->insert(); }

void TF_DetailGrid5::Altera() { MainTable->edit(); }

void TF_DetailGrid5::Cancela() { MainTable->cancelUpdates(); }

void TF_DetailGrid5::descartaAlteracoes() {
  if (pendentesAoAbrir_) {
    MainTable->cancel();
  } else {
    MainTable->cancelUpdates();
  }
}

void TF_DetailGrid5::ExecutaOnExit() {
  QWidget* ativo = activeControl();
  nexor::ui::ControlEvents* eventos = ativo ? nexor::ui::findEvents(ativo) : nullptr;
  nexor::ui::ExitHandler tirado;
  if (eventos && dynamic_cast<nexor::ui::DbEdit*>(ativo)) {
    tirado = std::move(eventos->onExit);
    eventos->onExit = nullptr;
  }
  auto devolve = [&] {
    if (tirado && eventos) eventos->onExit = std::move(tirado);
    if (podeReceberFoco(ativo)) nexor::ui::runGuarded([&] { setActiveControl(ativo); });
  };
  try {
    setActiveControl(nullptr);
    if (tirado && !tirado(ativo)) throw nexor::db::Abort();
  } catch (...) {
    devolve();
    throw;
  }
  devolve();
}

void TF_DetailGrid5::CliqueTitulo(nexor::ui::GridView& Grid, const std::string& Campo) {
  auto* query = dynamic_cast<nexor::db::Query*>(Grid.dataset());
  if (!query) throw std::logic_error("CliqueTitulo: the grid does not show a query");
  OrdenaPorCampo(*query, Campo, TMarcadorWhere::SemOrdemAnterior);
}

// --- read-only sessions --------------------------------------------------------------------------

void TF_DetailGrid5::viraSomenteLeitura() {
  if (!SaveObjectsNow) return;
  SaveObjectsNow = false;
  raise();
  SavedObjects.clear();
  TSavedObject mostrar;
  mostrar.SavedObject = this;
  mostrar.SavedClass = metaObject()->className();
  mostrar.OnShow = std::move(onShow);
  onShow = nullptr;
  SavedObjects.push_back(std::move(mostrar));

  // Every kind of button and menu item but the way out, and every grid: whatever could write.
  for (QObject* o : findChildren<QObject*>()) {
    TSavedObject s;
    s.SavedObject = o;
    s.SavedClass = o->metaObject()->className();
    if (auto* b = qobject_cast<QAbstractButton*>(o)) {
      if (b == B_Sair) continue;
      s.Enabled = nexor::ui::enabledFlag(b);
      b->setEnabled(false);
    } else if (auto* m = qobject_cast<QAction*>(o)) {
      if (m == Sair1) continue;
      s.Enabled = m->isEnabled();
      m->setEnabled(false);
    } else if (auto* g = qobject_cast<nexor::ui::GridView*>(o)) {
      s.ReadOnly = g->model()->readOnly();
      g->setReadOnly(true);
    } else if (auto* v = qobject_cast<nexor::ui::BandedView*>(o)) {
      s.ReadOnly = v->model()->readOnly();
      v->setReadOnly(true);
    } else {
      continue;
    }
    SavedObjects.push_back(std::move(s));
  }
}

void TF_DetailGrid5::devolveShow() {
  if (!SavedObjects.empty() && SavedObjects[0].OnShow) onShow = std::move(SavedObjects[0].OnShow);
}

void TF_DetailGrid5::restauraObjetos() {
  devolveShow();
  for (std::size_t i = 1; i < SavedObjects.size(); ++i) {
    QObject* o = SavedObjects[i].SavedObject;
    if (!o) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(o)) {
      b->setEnabled(SavedObjects[i].Enabled);
    } else if (auto* m = qobject_cast<QAction*>(o)) {
      m->setEnabled(SavedObjects[i].Enabled);
    } else if (auto* g = qobject_cast<nexor::ui::GridView*>(o)) {
      g->setReadOnly(SavedObjects[i].ReadOnly);
    } else if (auto* v = qobject_cast<nexor::ui::BandedView*>(o)) {
      v->setReadOnly(SavedObjects[i].ReadOnly);
    }
  }
  SavedObjects.clear();
}

bool TF_DetailGrid5::podeGravar() const {
  switch (modo_) {
    case Modo::Novo:
      return true;
    case Modo::Altera:
      return !NO_Update;
    case Modo::Consulta:
      return false;
  }
  return false;
}

// --- handlers ------------------------------------------------------------------------------------

void TF_DetailGrid5::showEvent(QShowEvent* event) {
  TF_Global_Form5::showEvent(event);
  // After the show handler, as the activation that follows it: what the descendant enabled while
  // preparing the record is turned off too.
  if (!event->spontaneous()) viraSomenteLeitura();
}

void TF_DetailGrid5::FormShow(QObject*) {
  if (podeReceberFoco(FirstTabField)) setActiveControl(FirstTabField);
}

void TF_DetailGrid5::FormActivate(QObject*) { viraSomenteLeitura(); }

void TF_DetailGrid5::FormClose(QObject*, nexor::ui::CloseAction& Action) {
  if (!MainTable || !MainTable->active()) return;
  if (!podeGravar()) {
    // A consultation or a read-only change writes nothing, whatever a control may have edited.
    if (editando(*MainTable)) MainTable->cancel();
    return;
  }
  if (editando(*MainTable)) ExecutaOnExit();
  if (!MainTable->cachedUpdates() || (!MainTable->updatesPending() && !RegistroAlterado(MainTable))) return;
  const ModalResult resposta = nexor::ui::messageDlg(
      siLang_F_DetailGrid5->message("IDS_1"), nexor::ui::MessageKind::Confirmation, nexor::ui::buttons::YesNoCancel);
  if (resposta == ModalResult::Yes) {
    Grava();
  } else if (resposta == ModalResult::No) {
    descartaAlteracoes();
  } else {
    Action = nexor::ui::CloseAction::None;
  }
}

void TF_DetailGrid5::FormKeyPress(QObject*, QChar& Key) { EnterComoTab(*this, Key, TEnterNoMemo::QuebraLinha); }

void TF_DetailGrid5::B_NovoClick(QObject* Sender) {
  ExecutaOnExit();
  Grava();
  modo_ = Modo::Novo;
  pendentesAoAbrir_ = MainTable->updatesPending();
  Novo();
  if (onShow) onShow(Sender);
}

void TF_DetailGrid5::B_GravaClick(QObject*) {
  ExecutaOnExit();
  Grava();
  close();
}

void TF_DetailGrid5::B_SairClick(QObject*) { close(); }
