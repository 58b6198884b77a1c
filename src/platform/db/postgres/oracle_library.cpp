/*
 * Builds the SQL library that lets translated statements keep Oracle's semantics on a PostgreSQL
 * server. Its functions live in the nexor_oracle schema: empty text is NULL, numbers keep NUMBER's
 * range and the session's NLS characters, dates follow Oracle's models, and failures raise
 * ORA-coded errors. buildLibraryStatements assembles the CREATE statements once, ordered so that
 * each SQL-language body finds its callees already created. oracleLibraryText joins them into a
 * script, and installOracleLibrary runs them in a transaction under an advisory lock. A marker
 * function returning kVersion runs after all of them, and libraryIsCurrent checks for it before
 * and after the lock.
 */
#include "platform/db/postgres/oracle_library.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/db/error.h"
#include "platform/db/postgres/postgres_connection.h"

namespace nexor::db::postgres {

namespace {

// Raised errors carry Oracle's code and text as their message (postgres_errors.h keeps them).
// Bodies write casts as CAST(x AS t): the statement text is read for :NAME markers.
// Functions that can raise, or call one that can, are STABLE: the planner runs IMMUTABLE calls on
// constants while it plans, so CASE WHEN x = 0 THEN 0 ELSE 1 / 0 END would raise in the branch
// never taken, and a value too long for its column before the row's NEXTVAL was drawn.
const int kVersion = 13;

// GREATEST and LEAST are NULL when any argument is (the server's skip NULLs), and compare in the
// first argument's type: after a text, numbers compare as the text TO_CHAR gives them. One
// overload per type, no polymorphic one: with it, '2' next to 10 would be read as a number.
void appendExtremumFunctions(std::vector<std::string>& statements) {
  // Removes a variadic polymorphic overload with this exact signature, if one exists. CREATE OR
  // REPLACE only replaces a function of the same signature, so it would leave such an overload in
  // place beside the typed ones the loop below creates. IF EXISTS makes the DROP do nothing on a
  // schema that never had it. Both DROPs are pushed before any CREATE, so they run first.
  statements.emplace_back("DROP FUNCTION IF EXISTS nexor_oracle.ora_greatest(VARIADIC anycompatiblearray)");
  // Same removal for the least side, so ora_least resolves only among the four typed overloads the
  // loop creates.
  statements.emplace_back("DROP FUNCTION IF EXISTS nexor_oracle.ora_least(VARIADIC anycompatiblearray)");
  // One typed signature for both ora_greatest and ora_least. Each entry becomes two CREATE
  // statements, one per function. This keeps the argument types, the result type and the
  // per-element expression in step across the pair.
  struct Overload {
    // Type of the first argument and of the result. The first argument's type is what decides how
    // the whole list compares.
    const char* first;
    // Declaration of the VARIADIC tail. Where it carries DEFAULT '{}', a call may pass only the
    // first argument; the tail is then an empty array, and the aggregate sees just v.
    const char* others;
    // Expression each tail element x enters the comparison as. It is the element itself, or its
    // text form when numbers follow a text.
    const char* other;
  };
  // The numeric, text and timestamp overloads compare values of their own type. The fourth takes a
  // text first and numbers after, and turns each number into its TO_CHAR text with ora_text before
  // comparing. For a text value '2' and the number 10, it compares '2' with '10' character by
  // character, so greatest gives '2'. The fourth has no DEFAULT, so a single text argument matches
  // only the plain text overload, and the two text overloads never compete for the same call.
  const Overload overloads[] = {{"numeric", "numeric[] DEFAULT '{}'", "x"},
                                {"text", "text[] DEFAULT '{}'", "x"},
                                {"timestamp", "timestamp[] DEFAULT '{}'", "x"},
                                {"text", "numeric[]", "nexor_oracle.ora_text(x)"}};
  // Pairs each function suffix with the aggregate applied over v and the tail: greatest takes max
  // and least takes min. This is why one body template serves both functions.
  const std::pair<const char*, const char*> functions[] = {{"greatest", "max"}, {"least", "min"}};
  // Outer loop over the two functions. Together with the inner loop it emits 2 × 4 = 8 CREATE
  // statements, after the two DROPs.
  for (const auto& [name, aggregate] : functions) {
    // Inner loop over the overloads. Every function gets all four signatures, in the table's
    // order.
    for (const Overload& o : overloads) {
      // For greatest over numeric the body reads SELECT CASE WHEN v IS NOT NULL AND
      // array_position(others, NULL) IS NULL THEN (SELECT max(x) FROM (SELECT v AS x UNION ALL
      // SELECT x FROM unnest(others) x) a) END. array_position finds a NULL element, and a CASE
      // with no ELSE is NULL. So ora_greatest(3, NULL, 5) is NULL and ora_greatest(3, 7, 5) is 7.
      // All eight are STABLE, since the text-and-numbers form calls ora_text, which reads session
      // settings.
      statements.push_back(std::string("CREATE OR REPLACE FUNCTION nexor_oracle.ora_") + name + "(v " + o.first +
                           ", VARIADIC others " + o.others + ") RETURNS " + o.first +
                           "\n         LANGUAGE sql STABLE AS $$ SELECT CASE WHEN v IS NOT NULL AND "
                           "array_position(others, NULL) IS NULL\n         THEN (SELECT " +
                           aggregate + "(x) FROM (SELECT v AS x UNION ALL SELECT " + o.other +
                           " FROM unnest(others) x) a) END $$");
    }
  }
}

// Returns every library statement in execution order, without the version marker. The order
// matters: with the server's default body checking, a LANGUAGE sql function is validated at
// creation, so any function its body calls must already exist. PL/pgSQL bodies resolve their calls
// only when run. Examples are ora_like after ora_like_escape, ora_to_number after ora_num, and the
// extremum functions after ora_text.
std::vector<std::string> buildLibraryStatements() {
  // The schema comes first, since every later name is qualified with nexor_oracle. Then come text,
  // NLS, number and arithmetic functions. Most text results pass through nullif(..., ''), so an
  // empty result becomes NULL. Traces: ora_substr('abc', -2) sets s = 3 - 2 + 1 = 2 and returns
  // 'bc'. ora_num('1,5') with ',' as the NLS decimal gives 1.5. ora_text(0.5) gives ',5'.
  // ora_mul(1e100, 1e30) raises ORA-01426 through ora_number_range.
  std::vector<std::string> all = {
      "CREATE SCHEMA IF NOT EXISTS nexor_oracle",

      // Text: NULL counts as '' in a concatenation, and an empty result is NULL.
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_concat(VARIADIC parts text[]) RETURNS text
         LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(array_to_string(parts, ''), '') $$)",
      // Two or three parts, the usual case, in a body the planner writes into the statement (the
      // list form's array_to_string keeps it a call per row); the server prefers these.
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_concat(a text, b text) RETURNS text
         LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(coalesce(a, '') || coalesce(b, ''), '') $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_concat(a text, b text, c text) RETURNS text
         LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(coalesce(a, '') || coalesce(b, '') || coalesce(c, ''), '') $$)",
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
      // The escape character of a LIKE, checked as Oracle checks it: one character (ORA-01425),
      // and in the pattern followed only by '%', '_' or itself (ORA-01424). '' is no escape (the
      // printer writes Oracle's '' as NULL, so only the default passes it).
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_like_escape(pattern text, esc text) RETURNS text
         LANGUAGE plpgsql STABLE AS $$
         DECLARE i integer := 1;
         BEGIN
           IF esc IS NULL OR esc = '' THEN RETURN esc; END IF;
           IF length(esc) <> 1 THEN
             RAISE EXCEPTION 'ORA-01425: escape character must be character string of length 1';
           END IF;
           WHILE i <= length(pattern) LOOP
             IF substr(pattern, i, 1) = esc THEN
               IF i = length(pattern) OR substr(pattern, i + 1, 1) NOT IN ('%', '_', esc) THEN
                 RAISE EXCEPTION 'ORA-01424: missing or illegal character following the escape character';
               END IF;
               i := i + 1;
             END IF;
             i := i + 1;
           END LOOP;
           RETURN esc;
         END $$)",
      // LIKE without an escape character unless one is given (the server's default is the backslash).
      // STABLE, as the escape check is, so that the planner still inlines them; without an escape the
      // check folds away.
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_like(v text, pattern text, esc text DEFAULT '') RETURNS boolean
         LANGUAGE sql STABLE AS $$ SELECT v LIKE pattern ESCAPE CASE WHEN esc = '' THEN ''
         ELSE nexor_oracle.ora_like_escape(pattern, esc) END $$)",
      // UPPER(x) LIKE p: the pattern as written (a lower-case pattern matches nothing upper case).
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_like_upper(v text, pattern text, esc text DEFAULT '')
         RETURNS boolean LANGUAGE sql STABLE AS $$ SELECT upper(v) LIKE pattern ESCAPE CASE WHEN esc = '' THEN ''
         ELSE nexor_oracle.ora_like_escape(pattern, esc) END $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_like_folded(v text, pattern text, fold text, source text,
         target text, esc text DEFAULT '') RETURNS boolean LANGUAGE sql STABLE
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
      // NUMBER holds less than 1E+126 (ORA-01426) and nothing under 1E-130 but zero, though the
      // server's numeric would hold more.
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_number_range(v numeric) RETURNS numeric LANGUAGE plpgsql STABLE AS $$
         BEGIN
           IF abs(v) >= CAST(1e126 AS numeric) THEN RAISE EXCEPTION 'ORA-01426: numeric overflow'; END IF;
           IF abs(v) < CAST(1e-130 AS numeric) THEN RETURN 0; END IF;
           RETURN v;
         END $$)",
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
           RETURN nexor_oracle.ora_number_range(CAST(replace(replace(t, ' ', ''), d, '.') AS numeric));
         END $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_num(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
         AS $$ SELECT v $$)",
      // A number as TO_CHAR writes it without a format: 12, 12,5, ,5, -,5; within 40 characters,
      // the fraction rounded to fit, and beyond that in scientific notation (1E+50, -2,5E-50).
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_text(v numeric) RETURNS text LANGUAGE plpgsql STABLE AS $$
         DECLARE
           d text := nexor_oracle.ora_nls_decimal();
           t text;
           a numeric := abs(v);
           whole integer;
           e integer;
           room integer;
           m numeric;
         BEGIN
           IF v IS NULL THEN RETURN NULL; END IF;
           IF v = 0 THEN RETURN '0'; END IF;
           t := regexp_replace(CAST(trim_scale(v) AS text), '^(-?)0\.', '\1.');
           IF length(t) <= 40 THEN RETURN replace(t, '.', d); END IF;
           whole := length(CAST(trunc(a) AS text));
           IF a >= 1 AND whole + CAST(v < 0 AS integer) < 40 THEN
             t := CAST(trim_scale(round(v, 39 - whole - CAST(v < 0 AS integer))) AS text);
             RETURN replace(t, '.', d);
           END IF;
           IF a >= 1 THEN e := whole - 1;
           ELSE e := -(length(substring(CAST(a AS text) FROM '^0\.(0*)')) + 1);
           END IF;
           -- Digits after the point: 40 less the sign, the first digit, the point and E+nn.
           room := 40 - CAST(v < 0 AS integer) - 2 - (2 + greatest(2, length(CAST(abs(e) AS text))));
           t := ltrim(replace(CAST(trim_scale(a) AS text), '.', ''), '0');
           m := round(CAST(substr(t, 1, 1) || '.' || substr(t, 2) || '0' AS numeric), room);
           IF m >= 10 THEN m := round(m / 10, room); e := e + 1; END IF;
           RETURN CASE WHEN v < 0 THEN '-' ELSE '' END || replace(CAST(trim_scale(m) AS text), '.', d)
                  || CASE WHEN e < 0 THEN 'E-' ELSE 'E+' END || lpad(CAST(abs(e) AS text), 2, '0');
         END $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_text(v text) RETURNS text LANGUAGE sql IMMUTABLE
         AS $$ SELECT nullif(v, '') $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_add(VARIADIC terms numeric[]) RETURNS numeric
         LANGUAGE sql IMMUTABLE
         AS $$ SELECT CASE WHEN array_position(terms, NULL) IS NULL THEN (SELECT sum(t) FROM unnest(terms) t) END $$)",
      // Two to four terms, the usual case, in a body the planner writes into the statement instead
      // of calling a function per row; the server prefers these to the list form.
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_add(a numeric, b numeric) RETURNS numeric
         LANGUAGE sql IMMUTABLE AS $$ SELECT a + b $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_add(a numeric, b numeric, c numeric) RETURNS numeric
         LANGUAGE sql IMMUTABLE AS $$ SELECT a + b + c $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_add(a numeric, b numeric, c numeric, d numeric) RETURNS numeric
         LANGUAGE sql IMMUTABLE AS $$ SELECT a + b + c + d $$)",
      // Each argument named once, so that the planner writes the body in whatever the arguments are.
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_mul(a numeric, b numeric) RETURNS numeric
         LANGUAGE sql STABLE AS $$ SELECT nexor_oracle.ora_number_range(a * b) $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_mul(a numeric, b numeric, c numeric) RETURNS numeric
         LANGUAGE sql STABLE AS $$ SELECT nexor_oracle.ora_number_range(a * b * c) $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_mul(VARIADIC factors numeric[]) RETURNS numeric
         LANGUAGE plpgsql IMMUTABLE AS $$
         DECLARE p numeric := 1; f numeric;
         BEGIN
           FOREACH f IN ARRAY factors LOOP
             IF f IS NULL THEN RETURN NULL; END IF;
             p := p * f;
           END LOOP;
           RETURN nexor_oracle.ora_number_range(p);
         END $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_div(a numeric, b numeric) RETURNS numeric
         LANGUAGE plpgsql STABLE AS $$
         BEGIN
           IF a IS NULL OR b IS NULL THEN RETURN NULL; END IF;  -- NULL / 0 is NULL, as in Oracle
           IF b = 0 THEN RAISE EXCEPTION 'ORA-01476: divisor is equal to zero'; END IF;
           RETURN nexor_oracle.ora_number_range(trim_scale(a / b));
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
      // A negative base to a fractional power has no real value (ORA-01428); NUMBER holds less than
      // 1E+126 (ORA-01426), though the server's numeric would hold more.
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_power(a numeric, b numeric) RETURNS numeric
         LANGUAGE plpgsql STABLE AS $$
         DECLARE r numeric;
         BEGIN
           IF a IS NULL OR b IS NULL THEN RETURN NULL; END IF;
           IF a < 0 AND b <> trunc(b) THEN
             RAISE EXCEPTION 'ORA-01428: argument ''%'' is out of range', nexor_oracle.ora_text(a);
           END IF;
           IF abs(a) > 1 AND b * log(abs(a)) >= 126 THEN RAISE EXCEPTION 'ORA-01426: numeric overflow'; END IF;
           r := trim_scale(power(a, b));
           IF abs(r) >= CAST(1e126 AS numeric) THEN RAISE EXCEPTION 'ORA-01426: numeric overflow'; END IF;
           RETURN r;
         END $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_floor(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
         AS $$ SELECT floor(v) $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_ceil(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
         AS $$ SELECT ceil(v) $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_sign(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
         AS $$ SELECT sign(v) $$)",
      R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_abs(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
         AS $$ SELECT abs(v) $$)",
  };
  // Appends the two DROPs and eight extremum functions here, not earlier. Their text-and-numbers
  // body calls ora_text, which is created in the list above; a LANGUAGE sql body naming it before
  // it exists would fail at creation.
  appendExtremumFunctions(all);
  // The second batch covers conversions, number and date format models, date arithmetic,
  // stored-value checks, sequences, the single-row aggregate and context lookups. Again each SQL
  // body's callees precede it; for example, ora_date comes after ora_parse_date, which comes after
  // ora_parse_date_by_model. Trace for ora_to_char_by_model(1234.5, '9G990D00') with ',' decimal
  // and '.' group: four integer digits, two fraction digits, body '1.234,50', and a blank sign
  // slot, giving ' 1.234,50'. With 12345 and '999' the integer part is too wide, so it returns
  // '####'.
  all.insert(
      all.end(),
      {
          // NVL evaluates both arguments, so a failing default fails (a PL/pgSQL body is never inlined).
          R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_nvl(v anycompatible, otherwise anycompatible)
         RETURNS anycompatible LANGUAGE plpgsql IMMUTABLE AS $$ BEGIN RETURN coalesce(v, otherwise); END $$)",
          R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_to_number(v text) RETURNS numeric LANGUAGE sql STABLE
         AS $$ SELECT nexor_oracle.ora_num(v) $$)",
          R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_to_number(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
         AS $$ SELECT v $$)",
          R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_to_char(v numeric) RETURNS text LANGUAGE sql STABLE
         AS $$ SELECT nexor_oracle.ora_text(v) $$)",
          R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_to_char(v text) RETURNS text LANGUAGE sql IMMUTABLE
         AS $$ SELECT nullif(v, '') $$)",
          // A number format model as Oracle reads it: 9 0 D G . , L $ S MI and FM; anything else is
          // ORA-01481. D, G and L are the session's NLS characters and currency; a value with more
          // integer digits than the model has is a row of '#', one more than the model is wide.
          R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_to_char_by_model(v numeric, format text) RETURNS text
         LANGUAGE plpgsql STABLE AS $$
         DECLARE
           f text := upper(format);
           n integer := length(format);
           i integer := 1;
           c text;
           kinds text[] := '{}';
           symbols text[] := '{}';
           fill boolean := false;
           lead_sign boolean := false;
           trail_sign boolean := false;
           trail_minus boolean := false;
           after_decimal boolean := false;
           width integer;
           int_digits integer := 0;
           frac_digits integer := 0;
           int_text text;
           frac_text text;
           negative boolean;
           frac_keep integer;
           frac_kinds text[] := '{}';
           first_shown integer;
           position integer := 0;
           frac_position integer := 0;
           digits text;
           blanks integer := 0;
           started boolean := false;
           in_fraction boolean := false;
           body text := '';
           result text;
           k integer;
         BEGIN
           IF v IS NULL OR format IS NULL OR format = '' THEN RETURN NULL; END IF;
           IF n >= 2 AND substr(f, 1, 2) = 'FM' THEN fill := true; i := 3; END IF;
           width := n - i + 1;
           WHILE i <= n LOOP
             c := substr(f, i, 1);
             IF c IN ('9', '0') THEN
               kinds := kinds || c; symbols := symbols || CAST('' AS text);
               IF after_decimal THEN frac_digits := frac_digits + 1; ELSE int_digits := int_digits + 1; END IF;
             ELSIF c IN ('D', '.') THEN
               IF after_decimal THEN RAISE EXCEPTION 'ORA-01481: invalid number format model'; END IF;
               after_decimal := true;
               kinds := kinds || CAST('D' AS text);
               symbols := symbols || CASE c WHEN 'D' THEN nexor_oracle.ora_nls_decimal() ELSE '.' END;
             ELSIF c IN ('G', ',') THEN
               IF after_decimal THEN RAISE EXCEPTION 'ORA-01481: invalid number format model'; END IF;
               kinds := kinds || CAST('G' AS text);
               symbols := symbols || CASE c WHEN 'G' THEN nexor_oracle.ora_nls_group() ELSE ',' END;
             ELSIF c IN ('L', '$') THEN
               kinds := kinds || c; symbols := symbols || CAST('' AS text);
             ELSIF c = 'S' THEN
               IF cardinality(kinds) = 0 AND NOT lead_sign THEN lead_sign := true;
               ELSIF i = n AND NOT lead_sign THEN trail_sign := true;
               ELSE RAISE EXCEPTION 'ORA-01481: invalid number format model';
               END IF;
             ELSIF c = 'M' THEN
               IF i + 1 <> n OR substr(f, i + 1, 1) <> 'I' OR lead_sign THEN
                 RAISE EXCEPTION 'ORA-01481: invalid number format model';
               END IF;
               trail_minus := true;
               i := i + 1;
             ELSE
               RAISE EXCEPTION 'ORA-01481: invalid number format model';
             END IF;
             i := i + 1;
           END LOOP;

           int_text := CAST(round(abs(v), frac_digits) AS text);
           frac_text := split_part(int_text, '.', 2);
           int_text := split_part(int_text, '.', 1);
           IF int_text = '0' THEN int_text := ''; END IF;
           negative := v < 0 AND (int_text <> '' OR frac_text ~ '[1-9]');
           IF length(int_text) > int_digits THEN RETURN repeat('#', width + 1); END IF;

           -- FM drops trailing zeros that fall on '9' positions of the fraction.
           frac_keep := frac_digits;
           IF fill THEN
             after_decimal := false;
             FOR k IN 1 .. cardinality(kinds) LOOP
               IF kinds[k] = 'D' THEN after_decimal := true;
               ELSIF after_decimal AND kinds[k] IN ('9', '0') THEN frac_kinds := frac_kinds || kinds[k];
               END IF;
             END LOOP;
             WHILE frac_keep > 0 AND frac_kinds[frac_keep] = '9' AND substr(frac_text, frac_keep, 1) = '0' LOOP
               frac_keep := frac_keep - 1;
             END LOOP;
           END IF;

           -- Integer positions print from the first that holds a digit of the value or from the
           -- first '0' of the model; a zero value with no fraction shown still prints one 0.
           first_shown := int_digits - length(int_text);
           FOR k IN 1 .. cardinality(kinds) LOOP
             EXIT WHEN kinds[k] = 'D';
             IF kinds[k] IN ('9', '0') THEN
               IF kinds[k] = '0' THEN first_shown := least(first_shown, position); END IF;
               position := position + 1;
             END IF;
           END LOOP;
           IF int_text = '' AND frac_keep = 0 AND int_digits > 0 THEN first_shown := least(first_shown, int_digits - 1); END IF;
           digits := repeat('0', int_digits - length(int_text)) || int_text;

           position := 0;
           FOR k IN 1 .. cardinality(kinds) LOOP
             IF kinds[k] IN ('9', '0') THEN
               IF in_fraction THEN
                 IF frac_position < frac_keep THEN body := body || substr(frac_text, frac_position + 1, 1); END IF;
                 frac_position := frac_position + 1;
               ELSE
                 IF position >= first_shown THEN started := true; body := body || substr(digits, position + 1, 1);
                 ELSE blanks := blanks + 1;
                 END IF;
                 position := position + 1;
               END IF;
             ELSIF kinds[k] = 'G' THEN
               IF started THEN body := body || symbols[k]; ELSE blanks := blanks + 1; END IF;
             ELSIF kinds[k] = 'D' THEN
               in_fraction := true; started := true; body := body || symbols[k];
             ELSIF kinds[k] = 'L' THEN
               -- A symbol is no digit: a group separator right after it still waits for one.
               body := body || coalesce(nullif(current_setting('nexor.nls.nls_currency', true), ''), 'R$');
             ELSE
               body := body || '$';
             END IF;
           END LOOP;

           result := CASE WHEN fill THEN '' ELSE repeat(' ', blanks) END;
           IF lead_sign THEN result := result || CASE WHEN negative THEN '-' ELSE '+' END;
           ELSIF NOT trail_sign AND NOT trail_minus THEN
             IF negative THEN result := result || '-'; ELSIF NOT fill THEN result := result || ' '; END IF;
           END IF;
           result := result || body;
           IF trail_sign THEN result := result || CASE WHEN negative THEN '-' ELSE '+' END; END IF;
           IF trail_minus THEN
             IF negative THEN result := result || '-'; ELSIF NOT fill THEN result := result || ' '; END IF;
           END IF;
           RETURN nullif(result, '');
         END $$)",
          // Digits, group and decimal characters (with FM or not), the screens' masks, the server writes
          // as Oracle does while the value fits; the rest goes through the model's elements.
          R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_to_char(v numeric, format text) RETURNS text
         LANGUAGE plpgsql STABLE AS $$
         DECLARE f text := upper(format); t text;
         BEGIN
           IF v IS NOT NULL AND f ~ '^(FM)?[90][90G]*(D[90]+)?$' THEN
             t := to_char(v, replace(replace(f, 'G', ','), 'D', '.'));
             IF position('#' IN t) = 0 THEN
               RETURN translate(t, ',.', nexor_oracle.ora_nls_group() || nexor_oracle.ora_nls_decimal());
             END IF;
           END IF;
           RETURN nexor_oracle.ora_to_char_by_model(v, format);
         END $$)",

          // Dates: day numbers count from 1899-12-30, the time as a fraction of a day, whole seconds.
          R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_days(d timestamp) RETURNS numeric LANGUAGE sql IMMUTABLE
         AS $$ SELECT extract(epoch FROM d - timestamp '1899-12-30') / 86400 $$)",
          R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_days(n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
         AS $$ SELECT n $$)",
          R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_seconds(days numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
         AS $$ SELECT trim_scale(round(days * 86400) / 86400) $$)",
          // A date holds the years 1 to 9999 (day -693593 is 01/01/0001), as Oracle's DATE.
          R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_year_out_of_range() RETURNS timestamp LANGUAGE plpgsql STABLE AS $$
         BEGIN RAISE EXCEPTION 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0'; END $$)",
          R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_date_seconds(days numeric) RETURNS timestamp
         LANGUAGE sql STABLE AS $$
         SELECT CASE WHEN days >= -693593 AND days < 2958466
                     THEN timestamp '1899-12-30' + make_interval(secs => CAST(round(days * 86400) AS double precision))
                     WHEN days IS NOT NULL THEN nexor_oracle.ora_year_out_of_range() END $$)",
          // SYSDATE: the time the statement began, to the second, the same for all of its rows; the
          // client's fixed clock (nexor.clock) while a test holds one.
          R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_sysdate() RETURNS timestamp LANGUAGE sql STABLE
         AS $$ SELECT coalesce(CAST(nullif(current_setting('nexor.clock', true), '') AS timestamp(0)),
                               date_trunc('second', CAST(statement_timestamp() AS timestamp))) $$)",
          // A body that writes calls this first: called from SQL it may not (the client publishes
          // nexor.from_query before each statement), as Oracle refuses DML inside a query.
          R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_require_write() RETURNS void LANGUAGE plpgsql STABLE AS $$
         BEGIN
           IF current_setting('nexor.from_query', true) = '1' THEN
             RAISE EXCEPTION 'ORA-14551: cannot perform a DML operation inside a query';
           END IF;
         END $$)",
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
          // Text as a date by a model, as Oracle reads one: a punctuation character of the model skips
          // any run of punctuation, a number may be shorter than its element, the text may end early
          // (the rest is midnight, day 1, this month and year), and each element has Oracle's error.
          R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_parse_date_by_model(v text, model text) RETURNS timestamp
         LANGUAGE plpgsql STABLE AS $$
         DECLARE
           spellings text[] := ARRAY['SSSSS', 'YYYY', 'RRRR', 'HH24', 'HH12', 'A.M.', 'P.M.', 'DDD', 'YYY', 'YY',
                                     'RR', 'MM', 'DD', 'HH', 'MI', 'SS', 'AM', 'PM', 'FM', 'FX', 'Y', 'Q', 'J'];
           elements text[] := '{}';
           literals text[] := '{}';
           i integer := 1;
           k integer;
           quote_end integer;
           spelling text;
           found boolean;
           el text;
           now_year integer := CAST(extract(year FROM nexor_oracle.ora_sysdate()) AS integer);
           now_month integer := CAST(extract(month FROM nexor_oracle.ora_sysdate()) AS integer);
           pos integer := 1;
           len integer := length(v);
           widest integer;
           digits text;
           val bigint;
           word text;
           century integer;
           v_year integer; v_month integer; v_day integer; v_year_day integer; v_julian bigint;
           v_hour24 integer; v_hour12 integer; v_minute integer; v_second integer; v_second_of_day integer;
           v_hour integer;
           pm boolean := false;
           ended boolean := false;
           day_part timestamp;
         BEGIN
           IF v IS NULL OR model IS NULL OR btrim(v, ' ') = '' OR model = '' THEN RETURN NULL; END IF;
           WHILE i <= length(model) LOOP
             IF substr(model, i, 1) = '"' THEN
               quote_end := strpos(substr(model, i + 1), '"');
               IF quote_end = 0 THEN RAISE EXCEPTION 'ORA-01821: date format not recognized'; END IF;
               elements := elements || CAST('literal' AS text);
               literals := literals || substr(model, i + 1, quote_end - 1);
               i := i + quote_end + 1;
               CONTINUE;
             END IF;
             IF substr(model, i, 1) !~ '[A-Za-z0-9]' THEN
               elements := elements || CAST('literal' AS text);
               literals := literals || substr(model, i, 1);
               i := i + 1;
               CONTINUE;
             END IF;
             found := false;
             FOREACH spelling IN ARRAY spellings LOOP
               IF upper(substr(model, i, length(spelling))) = spelling THEN
                 elements := elements || CASE spelling WHEN 'HH' THEN 'HH12' WHEN 'PM' THEN 'AM' WHEN 'A.M.' THEN 'AM'
                                                       WHEN 'P.M.' THEN 'AM' WHEN 'RR' THEN 'RRRR' ELSE spelling END;
                 literals := literals || CAST('' AS text);
                 i := i + length(spelling);
                 found := true;
                 EXIT;
               END IF;
             END LOOP;
             IF NOT found THEN RAISE EXCEPTION 'ORA-01821: date format not recognized'; END IF;
           END LOOP;

           FOR k IN 1 .. cardinality(elements) LOOP
             IF pos > len THEN ended := true; EXIT; END IF;
             el := elements[k];
             IF el = 'literal' THEN
               IF length(literals[k]) = 1 AND literals[k] !~ '[A-Za-z0-9]' THEN
                 WHILE pos <= len AND substr(v, pos, 1) !~ '[A-Za-z0-9]' LOOP pos := pos + 1; END LOOP;
               ELSE
                 pos := least(len + 1, pos + length(literals[k]));
               END IF;
               CONTINUE;
             END IF;
             CONTINUE WHEN el IN ('FM', 'FX');
             IF el = 'Q' THEN RAISE EXCEPTION 'ORA-01820: format code cannot appear in date input format'; END IF;
             IF el = 'AM' THEN
               WHILE pos <= len AND substr(v, pos, 1) = ' ' LOOP pos := pos + 1; END LOOP;
               word := substring(substr(v, pos) FROM '^[A-Za-z.]*');
               pos := pos + length(word);
               IF upper(word) IN ('AM', 'A.M.') THEN pm := false;
               ELSIF upper(word) IN ('PM', 'P.M.') THEN pm := true;
               ELSE RAISE EXCEPTION 'ORA-01855: AM/A.M. or PM/P.M. required';
               END IF;
               CONTINUE;
             END IF;
             WHILE pos <= len AND substr(v, pos, 1) = ' ' LOOP pos := pos + 1; END LOOP;
             IF pos > len THEN ended := true; EXIT; END IF;
             IF substr(v, pos, 1) !~ '[0-9]' THEN
               RAISE EXCEPTION 'ORA-01858: a non-numeric character was found where a numeric was expected';
             END IF;
             widest := CASE el WHEN 'YYYY' THEN 4 WHEN 'RRRR' THEN 4 WHEN 'YYY' THEN 3 WHEN 'DDD' THEN 3 WHEN 'Y' THEN 1
                               WHEN 'J' THEN 7 WHEN 'SSSSS' THEN 5 ELSE 2 END;
             digits := substring(substr(v, pos, widest) FROM '^[0-9]+');
             pos := pos + length(digits);
             val := CAST(digits AS bigint);
             IF el = 'YYYY' OR el = 'RRRR' THEN
               -- RR: two digits pick the century nearest to the current year.
               IF el = 'RRRR' AND length(digits) <= 2 THEN
                 century := now_year - now_year % 100;
                 IF val < 50 AND now_year % 100 >= 50 THEN century := century + 100;
                 ELSIF val >= 50 AND now_year % 100 < 50 THEN century := century - 100;
                 END IF;
                 val := val + century;
               END IF;
               IF val < 1 OR val > 9999 THEN
                 RAISE EXCEPTION 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0';
               END IF;
               v_year := val;
             ELSIF el = 'YYY' THEN v_year := now_year - now_year % 1000 + val;
             ELSIF el = 'YY' THEN v_year := now_year - now_year % 100 + val;
             ELSIF el = 'Y' THEN v_year := now_year - now_year % 10 + val;
             ELSIF el = 'MM' THEN
               IF val < 1 OR val > 12 THEN RAISE EXCEPTION 'ORA-01843: not a valid month'; END IF;
               v_month := val;
             ELSIF el = 'DD' THEN
               IF val < 1 OR val > 31 THEN
                 RAISE EXCEPTION 'ORA-01847: day of month must be between 1 and last day of month';
               END IF;
               v_day := val;
             ELSIF el = 'DDD' THEN
               IF val < 1 OR val > 366 THEN
                 RAISE EXCEPTION 'ORA-01848: day of year must be between 1 and 365 (366 for leap year)';
               END IF;
               v_year_day := val;
             ELSIF el = 'J' THEN
               IF val < 1 OR val > 5373484 THEN RAISE EXCEPTION 'ORA-01854: julian date must be between 1 and 5373484'; END IF;
               v_julian := val;
             ELSIF el = 'HH24' THEN
               IF val > 23 THEN RAISE EXCEPTION 'ORA-01850: hour must be between 0 and 23'; END IF;
               v_hour24 := val;
             ELSIF el = 'HH12' THEN
               IF val < 1 OR val > 12 THEN RAISE EXCEPTION 'ORA-01849: hour must be between 1 and 12'; END IF;
               v_hour12 := val;
             ELSIF el = 'MI' THEN
               IF val > 59 THEN RAISE EXCEPTION 'ORA-01851: minutes must be between 0 and 59'; END IF;
               v_minute := val;
             ELSIF el = 'SS' THEN
               IF val > 59 THEN RAISE EXCEPTION 'ORA-01852: seconds must be between 0 and 59'; END IF;
               v_second := val;
             ELSE
               IF val > 86399 THEN RAISE EXCEPTION 'ORA-01853: seconds in day must be between 0 and 86399'; END IF;
               v_second_of_day := val;
             END IF;
           END LOOP;
           IF NOT ended THEN
             WHILE pos <= len AND substr(v, pos, 1) = ' ' LOOP pos := pos + 1; END LOOP;
             IF pos <= len THEN
               RAISE EXCEPTION 'ORA-01830: date format picture ends before converting entire input string';
             END IF;
           END IF;

           IF v_julian IS NOT NULL THEN
             day_part := CAST(to_date(CAST(v_julian AS text), 'J') AS timestamp);
           ELSE
             v_year := coalesce(v_year, now_year);
             v_month := coalesce(v_month, now_month);
             IF v_year_day IS NOT NULL THEN
               IF v_year_day > extract(doy FROM make_date(v_year, 12, 31)) THEN
                 RAISE EXCEPTION 'ORA-01848: day of year must be between 1 and 365 (366 for leap year)';
               END IF;
               day_part := make_date(v_year, 1, 1) + (v_year_day - 1);
             ELSE
               v_day := coalesce(v_day, 1);
               IF v_day > extract(day FROM make_date(v_year, v_month, 1) + interval '1 month - 1 day') THEN
                 RAISE EXCEPTION 'ORA-01839: date not valid for month specified';
               END IF;
               day_part := make_date(v_year, v_month, v_day);
             END IF;
           END IF;
           v_hour := coalesce(v_hour24, v_hour12 % 12 + CASE WHEN pm THEN 12 ELSE 0 END, 0);
           IF v_second_of_day IS NOT NULL THEN
             RETURN day_part + make_interval(secs => v_second_of_day);
           END IF;
           RETURN day_part + make_interval(hours => v_hour, mins => coalesce(v_minute, 0), secs => coalesce(v_second, 0));
         END $$)",
          // The model TO_CHAR writes a date and time in, read at once when every field is in range;
          // any other text or model goes through the model's elements.
          R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_parse_date(v text, model text) RETURNS timestamp
         LANGUAGE plpgsql STABLE AS $$
         DECLARE y integer; m integer; d integer; h integer; mi integer; sec integer;
         BEGIN
           IF upper(model) = 'DD/MM/YYYY HH24:MI:SS' AND v ~ '^[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}$' THEN
             d := CAST(substr(v, 1, 2) AS integer); m := CAST(substr(v, 4, 2) AS integer);
             y := CAST(substr(v, 7, 4) AS integer); h := CAST(substr(v, 12, 2) AS integer);
             mi := CAST(substr(v, 15, 2) AS integer); sec := CAST(substr(v, 18, 2) AS integer);
             IF y >= 1 AND m BETWEEN 1 AND 12 AND d >= 1 AND h < 24 AND mi < 60 AND sec < 60
                AND d <= extract(day FROM make_date(y, m, 1) + interval '1 month - 1 day') THEN
               RETURN make_timestamp(y, m, d, h, mi, sec);
             END IF;
           END IF;
           RETURN nexor_oracle.ora_parse_date_by_model(v, model);
         END $$)",
          // Text as a date by the session's NLS_DATE_FORMAT.
          R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_date(v text) RETURNS timestamp LANGUAGE sql STABLE
         AS $$ SELECT nexor_oracle.ora_parse_date(v, nexor_oracle.ora_nls_date_format()) $$)",
          R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_date(v timestamp) RETURNS timestamp LANGUAGE sql STABLE
         AS $$ SELECT v $$)",
          R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_to_date(v text) RETURNS timestamp LANGUAGE sql STABLE
         AS $$ SELECT nexor_oracle.ora_date(v) $$)",
          R"(CREATE OR REPLACE FUNCTION nexor_oracle.ora_to_date(v text, format text) RETURNS timestamp
         LANGUAGE sql STABLE AS $$ SELECT nexor_oracle.ora_parse_date(v, format) $$)",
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
         LANGUAGE sql STABLE AS $$ SELECT rpad(nexor_oracle.ora_store_text(v, size, target), size) $$)",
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
      });
  // The vector's order is the order installOracleLibrary executes the statements and
  // oracleLibraryText writes them.
  return all;
}

