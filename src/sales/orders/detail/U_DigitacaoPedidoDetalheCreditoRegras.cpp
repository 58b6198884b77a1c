#include "sales/orders/detail/U_DigitacaoPedidoDetalheCreditoRegras.h"

#include <QThread>
#include <exception>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "platform/db/database.h"
#include "platform/text/text.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoSQL.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCreditoSQL.h"

using nexor::db::Value;

const char* const MSG_UltrapassouLimiteCredito = "Valor do Pedido Ultrapassou o limite de Crédito do Cliente !";
const char* const MSG_UltrapassouLimitePorPedido = "Valor do Pedido Ultrapassou o limite por Pedido do Cliente !";
const char* const MSG_UltrapassouLimitePorDia = "Valor do Pedido Ultrapassou o limite por Dia do Cliente !";
const char* const MSG_UltrapassouLimitePorPedidoCabecalho =
    "Valor do Pedido Ultrapassou o limite por pedido do Cliente !";

namespace {

// How often the history refresh is tried, and how long it waits after a failure.
constexpr int TentativasHistorico = 3;
constexpr int EsperaHistoricoMs = 1000;

// A header value bound as the parameter: a code typed as text goes as a number.
void ligaCredito(nexor::db::Query& q, const char* Nome, const Value& Valor,
                 nexor::db::FieldType Tipo = nexor::db::FieldType::Float) {
  nexor::db::Param& p = q.paramByName(Nome);
  p.setDataType(Tipo);
  if (Valor.isNull() || (Valor.type() == nexor::db::ValueType::Text && vazio(Valor))) {
    p.clear();
  } else if (Tipo == nexor::db::FieldType::Float) {
    p.setAsFloat(NumeroDe(Valor));
  } else {
    p.setValue(Valor);
  }
}

// Money compared to the cent: an available amount of exactly the pending value passes.
double centavos(double Valor) { return Arredonda(Valor, 2); }

}  // namespace

double LimitePedido(const Value& LimiteCliente, const Value& LimiteRede) {
  const double proprio = numero(LimiteCliente);
  if (proprio > 0) return proprio;
  if (proprio < 0) return 0;
  const double rede = numero(LimiteRede);
  return rede > 0 ? rede : 0;
}

TCreditoCliente::TCreditoCliente(ICabecalhoPedido& Cabecalho)
    : Q_Cliente(Data_Base()), Q_Credito_Cliente(Data_Base()), Q_Pedidos_Dia(Data_Base()), cabecalho_(Cabecalho) {
  Q_Cliente.setName("Q_Cliente");
  Q_Cliente.sql().setText(SQL_Q_Cliente);
  Q_Credito_Cliente.setName("Q_Credito_Cliente");
  Q_Credito_Cliente.sql().setText(SQL_CreditoCliente());
  Q_Pedidos_Dia.setName("Q_Pedidos_Dia");
  Q_Pedidos_Dia.sql().setText(SQL_PedidosDia());
  Espera = [](int Ms) { QThread::msleep(static_cast<unsigned long>(Ms)); };
}

bool TCreditoCliente::Replicado() const { return numero(vUtilizaLimiteCreditoRpl) == 1; }

bool TCreditoCliente::FigurasAbertas() const { return Q_Credito_Cliente.active() && !Q_Credito_Cliente.isEmpty(); }

Value TCreditoCliente::Figura(const char* Coluna) const {
  if (!FigurasAbertas()) return {};
  const nexor::db::Field* f = Q_Credito_Cliente.findField(Coluna);
  return f ? f->value() : Value();
}

std::string TCreditoCliente::TipoLimitePedido() const {
  if (!Q_Cliente.active() || Q_Cliente.isEmpty()) return {};
  return Q_Cliente.fieldByName("TIPO_LIMITE_PEDIDO").value().toText();
}

double TCreditoCliente::LimitePedidoAtual() const {
  return LimitePedido(Figura("valor_limite_pedido"), Figura("valor_limite_pedido_rede"));
}

double TCreditoCliente::totalPedido() const { return numero(cabecalho_.Campo("VALOR_TOTAL")); }

