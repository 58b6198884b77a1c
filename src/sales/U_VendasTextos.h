#pragma once
// Messages that several sales screens show.

inline constexpr const char* MSG_ClienteNaoCadastrado = "Cliente não Cadastrado no Sistema!";
