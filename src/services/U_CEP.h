#pragma once
// The postal-code lookup "Pesquisa CEP": one code through the web service (Consulta), stored in
// the city and postal-code tables when new there, and the search window that lists the codes of
// a street (Pesquisa).
//
// No host, user or database name goes to the service: the session description (pInfo) is sent
// empty.

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <string>

#include "framework/C_Filter.h"
#include "platform/db/mem_dataset.h"
#include "platform/db/query.h"
#include "platform/ui/buttons.h"
#include "platform/ui/grid_view.h"

struct TDadosCEP {
  double IDCidade = 0;
  std::string CodigoMunicipio;
  std::string CEP;  // NNNNN-NNN
  std::string Endereco;
  std::string UF;
  std::string Municipio;
  std::string Bairro;
};

// Results of Consulta and Pesquisa.
inline constexpr int CEPEncontrado = 0;
inline constexpr int CEPNaoEncontrado = -1;
inline constexpr int CEPFalhaComunicacao = 9;
inline constexpr int CEPPesquisaCancelada = -2;

class TF_CEP : public TFilter {
  Q_OBJECT
 public:
  explicit TF_CEP(QWidget* parent = nullptr);

  QLabel* Label1;
  QLineEdit* edtMunic;
  QLabel* Label2;
  QLineEdit* edtUf;
  QLabel* Label3;
  QLineEdit* edtEnd;
  QLabel* Label4;
  QLineEdit* edtBairro;
  QLabel* Label5;
  QSpinBox* spnLimite;
  QLabel* Label6;
  nexor::ui::GridView* cxGrid1;
  nexor::ui::SpeedButton* B_Localiza;
  QMenu* PopupMenu1;
  nexor::ui::MenuItem* Localizar1;
  nexor::ui::MenuItem* OK1;
  nexor::ui::MenuItem* Cancela1;
  nexor::db::MemDataset CDS;
  nexor::db::Query Q_Cidade;
  nexor::db::Query Q_CEP;

  TDadosCEP Dados;

  // 0 found (Dados filled and stored), -1 not found or not written NNNNN-NNN (nothing sent), 9 the
  // service or the database failed.
  int Consulta(const std::string& pCEP);
  // The search window; -2 when it is not closed with OK, else Consulta of the chosen row's code.
  int Pesquisa();
  void Inicializa();
  void SincronizaTabelas();

  virtual void B_LocalizaClick(QObject* Sender);
  void B_OKClick(QObject* Sender) override;
  void B_CancelaClick(QObject* Sender) override;
  virtual void cxGrid1DblClick(QObject* Sender);
};