void TCreditoCliente::AtualizaCreditoCliente() {
  Q_Credito_Cliente.close();
  Q_Cliente.close();
  ligaCredito(Q_Cliente, "CODIGO_ENTIDADE", cabecalho_.Campo("CODIGO_ENTIDADE_CLIENTE"));
  ligaCredito(Q_Cliente, "CODIGO_EMPRESA", cabecalho_.Campo("CODIGO_EMPRESA"));
  Q_Cliente.open();
  // An entity that is no customer has no figures either.
  if (Q_Cliente.isEmpty() || Q_Cliente.fieldByName("CODIGO_CLIENTE").isNull()) return;

  std::exception_ptr falha;
  if (!Replicado()) {
    Q_Credito_Cliente.sql().setText(SQL_CreditoCliente());
  } else {
    Q_Credito_Cliente.sql().setText(SQL_CreditoClienteRPL());
    if (!vExecutouAtualizacaoLimiteCredCliente && !vazio(cabecalho_.Campo("CODIGO_ENTIDADE_CLIENTE"))) {
      try {
        atualizaHistorico();
      } catch (...) {
        falha = std::current_exception();
      }
    }
  }
  ligaCredito(Q_Credito_Cliente, "CODIGO_CLIENTE", Q_Cliente.fieldByName("CODIGO_CLIENTE").value());
  if (Q_Credito_Cliente.findParam("sequencial_pedido"))
    ligaCredito(Q_Credito_Cliente, "sequencial_pedido", cabecalho_.Campo("SEQUENCIAL_PEDIDO"));
  ligaCredito(Q_Credito_Cliente, "data_entrega", cabecalho_.Campo("DATA_ENTREGA"), nexor::db::FieldType::DateTime);
  ligaCredito(Q_Credito_Cliente, "sequencial_condicao_pagamento", cabecalho_.Campo("SEQUENCIAL_CONDICAO_PAGAMENTO"));
  ligaCredito(Q_Credito_Cliente, "codigo_empresa", cabecalho_.Campo("CODIGO_EMPRESA"));
  ligaCredito(Q_Credito_Cliente, "sequencial_categoria_pedido", cabecalho_.Campo("SEQUENCIAL_CATEGORIA_PEDIDO"));
  Q_Credito_Cliente.open();
  if (falha) std::rethrow_exception(falha);
}

void TCreditoCliente::atualizaHistorico() {
  nexor::db::Database& banco = *Data_Base();
  nexor::db::Query procedimento(&banco);
  procedimento.sql().setText(SQL_AtualizaHistCreditoCliente);
  ligaCredito(procedimento, "P_CODIGO_CLIENTE", Q_Cliente.fieldByName("CODIGO_CLIENTE").value());
  ligaCredito(procedimento, "P_EMPRESA_LOCAL", cabecalho_.Campo("CODIGO_EMPRESA"));
  for (int tentativa = 0; tentativa < TentativasHistorico; ++tentativa) {
    procedimento.paramByName("P_ATUALIZOU").setAsFloat(0);
    // The refresh commits only a transaction of its own: inside a save it joins the save's
    // transaction (the block undoes its own work when it fails), and the save commits it or rolls
    // it back with everything else.
    const bool propria = !banco.inTransaction();
    if (propria) banco.startTransaction();
    bool atualizou = false;
    try {
      procedimento.execSql();
      atualizou = numero(procedimento.paramByName("P_ATUALIZOU").value()) == 1;
      if (propria && banco.inTransaction()) banco.commit();
    } catch (const std::exception&) {
      // The head office's figures are out of reach: the last stored ones are shown, marked by
      // their own remark, and the user is not stopped.
      if (propria && banco.inTransaction()) banco.rollback();
      Espera(EsperaHistoricoMs);
    }
    if (atualizou) break;
  }
  vExecutouAtualizacaoLimiteCredCliente = true;
}

