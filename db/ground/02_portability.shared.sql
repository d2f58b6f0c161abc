-- What statements written for every server expect to find.

CREATE OR REPLACE VIEW DUAL AS SELECT CAST('X' AS varchar(1)) AS DUMMY;

-- Tells the transaction's triggers who runs it, then runs the statement if one is given.
CREATE OR REPLACE PROCEDURE KSP_SETQUERYINFO(info text, statement text) LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('KOVREL.QueryInfo', info, true);
    IF statement <> '' THEN
        EXECUTE statement;
    END IF;
END $$;

-- After a bulk load. Indexes need no rebuilding here, whatever the threshold; what goes stale is the statistics.
CREATE OR REPLACE PROCEDURE KSP_INDEXMAINTANCE(target regclass, threshold integer) LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE format('ANALYZE (SKIP_LOCKED) %s', target);
END $$;

-- Text that people read sorts as Turkish ("Çınar" before "Deniz", "Irmak" before "İzmir"): `ORDER BY x COLLATE turkish`.
-- A server without ICU takes the system's Turkish locale, and one without either the order of the characters, so that
-- the statements that ask for it still run.
DO $$
BEGIN
    CREATE COLLATION IF NOT EXISTS turkish (provider = icu, locale = 'tr-TR');
EXCEPTION WHEN OTHERS THEN
    BEGIN
        CREATE COLLATION IF NOT EXISTS turkish (provider = libc, locale = 'tr_TR.UTF-8');
    EXCEPTION WHEN OTHERS THEN
        CREATE COLLATION IF NOT EXISTS turkish FROM "C";
    END;
END $$;
