/*
 * Implements the data-aware controls over FieldBinding, which owns a field data link. The link's
 * data callback calls showField, its active callback calls applyReadOnly, and its update callback
 * calls the control's writeField, turning a thrown ValueError into refuseInvalidValue. A change by
 * the person reaches the dataset in a fixed order. First beginChange puts the dataset into Edit or
 * Insert and marks the link modified. Then the control puts back what was typed, since starting
 * the edit may have shown the field again. Finally the value is written when the control commits
 * or the row is posted. Each control's showing_ flag marks its own updates so that its change
 * handler ignores them.
 */
#include "platform/ui/db_controls.h"

#include <QFocusEvent>
#include <QPixmap>

#include "platform/db/error.h"
#include "platform/db/field.h"
#include "platform/db/format.h"
#include "platform/ui/components.h"
#include "platform/ui/control_events.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/invalid_value.h"

namespace nexor::ui {
namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

void nameControl(QWidget* w, const QString& name) {
  if (!name.isEmpty()) w->setObjectName(name);
}

}  // namespace

FieldBinding::FieldBinding(QWidget* control) {
  link_.onDataChange = [this] { refresh(); };
  // A change in the dataset's active state can change the field's read-only flag, so the effective
  // flag is applied again.
  link_.onActiveChange = [this] { applyReadOnly(effectiveReadOnly()); };
  // Leaving the control and posting the row both write the text; a value the field cannot hold is
  // told the same way on either road.
  link_.onUpdateData = [this, control] {
    // With no data source or no field of that name there is nothing to write.
    db::Field* f = field();
    if (!f) return;
    try {
      writeField(*f);
    } catch (const db::ValueError& e) {
      refuseInvalidValue(e, control, f);
    }
  };
  // Leaving the control writes its text first; a refused value keeps the focus there.
  events(control).commit = [this] { link_.updateRecord(); };
}

void FieldBinding::setDataSource(db::DataSource* source) {
  link_.setDataSource(source);
  // A new source brings another field, so its read-only flag and value are taken up at once.
  applyReadOnly(effectiveReadOnly());
  refresh();
}

void FieldBinding::setDataField(const std::string& fieldName) {
  link_.setFieldName(fieldName);
  applyReadOnly(effectiveReadOnly());
}

void FieldBinding::setReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  applyReadOnly(effectiveReadOnly());
}

// Read-only when the control's own flag is set or the bound field is read-only; with no field,
// only the flag counts.
bool FieldBinding::effectiveReadOnly() const { return readOnly_ || (field() && field()->readOnly()); }

// An inactive link shows as no field, so the control clears instead of keeping an old value.
void FieldBinding::refresh() { showField(link_.active() ? link_.field() : nullptr); }

bool FieldBinding::beginChange() {
  // A refusal shows the field again, so the keystroke or click that asked for the change is undone
  // on screen.
  if (effectiveReadOnly() || !link_.canModify()) {
    refresh();
    return false;
  }
  bool ok = runGuarded([this] {
    db::Dataset* d = link_.dataset();
    // With appendWhenEmpty on, a browsed dataset that has no rows gets its first row appended;
    // otherwise the link edits the current row.
    if (appendWhenEmpty_ && d && d->isEmpty() && d->state() == db::DatasetState::Browse)
      d->append();
    else
      link_.edit();
  });
  db::Dataset* ds = link_.dataset();
  // Even when the call succeeds, the dataset may not be in Edit or Insert, so its state is checked
  // as well.
  ok = ok && ds && (ds->state() == db::DatasetState::Edit || ds->state() == db::DatasetState::Insert);
  if (!ok) {
    refresh();
    return false;
  }
  // Once the link is modified, later keystrokes skip beginChange, and the value is written on
  // commit or post.
  link_.setModified();
  return true;
}

// --- DbEdit ----------------------------------------------------------------------------------

DbEdit::DbEdit(QWidget* parent, const QString& name) : QLineEdit(parent), FieldBinding(this) {
  nameControl(this, name);
  // textEdited is emitted only for typing, not for setText, so this handler runs once per edit;
  // after that the link is already modified.
  connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
    if (link_.modified()) return;
    // The caret is read before beginChange, because putting the dataset into editing can show the
    // field again and move it.
    const int cursor = cursorPosition();
    if (!beginChange()) return;
    // Starting the edit showed the field again; the person's text wins.
    showing_ = true;
    setText(typed);
    setCursorPosition(cursor);
    showing_ = false;
    link_.setModified();
  });
}

