#include "platform/db/packed_row.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <new>

#include "platform/db/error.h"

namespace nexor::db {

// Followed by the tags (one byte a cell), the cells' end offsets into the data (four bytes a
// cell, aligned) and the data: eight bytes for a number or a date, the bytes of a text or blob,
// nothing for NULL.
struct PackedRow::Block {
  std::atomic<std::uint32_t> refs{1};
  std::uint32_t cells = 0;
  std::uint32_t dataBytes = 0;
  Slab* slab = nullptr;

  static std::size_t endsOffset(std::uint32_t cells) { return (sizeof(Block) + cells + 3) & ~std::size_t{3}; }
  static std::size_t dataOffset(std::uint32_t cells) { return endsOffset(cells) + std::size_t{cells} * 4; }

  const std::uint8_t* tags() const { return reinterpret_cast<const std::uint8_t*>(this) + sizeof(Block); }
  const std::uint32_t* ends() const {
    return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const char*>(this) + endsOffset(cells));
  }
  const char* data() const { return reinterpret_cast<const char*>(this) + dataOffset(cells); }
  std::size_t bytes() const { return dataOffset(cells) + dataBytes; }
};

// Followed by the blocks cut from it. Held by each of its blocks and by the packer cutting from it.
struct PackedRow::Slab {
  std::atomic<std::uint32_t> refs{1};
  std::size_t size = 0;  // bytes after the header
  std::size_t used = 0;

  static constexpr std::size_t kHeader = (sizeof(std::atomic<std::uint32_t>) + 2 * sizeof(std::size_t) + 15) & ~15;
  char* at(std::size_t offset) { return reinterpret_cast<char*>(this) + kHeader + offset; }

  static Slab* make(std::size_t size) {
    auto* slab = new (::operator new(kHeader + size)) Slab;
    slab->size = size;
    return slab;
  }
  static void release(Slab* slab) noexcept {
    if (slab->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      slab->~Slab();
      ::operator delete(slab);
    }
  }
};

