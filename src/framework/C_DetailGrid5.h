#pragma once
// The modal record editor. A list hands it its main query (cached updates); the editor puts the
// query into insert or edit state, shows itself modally and saves through one protocol: post the
// record into the cache, apply the cached changes, run the descendant's commit hook and commit,
// all in one transaction; any failure rolls back and returns to editing with the cache as it was.
// It deletes records by the same protocol, turns itself read-only for users who may not update,
// and asks before closing with unsaved changes.

#include <QMenu>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "framework/C_Global_Form5.h"
#include "platform/db/query.h"
#include "platform/ui/buttons.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/translation.h"

// What a read-only session changed on one component, to be put back. Entry 0 holds the form's
// show handler.
struct TSavedObject {
  QPointer<QObject> SavedObject;
  std::string SavedClass;
  bool Enabled = true;
  bool ReadOnly = false;
  nexor::ui::NotifyHandler OnShow;
};

class TF_DetailGrid5 : public TF_Global_Form5 {
  Q_OBJECT
 public:
  explicit TF_DetailGrid5(QWidget* parent = nullptr, const QString& name = "F_DetailGrid5");

  nexor::ui::SpeedButton* B_Novo;
  nexor::ui::SpeedButton* B_Grava;
  nexor::ui::SpeedButton* B_Sair;
  QMenu* PopupMenu1;
  nexor::ui::MenuItem* Novo1;
  nexor::ui::MenuItem* Grava1;
  nexor::ui::MenuItem* Sair1;
  // For the descendants' item grids (AssociaMenu); the items have no actions here.
  QMenu* PopupMenu2;
  nexor::ui::MenuItem* Adiciona1;
  nexor::ui::MenuItem* Modifica1;
  nexor::ui::MenuItem* Exclui1;
  // "IDS_0" asks before deleting, "IDS_1" before closing with changes.
  nexor::ui::Translation* siLang_F_DetailGrid5;

  nexor::db::Query* MainTable = nullptr;
  // Gets the focus at show.
  QWidget* FirstTabField = nullptr;
  // The commit hook: false while saving, true while deleting. Runs inside the transaction.
  std::function<void(bool Excluindo)> OnCommit;
  bool NO_Insert = false, NO_Update = false, NO_Delete = false;
  // The next showing turns the form read-only.
  bool SaveObjectsNow = false;
  std::vector<TSavedObject> SavedObjects;
  int SavedObjectsCount() const { return static_cast<int>(SavedObjects.size()); }
  nexor::ui::ModalResult ButtonResult = nexor::ui::ModalResult::None;

  // --- the protocol callers use ---------------------------------------------------------------
  void NovoRegistro(nexor::db::Query& MTable);
  // Read-only for users who may not update.
  void AlteraRegistro(nexor::db::Query& MTable);
  // Deletes the current record without showing the form. With Pergunta false the deletion goes
  // ahead only when Retorno is 6 (Yes), so callers that asked on their own pass their answer.
  void ExcluiRegistro(nexor::db::Query& MTable, bool Pergunta, int Retorno);
  // Shows the current record; nothing is saved and closing asks nothing.
  void ConsultaRegistro(nexor::db::Query& MTable);

  // The save protocol; descendants call it from their own save handlers too.
  virtual void Grava();
  void Novo();
  void Altera();
  // Discards every cached change of MainTable.
  void Cancela();
  // Makes sure the active editor's exit handler has run before a save; its refusal reaches the
  // caller.
  void ExecutaOnExit();
  void CliqueTitulo(nexor::ui::GridView& Grid, const std::string& Campo);

  // --- handlers ------------------------------------------------------------------------------
  virtual void FormShow(QObject* Sender);
  virtual void FormActivate(QObject* Sender);
  virtual void FormClose(QObject* Sender, nexor::ui::CloseAction& Action);
  virtual void FormKeyPress(QObject* Sender, QChar& Key);
  virtual void B_NovoClick(QObject* Sender);
  virtual void B_GravaClick(QObject* Sender);
  virtual void B_SairClick(QObject* Sender);
  void Novo1Click(QObject*) { B_Novo->click(); }
  void Grava1Click(QObject*) { B_Grava->click(); }
  void Sair1Click(QObject*) { B_Sair->click(); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  enum class Modo { Novo, Altera, Consulta };

  nexor::db::Database& banco() const;
  void lePermissoes();
  // Turns the form read-only (once per SaveObjectsNow).
  void viraSomenteLeitura();
  void restauraObjetos();
  void devolveShow();
  // Whether closing may save: never for a consultation or a read-only change.
  bool podeGravar() const;
  // The "No" at closing: this session's changes go, changes other rows had before it stay.
  void descartaAlteracoes();
  void mostraModal();

  Modo modo_ = Modo::Altera;
  bool pendentesAoAbrir_ = false;
};