QString DbEdit::displayText(const db::Field& field) const { return qs(field.displayText()); }
QString DbEdit::editText(const db::Field& field) const { return qs(field.text()); }

void DbEdit::showField(const db::Field* field) {
  showing_ = true;
  // A focused control shows the field's edit text and an unfocused one its display text; with no
  // field the control is cleared.
  setText(!field ? QString() : hasFocus() ? editText(*field) : displayText(*field));
  showing_ = false;
}

void DbEdit::writeField(db::Field& field) { field.setText(text().toStdString()); }

void DbEdit::focusInEvent(QFocusEvent* event) {
  // A modified control keeps the person's text; an unchanged one switches to the edit text.
  if (!link_.modified()) refresh();
  QLineEdit::focusInEvent(event);
}

void DbEdit::focusOutEvent(QFocusEvent* event) {
  // The base handler runs first, then an unchanged control goes back to the display text.
  QLineEdit::focusOutEvent(event);
  if (!link_.modified()) refresh();
}

// --- DbCurrencyEdit --------------------------------------------------------------------------

DbCurrencyEdit::DbCurrencyEdit(QWidget* parent, const QString& name, int decimals)
    : DbEdit(parent, name), decimals_(decimals) {
  setAlignment(Qt::AlignRight);
}

QString DbCurrencyEdit::displayText(const db::Field& field) const {
  if (field.isNull()) return {};
  // The mask comes from setDisplayMask, else from the field's display format, else from the
  // decimals: 2 decimals give "###,##0.00" and 0 gives "###,##0".
  std::string mask = !mask_.empty() ? mask_ : field.displayFormat();
  if (mask.empty()) mask = decimals_ > 0 ? "###,##0." + std::string(decimals_, '0') : "###,##0";
  return qs(db::formatFloat(mask, field.asFloat()));
}

void DbCurrencyEdit::writeField(db::Field& field) {
  const std::string typed = text().trimmed().toStdString();
  // Blank input, after trimming, stores NULL rather than zero.
  if (typed.empty()) {
    field.clear();
    return;
  }
  std::optional<double> value = db::strToFloat(typed);
  // Text that does not parse throws ValueError, which the link's update callback turns into a
  // refusal that keeps the focus on the control.
  if (!value)
    throw db::ValueError("'" + typed + "' is not a valid floating point value", typed, db::ValueError::Kind::Number,
                         field.fieldName());
  field.setAsFloat(*value);
}

// --- DbDateEdit ------------------------------------------------------------------------------

DbDateEdit::DbDateEdit(QWidget* parent, const QString& name) : DbEdit(parent, name) {
  setPlaceholderText("dd/mm/aaaa");
  // A length of 10 is the length of dd/mm/yyyy.
  setMaxLength(10);
}

QString DbDateEdit::displayText(const db::Field& field) const {
  if (field.isNull()) return {};
  return qs(db::formatDateTime("dd/mm/yyyy", field.asDateTime()));
}

void DbDateEdit::writeField(db::Field& field) {
  const std::string typed = text().trimmed().toStdString();
  if (typed.empty()) {
    field.clear();
    return;
  }
  // The typed text goes in as a string, so the field's own conversion parses or refuses the date.
  field.setAsString(typed);
}

// --- DbMemo ----------------------------------------------------------------------------------

DbMemo::DbMemo(QWidget* parent, const QString& name) : QPlainTextEdit(parent), FieldBinding(this) {
  nameControl(this, name);
  setTabChangesFocus(true);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    // textChanged is also emitted by setPlainText, so the control's own updates are screened out
    // by showing_, and later keystrokes by the modified flag.
    if (showing_ || link_.modified()) return;
    const QString typed = toPlainText();
    if (!beginChange()) return;
    showing_ = true;
    setPlainText(typed);
    // Putting the text back loses the caret, so the caret is moved to the end.
    moveCursor(QTextCursor::End);
    showing_ = false;
    link_.setModified();
  });
}

void DbMemo::showField(const db::Field* field) {
  showing_ = true;
  setPlainText(field ? qs(field->asString()) : QString());
  showing_ = false;
}

