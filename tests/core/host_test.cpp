// The demo host: end to end as a program (a fresh data folder, the plug-in loaded and synchronised,
// the stock screen on screen; the UI layer's screenshot mode ends the program), and its start-up
// steps in this process, where the message boxes go to scripted answers.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/U_TelasHost.h"
#include "core_fixture.h"
#include "database/postgres/server_accounts.h"
#include "database/schema_builder.h"
#include "framework/C_DetailGrid5.h"
#include "platform/db/postgres/postgres_address.h"
#include "platform/db/sqlite/credential_store.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/statement_translator.h"
#include "platform/text/text.h"
#include "platform/ui/scripted.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "session.h"
#include "startup.h"
#include "support/another_user.h"
#include "support/engine_database.h"
#include "support/server_test_support.h"

namespace {

namespace fs = std::filesystem;
using nexor::db::postgres::PostgresConnection;
using nexor::db::postgres::withDatabase;
using nexor::db::postgres::withoutPassword;
using nexor::db::sqlite::SqliteConnection;

// Runs a shell command. It returns the exit code when the command exited normally, and -1 when it
// was ended by a signal.
int run(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string conteudo(const fs::path& arquivo) {
  // A missing path or a directory reads as empty, so callers can scan a whole folder with find.
  if (!fs::is_regular_file(arquivo)) return {};
  std::ifstream in(arquivo, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

unsigned modo(const fs::path& caminho) {
  struct stat st {};
  ::stat(caminho.c_str(), &st);
  return st.st_mode & 0777;
}

// One folder per test and process: ctest runs the cases of this suite side by side.
fs::path pastaDoTeste() {
  // The name combines the test name and the process id, so neither parallel cases nor parallel
  // processes share a folder.
  return fs::temp_directory_path() /
         ("nexor-host-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
          std::to_string(::getpid()));
}

// Runs the built host as a child process. The suite is skipped when the binary is absent, and the
// data folder is removed before and after each test.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(host)) GTEST_SKIP() << "nexor-host is not built";
    fs::remove_all(pasta);
  }
  void TearDown() override {
    fs::remove_all(pasta);
    fs::remove(log);
  }

  // Sets the offscreen Qt platform and the demo password, and turns on screenshot mode with a path
  // inside the data folder and a delay of 300. The screenshot setting is what ends each run.
  std::string ambiente(const std::string& extra = {}) const {
    return extra + " QT_QPA_PLATFORM=offscreen NEXOR_DEMO_PASSWORD=" + senha +
           " NEXOR_SCREENSHOT=" + (pasta / "tela.png").string() + " NEXOR_SCREENSHOT_DELAY=300";
  }
  std::string comando(const std::string& opcoes, const std::string& extra = {}) {
    // Runs from the temporary directory so relative paths do not depend on where the tests run.
    // timeout 120 bounds a hung host, and both output streams go to the log.
    return "cd " + fs::temp_directory_path().string() + " && " + ambiente(extra) + " timeout 120 " + host + " --data " +
           pasta.string() + " " + opcoes + " > " + log + " 2>&1";
  }

  const std::string host = NEXOR_BINARY_DIR "/host/nexor-host";
  const std::string senha = "Senha-Rastreavel-Do-Teste-17";
  const fs::path pasta = pastaDoTeste();
  // The log sits beside the folder, not in it, so a test can check that the folder was never
  // created and still read the log.
  const std::string log = pasta.string() + ".log";
};

TEST_F(HostTest, FirstRunCreatesTheDatabaseOwnerOnlyAndHandsTheSessionOverWithoutATraceOfThePassword) {
  // The password comes from the setting, so the handover carries it.
  ASSERT_EQ(run(comando("--non-modal --language 2", "NEXOR_PASSWORD=" + senha)), 0) << conteudo(log);
  // The screenshot proves the screen came up before the program ended.
  EXPECT_TRUE(fs::exists(pasta / "tela.png"));
  // The data folder must be 0700 and each database file 0600. The WAL and SHM files exist only
  // because the program ended with its connection open.
  EXPECT_EQ(modo(pasta), 0700u);
  for (const char* arquivo : {"nexor.db", "nexor.db-wal", "nexor.db-shm"}) {
    ASSERT_TRUE(fs::exists(pasta / arquivo)) << arquivo << ": the program ended with the screen up";
    EXPECT_EQ(modo(pasta / arquivo), 0600u) << arquivo;
  }
  for (const auto& entrada : fs::directory_iterator(pasta)) {
    // No partial build file may remain, and no file may hold the password's bytes.
    EXPECT_FALSE(entrada.path().filename().string().starts_with("nexor.db.partial")) << entrada.path();
    EXPECT_EQ(conteudo(entrada.path()).find(senha), std::string::npos) << entrada.path() << " holds the password";
  }
  // DBSync took the handover rows.
  auto db = SqliteConnection::open((pasta / "nexor.db").string());
  // Rows whose names start with '*BDE*' are the handover; after DBSync none are left.
  EXPECT_EQ(
      db->executeNative("SELECT COUNT(*) FROM NEXOR__NEXOR_SESSION WHERE NAME LIKE '*BDE*%'").rows[0][0].toInteger(),
      0);
  EXPECT_GT(db->executeNative("SELECT COUNT(*) FROM NEXOR_FIS__EMPRESA").rows[0][0].toInteger(), 0);
}

TEST_F(HostTest, BadOptionsAreRefusedBeforeAnythingIsCreated) {
  // Each bad option must give exit code 2 and leave the data folder uncreated.
  for (const char* opcoes : {"--language 4", "--company x", "--user", "--bogus"}) {
    EXPECT_EQ(run(comando(opcoes)), 2) << opcoes;
    EXPECT_FALSE(fs::exists(pasta)) << opcoes;
  }
}

TEST_F(HostTest, WrongPasswordOfAnAccountIsSaidOnStandardErrorAndInAMessageBox) {
  // The first run builds the database. The second, with the wrong password, must fail at login.
  ASSERT_EQ(run(comando("--non-modal")), 0) << conteudo(log);
  fs::remove(pasta / "tela.png");
  // The screenshot mode takes the message box, the only window, and ends the program.
  run(comando("--non-modal", "NEXOR_PASSWORD=errada"));
  // The same text reaches standard error with the "nexor-host: " prefix and the full database
  // path.
  EXPECT_NE(conteudo(log).find("nexor-host: Senha incorreta para o usuário DEMO no banco de dados " +
                               (pasta / "nexor.db").string() + ".\n"),
            std::string::npos)
      << conteudo(log);
  EXPECT_TRUE(fs::exists(pasta / "tela.png"));
}

TEST_F(HostTest, AFirstRunKilledWhileBuildingLeavesNoDatabaseAndTheNextBuildsIt) {
  const std::string pidArquivo = pasta.string() + ".pid";
  // exec: the number is the host's own, so the kill reaches it and not a shell.
  ASSERT_EQ(run("cd " + fs::temp_directory_path().string() + " && (" + ambiente() + " exec " + host + " --data " +
                pasta.string() + " > " + log + " 2>&1) & echo $! > " + pidArquivo),
            0);
  const pid_t pid = std::stoi(conteudo(pidArquivo));
  fs::remove(pidArquivo);
  const fs::path parcial = pasta / ("nexor.db.partial-" + std::to_string(pid));
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Polls every 5 ms, for up to 60 seconds, until the partial database appears.
  while (!fs::exists(parcial) && std::chrono::steady_clock::now() < limite)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(fs::exists(parcial));
  // The wait gives the build time to write into the partial file before the kill.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(pid, SIGKILL);
  while (::kill(pid, 0) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(fs::exists(pasta / "nexor.db")) << "a half-made database under the final name";

  ASSERT_EQ(run(comando("--non-modal")), 0) << conteudo(log);
  EXPECT_TRUE(fs::exists(pasta / "tela.png"));
  // The next run builds the database and also removes the killed run's partial file.
  EXPECT_FALSE(fs::exists(parcial)) << "the killed run's leftovers are removed";
  auto db = SqliteConnection::open((pasta / "nexor.db").string());
  EXPECT_GT(db->executeNative("SELECT COUNT(*) FROM NEXOR_FIS__EMPRESA").rows[0][0].toInteger(), 0);
}

TEST_F(HostTest, AReadOnlyDatabaseOpensForReadingAndTheScreenComesUp) {
  ASSERT_EQ(run(comando("--non-modal")), 0) << conteudo(log);
  fs::remove(pasta / "tela.png");
  ::chmod((pasta / "nexor.db").c_str(), 0444);
  // Root writes a read-only file all the same: the program runs as another user.
  std::string usuario;
  // Root can write a file with mode 0444, so as root the folder is handed to uid 65534 and the
  // host runs as that user through setpriv.
  if (::geteuid() == 0) {
    ASSERT_EQ(run("chown -R 65534 " + pasta.string()), 0);
    usuario = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  }
  const std::string antes = conteudo(pasta / "nexor.db");
  ASSERT_EQ(run("cd " + fs::temp_directory_path().string() + " && " + ambiente() + " timeout 120 " + usuario + " " +
                host + " --data " + pasta.string() + " --non-modal > " + log + " 2>&1"),
            0)
      << conteudo(log);
  EXPECT_TRUE(fs::exists(pasta / "tela.png"));
  // No ORA- code may appear in the log: a read-only database opens without an error.
  EXPECT_EQ(conteudo(log).find("ORA-"), std::string::npos) << conteudo(log);
  // Comparing with == inside EXPECT_TRUE means a failure prints the message, not both files'
  // contents.
  EXPECT_TRUE(conteudo(pasta / "nexor.db") == antes) << "the file was written";
}

// --- the start-up steps in this process -----------------------------------------------------------

class HostStart : public core_testing::CoreTest {
 protected:
  // Runs the host's start-up steps inside the test process, with scripted message boxes. Each test
  // starts with no data folder and with only the demo password set in the environment.
  void SetUp() override {
    CoreTest::SetUp();
    // The minimal hash cost keeps account creation and login fast.
    nexor::db::sqlite::setPasswordHashCost(nexor::db::sqlite::PasswordHashCost::Minimal);
    fs::remove_all(pasta);
    ::setenv("NEXOR_DEMO_PASSWORD", senha.c_str(), 1);
    ::unsetenv("NEXOR_PASSWORD");
    ::unsetenv("NEXOR_USER_NAME");
    opcoes.dataFolder = pasta.string();
  }
  void TearDown() override {
    // The session is released first, so its connection is closed before the folder is removed and
    // the base fixture tears down.
    sessao.reset();
    ::unsetenv("NEXOR_DEMO_PASSWORD");
    ::unsetenv("NEXOR_PASSWORD");
    fs::remove_all(pasta);
    CoreTest::TearDown();
  }

  // The host's steps up to the handover, as main runs them, with standard error captured.
  bool inicia() {
    std::ostringstream capturado;
    auto* antes = std::cerr.rdbuf(capturado.rdbuf());
    // Steps in order: prepareDatabase, loginFor, openSession, prepareSession, writeHandover.
    // runReportingFailures returns false on a failure and writes the message to the captured
    // stream.
    const bool iniciou = nexor::host::runReportingFailures([&] {
      const nexor::host::Login login = nexor::host::loginFor(nexor::host::prepareDatabase(opcoes), opcoes);
      sessao = nexor::host::openSession(login);
      nexor::host::prepareSession(*sessao, opcoes);
      nexor::host::writeHandover(*sessao, login, opcoes);
    });
    // The stream is restored before returning, so later output reaches the real standard error.
    std::cerr.rdbuf(antes);
    saida = capturado.str();
    return iniciou;
  }

  // What the host's own first run leaves, in small: the schema, a company, and an account.
  void bancoCompleto(bool comConta = true) {
    // Builds the schema and company 1. Unless comConta is false, it also creates account DEMO with
    // the fixture password.
    fs::create_directories(pasta);
    auto banco = SqliteConnection::open(arquivo.string());
    nexor::database::createSchema(*banco);
    banco->executeNative("INSERT INTO NEXOR_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico')");
    if (comConta) nexor::db::sqlite::createUser(*banco, "DEMO", senha, 1);
  }

  const std::string senha = "senha-do-inicio";
  const fs::path pasta = pastaDoTeste();
  const fs::path arquivo = pasta / "nexor.db";
  nexor::host::Options opcoes;
  std::shared_ptr<nexor::db::Connection> sessao;
  std::string saida;
};

TEST_F(HostStart, FailuresBeforeTheFirstScreenAreSaidInAMessageBoxAndOnStandardErrorInPlainWords) {
  const std::string banco = arquivo.string();
  std::shared_ptr<SqliteConnection> outroPrograma;
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    std::string texto;  // the message starts with it
  };
  // Each case prepares the folder and gives the start of the message expected. The start must fail
  // with exactly one error box, the same text on standard error after "nexor-host: ", and the file
  // unchanged.
  const std::vector<Caso> casos = {
      {"not a database",
       [&] {
         fs::create_directories(pasta);
         std::ofstream(arquivo) << "isto não é um banco de dados\n";
       },
       "O arquivo " + banco + " não é um banco de dados válido."},
      {"damaged",
       [&] {
         bancoCompleto();
         std::fstream f(arquivo, std::ios::in | std::ios::out | std::ios::binary);
         // Fills 8 pages of 4096 bytes with filler, starting at byte 12288, so the file header is
         // kept and only the pages after it are damaged.
         f.seekp(3 * 4096);
         f << std::string(8 * 4096, '\x5a');
       },
       "O arquivo " + banco + " não é um banco de dados válido."},
      {"locked",
       [&] {
         bancoCompleto();
         outroPrograma = SqliteConnection::open(banco);
         // The other connection holds an exclusive lock for as long as outroPrograma lives, which
         // is until the end of the case.
         outroPrograma->executeNative("PRAGMA locking_mode = EXCLUSIVE");
         outroPrograma->executeNative("BEGIN EXCLUSIVE");
       },
       "O arquivo " + banco + " está sendo usado por outro programa."},
      {"another program's database, in its own journal mode",
       [&] {
         fs::create_directories(pasta);
         sqlite3* outro = nullptr;
         // Created through the raw SQLite API with a table of its own, so the file is a valid
         // database that lacks the system's schema. The unchanged-file check shows it is left as
         // it was.
         sqlite3_open(banco.c_str(), &outro);
         sqlite3_exec(outro, "CREATE TABLE CLIENTES (NOME TEXT); INSERT INTO CLIENTES VALUES ('Ana')", nullptr, nullptr,
                      nullptr);
         sqlite3_close(outro);
       },
       "O arquivo " + banco + " não é um banco de dados do sistema: não tem o esquema."},
      {"data without company",
       [&] {
         fs::create_directories(pasta);
         auto dados = SqliteConnection::open(banco);
         // The schema holds a city row but no company, so the file counts as holding data and is
         // kept rather than rebuilt.
         nexor::database::createSchema(*dados);
         dados->executeNative("INSERT INTO NEXOR_FIN__CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (1, 'Chapecó', 'SC')");
       },
       "O banco de dados " + banco +
           " não tem empresa cadastrada, mas guarda dados: ele foi mantido como está. Para criar o banco de "
           "demonstração, mova esse arquivo para fora da pasta " +
           pasta.string() + "."},
      {"a folder in the database's place", [&] { fs::create_directories(arquivo); },
       "O arquivo " + banco + " não pode ser aberto: verifique se ele existe, é um arquivo e pode ser lido. (ORA-"},
      {"wrong password",
       [&] {
         bancoCompleto();
         ::setenv("NEXOR_PASSWORD", "errada", 1);
       },
       "Senha incorreta para o usuário DEMO no banco de dados " + banco + "."},
      {"user without account",
       [&] {
         bancoCompleto();
         opcoes.user = "fulano";
       },
       "O usuário FULANO não tem conta no banco de dados " + banco + "."},
      {"database without any account", [&] { bancoCompleto(false); },
       "O usuário DEMO não tem conta no banco de dados " + banco + "."},
      {"company that does not exist",
       [&] {
         bancoCompleto();
         opcoes.company = 9;
       },
       "A empresa 9 não existe no banco de dados " + banco + "."},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    caso.prepara();
    const std::string antes = conteudo(arquivo);
    nexor::ui::ScriptedAnswerer caixas([](const std::string& falha) { ADD_FAILURE() << falha; });
    caixas.answer(nexor::ui::ModalResult::Ok, nexor::ui::MessageKind::Error, caso.texto);
    EXPECT_FALSE(inicia());
    ASSERT_EQ(caixas.messages().size(), 1u);
    // Exact equality: standard error holds the box's text once, with nothing else around it.
    EXPECT_EQ(saida, "nexor-host: " + caixas.messages()[0].text + "\n");
    EXPECT_TRUE(conteudo(arquivo) == antes) << "the file was changed";
    // The next case starts from nothing.
    outroPrograma.reset();
    opcoes = {};
    opcoes.dataFolder = pasta.string();
    ::unsetenv("NEXOR_PASSWORD");
    fs::remove_all(pasta);
  }
}

TEST_F(HostStart, AFolderThatCannotBeWrittenIsSaidWithItsPath) {
  nexor::test::AsAnotherUser outro;
  // The folder is created with mode 0500. Whether the data folder is that folder or a subfolder
  // still to be made in it, the message names the existing folder, pasta.
  ASSERT_EQ(::mkdir(pasta.c_str(), 0500), 0);
  for (const fs::path& dados : {pasta, pasta / "dentro"}) {
    SCOPED_TRACE(dados);
    opcoes.dataFolder = dados.string();
    nexor::ui::ScriptedAnswerer caixas([](const std::string& falha) { ADD_FAILURE() << falha; });
    caixas.answer(nexor::ui::ModalResult::Ok, nexor::ui::MessageKind::Error,
                  "Sem permissão de escrita em " + pasta.string() + ".");
    EXPECT_FALSE(inicia());
    EXPECT_EQ(saida, "nexor-host: Sem permissão de escrita em " + pasta.string() + ".\n");
  }
  ::chmod(pasta.c_str(), 0700);
}

TEST_F(HostStart, ACompleteDatabaseOpensAsItIs) {
  bancoCompleto();
  nexor::ui::ScriptedAnswerer caixas([](const std::string& falha) { ADD_FAILURE() << falha; });
  EXPECT_TRUE(inicia()) << saida;
  EXPECT_EQ(saida, "");
  ASSERT_NE(sessao, nullptr);
  // A complete database opens with 4 rows in the session table.
  EXPECT_EQ(sessao->execute("SELECT COUNT(*) FROM NEXOR.NEXOR_SESSION").rows[0][0].toInteger(), 4);
}

// An empty file, or a schema without a company, is rebuilt. This is reported on standard error
// only, and the rebuilt database, WAL and SHM all get mode 0600.
TEST_F(HostStart, AnIncompleteDatabaseIsBuiltAgainOwnerOnly) {
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
  };
  const std::vector<Caso> casos = {
      {"empty file",
       [&] {
         fs::create_directories(pasta);
         std::ofstream{arquivo};
       }},
      {"schema without company",
       [&] {
         fs::create_directories(pasta);
         nexor::database::createSchema(*SqliteConnection::open(arquivo.string()));
       }},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    caso.prepara();
    nexor::ui::ScriptedAnswerer caixas([](const std::string& falha) { ADD_FAILURE() << falha; });
    ASSERT_TRUE(inicia()) << saida;
    EXPECT_EQ(saida, "nexor-host: O banco de dados " + arquivo.string() +
                         " estava incompleto (sem empresa): ele foi criado de novo.\n");
    EXPECT_EQ(modo(arquivo), 0600u);
    for (const char* suffix : {"-wal", "-shm"}) EXPECT_EQ(modo(arquivo.string() + suffix), 0600u) << suffix;
    EXPECT_GT(sessao->execute("SELECT COUNT(*) FROM NEXOR_FIS.EMPRESA").rows[0][0].toInteger(), 0);
    sessao.reset();
    fs::remove_all(pasta);
  }
}

// --- start-up states of the data folder -----------------------------------------------------------

TEST_F(HostStart, ALogLeftWithoutItsDatabaseNeverMeetsTheNewOne) {
  fs::create_directories(pasta);
  const fs::path outra = pasta.string() + "-outra";
  fs::create_directories(outra);
  {
    auto velho = SqliteConnection::open((outra / "nexor.db").string());
    velho->executeNative("CREATE TABLE RASTRO_DO_LOG_VELHO (X TEXT)");
    // 50 rows of 1000 hex characters (500 random bytes each) make sure the old log holds real
    // frames.
    for (int i = 0; i < 50; ++i) velho->executeNative("INSERT INTO RASTRO_DO_LOG_VELHO VALUES (hex(randomblob(500)))");
    // Someone deleted the database after a crash and left its log and index behind.
    for (const std::string suffix : {"-wal", "-shm"})
      fs::copy_file(outra / ("nexor.db" + suffix), pasta / ("nexor.db" + suffix));
  }
  fs::remove_all(outra);
  nexor::ui::ScriptedAnswerer caixas([](const std::string& falha) { ADD_FAILURE() << falha; });
  ASSERT_TRUE(inicia()) << saida;
  auto& banco = dynamic_cast<SqliteConnection&>(*sessao);
  // After start-up the database must pass the integrity check and hold none of the old log's
  // table, so the stale WAL was not applied to the new file.
  EXPECT_EQ(banco.executeNative("PRAGMA integrity_check").rows[0][0].toText(), "ok");
  EXPECT_EQ(banco.executeNative("SELECT COUNT(*) FROM sqlite_master WHERE name = 'RASTRO_DO_LOG_VELHO'")
                .rows[0][0]
                .toInteger(),
            0);
  EXPECT_GT(banco.executeNative("SELECT COUNT(*) FROM NEXOR_FIS__EMPRESA").rows[0][0].toInteger(), 0);
}

TEST_F(HostStart, ADatabaseOnAReadOnlyMediumOpensForReadingAsItStands) {
  bancoCompleto();
  const std::string antes = conteudo(arquivo);
  ::chmod(arquivo.c_str(), 0444);
  ::chmod(pasta.c_str(), 0555);
  {
    nexor::test::AsAnotherUser outro;
    nexor::ui::ScriptedAnswerer caixas([](const std::string& falha) { ADD_FAILURE() << falha; });
    EXPECT_TRUE(inicia()) << saida;
    ASSERT_NE(sessao, nullptr);
    EXPECT_TRUE(dynamic_cast<SqliteConnection&>(*sessao).readOnly());
    EXPECT_EQ(sessao->execute("SELECT COUNT(*) FROM NEXOR.NEXOR_SESSION").rows[0][0].toInteger(), 4);
    try {
      sessao->execute("UPDATE NEXOR_FIS.EMPRESA SET RAZAO_SOCIAL = 'Outra'");
      ADD_FAILURE() << "written";
    } catch (const nexor::db::Error& e) {
      // A write is refused with code 16000 and a message naming the database as open only for
      // reading.
      EXPECT_EQ(e.code(), 16000);
      EXPECT_NE(e.message().find("O banco de dados " + arquivo.string() + " está aberto só para leitura"),
                std::string::npos)
          << e.message();
    }
    sessao.reset();
  }
  ::chmod(pasta.c_str(), 0700);
  EXPECT_TRUE(conteudo(arquivo) == antes) << "the file was changed";
  // No -wal file appears: reading never created a log in the read-only folder.
  EXPECT_FALSE(fs::exists(arquivo.string() + "-wal"));
}

TEST_F(HostStart, AFullDiskOnTheFirstRunNamesTheDatabaseAndLeavesNothingBehind) {
  // The database being built runs out of room early, as on a full disk.
  const nexor::db::sqlite::ConnectionSetup dialeto = nexor::db::sqlite::connectionSetup();
  // Wraps the current connection setup. Any connection whose name contains ".partial-" is capped
  // at 200 pages, so only the database being built runs out of room.
  nexor::db::sqlite::setConnectionSetup([dialeto](SqliteConnection& conexao) {
    if (dialeto) dialeto(conexao);
    if (conexao.databaseName().find(".partial-") != std::string::npos)
      conexao.executeNative("PRAGMA max_page_count = 200");
  });
  nexor::ui::ScriptedAnswerer caixas([](const std::string& falha) { ADD_FAILURE() << falha; });
  const std::string texto = "Não há espaço no disco para criar o banco de dados " + arquivo.string() +
                            ": nada foi gravado. Libere espaço no disco e abra o programa de novo. (ORA-01653)";
  caixas.answer(nexor::ui::ModalResult::Ok, nexor::ui::MessageKind::Error, texto);
  EXPECT_FALSE(inicia());
  // The original setup is restored right after the start, so later tests get unlimited
  // connections.
  nexor::db::sqlite::setConnectionSetup(dialeto);
  EXPECT_EQ(saida, "nexor-host: " + texto + "\n");
  // Any entry left in the folder is a failure: the partial file must be removed too.
  for (const auto& entrada : fs::directory_iterator(pasta)) ADD_FAILURE() << entrada.path() << " was left";
}

// A kill after any step leaves the files as they are after it; an exit with another program
// reading keeps the log in use.
TEST_F(HostStart, TheLoginPasswordNeverReachesAFileAndTheFilesAreTheOwnersAlone) {
  bancoCompleto();
  const std::string antiga = "senha-entregue-por-uma-versao-anterior";
  // An older handover password is stored first, to check that the login step does not leave it in
  // any file.
  SqliteConnection::open(arquivo.string())
      ->executeNative("INSERT INTO NEXOR__NEXOR_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*PASSWORD', :V, 5)",
                      {{"V", nexor::db::Value(antiga)}});
  auto leitor = SqliteConnection::open(arquivo.string());
  // Loosened to 0644 so the test can check that the start tightens every file back to 0600.
  for (const char* suffix : {"", "-wal", "-shm"}) ::chmod((arquivo.string() + suffix).c_str(), 0644);
  ::setenv("NEXOR_PASSWORD", senha.c_str(), 1);
  auto nenhumArquivoGuarda = [&](const std::string& segredo, const char* passo) {
    for (const auto& entrada : fs::directory_iterator(pasta))
      EXPECT_EQ(conteudo(entrada.path()).find(segredo), std::string::npos) << entrada.path() << " after " << passo;
  };

  const nexor::host::Login login = nexor::host::loginFor(nexor::host::prepareDataFolder(opcoes.dataFolder), opcoes);
  for (const char* suffix : {"", "-wal", "-shm"}) EXPECT_EQ(modo(arquivo.string() + suffix), 0600u) << suffix;
  sessao = nexor::host::openSession(login);
  nenhumArquivoGuarda(antiga, "the login");
  nexor::host::prepareSession(*sessao, opcoes);
  nexor::host::writeHandover(*sessao, login, opcoes);
  nenhumArquivoGuarda(senha, "the handover");
  // The handover password can be read through the session even though no file holds its bytes.
  EXPECT_EQ(sessao->execute("SELECT C_VALUE FROM NEXOR.NEXOR_SESSION WHERE NAME = '*BDE*PASSWORD'").rows.at(0).at(0),
            nexor::db::Value(senha));
  // The reader's open transaction keeps the log in use while the session closes.
  leitor->startTransaction();
  leitor->executeNative("SELECT COUNT(*) FROM NEXOR__NEXOR_SESSION");
  sessao.reset();
  nenhumArquivoGuarda(senha, "the exit");
  // After the session exits, the reader sees the session table emptied.
  EXPECT_EQ(leitor->executeNative("SELECT COUNT(*) FROM NEXOR__NEXOR_SESSION").rows[0][0].toInteger(), 0);
}

TEST_F(HostStart, AnIgnoredSettingsFileIsSaidOnceInAMessageBoxAndOnStandardError) {
  fs::create_directories(pasta);
  const fs::path configuracao = pasta / "nexor.conf";
  // The settings file holds a password and can be read by other users, so it must be ignored with
  // a warning.
  std::ofstream(configuracao) << "PASSWORD=do-arquivo\n";
  ::chmod(configuracao.c_str(), 0644);
  ::setenv("NEXOR_SETTINGS", configuracao.c_str(), 1);
  const std::string aviso = "O arquivo de configuração " + configuracao.string() +
                            " pode ser lido por outros usuários e guarda senhas: ele foi ignorado. "
                            "Deixe-o legível só pelo dono (chmod 600).";
  bancoCompleto();
  nexor::ui::ScriptedAnswerer caixas([](const std::string& falha) { ADD_FAILURE() << falha; });
  caixas.answer(nexor::ui::ModalResult::Ok, nexor::ui::MessageKind::Warning, aviso);
  std::ostringstream capturado;
  auto* antes = std::cerr.rdbuf(capturado.rdbuf());
  // Called once before the start. Combined with the start's own output, there must be exactly one
  // warning line on standard error and one warning box.
  nexor::host::reportIgnoredSettings();
  std::cerr.rdbuf(antes);
  // The start reads several settings, and the plug-in more: none of them says it again.
  EXPECT_TRUE(inicia()) << saida;
  ::unsetenv("NEXOR_SETTINGS");
  EXPECT_EQ(capturado.str() + saida, "nexor-host: " + aviso + "\n");
  EXPECT_EQ(caixas.messages().size(), 1u);
}

// The menu's screens by name on the session the host handed over: the order list comes up on the
// demo company with the day's orders; a name the host does not know opens nothing.
TEST_F(HostStart, TheOrderListOpensByNameOnTheDemoCompanyAndAnUnknownNameIsRefused) {
  nexor::ui::ScriptedAnswerer caixas([](const std::string& falha) { ADD_FAILURE() << falha; });
  ASSERT_TRUE(inicia()) << saida;
  // DBSync attaches the handed-over session, which Ex_AbreTelaHost opens screens on.
  DBSync(nullptr, sessao.get(), nullptr);
  auto listas = [] {
    std::vector<TF_DigitacaoPedido*> abertas;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* lista = qobject_cast<TF_DigitacaoPedido*>(w); lista && lista->isVisible()) abertas.push_back(lista);
    return abertas;
  };
  // An unknown screen name returns false and opens no window.
  EXPECT_FALSE(Ex_AbreTelaHost(nullptr, "F_Inexistente", false));
  EXPECT_TRUE(listas().empty());
  ASSERT_TRUE(Ex_AbreTelaHost(nullptr, "F_DigitacaoPedido", false));
  const std::vector<TF_DigitacaoPedido*> abertas = listas();
  ASSERT_EQ(abertas.size(), 1u);
  // unique_ptr takes ownership of the open list so it is deleted when the test ends.
  std::unique_ptr<TF_DigitacaoPedido> lista(abertas[0]);
  EXPECT_EQ(lista->windowTitle().toStdString(), "Digitação Pedido Venda");
  EXPECT_EQ(lista->Empresa().toFloat(), 1);
  ASSERT_TRUE(lista->MainTable.active());
  EXPECT_GT(lista->MainTable.recordCount(), 0);
  EXPECT_EQ(lista->ComboPeriodo->currentText().toStdString(), "Hoje");
}

