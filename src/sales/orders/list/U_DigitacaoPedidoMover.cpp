/*
 * Shows the list's current order beside a choice of the other companies the session may use, and
 * on confirmation runs the package block with the order's sequential number and the chosen
 * company, then closes. The constructor builds the toolbar, the origin labels and the company
 * combo over Q_Empresa. FormShow runs each time the dialog appears: it fills the labels from the
 * list's current row and reopens the companies without the order's own. InstalaMoverPedido
 * registers the dialog as the list's move action.
 */
#include "sales/orders/list/U_DigitacaoPedidoMover.h"

#include <QFormLayout>

#include "core/U_DataModule_Library.h"
#include "framework/U_Recusa.h"
#include "platform/db/format.h"
#include "platform/ui/components.h"
#include "platform/ui/messages.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "sales/orders/list/U_DigitacaoPedidoMoverSQL.h"

namespace {}  // namespace

TF_DigitacaoPedidoMover::TF_DigitacaoPedidoMover(TF_DigitacaoPedido& Lista, QWidget* parent)
    : TF_Single_Form5(parent, "F_DigitacaoPedidoMover"), Q_Empresa(Data_Base()), DS_Empresa(&Q_Empresa), Lista_(Lista) {
  using namespace nexor::ui;
  setWindowTitle("Mover Pedido");
  setMinimumWidth(460);
  Q_Empresa.setName("Q_Empresa");
  Q_Empresa.sql().setText(SQL_EmpresaDestino);

  auto* layout = ToolBar1->layout();
  Divisor(ToolBar1, "ToolButton1");
  B_Confirmar = speedButton(ToolBar1, "B_Confirmar", "&Confirmar", "Confirmar");
  // The separator and "&Confirmar" come before the base's "&Sair".
  layout->removeWidget(B_Sair);
  layout->addWidget(B_Sair);

  GroupBox1 = groupBox(this, "GroupBox1", "Pedido Origem");
  // The group box's own layout is deleted first, because a Qt widget takes a new layout only when
  // it has none.
  auto* campos = new QFormLayout();
  delete GroupBox1->layout();
  GroupBox1->setLayout(campos);
  auto valor = [&](const char* nome, const char* titulo) {
    auto* l = new QLabel(GroupBox1);
    l->setObjectName(nome);
    campos->addRow(titulo, l);
    return l;
  };
  txtEmpresa = valor("txtEmpresa", "Empresa");
  txtPedido = valor("txtPedido", "Pedido");
  txtAgente = valor("txtAgente", "Agente");
  txtCliente = valor("txtCliente", "Cliente");
  txtCategoria = valor("txtCategoria", "Categoria");
  txtTotalPedido = valor("txtTotalPedido", "Total Pedido");
  label(this, "Label1", "Empresa Destino");
  ComboEmpresa = new DbLookupComboBox(this, "ComboEmpresa");
  place(ComboEmpresa, "ComboEmpresa");
  ComboEmpresa->setListSource(&DS_Empresa, "CODIGO_EMPRESA", "RAZAO_SOCIAL");
  ComboEmpresa->setMaxVisibleItems(5);

  B_Confirmar->onClick = [this](QObject* s) { B_ConfirmarClick(s); };
  onShow = [this](QObject* s) { FormShow(s); };
}

void TF_DigitacaoPedidoMover::FormShow(QObject*) {
  MostraPedidoOrigem();
  Q_Empresa.close();
  // The origin company is bound before the query opens, so the combo never offers the order's
  // current company.
  Q_Empresa.paramByName("CODIGO_EMPRESA_ORIGEM").setValue(Lista_.MainTable.fieldByName("CODIGO_EMPRESA").value());
  Q_Empresa.open();
  ComboEmpresa->reloadList();
  // Preselects the first row of the list. When no other company is allowed, the choice is left
  // empty, and B_ConfirmarClick passes that to Recusa.
  ComboEmpresa->setKeyValue(Q_Empresa.isEmpty() ? nexor::db::Value() : Q_Empresa.fieldByName("CODIGO_EMPRESA").value());
}

