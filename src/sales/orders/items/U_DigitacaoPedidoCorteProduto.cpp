/*
 * Cuts part of the quantity of the item the detail's items dataset stands on. The constructor
 * builds read-only fields for the product and its quantities, a numeric editor for the amount to
 * cut and a justification memo, and wires the button, menu item and key events. FormShow refills
 * those fields from the item each time the dialog shows and resets the editor, the memo and
 * Cortado. The click reads the item through item(), refuses through ValidaCorte, computes the
 * written quantities through CalculaCorte and runs SQL_CortaProduto as one committing block before
 * closing. Enter or Tab pressed and released inside the form clicks the button once both the
 * quantity and the justification are filled.
 */
#include "sales/orders/items/U_DigitacaoPedidoCorteProduto.h"

#include <QGridLayout>
#include <QLabel>
#include <stdexcept>

#include "core/U_DataModule_Library.h"
#include "framework/U_Recusa.h"
#include "platform/db/error.h"
#include "platform/db/format.h"
#include "platform/db/query.h"
#include "platform/ui/components.h"
#include "platform/ui/text_limit.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/items/U_DigitacaoPedidoCorteProdutoSQL.h"

namespace {

// The keys whose release cuts at once.
bool teclaDeCorte(int Key) { return Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == Qt::Key_Tab; }

}  // namespace

TF_DigitacaoPedidoCorteProduto::TF_DigitacaoPedidoCorteProduto(nexor::db::Dataset& Itens, QWidget* parent)
    : TF_Single_Form5(parent, "F_DigitacaoPedidoCorteProduto"), Q_Item_Pedido(Itens) {
  using namespace nexor::ui;
  setWindowTitle("Cortar Produto do Pedido");
  btnCortarProduto = speedButton(ToolBar1, "btnCortarProduto", "&Cortar Produto", "Cortar Produto");
  // B_Sair is taken out and added again so that it comes after the new cut button and the toolbar
  // ends with the exit.
  ToolBar1->layout()->removeWidget(B_Sair);
  ToolBar1->layout()->addWidget(B_Sair);
  CortarProduto1 = menuItem(PopupMenu3, "CortarProduto1", "Cortar Produto");
  // Inserted before Sair1 so that the popup menu keeps the exit as its last entry.
  PopupMenu3->insertAction(Sair1, CortarProduto1);

  auto* corpo = new QWidget(this);
  corpo->setObjectName("pnlCorte");
  layout()->addWidget(corpo);
  auto* grade = new QGridLayout(corpo);
  // Read-only, unfocusable fields for the item's figures; a width of 0 leaves the width free.
  auto leitura = [corpo](const char* nome, int largura) {
    auto* e = new QLineEdit(corpo);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    if (largura) e->setFixedWidth(largura);
    return e;
  };
  auto rotulo = [corpo](const QString& nome, const char* texto) {
    auto* l = new QLabel(QString::fromUtf8(texto), corpo);
    l->setObjectName(nome);
    return l;
  };
  // The unit labels start empty; FormShow finds them by the "lblUnidade" name prefix and writes
  // the item's unit into each.
  auto unidade = [corpo](const QString& nome) {
    auto* l = new QLabel(corpo);
    l->setObjectName(nome);
    return l;
  };
  edtCodigoProduto = leitura("edtCodigoProduto", 80);
  edtNomeProduto = leitura("edtNomeProduto", 0);
  edtNomeProduto->setMinimumWidth(300);
  grade->addWidget(rotulo("lblProduto", "Produto"), 0, 0);
  grade->addWidget(edtCodigoProduto, 0, 1);
  grade->addWidget(edtNomeProduto, 0, 2, 1, 2);
  const struct {
    QLineEdit** Campo;
    const char* Nome;
    const char* Rotulo;
  } quantidades[] = {{&edtQuantidade, "edtQuantidade", "Quantidade"},
                     {&edtValorUnitario, "edtValorUnitario", "Valor Unitário"},
                     {&edtQuantidadeOriginal, "edtQuantidadeOriginal", "Quantidade Original"},
                     {&edtQuantidadeCortada, "edtQuantidadeCortada", "Quantidade Já Cortada"}};
  int linha = 1;
  for (const auto& q : quantidades) {
    *q.Campo = leitura(q.Nome, 110);
    (*q.Campo)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The field name minus its "edt" prefix names the row's labels: "edtQuantidade" gives
    // "lblQuantidade" and "lblUnidadeQuantidade".
    const QString sufixo = QString(q.Nome).mid(3);
    grade->addWidget(rotulo("lbl" + sufixo, q.Rotulo), linha, 0);
    grade->addWidget(*q.Campo, linha, 1);
    // The unit price has no unit label; the three quantity rows and the row to cut get one each.
    if (*q.Campo != edtValorUnitario) grade->addWidget(unidade("lblUnidade" + sufixo), linha, 2);
    ++linha;
  }
  nedtQtdeCortar = new TNumEdit(corpo, "nedtQtdeCortar");
  nedtQtdeCortar->SetShowSeparator(true);
  nedtQtdeCortar->setFixedWidth(110);
  grade->addWidget(rotulo("lblQtdeCortar", "Quantidade à Cortar"), linha, 0);
  grade->addWidget(nedtQtdeCortar, linha, 1);
  grade->addWidget(unidade("lblUnidadeQtdeCortar"), linha, 2);
  ++linha;
  mmJustificativa = new QPlainTextEdit(corpo);
  mmJustificativa->setObjectName("mmJustificativa");
  mmJustificativa->setTabChangesFocus(true);
  mmJustificativa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mmJustificativa->setFixedHeight(60);
  // The memo keeps at most TamanhoJustificativaCorte (100) characters, the longest justification
  // the item stores.
  setMaxLength(mmJustificativa, TamanhoJustificativaCorte);
  grade->addWidget(rotulo("lblJustificativa", "Justificativa"), linha, 0, Qt::AlignTop);
  grade->addWidget(mmJustificativa, linha, 1, 1, 3);
  grade->setColumnStretch(3, 1);

  btnCortarProduto->onClick = [this](QObject* s) { btnCortarProdutoClick(s); };
  // The menu item goes through click() so that the enabled check at the top of
  // btnCortarProdutoClick also applies to it.
  CortarProduto1->onClick = [this](QObject*) { btnCortarProduto->click(); };
  onShow = [this](QObject* s) { FormShow(s); };
  onKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { FormKeyDown(s, k, m); };
  onKeyUp = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { FormKeyUp(s, k, m); };
  resize(560, 340);
}

