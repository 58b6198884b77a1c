#pragma once
// The rules of a price release, over the release's record and values: the table price of a
// product, whether a condition is valid for a customer and table, the walk over the user's release
// bands, and the save rules of a release in their order.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/value.h"
#include "platform/ui/messages.h"
#include "sales/orders/prices/U_LiberacaoPrecoProdutoRegras.h"

inline constexpr const char* MSG_LiberacaoClienteInativo =
    "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";
inline constexpr const char* MSG_LiberacaoAgenteInativo =
    "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";
inline constexpr const char* MSG_LiberacaoClienteNaoCadastrado = "Cliente não cadastrado!";
inline constexpr const char* MSG_LiberacaoRepresentanteNaoCadastrado = "Representante não cadastrado!";
inline constexpr const char* MSG_LiberacaoTabelaNaoCadastrada = "Tabela de preço não cadastrada!";
inline constexpr const char* MSG_LiberacaoProdutoNaoCadastrado = "Produto não cadastrado!";
inline constexpr const char* MSG_LiberacaoProdutoNaoInformado = "Não foi informado o produto. Por favor, verifique!";
inline constexpr const char* MSG_LiberacaoPrecoNaoInformado =
    "Não foi informado o Preço Liberado. Por favor, verifique!";
inline constexpr const char* MSG_LiberacaoPrecoNegativo =
    "O Preço Liberado não pode ser negativo. Por favor, verifique!";
inline constexpr const char* MSG_LiberacaoTabelaNaoPermitida =
    "Tabela de Preço não existente ou não permitida para a empresa selecionada! ";
inline constexpr const char* MSG_LiberacaoCondicaoTabela =
    "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !";
inline constexpr const char* MSG_LiberacaoQuantidadePrevista =
    "A Tabela de Preço informada exige que seja informado a Quantidade Prevista. Por favor verifique.";

// --- computations ----------------------------------------------------------------------------

struct TPrecoTabela {
  double Preco = 0;
  double PrecoCusto = 0;
  nexor::db::Value VendaLiberada;
};

// The table price of the product for the condition (NULL: none) and the quantity sold (0 when the
// table's price does not vary with it); nothing when the product is not in the table.
// `Sql`: the screen's statement (the editor's by default, the bulk sheet's with its own tag).
std::optional<TPrecoTabela> PrecoTabela(nexor::db::Database& Banco, const nexor::db::Value& Tabela,
                                        const nexor::db::Value& Produto, const nexor::db::Value& Condicao,
                                        double Quantidade, const char* Sql = nullptr);

// The condition is one of the customer's situation and valid for the table by its price type.
bool CondicaoValidaTabela(nexor::db::Database& Banco, const nexor::db::Value& Cliente, const nexor::db::Value& Condicao,
                          const nexor::db::Value& Tabela, const char* Sql = nullptr);

// The user's bands, one per row, by minimum.
std::vector<TFaixaLiberacao> FaixasLiberacao(nexor::db::Database& Banco);

// A discount (previous price above the released one) is walked through the bands in their order;
// the first band that holds it (a value band the discount in currency, any other its percentage,
// both ends included) accepts it. Past the last band, and without any band, only the user's
// permission (`PermiteForaFaixa`, asked only then) accepts it, flagged as outside the bands.
TVerificacaoFaixa VerificaFaixas(double PrecoAnterior, double PrecoLiberado, const std::vector<TFaixaLiberacao>& Faixas,
                                 const std::function<bool()>& PermiteForaFaixa);

// --- saving a release --------------------------------------------------------------------------

struct TRecusaLiberacao {
  enum class Foco { Nenhum, Produto, Preco };
  std::string Mensagem;  // empty: the release may be stored
  nexor::ui::MessageKind Tipo = nexor::ui::MessageKind::Error;
  Foco Campo = Foco::Nenhum;
  explicit operator bool() const { return !Mensagem.empty(); }
};

// The save rules of the release being posted (the list's record), in order; the first refusal
// ends them. On the way they set what a release stores: its table price (new releases, or a
// changed product or table), whether it lies outside the user's bands, the releasing user, and no
// condition for a table of price type 'UN'. `Descentralizada`: the company's price tables are its
// own (the table is looked up within the release's company).
TRecusaLiberacao ValidaGravacaoLiberacao(nexor::db::Dataset& Liberacao, nexor::db::Database& Banco,
                                         bool Descentralizada);
