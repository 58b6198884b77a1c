#pragma once
// Texts a form keeps in the three languages of the system; the data module's active language
// picks one.

#include <string>

struct TTextoIdiomas {
  std::string Portugues;
  std::string Espanhol;
  std::string Ingles;
};

// The text in the active language (1 Portuguese, 2 Spanish, 3 English); Portuguese when the
// library is not loaded or the language is unknown.
std::string TextoNoIdioma(const TTextoIdiomas& Texto);
