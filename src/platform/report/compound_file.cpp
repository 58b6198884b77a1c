#include "platform/report/compound_file.h"

#include <algorithm>
#include <stdexcept>

namespace nexor::report {

namespace {

constexpr std::size_t kSector = 512;
constexpr std::size_t kMiniCutoff = 4096;
constexpr std::uint32_t kFreeSect = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSect = 0xFFFFFFFD;
constexpr std::uint32_t kDifSect = 0xFFFFFFFC;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::size_t kHeaderDifat = 109;
constexpr std::size_t kIdsPerSector = kSector / 4;

void put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::size_t sectorsFor(std::size_t bytes) { return (bytes + kSector - 1) / kSector; }

// Directory siblings form a red-black tree ordered by (length, upper-cased name). A balanced tree
// with its deepest level red and every other node black has the same black count on every path.
struct DirNode {
  std::uint32_t left = kNoStream, right = kNoStream;
  bool red = false;
};

bool nameLess(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return a.size() < b.size();
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i] >= u'a' && a[i] <= u'z' ? a[i] - 32 : a[i];
    char16_t y = b[i] >= u'a' && b[i] <= u'z' ? b[i] - 32 : b[i];
    if (x != y) return x < y;
  }
  return false;
}

int depthOf(std::size_t n) {
  int d = 0;
  while (n > 0) {
    n >>= 1;
    ++d;
  }
  return d;
}

// Builds a balanced tree over sorted[lo, hi) and returns its root entry id.
std::uint32_t buildTree(const std::vector<std::uint32_t>& sorted, std::size_t lo, std::size_t hi, int depth,
                        int fullDepth, std::vector<DirNode>& nodes) {
  if (lo >= hi) return kNoStream;
  std::size_t mid = lo + (hi - lo) / 2;
  std::uint32_t id = sorted[mid];
  nodes[id].left = buildTree(sorted, lo, mid, depth + 1, fullDepth, nodes);
  nodes[id].right = buildTree(sorted, mid + 1, hi, depth + 1, fullDepth, nodes);
  nodes[id].red = depth == fullDepth && fullDepth > 1;
  return id;
}

}  // namespace

