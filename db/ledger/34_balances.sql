-- Account balances, kept by the database under every insert, update and delete of lines.
--
-- A statement that writes lines appends what it changed to TBLBAKIYEFARK. That takes no row lock, so stations never wait
-- for each other, whatever the order of their accounts. Now and then a writer folds the differences into TBLBAKIYE, which
-- holds a row for each account of any level, branch and calendar year. Readers add the two: they see their own
-- transaction's lines, at a cost that does not grow with the books.

CREATE TABLE IF NOT EXISTS TBLBAKIYEFARK (
    ID bigint GENERATED ALWAYS AS IDENTITY,
    HES_KOD varchar(35) COLLATE "C" NOT NULL,
    SUBE_KODU integer NOT NULL,
    YIL_KODU smallint NOT NULL,
    AY_KODU smallint NOT NULL,
    SATIR integer NOT NULL,                             -- lines added, less lines removed
    BOAY_TUT numeric NOT NULL,
    ALAY_TUT numeric NOT NULL,
    BOAY_MIK numeric NOT NULL,
    ALAY_MIK numeric NOT NULL
);

DO $do$ BEGIN
EXECUTE format($$
    CREATE TABLE IF NOT EXISTS TBLBAKIYE (
        HESAP_KODU varchar(35) COLLATE "C", SUBE_KODU integer, YIL_KODU smallint, SATIR integer NOT NULL, %s,
        PRIMARY KEY (HESAP_KODU, YIL_KODU, SUBE_KODU)) WITH (fillfactor = 70)
$$, monthly_columns('{column} numeric(28, 8) NOT NULL'));

-- The figures were unconstrained numbers once, which the views had to give their 8 places on every read. The sums of
-- lines have those places already, so nothing changes but the type; the views that read the columns go first, and are
-- made again below and by the files that follow.
IF EXISTS (SELECT FROM information_schema.columns
           WHERE table_schema = current_schema() AND table_name = 'tblbakiye' AND column_name = 'boay_tut1'
             AND numeric_precision IS NULL) THEN
    DROP VIEW IF EXISTS BAKIYEPARCA CASCADE;
    EXECUTE format('ALTER TABLE TBLBAKIYE %s', monthly_columns('ALTER COLUMN {column} TYPE numeric(28, 8)'));
END IF;

-- Folding is left to whoever holds the lock, so nobody waits. A transaction with a fixed snapshot leaves it to the next
-- one, since it could meet rows that another has folded meanwhile.
EXECUTE format($$
    CREATE OR REPLACE FUNCTION fold_balances() RETURNS void LANGUAGE plpgsql SET search_path FROM CURRENT AS $body$
    BEGIN
        IF current_setting('transaction_isolation') <> 'read committed'
           OR NOT pg_try_advisory_xact_lock('TBLBAKIYE'::regclass::integer, 0) THEN
            RETURN;
        END IF;
        WITH folded AS (DELETE FROM TBLBAKIYEFARK RETURNING *)
        INSERT INTO TBLBAKIYE AS b
        SELECT account, SUBE_KODU, YIL_KODU, SUM(SATIR), %s
        FROM folded, account_path(HES_KOD) account
        GROUP BY 1, 2, 3
        ON CONFLICT (HESAP_KODU, YIL_KODU, SUBE_KODU) DO UPDATE SET SATIR = b.SATIR + excluded.SATIR, %s;
    END $body$
$$, monthly_columns('COALESCE(SUM({figure}) FILTER (WHERE AY_KODU = {month}), 0)'),
    monthly_columns('{column} = b.{column} + excluded.{column}'));

-- Folded and unfolded amounts side by side, to be summed.
EXECUTE format($$
    CREATE OR REPLACE VIEW BAKIYEPARCA AS
    SELECT * FROM TBLBAKIYE
    UNION ALL
    SELECT account::varchar(35) COLLATE "C", SUBE_KODU, YIL_KODU, SATIR, %s FROM TBLBAKIYEFARK, account_path(HES_KOD) account
$$, monthly_columns('CASE AY_KODU WHEN {month} THEN {figure} ELSE 0 END'));
END $do$;

-- One trigger for each kind of statement, since each sees other transition tables.
DO $do$
DECLARE
    line constant text := 'HES_KOD, SUBE_KODU, YIL_KODU, AY_KODU, BA, TUTAR, MIKTAR';
    added constant text := format('SELECT %s, 1 AS SIGN FROM added', line);
    removed constant text := format('SELECT %s, -1 AS SIGN FROM removed', line);
    kind record;
