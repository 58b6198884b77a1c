#pragma once
// "Consulta Cadastro": a company's registration in a state's taxpayer registry, looked up through
// the electronic-invoice manager (U_SEFAZCadastro). ConsultaCNPJ is the silent lookup that the
// order list and the load check call on their own instances; ConsultaNovoCNPJ is the dialog that
// lets the user choose the state and confirm the address against the postal-code lookup.
//
// A lookup that got no registry answer (no settings, the manager down, a time-out, an exception
// text, a malformed reply) is reported as 9, never as -1: -1 is a registry answer with another
// status (such as "not registered"), which callers treat as exempt.

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <string>

#include "framework/C_Global_Form5.h"
#include "platform/ui/buttons.h"
#include "services/U_SEFAZCadastro.h"

class TF_CEP;

enum class TTipoDocumentoConsulta { tdCNPJ, tdIE, tdCPF };
std::string NomeDocumento(TTipoDocumentoConsulta Tipo);

// Results of ConsultaCNPJ.
inline constexpr int SefazHabilitado = 0;
inline constexpr int SefazNaoHabilitado = 1;
// The state offers no registry service; the load check counts the customer enabled.
inline constexpr int SefazUFSemWebservice = 2;
inline constexpr int SefazOutroRetorno = -1;
inline constexpr int SefazFalhaConsulta = 9;

inline constexpr const char* MSG_NovaConsulta = "Deseja efetuar nova consulta?";
inline constexpr const char* MSG_CEPNaoEncontrado = "CEP não encontrado!";
inline constexpr const char* MSG_FalhaWebServiceCEP =
    "Problema de comunicação com WebService CEP. Verifique sua conexão com a Internet e tente consultar novamente.";

class TF_SEFAZ : public TF_Global_Form5 {
  Q_OBJECT
 public:
  explicit TF_SEFAZ(QWidget* parent = nullptr);
  ~TF_SEFAZ() override;

  QLabel* Label1;
  QComboBox* cmbUF;
  QLabel* LTipoDocumento;
  QLineEdit* edDocumento;
  QLabel* LProgresso;
  nexor::ui::Button* cxButton1;
  QFrame* Panel1;
  QLabel* L_nome;
  QRadioButton* R_endereco1;
  QRadioButton* R_endereco2;
  QLabel* L_cep;
  nexor::ui::Button* b_confirmar;

  TXMLCadastro XMLCadastro;

  // 0 enabled, 1 found and not enabled, -1 another registry status, 9 no registry answer. Fills
  // XMLCadastro and the panel's labels. CodigoEmpresa is not used: the settings are always those
  // of the session's current company. Never raises.
  int ConsultaCNPJ(double CodigoEmpresa, const std::string& CNPJ, const std::string& UF);
  // The dialog; the result of the last lookup as the dialog leaves it (-1 when none ran).
  int ConsultaNovoCNPJ(double CodigoEmpresa, const std::string& CNPJ);

  TF_CEP* F_CEP() const { return _F_CEP; }

  virtual void FormShow(QObject* Sender);
  virtual void cxButton1Click(QObject* Sender);
  virtual void b_confirmarClick(QObject* Sender);

 private:
  void progresso(const std::string& texto);
  int resultado111();
  int resultado112(const std::string& CNPJ);
  void mostraEndereco();

  double _CodigoEmpresa = 0;
  TTipoDocumentoConsulta _TipoDocumento = TTipoDocumentoConsulta::tdCNPJ;
  std::string _Documento;
  int _Resultado = SefazOutroRetorno;
  TF_CEP* _F_CEP = nullptr;
  int v_Height = 0;
};
