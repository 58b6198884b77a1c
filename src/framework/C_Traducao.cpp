#include "framework/C_Traducao.h"

#include "core/U_DataModule_Library.h"

std::string TextoNoIdioma(const TTextoIdiomas& Texto) {
  const int idioma = DataModule_Library ? DataModule_Library->Idioma() : 1;
  if (idioma == 2) return Texto.Espanhol;
  if (idioma == 3) return Texto.Ingles;
  return Texto.Portugues;
}