// Both callers share this one list, so the script text and what gets installed cannot differ.
const std::vector<std::string>& libraryStatements() {
  // A function-local static, built on first use. The language makes its initialization happen once
  // even under concurrent first calls, and it lives until the program ends; callers get a
  // reference, not a copy.
  static const std::vector<std::string> statements = buildLibraryStatements();
  return statements;
}

// True only when the schema holds an ora_library_version whose definition contains "SELECT
// <kVersion> ". The space after the number matches the one versionStatement writes before the
// closing $$, so a body returning 13 doesn't match one returning 130. A missing schema, a missing
// marker or a different number all give a count of 0 and thus false.
bool libraryIsCurrent(PostgresConnection& connection) {
  // The pattern goes in as the bound value of the :V marker, not spliced into the query text. The
  // % on each side lets the server's re-quoted function definition surround the body.
  const Result current = connection.executeNative(
      "SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
      "WHERE n.nspname = 'nexor_oracle' AND p.proname = 'ora_library_version' AND "
      "pg_get_functiondef(p.oid) LIKE :V",
      {{"V", Value("%SELECT " + std::to_string(kVersion) + " %")}});
  // count(*) always yields exactly one row with one column, even when nothing matches, so both
  // at(0) calls find a value.
  return current.rows.at(0).at(0).toInteger() > 0;
}

