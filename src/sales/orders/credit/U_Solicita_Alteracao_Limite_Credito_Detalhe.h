#pragma once
// The record editor of one credit-limit change request, on the list's requests: the customer, the
// limit asked for and the reason; the request's evaluation and the customer's credit situation
// are shown beside them. From the order detail it opens on a new request for the order's customer.

#include <QGroupBox>
#include <QLabel>
#include <optional>
#include <string>

#include "framework/C_DetailGrid5.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/buttons.h"
#include "platform/ui/db_controls.h"

class TF_Solicita_Alteracao_Limite_Credito;

class TF_Solicita_Alteracao_Limite_Credito_Detalhe : public TF_DetailGrid5 {
  Q_OBJECT
 public:
  explicit TF_Solicita_Alteracao_Limite_Credito_Detalhe(TF_Solicita_Alteracao_Limite_Credito& Lista,
                                                        QWidget* parent = nullptr);

  TF_Solicita_Alteracao_Limite_Credito& Lista;
  nexor::db::Query Q_Situacao_Cliente;

  nexor::ui::DbEdit* DBE_Codigo;
  nexor::ui::SpeedButton* B_ProcuraCliente;
  QLabel* LBL_CNPJ;
  QLabel* DBT_CNPJ;
  QLabel* LBL_RazaoSocial;
  nexor::ui::DbLabel* DBT_RazaoSocial;
  nexor::ui::DbLabel* DBT_NomeFantasia;
  nexor::ui::DbCurrencyEdit* DBE_LimiteSolicitado;
  nexor::ui::DbMemo* DBM_Motivo;
  QGroupBox* gbEstaSolicitacao;
  nexor::ui::DbLabel* DBT_Situacao;
  QGroupBox* gbSituacaoCliente;
  QLabel* lblColunaRede;
  QLabel* DBT_DescricaoSituacao;

  // Opens the editor modally on a new request of the customer (CODIGO_CLIENTE) from `Origem`
  // ("PD": the order detail). The connected user must be allowed to request credit.
  void DadosCliente(double ACodigoCliente, const std::string& AOrigem);

  void FormShow(QObject* Sender) override;
  void FormClose(QObject* Sender, nexor::ui::CloseAction& Action) override;
  bool DBE_CodigoExit(QObject* Sender);
  void B_ProcuraClienteClick(QObject* Sender);
  void Q_Situacao_ClienteAfterOpen(nexor::db::Dataset& DataSet);

 private:
  void CriaCliente();
  void CriaSolicitacao();
  void CriaSituacaoCliente();
  // Captions and the document's mask by the row's TIPO_PESSOA.
  void MostraDocumento();
  void AbreSituacaoCliente();
  nexor::db::Value Campo(const char* Nome) const;

  struct TDadosCliente {
    double Cliente;
    std::string Origem;
  };
  // The request DadosCliente asked for, filled in when the editor shows.
  std::optional<TDadosCliente> dadosCliente_;
};
