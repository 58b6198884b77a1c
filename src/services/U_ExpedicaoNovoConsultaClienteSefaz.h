#pragma once
// "Consulta Cliente Sefaz": before a load manifest goes to shipping, every company customer of its
// orders is looked up in the taxpayer registry. Per order the dialog writes the registry situation,
// per looked-up customer an occurrence row and, when the registration is not enabled, a blocking
// row; the text table shows each order's outcome. The caller then reads `bloqueado` with `sMsg`
// and `qtdeNaoConsultado`; orders that could not be checked are released only through
// validarPedidosSemConsulta.
//
// A lookup without a registry answer (manager down, time-out, no settings) counts as not checked,
// never as exempt.

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QTextEdit>
#include <string>

#include "framework/C_Single_Form5.h"

class TF_SEFAZ;

inline constexpr const char* MSG_SemPermissaoLiberarRomaneio = "Usuário sem permissão para Liberar Romaneio";
inline constexpr const char* MSG_SemPedidosParaConsultar = "NÃO EXISTEM PEDIDOS PARA CONSULTAR";
inline constexpr const char* MSG_ErroConsultaSefaz = "***ERRO NA CONSULTA A SEFAZ***";

enum class TCorLinha { Preto, Verde, Vermelho };

// What the check records and shows for a company customer that was looked up, by the lookup's
// result: the occurrence's text, the order's registry situation, the table line after its start
// with its colour, whether the customer is blocked (a blocking row, and its code in sMsg) and
// whether the order counts as not checked.
struct TDesfechoConsulta {
  const char* Historico;
  const char* Situacao;
  const char* Linha;
  TCorLinha Cor;
  bool Bloqueia;
  bool NaoConsultado;
};
TDesfechoConsulta DesfechoConsultaSefaz(int Resultado);

class TF_ExpedicaoNovoConsultaClienteSefaz : public TF_Single_Form5 {
  Q_OBJECT
 public:
  explicit TF_ExpedicaoNovoConsultaClienteSefaz(QWidget* parent = nullptr);
  ~TF_ExpedicaoNovoConsultaClienteSefaz() override;

  QFrame* pnlTop;
  QLabel* lblConsultandoRomaneio;
  QProgressBar* barraProgressoConsulta;
  QFrame* pnlCenter;
  QTextEdit* redtResultado;

  double romaneioConsulta = 0;
  bool bloqueado = false;
  double qtdeNaoConsultado = 0;
  // The codes of the blocked customers, one per line.
  std::string sMsg;

  // Shows the dialog, which runs the check, when the manifest has orders whose category asks for
  // it; otherwise nothing is blocked and nothing is left unchecked.
  void gerenciaConsultaClienteSefaz(double romaneio);
  // The release of a manifest with unchecked orders: the session's user must hold the release
  // right (else a warning and a silent Abort) and a user holding it must confirm the password.
  bool validarPedidosSemConsulta();
  // The check of `romaneioConsulta`; ignored while one is running.
  void executaConsultaSefaz();
  bool romaneioExigeConsulta(double romaneio);

  TF_SEFAZ* F_SEFAZ() const { return sefaz_; }

  virtual void FormShow(QObject* Sender);
  virtual void FormActivate(QObject* Sender);

 private:
  void limpaResultado();
  void consultaClientesRomaneio();
  void adicionaLinha(const std::string& linha, TCorLinha cor);
  void marcaBloqueado(double codigoCliente);

  TF_SEFAZ* sefaz_;
  bool executando_ = false;
  bool executou_ = false;
};
