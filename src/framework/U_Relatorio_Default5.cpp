#include "framework/U_Relatorio_Default5.h"

#include <exception>

#include "core/U_FuncoesGlobais.h"
#include "framework/U_Preview.h"
#include "platform/db/datetime.h"

namespace {

constexpr double kAlturaCabecalho = 20;
constexpr double kAlturaRodape = 9;
constexpr double kLarguraLogo = 40;

}  // namespace

TF_Relatorio_Default5::TF_Relatorio_Default5() {
  using nexor::report::HAlign;
  QuickRep.title = "Visualização";
  QuickRep.printWhenEmpty = true;
  const double largura = QuickRep.page.printable().width();

  QuickRep.pageHeader.name = "QRBand2";
  QuickRep.pageHeader.height = kAlturaCabecalho;
  QuickRep.pageHeader.addImage({0, 1, kLarguraLogo, kAlturaCabecalho - 4}, {}).named("QRImage1").keepAspect = true;
  QuickRep.pageHeader.addText({kLarguraLogo + 2, 4, largura - kLarguraLogo - 2, 8}, "Título do Relatório")
      .named("QRLabel1")
      .align(HAlign::Right)
      .bold();
  QuickRep.pageHeader.addLine({0, kAlturaCabecalho - 1}, {largura, kAlturaCabecalho - 1}).named("QRShape2");

  QuickRep.pageFooter.name = "QRBand4";
  QuickRep.pageFooter.height = kAlturaRodape;
  QuickRep.pageFooter.addLine({0, 0.5}, {largura, 0.5}).named("ShapeRodape");
  QuickRep.pageFooter.addText({0, 2, 40, 5}, "Nexor").named("QRLabel4");
  QuickRep.pageFooter.addText({0, 2, 18, 5}, "Emissão:").named("QRLabel5");
  QuickRep.pageFooter
      .addComputed({0, 2, 40, 5},
                   [](const nexor::report::ReportContext& c) { return nexor::db::formatDateTime(c.printedAt); })
      .named("QRSysData1");
  QuickRep.pageFooter.addText({0, 2, 16, 5}, "Página:").named("QRLabel6");
  QuickRep.pageFooter.addPageNumber({0, 2, 14, 5}, "{page}").named("QRSysData2").align(HAlign::Right);
  PosicionaRodape();

  QuickRep.pageHeader.beforePrint = [this](nexor::report::BandEvent&) { QuickRepBeforePrint(); };
  QuickRep.beforePrint = [this](nexor::report::Report&) {
    logoCarregado_ = false;
    QuickRepBeforePrint();
  };
}

void TF_Relatorio_Default5::PosicionaRodape() {
  // From the right edge of the page as it stands, so that a page turned to landscape keeps them
  // at its right.
  const double largura = QuickRep.page.printable().width();
  auto coloca = [&](const char* nome, double direita) {
    nexor::report::ReportElement* e = QuickRep.pageFooter.find(nome);
    e->rect.moveLeft(largura - direita);
  };
  coloca("QRSysData2", 14);
  coloca("QRLabel6", 31);
  coloca("QRSysData1", 75);
  coloca("QRLabel5", 93);
  for (const char* linha : {"ShapeRodape"}) QuickRep.pageFooter.find(linha)->rect.setRight(largura);
  QuickRep.pageHeader.find("QRShape2")->rect.setRight(largura);
  QuickRep.pageHeader.find("QRLabel1")->rect.setRight(largura);
}

void TF_Relatorio_Default5::DefineTitulo(const std::string& Titulo) {
  QuickRep.pageHeader.find("QRLabel1")->text = Titulo;
}

void TF_Relatorio_Default5::QuickRepBeforePrint() {
  nexor::report::ReportElement* imagem = QuickRep.pageHeader.find("QRImage1");
  if (!imagem->visible || logoCarregado_) return;
  logoCarregado_ = true;
  // A company without a readable logo prints its listing without one.
  imagem->image = LogotipoEmpresaPNG();
}

void TF_Relatorio_Default5::Visualiza() {
  TF_Preview preview;
  F_Preview = &preview;
  struct Solta {
    ~Solta() { F_Preview = nullptr; }
  } solta;
  preview.Execute(QuickRep);
}
