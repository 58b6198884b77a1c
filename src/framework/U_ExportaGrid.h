#pragma once
// Writing a list screen's grid to a spreadsheet: the person picks the file, the extension picks
// XLSX or XLS, and the grid goes out as it is shown (visible columns in screen order, with their
// titles and formats), every row, groups expanded.

#include <string>

#include "platform/report/grid_export.h"

namespace nexor::ui {
class BandedView;
class GridView;
}  // namespace nexor::ui

inline constexpr const char* MSG_ArquivoJaExiste = "Arquivo já existe. Deseja substituí-lo?";
inline constexpr const char* MSG_ExportacaoConcluida = "Exportação do grid concluída.";

// The save dialog of the export; empty when cancelled or when the person will not replace an
// existing file. A name typed without an extension gets the extension of the type chosen in the
// dialog (".xlsx" when the dialog does not tell).
std::string SelecionaArquivoExportacao();

// An empty file name ends silently; an extension other than .xls or .xlsx raises "Extensão de
// arquivo não suportada!"; a failing write raises and shows no completion message.
void ExportaGridExcel(nexor::ui::GridView& Grid);
void ExportaGridExcel(nexor::ui::BandedView& Grid);

// The grid's content as the export writes it.
nexor::report::ExportTable TabelaDoGrid(nexor::ui::GridView& Grid);
nexor::report::ExportTable TabelaDoGrid(nexor::ui::BandedView& Grid);