TEST_F(HostStart, NovoOnTheOrderListOpensTheDetailOnANewOrderOfTheDemoCompany) {
  std::vector<std::string> falhas;
  // Failures are collected rather than reported at once, and are checked after the click.
  nexor::ui::ScriptedAnswerer caixas([&](const std::string& falha) { falhas.push_back(falha); });
  ASSERT_TRUE(inicia()) << saida;
  DBSync(nullptr, sessao.get(), nullptr);
  ASSERT_TRUE(Ex_AbreTelaHost(nullptr, "F_DigitacaoPedido", false));
  TF_DigitacaoPedido* aberta = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* l = qobject_cast<TF_DigitacaoPedido*>(w); l && l->isVisible()) aberta = l;
  ASSERT_NE(aberta, nullptr);
  std::unique_ptr<TF_DigitacaoPedido> lista(aberta);
  ASSERT_TRUE(lista->B_Novo->isEnabled());
  bool mostrado = false;
  caixas.modal("F_DigitacaoPedidoDetalhe", [&](QWidget& w) {
    mostrado = true;
    auto& d = static_cast<TF_DetailGrid5&>(w);
    // The detail opens in Insert state with SEQUENCIAL_PEDIDO already filled. It is then
    // cancelled, so no order is saved.
    EXPECT_EQ(d.MainTable->state(), nexor::db::DatasetState::Insert);
    EXPECT_FALSE(d.MainTable->fieldByName("SEQUENCIAL_PEDIDO").isNull());
    d.MainTable->cancel();
    return nexor::ui::ModalResult::Cancel;
  });
  lista->B_Novo->click();
  EXPECT_TRUE(mostrado);
  EXPECT_TRUE(falhas.empty()) << (falhas.empty() ? "" : falhas.front());
}

