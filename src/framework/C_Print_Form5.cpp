#include "framework/C_Print_Form5.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLayout>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <exception>

#include "framework/C_EnterComoTab.h"
#include "framework/U_Preview.h"
#include "platform/db/error.h"
#include "platform/db/field.h"
#include "platform/report/grid_export.h"
#include "platform/report/pdf_writer.h"
#include "platform/ui/components.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

namespace {

using nexor::report::ColumnKind;
using nexor::report::ExportColumn;
using nexor::report::ExportTable;
using nexor::ui::MessageKind;

// The sheet by the fields' own types, never by what a text looks like: "00123" and a document
// number stay text.
ExportTable TabelaDoDataset(nexor::db::Dataset& dados, int colunas, bool largurasDosTextos) {
  ExportTable tabela;
  const int total = colunas <= 0 ? dados.fieldCount() : std::min(colunas, dados.fieldCount());
  for (int c = 0; c < total; ++c) {
    const nexor::db::Field& f = dados.field(c);
    ExportColumn coluna;
    coluna.caption = f.displayLabel();
    coluna.kind = nexor::report::columnKindOf(f.dataType());
    if (coluna.kind == ColumnKind::Number) coluna.format = f.displayFormat();
    if (largurasDosTextos) coluna.width = static_cast<double>(QString::fromStdString(coluna.caption).size()) + 3;
    tabela.columns.push_back(coluna);
  }
  if (!dados.active()) return tabela;
  std::vector<bool> comHora(tabela.columns.size(), false);
  for (int r = 0; r < dados.rowCount(); ++r) {
    std::vector<nexor::db::Value> linha;
    for (int c = 0; c < total; ++c) {
      const nexor::db::Field& f = dados.field(c);
      nexor::db::Value v = dados.valueAt(r, f);
      ExportColumn& coluna = tabela.columns[c];
      if (!v.isNull()) {
        const std::string texto = dados.displayTextAt(r, f);
        if (coluna.kind == ColumnKind::Text) v = texto;
        if (coluna.kind == ColumnKind::Date && v.type() == nexor::db::ValueType::DateTime)
          comHora[c] = comHora[c] || v.toDateTime().days != std::floor(v.toDateTime().days);
        if (largurasDosTextos)
          coluna.width = std::max(coluna.width, static_cast<double>(QString::fromStdString(texto).size()) + 5);
      }
      linha.push_back(std::move(v));
    }
    tabela.rows.push_back(std::move(linha));
  }
  for (std::size_t c = 0; c < tabela.columns.size(); ++c)
    if (tabela.columns[c].kind == ColumnKind::Date)
      tabela.columns[c].format = comHora[c] ? "dd/mm/yyyy hh:nn:ss" : "dd/mm/yyyy";
  return tabela;
}

bool PodeGravar(const std::string& caminho) {
  if (!QFileInfo::exists(QString::fromStdString(caminho))) return true;
  return nexor::ui::messageDlg(MSG_ArquivoExiste, MessageKind::Warning, nexor::ui::buttons::YesNo) ==
         nexor::ui::ModalResult::Yes;
}

// A failed write says why (a full disk, a folder without permission), not which office suite is
// missing: none is needed to write the file.
template <typename Escrita>
bool Grava(Escrita&& escreve) {
  try {
    escreve();
    return true;
  } catch (const nexor::db::Abort&) {
    throw;
  } catch (const std::exception& e) {
    nexor::ui::messageDlg(std::string(MSG_ErroGerarArquivo) + e.what(), MessageKind::Information,
                          nexor::ui::buttons::Ok);
    return false;
  }
}

void AbrePlanilha(const std::string& caminho) {
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(caminho))))
    nexor::ui::messageBox(MSG_PlanilhaNaoAbre, MSG_TituloAdvertencia, MessageKind::Warning, nexor::ui::buttons::Ok);
}

}  // namespace

std::string CaminhoPdf(const std::string& caminho) {
  if (QFileInfo(QString::fromStdString(caminho)).suffix().compare("pdf", Qt::CaseInsensitive) == 0) return caminho;
  return caminho + ".pdf";
}

TF_Print_Form5::TF_Print_Form5(QWidget* parent, const QString& name) : TF_Global_Form5(parent, name) {
  using namespace nexor::ui;
  setWindowTitle("Relatorio");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setKeyPreview(true);
  B_Visualiza = speedButton(ToolBar1, "B_Visualiza", "&Visualiza", "Exibir o relatório em vídeo");
  B_Imprime = speedButton(ToolBar1, "B_Imprime", "&Imprime", "Imprimir o relatório");
  B_Exportar = speedButton(ToolBar1, "B_Exportar", "E&xportar");
  B_Exportar->setVisible(false);
  B_Envia = speedButton(ToolBar1, "B_Envia", "&Envia", "Enviar E-mail");
  B_Envia->setVisible(false);
  Divisor(ToolBar1);
  B_Sair = speedButton(ToolBar1, "B_Sair", "&Sair", "Fechar a janela");
  siLang_F_Print_Form5 = new Translation(this, "siLang_F_Print_Form5");

  B_Visualiza->onClick = [this](QObject* s) { Guardado(s, &TF_Print_Form5::B_VisualizaClick); };
  B_Imprime->onClick = [this](QObject* s) { Guardado(s, &TF_Print_Form5::B_ImprimeClick); };
  B_Sair->onClick = [this](QObject* s) { B_SairClick(s); };
  onKeyPress = [this](QObject* s, QChar& k) { FormKeyPress(s, k); };
}

