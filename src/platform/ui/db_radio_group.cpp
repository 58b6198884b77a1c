/*
 * Implements DbRadioGroup. Its buttons sit in a horizontal layout and are not auto-exclusive, so
 * showField and chosen set every button's check state themselves. A click runs beginChange, ticks
 * only the clicked button, writes that button's value through the link's updateRecord, and calls
 * onClick only when the write succeeded.
 */
#include "platform/ui/db_radio_group.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <algorithm>

#include "platform/db/field.h"
#include "platform/ui/exceptions.h"

namespace nexor::ui {

DbRadioGroup::DbRadioGroup(QWidget* parent, const QString& name, const QString& caption)
    : QGroupBox(caption, parent), FieldBinding(this) {
  if (!name.isEmpty()) setObjectName(name);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 2, 6, 2);
}

void DbRadioGroup::addItem(const QString& caption, std::string value, std::vector<std::string> aliases) {
  auto* b = new QRadioButton(caption, this);
  // Buttons are named after the group plus their index, for example "kind_0" and "kind_1".
  b->setObjectName(objectName() + "_" + QString::number(items_.size()));
  // The group decides what is checked: buttons never uncheck one another on their own.
  b->setAutoExclusive(false);
  layout()->addWidget(b);
  const int index = static_cast<int>(items_.size());
  items_.push_back({b, std::move(value), std::move(aliases)});
  connect(b, &QRadioButton::clicked, this, [this, index] { chosen(index); });
  // Shows the field again so that the new button reflects the current value.
  refresh();
}

int DbRadioGroup::itemIndex() const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].button->isChecked()) return static_cast<int>(i);
  return -1;
}

void DbRadioGroup::chosen(int index) {
  if (showing_) return;
  if (!beginChange()) return;
  showing_ = true;
  // Setting every button again also re-ticks an already checked button, which a non-exclusive
  // button unticks when clicked.
  for (std::size_t i = 0; i < items_.size(); ++i) items_[i].button->setChecked(static_cast<int>(i) == index);
  showing_ = false;
  link_.setModified();
  if (!runGuarded([this] { link_.updateRecord(); })) return;
  if (onClick) runGuarded([this] { onClick(this); });
}

void DbRadioGroup::showField(const db::Field* field) {
  showing_ = true;
  // With no field, or a NULL value, no button is ticked; otherwise each button whose value or
  // alias equals the stored text is ticked.
  const std::string value = field && !field->isNull() ? field->asString() : std::string();
  for (auto& item : items_) {
    const bool match =
        field && !field->isNull() &&
        (item.value == value || std::find(item.aliases.begin(), item.aliases.end(), value) != item.aliases.end());
    item.button->setChecked(match);
  }
  showing_ = false;
}

void DbRadioGroup::writeField(db::Field& field) {
  const int index = itemIndex();
  // When no button is ticked, the field is left untouched.
  if (index < 0) return;
  const std::string& value = items_[static_cast<std::size_t>(index)].value;
  // A stored alias of the chosen button is left as it is: nothing changed.
  const std::string current = field.isNull() ? std::string() : field.asString();
  const auto& aliases = items_[static_cast<std::size_t>(index)].aliases;
  // With value "S" and aliases {"Y"}, a stored "Y" stays "Y", while a stored "N" becomes "S".
  if (!field.isNull() && std::find(aliases.begin(), aliases.end(), current) != aliases.end()) return;
  field.setAsString(value);
}

void DbRadioGroup::applyReadOnly(bool readOnly) {
  for (auto& item : items_) item.button->setAttribute(Qt::WA_TransparentForMouseEvents, readOnly);
}

}  // namespace nexor::ui
