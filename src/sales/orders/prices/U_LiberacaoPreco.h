#pragma once
// The price release list: the releases of one company, with new, alter, delete, print and the bulk
// grid. It owns the release dataset and its save rules, and its record editor lives as long as it
// does. The order detail creates it without showing it and drives it through SelecionaEmpresa,
// B_LocalizaClick and B_NovoClick, so that the user sees only the record editor.

#include <QFrame>
#include <functional>
#include <memory>
#include <string>

#include "framework/C_EntryGrid5.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/buttons.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid_view.h"

class TF_LiberacaoPreco;
class TF_LiberacaoPrecoDetalhe;

class TF_LiberacaoPreco : public TF_EntryGrid5 {
  Q_OBJECT
 public:
  explicit TF_LiberacaoPreco(QWidget* parent = nullptr);
  ~TF_LiberacaoPreco() override;

  nexor::db::Query Q_Empresa;
  nexor::db::DataSource DS_Empresa;
  nexor::db::Query Q_Parametros;

  nexor::ui::DbLookupComboBox* DBLookupComboBox1;
  nexor::ui::GridView* DBGrid1;
  QFrame* Panel2;
  nexor::ui::SpeedButton* SpeedButton1;

  // The record editor, from the list's creation to its destruction.
  TF_LiberacaoPrecoDetalhe* F_LiberacaoPrecoDetalhe() const { return detalhe_.get(); }

  // Chooses the company: the box, the company row and the company's sales parameters, so that the
  // table rules of a release follow the company it is made in.
  void SelecionaEmpresa(const nexor::db::Value& Codigo);
  // The chosen company; NULL without one.
  nexor::db::Value Empresa() const;
  // The chosen company's price tables are its own (tabela_preco_descentralizada = 1).
  bool Descentralizada() const;

  void FormShow(QObject* Sender) override;
  void B_LocalizaClick(QObject* Sender) override;
  void DBLookupComboBox1CloseUp();
  // New (B_Novo), alter (B_Altera, the grid) or delete (B_Exclui), by the sender.
  void B_NovoClick(QObject* Sender);
  void B_AlteraClick(QObject* Sender) override { B_NovoClick(Sender); }
  void B_ExcluiClick(QObject* Sender) override { B_NovoClick(Sender); }
  void SpeedButton1Click(QObject* Sender);
  void DBGrid1TitleClick(const std::string& Campo);
  void MainTableAfterOpen(nexor::db::Dataset& DataSet) override;
  void MainTableAfterInsert(nexor::db::Dataset& DataSet);
  void MainTableBeforePost(nexor::db::Dataset& DataSet);

 private:
  void AbreParametros(const nexor::db::Value& Empresa);

  std::unique_ptr<TF_LiberacaoPrecoDetalhe> detalhe_;
};