void DbMemo::writeField(db::Field& field) { field.setAsString(toPlainText().toStdString()); }

// --- DbLabel ---------------------------------------------------------------------------------

DbLabel::DbLabel(QWidget* parent, const QString& name) : QLabel(parent), FieldBinding(this) { nameControl(this, name); }

// The label only displays: writeField does nothing and no edit is ever begun.
void DbLabel::showField(const db::Field* field) { setText(field ? qs(field->displayText()) : QString()); }

// --- DbCheckBox ------------------------------------------------------------------------------

DbCheckBox* dbCheckBox(QWidget* parent, const QString& name, const QString& caption, db::DataSource* source,
                       const std::string& fieldName) {
  // Unlike the constructor's defaults ("S" and "N"), this helper stores "1" and "0".
  auto* box = new DbCheckBox(parent, name, caption, "1", "0");
  place(box, name);
  box->setDataSource(source);
  box->setDataField(fieldName);
  return box;
}

DbCheckBox::DbCheckBox(QWidget* parent, const QString& name, const QString& caption, std::string checkedValue,
                       std::string uncheckedValue)
    : QCheckBox(caption, parent),
      FieldBinding(this),
      checked_(std::move(checkedValue)),
      unchecked_(std::move(uncheckedValue)) {
  nameControl(this, name);
  // toggled is also emitted by setChecked, hence the showing_ check. Unlike the text controls,
  // each toggle writes at once through updateRecord rather than waiting for the focus to leave.
  connect(this, &QCheckBox::toggled, this, [this] {
    if (showing_) return;
    const bool ticked = isChecked();
    if (!beginChange()) return;
    showing_ = true;
    // beginChange may have shown the field again and reset the tick, so the person's choice is put
    // back.
    setChecked(ticked);
    showing_ = false;
    link_.setModified();
    runGuarded([this] { link_.updateRecord(); });
  });
}

void DbCheckBox::showField(const db::Field* field) {
  showing_ = true;
  // The box is ticked only when the field's text equals the checked value exactly; NULL, the
  // unchecked value and any other text show unticked.
  setChecked(field && field->asString() == checked_);
  showing_ = false;
}

void DbCheckBox::writeField(db::Field& field) { field.setAsString(isChecked() ? checked_ : unchecked_); }

// --- DbComboBox ------------------------------------------------------------------------------

DbComboBox::DbComboBox(QWidget* parent, const QString& name, bool editable) : QComboBox(parent), FieldBinding(this) {
  nameControl(this, name);
  setEditable(editable);
  connect(this, &QComboBox::currentTextChanged, this, [this](const QString& chosen) {
    if (showing_ || link_.modified()) return;
    if (!beginChange()) return;
    showing_ = true;
    setCurrentText(chosen);
    showing_ = false;
    link_.setModified();
  });
}

void DbComboBox::showField(const db::Field* field) {
  showing_ = true;
  const QString value = field ? qs(field->asString()) : QString();
  // An editable box shows any text; a drop-down selects the matching item, or nothing (index -1)
  // when the value is not in the list.
  if (isEditable()) {
    setEditText(value);
  } else {
    setCurrentIndex(findText(value));
  }
  showing_ = false;
}

void DbComboBox::writeField(db::Field& field) { field.setAsString(currentText().toStdString()); }

void DbComboBox::setItems(const QStringList& items) {
  // Clearing and refilling emit currentTextChanged, which showing_ keeps from editing the dataset;
  // refresh then selects the field's value again.
  showing_ = true;
  clear();
  addItems(items);
  showing_ = false;
  refresh();
}

// --- DbLookupComboBox ------------------------------------------------------------------------

class DbLookupComboBox::ListLink : public db::DataLink {
 public:
  explicit ListLink(DbLookupComboBox& owner) : owner_(owner) {}

 protected:
  void activeChanged() override { owner_.reloadList(); }
  void dataChanged(const db::Field* field) override {
    // Only changes that name no field reload the list; a change to a single field leaves it as it
    // is.
    if (!field) owner_.reloadList();
  }

 private:
  DbLookupComboBox& owner_;
};

