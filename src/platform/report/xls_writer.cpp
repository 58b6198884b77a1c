// The binary spreadsheet format: a BIFF8 workbook stream inside a compound file.

#include <QString>
#include <cstring>
#include <fstream>
#include <map>

#include "platform/db/error.h"
#include "platform/report/compound_file.h"
#include "platform/report/grid_export.h"
#include "platform/report/spreadsheet_cells.h"

namespace nexor::report {

namespace {

constexpr std::size_t kMaxRecordData = 8224;
constexpr std::size_t kMaxRows = 65536;
constexpr std::size_t kMaxColumns = 256;
constexpr std::uint16_t kFirstCustomFormat = 164;
constexpr std::uint16_t kDefaultCellXf = 15;
constexpr std::uint16_t kCaptionXf = 16;
constexpr std::uint16_t kFirstFormatXf = 17;
constexpr std::uint16_t kBoldFont = 5;  // font index 4 does not exist in this format

struct Bytes {
  std::vector<std::uint8_t> v;
  void u8(unsigned x) { v.push_back(static_cast<std::uint8_t>(x)); }
  void u16(unsigned x) {
    u8(x & 0xFF);
    u8((x >> 8) & 0xFF);
  }
  void u32(std::uint32_t x) {
    u16(x & 0xFFFF);
    u16(x >> 16);
  }
  void f64(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, 8);
    u32(static_cast<std::uint32_t>(bits));
    u32(static_cast<std::uint32_t>(bits >> 32));
  }
  void zeros(std::size_t n) { v.insert(v.end(), n, 0); }
};

struct Utf16Text {
  std::u16string chars;
  bool compressed = true;  // every character fits one byte (Latin-1)
};

Utf16Text utf16(const std::string& utf8) {
  QString q = QString::fromStdString(utf8);
  Utf16Text t;
  t.chars.assign(reinterpret_cast<const char16_t*>(q.utf16()), static_cast<std::size_t>(q.size()));
  for (char16_t c : t.chars)
    if (c > 0xFF) t.compressed = false;
  return t;
}

void putChars(Bytes& b, const Utf16Text& t, std::size_t from, std::size_t count) {
  for (std::size_t i = from; i < from + count; ++i) {
    if (t.compressed)
      b.u8(t.chars[i]);
    else
      b.u16(t.chars[i]);
  }
}

// A string with a one-byte length (font and sheet names).
void shortString(Bytes& b, const std::string& utf8) {
  Utf16Text t = utf16(utf8);
  if (t.chars.size() > 255) t.chars.resize(255);
  b.u8(static_cast<unsigned>(t.chars.size()));
  b.u8(t.compressed ? 0 : 1);
  putChars(b, t, 0, t.chars.size());
}

// A string with a two-byte length (format codes).
void longString(Bytes& b, const std::string& utf8) {
  Utf16Text t = utf16(utf8);
  b.u16(static_cast<unsigned>(t.chars.size()));
  b.u8(t.compressed ? 0 : 1);
  putChars(b, t, 0, t.chars.size());
}

class Stream {
 public:
  void record(std::uint16_t type, const Bytes& body) {
    Bytes head;
    head.u16(type);
    head.u16(static_cast<unsigned>(body.v.size()));
    data.insert(data.end(), head.v.begin(), head.v.end());
    data.insert(data.end(), body.v.begin(), body.v.end());
  }
  std::size_t size() const { return data.size(); }
  std::vector<std::uint8_t> data;
};

void bof(Stream& s, unsigned kind) {
  Bytes b;
  b.u16(0x0600);
  b.u16(kind);
  b.u16(0x0DBB);
  b.u16(0x07CC);
  b.u32(0);
  b.u32(6);
  s.record(0x0809, b);
}

void font(Stream& s, bool bold) {
  Bytes b;
  b.u16(200);
  b.u16(0);
  b.u16(0x7FFF);
  b.u16(bold ? 700 : 400);
  b.u16(0);
  b.zeros(4);
  shortString(b, "Arial");
  s.record(0x0031, b);
}

void xf(Stream& s, unsigned fontIndex, unsigned formatIndex, bool style, unsigned usedAttributes) {
  Bytes b;
  b.u16(fontIndex);
  b.u16(formatIndex);
  b.u16(style ? 0xFFF5 : 0x0001);
  b.u8(0x20);
  b.u8(0);
  b.u8(0);
  b.u8(usedAttributes);
  b.zeros(8);
  b.u16(0x20C0);
  s.record(0x00E0, b);
}

// The shared string table, split into CONTINUE records at the record limit. A string's header never
// splits; characters that run over start the next record with their compression flag.
class SharedStrings {
 public:
  std::uint32_t add(const std::string& text) {
    ++total_;
    auto [it, inserted] = index_.emplace(text, static_cast<std::uint32_t>(strings_.size()));
    if (inserted) strings_.push_back(text);
    return it->second;
  }

