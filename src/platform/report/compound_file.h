#pragma once
// An OLE2 compound file (version 3, 512-byte sectors) holding named streams: the container of
// the binary spreadsheet format.

#include <cstdint>
#include <string>
#include <vector>

namespace nexor::report {

struct CompoundStream {
  std::u16string name;
  std::vector<std::uint8_t> data;
};

// The whole file image. Streams shorter than the mini-stream cut-off are padded with zeros up to
// it so that every stream lives in regular sectors and no mini stream is needed.
std::vector<std::uint8_t> buildCompoundFile(const std::vector<CompoundStream>& streams);

}  // namespace nexor::report