void PackedRow::release(Block* block) noexcept {
  if (!block || block->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  Slab* slab = block->slab;
  block->~Block();
  Slab::release(slab);
}

PackedRow::PackedRow(const PackedRow& other) noexcept : block_(other.block_) {
  if (block_) block_->refs.fetch_add(1, std::memory_order_relaxed);
}

PackedRow& PackedRow::operator=(const PackedRow& other) noexcept {
  if (other.block_) other.block_->refs.fetch_add(1, std::memory_order_relaxed);
  Block* old = block_;
  block_ = other.block_;
  release(old);
  return *this;
}

PackedRow& PackedRow::operator=(PackedRow&& other) noexcept {
  if (this != &other) {
    PackedRow gone(std::move(*this));
    block_ = other.block_;
    other.block_ = nullptr;
  }
  return *this;
}

PackedRow::~PackedRow() { release(block_); }

PackedRow PackedRow::of(const std::vector<Value>& values, std::size_t count) {
  RowPacker packer;
  const std::size_t n = std::min(count, values.size());
  for (std::size_t i = 0; i < n; ++i) packer.add(values[i]);
  return packer.take();
}

std::size_t PackedRow::size() const { return block_ ? block_->cells : 0; }

std::size_t PackedRow::bytes() const { return block_ ? block_->bytes() : 0; }

ValueType PackedRow::type(std::size_t cell) const {
  if (cell >= size()) return ValueType::Null;
  return static_cast<ValueType>(block_->tags()[cell]);
}

Value PackedRow::value(std::size_t cell) const {
  if (cell >= size()) return Value();
  const std::uint32_t* ends = block_->ends();
  const std::uint32_t start = cell == 0 ? 0 : ends[cell - 1];
  const char* data = block_->data() + start;
  const std::size_t length = ends[cell] - start;
  switch (static_cast<ValueType>(block_->tags()[cell])) {
    case ValueType::Null:
      return Value();
    case ValueType::Integer: {
      std::int64_t v;
      std::memcpy(&v, data, sizeof v);
      return Value(static_cast<long long>(v));
    }
    case ValueType::Float: {
      double v;
      std::memcpy(&v, data, sizeof v);
      return Value(v);
    }
    case ValueType::DateTime: {
      double v;
      std::memcpy(&v, data, sizeof v);
      return Value(DateTime{v});
    }
    case ValueType::Text:
      return Value(std::string(data, length));
    case ValueType::Blob: {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
      return Value(Blob(bytes, bytes + length));
    }
  }
  return Value();
}

void PackedRow::unpackTo(std::vector<Value>& out) const {
  const std::size_t n = size();
  out.reserve(out.size() + n);
  for (std::size_t i = 0; i < n; ++i) out.push_back(value(i));
}

// --- RowPacker -------------------------------------------------------------------------------

void RowPacker::end() {
  if (data_.size() > std::numeric_limits<std::uint32_t>::max()) throw Error(0, "A row is too large to keep");
  ends_.push_back(static_cast<std::uint32_t>(data_.size()));
}

void RowPacker::addNull() {
  tags_.push_back(static_cast<std::uint8_t>(ValueType::Null));
  end();
}

void RowPacker::addInteger(std::int64_t value) {
  tags_.push_back(static_cast<std::uint8_t>(ValueType::Integer));
  data_.append(reinterpret_cast<const char*>(&value), sizeof value);
  end();
}

void RowPacker::addFloat(double value) {
  tags_.push_back(static_cast<std::uint8_t>(ValueType::Float));
  data_.append(reinterpret_cast<const char*>(&value), sizeof value);
  end();
}

void RowPacker::addDateTime(double days) {
  tags_.push_back(static_cast<std::uint8_t>(ValueType::DateTime));
  data_.append(reinterpret_cast<const char*>(&days), sizeof days);
  end();
}

void RowPacker::addText(std::string_view text) {
  tags_.push_back(static_cast<std::uint8_t>(ValueType::Text));
  data_.append(text);
  end();
}

void RowPacker::addBlob(const std::uint8_t* data, std::size_t size) {
  tags_.push_back(static_cast<std::uint8_t>(ValueType::Blob));
  data_.append(reinterpret_cast<const char*>(data), size);
  end();
}

void RowPacker::add(const Value& value) {
  switch (value.type()) {
    case ValueType::Null:
      addNull();
      return;
    case ValueType::Integer:
      addInteger(value.toInteger());
      return;
    case ValueType::Float:
      addFloat(value.toFloat());
      return;
    case ValueType::DateTime:
      addDateTime(value.toDateTime().days);
      return;
    case ValueType::Text:
      addText(*value.textIf());
      return;
    case ValueType::Blob: {
      const Blob& b = value.toBlob();
      addBlob(b.data(), b.size());
      return;
    }
  }
}

RowPacker::~RowPacker() {
  if (slab_) PackedRow::Slab::release(slab_);
}

PackedRow RowPacker::take() {
  using Slab = PackedRow::Slab;
  // The first slab holds just the first row, as a packer of one row needs; each next one twice
  // the last, up to a size that keeps what a single row kept from a large query holds alive small.
  constexpr std::size_t kLargestSlab = 64 * 1024;
  const auto cells = static_cast<std::uint32_t>(tags_.size());
  const std::size_t size = PackedRow::Block::dataOffset(cells) + data_.size();
  const std::size_t room = (size + alignof(PackedRow::Block) - 1) & ~(alignof(PackedRow::Block) - 1);
  if (!slab_ || slab_->size - slab_->used < room) {
    if (slab_) Slab::release(slab_);
    slab_ = Slab::make(std::max(room, nextSlab_));
    nextSlab_ = std::min(kLargestSlab, std::max(nextSlab_, room) * 2);
  }
  void* memory = slab_->at(slab_->used);
  slab_->used += room;
  slab_->refs.fetch_add(1, std::memory_order_relaxed);
  auto* block = new (memory) PackedRow::Block;
  block->slab = slab_;
  block->cells = cells;
  block->dataBytes = static_cast<std::uint32_t>(data_.size());
  char* base = static_cast<char*>(memory);
  if (cells > 0) {
    std::memcpy(base + sizeof(PackedRow::Block), tags_.data(), cells);
    std::memcpy(base + PackedRow::Block::endsOffset(cells), ends_.data(), std::size_t{cells} * 4);
  }
  if (!data_.empty()) std::memcpy(base + PackedRow::Block::dataOffset(cells), data_.data(), data_.size());
  tags_.clear();
  ends_.clear();
  data_.clear();
  return PackedRow(block);
}

// --- conforming --------------------------------------------------------------------------------

namespace {

// Whole numbers a double holds exactly; larger ones stay 64-bit integers rather than round.
constexpr std::int64_t kExactInDouble = 9007199254740992;  // 2^53

}  // namespace

Value conformToColumn(Value value, FieldType type) {
  switch (type) {
    case FieldType::Float:
      if (value.type() == ValueType::Integer) {
        const std::int64_t v = value.toInteger();
        if (v >= -kExactInDouble && v <= kExactInDouble) return Value(static_cast<double>(v));
      }
      return value;
    case FieldType::DateTime:
      if (value.isNumber()) return Value(DateTime{value.toFloat()});
      return value;
    case FieldType::Text:
      if (value.isNumber()) return Value(value.toText());
      return value;
    default:
      return value;
  }
}

PackedResult packResult(Result result) {
  PackedResult packed;
  packed.columns = std::move(result.columns);
  packed.conform.assign(packed.columns.size(), FieldType::Unknown);
  packed.outputs = std::move(result.outputs);
  packed.rows.reserve(result.rows.size());
  RowPacker packer;
  for (const auto& row : result.rows) {
    for (const Value& v : row) packer.add(v);
    packed.rows.push_back(packer.take());
  }
  return packed;
}

}  // namespace nexor::db