  void write(Stream& s) const {
    std::size_t bucket = std::max<std::size_t>(8, strings_.size() / 128 + 1);
    struct Mark {
      std::size_t streamPos, recordOffset;
    };
    std::vector<Mark> marks;
    Bytes body;
    body.u32(total_);
    body.u32(static_cast<std::uint32_t>(strings_.size()));
    std::uint16_t type = 0x00FC;
    auto flush = [&] {
      s.record(type, body);
      body.v.clear();
      type = 0x003C;
    };
    for (std::size_t i = 0; i < strings_.size(); ++i) {
      Utf16Text t = utf16(strings_[i]);
      if (t.chars.size() > 32767) t.chars.resize(32767);
      std::size_t charSize = t.compressed ? 1 : 2;
      if (body.v.size() + 3 + charSize > kMaxRecordData) flush();
      if (i % bucket == 0) marks.push_back({s.size() + 4 + body.v.size(), 4 + body.v.size()});
      body.u16(static_cast<unsigned>(t.chars.size()));
      body.u8(t.compressed ? 0 : 1);
      std::size_t done = 0;
      while (done < t.chars.size()) {
        std::size_t room = (kMaxRecordData - body.v.size()) / charSize;
        if (room == 0) {
          flush();
          body.u8(t.compressed ? 0 : 1);
          continue;
        }
        std::size_t n = std::min(room, t.chars.size() - done);
        putChars(body, t, done, n);
        done += n;
      }
    }
    flush();

    Bytes ext;
    ext.u16(static_cast<unsigned>(bucket));
    for (const Mark& m : marks) {
      ext.u32(static_cast<std::uint32_t>(m.streamPos));
      ext.u16(static_cast<unsigned>(m.recordOffset));
      ext.u16(0);
    }
    s.record(0x00FF, ext);
  }

 private:
  std::vector<std::string> strings_;
  std::map<std::string, std::uint32_t> index_;
  std::uint32_t total_ = 0;
};

std::string sheetName(const std::string& wanted) {
  QString name = QString::fromStdString(wanted);
  for (QChar& c : name)
    if (QStringLiteral("[]:*?/\\").contains(c)) c = u'_';
  if (name.isEmpty()) name = QStringLiteral("Plan1");
  return name.left(31).toStdString();
}

}  // namespace

