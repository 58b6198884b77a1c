#include "framework/U_PesquisaGlobal.h"

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : Form(parent, "F_PesquisaGlobal") {}
