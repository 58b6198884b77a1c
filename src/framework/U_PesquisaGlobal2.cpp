#include "framework/U_PesquisaGlobal2.h"

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent) : Form(parent, "F_PesquisaGlobal2") {}