// The host on a server's database: the login is the user's role (skipped without
// NEXOR_TEST_POSTGRES).
class HostStartOnServer : public HostStart {
 protected:
  // On a server: a random suffix names a new database and a role. The database is created from the
  // schema template, rights are granted, and the role gets the fixture password. The address given
  // to the host names the server and database without a password.
  void SetUp() override {
    HostStart::SetUp();
    if (server_test::serverAddress().empty()) GTEST_SKIP() << "NEXOR_TEST_POSTGRES is not set: no server to test on";
    const std::string sufixo = std::to_string(std::random_device()());
    banco = "nexor_host_" + sufixo;
    usuario = "CAIXA_" + sufixo;
    admin = PostgresConnection::open(server_test::serverAddress());
    admin->executeNative("CREATE DATABASE " + banco + " TEMPLATE " +
                         nexor::test::serverSchemaTemplate(server_test::serverAddress()));
    auto dono = PostgresConnection::open(withDatabase(server_test::serverAddress(), banco));
    nexor::database::postgres::grantApplicationRights(*dono);
    nexor::database::postgres::createServerUser(*dono, usuario, senha);
    // The address a user gives: the server and database, no login of its own.
    endereco = withDatabase(withoutPassword(server_test::serverAddress()), banco);
    opcoes.database = endereco;
    opcoes.user = usuario;
  }
  void TearDown() override {
    sessao.reset();
    ::unsetenv("NEXOR_DATABASE");
    if (admin) {
      admin->executeNative("DROP DATABASE IF EXISTS " + banco + " WITH (FORCE)");
      admin->executeNative("DROP DATABASE IF EXISTS " + banco + "_vazio WITH (FORCE)");
      // The role is dropped by its lower-case name, since PostgreSQL folds unquoted identifiers to
      // lower case.
      admin->executeNative("DROP ROLE IF EXISTS " + nexor::text::lower(usuario));
    }
    HostStart::TearDown();
  }

