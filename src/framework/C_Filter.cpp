#include "framework/C_Filter.h"

#include "framework/C_EnterComoTab.h"
#include "platform/ui/components.h"

TFilter::TFilter(QWidget* parent, const QString& name) : TF_Global_Form5(parent, name) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setKeyPreview(true);
  B_OK = nexor::ui::speedButton(ToolBar1, "B_OK", "&OK");
  B_Cancela = nexor::ui::speedButton(ToolBar1, "B_Cancela", "&Cancela");
  B_OK->onClick = [this](QObject* s) { B_OKClick(s); };
  B_Cancela->onClick = [this](QObject* s) { B_CancelaClick(s); };
  onKeyPress = [this](QObject* s, QChar& k) { FormKeyPress(s, k); };
}

void TFilter::B_OKClick(QObject*) { close(); }

void TFilter::B_CancelaClick(QObject*) { close(); }

void TFilter::FormKeyPress(QObject*, QChar& Key) { EnterComoTab(*this, Key, TEnterNoMemo::QuebraLinha); }
