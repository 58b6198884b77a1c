// The library's lifecycle: globals, the clock check of the modal stock screen, LibExit, and the
// exports as the host finds them with dlopen.

#include <dlfcn.h>

#include "core/U_Erro.h"
#include "core_fixture.h"
#include "framework/U_PesquisaGlobal.h"
#include "framework/U_PesquisaGlobal2.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/U_PesquisaGlobal5Report.h"
#include "platform/db/error.h"
#include "platform/ui/exceptions.h"
#include "sales/stock_and_manifests/U_ConsultaEstoqueVendas.h"

namespace core_testing {
namespace {

using nexor::db::DateTime;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

// DateTime counts days, so an hour is a 1/24 fraction of a day and a minute is 1/1440 of a day.
constexpr double kHora = 1.0 / 24;
constexpr double kMinuto = kHora / 60;

// The clock check uses a strict limit. An offset of exactly three hours, ahead or behind, still
// passes. Going one millisecond past it (kMinuto / 60000) already counts as divergent.
TEST(DataHoraDivergente, MoreThanThreeHoursEitherWay) {
  const DateTime local = nexor::db::encodeDateTime({2024, 12, 16, 10, 30, 0, 0});
  struct Caso {
    double diferenca;
    bool divergente;
  };
  // Each case shifts the local time by diferenca days. On failure the message gives the offset in
  // hours, for example about 3.0167 for three hours and a minute.
  for (const Caso& c : {Caso{3 * kHora, false}, Caso{-3 * kHora, false}, Caso{3 * kHora + kMinuto, true},
                        Caso{-3 * kHora - kMinuto, true}, Caso{3 * kHora + kMinuto / 60000, true}, Caso{0, false}})
    EXPECT_EQ(DataHoraDivergente(DateTime{local.days + c.diferenca}, local), c.divergente) << c.diferenca / kHora;
}

// Runs on each engine through NEXOR_ON_EACH_ENGINE, with the full schema loaded.
class LibraryTest : public nexor::test::EmCadaMotor<CoreTest> {
 protected:
  bool esquemaCompleto() const override { return true; }
  void SetUp() override {
    CoreTest::SetUp();
    sincroniza();
  }
  // Pins the server clock to agora plus the given number of days. A negative value puts the server
  // behind.
  void servidorAdiantado(double dias) { nexor::db::ServerClock::setFixed(DateTime{agora.days + dias}); }
};

TEST_P(LibraryTest, ModalScreenIsRefusedWhenTheServerClockIsThreeHoursAndAMinuteAhead) {
  servidorAdiantado(3 * kHora + kMinuto);
  // The divergence warning must be shown and answered Ok. done() then confirms that the queued
  // answer was used.
  respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_DataHoraDivergente);
  Ex_F_ConsultaEstoqueVendas(nullptr, true);
  EXPECT_TRUE(respostas.done());
  EXPECT_EQ(F_ConsultaEstoqueVendas, nullptr) << "the refused screen was freed";

