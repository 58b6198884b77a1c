#pragma once
// Moves the list's current order to another company: the database package cancels it in its
// company and recreates it in the chosen one, and the dialog commits both together.

#include <QGroupBox>
#include <QLabel>

#include "framework/C_Single_Form5.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/buttons.h"
#include "platform/ui/db_controls.h"

class TF_DigitacaoPedido;

inline constexpr const char* MSG_EmpresaDestinoNaoInformada = "Informe a Empresa Destino!";

class TF_DigitacaoPedidoMover : public TF_Single_Form5 {
  Q_OBJECT
 public:
  explicit TF_DigitacaoPedidoMover(TF_DigitacaoPedido& Lista, QWidget* parent = nullptr);

  nexor::db::Query Q_Empresa;
  nexor::db::DataSource DS_Empresa;
  QGroupBox* GroupBox1;
  QLabel* txtEmpresa;
  QLabel* txtPedido;
  QLabel* txtAgente;
  QLabel* txtCliente;
  QLabel* txtCategoria;
  QLabel* txtTotalPedido;
  nexor::ui::DbLookupComboBox* ComboEmpresa;
  nexor::ui::SpeedButton* B_Confirmar;

  virtual void FormShow(QObject* Sender);
  virtual void B_ConfirmarClick(QObject* Sender);
  void MostraPedidoOrigem();

 private:
  TF_DigitacaoPedido& Lista_;
};

// Installs the dialog as the one the list's "move" action shows.
void InstalaMoverPedido();
