#include "platform/net/soap_envelope.h"

#include <gtest/gtest.h>

using namespace nexor::net;

TEST(SoapEnvelope, BuildsOneOperationWithEscapedValues) {
  std::string xml =
      buildSoapEnvelope("consultaCEP", "http://cliente.example/", {{"cep", "01001-000"}, {"obs", "a<b&c"}});
  EXPECT_EQ(xml,
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
            "<soap:Body><consultaCEP xmlns=\"http://cliente.example/\"><cep>01001-000</cep><obs>a&lt;b&amp;c</obs>"
            "</consultaCEP></soap:Body></soap:Envelope>");
  EXPECT_EQ(soapAction("http://cliente.example/", "consultaCEP"), "\"http://cliente.example/consultaCEP\"");
  EXPECT_EQ(soapAction("urn:x", "op"), "\"urn:x/op\"");
}

TEST(SoapEnvelope, BuildsAnRpcEncodedOperationWithTheTypesOfItsParts) {
  EXPECT_EQ(buildRpcEncodedEnvelope("ConsultaCep", "urn:U_TVR-ITVRCep",
                                    {{"cep", "01001000", "xsd:string"}, {"limit", "30", "xsd:int"}}),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
            "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">"
            "<SOAP-ENV:Body SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
            "<NS1:ConsultaCep xmlns:NS1=\"urn:U_TVR-ITVRCep\"><cep xsi:type=\"xsd:string\">01001000</cep>"
            "<limit xsi:type=\"xsd:int\">30</limit></NS1:ConsultaCep></SOAP-ENV:Body></SOAP-ENV:Envelope>");
}

TEST(SoapEnvelope, ReadsRepliesByLocalNameWhateverThePrefixes) {
  SoapReply reply;
  ASSERT_TRUE(reply.parse(
      "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body>"
      "<ns2:consultaCEPResponse xmlns:ns2=\"http://cliente.example/\"><return><bairro>Sé</bairro>"
      "<cidade>São "
      "Paulo</cidade><end>Praça</end><end>Rua</end></return></ns2:consultaCEPResponse></S:Body></S:Envelope>"));
  EXPECT_EQ(reply.text("cidade"), "São Paulo");
  EXPECT_EQ(reply.text("end"), "Praça");
  EXPECT_EQ(reply.texts("end"), (std::vector<std::string>{"Praça", "Rua"}));
  EXPECT_FALSE(reply.text("uf"));
  EXPECT_FALSE(reply.fault());
}

TEST(SoapEnvelope, ReadsTheRecordsOfAnArrayReplyByTheirKeyChild) {
  SoapReply reply;
  ASSERT_TRUE(reply.parse(
      "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"e\"><SOAP-ENV:Body><NS1:ConsultaEnderecoResponse xmlns:NS1=\"u\">"
      "<return SOAP-ENC:arrayType=\"NS2:CepStruct[2]\"><item><cep>01001000</cep><uf>SP</uf><bairro>Sé</bairro></item>"
      "<NS2:CepStruct><NS2:cep xsi:type=\"xsd:string\">20040002</NS2:cep><NS2:uf>RJ</NS2:uf></NS2:CepStruct>"
      "</return></NS1:ConsultaEnderecoResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>"));
  const auto records = reply.records("cep");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].at("cep"), "01001000");
  EXPECT_EQ(records[0].at("bairro"), "Sé");
  EXPECT_EQ(records[1].at("uf"), "RJ");
  EXPECT_EQ(records[1].count("bairro"), 0u);
  EXPECT_TRUE(reply.records("logradouro").empty());
}

TEST(SoapEnvelope, ReadsFaultsOfBothVersionsAndRefusesNonXml) {
  SoapReply v11;
  ASSERT_TRUE(
      v11.parse("<soap:Envelope xmlns:soap=\"a\"><soap:Body><soap:Fault><faultcode>soap:Server</faultcode>"
                "<faultstring>CEP INVÁLIDO</faultstring></soap:Fault></soap:Body></soap:Envelope>"));
  EXPECT_EQ(v11.fault(), "CEP INVÁLIDO");
  SoapReply v12;
  ASSERT_TRUE(
      v12.parse("<env:Envelope xmlns:env=\"b\"><env:Body><env:Fault><env:Reason><env:Text xml:lang=\"en\">"
                "Busy</env:Text></env:Reason></env:Fault></env:Body></env:Envelope>"));
  EXPECT_EQ(v12.fault(), "Busy");
  SoapReply bad;
  EXPECT_FALSE(bad.parse("<html><p>gateway error"));
  EXPECT_FALSE(bad.parse(""));
  EXPECT_FALSE(bad.parsed());
  EXPECT_FALSE(bad.text("p"));
}
