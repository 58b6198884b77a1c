-- Dictionary and support objects of the stand-in database (schema SYS), created before the schemas.
-- DUAL and SYS__SEQUENCES are the engine's own; the schemas below insert their sequences there.

-- The schema changes applied to this database, one row per version.
CREATE TABLE SYS__SCHEMA_VERSION (
  VERSION NUMBER(10) NOT NULL,
  DESCRICAO VARCHAR2(100),
  DATA_APLICACAO DATE DEFAULT (ora_sysdate()),
  CONSTRAINT PK_SCHEMA_VERSION PRIMARY KEY (VERSION)
);

-- Public synonym DBA_JOBS: the database jobs, run by SYS.DBMS_IJOB.RUN.
CREATE TABLE DBA_JOBS (
  JOB NUMBER NOT NULL,
  WHAT VARCHAR2(4000) NOT NULL,
  LAST_DATE DATE,
  NEXT_DATE DATE,
  BROKEN VARCHAR2(1) DEFAULT 'N' NOT NULL,
  "INTERVAL" VARCHAR2(200),
  CONSTRAINT PK_DBA_JOBS PRIMARY KEY (JOB)
);
