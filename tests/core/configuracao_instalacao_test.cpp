// The installation's settings: the environment first, else the settings file, which is used only
// when its owner alone can read it; why it is ignored is told once, by whoever starts, and reading
// a setting says nothing. Without HOME the file is looked for in the account's own folder.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "core/U_ConfiguracaoInstalacao.h"

namespace {

// Sets an environment variable for the test and puts back what was there.
class Ambiente {
 public:
  Ambiente(const char* nome, const char* valor) : nome_(nome) {
    if (const char* antes = std::getenv(nome)) antes_ = antes;
    valor ? ::setenv(nome, valor, 1) : ::unsetenv(nome);
  }
  ~Ambiente() { antes_ ? ::setenv(nome_, antes_->c_str(), 1) : ::unsetenv(nome_); }
  Ambiente(const Ambiente&) = delete;
  Ambiente& operator=(const Ambiente&) = delete;

 private:
  const char* nome_;
  std::optional<std::string> antes_;
};

class ConfiguracaoInstalacao : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pasta.isValid());
    std::ofstream(arquivo) << "# the installation\nROLE PASSWORD = segredo\n";
  }

  // Reads a setting as the plug-in does, with standard error captured.
  std::optional<std::string> le(const std::string& nome) {
    std::ostringstream capturado;
    auto* antes = std::cerr.rdbuf(capturado.rdbuf());
    auto valor = LeConfiguracao(nome);
    std::cerr.rdbuf(antes);
    saida += capturado.str();
    return valor;
  }

  QTemporaryDir pasta;
  const std::string arquivo = pasta.filePath("nexor.conf").toStdString();
  Ambiente configuracao{"NEXOR_SETTINGS", arquivo.c_str()};
  Ambiente semVariavel{"NEXOR_ROLE_PASSWORD", nullptr};
  std::string saida;
};

TEST_F(ConfiguracaoInstalacao, AFileOnlyItsOwnerReadsIsUsedAndTheEnvironmentComesFirst) {
  ::chmod(arquivo.c_str(), 0600);
  EXPECT_EQ(le("role password"), "segredo");
  EXPECT_EQ(le("PASSWORD"), std::nullopt);
  EXPECT_EQ(ConfiguracaoIgnorada(), std::nullopt);
  Ambiente variavel("NEXOR_ROLE_PASSWORD", "do ambiente");
  EXPECT_EQ(le("ROLE PASSWORD"), "do ambiente");
  EXPECT_EQ(saida, "");
}

TEST_F(ConfiguracaoInstalacao, AFileOthersCanReadIsIgnoredSilentlyAndItsReasonGivenOnce) {
  ::chmod(arquivo.c_str(), 0644);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(le("ROLE PASSWORD"), std::nullopt);
  EXPECT_EQ(saida, "") << "reading a setting says nothing: the start says it once";
  EXPECT_EQ(ConfiguracaoIgnorada(), "O arquivo de configuração " + arquivo +
                                        " pode ser lido por outros usuários e guarda senhas: ele foi ignorado. "
                                        "Deixe-o legível só pelo dono (chmod 600).");
}

TEST_F(ConfiguracaoInstalacao, AFileThatCannotBeReadIsIgnoredWithItsReason) {
  const std::string ilegivel = "O arquivo de configuração " + arquivo + " não pode ser lido: ele foi ignorado.";
  if (::geteuid() != 0) {
    ::chmod(arquivo.c_str(), 0200);
    EXPECT_EQ(le("ROLE PASSWORD"), std::nullopt);
    EXPECT_EQ(ConfiguracaoIgnorada(), ilegivel);
  }
  // A folder in the file's place cannot be read as one, not even by root.
  std::remove(arquivo.c_str());
  ASSERT_EQ(::mkdir(arquivo.c_str(), 0700), 0);
  EXPECT_EQ(le("ROLE PASSWORD"), std::nullopt);
  EXPECT_EQ(ConfiguracaoIgnorada(), ilegivel);
  EXPECT_EQ(saida, "");
  ::rmdir(arquivo.c_str());
}

TEST_F(ConfiguracaoInstalacao, WithoutHomeTheFileIsTheAccountsNotTheCurrentFolders) {
  Ambiente semArquivo("NEXOR_SETTINGS", nullptr);
  Ambiente semHome("HOME", nullptr);
  const passwd* conta = ::getpwuid(::geteuid());
  ASSERT_NE(conta, nullptr);
  EXPECT_EQ(ArquivoConfiguracao(), std::string(conta->pw_dir) + "/.config/nexor/nexor.conf");
  Ambiente home("HOME", pasta.path().toStdString().c_str());
  EXPECT_EQ(ArquivoConfiguracao(), pasta.path().toStdString() + "/.config/nexor/nexor.conf");
}

}  // namespace
