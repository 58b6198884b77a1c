/*
 * Builds the selection dialog's two manifest lists as SQL text. The team variant and the region
 * variant differ only in their joins. Both end with the same open-manifest conditions from
 * CondicoesAbertas, and each line ends in a newline, so every text stops inside its WHERE and the
 * dialog can append SQL_CondicaoNumeroRomaneio.
 */
#include "sales/stock_and_manifests/U_DigitacaoPedidoSelecionaRomaneioSQL.h"

#include "platform/db/format.h"

namespace {

// A manifest of another company, or one already sent to shipping, takes no more orders.
std::string CondicoesAbertas(double Empresa) {
  // The company goes into the text as a whole number through the "0" format, so 12.0 becomes "=
  // 12". nvl makes a null expedido count as not yet shipped.
  return "   and r.codigo_empresa          = " + nexor::db::formatFloat("0", Empresa) +
         "\n"
         "   and nvl(r.expedido, 0)        = 0\n";
}

}  // namespace

// Completed around the quoted fragments.
std::string SQL_RomaneiosEquipe(double Empresa) {
  // The join through pedido yields one row per order, so a manifest holding three orders would
  // appear three times without distinct.
  return "select distinct /*PRG# 0274*/ r.sequencial_romaneio \"Romaneio\", r.data \"Data\",\n"
         "       e.descricao \"Equipe de Venda\"\n"
         "  from nexor_ven.romaneio r, nexor_ven.pedido p, nexor_ven.equipe_venda e,\n"
         "       nexor_ven.equipe_venda_usuario eqp_u\n"
         " where p.sequencial_romaneio = r.sequencial_romaneio\n"
         "   and e.id_equipe_venda     = p.id_equipe_venda\n"
         "   and eqp_u.id_equipe_venda = e.id_equipe_venda\n"
         "   and r.usuario_visto       = eqp_u.username\n"
         "   and r.numero_lacre        is null\n"
         "   and trunc(r.data)         >= trunc(sysdate)-90\n" +
         CondicoesAbertas(Empresa);
}

// This list does not join pedido, so a manifest that has no orders yet can still appear, unlike in
// the team list.
std::string SQL_RomaneiosRegiao(double Empresa) {
  return "select distinct /*PRG# 0274*/ r.sequencial_romaneio \"Romaneio\", r.data \"Data\",\n"
         "       rv.nome \"Região de Venda\"\n"
         "  from nexor_ven.romaneio r, nexor_fin.regiao_venda rv, nexor_fin.regiao_usuario ru\n"
         " where rv.sequencial_regiao_venda = r.sequencial_regiao_venda\n"
         "   and ru.sequencial_regiao_venda = rv.sequencial_regiao_venda\n"
         "   and r.usuario_visto            = ru.usuario\n"
         "   and r.numero_lacre             is null\n"
         "   and trunc(r.data)              >= trunc(sysdate)-90\n" +
         CondicoesAbertas(Empresa);
}

// Starts with "and" and has no trailing newline, so it fits only after a list text, which ends
// inside its WHERE on a fresh line.
const char* const SQL_CondicaoNumeroRomaneio = "   and r.sequencial_romaneio = :sequencial_romaneio";