void writeXls(const std::string& path, const ExportTable& table) {
  if (table.rows.size() + 1 > kMaxRows || table.columns.size() > kMaxColumns)
    throw db::Error(0, "A planilha XLS comporta no máximo 65.536 linhas e 256 colunas.");

  // One cell format per distinct column format.
  std::vector<std::string> formats;
  std::vector<std::uint16_t> columnXf;
  for (const auto& column : table.columns) {
    std::string f = spreadsheetFormat(column);
    if (f.empty()) {
      columnXf.push_back(kDefaultCellXf);
      continue;
    }
    auto it = std::find(formats.begin(), formats.end(), f);
    if (it == formats.end()) it = formats.insert(formats.end(), f);
    columnXf.push_back(static_cast<std::uint16_t>(kFirstFormatXf + (it - formats.begin())));
  }

  // Cells first, so the shared strings are known when the globals are written.
  SharedStrings sst;
  Stream cells;
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    Bytes b;
    b.u16(0);
    b.u16(static_cast<unsigned>(c));
    b.u16(kCaptionXf);
    b.u32(sst.add(table.columns[c].caption));
    cells.record(0x00FD, b);
  }
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const auto& row = table.rows[r];
    for (std::size_t c = 0; c < table.columns.size() && c < row.size(); ++c) {
      SheetCell cell = toSheetCell(table.columns[c], row[c]);
      if (cell.kind == SheetCell::Blank) continue;
      Bytes b;
      b.u16(static_cast<unsigned>(r + 1));
      b.u16(static_cast<unsigned>(c));
      if (cell.kind == SheetCell::Number) {
        b.u16(columnXf[c]);
        b.f64(cell.number);
        cells.record(0x0203, b);
      } else {
        b.u16(kDefaultCellXf);
        b.u32(sst.add(cell.text));
        cells.record(0x00FD, b);
      }
    }
  }

  Stream book;
  bof(book, 0x0005);
  {
    Bytes b;
    b.u16(1200);  // strings are UTF-16
    book.record(0x0042, b);
  }
  {
    Bytes b;
    b.u16(0);
    b.u16(0);
    b.u16(0x4000);
    b.u16(0x2000);
    b.u16(0x0038);
    b.u16(0);
    b.u16(0);
    b.u16(1);
    b.u16(0x0258);
    book.record(0x003D, b);
  }
  {
    Bytes b;
    b.u16(0);  // the 1900 date system
    book.record(0x0022, b);
  }
  for (int i = 0; i < 4; ++i) font(book, false);
  font(book, true);
  for (std::size_t i = 0; i < formats.size(); ++i) {
    Bytes b;
    b.u16(static_cast<unsigned>(kFirstCustomFormat + i));
    longString(b, formats[i]);
    book.record(0x041E, b);
  }
  for (int i = 0; i < 15; ++i) xf(book, 0, 0, true, 0);
  xf(book, 0, 0, false, 0);
  xf(book, kBoldFont, 0, false, 0x08);
  for (std::size_t i = 0; i < formats.size(); ++i)
    xf(book, 0, static_cast<unsigned>(kFirstCustomFormat + i), false, 0x04);
  {
    Bytes b;
    b.u16(0x8000);
    b.u8(0);
    b.u8(0xFF);
    book.record(0x0293, b);
  }
  std::size_t sheetOffsetAt = book.size() + 4;
  {
    Bytes b;
    b.u32(0);  // patched once the globals' size is known
    b.u8(0);
    b.u8(0);
    shortString(b, sheetName(table.sheetName));
    book.record(0x0085, b);
  }
  sst.write(book);
  book.record(0x000A, Bytes{});

  std::uint32_t sheetOffset = static_cast<std::uint32_t>(book.size());
  for (int i = 0; i < 4; ++i) book.data[sheetOffsetAt + i] = static_cast<std::uint8_t>(sheetOffset >> (8 * i));

  bof(book, 0x0010);
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    Bytes b;
    b.u16(static_cast<unsigned>(c));
    b.u16(static_cast<unsigned>(c));
    b.u16(static_cast<unsigned>(std::min(255.0, columnWidth(table.columns[c])) * 256));
    b.u16(kDefaultCellXf);
    b.u16(0);
    b.u16(0);
    book.record(0x007D, b);
  }
  {
    Bytes b;
    b.u32(0);
    b.u32(static_cast<std::uint32_t>(table.rows.size() + 1));
    b.u16(0);
    b.u16(static_cast<unsigned>(table.columns.size()));
    b.u16(0);
    book.record(0x0200, b);
  }
  book.data.insert(book.data.end(), cells.data.begin(), cells.data.end());
  {
    Bytes b;
    b.u16(0x06B6);
    b.u16(0);
    b.u16(0);
    b.u16(0x40);
    b.u16(0);
    b.u16(0);
    b.u16(0);
    b.u32(0);
    book.record(0x023E, b);
  }
  book.record(0x000A, Bytes{});

  std::vector<std::uint8_t> file = buildCompoundFile({{u"Workbook", std::move(book.data)}});
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw db::Error(0, "Não foi possível gravar o arquivo " + path);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!out) throw db::Error(0, "Não foi possível gravar o arquivo " + path);
}

}  // namespace nexor::report