  std::string banco, usuario, endereco;
  std::shared_ptr<PostgresConnection> admin;
};

TEST_F(HostStartOnServer, FailuresAreSaidInPlainWordsWithoutThePassword) {
  const std::string semBanco = withDatabase(endereco, "nexor_nao_existe");
  const std::string vazio = withDatabase(endereco, banco + "_vazio");
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    std::string texto;  // the message starts with it
  };
  // Each case must fail with one error box starting with its text. Neither password may appear on
  // standard error.
  const std::vector<Caso> casos = {
      {"wrong password", [&] { ::setenv("NEXOR_PASSWORD", "errada-no-servidor", 1); },
       "Usuário ou senha incorretos: o servidor recusou o usuário " + usuario + " no banco de dados " + endereco + "."},
      {"a database the server does not hold", [&] { opcoes.database = semBanco; },
       "O banco de dados " + semBanco + " não existe no servidor."},
      {"no server there", [&] { opcoes.database = "postgresql://demo@/nexor?host=/nonexistent-socket-dir&port=1"; },
       "O servidor do banco de dados postgresql://demo@/nexor?host=/nonexistent-socket-dir&port=1 não responde: "},
      {"a database without the system's schema",
       [&] {
         admin->executeNative("CREATE DATABASE " + banco + "_vazio");
         opcoes.database = vazio;
       },
       "O banco de dados " + vazio + " não tem o esquema do sistema"},
      {"a setting that is no address",
       [&] {
         opcoes.database.clear();
         ::setenv("NEXOR_DATABASE", "/tmp/nexor.db", 1);
       },
       "A configuração DATABASE deve ser um endereço postgresql://"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    caso.prepara();
    nexor::ui::ScriptedAnswerer caixas([](const std::string& falha) { ADD_FAILURE() << falha; });
    caixas.answer(nexor::ui::ModalResult::Ok, nexor::ui::MessageKind::Error, caso.texto);
    EXPECT_FALSE(inicia());
    ASSERT_EQ(caixas.messages().size(), 1u);
    EXPECT_EQ(saida.find("errada-no-servidor"), std::string::npos) << saida;
    EXPECT_EQ(saida.find(senha), std::string::npos) << saida;
    opcoes.database = endereco;
    ::unsetenv("NEXOR_PASSWORD");
    ::unsetenv("NEXOR_DATABASE");
  }
}

TEST_F(HostStartOnServer, TheUsersRoleLogsInAndTheHandoverNamesTheServerWithoutAPassword) {
  ::setenv("NEXOR_DATABASE", endereco.c_str(), 1);
  // The option is empty, so the address comes from NEXOR_DATABASE.
  opcoes.database.clear();
  const nexor::host::Login login = nexor::host::loginFor(nexor::host::prepareDatabase(opcoes), opcoes);
  sessao = nexor::host::openSession(login);
  EXPECT_EQ(sessao->session().user, usuario);
  // A server database needs no data folder, so none is created.
  EXPECT_FALSE(fs::exists(pasta)) << "no data folder for a server's database";
  nexor::host::writeHandover(*sessao, login, opcoes);
  const auto linhas = sessao->execute(
      "SELECT C_VALUE FROM NEXOR.NEXOR_SESSION WHERE NAME = '*BDE*SERVER NAME' OR NAME = '*BDE*PASSWORD'");
  // Exactly one of the two handover names is stored, and it holds the address. The password row is
  // absent.
  ASSERT_EQ(linhas.rows.size(), 1u);
  EXPECT_EQ(linhas.rows[0][0].toText(), endereco);
}

}  // namespace