TItemCorte TF_DigitacaoPedidoCorteProduto::item() const {
  TItemCorte i;
  // QuantidadeOriginal stays a Value so that ValidaCorte can tell a NULL original apart from zero;
  // the other two quantities go through numero.
  i.Quantidade = numero(Q_Item_Pedido.fieldByName("QUANTIDADE").value());
  i.QuantidadeOriginal = Q_Item_Pedido.fieldByName("QUANTIDADE_ORIGINAL").value();
  i.QuantidadeCorte = numero(Q_Item_Pedido.fieldByName("QUANTIDADE_CORTE").value());
  return i;
}

void TF_DigitacaoPedidoCorteProduto::FormShow(QObject*) {
  // Reset on every showing, so the caller reads Cortado only for a cut made in this showing.
  Cortado = false;
  // The detail's items show the unit type as "KG"/"UN"; TIPO keeps the stored 'P'/'U'.
  const bool peso = Texto(Q_Item_Pedido, "TIPO") == "P";
  // A weight item ('P') shows three decimals, a unit item shows whole numbers; the same choice
  // sets the editor's decimals below.
  const char* padrao = peso ? "###,##0.000" : "###,##0";
  auto numeroTexto = [&](const char* campo, const char* mascara) {
    const nexor::db::Value v = Q_Item_Pedido.fieldByName(campo).value();
    // A NULL field shows an empty text rather than zero.
    return v.isNull() ? QString() : QString::fromStdString(nexor::db::formatFloat(mascara, v.toFloat()));
  };
  edtCodigoProduto->setText(QString::fromStdString(Texto(Q_Item_Pedido, "CODIGO_PRODUTO")));
  edtNomeProduto->setText(QString::fromStdString(Texto(Q_Item_Pedido, "NOME")));
  edtQuantidade->setText(numeroTexto("QUANTIDADE", padrao));
  edtValorUnitario->setText(numeroTexto("VALOR_UNITARIO", "###,##0.0000"));
  edtQuantidadeOriginal->setText(numeroTexto("QUANTIDADE_ORIGINAL", padrao));
  edtQuantidadeCortada->setText(numeroTexto("QUANTIDADE_CORTE", padrao));
  const QString unidade = QString::fromStdString(Texto(Q_Item_Pedido, "DESC_UNIDADE"));
  for (QLabel* l : findChildren<QLabel*>())
    if (l->objectName().startsWith("lblUnidade")) l->setText(unidade);
  nedtQtdeCortar->SetDecimals(peso ? 3 : 0);
  // Each showing starts with nothing to cut and an empty justification.
  nedtQtdeCortar->SetValue(0);
  nedtQtdeCortar->clear();
  mmJustificativa->clear();
  // Cleared so that a key pressed before the dialog showed cannot cut when it is released.
  teclaPressionada_ = false;
  setActiveControl(nedtQtdeCortar);
}

