#include "core/U_Library.h"

#include <QApplication>
#include <QPointer>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/U_DataModule_Library.h"
#include "core/U_Erro.h"
#include "core/U_FuncoesGlobais.h"
#include "framework/U_FiltroGlobal2.h"
#include "framework/U_Listagem5.h"
#include "framework/U_PesquisaGlobal.h"
#include "framework/U_PesquisaGlobal2.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/U_PesquisaGlobal5Report.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/list/U_DigitacaoPedidoCancelamento.h"
#include "sales/orders/list/U_DigitacaoPedidoMover.h"
#include "sales/orders/list/U_DigitacaoPedidoParametroRelatorio.h"
#include "sales/stock_and_manifests/U_ConsultaEstoqueVendas.h"

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;
TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;
TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;
TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;
TF_ConsultaEstoqueVendas* F_ConsultaEstoqueVendas = nullptr;

namespace {

// The owner of what the library creates. The host's application object cannot own it: the
// library's code must be gone from every object before the host unloads it.
struct TBiblioteca {
  std::function<nexor::db::DateTime()> relogioLocal;
  nexor::ui::ExceptionHandler tratadorAnterior;
  bool tratadorInstalado = false;
  bool sincronizada = false;                              // a DBSync has replaced the parameters
  std::vector<QPointer<TF_ConsultaEstoqueVendas>> telas;  // non-modal stock screens
};

TBiblioteca& biblioteca() {
  static TBiblioteca b;
  return b;
}

template <class T>
void libera(T*& global) {
  std::unique_ptr<T> objeto(global);
  global = nullptr;
}

nexor::db::DateTime agoraLocal() {
  const auto& relogio = biblioteca().relogioLocal;
  return relogio ? relogio() : nexor::db::localNow();
}

// A connection shared with the host: the library holds it without owning it.
std::shared_ptr<nexor::db::Connection> compartilha(nexor::db::Connection* handle) {
  return std::shared_ptr<nexor::db::Connection>(std::shared_ptr<void>(), handle);
}

// Loading the library inside a host that has its application object creates the globals at once.
const bool carregada = [] {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) IniciaBiblioteca();
  return true;
}();

}  // namespace

void IniciaBiblioteca() {
  if (BibliotecaIniciada()) return;
  F_PesquisaGlobal = new TF_PesquisaGlobal();
  F_PesquisaGlobal2 = new TF_PesquisaGlobal2();
  F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
  F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report();
  F_Erro = new TF_Erro();
  DataModule_Library = new TDataModule_Library();
  InstalaDetalhePedido();
  InstalaFiltroGlobal2();
  InstalaListagem5();
  InstalaMoverPedido();
  InstalaCancelamentoPedido();
  InstalaImpressaoPedidos();
  biblioteca().sincronizada = false;
}

bool BibliotecaIniciada() { return DataModule_Library != nullptr; }

void DefineRelogioLocal(std::function<nexor::db::DateTime()> relogio) {
  biblioteca().relogioLocal = std::move(relogio);
}

bool DataHoraDivergente(nexor::db::DateTime servidor, nexor::db::DateTime local) {
  constexpr long long kMsPorDia = 86'400'000;
  constexpr long long kTresHoras = 3 * 3'600'000;
  const long long s = std::llround(servidor.days * kMsPorDia);
  const long long l = std::llround(local.days * kMsPorDia);
  return std::llabs(s - l) > kTresHoras;
}

int IdiomaParametros(const nexor::db::StringList& parametros) {
  std::string texto = parametros.value("LANGUAGE");
  const auto b = texto.find_first_not_of(" \t");
  const auto e = texto.find_last_not_of(" \t");
  if (b == std::string::npos) return 1;
  texto = texto.substr(b, e - b + 1);
  int idioma = 0;
  auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), idioma);
  if (erro != std::errc() || fim != texto.data() + texto.size()) return 1;
  return idioma;
}

extern "C" void DBSync(void*, nexor::db::Connection* Handle, void*) {
  // The library's statements are Oracle SQL: the host's session must speak it from here on.
  nexor::db::dialect::installOracleDialect();
  if (!Handle) throw nexor::db::Error(0, "DBSync: the host gave no database handle");
  IniciaBiblioteca();
  TBiblioteca& b = biblioteca();

  if (!b.tratadorInstalado) {
    b.tratadorAnterior = nexor::ui::setExceptionHandler([](const std::exception& e) {
      if (F_Erro) F_Erro->Translate(nullptr, e);
    });
    b.tratadorInstalado = true;
  }

  nexor::db::Database& banco = DataModule_Library->Database1;
  const std::shared_ptr<nexor::db::Connection> host = compartilha(Handle);
  banco.close();
  banco.attach(host);
  // A failure here leaves the session on the host's connection with its previous parameters.
  const std::string linhas = LeParametrosSessaoBDE();
  banco.detach();
  // Without fresh rows a repeated DBSync keeps what the earlier one received: the handover rows
  // are gone by then, and with them the credentials the extra connections need.
  if (!linhas.empty() || !b.sincronizada) {
    banco.params().setText(linhas);
    b.sincronizada = true;
    DataModule_Library->siLangDispatcher_Main.setLanguage(IdiomaParametros(banco.params()));
  }
  banco.attach(host);
}

extern "C" void Ex_F_ConsultaEstoqueVendas(void*, bool Modal) {
  IniciaBiblioteca();
  if (Modal) {
    auto tela = std::make_unique<TF_ConsultaEstoqueVendas>();
    F_ConsultaEstoqueVendas = tela.get();
    struct Libera {
      TF_ConsultaEstoqueVendas* tela;
      ~Libera() {
        if (F_ConsultaEstoqueVendas == tela) F_ConsultaEstoqueVendas = nullptr;
      }
    } libera{tela.get()};
    if (DataHoraDivergente(DataServidor(), agoraLocal()))
      nexor::ui::messageDlg(MSG_DataHoraDivergente, nexor::ui::MessageKind::Warning, nexor::ui::buttons::Ok);
    else
      tela->showModal();
    return;
  }
  auto* tela = new TF_ConsultaEstoqueVendas();
  tela->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(tela, &QObject::destroyed, [tela] {
    if (F_ConsultaEstoqueVendas == tela) F_ConsultaEstoqueVendas = nullptr;
  });
  auto& telas = biblioteca().telas;
  std::erase_if(telas, [](const QPointer<TF_ConsultaEstoqueVendas>& t) { return t.isNull(); });
  telas.emplace_back(tela);
  F_ConsultaEstoqueVendas = tela;
  tela->show();
}

extern "C" void LibExit() {
  TBiblioteca& b = biblioteca();
  // No exception may reach the error form once it is freed.
  if (b.tratadorInstalado) {
    nexor::ui::setExceptionHandler(std::move(b.tratadorAnterior));
    b.tratadorAnterior = nullptr;
    b.tratadorInstalado = false;
  }
  // Screens the user left open go first: their code is about to be unloaded.
  for (auto& tela : b.telas) delete tela.data();
  b.telas.clear();
  libera(F_PesquisaGlobal);
  libera(F_PesquisaGlobal2);
  libera(F_PesquisaGlobal5);
  libera(F_PesquisaGlobal5Report);
  libera(F_Erro);
  libera(DataModule_Library);
  b.sincronizada = false;
}