void TF_DigitacaoPedidoMover::MostraPedidoOrigem() {
  const nexor::db::Query& p = Lista_.MainTable;
  auto par = [&](const char* codigo, const char* nome) { return Texto(p, codigo) + " - " + Texto(p, nome); };
  // The name of the order's own company, which need not be the company the list is showing.
  const nexor::db::Value codigo = p.fieldByName("CODIGO_EMPRESA").value();
  std::string empresa;
  if (Lista_.Q_Empresa.active()) {
    // When the list's company query is closed or has no row for the code, the label shows the code
    // followed by an empty name.
    const nexor::db::Value nome = Lista_.Q_Empresa.lookup("CODIGO_EMPRESA", {codigo}, "RAZAO_SOCIAL");
    if (!nome.isNull()) empresa = nome.toText();
  }
  txtEmpresa->setText(QString::fromStdString(Texto(p, "CODIGO_EMPRESA") + " - " + empresa));
  txtPedido->setText(QString::fromStdString(Texto(p, "NUMERO_PEDIDO")));
  txtAgente->setText(QString::fromStdString(par("CODIGO_ENTIDADE_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE")));
  txtCliente->setText(QString::fromStdString(par("CODIGO_ENTIDADE_CLIENTE", "NOME_FANTASIA_CLIENTE")));
  txtCategoria->setText(QString::fromStdString(par("SEQUENCIAL_CATEGORIA_PEDIDO", "DESCRICAO_CATEGORIA")));
  // findField lets the total stay blank, rather than show a zero, when the list lacks the column
  // or holds null in it.
  const nexor::db::Field* total = p.findField("VALOR_TOTAL_GRID");
  txtTotalPedido->setText(QString::fromStdString(
      total && !total->isNull() ? nexor::db::formatFloat(",0.00", total->asFloat()) : std::string()));
}

void TF_DigitacaoPedidoMover::B_ConfirmarClick(QObject*) {
  const nexor::db::Value destino = ComboEmpresa->keyValue();
  // With one allowed company there is nowhere to move to: the package must not get company 0.
  if (destino.isNull() || destino.toFloat() == 0) Recusa(MSG_EmpresaDestinoNaoInformada);
  const nexor::db::Query& p = Lista_.MainTable;
  // The key as a whole number for the message; e.g. 3.0 becomes "3".
  const std::string codigoDestino = nexor::db::formatFloat("0", destino.toFloat());
  // Any answer but Yes returns without touching the database.
  if (nexor::ui::messageDlg(
          "O Pedido " + Texto(p, "NUMERO_PEDIDO") + " será cancelado na Empresa " + Texto(p, "CODIGO_EMPRESA") +
              " e será movido para a Empresa " + codigoDestino + ". Confirma a operação?",
          nexor::ui::MessageKind::Confirmation, nexor::ui::buttons::YesNo) != nexor::ui::ModalResult::Yes)
    return;
  nexor::db::Query bloco(Data_Base());
  bloco.sql().setText(SQL_MoverPedidoEmpresa);
  bloco.paramByName("SEQUENCIAL_PEDIDO_ORIGEM").setAsFloat(p.fieldByName("SEQUENCIAL_PEDIDO").asFloat());
  bloco.paramByName("CODIGO_EMPRESA_DESTINO").setAsFloat(destino.toFloat());
  bloco.execSql();
  B_SairClick(nullptr);
}

void InstalaMoverPedido() {
  // Each use builds a fresh dialog on the stack, so every call starts from FormShow's freshly
  // loaded lists. The number argument is not used.
  DefineMoverPedido([](TF_DigitacaoPedido& Lista, double) {
    TF_DigitacaoPedidoMover dialogo(Lista);
    dialogo.showModal();
  });
}