BEGIN
    FOR kind IN SELECT * FROM (VALUES
        ('insert', 'NEW TABLE AS added', added),
        ('delete', 'OLD TABLE AS removed', removed),
        ('update', 'NEW TABLE AS added OLD TABLE AS removed', added || ' UNION ALL ' || removed)) k (event, tables, lines)
    LOOP
        EXECUTE format($$
            CREATE OR REPLACE FUNCTION balances_after_%1$s() RETURNS trigger LANGUAGE plpgsql
            SET search_path FROM CURRENT AS $body$
            DECLARE
                due boolean;
            BEGIN
                WITH sums AS (
                    SELECT HES_KOD, SUBE_KODU, YIL_KODU, AY_KODU, SUM(SIGN) AS SATIR,
                           SUM(CASE BA WHEN '1' THEN SIGN * TUTAR ELSE 0 END) AS BOAY_TUT,
                           SUM(CASE BA WHEN '2' THEN SIGN * TUTAR ELSE 0 END) AS ALAY_TUT,
                           SUM(CASE BA WHEN '1' THEN SIGN * MIKTAR ELSE 0 END) AS BOAY_MIK,
                           SUM(CASE BA WHEN '2' THEN SIGN * MIKTAR ELSE 0 END) AS ALAY_MIK
                    FROM (%3$s) lines GROUP BY 1, 2, 3, 4),
                appended AS (
                    INSERT INTO TBLBAKIYEFARK (HES_KOD, SUBE_KODU, YIL_KODU, AY_KODU, SATIR,
                                               BOAY_TUT, ALAY_TUT, BOAY_MIK, ALAY_MIK)
                    SELECT * FROM sums WHERE (SATIR, BOAY_TUT, ALAY_TUT, BOAY_MIK, ALAY_MIK) <> (0, 0, 0, 0, 0)
                    RETURNING ID)
                SELECT bool_or(ID %% 200 = 0) INTO due FROM appended;
                IF due THEN
                    PERFORM fold_balances();
                END IF;
                RETURN NULL;
            END $body$;

            CREATE OR REPLACE TRIGGER balances_after_%1$s AFTER %1$s ON TBLTAVFIS REFERENCING %2$s
                FOR EACH STATEMENT EXECUTE FUNCTION balances_after_%1$s()
        $$, kind.event, kind.tables, kind.lines);
    END LOOP;
END $do$;

-- Builds the balances anew from the lines: all of them, or a year's and a branch's. Writers wait until the transaction ends.
DROP FUNCTION IF EXISTS rebuild_balances();
CREATE OR REPLACE FUNCTION rebuild_balances(of_year integer DEFAULT NULL, of_branch integer DEFAULT NULL) RETURNS void
LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
BEGIN
    LOCK TABLE TBLTAVFIS IN SHARE ROW EXCLUSIVE MODE;
    DELETE FROM TBLBAKIYE WHERE YIL_KODU = COALESCE(of_year, YIL_KODU) AND SUBE_KODU = COALESCE(of_branch, SUBE_KODU);
    DELETE FROM TBLBAKIYEFARK WHERE YIL_KODU = COALESCE(of_year, YIL_KODU) AND SUBE_KODU = COALESCE(of_branch, SUBE_KODU);
    INSERT INTO TBLBAKIYEFARK (HES_KOD, SUBE_KODU, YIL_KODU, AY_KODU, SATIR, BOAY_TUT, ALAY_TUT, BOAY_MIK, ALAY_MIK)
    SELECT HES_KOD, SUBE_KODU, YIL_KODU, AY_KODU, COUNT(*),
           SUM(CASE BA WHEN '1' THEN TUTAR ELSE 0 END), SUM(CASE BA WHEN '2' THEN TUTAR ELSE 0 END),
           SUM(CASE BA WHEN '1' THEN MIKTAR ELSE 0 END), SUM(CASE BA WHEN '2' THEN MIKTAR ELSE 0 END)
    FROM TBLTAVFIS WHERE YIL_KODU = COALESCE(of_year, YIL_KODU) AND SUBE_KODU = COALESCE(of_branch, SUBE_KODU)
    GROUP BY 1, 2, 3, 4;
    PERFORM fold_balances();
END $$;

-- The journal check of one branch.
CREATE OR REPLACE FUNCTION KSP_TAVFISKONT(yil integer, sube integer) RETURNS void
LANGUAGE sql SET search_path FROM CURRENT AS $$ SELECT rebuild_balances(yil, sube) $$;

-- Totals are not stored. What they hold beyond the branches' balances are the lines of no particular branch.
CREATE OR REPLACE FUNCTION KSP_TAVFISKONT_TOPLAM(yil integer) RETURNS void
LANGUAGE sql SET search_path FROM CURRENT AS $$ SELECT rebuild_balances(yil, -1) $$;
