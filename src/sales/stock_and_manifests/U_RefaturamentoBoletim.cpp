/*
 * Re-invoices an order from a return bulletin by putting it on a manifest.
 * GeraRomaneioRefaturamento reuses the bulletin's pending manifest, or creates one from the order
 * and transport datasets in TContextoBoletim. It then links order and bulletin and closes the
 * order onto the manifest, all inside one transaction. RefaturaPedido wraps this: on a database
 * error it undoes the order's re-invoicing and shows the message. DesfazPedidoRefaturamento and
 * AtualizaSituacaoBoletim copy the bulletin's new situation into its row while that row is being
 * edited.
 */
#include "sales/stock_and_manifests/U_RefaturamentoBoletim.h"

#include <stdexcept>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "framework/C_TransacaoGravacao.h"
#include "platform/db/error.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/text/text.h"
#include "platform/ui/messages.h"
#include "sales/stock_and_manifests/U_RefaturamentoBoletimSQL.h"

using nexor::db::Value;

namespace {

// A null dataset raises std::logic_error, which the nexor::db::Error handlers here do not catch. A
// dataset without the column yields a null Value.
Value Campo(const nexor::db::Dataset* d, const char* nome) {
  if (!d) throw std::logic_error("the bulletin context is incomplete");
  const nexor::db::Field* f = d->findField(nome);
  return f ? f->value() : Value();
}

// Turns empty text into null, so an empty seal number is stored as null. The text is not trimmed,
// so a single space stays a value.
Value TextoOuNulo(const Value& v) {
  if (v.isNull()) return v;
  return v.toText().empty() ? Value() : Value(v.toText());
}

// The error raised again under the step's text.
[[noreturn]] void Repassa(const char* Passo, const std::exception& e) {
  // Rethrows as nexor::db::Error with code 0, the step's text, a carriage return and the first
  // message. This makes the callers' database-error handlers catch it.
  throw nexor::db::Error(0, std::string(Passo) + "\r" + e.what());
}

// Runs one statement with the bulletin, manifest and order as parameters. What it writes and
// whether it commits depend on the statement text passed in.
void RelacionaNaTransacao(const char* Sql, double Romaneio, double Pedido, double IdBoletim) {
  nexor::db::Query q(Data_Base());
  q.sql().setText(Sql);
  q.paramByName("id_boletim_ocorrencia_dev").setAsFloat(IdBoletim);
  q.paramByName("sequencial_romaneio").setAsFloat(Romaneio);
  q.paramByName("sequencial_pedido").setAsFloat(Pedido);
  q.execSql();
}

}  // namespace

// A plate that is seven characters long after trimming gets a space after the third one: "ABC1234"
// becomes "ABC 1234". Any other length is returned as given, untrimmed.
Value FormataPlaca(const Value& Placa) {
  if (Placa.isNull()) return Placa;
  const std::string aparada = nexor::text::trim(Placa.toText());
  if (aparada.size() != 7) return Placa;
  return Value(aparada.substr(0, 3) + " " + aparada.substr(3, 4));
}

// Returns 0 when the bulletin has no pending manifest, whether the result is empty or null.
double RomaneioBoletimPendente(double IdBoletim) {
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_RomaneioBoletimPendente);
  q.paramByName("id_boletim_ocorrencia_dev").setAsFloat(IdBoletim);
  q.open();
  return q.isEmpty() || q.field(0).isNull() ? 0 : q.field(0).asFloat();
}

