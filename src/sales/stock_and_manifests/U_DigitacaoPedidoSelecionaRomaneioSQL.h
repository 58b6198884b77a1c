#pragma once
// The manifest lists of the selection dialog ("/*PRG# 0274*/"): open manifests of the last 90
// days carrying orders of a team whose users include the manifest's creator, or of a region the
// creator may see. Each text ends inside its WHERE, so the dialog can add the number condition.

#include <string>

// `Empresa`: the company whose orders are being loaded, as a number (never outside text).
std::string SQL_RomaneiosEquipe(double Empresa);
std::string SQL_RomaneiosRegiao(double Empresa);
// The condition the Ok adds (:sequencial_romaneio).
extern const char* const SQL_CondicaoNumeroRomaneio;
