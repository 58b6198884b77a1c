#pragma once
// SOAP 1.1 envelopes: building a request with one operation element, and reading a reply
// leniently by local names (whatever prefixes and namespaces the server chose).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
}

namespace nexor::net {

struct SoapParam {
  std::string name;
  std::string value;
  std::string type = {};  // the xsi:type of an rpc/encoded part ("xsd:string")
};

// <soap:Envelope><soap:Body><op xmlns="ns"><name>value</name>...</op></soap:Body></soap:Envelope>,
// values escaped, with the XML declaration.
std::string buildSoapEnvelope(std::string_view operation, std::string_view ns, const std::vector<SoapParam>& params);

// The rpc/encoded form: the SOAP encoding style on the body, the operation in the namespace "NS1",
// each part with its xsi:type.
std::string buildRpcEncodedEnvelope(std::string_view operation, std::string_view ns,
                                    const std::vector<SoapParam>& params);

// The SOAPAction header value of an operation: "ns/op" quoted, as .NET and most stacks expect.
std::string soapAction(std::string_view ns, std::string_view operation);

class SoapReply {
 public:
  // False when the text is no XML; the reply is then empty.
  bool parse(std::string_view xml);
  bool parsed() const { return doc_ != nullptr; }

  // The text of the first element with this local name, in document order; nullopt when absent.
  std::optional<std::string> text(std::string_view localName) const;
  // The texts of every element with this local name.
  std::vector<std::string> texts(std::string_view localName) const;
  // The records of the reply: every element with a child of local name `keyChild`, as the texts of
  // its child elements by local name, in document order. The children of a record are not
  // searched for further records.
  std::vector<std::map<std::string, std::string>> records(std::string_view keyChild) const;
  // The fault string of a SOAP fault reply (1.1 faultstring or 1.2 Reason/Text); nullopt otherwise.
  std::optional<std::string> fault() const;

 private:
  std::shared_ptr<const pugi::xml_document> doc_;
};

}  // namespace nexor::net
