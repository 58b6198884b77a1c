#pragma once
// The states of a screen's check boxes, kept per database user and screen key in
// NEXOR.PREFERENCIA_USUARIO as ini text: one section per check box, named after it, with the key
// "Checked" = "True" or "False", in the order the boxes are found.

#include <string>

class QWidget;

// Saves the states of every check box inside Grupo (at any depth) under the key Formulario.
void GravaPreferenciasUsuario(const std::string& Formulario, QWidget* Grupo);
// Restores them, reading the stored text in memory (never through a file). Without a stored row, or for a box whose
// section has no boolean value, the box keeps its state.
void CarregaPreferenciasUsuario(const std::string& Formulario, QWidget* Grupo);
