// When the demo company's orders were typed, when they deliver and how they stand today: a plant
// typing about the same number of orders every working day for up to a year, each delivering from
// the same day to a month later. What has delivered is invoiced; what delivers after today is open
// (approved, or still being typed), so the open orders are a few days of the plant's volume, not a
// share of its history. A few of every day's orders are cancelled or refused.

#include <algorithm>
#include <cmath>
#include <vector>

#include "database/demo/demo_random.h"
#include "database/demo/demo_world.h"

namespace nexor::database::demo {

namespace {

// A year of working days at most; a smaller company keeps a shorter history rather than typing
// only a handful of orders a day, so that every day of it has orders in each status.
constexpr int kDiasUteis = 250;
constexpr int kPedidosPorDiaMinimo = 30;

// Day 0 (30/12/1899) was a Saturday.
int diaDaSemana(double dia) {
  const long long d = static_cast<long long>(std::floor(dia));
  return static_cast<int>(((d % 7) + 7) % 7);  // 0 Saturday, 1 Sunday
}
bool fimDeSemana(double dia) { return diaDaSemana(dia) <= 1; }

// Calendar days from typing to delivery: some the same day or the next, most within a fortnight,
// the chains' scheduled deliveries up to a month ahead (the most the company's parameters accept,
// a Sunday's delivery moved to the Monday included).
int prazo(Random& r) {
  const double u = r.unit();
  if (u < 0.05) return 0;
  if (u < 0.20) return 1;
  if (u < 0.40) return r.between(2, 3);
  if (u < 0.60) return r.between(4, 7);
  if (u < 0.80) return r.between(8, 14);
  return r.between(15, 29);
}

}  // namespace

std::vector<AgendaPedido> agendaPedidos(const DemoScale& scale, db::DateTime hoje) {
  std::vector<AgendaPedido> agenda;
  const int total = scale.orders;
  if (total <= 0) return agenda;
  Random r(20240316);

  // The working days, oldest first; today is one whatever its weekday, the screens open on it.
  const int quantosDias = std::clamp((total + kPedidosPorDiaMinimo - 1) / kPedidosPorDiaMinimo, 1, kDiasUteis);
  std::vector<double> dias = {std::floor(hoje.days)};
  for (double d = dias.front() - 1; static_cast<int>(dias.size()) < quantosDias; d -= 1)
    if (!fimDeSemana(d)) dias.push_back(d);
  std::reverse(dias.begin(), dias.end());

  // Today's first orders of each company show every status the list tells apart: approved, being
  // typed (open and closed), cancelled, refused, and one delivered and invoiced the same day.
  const char kHoje[] = {'A', 'E', 'E', 'C', 'R', 'F'};
  constexpr int kForcados = static_cast<int>(sizeof kHoje);
  int deHoje = 0;

  agenda.reserve(static_cast<std::size_t>(total));
  for (int i = 0; i < total; ++i) {
    const double dia = dias[static_cast<std::size_t>(static_cast<long long>(i) * quantosDias / total)];
    AgendaPedido a;
    a.emissao = db::DateTime{dia};
    a.empresa = r.chance(0.85) ? 1 : 2;
    double entrega = dia + prazo(r);
    if (diaDaSemana(entrega) == 1) entrega += 1;  // nothing delivers on Sundays
    const double sorte = r.unit();
    if (sorte < 0.08)
      a.situacao = 'C';
    else if (sorte < 0.12)
      a.situacao = 'R';
    else
      a.situacao = entrega > std::floor(hoje.days) ? (r.chance(0.8) ? 'A' : 'E') : 'F';
    if (dia == dias.back() && deHoje < 2 * kForcados) {
      a.empresa = deHoje < kForcados ? 1 : 2;
      a.situacao = kHoje[deHoje % kForcados];
      ++deHoje;
      // Open orders deliver after today; the invoiced one delivered today.
      if (a.situacao == 'F')
        entrega = dia;
      else if (entrega <= dia)
        entrega = dia + 1;
    }
    a.entrega = db::DateTime{entrega};
    agenda.push_back(a);
  }
  return agenda;
}

}  // namespace nexor::database::demo
