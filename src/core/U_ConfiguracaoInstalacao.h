#pragma once
// Settings of the installation that must not live in the binary (server alias, user, password, the
// role's password). They come from the environment (NEXOR_SERVER_NAME,
// NEXOR_USER_NAME, NEXOR_PASSWORD, NEXOR_ROLE_PASSWORD, ...) or from the settings file, never
// from the code.
//
// The settings file is $NEXOR_SETTINGS, else .config/nexor/nexor.conf in the user's home folder:
// "NAME=value" lines, "#" comments. It may hold passwords, so a file that others can read is not
// used.

#include <optional>
#include <string>

// The setting `nome` ("SERVER NAME", "ROLE PASSWORD"): the environment variable NEXOR_ + the name
// in upper case with '_' for blanks, else the file's line of that name (case-insensitive).
std::optional<std::string> LeConfiguracao(const std::string& nome);

// The setting, or `padrao` when it is not set.
std::string LeConfiguracao(const std::string& nome, const std::string& padrao);

// The settings file in use, also when it does not exist; empty when there is none (no
// NEXOR_SETTINGS and no home folder).
std::string ArquivoConfiguracao();

// Why the settings file is there but not used (others can read it, or it cannot be read), to tell
// the user once at start; nullopt when it is used or does not exist. Reading a setting says nothing.
std::optional<std::string> ConfiguracaoIgnorada();
