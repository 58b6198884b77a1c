#pragma once
// A data-aware radio group: one button per choice, each with its caption and the value the field
// stores (a stored value may have other spellings that show the same choice). Choosing a button
// writes its value at once and then runs onClick.

#include <QGroupBox>
#include <QRadioButton>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/control_events.h"
#include "platform/ui/db_controls.h"

namespace nexor::ui {

class DbRadioGroup : public QGroupBox, public FieldBinding {
  Q_OBJECT
 public:
  DbRadioGroup(QWidget* parent = nullptr, const QString& name = {}, const QString& caption = {});

  // Adds a choice; `aliases` are other stored spellings of the same choice.
  void addItem(const QString& caption, std::string value, std::vector<std::string> aliases = {});
  // The choice the field holds, -1 for none.
  int itemIndex() const;
  QRadioButton* button(int index) const { return items_.at(static_cast<std::size_t>(index)).button; }
  int count() const { return static_cast<int>(items_.size()); }

  // After the person chose a button and its value was written.
  NotifyHandler onClick;

 protected:
  void showField(const db::Field* field) override;
  void writeField(db::Field& field) override;
  void applyReadOnly(bool readOnly) override;

 private:
  struct Item {
    QRadioButton* button = nullptr;
    std::string value;
    std::vector<std::string> aliases;
  };
  void chosen(int index);

  std::vector<Item> items_;
  bool showing_ = false;
};

}  // namespace nexor::ui
