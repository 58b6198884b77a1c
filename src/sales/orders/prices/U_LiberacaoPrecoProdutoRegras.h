#pragma once
// The save rules of the bulk price release grid, over values: the user's release bands, the
// period, and writing or deleting a row's releases.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/datetime.h"

inline constexpr const char* MSG_SemPermissaoLiberacao = "Usuário não tem permissão para liberação de preço.";
inline constexpr const char* MSG_PeriodoInvalido = "A data inicial não pode ser maior que a data final!";

// One band type of the user: its lowest minimum and highest maximum.
struct TFaixaLiberacao {
  double Minimo = 0;
  double Maximo = 0;
  std::string Tipo;  // "V" a band of values, else of percentages
};

struct TVerificacaoFaixa {
  std::string Recusa;  // the message, empty when the price may be released
  int ForaAlcada = 0;  // 1: released outside the bands by the user's permission
  bool Erro = false;   // the refusal is an error (else a warning)
};

// The refusal of a discount past the user's bands: the percentage for a band of percentages, the
// released price for a band of values.
std::string MensagemForaFaixa(bool FaixaValor, double Percentual, double PrecoLiberado);

// A discount (table price above the released one) is checked against the user's bands, by type
// in the order given; the last band decides. `PermiteForaFaixa` is asked only when a band does not
// cover the discount. A released price of 0 writes nothing and is not checked.
TVerificacaoFaixa VerificaFaixaLiberacao(double PrecoAnterior, double PrecoLiberado,
                                         const std::vector<TFaixaLiberacao>& Faixas,
                                         const std::function<bool()>& PermiteForaFaixa);

// The header and the row as the grid posts them.
struct TLiberacaoProduto {
  double CodigoEmpresa = 0, CodigoCliente = 0, CodigoRepresentante = 0, SequencialTabelaPreco = 0;
  double SequencialCondicaoPagamento = 0;  // 0: none
  nexor::db::DateTime DataVencimento, DataVencimentoFinal;
  bool Rede = false;
  double SequencialProduto = 0, PrecoAnterior = 0, PrecoLiberado = 0, PesoMinimoLiberacao = 0, Comissao = 0;
  int AlteraComissao = 0, VendaLiberada = 0, ForaAlcada = 0;
};

// A period that starts after it ends is valid on no day.
std::string RecusaPeriodo(nexor::db::DateTime Inicio, nexor::db::DateTime Fim);
// The user's bands, read on the session.
std::vector<TFaixaLiberacao> FaixasDoUsuario(nexor::db::Database& Banco);
// The bands a statement of PERCENTUAL_MINIMO, PERCENTUAL_MAXIMO and TIPO_FAIXA gives, in its order.
std::vector<TFaixaLiberacao> LeFaixas(nexor::db::Database& Banco, const char* Sql);
bool PermiteForaFaixa(nexor::db::Database& Banco);
// Writes the row's release (update, else insert) and commits; a new release takes `Id`.
void GravaLiberacao(nexor::db::Database& Banco, const TLiberacaoProduto& L, double Id);
// Deletes the header's releases of the row's product over the period.
void ExcluiLiberacoes(nexor::db::Database& Banco, const TLiberacaoProduto& L);

// --- the bulk grid's reads and its post rule ------------------------------------------------------

// The rules a row passes before it is written, in order: a period that ends before it starts, a
// negative released price (an error, as the record editor refuses it), a condition not valid for the
// header's customer and table, a discount outside the user's bands.
// The result carries the refusal (a warning) or the out-of-band flag.
TVerificacaoFaixa VerificaLinhaPlanilha(nexor::db::Database& Banco, const TLiberacaoProduto& L);
