#pragma once
// The colour that tells an editable field of the order detail from a locked one.

#include <QPalette>
#include <QWidget>

// Editable fields are white; locked ones take the form's colour.
inline void ColoreCampo(QWidget* Campo, bool Editavel) {
  QPalette p = Campo->palette();
  p.setColor(QPalette::Base, Editavel ? QColor(Qt::white) : Campo->palette().color(QPalette::Window));
  Campo->setPalette(p);
}