TCategoriaCredito TCreditoCliente::AbreCategoria() {
  TCategoriaCredito categoria;
  {
    auto q = AbreConsulta(SQL_Categoria, {{"SEQUENCIAL_CATEGORIA_PEDIDO",
                                           Value(NumeroDe(cabecalho_.Campo("SEQUENCIAL_CATEGORIA_PEDIDO")))}});
    categoria.Encontrada = !q->isEmpty();
    if (categoria.Encontrada) {
      categoria.BloqueioPorLimite = numero(campo(*q, "BLOQUEIO_POR_LIMITE")) == 1;
      categoria.InformarQtdeAuxMovEstoque = campo(*q, "INFORMAR_QTDE_AUX_MOV_ESTOQUE");
      categoria.UtilizaCotaEstoque = campo(*q, "UTILIZA_COTA_ESTOQUE");
    }
  }
  if (AposAbrirCategoria) AposAbrirCategoria(categoria);
  return categoria;
}

bool TCreditoCliente::UltrapassouLimiteCredito(double valorPendente, nexor::db::Dataset* Item) {
  if (cabecalho_.Campo("TIPO_ESPECIE_COBRANCA").toText() == "CT") return false;
  // Open figures are used again only in replicated mode; live figures are read afresh.
  if (!FigurasAbertas() || !Replicado()) AtualizaCreditoCliente();
  // Without the customer's figures nothing can be checked, and nothing is written.
  if (!FigurasAbertas()) return false;
  const double disponivel = numero(Figura("valor_disponivel"));

  bool editouItem = false;
  if (Item && Item->active() && !Item->isEmpty()) {
    if (Item->state() == nexor::db::DatasetState::Browse) {
      Item->edit();
      editouItem = true;
    }
    Item->fieldByName("LIMITE_CREDITO_CLIENTE").setValue(Value(disponivel));
  }

  const TCategoriaCredito categoria = AbreCategoria();

  const bool recusa = categoria.BloqueioPorLimite && numero(Figura("bloqueio_limite_cliente")) == 1 &&
                      centavos(valorPendente) > centavos(disponivel);
  // A refused item was not in editing before the check: it goes back as it was.
  if (recusa && editouItem) Item->cancel();
  return recusa;
}

bool TCreditoCliente::UltrapassouLimitePedido(double valorPendente) {
  if (cabecalho_.Campo("TIPO_ESPECIE_COBRANCA").toText() == "CT") return false;
  if (!FigurasAbertas()) AtualizaCreditoCliente();
  const double limite = LimitePedidoAtual();
  return limite > 0 && centavos(totalPedido() + valorPendente) > centavos(limite);
}

bool TCreditoCliente::UltrapassouLimiteDia(double valorPendente) {
  // The figures first, so that the day's orders are summed over the network whenever the limit
  // read next is the head office's.
  if (!FigurasAbertas()) AtualizaCreditoCliente();
  const double limite = LimitePedidoAtual();
  if (limite <= 0) return false;
  Q_Pedidos_Dia.close();
  ligaCredito(Q_Pedidos_Dia, "P_CODIGO_CLIENTE",
              Q_Cliente.active() && !Q_Cliente.isEmpty() ? Q_Cliente.fieldByName("CODIGO_CLIENTE").value() : Value());
  ligaCredito(Q_Pedidos_Dia, "P_SEQUENCIAL_PEDIDO", cabecalho_.Campo("SEQUENCIAL_PEDIDO"));
  const Value emissao = cabecalho_.Campo("DATA_EMISSAO");
  ligaCredito(Q_Pedidos_Dia, "P_DATA_EMISSAO",
              emissao.isNull() ? Value() : Value(nexor::db::truncDate(emissao.toDateTime())),
              nexor::db::FieldType::DateTime);
  ligaCredito(Q_Pedidos_Dia, "LIMITE_REDE", Figura("valor_limite_pedido_rede"));
  Q_Pedidos_Dia.open();
  const double restante = limite - numero(Q_Pedidos_Dia.fieldByName("VALOR_TOTAL").value());
  // Other orders that already reach the limit leave no room: the order is refused, as its
  // callers' message says.
  return centavos(totalPedido() + valorPendente) > centavos(restante);
}
