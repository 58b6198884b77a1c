#pragma once
// The credit-limit change requests: a salesperson asks the credit department for a new limit for
// a customer (amount and reason); the evaluation is done elsewhere and only shown here. The list
// shows the requests of a period and customer; its record editor creates and changes them.

#include <QDateEdit>
#include <QLabel>
#include <memory>

#include "framework/C_EntryGrid5.h"
#include "framework/U_NumEdit.h"
#include "platform/ui/banded_view.h"
#include "platform/ui/buttons.h"

class TF_Solicita_Alteracao_Limite_Credito_Detalhe;

class TF_Solicita_Alteracao_Limite_Credito : public TF_EntryGrid5 {
  Q_OBJECT
 public:
  explicit TF_Solicita_Alteracao_Limite_Credito(QWidget* parent = nullptr);
  ~TF_Solicita_Alteracao_Limite_Credito() override;

  // The record editor, created with the list.
  std::unique_ptr<TF_Solicita_Alteracao_Limite_Credito_Detalhe> F_Solicita_Alteracao_Limite_Credito_Detalhe;

  QDateEdit* edtDataInicial;
  QDateEdit* edtDataFinal;
  TNumEdit* edtCliente;
  nexor::ui::SpeedButton* B_ClienteSolicitaLimite;
  QLabel* lblCliente;
  nexor::ui::BandedView* gridManutencaoCredito;
  nexor::ui::MenuItem* Localiza1;

  void FormShow(QObject* Sender) override;
  void B_NovoClick(QObject* Sender);
  void B_AlteraClick(QObject* Sender) override;
  void B_ExcluiClick(QObject* Sender) override;
  void B_LocalizaClick(QObject* Sender) override;
  bool edtClienteExit(QObject* Sender);
  void B_ClienteSolicitaLimiteClick(QObject* Sender);
  void MainTableAfterInsert(nexor::db::Dataset& DataSet);
  void MainTableBeforePost(nexor::db::Dataset& DataSet);

  // The company's credit-analysis switch and the connected user's right to request; false after
  // the refusal's message.
  bool ValidaUsuario();
  // Reopens the requests with the filters.
  void Pesquisa();
  // The requests with no filter bound: none (the editor's start for one request).
  void AbreVazio();

 private:
  void CriaFiltros();
  void CriaGrade();
};

// The stored situation of a request; empty when it is not stored.
std::string SituacaoGravadaSolicitacao(const nexor::db::Value& Id);
// A new request for the customer (CODIGO_CLIENTE) of an order: the list is created without showing
// and only its record editor shows.
void SolicitaLimiteCreditoPedido(double CodigoCliente);
// A screen of the ERP's menu, as the demo host opens it.
nexor::ui::Form* CriaSolicitacaoLimiteCreditoHost();
