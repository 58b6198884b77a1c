#include "sales/stock_and_manifests/U_DigitacaoPedidoSelecionaRomaneio.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/U_DataModule_Library.h"
#include "core/U_Library.h"
#include "framework/U_PesquisaGlobal5.h"
#include "platform/db/format.h"
#include "platform/db/query.h"
#include "platform/ui/components.h"
#include "platform/ui/messages.h"
#include "sales/stock_and_manifests/U_DigitacaoPedidoSelecionaRomaneioSQL.h"

TF_DigitacaoPedidoSelecionaRomaneio::TF_DigitacaoPedidoSelecionaRomaneio(QWidget* parent, double Empresa)
    : TF_Single_Form5(parent, "F_DigitacaoPedidoSelecionaRomaneio"), empresa_(Empresa) {
  setWindowTitle("Selecione o Romaneio");
  B_Sair->setText("&Ok");
  // The only English word of the screen; every other cancel button of the system reads Portuguese.
  SpeedButton3 = nexor::ui::speedButton(ToolBar1, "SpeedButton3", "&Cancelar", "Sair do programa");
  Confirma1 = nexor::ui::menuItem(PopupMenu3, "Confirma1", "C&onfirma", "Return");
  // Either Enter key confirms, as the one Enter key of the original's shortcut did.
  Confirma1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});

  QFrame* corpo = nexor::ui::panel(this, "Panel1", Qt::Horizontal);
  Label1 = nexor::ui::label(corpo, "Label1", "Romaneio");
  NumEdit1 = new TNumEdit(corpo, "NumEdit1");
  NumEdit1->SetDecimals(0);
  NumEdit1->SetShowSeparator(true);
  corpo->layout()->addWidget(NumEdit1);
  SpeedButton1 = nexor::ui::speedButton(corpo, "SpeedButton1", "...", "Pesquisar romaneio");
  layout()->addWidget(corpo);
  resize(320, 110);

  SpeedButton1->onClick = [this](QObject* s) { SpeedButton1Click(s); };
  SpeedButton3->onClick = [this](QObject* s) { SpeedButton3Click(s); };
  Confirma1->onClick = [this](QObject* s) { B_SairClick(s); };
  // The base's Esc presses B_Sair, which here is "&Ok": Esc must cancel, not accept the number.
  Sair1->onClick = [this](QObject* s) { SpeedButton3Click(s); };
  // Enter confirms only while the focus is in the window: it starts on the number.
  onShow = [this](QObject*) { NumEdit1->setFocus(); };
}

std::string TF_DigitacaoPedidoSelecionaRomaneio::ListaAtual() const {
  return vFiltroDigitacaoPedido == "R" ? SQL_RomaneiosRegiao(empresa_) : SQL_RomaneiosEquipe(empresa_);
}

void TF_DigitacaoPedidoSelecionaRomaneio::SpeedButton1Click(QObject*) {
  NumEdit1->setFocus();
  const nexor::db::Value escolhido = F_PesquisaGlobal5->Open(ListaAtual(), 1, 2, 3, pgStyle::pgWordSearch);
  if (!escolhido.isNull()) NumEdit1->SetValue(escolhido.toFloat());
}

void TF_DigitacaoPedidoSelecionaRomaneio::B_SairClick(QObject*) {
  nexor::db::Query q(Data_Base());
  q.sql().setText(ListaAtual() + SQL_CondicaoNumeroRomaneio);
  q.paramByName("sequencial_romaneio").setAsFloat(NumEdit1->Value());
  q.open();
  if (q.isEmpty()) {
    nexor::ui::messageDlg(MSG_RomaneioNaoEncontrado, nexor::ui::MessageKind::Information, nexor::ui::buttons::Ok);
    return;
  }
  sequencial_romaneio = nexor::db::formatFloat("0", NumEdit1->Value());
  cancela = false;
  close();
}

void TF_DigitacaoPedidoSelecionaRomaneio::SpeedButton3Click(QObject*) {
  cancela = true;
  close();
}
