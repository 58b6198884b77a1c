#pragma once
// The page frame of the listings: A4 portrait, 10 mm margins, the company logo and the title at
// the top, the product's label, the issue date and time and the page number at the bottom.

#include <string>

#include "platform/report/report.h"

class TF_Relatorio_Default5 {
 public:
  TF_Relatorio_Default5();
  virtual ~TF_Relatorio_Default5() = default;

  nexor::report::Report QuickRep;

  void DefineTitulo(const std::string& Titulo);
  // Loads the session company's logo into the header image once per report; a failure leaves it
  // empty, without a message.
  void QuickRepBeforePrint();
  void Visualiza();

 protected:
  // Places the footer items for the page's current width.
  void PosicionaRodape();

 private:
  bool logoCarregado_ = false;
};