void GeraRomaneioRefaturamento(TContextoBoletim& Contexto, double Pedido, double IdBoletim) {
  // One transaction: a manifest created here never stays without its order.
  TTransacaoGravacao transacao(*Data_Base());
  // A positive number means the bulletin's manifest already exists and is reused. 0 means a new
  // one is created.
  double romaneio = RomaneioBoletimPendente(IdBoletim);
  if (romaneio == 0) {
    try {
      // The manifest's number is drawn from the sequence before the insert and is used for the
      // links below.
      romaneio = ProximoSequencial("Nexor_Ven.SQ_Romaneio");
      nexor::db::Query q(Data_Base());
      q.sql().setText(SQL_InsereRomaneioRefaturamento);
      q.paramByName("Sequencial_Romaneio").setAsFloat(romaneio);
      q.paramByName("Codigo_Empresa").setValue(Campo(Contexto.Pedido, "CODIGO_EMPRESA"));
      q.paramByName("Data_Saida").setValue(Campo(Contexto.Pedido, "DATA_EMISSAO"));
      q.paramByName("Sequencial_Regiao_Venda").setValue(Campo(Contexto.Pedido, "SEQUENCIAL_REGIAO_VENDA"));
      q.paramByName("Usuario_visto").setAsString(RetornaUsuario());
      for (const char* placa : {"placa_veiculo", "placa_carreta", "placa_carreta2"})
        q.paramByName(placa).setValue(FormataPlaca(Campo(Contexto.Transporte, placa)));
      q.paramByName("uf_placa").setValue(Campo(Contexto.Transporte, "uf_placa"));
      q.paramByName("numero_lacre").setValue(TextoOuNulo(Campo(Contexto.Transporte, "numero_lacre")));
      // The numeric type is set before the value so a null transporter or vehicle still binds as a
      // number.
      for (const char* numero : {"sequencial_transportadora", "codigo_veiculo"}) {
        nexor::db::Param& p = q.paramByName(numero);
        p.setDataType(nexor::db::FieldType::Float);
        p.setValue(Campo(Contexto.Transporte, numero));
      }
      q.execSql();
    } catch (const nexor::db::Error& e) {
      Repassa(MSG_ProblemasGerarRomaneio, e);
    }
  }
  if (romaneio > 0) {
    try {
      // Uses the variant without its own commit so the link stays inside `transacao` with the
      // insert.
      RelacionaNaTransacao(SQL_RelacionaPedidoBoletimSemCommit, romaneio, Pedido, IdBoletim);
    } catch (const nexor::db::Error& e) {
      Repassa(MSG_ProblemasRelacionarPedidoBoletim, e);
    }
    try {
      nexor::db::Query q(Data_Base());
      q.sql().setText(SQL_FechaPedidoRomaneio);
      q.paramByName("sequencial_pedido").setAsFloat(Pedido);
      // The order is closed onto the manifest with loading order 0.
      q.paramByName("ordem_carregamento").setAsFloat(0);
      q.paramByName("sequencial_romaneio").setAsFloat(romaneio);
      q.execSql();
    } catch (const nexor::db::Error& e) {
      Repassa(MSG_ProblemasRelacionarPedidoRomaneio, e);
    }
  }
  // Reached only when every step succeeded. Each Repassa throw leaves before this line, which is
  // how a new manifest is kept from standing without its order.
  transacao.Confirma();
}

// Uses the committing statement variant and runs outside any transaction of this file.
void RelacionaPedidoBoletim(double Romaneio, double Pedido, double IdBoletim) {
  try {
    RelacionaNaTransacao(SQL_RelacionaPedidoBoletim, Romaneio, Pedido, IdBoletim);
  } catch (const nexor::db::Error& e) {
    Repassa(MSG_ProblemasRelacionarPedidoBoletim, e);
  }
}

// MantemPendente selects the statement. Only the variant that does not keep the order pending
// takes the bulletin's id. The bulletin row is refreshed afterwards either way.
void DesfazPedidoRefaturamento(TContextoBoletim& Contexto, double Pedido) {
  nexor::db::Query q(Data_Base());
  q.sql().setText(Contexto.MantemPendente ? SQL_DesfazPedidoRefaturamentoMantemPendente
                                          : SQL_DesfazPedidoRefaturamento);
  q.paramByName("sequencial_pedido").setAsFloat(Pedido);
  if (!Contexto.MantemPendente)
    q.paramByName("id_boletim_ocorrencia_dev").setValue(Campo(Contexto.Boletim, "ID_BOLETIM_OCORRENCIA_DEV"));
  q.execSql();
  AtualizaSituacaoBoletim(Contexto);
}

void AtualizaSituacaoBoletim(TContextoBoletim& Contexto) {
  nexor::db::Dataset* boletim = Contexto.Boletim;
  if (!boletim) throw std::logic_error("the bulletin context is incomplete");
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_SituacaoBoletim);
  q.paramByName("id_boletim_ocorrencia_dev").setValue(Campo(boletim, "ID_BOLETIM_OCORRENCIA_DEV"));
  q.open();
  // An empty result leaves the bulletin row unchanged.
  if (q.isEmpty()) return;
  // Written only into a row being edited: the bulletin screen saves it with its own changes.
  if (boletim->state() != nexor::db::DatasetState::Edit && boletim->state() != nexor::db::DatasetState::Insert) return;
  boletim->fieldByName("PENDENTE_REFATURAMENTO").setValue(q.fieldByName("pendente_refaturamento").value());
  boletim->fieldByName("DESC_RAFATURAMENTO").setValue(q.fieldByName("desc_rafaturamento").value());
}

// Only database errors are caught. A std::logic_error from an incomplete context reaches the
// caller without the undo. The undo runs after GeraRomaneioRefaturamento's transaction object has
// already gone out of scope.
bool RefaturaPedido(TContextoBoletim& Contexto, double Pedido, double IdBoletim) {
  try {
    GeraRomaneioRefaturamento(Contexto, Pedido, IdBoletim);
    return true;
  } catch (const nexor::db::Error& e) {
    DesfazPedidoRefaturamento(Contexto, Pedido);
    nexor::ui::messageDlg(std::string(MSG_NaoFoiPossivelIncluirPedido) + "\r" + e.what(), nexor::ui::MessageKind::Error,
                          nexor::ui::buttons::Ok);
    return false;
  }
}
