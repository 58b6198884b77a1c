#include "framework/U_PesquisaGlobal5.h"

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent) : Form(parent, "F_PesquisaGlobal5") {}