// The marker's body is just SELECT followed by kVersion and a space. It is kept out of
// libraryStatements so that installOracleLibrary and oracleLibraryText can run or write it only
// after every other statement.
std::string versionStatement() {
  return "CREATE OR REPLACE FUNCTION nexor_oracle.ora_library_version() RETURNS integer "
         "LANGUAGE sql IMMUTABLE AS $$ SELECT " +
         std::to_string(kVersion) + " $$";
}

}  // namespace

// The whole library as one script text, for running outside installOracleLibrary; it touches no
// server.
std::string oracleLibraryText() {
  // Accumulates the statements in list order.
  std::string text;
  // Each statement is ended with a semicolon and a newline. Semicolons inside the $$-quoted bodies
  // stay part of their statement, since the quoting encloses them.
  for (const std::string& statement : libraryStatements()) text += statement + ";\n";
  // The marker goes last, so running the script up to any failure never leaves a current-looking
  // marker behind.
  return text + versionStatement() + ";\n";
}

// Brings the connection's database to this library version. It checks without locking; if the
// library is stale, it opens a transaction unless the caller already has one. Then it takes the
// lock, ensures orafce exists, checks again, and runs every statement followed by the marker. Any
// failure undoes a transaction this call opened and rethrows.
void installOracleLibrary(PostgresConnection& connection) {
  // Fast path: when the marker already matches, no transaction is started and no lock is taken.
  if (libraryIsCurrent(connection)) return;
  // Records whether this call owns the transaction. When the caller already has one, the
  // statements join it, the commit or rollback is left to the caller, and the transaction-scoped
  // lock is held until that transaction ends.
  const bool own = !connection.inTransaction();
  // The transaction is needed because pg_advisory_xact_lock is released only when the transaction
  // ends, and because DDL in PostgreSQL is transactional. A failed install can therefore be undone
  // as a whole.
  if (own) connection.startTransaction();
  try {
    // One session at a time; the others find it done.
    connection.executeNative("SELECT pg_advisory_xact_lock(4242001)");
    // INSTR is orafce's (its answers are Oracle's), and DUAL.
    try {
      // Runs inside the lock and the transaction, before any library statement. A failure here
      // rolls back like any other.
      connection.executeNative("CREATE EXTENSION IF NOT EXISTS orafce");
    } catch (const Error& e) {
      // Keeps the original error's code and wraps its message in a sentence naming what is
      // missing, so the caller sees why the library could not be installed.
      throw Error(e.code(), "The server's database lacks the orafce extension and it could not be created (" +
                                e.message() + "): the Oracle function library needs it.");
    }
    // Checked again under the lock. A session that waited on the lock while another installed
    // finds the marker current and installs nothing.
    if (!libraryIsCurrent(connection)) {
      // Statements run one by one in list order; the first that throws ends the loop and reaches
      // the catch below. With an owned transaction, the rollback removes everything created so
      // far.
      for (const std::string& statement : libraryStatements()) connection.executeNative(statement);
      // Runs last, so the marker becomes visible to other sessions only together with every
      // function, when the transaction commits.
      connection.executeNative(versionStatement());
    }
    // Committing an owned transaction also releases the advisory lock, letting waiting sessions go
    // on to their recheck.
    if (own) connection.commit();
  } catch (...) {
    // Only a transaction this call opened is rolled back. The exception is rethrown unchanged,
    // including the wrapped orafce error.
    if (own) connection.rollback();
    throw;
  }
}

}  // namespace nexor::db::postgres
