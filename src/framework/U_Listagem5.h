#pragma once
// A list screen's grid printed as a listing: one column per grid column with its title, one line
// per record. Columns go side by side; when one would pass the portrait width the page turns to
// landscape, and a column that passes even that width is left out while later ones are still
// tried.

#include <string>
#include <vector>

#include "framework/C_EntryGrid5.h"
#include "framework/U_Relatorio_Default5.h"

class TF_Listagem5 : public TF_Relatorio_Default5, public IListagem5 {
 public:
  TF_Listagem5();

  // The columns of a grid, visible ones only (a hidden column is an internal key), numbers
  // right-aligned.
  void CriaRelatorio(nexor::ui::GridView& Grade) override;
  // The visible columns of a banded view; numbers, texts and dates right-aligned, as the banded
  // views print them.
  void CriaRelatorio(nexor::ui::BandedView& Grade) override;
  void DefineTitulo(const std::string& Titulo) override { TF_Relatorio_Default5::DefineTitulo(Titulo); }
  void Visualiza() override { TF_Relatorio_Default5::Visualiza(); }

  // The captions of the columns the report holds, left to right.
  std::vector<std::string> Colunas() const;

 private:
  struct TColuna {
    std::string campo;
    std::string titulo;
    int larguraPixels;
    bool direita;
  };
  void Monta(nexor::db::Dataset* Dados, const std::vector<TColuna>& Colunas);
};

// Installs the listing as the one the list base's "&Imprime" prints.
void InstalaListagem5();
