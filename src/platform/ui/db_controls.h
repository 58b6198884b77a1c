#pragma once
// Data-aware controls: each shows one field of its data source's current row, follows the row and
// the dataset's state, and writes what the person typed into the field when the focus leaves it
// (and when the dataset posts). A refused value keeps the focus on the control.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/data_source.h"

namespace nexor::ui {

// The binding every data-aware control holds.
class FieldBinding {
 public:
  FieldBinding(QWidget* control);
  virtual ~FieldBinding() = default;

  void setDataSource(db::DataSource* source);
  db::DataSource* dataSource() const { return link_.dataSource(); }
  void setDataField(const std::string& fieldName);
  const std::string& dataField() const { return link_.fieldName(); }
  db::Field* field() const { return link_.field(); }
  // The control's own read-only flag; a read-only field makes it read-only too.
  void setReadOnly(bool readOnly);
  bool readOnly() const { return readOnly_; }
  // A change on an empty dataset appends its first row instead of failing to edit no row, as the
  // new-row line of an editing grid does.
  void setAppendWhenEmpty(bool append) { appendWhenEmpty_ = append; }
  // Writes pending text into the field now (what leaving the control does).
  void updateRecord() { link_.updateRecord(); }

 protected:
  // Shows the field's value (nullptr: no field or inactive dataset).
  virtual void showField(const db::Field* field) = 0;
  // Writes the control's value into the field; throws to refuse.
  virtual void writeField(db::Field& field) = 0;
  virtual void applyReadOnly(bool readOnly) = 0;
  // The person changed the value: puts the dataset into editing; false when it cannot be edited
  // (the control then shows the field again).
  bool beginChange();
  void refresh();
  bool effectiveReadOnly() const;

  db::FieldDataLink link_;

 private:
  bool readOnly_ = false;
  bool appendWhenEmpty_ = false;
};

class DbEdit : public QLineEdit, public FieldBinding {
  Q_OBJECT
 public:
  explicit DbEdit(QWidget* parent = nullptr, const QString& name = {});
  using FieldBinding::readOnly;
  using FieldBinding::setReadOnly;

 protected:
  void showField(const db::Field* field) override;
  void writeField(db::Field& field) override;
  void applyReadOnly(bool readOnly) override { QLineEdit::setReadOnly(readOnly); }
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // The text shown while the control does not have the focus.
  virtual QString displayText(const db::Field& field) const;
  virtual QString editText(const db::Field& field) const;
  bool showing_ = false;
};

// Amounts: shown with a mask while not focused, edited plainly; accepts thousands separators.
class DbCurrencyEdit : public DbEdit {
  Q_OBJECT
 public:
  explicit DbCurrencyEdit(QWidget* parent = nullptr, const QString& name = {}, int decimals = 2);
  // The formatFloat mask shown outside editing; empty: the field's display format, else one built
  // from the decimals ("###,##0.00").
  void setDisplayMask(std::string mask) { mask_ = std::move(mask); }

 protected:
  void writeField(db::Field& field) override;
  QString displayText(const db::Field& field) const override;

 private:
  int decimals_;
  std::string mask_;
};

// A nullable date typed as dd/mm/yyyy; an empty edit stores NULL.
class DbDateEdit : public DbEdit {
  Q_OBJECT
 public:
  explicit DbDateEdit(QWidget* parent = nullptr, const QString& name = {});

 protected:
  void writeField(db::Field& field) override;
  QString displayText(const db::Field& field) const override;
  QString editText(const db::Field& field) const override { return displayText(field); }
};

class DbMemo : public QPlainTextEdit, public FieldBinding {
  Q_OBJECT
 public:
  explicit DbMemo(QWidget* parent = nullptr, const QString& name = {});
  using FieldBinding::readOnly;
  using FieldBinding::setReadOnly;

 protected:
  void showField(const db::Field* field) override;
  void writeField(db::Field& field) override;
  void applyReadOnly(bool readOnly) override { QPlainTextEdit::setReadOnly(readOnly); }

 private:
  bool showing_ = false;
};

class DbLabel : public QLabel, public FieldBinding {
  Q_OBJECT
 public:
  explicit DbLabel(QWidget* parent = nullptr, const QString& name = {});

 protected:
  void showField(const db::Field* field) override;
  void writeField(db::Field&) override {}
  void applyReadOnly(bool) override {}
};

// Ticked when the field holds the checked value ('S', '1'...); writes the checked or the unchecked
// value as soon as it is toggled.
class DbCheckBox : public QCheckBox, public FieldBinding {
  Q_OBJECT
 public:
  DbCheckBox(QWidget* parent = nullptr, const QString& name = {}, const QString& caption = {},
             std::string checkedValue = "S", std::string uncheckedValue = "N");

 protected:
  void showField(const db::Field* field) override;
  void writeField(db::Field& field) override;
  void applyReadOnly(bool readOnly) override { setAttribute(Qt::WA_TransparentForMouseEvents, readOnly); }

 private:
  std::string checked_, unchecked_;
  bool showing_ = false;
};

// A check box placed in `parent`'s layout on `source`'s field `fieldName`, ticked by "1" and
// unticked by "0".
DbCheckBox* dbCheckBox(QWidget* parent, const QString& name, const QString& caption, db::DataSource* source,
                       const std::string& fieldName);

// A combo box whose text is the field's value (a drop-down list or free text).
class DbComboBox : public QComboBox, public FieldBinding {
  Q_OBJECT
 public:
  explicit DbComboBox(QWidget* parent = nullptr, const QString& name = {}, bool editable = false);
  // Replaces the list of choices; the field keeps its value (a new list is no change by the person).
  void setItems(const QStringList& items);

 protected:
  void showField(const db::Field* field) override;
  void writeField(db::Field& field) override;
  void applyReadOnly(bool readOnly) override { setEnabled(!readOnly); }

 private:
  bool showing_ = false;
};

// Picks a row of a list dataset: shows its display field, stores its key field. Without a data
// field it is a plain selector (keyValue / setKeyValue).
class DbLookupComboBox : public QComboBox, public FieldBinding {
  Q_OBJECT
 public:
  explicit DbLookupComboBox(QWidget* parent = nullptr, const QString& name = {});
  ~DbLookupComboBox() override;

  void setListSource(db::DataSource* source, std::string keyField, std::string listField);
  // Reads the list dataset's rows again.
  void reloadList();
  db::Value keyValue() const;
  void setKeyValue(const db::Value& key);
  std::function<void()> onChange;

 protected:
  void showField(const db::Field* field) override;
  void writeField(db::Field& field) override;
  void applyReadOnly(bool readOnly) override { setEnabled(!readOnly); }

 private:
  class ListLink;
  std::unique_ptr<ListLink> list_;
  std::string keyField_, listField_;
  std::vector<db::Value> keys_;
  bool showing_ = false;
};

// Shows a JPEG (or any image Qt reads) held in a blob field.
class DbImage : public QLabel, public FieldBinding {
  Q_OBJECT
 public:
  explicit DbImage(QWidget* parent = nullptr, const QString& name = {});
  // Stores image bytes into the field (the dataset goes into editing).
  void setImageData(const db::Blob& bytes);
  bool hasImage() const { return !pixmap().isNull(); }

 protected:
  void showField(const db::Field* field) override;
  void writeField(db::Field&) override {}
  void applyReadOnly(bool) override {}
};

}  // namespace nexor::ui
