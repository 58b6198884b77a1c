#pragma once
// What the item form's pages and their dialogs share to build their controls and read one row.

#include <QTableView>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/value.h"
#include "platform/ui/buttons.h"
#include "platform/ui/db_controls.h"

namespace apoio_produto {

// A data-aware edit of `Campo` on `Ds`, at most `Largura` pixels wide (0: as laid out).
nexor::ui::DbEdit* CampoDados(QWidget* Pai, const char* Nome, nexor::db::DataSource* Ds, const char* Campo,
                              int Largura = 0);
nexor::ui::DbLabel* TextoDados(QWidget* Pai, const char* Nome, nexor::db::DataSource* Ds, const char* Campo);
// Ends a row panel: what follows its controls is empty space.
void FimDaLinha(QWidget* Linha);
// F3 in the field clicks its lookup button while the button is enabled.
void LigaF3(QWidget* Campo, nexor::ui::SpeedButton* Botao);
// The columns of `Tabela` share its width in the proportions of their widths as laid out, so
// that none is cut off or scrolled to; kept as the grid is resized.
void ColunasNaLargura(QTableView* Tabela);
// The first row of a statement on the session; empty when it has none.
std::vector<nexor::db::Value> PrimeiraLinha(const char* Sql, const nexor::db::BindList& Binds);
bool Editando(const nexor::db::Dataset& D);

// Reads a query again when it goes, however the operation that holds it ends.
struct TReabreAoFim {
  nexor::db::Query& Q;
  ~TReabreAoFim();
};

// The first column of that row; NULL when there is none.
nexor::db::Value PrimeiroValor(const char* Sql, const nexor::db::BindList& Binds);

}  // namespace apoio_produto
