#include "platform/db/postgres/oracle_library.h"

#include <string>
#include <vector>

#include "platform/db/error.h"
#include "platform/db/postgres/postgres_connection.h"

namespace nexor::db::postgres {

namespace {

// Raised errors carry Oracle's code and text as their message (postgres_errors.h keeps them).
// Bodies write casts as CAST(x AS t): the statement text is read for :NAME markers.
// Functions that can raise are STABLE: the planner runs IMMUTABLE calls on constants while it
// plans, so CASE WHEN x = 0 THEN 0 ELSE 1 / 0 END would raise in the branch never taken.
const int kVersion = 6;

const std::vector<const char*>& libraryStatements() {
  static const std::vector<const char*> statements = {
      "CREATE SCHEMA IF NOT EXISTS nexor_oracle",

      // Text: NULL counts as '' in a concatenation, and an empty result is NULL.
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_concat(VARIADIC parts text[]) RETURNS text
         LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(array_to_string(parts, ''), '') $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_upper(v text) RETURNS text LANGUAGE sql IMMUTABLE
         AS $$ SELECT nullif(upper(v), '') $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_lower(v text) RETURNS text LANGUAGE sql IMMUTABLE
         AS $$ SELECT nullif(lower(v), '') $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_trim(v text) RETURNS text LANGUAGE sql IMMUTABLE
         AS $$ SELECT nullif(btrim(v, ' '), '') $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_ltrim(v text, chars text DEFAULT ' ') RETURNS text
         LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(ltrim(v, chars), '') $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_rtrim(v text, chars text DEFAULT ' ') RETURNS text
         LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(rtrim(v, chars), '') $$)",
      // REPLACE without a replacement removes the text; a NULL search leaves the value.
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_replace(v text, search text, replacement text DEFAULT NULL)
         RETURNS text LANGUAGE sql IMMUTABLE
         AS $$ SELECT nullif(CASE WHEN search IS NULL THEN v ELSE replace(v, search, coalesce(replacement, '')) END, '') $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_lpad(v text, width numeric, pad text DEFAULT ' ') RETURNS text
         LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(lpad(v, CAST(trunc(width) AS integer), pad), '') $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_rpad(v text, width numeric, pad text DEFAULT ' ') RETURNS text
         LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(rpad(v, CAST(trunc(width) AS integer), pad), '') $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_translate(v text, source text, target text) RETURNS text
         LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(translate(v, source, target), '') $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_length(v text) RETURNS numeric LANGUAGE sql IMMUTABLE
         AS $$ SELECT CAST(nullif(length(v), 0) AS numeric) $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_chr(n numeric) RETURNS text LANGUAGE plpgsql STABLE AS $$
         BEGIN
           IF n < 0 THEN RAISE EXCEPTION 'ORA-01428: argument ''%'' is out of range', n; END IF;
           RETURN chr(CAST(trunc(n) AS integer));
         END $$)",
      // SUBSTR counts from 1 (0 as 1), from the end when negative; no text for a length under 1.
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_substr(v text, start numeric, len numeric DEFAULT NULL)
         RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
         DECLARE
           s integer := CAST(trunc(start) AS integer);
           n integer := length(v);
         BEGIN
           IF v IS NULL OR start IS NULL THEN RETURN NULL; END IF;
           IF s = 0 THEN s := 1; END IF;
           IF s < 0 THEN s := n + s + 1; IF s < 1 THEN RETURN NULL; END IF; END IF;
           IF len IS NULL THEN RETURN nullif(substr(v, s), ''); END IF;
           IF len < 1 THEN RETURN NULL; END IF;
           RETURN nullif(substr(v, s, CAST(trunc(len) AS integer)), '');
         END $$)",
      // A start of 0 finds nothing (orafce's reads it as 1); an occurrence under 1 is an error.
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_instr(v text, search text, start numeric DEFAULT 1,
         occurrence numeric DEFAULT 1) RETURNS numeric LANGUAGE plpgsql STABLE AS $$
         BEGIN
           IF occurrence < 1 THEN RAISE EXCEPTION 'ORA-01428: argument ''%'' is out of range', occurrence; END IF;
           IF trunc(start) = 0 THEN RETURN CASE WHEN v IS NOT NULL AND search IS NOT NULL THEN 0 END; END IF;
           RETURN CAST(oracle.instr(v, search, CAST(trunc(start) AS integer), CAST(trunc(occurrence) AS integer)) AS numeric);
         END $$)",
      // LIKE without an escape character unless one is given (the server's default is the backslash).
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_like(v text, pattern text, esc text DEFAULT '') RETURNS boolean
         LANGUAGE sql IMMUTABLE AS $$ SELECT v LIKE pattern ESCAPE esc $$)",
      // UPPER(x) LIKE p: the pattern as written (a lower-case pattern matches nothing upper case).
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_like_upper(v text, pattern text, esc text DEFAULT '')
         RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT upper(v) LIKE pattern ESCAPE esc $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_like_folded(v text, pattern text, fold text, source text,
         target text, esc text DEFAULT '') RETURNS boolean LANGUAGE sql IMMUTABLE
         AS $$ SELECT nexor_oracle.ora_like(nexor_oracle.ora_translate(CASE fold WHEN 'L' THEN nexor_oracle.ora_lower(v)
         ELSE nexor_oracle.ora_upper(v) END, source, target), pattern, esc) $$)",

      // The session's NLS (nexor.nls.* settings, session_settings.h), Oracle's defaults of the system
      // when unset: ',' decimal, '.' group, DD/MM/YYYY HH24:MI:SS.
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_nls_decimal() RETURNS text LANGUAGE sql STABLE AS $$
         SELECT coalesce(nullif(substr(current_setting('nexor.nls.nls_numeric_characters', true), 1, 1), ''), ',') $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_nls_group() RETURNS text LANGUAGE sql STABLE AS $$
         SELECT coalesce(nullif(substr(current_setting('nexor.nls.nls_numeric_characters', true), 2, 1), ''), '.') $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_nls_date_format() RETURNS text LANGUAGE sql STABLE AS $$
         SELECT coalesce(nullif(current_setting('nexor.nls.nls_date_format', true), ''), 'DD/MM/YYYY HH24:MI:SS') $$)",
      // Numbers. Text becomes a number by the NLS decimal character; any other is ORA-01722.
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_num(v text) RETURNS numeric LANGUAGE plpgsql STABLE AS $$
         DECLARE
           t text := btrim(v, E' \t\r\n');
           d text := nexor_oracle.ora_nls_decimal();
           e text := regexp_replace(d, '([^0-9A-Za-z])', '\\\1', 'g');
         BEGIN
           IF t IS NULL OR t = '' THEN RETURN NULL; END IF;
           IF t !~ ('^[+-]? *([0-9]+' || e || '?[0-9]*|' || e || '[0-9]+)([eE][+-]?[0-9]+)?$') THEN
             RAISE EXCEPTION 'ORA-01722: invalid number';
           END IF;
           RETURN CAST(replace(replace(t, ' ', ''), d, '.') AS numeric);
         END $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_num(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
         AS $$ SELECT v $$)",
      // A number as TO_CHAR writes it without a format: 12, 12,5, ,5, -,5.
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_text(v numeric) RETURNS text LANGUAGE sql STABLE AS $$
         SELECT replace(regexp_replace(CAST(trim_scale(v) AS text), '^(-?)0\.', '\1.'), '.', nexor_oracle.ora_nls_decimal()) $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_text(v text) RETURNS text LANGUAGE sql IMMUTABLE
         AS $$ SELECT nullif(v, '') $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_add(VARIADIC terms numeric[]) RETURNS numeric
         LANGUAGE sql IMMUTABLE
         AS $$ SELECT CASE WHEN array_position(terms, NULL) IS NULL THEN (SELECT sum(t) FROM unnest(terms) t) END $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_mul(VARIADIC factors numeric[]) RETURNS numeric
         LANGUAGE plpgsql IMMUTABLE AS $$
         DECLARE p numeric := 1; f numeric;
         BEGIN
           FOREACH f IN ARRAY factors LOOP
             IF f IS NULL THEN RETURN NULL; END IF;
             p := p * f;
           END LOOP;
           RETURN p;
         END $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_div(a numeric, b numeric) RETURNS numeric
         LANGUAGE plpgsql STABLE AS $$
         BEGIN
           IF a IS NULL OR b IS NULL THEN RETURN NULL; END IF;  -- NULL / 0 is NULL, as in Oracle
           IF b = 0 THEN RAISE EXCEPTION 'ORA-01476: divisor is equal to zero'; END IF;
           RETURN trim_scale(a / b);
         END $$)",
      // Totals are exact on the server: nothing to round.
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_dec(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
         AS $$ SELECT v $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_round(v numeric, places numeric DEFAULT 0) RETURNS numeric
         LANGUAGE sql IMMUTABLE AS $$ SELECT trim_scale(round(v, CAST(trunc(places) AS integer))) $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_trunc(v numeric, places numeric DEFAULT 0) RETURNS numeric
         LANGUAGE sql IMMUTABLE AS $$ SELECT trim_scale(trunc(v, CAST(trunc(places) AS integer))) $$)",
      // MOD by zero is the dividend; the sign follows the dividend, as the server's.
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_mod(a numeric, b numeric) RETURNS numeric
         LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN b = 0 THEN a ELSE mod(a, b) END $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_power(a numeric, b numeric) RETURNS numeric
         LANGUAGE sql IMMUTABLE AS $$ SELECT trim_scale(power(a, b)) $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_floor(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
         AS $$ SELECT floor(v) $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_ceil(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
         AS $$ SELECT ceil(v) $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_sign(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
         AS $$ SELECT sign(v) $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_abs(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
         AS $$ SELECT abs(v) $$)",
      // GREATEST and LEAST are NULL when any argument is (the server's skip NULLs).
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_greatest(VARIADIC v anycompatiblearray) RETURNS anycompatible
         LANGUAGE sql IMMUTABLE
         AS $$ SELECT CASE WHEN array_position(v, NULL) IS NULL THEN (SELECT max(x) FROM unnest(v) x) END $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_least(VARIADIC v anycompatiblearray) RETURNS anycompatible
         LANGUAGE sql IMMUTABLE
         AS $$ SELECT CASE WHEN array_position(v, NULL) IS NULL THEN (SELECT min(x) FROM unnest(v) x) END $$)",
      // NVL evaluates both arguments, so a failing default fails (a PL/pgSQL body is never inlined).
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_nvl(v anycompatible, otherwise anycompatible)
         RETURNS anycompatible LANGUAGE plpgsql IMMUTABLE AS $$ BEGIN RETURN coalesce(v, otherwise); END $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_to_number(v text) RETURNS numeric LANGUAGE sql IMMUTABLE
         AS $$ SELECT nexor_oracle.ora_num(v) $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_to_number(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
         AS $$ SELECT v $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_to_char(v numeric) RETURNS text LANGUAGE sql IMMUTABLE
         AS $$ SELECT nexor_oracle.ora_text(v) $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_to_char(v text) RETURNS text LANGUAGE sql IMMUTABLE
         AS $$ SELECT nullif(v, '') $$)",
      // A number format: D and G are the NLS characters, which the server writes '.' and ','.
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_to_char(v numeric, format text) RETURNS text
         LANGUAGE sql STABLE AS $$
         SELECT nullif(CASE WHEN upper(format) ~ '[DG]'
                            THEN translate(to_char(v, format), '.,', nexor_oracle.ora_nls_decimal() || nexor_oracle.ora_nls_group())
                            ELSE to_char(v, format) END, '') $$)",

      // Dates: day numbers count from 1899-12-30, the time as a fraction of a day, whole seconds.
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_days(d timestamp) RETURNS numeric LANGUAGE sql IMMUTABLE
         AS $$ SELECT extract(epoch FROM d - timestamp '1899-12-30') / 86400 $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_days(n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
         AS $$ SELECT n $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_seconds(days numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
         AS $$ SELECT trim_scale(round(days * 86400) / 86400) $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_date_seconds(days numeric) RETURNS timestamp
         LANGUAGE sql IMMUTABLE
         AS $$ SELECT timestamp '1899-12-30' + make_interval(secs => CAST(round(days * 86400) AS double precision)) $$)",
      // SYSDATE: the time the statement began, to the second, the same for all of its rows; the
      // client's fixed clock (nexor.clock) while a test holds one.
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_sysdate() RETURNS timestamp LANGUAGE sql STABLE
         AS $$ SELECT coalesce(CAST(nullif(current_setting('nexor.clock', true), '') AS timestamp(0)),
                               date_trunc('second', CAST(statement_timestamp() AS timestamp))) $$)",
      // Package variables by their full Oracle name, as the session's settings nexor.var.<name>
      // ('' is NULL). A variable a body sets is listed in nexor.var_names, so that the client
      // reads it back after the call.
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_get_var(name text) RETURNS text LANGUAGE sql STABLE
         AS $$ SELECT nullif(current_setting('nexor.var.' || lower(name), true), '') $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_set_var(name text, value text) RETURNS void
         LANGUAGE plpgsql VOLATILE AS $$
         DECLARE
           setting text := 'nexor.var.' || lower(name);
           listed text := coalesce(current_setting('nexor.var_names', true), '');
         BEGIN
           PERFORM set_config(setting, coalesce(value, ''), false);
           IF NOT (setting = ANY (string_to_array(listed, ','))) THEN
             PERFORM set_config('nexor.var_names', CASE WHEN listed = '' THEN setting ELSE listed || ',' || setting END, false);
           END IF;
         END $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_user() RETURNS text LANGUAGE sql STABLE
         AS $$ SELECT coalesce(nullif(current_setting('nexor.user', true), ''), upper(session_user)) $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_uid() RETURNS numeric LANGUAGE sql STABLE
         AS $$ SELECT CAST(nullif(current_setting('nexor.uid', true), '') AS numeric) $$)",
      // Text as a date by NLS_DATE_FORMAT, DD/MM/YYYY HH24:MI:SS with any punctuation, the time optional.
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_date(v text) RETURNS timestamp LANGUAGE plpgsql STABLE AS $$
         DECLARE
           t text := btrim(v);
           p text[];
           y integer; m integer; d integer;
         BEGIN
           IF t IS NULL OR t = '' THEN RETURN NULL; END IF;
           p := regexp_match(t, '^([0-9]{1,2})[^0-9A-Za-z]([0-9]{1,2})[^0-9A-Za-z]([0-9]{1,4})(?:[^0-9A-Za-z]+([0-9]{1,2})(?:[^0-9A-Za-z]([0-9]{1,2})(?:[^0-9A-Za-z]([0-9]{1,2}))?)?)?$');
           IF p IS NULL THEN
             IF t ~ '^[0-9]{1,2}[^0-9A-Za-z][0-9]{1,2}[^0-9A-Za-z][0-9]{1,4}' THEN
               RAISE EXCEPTION 'ORA-01830: date format picture ends before converting entire input string';
             END IF;
             RAISE EXCEPTION 'ORA-01858: a non-numeric character was found where a numeric was expected';
           END IF;
           d := CAST(p[1] AS integer); m := CAST(p[2] AS integer); y := CAST(p[3] AS integer);
           IF m < 1 OR m > 12 THEN RAISE EXCEPTION 'ORA-01843: not a valid month'; END IF;
           IF d < 1 OR d > extract(day FROM make_date(y, m, 1) + interval '1 month - 1 day') THEN
             RAISE EXCEPTION 'ORA-01847: day of month must be between 1 and last day of month';
           END IF;
           RETURN make_timestamp(y, m, d, coalesce(CAST(p[4] AS integer), 0), coalesce(CAST(p[5] AS integer), 0),
                                 coalesce(CAST(p[6] AS integer), 0));
         END $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_date(v timestamp) RETURNS timestamp LANGUAGE sql STABLE
         AS $$ SELECT v $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_to_date(v text) RETURNS timestamp LANGUAGE sql IMMUTABLE
         AS $$ SELECT nexor_oracle.ora_date(v) $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_to_date(v text, format text) RETURNS timestamp
         LANGUAGE sql IMMUTABLE AS $$ SELECT CAST(to_timestamp(v, replace(upper(format), 'HH24', 'HH24')) AS timestamp) $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_to_char_date(d timestamp, format text DEFAULT NULL)
         RETURNS text LANGUAGE sql STABLE
         AS $$ SELECT nullif(to_char(d, coalesce(format, nexor_oracle.ora_nls_date_format())), '') $$)",
      // TRUNC and ROUND of a date: to the day unless a format names another unit.
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_date_unit(format text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
         SELECT CASE upper(coalesce(format, 'DD'))
                  WHEN 'DD' THEN 'day' WHEN 'DDD' THEN 'day' WHEN 'J' THEN 'day'
                  WHEN 'MM' THEN 'month' WHEN 'MON' THEN 'month' WHEN 'MONTH' THEN 'month'
                  WHEN 'YYYY' THEN 'year' WHEN 'YEAR' THEN 'year' WHEN 'YY' THEN 'year' WHEN 'Y' THEN 'year'
                  WHEN 'HH' THEN 'hour' WHEN 'HH24' THEN 'hour' WHEN 'MI' THEN 'minute'
                END $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_trunc_date(d timestamp, format text DEFAULT NULL)
         RETURNS timestamp LANGUAGE plpgsql STABLE AS $$
         DECLARE unit text := nexor_oracle.ora_date_unit(format);
         BEGIN
           IF unit IS NULL THEN RAISE EXCEPTION 'ORA-01898: too many precision specifiers'; END IF;
           RETURN date_trunc(unit, d);
         END $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_round_date(d timestamp, format text DEFAULT NULL)
         RETURNS timestamp LANGUAGE plpgsql STABLE AS $$
         DECLARE unit text := nexor_oracle.ora_date_unit(format);
         BEGIN
           IF unit IS NULL THEN RAISE EXCEPTION 'ORA-01898: too many precision specifiers'; END IF;
           IF unit = 'day' THEN RETURN date_trunc('day', d + interval '12 hours'); END IF;
           IF unit = 'hour' THEN RETURN date_trunc('hour', d + interval '30 minutes'); END IF;
           IF unit = 'minute' THEN RETURN date_trunc('minute', d + interval '30 seconds'); END IF;
           IF unit = 'month' THEN RETURN date_trunc('month', d + interval '16 days'); END IF;
           RETURN date_trunc('year', d + interval '6 months');
         END $$)",
      // ADD_MONTHS keeps the time; the last day of a month goes to the last day of the other.
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_last_day(d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE
         AS $$ SELECT date_trunc('month', d) + interval '1 month - 1 day' + (d - date_trunc('day', d)) $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_add_months(d timestamp, months numeric) RETURNS timestamp
         LANGUAGE sql IMMUTABLE AS $$
         SELECT CASE WHEN date_trunc('day', d) = date_trunc('day', nexor_oracle.ora_last_day(d))
                     THEN nexor_oracle.ora_last_day(d + make_interval(months => CAST(trunc(months) AS integer)))
                     ELSE d + make_interval(months => CAST(trunc(months) AS integer)) END $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_months_between(a timestamp, b timestamp) RETURNS numeric
         LANGUAGE sql IMMUTABLE AS $$
         SELECT CASE WHEN extract(day FROM a) = extract(day FROM b)
                       OR (date_trunc('day', a) = date_trunc('day', nexor_oracle.ora_last_day(a))
                           AND date_trunc('day', b) = date_trunc('day', nexor_oracle.ora_last_day(b)))
                     THEN CAST((extract(year FROM a) - extract(year FROM b)) * 12 + extract(month FROM a) - extract(month FROM b) AS numeric)
                     ELSE CAST((extract(year FROM a) - extract(year FROM b)) * 12 + extract(month FROM a) - extract(month FROM b) AS numeric)
                          + (nexor_oracle.ora_days(a) - floor(nexor_oracle.ora_days(a)) + extract(day FROM a)
                             - nexor_oracle.ora_days(b) + floor(nexor_oracle.ora_days(b)) - extract(day FROM b)) / 31
                END $$)",

      // Values stored into columns: NUMBER(p,s) rounds to its scale and refuses what exceeds
      // its precision; VARCHAR2 and CHAR refuse a text over their size; CHAR pads with blanks.
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_store_number(v numeric, prec integer, places integer, target text)
         RETURNS numeric LANGUAGE plpgsql STABLE AS $$
         DECLARE r numeric;
         BEGIN
           IF v IS NULL OR prec IS NULL OR prec <= 0 THEN RETURN v; END IF;
           r := round(v, coalesce(places, 0));
           IF abs(r) >= power(CAST(10 AS numeric), prec - coalesce(places, 0)) THEN
             RAISE EXCEPTION 'ORA-01438: value larger than specified precision allowed for this column';
           END IF;
           RETURN r;
         END $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_column_name(target text) RETURNS text LANGUAGE sql IMMUTABLE
         AS $$ SELECT '"' || array_to_string(string_to_array(target, '.'), '"."') || '"' $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_store_text(v text, size integer, target text) RETURNS text
         LANGUAGE plpgsql STABLE AS $$
         BEGIN
           IF size > 0 AND length(v) > size THEN
             RAISE EXCEPTION 'ORA-12899: value too large for column % (actual: %, maximum: %)',
               nexor_oracle.ora_column_name(target), length(v), size;
           END IF;
           RETURN nullif(v, '');
         END $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_store_char(v text, size integer, target text) RETURNS text
         LANGUAGE sql IMMUTABLE AS $$ SELECT rpad(nexor_oracle.ora_store_text(v, size, target), size) $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_store_date(d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE
         AS $$ SELECT date_trunc('second', d + interval '0.5 seconds') $$)",

      // NEXTVAL: one number per row however often the row names the sequence (the first
      // reference draws, the others take what it drew).
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_nextval(sequence_name text) RETURNS numeric LANGUAGE sql VOLATILE
         AS $$ SELECT CAST(nextval(CAST(lower(sequence_name) AS regclass)) AS numeric) $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_nextval(sequence_name text, reference integer, statement bigint)
         RETURNS numeric LANGUAGE sql VOLATILE AS $$
         SELECT CAST(CASE WHEN reference = 1 THEN nextval(CAST(lower(sequence_name) AS regclass))
                          ELSE currval(CAST(lower(sequence_name) AS regclass)) END AS numeric) $$)",
      // A scalar subquery of more than one row is ORA-01427 (the server's own words differ).
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_single_step(state anycompatiblearray, v anycompatible)
         RETURNS anycompatiblearray LANGUAGE plpgsql IMMUTABLE AS $$
         BEGIN
           IF cardinality(state) > 0 THEN
             RAISE EXCEPTION 'ORA-01427: single-row subquery returns more than one row';
           END IF;
           RETURN array_append(state, v);
         END $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_single_final(state anycompatiblearray) RETURNS anycompatible
         LANGUAGE sql IMMUTABLE AS $$ SELECT state[1] $$)",
      R"(DO $$ BEGIN
           CREATE AGGREGATE nexor_oracle.ora_single(anycompatible) (SFUNC = nexor_oracle.ora_single_step,
             STYPE = anycompatiblearray, FINALFUNC = nexor_oracle.ora_single_final, INITCOND = '{}');
         EXCEPTION WHEN duplicate_function THEN NULL;
         END $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_sys_context(namespace text, parameter text) RETURNS text
         LANGUAGE sql STABLE AS $$
         SELECT CASE WHEN upper(namespace) <> 'USERENV' THEN NULL
                     WHEN upper(parameter) IN ('SESSION_USER', 'CURRENT_USER', 'CURRENT_SCHEMA') THEN nexor_oracle.ora_user()
                     WHEN upper(parameter) = 'OS_USER' THEN nullif(current_setting('nexor.os_user', true), '')
                     WHEN upper(parameter) IN ('HOST', 'TERMINAL') THEN nullif(current_setting('nexor.client_host', true), '')
                     WHEN upper(parameter) = 'SERVER_HOST' THEN nullif(coalesce(host(inet_server_addr()), 'localhost'), '')
                     WHEN upper(parameter) = 'DB_NAME' THEN upper(current_database())
                END $$)",
  };
  return statements;
}