void TF_DigitacaoPedidoCorteProduto::btnCortarProdutoClick(QObject*) {
  // The menu item and the key release both reach this method through click(), so a disabled button
  // stops every path.
  if (!btnCortarProduto->isEnabled()) return;
  const TItemCorte i = item();
  const double quantidade = nedtQtdeCortar->Value();
  const std::string justificativa = JustificativaCorte(mmJustificativa->toPlainText().toStdString());
  if (const TRecusaRegra recusa = ValidaCorte(i, quantidade, justificativa)) {
    // Only the justification's refusal is shown here with the focus moved to the memo; every other
    // refusal goes through Recusa.
    if (RecusaJustificativa(recusa)) {
      nexor::ui::messageDlg(recusa->Texto, recusa->Tipo, nexor::ui::buttons::Ok);
      setActiveControl(mmJustificativa);
      // Abort ends the click after the message, so nothing is written.
      throw nexor::db::Abort();
    }
    Recusa(recusa->Texto, recusa->Tipo);
  }
  // The block commits: inside a save it would commit that save's half-written rows.
  if (Data_Base()->inTransaction()) throw std::logic_error("an item is cut outside any transaction");
  // Item quantity 10 and already cut 2, cutting 3: the new quantity is 7 and the new cut total is
  // 5.
  const TCorte corte = CalculaCorte(i, quantidade);
  nexor::db::Query bloco(Data_Base());
  bloco.sql().setText(SQL_CortaProduto);
  bloco.paramByName("QUANTIDADE").setAsFloat(corte.NovaQuantidade);
  // The block finds the item by its key in the detail's items dataset.
  bloco.paramByName("SEQUENCIAL_ITEM_PEDIDO").setValue(Q_Item_Pedido.fieldByName("SEQUENCIAL_ITEM_PEDIDO").value());
  bloco.paramByName("QUANTIDADE_CORTE").setAsFloat(corte.NovoTotalCorte);
  bloco.paramByName("JUSTIFICATIVA_CORTE").setAsString(justificativa);
  bloco.execSql();
  // Set only after execSql returns: a failing block throws first, leaving Cortado false and the
  // dialog open.
  Cortado = true;
  close();
}

void TF_DigitacaoPedidoCorteProduto::FormKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
  // Only marks the press; the cut happens on the release, in FormKeyUp.
  if (teclaDeCorte(Key)) teclaPressionada_ = true;
}

void TF_DigitacaoPedidoCorteProduto::FormKeyPress(QObject* Sender, QChar& Key) {
  // The justification is one line: Enter in the memo is the quick cut, not a line break.
  if ((Key == QChar('\r') || Key == QChar('\n')) && activeControl() == mmJustificativa) {
    // A zero key swallows the character, and returning skips the base form's key handling.
    Key = QChar(0);
    return;
  }
  TF_Single_Form5::FormKeyPress(Sender, Key);
}

void TF_DigitacaoPedidoCorteProduto::FormKeyUp(QObject*, int& Key, Qt::KeyboardModifiers) {
  // The release counts only when the press was seen in this form; the flag is used up by one
  // release.
  if (!teclaDeCorte(Key) || !teclaPressionada_) return;
  teclaPressionada_ = false;
  // These are the same conditions as ValidaCorte's first two checks, tested quietly: an empty
  // field makes the key do nothing, with no message.
  if (nedtQtdeCortar->Value() > 0 && !JustificativaCorte(mmJustificativa->toPlainText().toStdString()).empty())
    btnCortarProduto->click();
}
