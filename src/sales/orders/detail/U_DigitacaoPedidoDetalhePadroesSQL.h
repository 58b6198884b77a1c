#pragma once
// The statement of the freight modality defaults.

// The freight modalities offered, the default first (:CODIGO_EMPRESA, :CODIGO_CLIENTE).
extern const char* const SQL_ModalidadePadrao;
