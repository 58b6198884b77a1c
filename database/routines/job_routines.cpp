#include "database/routines/job_routines.h"

#include <string>

#include "database/routines/stock_sql.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"

namespace nexor::database {

namespace {

using stock::runSql;

constexpr std::string_view kProcedureName = "NEXOR_PCP.PKG_CONTA_CORRENTE_LOTE.ATUALIZA_ESTOQUE_AUTOMATICO";

// A box lies in the warehouse of its address; the warehouse belongs to a company.
constexpr std::string_view kAtualizaSaldo = R"(
WITH CAIXAS AS (
  SELECT A.CODIGO_EMPRESA, A.CODIGO_ALMOXARIFADO, PR.CODIGO_MATERIAL, L.SEQUENCIAL_PRODUTO,
         COUNT(*) AS QE, SUM(COALESCE(L.QUANTIDADE, 0)) AS PE,
         SUM(CASE WHEN L.DATA_PRODUCAO >= :DIA AND L.DATA_PRODUCAO < :DIA_FIM THEN 1 ELSE 0 END) AS QD,
         SUM(CASE WHEN L.DATA_PRODUCAO >= :DIA AND L.DATA_PRODUCAO < :DIA_FIM THEN COALESCE(L.QUANTIDADE, 0)
                  ELSE 0 END) AS PD,
         SUM(CASE WHEN COALESCE(C.NAO_DISPONIVEL_VENDA, 0) = 1 THEN 1 ELSE 0 END) AS QB,
         SUM(CASE WHEN COALESCE(C.NAO_DISPONIVEL_VENDA, 0) = 1 THEN COALESCE(L.QUANTIDADE, 0) ELSE 0 END) AS PB
  FROM NEXOR_PCP__LOTE_ENTRADA L
  JOIN NEXOR_MAT__ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = L.ID_ENDERECO_ALMOXARIFADO
  JOIN NEXOR_MAT__ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = EA.CODIGO_ALMOXARIFADO
  JOIN NEXOR_VEN__PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO
  LEFT JOIN NEXOR_MAT__CAMARA C ON C.ID_CAMARA = EA.ID_CAMARA
  WHERE COALESCE(L.EXPEDIDO, 0) = 0 AND COALESCE(L.CANCELADO, 0) = 0 AND COALESCE(L.DATA_PRODUCAO, :DIA) < :DIA_FIM
    AND PR.CODIGO_MATERIAL IS NOT NULL AND A.CODIGO_EMPRESA IS NOT NULL
  GROUP BY A.CODIGO_EMPRESA, A.CODIGO_ALMOXARIFADO, PR.CODIGO_MATERIAL, L.SEQUENCIAL_PRODUTO
), CHAVES AS (
  SELECT CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, SEQUENCIAL_PRODUTO FROM CAIXAS
  UNION
  SELECT CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, SEQUENCIAL_PRODUTO FROM NEXOR_MAT__SALDO
  WHERE DATA < :DIA_FIM
)
INSERT INTO NEXOR_MAT__SALDO (CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, SEQUENCIAL_PRODUTO, DATA,
  QUANTIDADE_ESTOQUE, PESO_ESTOQUE, QUANTIDADE_RESERVADA, PESO_RESERVADO, QUANTIDADE_BLOQUEADA, PESO_BLOQUEADO,
  QUANTIDADE_DIA, PESO_DIA, QUANTIDADE_PRODUCAO, PESO_PRODUCAO)
SELECT K.CODIGO_EMPRESA, K.CODIGO_ALMOXARIFADO, K.CODIGO_MATERIAL, K.SEQUENCIAL_PRODUTO, :DIA,
       COALESCE(X.QE, 0), ROUND(COALESCE(X.PE, 0), 3), 0, 0, COALESCE(X.QB, 0), ROUND(COALESCE(X.PB, 0), 3),
       COALESCE(X.QD, 0), ROUND(COALESCE(X.PD, 0), 3), 0, 0
FROM CHAVES K
LEFT JOIN CAIXAS X ON X.CODIGO_EMPRESA = K.CODIGO_EMPRESA AND X.CODIGO_ALMOXARIFADO = K.CODIGO_ALMOXARIFADO
 AND X.CODIGO_MATERIAL = K.CODIGO_MATERIAL AND X.SEQUENCIAL_PRODUTO = K.SEQUENCIAL_PRODUTO
WHERE TRUE
ON CONFLICT (CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, SEQUENCIAL_PRODUTO, DATA) DO UPDATE SET
  QUANTIDADE_ESTOQUE = excluded.QUANTIDADE_ESTOQUE, PESO_ESTOQUE = excluded.PESO_ESTOQUE,
  QUANTIDADE_BLOQUEADA = excluded.QUANTIDADE_BLOQUEADA, PESO_BLOQUEADO = excluded.PESO_BLOQUEADO,
  QUANTIDADE_DIA = excluded.QUANTIDADE_DIA, PESO_DIA = excluded.PESO_DIA)";

[[noreturn]] void raiseUnknownJob(const std::string& job) {
  throw db::Error::oracle(23421, "job number " + job + " is not a job in the job queue");
}

}  // namespace

void atualizaEstoqueAutomatico(db::Connection& connection, db::DateTime dia) {
  db::DateTime day = db::truncDate(dia);
  runSql(connection, kAtualizaSaldo, {{"DIA", day}, {"DIA_FIM", db::DateTime{day.days + 1}}});
}

void runJob(db::Connection& connection, std::int64_t job) {
  auto found = runSql(connection, "SELECT WHAT FROM DBA_JOBS WHERE JOB = :JOB", {{"JOB", static_cast<long long>(job)}});
  if (found.rows.empty()) raiseUnknownJob(std::to_string(job));
  // WHAT is the body of an anonymous block, as Oracle's job queue runs it.
  connection.execute("BEGIN " + found.rows[0][0].toText() + " END;");
  runSql(connection, "UPDATE DBA_JOBS SET LAST_DATE = ora_sysdate() WHERE JOB = :JOB",
         {{"JOB", static_cast<long long>(job)}});
  connection.commit();
}

void registerJobRoutines(db::RoutineRegistry& registry) {
  db::Routine run;
  run.name = "SYS.DBMS_IJOB.RUN";
  run.kind = db::RoutineKind::Procedure;
  db::RoutineParam job;
  job.name = "JOB";
  job.type = db::FieldType::Integer;
  db::RoutineParam force;  // BOOLEAN, which blocks pass as 1 or 0
  force.name = "FORCE";
  force.type = db::FieldType::Integer;
  force.hasDefault = true;
  force.defaultValue = db::Value(0);
  run.params = {job, force};
  run.procedure = [](db::CallContext& context, std::vector<db::Value>& args) {
    stock::requireWriteContext(context);
    if (args[0].isNull()) raiseUnknownJob("NULL");
    runJob(context.connection, args[0].toInteger());
  };
  registry.add(std::move(run));

  db::Routine atualiza;
  atualiza.name = std::string(kProcedureName);
  atualiza.kind = db::RoutineKind::Procedure;
  atualiza.procedure = [](db::CallContext& context, std::vector<db::Value>&) {
    stock::requireWriteContext(context);
    atualizaEstoqueAutomatico(context.connection, stock::today());
  };
  registry.add(std::move(atualiza));
}

}  // namespace nexor::database
