#pragma once
// What the box and pallet pickers of an order item share: the free stock of the item's product in
// a grid with ticks that stay in the picker, a search by number, marking every row the grid shows,
// and the "&Reservar" button, which hands the ticked rows to the item form. Nothing is written
// here: the item's save writes the reservations.

#include <QLineEdit>
#include <string>
#include <vector>

#include "framework/C_DetailGrid5.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/banded_view.h"
#include "platform/ui/buttons.h"

class TF_DigitacaoPedidoDetalheProduto;

class TCF_DigitacaoPedidoDetalheReserva : public TF_DetailGrid5 {
  Q_OBJECT
 public:
  struct TTextos {
    const char* Nome;          // the picker's component name
    const char* Titulo;        // its caption
    const char* Pesquisa;      // the search button's caption
    const char* Selecao;       // SQL_Original
    const char* FiltroNumero;  // the search condition on the typed text (:pesquisa)
    const char* Ordem;         // the order of the rows
    const char* ColunaChave;   // the key of a row, as the outer query names it
    const char* CampoChave;    // the key field MarcaTodos and the reservations use
  };

  TCF_DigitacaoPedidoDetalheReserva(TF_DigitacaoPedidoDetalheProduto& Produto, const TTextos& Textos,
                                    QWidget* parent = nullptr);

  TF_DigitacaoPedidoDetalheProduto& Produto;
  nexor::db::Query Q_Selecao;
  nexor::db::DataSource DS_Selecao{&Q_Selecao};
  QLineEdit* Word_Search;
  nexor::ui::SpeedButton* B_Pesquisa;
  nexor::ui::SpeedButton* b_SelecionarTodos;
  nexor::ui::SpeedButton* b_DesmarcarTodos;
  nexor::ui::BandedView* grd_Selecao;
  std::string SQL_Original;

  void FormCreate();
  void B_PesquisaClick(QObject* Sender);
  void Word_SearchKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void b_SelecionarTodosClick(QObject* Sender);
  void b_DesmarcarTodosClick(QObject* Sender);
  // Ticks (1) or unticks (0) every row the grid shows, its column filter applied.
  void MarcaTodos(int Value);
  // The ticked rows, in the order of the query.
  std::vector<int> Selecionados() const;
  // Opens the list for the item's product (what B_Pesquisa does with an empty search).
  void Abre();

 protected:
  // The condition that leaves out what the item already holds without having saved it.
  virtual std::string FiltroPendentes() const = 0;
  // Asks, re-reads that the ticked rows are still free and hands them to the item form; a refusal
  // shows its message and keeps the picker open with its ticks.
  virtual void Reserva() = 0;
  void B_GravaClick(QObject* Sender) override;
  nexor::db::Value Valor(int Registro, const char* Campo) const;

 private:
  TTextos textos_;
};
