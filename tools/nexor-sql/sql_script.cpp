#include "tools/nexor-sql/sql_script.h"

#include <cctype>

#include "platform/text/text.h"

namespace {

using nexor::text::trim;

bool startsBlock(std::string_view statement) {
  std::string head;
  for (char c : statement) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    head += nexor::text::upperAscii(c);
  }
  return head == "BEGIN" || head == "DECLARE";
}

}  // namespace

std::vector<std::string> splitScript(std::string_view script) {
  std::vector<std::string> statements;
  std::string current;
  auto flush = [&] {
    std::string s = trim(current);
    if (!s.empty()) statements.push_back(std::move(s));
    current.clear();
  };
  std::size_t pos = 0;
  while (pos <= script.size()) {
    std::size_t eol = script.find('\n', pos);
    if (eol == std::string_view::npos) eol = script.size();
    std::string_view line = script.substr(pos, eol - pos);
    pos = eol + 1;
    std::string stripped = trim(line);
    if (stripped == "/") {
      flush();
      continue;
    }
    if (trim(current).empty() && (stripped.empty() || stripped.rfind("--", 0) == 0)) continue;
    current.append(line);
    current += '\n';
    if (!startsBlock(trim(current)) && !stripped.empty() && stripped.back() == ';') {
      current = trim(current);
      current.pop_back();
      flush();
    }
  }
  flush();
  return statements;
}
