#include "platform/report/page_model.h"

namespace nexor::report {

QSizeF PageSetup::size() const { return orientation == Orientation::Portrait ? paper : paper.transposed(); }

QRectF PageSetup::printable() const {
  QSizeF s = size();
  return QRectF(margins.left, margins.top, s.width() - margins.left - margins.right,
                s.height() - margins.top - margins.bottom);
}

const PageElement* Page::find(std::string_view name) const {
  for (const auto& e : elements)
    if (e.name == name) return &e;
  return nullptr;
}

std::vector<const PageElement*> Page::findAll(std::string_view name) const {
  std::vector<const PageElement*> found;
  for (const auto& e : elements)
    if (e.name == name) found.push_back(&e);
  return found;
}

}  // namespace nexor::report