  // The non-modal opening makes no clock check.
  Ex_F_ConsultaEstoqueVendas(nullptr, false);
  // ASSERT rather than EXPECT, because the next line dereferences the global.
  ASSERT_NE(F_ConsultaEstoqueVendas, nullptr);
  EXPECT_TRUE(F_ConsultaEstoqueVendas->isVisible());
}

TEST_P(LibraryTest, ModalScreenOpensWithTheServerExactlyThreeHoursBehind) {
  servidorAdiantado(-3 * kHora);
  bool aberta = false;
  // While the modal screen is running, the global must point at the shown widget. Once the modal
  // call returns, the global is null again.
  respostas.modal("F_ConsultaEstoqueVendas", [&](QWidget& w) {
    aberta = F_ConsultaEstoqueVendas == &w;
    return ModalResult::Ok;
  });
  Ex_F_ConsultaEstoqueVendas(nullptr, true);
  EXPECT_TRUE(aberta);
  EXPECT_EQ(F_ConsultaEstoqueVendas, nullptr);
}

TEST_P(LibraryTest, NonModalOpeningsGiveIndependentScreensThatLibExitCloses) {
  Ex_F_ConsultaEstoqueVendas(nullptr, false);
  // QPointer becomes null when its widget is destroyed, which lets the test see deletions later.
  QPointer<TF_ConsultaEstoqueVendas> primeira = F_ConsultaEstoqueVendas;
  Ex_F_ConsultaEstoqueVendas(nullptr, false);
  QPointer<TF_ConsultaEstoqueVendas> segunda = F_ConsultaEstoqueVendas;
  ASSERT_TRUE(primeira && segunda);
  EXPECT_NE(primeira, segunda);
  EXPECT_TRUE(primeira->isVisible());

  segunda->close();  // the user closes the newest
  // Flushes the pending deferred deletions, so the closed screen is actually destroyed before the
  // checks.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(segunda.isNull());
  // Closing the newest screen clears the global even though the first screen is still open.
  EXPECT_EQ(F_ConsultaEstoqueVendas, nullptr);

  LibExit();
  EXPECT_TRUE(primeira.isNull()) << "no screen of the library outlives it";
}

TEST_P(LibraryTest, LibExitFreesEveryGlobalOnceAndDetachesTheErrorForm) {
  QPointer<QWidget> erro = F_Erro;
  QPointer<QWidget> pesquisa = F_PesquisaGlobal5;
  LibExit();
  EXPECT_TRUE(erro.isNull());
  EXPECT_TRUE(pesquisa.isNull());
  EXPECT_EQ(F_PesquisaGlobal, nullptr);
  EXPECT_EQ(F_PesquisaGlobal2, nullptr);
  EXPECT_EQ(F_PesquisaGlobal5, nullptr);
  EXPECT_EQ(F_PesquisaGlobal5Report, nullptr);
  EXPECT_EQ(F_Erro, nullptr);
  EXPECT_EQ(DataModule_Library, nullptr);
  EXPECT_FALSE(BibliotecaIniciada());
  // A second LibExit with nothing left to free must be harmless.
  LibExit();

  // The host's connection is still open and the handler is the platform's again.
  EXPECT_EQ(conexao->execute("SELECT 1 FROM DUAL").rows.size(), 1u);
  // After LibExit, an exception inside runGuarded must reach the platform's own handler as an
  // Error message.
  respostas.answer(ModalResult::Ok, MessageKind::Error, "depois");
  nexor::ui::runGuarded([] { throw std::runtime_error("depois"); });
  EXPECT_TRUE(respostas.done());
}

TEST_P(LibraryTest, DBSyncRefusesAMissingHandle) { EXPECT_THROW(DBSync(nullptr, nullptr, nullptr), nexor::db::Error); }

// The host's way in: the built library, its three C exports, on the host's own connection.
TEST_P(LibraryTest, HostLoadsTheLibraryWithDlopen) {
  // Frees the fixture's globals before the shared library is loaded.
  LibExit();
  // RTLD_NOW resolves every symbol at load time, so an unresolved one makes dlopen fail here.
  // RTLD_LOCAL keeps the loaded symbols out of the global namespace.
  void* lib = dlopen(NEXOR_BINARY_DIR "/src/libnexor_vendas.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  using DBSyncFn = void (*)(void*, nexor::db::Connection*, void*);
  using TelaFn = void (*)(void*, bool);
  using SaidaFn = void (*)();
  // These casts assume the exports have exactly the signatures declared above.
  auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(lib, "DBSync"));
  auto tela = reinterpret_cast<TelaFn>(dlsym(lib, "Ex_F_ConsultaEstoqueVendas"));
  auto saida = reinterpret_cast<SaidaFn>(dlsym(lib, "LibExit"));
  ASSERT_TRUE(dbSync && tela && saida);

  // The session row sets language 3, which dbSync must pick up on the host's connection, as
  // idioma() then checks.
  sql("insert into nexor.nexor_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '3', 1)");
  dbSync(nullptr, conexao.get(), nullptr);
  EXPECT_EQ(idioma(), 3);
  respostas.modal("F_ConsultaEstoqueVendas", [](QWidget&) { return ModalResult::Ok; });
  tela(nullptr, true);
  saida();
  EXPECT_EQ(DataModule_Library, nullptr);
  // dlclose returns 0 on success.
  EXPECT_EQ(dlclose(lib), 0);
}

NEXOR_ON_EACH_ENGINE(LibraryTest);

}  // namespace
}  // namespace core_testing
