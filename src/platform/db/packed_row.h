#pragma once
// The cells of one row in a single block: a type tag and an end offset per cell, then the
// numbers and texts one after the other. A dataset of tens of thousands of wide rows holds them
// in a fraction of what one Value per cell takes, with no allocation per text. Rows are immutable
// and shared when copied; a change builds a new one. The rows one packer builds are cut from
// slabs of growing size, so a query's rows take a few allocations, not one each; a slab goes
// with the last of its rows.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/value.h"

namespace nexor::db {

class PackedRow {
 public:
  PackedRow() = default;
  PackedRow(const PackedRow& other) noexcept;
  PackedRow(PackedRow&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  PackedRow& operator=(const PackedRow& other) noexcept;
  PackedRow& operator=(PackedRow&& other) noexcept;
  ~PackedRow();

  // The first `count` values (all when fewer).
  static PackedRow of(const std::vector<Value>& values, std::size_t count);

  std::size_t size() const;
  // NULL past the last cell.
  ValueType type(std::size_t cell) const;
  Value value(std::size_t cell) const;
  // Appends the cells to `out` as values.
  void unpackTo(std::vector<Value>& out) const;
  // The bytes the row takes, block and all.
  std::size_t bytes() const;

 private:
  friend class RowPacker;
  struct Block;
  struct Slab;
  static void release(Block* block) noexcept;
  explicit PackedRow(Block* block) : block_(block) {}
  Block* block_ = nullptr;
};

// Builds packed rows cell by cell, keeping its buffers from one row to the next.
class RowPacker {
 public:
  RowPacker() = default;
  RowPacker(const RowPacker&) = delete;
  RowPacker& operator=(const RowPacker&) = delete;
  ~RowPacker();

  void addNull();
  void addInteger(std::int64_t value);
  void addFloat(double value);
  void addDateTime(double days);
  void addText(std::string_view text);
  void addBlob(const std::uint8_t* data, std::size_t size);
  void add(const Value& value);
  std::size_t cells() const { return tags_.size(); }
  // The row built so far; the packer starts a new one.
  PackedRow take();

 private:
  void end();
  std::vector<std::uint8_t> tags_;
  std::vector<std::uint32_t> ends_;
  std::string data_;
  PackedRow::Slab* slab_ = nullptr;  // the slab rows are cut from, while it has room
  std::size_t nextSlab_ = 0;         // the size of the slab after it
};

// The value as a column of `type` holds it: whole numbers of a Float column as double (beyond a
// double's exact range they stay integers), numbers of a DateTime column as day numbers, numbers
// of a Text column as their text. Unknown and other types keep the value.
Value conformToColumn(Value value, FieldType type);

// A query's rows packed as they were read. `conform[i]` is the type column i's values are
// conformed to when read (Unknown: they are read as stored), for columns whose type the engine
// learnt only from the rows themselves.
struct PackedResult {
  std::vector<ColumnInfo> columns;
  std::vector<FieldType> conform;
  std::vector<PackedRow> rows;
  BindList outputs;
};

// The same rows from an engine result.
PackedResult packResult(Result result);

}  // namespace nexor::db
