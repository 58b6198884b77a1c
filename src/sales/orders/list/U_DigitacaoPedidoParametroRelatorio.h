#pragma once
// The order print: the orders ticked in the list (or its current order) as a sales order form, as
// plain text for a matrix printer, or as a picking list without prices; companies of model "B"
// print the form with taxes, one order per page. Printed orders are marked once the print went
// through (a preview marks nothing).

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/C_Print_Form5.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/report/text_layout.h"

class TF_DigitacaoPedido;

inline constexpr const char* MSG_DivergenciaCadastral =
    "* Divergência: Favor Verificar ! Produto com problemas cadastrais (Ex: Grupo de ICMS)";

class TF_DigitacaoPedidoParametroRelatorio : public TF_Print_Form5 {
  Q_OBJECT
 public:
  // The orders to print are those of IN-list key 2; the list gives the company, the model and the
  // query's parameters.
  explicit TF_DigitacaoPedidoParametroRelatorio(TF_DigitacaoPedido& Lista, QWidget* parent = nullptr);

  QLabel* Label2;
  QGroupBox* RadioGroup1;  // Layout: 0 "Venda", 1 "Venda (Matricial)", 2 "Distribuição"
  QGroupBox* RadioGroup2;  // Formato Página: 0 "Contínuo", 1 "Um por Página", 2 "Dois por Página"
  QCheckBox* CheckBox2;
  nexor::db::Query Q_Pedidos;
  nexor::db::Query Q_ItemPedido;

  nexor::report::Report Report1;
  nexor::report::Report Report2;
  nexor::report::Report RepModeloB;

  int vQtdePedidos = 0;

  int Layout() const;
  void SetLayout(int Indice);
  int Formato() const;
  void SetFormato(int Indice);

  virtual void FormShow(QObject* Sender);
  void B_VisualizaClick(QObject* Sender) override { B_ImprimeClick(Sender, true); }
  void B_ImprimeClick(QObject* Sender) override { B_ImprimeClick(Sender, false); }
  void B_ImprimeClick(QObject* Sender, bool Visualiza);
  void RadioGroup1Click();
  void RadioGroup2Click();
  // The text pages of the orders from the first, the first order's block at `Inicio`.
  nexor::report::TextLayout ImprimePedidoMatricial(int Inicio);
  // Opens the orders (only those not printed yet when asked) and the first one's items.
  void AbrePedidos(bool SomenteNaoImpressos);
  bool ModeloB() const { return modeloB_; }

 private:
  void MontaRelatorio(nexor::report::Report& Rel, int Tipo);
  void AbreItens();
  std::string ItensComProblema() const;
  // Notes the page the current order's block reaches; `Inicio`: its first page.
  void AnotaPagina(int Pagina, bool Inicio);

  TF_DigitacaoPedido& Lista_;
  bool modeloB_ = false;
  bool logoCarregado_ = false;
  QByteArray logo_;
  // The first and last page of each laid-out order (SEQUENCIAL_PEDIDO), to mark as printed only
  // the orders whose pages all went out.
  std::map<double, std::pair<int, int>> paginasPedido_;
  QButtonGroup* layouts_;
  QButtonGroup* formatos_;
  // Each report's items, one sub-report per layout.
  std::vector<std::unique_ptr<nexor::report::Report>> itens_;
};

// The list's "&Imprime": ticked orders, else the current one, into IN-list key 2, then the dialog.
void ImprimePedidos(TF_DigitacaoPedido& Lista);
// Installs the dialog behind the list's "&Imprime".
void InstalaImpressaoPedidos();
