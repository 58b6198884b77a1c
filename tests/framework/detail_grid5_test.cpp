// The record editor: the save and delete protocol inside one transaction (an engine fault in the
// middle of an apply leaves the database and the cache as they were), the caller's transaction left
// to the caller, the question at closing, read-only and consultation sessions, exit handlers.

#include <QApplication>
#include <functional>
#include <optional>
#include <stdexcept>

#include "base_forms_fixture.h"
#include "framework/C_DetailGrid5.h"
#include "platform/db/error.h"
#include "platform/db/update_sql.h"
#include "platform/ui/components.h"
#include "platform/ui/db_controls.h"

namespace framework_testing {
namespace {

using nexor::db::DatasetState;
using nexor::db::UpdateStatus;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

// An editor as a descendant builds one: a bound edit with an exit rule, an item button and grid,
// and a show handler that prepares the record.
class TF_RegistroTeste : public TF_DetailGrid5 {
 public:
  // The data source is built with no dataset; the fixture points it at the query once the editor
  // exists, and the edit below is bound to the NOME field through it.
  TF_RegistroTeste() : TF_DetailGrid5(nullptr, "F_RegistroTeste"), DS_Registro(nullptr) {
    EdNome = new nexor::ui::DbEdit(this, "EdNome");
    nexor::ui::place(EdNome, "EdNome");
    EdNome->setDataSource(&DS_Registro);
    EdNome->setDataField("NOME");
    // A throw of Abort from the exit handler is how a refusing field rule stops the editor;
    // RefusingExitHandlerStopsGravaBeforeTheSave sets recusaNome so that clicking B_Grava stops
    // here, before anything is written.
    nexor::ui::events(EdNome).setOnExit([this](QObject*) {
      if (recusaNome) throw nexor::db::Abort();
    });
    B_Itens = nexor::ui::button(this, "B_Itens", "Itens");
    GradeItens = new nexor::ui::GridView(this, "GradeItens");
    nexor::ui::place(GradeItens, "GradeItens");
    FirstTabField = EdNome;
  }
  // The base handler runs first so its own preparation of the record happens, and then the show is
  // counted. Tests read mostras to tell whether the handler ran again: 1 after one opening, 2
  // after Novo1 or a second session on the same editor.
  void FormShow(QObject* Sender) override {
    TF_DetailGrid5::FormShow(Sender);
    ++mostras;
  }
  nexor::db::DataSource DS_Registro;
  nexor::ui::DbEdit* EdNome;
  nexor::ui::Button* B_Itens;
  nexor::ui::GridView* GradeItens;
  // Set and cleared by a test inside the modal to switch the exit rule between refusing and
  // letting the focus leave.
  bool recusaNome = false;
  // Counts across sessions because the same editor object serves every session of a test.
  int mostras = 0;
};

// Each test starts with rows 1 ANA and 2 BIA, a cached-updates query over them and an editor bound
// to that query. Tests that loop over cases call TearDown and then SetUp themselves, so every case
// starts from this state with no leftover cache, hook or statement.
class DetailGrid5Test : public nexor::test::EmCadaMotor<BibliotecaTest> {
 public:
  void SetUp() override {
    BibliotecaTest::SetUp();
    // The UNIQUE constraint on NOME is the tool the tests use to make a write fail: appending a
    // row named BIA, or renaming row 1 to BIA, collides with row 2.
    tabelaDeTeste(
        "CREATE TABLE NEXOR__REGISTRO_TESTE (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(30) NOT NULL, "
        "CONSTRAINT UK_REGISTRO_TESTE_NOME UNIQUE (NOME))");
    nativo("INSERT INTO NEXOR__REGISTRO_TESTE VALUES (1, 'ANA'), (2, 'BIA')");
    tabela = std::make_unique<nexor::db::Query>(Data_Base());
    tabela->setName("MainTable");
    tabela->sql().add("SELECT ID, NOME FROM NEXOR.REGISTRO_TESTE ORDER BY ID");
    upd.setInsertSql("INSERT INTO NEXOR.REGISTRO_TESTE (ID, NOME) VALUES (:ID, :NOME)");
    // Modify and delete find the stored row by :OLD_ID, the key the row had when it was read,
    // rather than by the value in the edited record.
    upd.setModifySql("UPDATE NEXOR.REGISTRO_TESTE SET NOME = :NOME WHERE ID = :OLD_ID");
    upd.setDeleteSql("DELETE FROM NEXOR.REGISTRO_TESTE WHERE ID = :OLD_ID");
    // With cached updates a post only records the change in the query's cache. Nothing reaches the
    // table until the editor applies the cache, and updatesPending tells whether something is
    // still waiting to be written.
    tabela->setCachedUpdates(true);
    tabela->setUpdateObject(&upd);
    tabela->open();
    editor = std::make_unique<TF_RegistroTeste>();
    editor->DS_Registro.setDataset(tabela.get());
    // MainTable is the dataset the editor saves and deletes through.
    editor->MainTable = tabela.get();
  }
  void TearDown() override {
    // The editor goes first because it and its data source refer to the query.
    editor.reset();
    tabela.reset();
    BibliotecaTest::TearDown();
  }

