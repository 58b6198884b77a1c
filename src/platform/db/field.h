#pragma once
// One column of a dataset: typed access to the current row's value, display and edit texts in the
// company's number and date formats, and the per-field events screens hang rules on.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/db/connection.h"
#include "platform/db/value.h"

namespace nexor::db {

class Dataset;

// Data fields come from the statement and go back in updates. Calculated fields are filled by the
// dataset's OnCalcFields; client-only fields are written by code. Neither of the two marks a row
// changed nor is sent in updates.
enum class FieldKind { Data, Calculated, ClientOnly };

class Field {
 public:
  using Handler = std::function<void(Field&)>;

  Field(Dataset& dataset, std::string name, FieldType type, int size, FieldKind kind);
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  Dataset& dataset() const { return dataset_; }
  const std::string& fieldName() const { return name_; }
  FieldType dataType() const { return type_; }
  int size() const { return size_; }
  FieldKind kind() const { return kind_; }
  // Position in the dataset's field list, 0-based.
  int index() const { return index_; }

  // The value in the current row (the edit buffer while editing). NULL without a current row.
  Value value() const;
  // Converts to the field's type; text goes through setAsString. Needs edit or insert state for a
  // data field. OnValidate may throw to refuse: the value is not stored then.
  void setValue(const Value& value);
  bool isNull() const { return value().isNull(); }
  void clear() { setValue(Value()); }

  // Text in the company's formats: floats with 15 significant digits and a decimal comma, dates
  // as "dd/mm/yyyy" with " hh:nn:ss" when they have a time; NULL gives "".
  std::string asString() const;
  // Parses those forms back; "" stores NULL. Text that is not of the field's type raises.
  void setAsString(std::string_view text);
  // Floats round half to even, as the original's variant conversion did.
  std::int64_t asInteger() const;
  void setAsInteger(std::int64_t value);
  double asFloat() const;
  void setAsFloat(double value);
  DateTime asDateTime() const;
  void setAsDateTime(DateTime value);
  Blob asBlob() const;
  void setAsBlob(Blob value);

  // The value the row had when it was read (before cached changes), or before this edit when
  // updates are not cached; NULL for a row being inserted.
  Value oldValue() const;
  Value newValue() const { return value(); }

  // Mask of formatFloat for numbers, of formatDateTime for dates; empty: asString.
  const std::string& displayFormat() const { return displayFormat_; }
  void setDisplayFormat(std::string mask) { displayFormat_ = std::move(mask); }
  // Mask of the edit text; empty: the plain asString form, which setAsString reads back.
  const std::string& editFormat() const { return editFormat_; }
  void setEditFormat(std::string mask) { editFormat_ = std::move(mask); }
  // The column title; the field name unless set.
  const std::string& displayLabel() const { return displayLabel_.empty() ? name_ : displayLabel_; }
  void setDisplayLabel(std::string label) { displayLabel_ = std::move(label); }
  // Width in characters that grids start with; the size for text, 10 otherwise, unless set.
  int displayWidth() const;
  void setDisplayWidth(int width) { displayWidth_ = width; }
  bool visible() const { return visible_; }
  void setVisible(bool visible) { visible_ = visible; }
  bool readOnly() const { return readOnly_; }
  void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
  // Post refuses a row where a required field is NULL.
  bool required() const { return required_; }
  void setRequired(bool required) { required_ = required; }

  // What grids and labels show: the value through the display format.
  std::string displayText() const;
  // What an editor shows and reads back with setText.
  std::string text() const;
  void setText(std::string_view text) { setAsString(text); }

  // The text forms of any value in this field's type and formats, for rows other than the
  // current one (grids, reports).
  std::string displayTextOf(const Value& value) const;
  std::string asStringOf(const Value& value) const;

  // When set, what grids, labels and exports show for a value in place of the display format
  // (a document number with its punctuation); NULL still shows empty.
  std::function<std::string(const Value&)> onGetText;

  // Runs after a value is stored.
  Handler onChange;
  // Runs before a value is kept; value() already reads the new value. Throwing refuses it.
  Handler onValidate;

 private:
  friend class Dataset;

  Value convert(const Value& value) const;
  std::string format(const Value& value, const std::string& mask) const;

  Dataset& dataset_;
  std::string name_;
  FieldType type_;
  int size_;
  FieldKind kind_;
  int index_ = -1;
  std::string displayFormat_, editFormat_, displayLabel_;
  int displayWidth_ = 0;
  bool visible_ = true, readOnly_ = false, required_ = false;
};

}  // namespace nexor::db
