/*
 * Shows and edits the default product list. The form's query is reopened on every show and after
 * each insert or delete, so the read-only grid always shows what the table holds. Adding picks a
 * product code through the global search and inserts it. Deleting asks for confirmation and
 * removes the focused row by its SEQUENCIAL_PRODUTO. Both changes run as separate SQL statements,
 * not as edits through the grid's dataset.
 */
#include "sales/orders/prices/U_LiberacaoPrecoProdutoPadrao.h"

#include <QLayout>

#include "core/U_DataModule_Library.h"
#include "core/U_Library.h"
#include "framework/U_PesquisaGlobal5.h"
#include "platform/ui/components.h"
#include "platform/ui/messages.h"
#include "sales/orders/prices/U_LiberacaoPrecoProdutoSQL.h"

TF_LiberacaoPrecoProdutoPadrao::TF_LiberacaoPrecoProdutoPadrao(QWidget* parent)
    : TF_Single_Form5(parent, "F_LiberacaoPrecoProdutoPadrao"), Q_ProdutosPadrao(Data_Base()) {
  using namespace nexor::ui;
  setWindowTitle("Produtos Padrão");
  Q_ProdutosPadrao.setName("Q_ProdutosPadrao");
  Q_ProdutosPadrao.sql().setText(SQL_ProdutosPadrao);
  B_Adiciona = speedButton(ToolBar1, "B_Adiciona", "&Incluir", "Incluir produto");
  B_Exclui = speedButton(ToolBar1, "B_Exclui", "&Excluir", "Excluir produto");
  // Removing B_Sair and adding it again moves it to the end of the layout, after the two new
  // buttons.
  ToolBar1->layout()->removeWidget(B_Sair);
  ToolBar1->layout()->addWidget(B_Sair);
  DBGrid1 = new GridView(this, "DBGrid1");
  place(DBGrid1, "DBGrid1");
  DBGrid1->setDataset(&Q_ProdutosPadrao);
  DBGrid1->addColumn("CODIGO_PRODUTO", "Produto", 90);
  DBGrid1->addColumn("DESCRICAO", "Descrição", 360);
  DBGrid1->setReadOnly(true);
  DBGrid1->setMinimumSize(480, 320);
  B_Adiciona->onClick = [this](QObject* s) { B_AdicionaClick(s); };
  B_Exclui->onClick = [this](QObject* s) { B_ExcluiClick(s); };
  onShow = [this](QObject* s) { FormShow(s); };
}

void TF_LiberacaoPrecoProdutoPadrao::Reabre() {
  // Closing first makes open re-run the statement even when the query is already active, so the
  // grid picks up the row just inserted or deleted.
  Q_ProdutosPadrao.close();
  Q_ProdutosPadrao.open();
}

void TF_LiberacaoPrecoProdutoPadrao::FormShow(QObject*) { Reabre(); }

void TF_LiberacaoPrecoProdutoPadrao::B_AdicionaClick(QObject*) {
  const nexor::db::Value codigo =
      F_PesquisaGlobal5->Open(SQL_PesquisaProdutoForaPadrao, 1, 2, 1, pgStyle::pgWordSearch);
  // A null code means the search returned no product, and then nothing is inserted.
  if (codigo.isNull()) return;
  nexor::db::Query insere(Data_Base());
  insere.sql().setText(SQL_InsereProdutoPadrao);
  insere.paramByName("codigo_produto").setAsString(codigo.toText());
  insere.execSql();
  Reabre();
}

void TF_LiberacaoPrecoProdutoPadrao::B_ExcluiClick(QObject*) {
  // The guard keeps fieldByName from reading a closed or empty dataset, where there is no row to
  // delete.
  if (!Q_ProdutosPadrao.active() || Q_ProdutosPadrao.isEmpty()) return;
  if (nexor::ui::messageDlg(MSG_DesejaExcluirRegistro, nexor::ui::MessageKind::Confirmation,
                            nexor::ui::buttons::YesNo) != nexor::ui::ModalResult::Yes)
    return;
  nexor::db::Query exclui(Data_Base());
  exclui.sql().setText(SQL_ExcluiProdutoPadrao);
  exclui.paramByName("sequencial_produto").setValue(Q_ProdutosPadrao.fieldByName("SEQUENCIAL_PRODUTO").value());
  exclui.execSql();
  Reabre();
}