void TF_Print_Form5::Guardado(QObject* Sender, void (TF_Print_Form5::*Handler)(QObject*)) {
  // The exit handler of the control being left runs first, as a click would make it.
  setActiveControl(nullptr);
  // A modal print dialog or preview processes events: a second press must not start another run.
  if (BotaoClicado) return;
  BotaoClicado = true;
  struct Libera {
    bool& b;
    ~Libera() { b = false; }
  } libera{BotaoClicado};
  (this->*Handler)(Sender);
}

void TF_Print_Form5::B_SairClick(QObject*) { close(); }

void TF_Print_Form5::FormKeyPress(QObject*, QChar& Key) { EnterComoTab(*this, Key, TEnterNoMemo::MudaFoco); }

void TF_Print_Form5::Preview(QObject*, nexor::report::Report& Report) {
  auto preview = std::make_unique<TF_Preview>();
  F_Preview = preview.get();
  struct Solta {
    ~Solta() { F_Preview = nullptr; }
  } solta;
  preview->Execute(Report);
}

void TF_Print_Form5::exportar_relatorio(nexor::db::Dataset& Q_Registro, nexor::report::Report& ppRelatorio,
                                        int NumeroTotalColunas) {
  TF_RelatorioExportar dialogo;
  dialogo.Q_Registro = &Q_Registro;
  dialogo.ppRelatorio = &ppRelatorio;
  dialogo.NumeroTotalColunas = NumeroTotalColunas;
  dialogo.showModal();
}

void TF_Print_Form5::exportar_excel2(nexor::db::Dataset& Q_Registro, const std::string& caminho) {
  if (!Grava([&] { nexor::report::writeXlsx(caminho, TabelaDoDataset(Q_Registro, 0, false)); })) return;
  if (nexor::ui::messageBox(MSG_ExportacaoConcluidaVisualiza, MSG_TituloProcessoConcluido, MessageKind::Confirmation,
                            nexor::ui::buttons::YesNo) == nexor::ui::ModalResult::Yes)
    AbrePlanilha(caminho);
}

void TF_Print_Form5::exportar_excel(nexor::db::Dataset& Q_Registro, const std::string& caminho,
                                    int NumeroTotalColunas) {
  if (!PodeGravar(caminho)) return;
  if (!Grava([&] { nexor::report::writeXlsx(caminho, TabelaDoDataset(Q_Registro, NumeroTotalColunas, true)); })) return;
  nexor::ui::messageDlg(MSG_RelatorioExportado, MessageKind::Information, nexor::ui::buttons::Ok);
}

void TF_Print_Form5::exportar_pdf(nexor::report::Report& ppRelatorio, const std::string& caminho) {
  if (!PodeGravar(caminho)) return;
  if (!Grava([&] { nexor::report::writePdf(ppRelatorio.layout(), caminho); })) return;
  nexor::ui::messageDlg(MSG_RelatorioExportado, MessageKind::Information, nexor::ui::buttons::Ok);
}

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent)
    : TF_Consult_Form5(parent, "F_RelatorioExportar"), F_Print_Form5(new TF_Print_Form5()) {
  using namespace nexor::ui;
  setWindowTitle("Exportar");
  B_Localiza->setText("&Salvar");
  B_Localiza->setToolTip("Salvar");
  b_detalhe->setVisible(false);
  b_imprime->setVisible(false);
  QFrame* linha = panel(this, "Panel1", Qt::Horizontal);
  label(linha, "Label1", "Formato");
  cxComboFormaExportar = comboBox(linha, "cxComboFormaExportar", {"Excel", "PDF"});
  label(linha, "Label2", "Caminho");
  caminho = edit(linha, "caminho");
  caminho->setMinimumWidth(320);
  b_arquivo = speedButton(linha, "b_arquivo", "...");
  b_arquivo->onClick = [this](QObject* s) { b_arquivoClick(s); };
  onShow = [this](QObject* s) { FormShow(s); };
}

TF_RelatorioExportar::~TF_RelatorioExportar() { delete F_Print_Form5; }

void TF_RelatorioExportar::FormShow(QObject*) { cxComboFormaExportar->setCurrentText("Excel"); }

void TF_RelatorioExportar::b_arquivoClick(QObject*) {
  nexor::ui::FileQuestion pergunta;
  pergunta.defaultSuffix = "xlsx";
  pergunta.fileName = caminho->text().toStdString();
  if (const auto escolhido = nexor::ui::saveFileName(pergunta)) caminho->setText(QString::fromStdString(*escolhido));
}

void TF_RelatorioExportar::B_LocalizaClick(QObject* Sender) {
  TF_Consult_Form5::B_LocalizaClick(Sender);
  const std::string arquivo = caminho->text().trimmed().toStdString();
  if (arquivo.empty()) {
    nexor::ui::messageDlg(MSG_CaminhoNaoInformado, MessageKind::Information, nexor::ui::buttons::Ok);
    caminho->setFocus();
    return;
  }
  if (cxComboFormaExportar->currentText() == "PDF") {
    if (ppRelatorio) F_Print_Form5->exportar_pdf(*ppRelatorio, CaminhoPdf(arquivo));
  } else if (Q_Registro) {
    F_Print_Form5->exportar_excel2(*Q_Registro, arquivo);
  }
}