std::vector<std::uint8_t> buildCompoundFile(const std::vector<CompoundStream>& streams) {
  for (const auto& s : streams)
    if (s.name.empty() || s.name.size() > 31)
      throw std::invalid_argument("compound stream name must have 1 to 31 characters");

  // Stream sizes as stored (padded to the cut-off).
  std::vector<std::size_t> sizes;
  std::size_t dataSectors = 0;
  for (const auto& s : streams) {
    sizes.push_back(std::max(s.data.size(), kMiniCutoff));
    dataSectors += sectorsFor(sizes.back());
  }
  std::size_t entries = streams.size() + 1;
  std::size_t dirSectors = sectorsFor(entries * 128);

  // FAT and DIFAT sizes depend on each other: grow until stable.
  std::size_t fatSectors = 1, difatSectors = 0;
  for (;;) {
    std::size_t total = dataSectors + dirSectors + fatSectors + difatSectors;
    std::size_t needFat = (total + kIdsPerSector - 1) / kIdsPerSector;
    std::size_t needDifat =
        needFat > kHeaderDifat ? (needFat - kHeaderDifat + kIdsPerSector - 2) / (kIdsPerSector - 1) : 0;
    if (needFat == fatSectors && needDifat == difatSectors) break;
    fatSectors = needFat;
    difatSectors = needDifat;
  }
  std::size_t totalSectors = dataSectors + dirSectors + fatSectors + difatSectors;

  std::vector<std::uint32_t> fat(fatSectors * kIdsPerSector, kFreeSect);
  std::vector<std::uint32_t> starts;
  std::uint32_t next = 0;
  for (std::size_t size : sizes) {
    std::size_t n = sectorsFor(size);
    starts.push_back(next);
    for (std::size_t i = 0; i < n; ++i) fat[next + i] = i + 1 < n ? next + i + 1 : kEndOfChain;
    next += n;
  }
  std::uint32_t dirStart = next;
  for (std::size_t i = 0; i < dirSectors; ++i) fat[next + i] = i + 1 < dirSectors ? next + i + 1 : kEndOfChain;
  next += dirSectors;
  std::uint32_t fatStart = next;
  for (std::size_t i = 0; i < fatSectors; ++i) fat[next + i] = kFatSect;
  next += fatSectors;
  std::uint32_t difatStart = next;
  for (std::size_t i = 0; i < difatSectors; ++i) fat[next + i] = kDifSect;

  std::vector<std::uint8_t> out((1 + totalSectors) * kSector, 0);
  auto sector = [&](std::size_t id) { return out.data() + kSector * (id + 1); };

  // Header.
  std::uint8_t* h = out.data();
  const std::uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::copy(signature, signature + 8, h);
  put16(h + 24, 0x003E);
  put16(h + 26, 0x0003);
  put16(h + 28, 0xFFFE);
  put16(h + 30, 9);
  put16(h + 32, 6);
  put32(h + 44, static_cast<std::uint32_t>(fatSectors));
  put32(h + 48, dirStart);
  put32(h + 56, kMiniCutoff);
  put32(h + 60, kEndOfChain);
  put32(h + 68, difatSectors ? difatStart : kEndOfChain);
  put32(h + 72, static_cast<std::uint32_t>(difatSectors));
  for (std::size_t i = 0; i < kHeaderDifat; ++i)
    put32(h + 76 + 4 * i, i < fatSectors ? fatStart + static_cast<std::uint32_t>(i) : kFreeSect);

  // DIFAT sectors: 127 FAT sector ids each, then the id of the next DIFAT sector.
  for (std::size_t d = 0; d < difatSectors; ++d) {
    std::uint8_t* p = sector(difatStart + d);
    for (std::size_t i = 0; i < kIdsPerSector - 1; ++i) {
      std::size_t fatIndex = kHeaderDifat + d * (kIdsPerSector - 1) + i;
      put32(p + 4 * i, fatIndex < fatSectors ? fatStart + static_cast<std::uint32_t>(fatIndex) : kFreeSect);
    }
    put32(p + 4 * (kIdsPerSector - 1),
          d + 1 < difatSectors ? difatStart + static_cast<std::uint32_t>(d) + 1 : kEndOfChain);
  }

  for (std::size_t i = 0; i < fat.size(); ++i) put32(sector(fatStart) + 4 * i, fat[i]);

  for (std::size_t i = 0; i < streams.size(); ++i)
    std::copy(streams[i].data.begin(), streams[i].data.end(), sector(starts[i]));

  // Directory: entry 0 is the root, streams follow as its children.
  std::vector<DirNode> nodes(entries);
  std::vector<std::uint32_t> sorted;
  for (std::size_t i = 0; i < streams.size(); ++i) sorted.push_back(static_cast<std::uint32_t>(i + 1));
  std::sort(sorted.begin(), sorted.end(),
            [&](std::uint32_t a, std::uint32_t b) { return nameLess(streams[a - 1].name, streams[b - 1].name); });
  std::uint32_t child = buildTree(sorted, 0, sorted.size(), 1, depthOf(sorted.size()), nodes);

  auto writeEntry = [&](std::size_t id, const std::u16string& name, std::uint8_t type, std::uint32_t start,
                        std::uint32_t size) {
    std::uint8_t* e = sector(dirStart) + 128 * id;
    for (std::size_t i = 0; i < name.size(); ++i) put16(e + 2 * i, name[i]);
    put16(e + 64, static_cast<std::uint16_t>((name.size() + 1) * 2));
    e[66] = type;
    e[67] = nodes[id].red ? 0 : 1;
    put32(e + 68, nodes[id].left);
    put32(e + 72, nodes[id].right);
    put32(e + 76, type == 5 ? child : kNoStream);
    put32(e + 116, start);
    put32(e + 120, size);
  };
  writeEntry(0, u"Root Entry", 5, kEndOfChain, 0);
  for (std::size_t i = 0; i < streams.size(); ++i)
    writeEntry(i + 1, streams[i].name, 2, starts[i], static_cast<std::uint32_t>(sizes[i]));
  // Unused entries in the last directory sector point nowhere.
  for (std::size_t id = entries; id < dirSectors * 4; ++id) {
    std::uint8_t* e = sector(dirStart) + 128 * id;
    put32(e + 68, kNoStream);
    put32(e + 72, kNoStream);
    put32(e + 76, kNoStream);
  }
  return out;
}

}  // namespace nexor::report