DbLookupComboBox::DbLookupComboBox(QWidget* parent, const QString& name)
    : QComboBox(parent), FieldBinding(this), list_(std::make_unique<ListLink>(*this)) {
  nameControl(this, name);
  connect(this, &QComboBox::currentIndexChanged, this, [this] {
    if (showing_) return;
    // With a data field, the chosen key is written at once, and a refused write shows the stored
    // value again. onChange runs in both modes, but not when beginChange refuses.
    if (!dataField().empty()) {
      // The key is read before beginChange, which may show the field again and reset the
      // selection.
      const db::Value chosen = keyValue();
      if (!beginChange()) return;
      setKeyValue(chosen);
      link_.setModified();
      if (!runGuarded([this] { link_.updateRecord(); })) refresh();
    }
    if (onChange) runGuarded(onChange);
  });
}

DbLookupComboBox::~DbLookupComboBox() = default;

void DbLookupComboBox::setListSource(db::DataSource* source, std::string keyField, std::string listField) {
  keyField_ = std::move(keyField);
  listField_ = std::move(listField);
  list_->setDataSource(source);
  reloadList();
}

void DbLookupComboBox::reloadList() {
  // The key selected before clearing is kept, so that an unbound selector can select it again.
  const db::Value current = keyValue();
  showing_ = true;
  clear();
  keys_.clear();
  db::Dataset* ds = list_->dataset();
  // Both fields are looked up only on an active list dataset; if either is missing, the list stays
  // empty.
  db::Field* key = ds && ds->active() ? ds->findField(keyField_) : nullptr;
  db::Field* shown = ds && ds->active() ? ds->findField(listField_) : nullptr;
  if (key && shown) {
    for (int row = 0; row < ds->recordCount(); ++row) {
      // keys_ is filled in step with the items, so an item's index is also its key's index.
      keys_.push_back(ds->valueAt(row, *key));
      addItem(qs(ds->displayTextAt(row, *shown)));
    }
  }
  showing_ = false;
  // A bound box follows the field; an unbound one selects the previous key again, or nothing if
  // that key has gone.
  if (!dataField().empty()) {
    refresh();
  } else {
    setKeyValue(current);
  }
}

db::Value DbLookupComboBox::keyValue() const {
  const int i = currentIndex();
  // No selection, or an index beyond keys_, gives a null Value.
  return i >= 0 && i < static_cast<int>(keys_.size()) ? keys_[i] : db::Value();
}

void DbLookupComboBox::setKeyValue(const db::Value& key) {
  int found = -1;
  // A null key matches nothing, which leaves the box with no selection.
  for (std::size_t i = 0; i < keys_.size() && !key.isNull(); ++i) {
    const bool same =
        keys_[i].isNumber() && key.isNumber() ? keys_[i].toFloat() == key.toFloat() : keys_[i].toText() == key.toText();
    if (same) {
      found = static_cast<int>(i);
      break;
    }
  }
  // The previous flag is put back rather than cleared, so a caller that is already inside a
  // showing_ section keeps it.
  const bool wasShowing = showing_;
  showing_ = true;
  setCurrentIndex(found);
  showing_ = wasShowing;
}

void DbLookupComboBox::showField(const db::Field* field) { setKeyValue(field ? field->value() : db::Value()); }

// Writes the selected key, or a null Value when nothing is selected.
void DbLookupComboBox::writeField(db::Field& field) { field.setValue(keyValue()); }

// --- DbImage ---------------------------------------------------------------------------------

DbImage::DbImage(QWidget* parent, const QString& name) : QLabel(parent), FieldBinding(this) {
  nameControl(this, name);
  setAlignment(Qt::AlignCenter);
  setScaledContents(false);
}

void DbImage::showField(const db::Field* field) {
  QPixmap image;
  // NULL or no field leaves an empty pixmap, which clears the image; bytes that Qt cannot read
  // also leave it empty.
  if (field && !field->isNull()) {
    const db::Blob bytes = field->asBlob();
    image.loadFromData(bytes.data(), static_cast<uint>(bytes.size()));
  }
  setPixmap(image);
}

void DbImage::setImageData(const db::Blob& bytes) {
  db::Field* f = field();
  // The bytes go straight into the field once editing has begun; writeField is empty because
  // nothing is held back in the control.
  if (!f || !beginChange()) return;
  f->setAsBlob(bytes);
}

}  // namespace nexor::ui
