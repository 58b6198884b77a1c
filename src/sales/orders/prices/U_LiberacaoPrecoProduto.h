#pragma once
// The bulk price release grid ("Planilha de Liberação"): a header fixes the company, customer,
// agent, price table, condition, period and the chain flag; the grid lists the products of the
// default list and those with releases for that header, and every row the user posts is written
// as a release at once.

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "framework/C_Single_Form5.h"
#include "framework/U_NumEdit.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/banded_view.h"
#include "platform/ui/buttons.h"
#include "platform/ui/db_controls.h"
#include "sales/orders/prices/U_LiberacaoPrecoProdutoRegras.h"

inline constexpr const char* MSG_PlanilhaAgenteInativo =
    "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";
inline constexpr const char* MSG_PlanilhaClienteInativo =
    "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";
inline constexpr const char* MSG_ClienteSemRepresentante =
    "Atenção! O cliente informado não está parametrizado em nenhum Representante. Por favor, verifique!";
inline constexpr const char* MSG_CondicaoNaoCadastrada = "Condição não informada ou não cadastrada!";
inline constexpr const char* MSG_ProdutoNaoEncontrado = "Produto não encontrado!";
inline constexpr const char* MSG_ForcarVendaLiberada =
    "* Forçar Venda Liberada: A Venda para o produto ficará liberada independentemente de estar bloqueada na "
    "tabela de preço ";

class TF_LiberacaoPrecoProduto : public TF_Single_Form5 {
  Q_OBJECT
 public:
  explicit TF_LiberacaoPrecoProduto(QWidget* parent = nullptr);
  ~TF_LiberacaoPrecoProduto() override;

  nexor::db::Query QEmpresa;
  nexor::db::DataSource DS_Empresa;
  nexor::db::Query Q_Parametros;
  nexor::db::Query Q_Entidade;
  nexor::db::Query Q_Produtos;

  // The header.
  nexor::ui::DbLookupComboBox* dblEmpresa;
  TNumEdit* NumEdit2;   // customer entity code
  TNumEdit* NumEdit1;   // agent entity code
  QLineEdit* NumEdit3;  // table number
  QLineEdit* NumEdit4;  // condition code
  nexor::ui::SpeedButton* SpeedButton8;
  nexor::ui::SpeedButton* SpeedButton2;
  nexor::ui::SpeedButton* SpeedButton3;
  nexor::ui::SpeedButton* SpeedButton4;
  QLabel* Label5;
  QLabel* Label2;
  QLabel* Label6;
  QLabel* Label9;
  QDateEdit* AdrockDateTimeEdit1;
  QDateEdit* AdrockDateTimeEdit2;
  QCheckBox* CheckBox1;
  nexor::ui::SpeedButton* b_execute;
  nexor::ui::MenuItem* Execute1;

  // The grid.
  nexor::ui::BandedView* DTVProduto;
  QLabel* Panel1;
  nexor::ui::SpeedButton* B_Adiciona;
  nexor::ui::SpeedButton* B_Exclui;
  nexor::ui::SpeedButton* b_produtos;
  QMenu* PopupMenu1;
  nexor::ui::MenuItem* Incluir1;
  nexor::ui::MenuItem* Excluir1;
  nexor::ui::MenuItem* ProdutosPadrao1;

  virtual void FormShow(QObject* Sender);
  virtual void FormKeyUp(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void NumEdit1Exit(QObject* Sender);
  void NumEdit2Exit(QObject* Sender);
  void NumEdit3Exit(QObject* Sender);
  void NumEdit4Exit(QObject* Sender);
  void SpeedButton2Click(QObject* Sender);
  void SpeedButton8Click(QObject* Sender);
  void SpeedButton3Click(QObject* Sender);
  void SpeedButton4Click(QObject* Sender);
  void b_executeClick(QObject* Sender);
  void b_produtosClick(QObject* Sender);
  void B_AdicionaClick(QObject* Sender);
  void B_ExcluiClick(QObject* Sender);
  void B_SairClick(QObject* Sender) override;
  void dblEmpresaClick(QObject* Sender);
  void AdrockDateTimeEdit1Exit(QObject* Sender);
  void AdrockDateTimeEdit2Exit(QObject* Sender);
  void CheckBox1Click(QObject* Sender);
  void Q_ProdutosBeforeOpen(nexor::db::Dataset& DataSet);
  void Q_ProdutosAfterOpen(nexor::db::Dataset& DataSet);
  void Q_ProdutosAfterScroll(nexor::db::Dataset& DataSet);
  void Q_ProdutosAfterInsert(nexor::db::Dataset& DataSet);
  void Q_ProdutosBeforePost(nexor::db::Dataset& DataSet);
  void DTVProdutoCODIGO_PRODUTOPropertiesButtonClick();
  bool DTVProdutoCODIGO_PRODUTOPropertiesValidate(const QString& DisplayValue);
  void DTVProdutoPESO_MINIMOPropertiesValidate(const QString& DisplayValue);
  void DTVProdutoFocusedItemChanged(const std::string& Campo);

  // What the header holds, for the callers and the tests.
  double CodigoRepresentante() const { return v_codigo_representante; }
  double CodigoCliente() const { return v_codigo_cliente; }
  double SequencialTabelaPreco() const { return v_sequencial_tabela_preco; }
  double SequencialCondicaoPagamento() const { return v_sequencial_condicao_pagamento; }
  // The company the grid shows and writes: the drop-down's.
  double CodigoEmpresa() const { return v_codigo_empresa; }

 private:
  void CriaCabecalho();
  void CriaGrade();
  void carregaProdutoLinha();
  // The header and the current row as a release.
  TLiberacaoProduto Liberacao() const;
  bool Editando() const;
  void PostaLinha();
  // Adding needs a company, agent, customer and table; deleting also a row outside the default
  // list.
  bool PodeAdicionar() const;
  bool PodeExcluir() const;
  void AplicaPermissoes();
  void AplicaPesoMinimo(bool editavel);
  bool LiberaAcordoQuantidade() const;
  // The entity of a typed code: its id (NULL when none) and name.
  nexor::db::Value IdEntidade(double Codigo, std::string& Fantasia);

  double v_codigo_representante = 0;
  double v_codigo_cliente = 0;
  double v_sequencial_tabela_preco = 0;
  double v_sequencial_condicao_pagamento = 0;
  double v_codigo_empresa = 0;
  double v_variacao_unidade_vendida = 0;
  bool pesoEditavel_ = false;
  bool teclaNaComissao_ = false;  // the Tab or Enter being released was pressed in the commission
  double inicioCarregado_ = 0;    // the start date the rows were read for
};

// The list's "Planilha de Liberação": shows the grid modally over `Dono` (the release list) and
// returns once it is closed, every posted row already written; the list then reloads its releases.
void AbrePlanilhaLiberacao(QWidget* Dono);
