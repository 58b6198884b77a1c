#include "framework/U_PesquisaGlobal5Report.h"

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent) : Form(parent, "F_PesquisaGlobal5Report") {}
