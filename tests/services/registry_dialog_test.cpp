// The interactive registry dialog: the registry's result stands whatever the postal-code lookup
// answers, which only offers a second address.

#include <QComboBox>

#include "platform/ui/components.h"
#include "services/U_CEP.h"
#include "services/registry_fixture.h"

namespace registry_test {
namespace {

using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

std::string reply(const std::string& cSit) {
  return "<retConsCad><infCons><cStat>111</cStat><xMotivo>ok</xMotivo><infCad><IE>1</IE><UF>SP</UF><cSit>" + cSit +
         "</cSit><xNome>CARNES</xNome><ender><xLgr>RUA VELHA</xLgr><nro>5</nro><xBairro>VILA</xBairro><xMun>CAMPINAS"
         "</xMun><CEP>13015904</CEP></ender></infCad></infCons></retConsCad>";
}

const char* const kCepEncontrado =
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
    "<NS1:ConsultaCepResponse xmlns:NS1=\"urn:U_TVR-ITVRCep\"><return><item><cod_munic>3509502</cod_munic>"
    "<cep>13015904</cep><endereco>RUA NOVA</endereco><uf>SP</uf><nome_munic>CAMPINAS</nome_munic>"
    "<bairro>CENTRO</bairro></item></return></NS1:ConsultaCepResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";

class SefazDialogTest : public nexor::test::EmCadaMotor<SefazDatabase> {};

TEST_P(SefazDialogTest, NotEnabledRegistrationStaysNotEnabledWhenThePostalCodeIsFound) {
  manager.responde(200, reply("0"));
  cep.responde(200, kCepEncontrado);
  respostas.modal("F_SEFAZ", [](QWidget& w) {
    auto& f = static_cast<TF_SEFAZ&>(w);
    EXPECT_EQ(f.edDocumento->text().toStdString(), "22.222.222/0001-22");
    EXPECT_FALSE(nexor::ui::visibleFlag(f.Panel1));
    f.cmbUF->setCurrentText("SP");
    f.cxButton1->click();
    EXPECT_TRUE(nexor::ui::visibleFlag(f.Panel1));
    EXPECT_TRUE(f.R_endereco2->isEnabled());
    EXPECT_EQ(f.R_endereco2->text().toStdString(), "RUA NOVA CENTRO CAMPINAS-SP");
    EXPECT_EQ(f.R_endereco1->text().toStdString(), "RUA VELHA 5 VILA CAMPINAS-SP");
    f.R_endereco2->setChecked(true);
    f.b_confirmar->click();
    return ModalResult::None;
  });
  EXPECT_EQ(sefaz->ConsultaNovoCNPJ(1, "22.222.222/0001-22"), 1);
  EXPECT_EQ(sefaz->XMLCadastro.Endereco, "RUA NOVA");
  EXPECT_EQ(sefaz->XMLCadastro.Bairro, "CENTRO");
  EXPECT_EQ(sefaz->XMLCadastro.Numero, "");
  EXPECT_EQ(manager.ultimo().query.find("UF=SP") != std::string::npos, true);
}

TEST_P(SefazDialogTest, EnabledRegistrationStaysEnabledWhenThePostalCodeServiceFails) {
  manager.responde(200, reply("1"));
  cep.responde(500, "");
  respostas.modal("F_SEFAZ", [](QWidget& w) {
    auto& f = static_cast<TF_SEFAZ&>(w);
    f.cxButton1->click();
    EXPECT_EQ(f.LProgresso->text().toStdString(), MSG_FalhaWebServiceCEP);
    EXPECT_FALSE(f.R_endereco2->isEnabled());
    EXPECT_TRUE(nexor::ui::visibleFlag(f.Panel1));
    f.b_confirmar->click();
    return ModalResult::None;
  });
  EXPECT_EQ(sefaz->ConsultaNovoCNPJ(1, "22.222.222/0001-22"), 0);
  EXPECT_EQ(sefaz->XMLCadastro.Endereco, "RUA VELHA");
}

TEST_P(SefazDialogTest, LookupWithoutAnswerAsksForANewOneAndClosingReportsTheFailure) {
  manager.responde(500, "");
  respostas.modal("F_SEFAZ", [](QWidget& w) {
    auto& f = static_cast<TF_SEFAZ&>(w);
    f.cxButton1->click();
    EXPECT_TRUE(f.isVisible());
    f.cxButton1->click();
    return ModalResult::None;
  });
  respostas.answer(ModalResult::Yes, MessageKind::Confirmation, MSG_NovaConsulta);
  respostas.answer(ModalResult::No, MessageKind::Confirmation, MSG_NovaConsulta);
  EXPECT_EQ(sefaz->ConsultaNovoCNPJ(1, "22.222.222/0001-22"), 9);
  EXPECT_EQ(cep.pedidos(), 0u);
}

NEXOR_ON_EACH_ENGINE(SefazDialogTest);

}  // namespace
}  // namespace registry_test
