#include "platform/net/soap_envelope.h"

#include <pugixml.hpp>
#include <sstream>

namespace nexor::net {

namespace {

std::string_view localName(const char* name) {
  std::string_view n(name);
  auto colon = n.find(':');
  return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// Depth first, in document order.
pugi::xml_node findNamed(const pugi::xml_node& node, std::string_view name) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    if (localName(child.name()) == name) return child;
    if (pugi::xml_node inner = findNamed(child, name)) return inner;
  }
  return {};
}

void collectNamed(const pugi::xml_node& node, std::string_view name, std::vector<std::string>& out) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    if (localName(child.name()) == name) out.emplace_back(child.child_value());
    collectNamed(child, name, out);
  }
}

pugi::xml_node childNamed(const pugi::xml_node& node, std::string_view name) {
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_element && localName(child.name()) == name) return child;
  return {};
}

void collectRecords(const pugi::xml_node& node, std::string_view keyChild,
                    std::vector<std::map<std::string, std::string>>& out) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    if (!childNamed(child, keyChild)) {
      collectRecords(child, keyChild, out);
      continue;
    }
    std::map<std::string, std::string> record;
    for (pugi::xml_node field : child.children())
      if (field.type() == pugi::node_element) record.emplace(localName(field.name()), field.child_value());
    out.push_back(std::move(record));
  }
}

}  // namespace

namespace {

// The envelope element under the XML declaration, with the SOAP, schema and schema-instance
// namespaces declared (`prefix` for SOAP's).
pugi::xml_node envelopeOf(pugi::xml_document& doc, const std::string& prefix) {
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  auto envelope = doc.append_child((prefix + ":Envelope").c_str());
  envelope.append_attribute(("xmlns:" + prefix).c_str()) = "http://schemas.xmlsoap.org/soap/envelope/";
  return envelope;
}

std::string textOf(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

}  // namespace

std::string buildSoapEnvelope(std::string_view operation, std::string_view ns, const std::vector<SoapParam>& params) {
  pugi::xml_document doc;
  auto envelope = envelopeOf(doc, "soap");
  envelope.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  envelope.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  auto op = envelope.append_child("soap:Body").append_child(std::string(operation).c_str());
  op.append_attribute("xmlns") = std::string(ns).c_str();
  for (const auto& p : params) op.append_child(p.name.c_str()).text().set(p.value.c_str());
  return textOf(doc);
}

std::string buildRpcEncodedEnvelope(std::string_view operation, std::string_view ns,
                                    const std::vector<SoapParam>& params) {
  pugi::xml_document doc;
  auto envelope = envelopeOf(doc, "SOAP-ENV");
  envelope.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  envelope.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  envelope.append_attribute("xmlns:SOAP-ENC") = "http://schemas.xmlsoap.org/soap/encoding/";
  auto body = envelope.append_child("SOAP-ENV:Body");
  body.append_attribute("SOAP-ENV:encodingStyle") = "http://schemas.xmlsoap.org/soap/encoding/";
  auto op = body.append_child(("NS1:" + std::string(operation)).c_str());
  op.append_attribute("xmlns:NS1") = std::string(ns).c_str();
  for (const auto& p : params) {
    auto part = op.append_child(p.name.c_str());
    if (!p.type.empty()) part.append_attribute("xsi:type") = p.type.c_str();
    part.text().set(p.value.c_str());
  }
  return textOf(doc);
}

std::string soapAction(std::string_view ns, std::string_view operation) {
  std::string action(ns);
  if (!action.empty() && action.back() != '/') action += '/';
  return "\"" + action + std::string(operation) + "\"";
}

bool SoapReply::parse(std::string_view xml) {
  doc_.reset();
  auto doc = std::make_shared<pugi::xml_document>();
  if (xml.empty() || !doc->load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8) ||
      !doc->document_element())
    return false;
  doc_ = std::move(doc);
  return true;
}

std::optional<std::string> SoapReply::text(std::string_view name) const {
  if (!doc_) return std::nullopt;
  pugi::xml_node node = findNamed(*doc_, name);
  if (!node) return std::nullopt;
  return std::string(node.child_value());
}

std::vector<std::string> SoapReply::texts(std::string_view name) const {
  std::vector<std::string> out;
  if (doc_) collectNamed(*doc_, name, out);
  return out;
}

std::vector<std::map<std::string, std::string>> SoapReply::records(std::string_view keyChild) const {
  std::vector<std::map<std::string, std::string>> out;
  if (doc_) collectRecords(*doc_, keyChild, out);
  return out;
}

std::optional<std::string> SoapReply::fault() const {
  if (!doc_) return std::nullopt;
  pugi::xml_node faultNode = findNamed(*doc_, "Fault");
  if (!faultNode) return std::nullopt;
  if (pugi::xml_node s = findNamed(faultNode, "faultstring")) return std::string(s.child_value());
  if (pugi::xml_node reason = findNamed(faultNode, "Reason"))
    if (pugi::xml_node t = findNamed(reason, "Text")) return std::string(t.child_value());
  return std::string();
}

}  // namespace nexor::net