  std::string nomeNoBanco(int id) {
    return valor("SELECT NOME FROM NEXOR.REGISTRO_TESTE WHERE ID = " + std::to_string(id)).toText();
  }
  long long linhasNoBanco() { return valor("SELECT COUNT(*) FROM NEXOR.REGISTRO_TESTE").toInteger(); }
  // ASSERT inside a void helper returns only from the helper. A failed locate therefore shows as a
  // test failure, but the calling test goes on running.
  void vaiPara(int id) { ASSERT_TRUE(tabela->locate("ID", nexor::db::Value(id))); }
  // The appended row is left unposted, in Insert, so the save under test has to post it itself.
  void anexa(int id, const nexor::db::Value& nome) {
    tabela->append();
    tabela->fieldByName("ID").setAsInteger(id);
    tabela->fieldByName("NOME").setValue(nome);
  }

  // Declared before tabela so it is destroyed after the query, which keeps a pointer to it through
  // setUpdateObject.
  nexor::db::UpdateSql upd;
  std::unique_ptr<nexor::db::Query> tabela;
  std::unique_ptr<TF_RegistroTeste> editor;
};

TEST_P(DetailGrid5Test, SaveRollsBackAndKeepsCacheWhenApplyFailsOnSecondRow) {
  // Row 1 is changed and posted into the cache, then row 3 is appended. The apply writes row 1's
  // update first and then fails on row 3's insert.
  vaiPara(1);
  tabela->edit();
  tabela->fieldByName("NOME").setAsString("ANA MARIA");
  tabela->post();
  anexa(3, "BIA");  // the unique name breaks the second write of the apply

  try {
    editor->Grava();
    FAIL() << "the save should have failed";
  } catch (const nexor::db::Error& e) {
    // The engine's error reaches the caller of Grava with its own code; for the duplicate name the
    // test expects 1.
    EXPECT_EQ(e.code(), 1);
  }
  // The first row had been written before the failure: the rollback took it back.
  EXPECT_EQ(nomeNoBanco(1), "ANA");
  EXPECT_EQ(linhasNoBanco(), 2);
  EXPECT_FALSE(Data_Base()->inTransaction());
  // Back in editing on the record being saved, with both changes still to be written.
  EXPECT_EQ(tabela->state(), DatasetState::Edit);
  EXPECT_EQ(tabela->fieldByName("ID").asInteger(), 3);
  EXPECT_TRUE(tabela->updatesPending());

  // Correcting only the name and saving again writes both cached changes at once: the update of
  // row 1 and the insert of row 3.
  tabela->fieldByName("NOME").setAsString("CAIO");
  editor->Grava();
  EXPECT_EQ(nomeNoBanco(1), "ANA MARIA");
  EXPECT_EQ(nomeNoBanco(3), "CAIO");
  EXPECT_FALSE(tabela->updatesPending());
  EXPECT_EQ(tabela->state(), DatasetState::Browse);
}

TEST_P(DetailGrid5Test, EveryFaultInsideTheSaveLeavesDatabaseAndCacheAsTheyWere) {
  // Each case breaks the save at a different step, after row 2 was already changed in the cache.
  // Every one must end with row 2 still BIA in the table, no transaction left open, row 3 current
  // and both changes still pending.
  struct Caso {
    const char* nome;
    std::function<void(DetailGrid5Test&)> prepara;
  };
  const Caso casos[] = {
      {"NOT NULL column left empty", [](DetailGrid5Test& t) { t.anexa(3, nexor::db::Value()); }},
      {"update statement that raises",
       [](DetailGrid5Test& t) {
         // The insert names a column the table does not have, so the statement itself raises on
         // the engine.
         t.upd.setInsertSql("INSERT INTO NEXOR.REGISTRO_TESTE (ID, NOME, NAO_EXISTE) VALUES (:ID, :NOME, 1)");
         t.anexa(3, "CAIO");
       }},
      {"commit hook that raises",
       [](DetailGrid5Test& t) {
         // The commit hook throws after the rows were written, so only the rollback can take them
         // back.
         t.editor->OnCommit = [](bool) { throw nexor::db::Error(20001, "ORA-20001: Pedido sem itens"); };
         t.anexa(3, "CAIO");
       }},
      {"refusing before-post rule",
       [](DetailGrid5Test& t) {
         t.tabela->beforePost = [](nexor::db::Dataset&) { throw nexor::db::Abort(); };
         t.anexa(3, "CAIO");
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // TearDown and then SetUp rebuild the table, the query and the editor, so a hook or statement
    // set by the previous case does not carry over.
    TearDown();
    SetUp();
    vaiPara(2);
    tabela->edit();
    tabela->fieldByName("NOME").setAsString("BIANCA");
    tabela->post();
    c.prepara(*this);
    EXPECT_ANY_THROW(editor->Grava());
    EXPECT_EQ(nomeNoBanco(2), "BIA");
    EXPECT_EQ(linhasNoBanco(), 2);
    EXPECT_FALSE(Data_Base()->inTransaction());
    // The state left behind depends on the step that failed, so either editing state is accepted;
    // the check that matters is that row 3 is still the current record.
    EXPECT_TRUE(tabela->state() == DatasetState::Edit || tabela->state() == DatasetState::Insert);
    EXPECT_EQ(tabela->fieldByName("ID").asInteger(), 3);
    EXPECT_TRUE(tabela->updatesPending());
  }
}

// A save made inside the caller's open transaction must leave that transaction open. A failed save
// undoes only its own writes, and a successful one does not commit.
TEST_P(DetailGrid5Test, SaveInsideTheCallersTransactionLeavesItToTheCaller) {
  nexor::db::Database& banco = *Data_Base();
  banco.startTransaction();
  // This row is the caller's own work inside its transaction, and it must survive the failed save.
  sql("INSERT INTO NEXOR.REGISTRO_TESTE (ID, NOME) VALUES (10, 'DO CHAMADOR')");

  anexa(3, "BIA");
  EXPECT_ANY_THROW(editor->Grava());
  // The failure undid only the save's own work.
  EXPECT_TRUE(banco.inTransaction());
  EXPECT_EQ(nomeNoBanco(10), "DO CHAMADOR");
  // 3 rows: the starting 1 and 2, plus the caller's 10; the failed insert of row 3 is gone.
  EXPECT_EQ(linhasNoBanco(), 3);

  tabela->fieldByName("NOME").setAsString("CAIO");
  editor->Grava();
  EXPECT_TRUE(banco.inTransaction()) << "the save committed its caller's transaction";
  EXPECT_EQ(nomeNoBanco(3), "CAIO");

  // Rolling back the caller's transaction removes both row 10 and the saved row 3, leaving 2 rows,
  // which shows the save wrote inside that transaction.
  banco.rollback();
  EXPECT_EQ(linhasNoBanco(), 2);
}

TEST_P(DetailGrid5Test, NewRecordSavedWithGravaClosesTheForm) {
  // The callback runs while the named form is shown modally, so the checks and clicks inside it
  // happen with the form open.
  respostas.modal("F_RegistroTeste", [&](QWidget&) {
    EXPECT_EQ(tabela->state(), DatasetState::Insert);
    tabela->fieldByName("ID").setAsInteger(3);
    tabela->fieldByName("NOME").setAsString("CAIO");
    // The click saves the record and closes the form itself; returning None adds no closing of the
    // callback's own.
    editor->B_Grava->click();
    EXPECT_FALSE(editor->isVisible());
    return ModalResult::None;
  });
  editor->NovoRegistro(*tabela);
  EXPECT_EQ(nomeNoBanco(3), "CAIO");
  EXPECT_EQ(tabela->state(), DatasetState::Browse);
  EXPECT_FALSE(tabela->updatesPending());
  // One opening, one run of the show handler.
  EXPECT_EQ(editor->mostras, 1);
}

TEST_P(DetailGrid5Test, NovoSavesAndPreparesTheNextRecordAsAtOpening) {
  respostas.modal("F_RegistroTeste", [&](QWidget&) {
    tabela->fieldByName("ID").setAsInteger(3);
    tabela->fieldByName("NOME").setAsString("CAIO");
    // Novo1 saves the typed record and then starts a new insertion, running the show handler again
    // as at opening, so mostras goes to 2.
    editor->Novo1->click();
    EXPECT_EQ(tabela->state(), DatasetState::Insert);
    EXPECT_EQ(editor->mostras, 2);
    return ModalResult::Cancel;  // closing now: the fresh record has nothing typed, nothing is asked
  });
  editor->NovoRegistro(*tabela);
  EXPECT_EQ(nomeNoBanco(3), "CAIO");
  EXPECT_EQ(linhasNoBanco(), 3);
  // The query holds 3 rows: the saved row 3 joined the list, and the empty insertion left by Novo1
  // was dropped when the form closed.
  EXPECT_EQ(tabela->recordCount(), 3);
}

TEST_P(DetailGrid5Test, ClosingWithChangesFollowsTheAnswer) {
  struct Caso {
    ModalResult resposta;
    const char* nomeNoBanco;
    const char* nomeNaLista;
  };
  // With Yes, row 1's edit is saved; with No, it is undone both in the table and in the list. In
  // both cases row 2's BIANCA, cached before the session, stays in the list.
  for (const Caso c : {Caso{ModalResult::Yes, "ANA MARIA", "ANA MARIA"}, Caso{ModalResult::No, "ANA", "ANA"}}) {
    SCOPED_TRACE(static_cast<int>(c.resposta));
    TearDown();
    SetUp();
    // Another row's change made before this editing session must survive a "No".
    vaiPara(2);
    tabela->edit();
    tabela->fieldByName("NOME").setAsString("BIANCA");
    tabela->post();
    vaiPara(1);
    respostas.modal("F_RegistroTeste", [&](QWidget&) {
      tabela->fieldByName("NOME").setAsString("ANA MARIA");
      editor->B_Sair->click();
      return ModalResult::None;
    });
    // The answer is scripted before the call because the question comes up while AlteraRegistro
    // runs the modal.
    respostas.answer(c.resposta, MessageKind::Confirmation, "Dados alterados. Deseja gravar o registro?");
    editor->AlteraRegistro(*tabela);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(nomeNoBanco(1), c.nomeNoBanco);
    vaiPara(1);
    EXPECT_EQ(tabela->fieldByName("NOME").asString(), c.nomeNaLista);
    vaiPara(2);
    EXPECT_EQ(tabela->fieldByName("NOME").asString(), "BIANCA");
    EXPECT_EQ(tabela->state(), DatasetState::Browse);
    // Every scripted dialog was used.
    EXPECT_TRUE(respostas.done());
  }
}

// Cancel to the closing question keeps the form open with the edit intact. The callback's Cancel
// then closes the form again, which asks a second time; the scripted No discards the change.
TEST_P(DetailGrid5Test, CancelAtClosingKeepsTheFormOpenAndEditing) {
  vaiPara(1);
  respostas.modal("F_RegistroTeste", [&](QWidget&) {
    tabela->fieldByName("NOME").setAsString("ANA MARIA");
    editor->Sair1->click();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(tabela->state(), DatasetState::Edit);
    EXPECT_EQ(tabela->fieldByName("NOME").asString(), "ANA MARIA");
    return ModalResult::Cancel;
  });
  // Scripted answers are used in the order given: first the Cancel for the click, then the No for
  // the closing.
  respostas.answer(ModalResult::Cancel, MessageKind::Confirmation);
  respostas.answer(ModalResult::No, MessageKind::Confirmation);
  editor->AlteraRegistro(*tabela);
  EXPECT_EQ(nomeNoBanco(1), "ANA");
  EXPECT_EQ(tabela->fieldByName("NOME").asString(), "ANA");
}

// A Yes at closing whose save fails on the duplicate BIA keeps the form open in editing. The error
// is reported rather than thrown out of AlteraRegistro, and the corrected name then saves.
TEST_P(DetailGrid5Test, FailedSaveAtClosingKeepsTheFormOpenInEditing) {
  vaiPara(1);
  respostas.modal("F_RegistroTeste", [&](QWidget&) {
    tabela->fieldByName("NOME").setAsString("BIA");
    editor->B_Sair->click();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(tabela->state(), DatasetState::Edit);
    tabela->fieldByName("NOME").setAsString("ANA MARIA");
    editor->B_Grava->click();
    return ModalResult::None;
  });
  respostas.answer(ModalResult::Yes, MessageKind::Confirmation);
  editor->AlteraRegistro(*tabela);
  ASSERT_EQ(erros.size(), 1u);
  // The one reported message carries the engine's text for the duplicate name.
  EXPECT_NE(erros[0].find("ORA-00001"), std::string::npos);
  EXPECT_EQ(nomeNoBanco(1), "ANA MARIA");
}

TEST_P(DetailGrid5Test, UpdateProhibitionOpensReadOnlyAndTheNextNewRecordIsEditableAgain) {
  // The three values are insert, update and delete, in that order; 1 prohibits updating here.
  Permissoes(0, 1, 0);
  // Gives the items grid a model, so that its read-only flag can be checked.
  editor->GradeItens->setDataset(tabela.get());
  vaiPara(1);
  respostas.modal("F_RegistroTeste", [&](QWidget&) {
    for (QObject* o : std::initializer_list<QObject*>{editor->B_Grava, editor->B_Novo, editor->B_Itens})
      EXPECT_FALSE(qobject_cast<QWidget*>(o)->isEnabled()) << o->objectName().toStdString();
    EXPECT_FALSE(editor->Grava1->isEnabled());
    EXPECT_FALSE(editor->Novo1->isEnabled());
    EXPECT_TRUE(editor->GradeItens->model()->readOnly());
    EXPECT_TRUE(editor->B_Sair->isEnabled());
    EXPECT_TRUE(editor->Sair1->isEnabled());
    tabela->fieldByName("NOME").setAsString("ANA MARIA");
    editor->B_Sair->click();  // asks nothing
    return ModalResult::None;
  });
  editor->AlteraRegistro(*tabela);
  // The typed change was discarded, not written, and the record is back in Browse.
  EXPECT_EQ(tabela->state(), DatasetState::Browse);
  EXPECT_FALSE(tabela->updatesPending());
  EXPECT_EQ(tabela->fieldByName("NOME").asString(), "ANA");
  EXPECT_EQ(nomeNoBanco(1), "ANA");

  // The next session, on a new record, gets every action and the grid back; read-only mode does
  // not carry over.
  respostas.modal("F_RegistroTeste", [&](QWidget&) {
    EXPECT_TRUE(editor->B_Grava->isEnabled());
    EXPECT_TRUE(editor->B_Novo->isEnabled());
    EXPECT_TRUE(editor->B_Itens->isEnabled());
    EXPECT_TRUE(editor->Grava1->isEnabled());
    EXPECT_FALSE(editor->GradeItens->model()->readOnly());
    return ModalResult::Cancel;
  });
  editor->NovoRegistro(*tabela);
  EXPECT_EQ(editor->mostras, 2) << "the show handler came back for the new record";
}

TEST_P(DetailGrid5Test, NewRecordOfAUserWhoMayNotUpdateIsNotDiscardedSilently) {
  // Only updating is prohibited. A new record is not read-only, so leaving it with data typed
  // still asks, and Yes saves it.
  Permissoes(0, 1, 0);
  respostas.modal("F_RegistroTeste", [&](QWidget&) {
    tabela->fieldByName("ID").setAsInteger(3);
    tabela->fieldByName("NOME").setAsString("CAIO");
    editor->B_Sair->click();
    return ModalResult::None;
  });
  respostas.answer(ModalResult::Yes, MessageKind::Confirmation, "Dados alterados");
  editor->NovoRegistro(*tabela);
  EXPECT_EQ(nomeNoBanco(3), "CAIO");
}

TEST_P(DetailGrid5Test, ConsultationWritesNothingAndGivesTheButtonsBack) {
  editor->B_Novo->setEnabled(false);  // a state of the descendant's own, kept through the consultation
  vaiPara(1);
  respostas.modal("F_RegistroTeste", [&](QWidget&) {
    EXPECT_FALSE(editor->B_Grava->isEnabled());
    EXPECT_FALSE(editor->Grava1->isEnabled());
    EXPECT_FALSE(editor->Novo1->isEnabled());
    tabela->edit();  // what a data-aware control does when typed into
    tabela->fieldByName("NOME").setAsString("ANA MARIA");
    editor->B_Sair->click();  // asks nothing
    return ModalResult::None;
  });
  editor->ConsultaRegistro(*tabela);
  EXPECT_EQ(tabela->state(), DatasetState::Browse);
  EXPECT_EQ(tabela->fieldByName("NOME").asString(), "ANA");
  EXPECT_FALSE(tabela->updatesPending());
  // Closing the consultation restores the buttons to how they were before it: B_Grava is enabled
  // again, and B_Novo stays disabled as the descendant left it.
  EXPECT_TRUE(editor->B_Grava->isEnabled());
  EXPECT_TRUE(editor->Grava1->isEnabled());
  EXPECT_FALSE(editor->B_Novo->isEnabled());
}

TEST_P(DetailGrid5Test, DeleteGoesAheadOnlyOnYes) {
  // The resulting row counts show the rule. Without the question, retorno 6 deletes and 7 keeps.
  // With the question, only Yes deletes, whatever retorno is.
  struct Caso {
    bool pergunta;
    int retorno;
    std::optional<ModalResult> resposta;
    long long linhas;
  };
  const Caso casos[] = {
      {false, 7, std::nullopt, 2},
      {false, 6, std::nullopt, 1},
      {true, 6, ModalResult::No, 2},
      {true, 7, ModalResult::Yes, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.pergunta) + "/" + std::to_string(c.retorno));
    TearDown();
    SetUp();
    // A confirmation is scripted only for the cases that ask.
    if (c.resposta) respostas.answer(*c.resposta, MessageKind::Confirmation, "Deseja excluir registro?");
    vaiPara(1);
    editor->ExcluiRegistro(*tabela, c.pergunta, c.retorno);
    EXPECT_EQ(linhasNoBanco(), c.linhas);
    // The deletion is applied: the table and the list agree, and nothing is left in the cache.
    EXPECT_EQ(tabela->recordCount(), c.linhas);
    EXPECT_FALSE(tabela->updatesPending());
    EXPECT_TRUE(respostas.done());
  }
}

// A commit hook that refuses a deletion sees true for excluindo. Its error propagates, the row
// stays in the table, and the record comes back into the query with nothing left pending.
TEST_P(DetailGrid5Test, FailedDeleteGivesTheRecordBack) {
  bool apagando = false;
  editor->OnCommit = [&](bool excluindo) {
    apagando = excluindo;
    throw nexor::db::Error(20001, "ORA-20001: Registro em uso");
  };
  vaiPara(2);
  EXPECT_THROW(editor->ExcluiRegistro(*tabela, false, 6), nexor::db::Error);
  EXPECT_TRUE(apagando);
  EXPECT_EQ(linhasNoBanco(), 2);
  EXPECT_EQ(tabela->recordCount(), 2);
  EXPECT_FALSE(tabela->updatesPending());
  EXPECT_TRUE(tabela->locate("ID", nexor::db::Value(2)));
}

// While another row has a cached, unsaved change, the delete is refused with a warning and an
// Abort. Row 2's change stays in the cache as Modified, and nothing is written.
TEST_P(DetailGrid5Test, DeleteIsRefusedWhileOtherRowsHaveUnsavedChanges) {
  vaiPara(2);
  tabela->edit();
  tabela->fieldByName("NOME").setAsString("BIANCA");
  tabela->post();
  vaiPara(1);
  respostas.answer(ModalResult::Ok, MessageKind::Warning, "Existem alterações não gravadas");
  EXPECT_THROW(editor->ExcluiRegistro(*tabela, false, 6), nexor::db::Abort);
  EXPECT_EQ(linhasNoBanco(), 2);
  EXPECT_EQ(tabela->recordCount(), 2);
  vaiPara(2);
  EXPECT_EQ(tabela->updateStatus(), UpdateStatus::Modified);
}

TEST_P(DetailGrid5Test, RefusingExitHandlerStopsGravaBeforeTheSave) {
  vaiPara(1);
  respostas.modal("F_RegistroTeste", [&](QWidget& janela) {
    // The window is activated and EdNome focused, so clicking B_Grava moves the focus away from
    // EdNome and runs its exit handler.
    ativa(janela);
    foca(*editor->EdNome);
    EXPECT_EQ(editor->activeControl(), editor->EdNome);
    tabela->fieldByName("NOME").setAsString("ANA MARIA");
    editor->recusaNome = true;
    // The Abort from the exit handler leaves the click before any write is attempted.
    EXPECT_THROW(editor->B_Grava->click(), nexor::db::Abort);
    EXPECT_EQ(nomeNoBanco(1), "ANA");
    EXPECT_EQ(tabela->state(), DatasetState::Edit);
    EXPECT_TRUE(editor->isVisible());
    // The focus stays on the field that refused.
    EXPECT_EQ(editor->activeControl(), editor->EdNome);
    editor->recusaNome = false;
    editor->B_Grava->click();
    return ModalResult::None;
  });
  editor->AlteraRegistro(*tabela);
  EXPECT_EQ(nomeNoBanco(1), "ANA MARIA");
}

// Instantiates the parameterised tests of the fixture.
NEXOR_ON_EACH_ENGINE(DetailGrid5Test);

}  // namespace
}  // namespace framework_testing
