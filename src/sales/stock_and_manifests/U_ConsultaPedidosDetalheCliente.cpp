/*
 * Shows one customer's contact details read-only. The constructor points Q_Cliente at the database
 * and at SQL_Cliente, hands it to DS_Cliente, and builds one labelled row per field, each with a
 * DbLabel bound to DS_Cliente. Nothing here sets :codigo_cliente or opens Q_Cliente, so the labels
 * stay empty until the form's user does both.
 */
#include "sales/stock_and_manifests/U_ConsultaPedidosDetalheCliente.h"

#include "core/U_DataModule_Library.h"
#include "platform/ui/components.h"
#include "sales/stock_and_manifests/U_ConsultaEstoqueVendasSQL.h"

TF_ConsultaPedidosDetalheCliente::TF_ConsultaPedidosDetalheCliente(QWidget* parent)
    : TF_Global_Form5(parent, "F_ConsultaPedidosDetalheCliente") {
  setWindowTitle("Detalhes do Cliente");
  Q_Cliente.setName("Q_Cliente");
  Q_Cliente.setDatabase(Data_Base());
  Q_Cliente.sql().setText(SQL_Cliente);
  DS_Cliente.setDataset(&Q_Cliente);

  corpo_ = nexor::ui::panel(this, "Pnl_Cliente");
  // Builds one row and returns its DbLabel so the caller can keep it in a member. The fixed
  // 70-pixel caption width lines the values up in a column. `campo` names the dataset column the
  // label follows.
  auto campo = [&](const char* rotulo, const char* nome, const char* campo) {
    QFrame* linha = nexor::ui::panel(corpo_, QString("Pnl_") + nome, Qt::Horizontal);
    nexor::ui::label(linha, QString("Lbl_") + nome, rotulo)->setFixedWidth(70);
    auto* texto = nexor::ui::make<nexor::ui::DbLabel>(linha, nome);
    texto->setDataSource(&DS_Cliente);
    texto->setDataField(campo);
    texto->setMinimumWidth(320);
    // Lets the user select the value with the mouse, for example to copy it, while the label stays
    // read-only.
    texto->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return texto;
  };
  DBTextContato = campo("Contato", "DBTextContato", "CONTATO");
  DBTextEmail = campo("Email", "DBTextEmail", "E_MAIL");
  DBTextEndereco = campo("Endereço", "DBTextEndereco", "ENDERECO");
  DBTextBairro = campo("Bairro", "DBTextBairro", "BAIRRO");
  DBTextCidade = campo("Cidade", "DBTextCidade", "CIDADE");
  DBTextUF = campo("UF", "DBTextUF", "UF");
  DBTextCep = campo("Cep", "DBTextCep", "CEP");
  DBTextFone = campo("Fone", "DBTextFone", "FONE");
  DBTextFax = campo("Fax", "DBTextFax", "FAX");
}

TF_ConsultaPedidosDetalheCliente::~TF_ConsultaPedidosDetalheCliente() {
  // The labels follow a dataset that is a member: they go first.
  delete corpo_;
}
