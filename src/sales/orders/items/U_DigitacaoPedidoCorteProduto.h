#pragma once
// Cuts part of the quantity of the order detail's current item: the item's quantity goes down and
// the cut, its date, user and justification are kept on the item until the cut is recovered into
// an order of the customer or discarded (the list of cuts).

#include <QLineEdit>
#include <QPlainTextEdit>

#include "framework/C_Single_Form5.h"
#include "framework/U_NumEdit.h"
#include "platform/db/dataset.h"
#include "platform/ui/buttons.h"
#include "sales/orders/items/U_DigitacaoPedidoCorteProdutoRegras.h"

class TF_DigitacaoPedidoCorteProduto : public TF_Single_Form5 {
  Q_OBJECT
 public:
  // `Itens`: the detail's items, standing on the item to cut.
  explicit TF_DigitacaoPedidoCorteProduto(nexor::db::Dataset& Itens, QWidget* parent = nullptr);

  nexor::db::Dataset& Q_Item_Pedido;
  // The item was cut in this showing.
  bool Cortado = false;

  nexor::ui::SpeedButton* btnCortarProduto;
  nexor::ui::MenuItem* CortarProduto1;
  QLineEdit* edtCodigoProduto;
  QLineEdit* edtNomeProduto;
  QLineEdit* edtQuantidade;
  QLineEdit* edtValorUnitario;
  QLineEdit* edtQuantidadeOriginal;
  QLineEdit* edtQuantidadeCortada;
  TNumEdit* nedtQtdeCortar;
  QPlainTextEdit* mmJustificativa;

  void FormShow(QObject* Sender);
  void btnCortarProdutoClick(QObject* Sender);
  void FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void FormKeyUp(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void FormKeyPress(QObject* Sender, QChar& Key) override;

 private:
  TItemCorte item() const;
  // Enter or Tab pressed inside this form: only its release cuts (the release of an Enter that
  // answered a message box must not).
  bool teclaPressionada_ = false;
};