bool libraryIsCurrent(PostgresConnection& connection) {
  const Result current = connection.executeNative(
      "SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
      "WHERE n.nspname = 'nexor_oracle' AND p.proname = 'ora_library_version' AND "
      "pg_get_functiondef(p.oid) LIKE :V",
      {{"V", Value("%SELECT " + std::to_string(kVersion) + " %")}});
  return current.rows.at(0).at(0).toInteger() > 0;
}

}  // namespace

void installOracleLibrary(PostgresConnection& connection) {
  if (libraryIsCurrent(connection)) return;
  const bool own = !connection.inTransaction();
  if (own) connection.startTransaction();
  try {
    // One session at a time; the others find it done.
    connection.executeNative("SELECT pg_advisory_xact_lock(4242001)");
    // INSTR is orafce's (its answers are Oracle's), and DUAL.
    try {
      connection.executeNative("CREATE EXTENSION IF NOT EXISTS orafce");
    } catch (const Error& e) {
      throw Error(e.code(), "The server's database lacks the orafce extension and it could not be created (" +
                                e.message() + "): the Oracle function library needs it.");
    }
    if (!libraryIsCurrent(connection)) {
      for (const char* statement : libraryStatements()) connection.executeNative(statement);
      connection.executeNative(
          "CREATE OR REPLACE FUNCTION nexor_oracle.ora_library_version() RETURNS integer "
          "LANGUAGE sql IMMUTABLE AS $$ SELECT " +
          std::to_string(kVersion) + " $$");
    }
    if (own) connection.commit();
  } catch (...) {
    if (own) connection.rollback();
    throw;
  }
}

}  // namespace nexor::db::postgres
