#include "sales/stock_and_manifests/U_ConsultaEstoqueVendas.h"

TF_ConsultaEstoqueVendas::TF_ConsultaEstoqueVendas(QWidget* parent) : Form(parent, "F_ConsultaEstoqueVendas") {}
