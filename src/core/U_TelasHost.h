#pragma once
// The demo host's entry point: the screens the ERP opens from its own menu, which the three
// exported entry points never reach, opened by name on the session DBSync took over. Not part of
// the interface the ERP uses.

extern "C" {
// Opens the screen `Nome` (host/README.md lists the names): modally, or as a window the host's event loop keeps
// (freed when it is closed). Returns false for an unknown name.
bool Ex_AbreTelaHost(void* Reservado, const char* Nome, bool Modal);
}
