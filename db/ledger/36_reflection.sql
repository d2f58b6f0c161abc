-- Reflection: which account takes over the balance of which, and the vouchers that a run writes only for itself.

DO $do$
DECLARE
    name text;
BEGIN
    FOREACH name IN ARRAY ARRAY['YANS600', 'YANS700', 'YANS701'] LOOP
        EXECUTE format($$
            CREATE TABLE IF NOT EXISTS TBL%s (
                TAVELMOR_KODU varchar(35) COLLATE "C" NOT NULL,
                YANSITMA_KODU varchar(35) COLLATE "C",
                KONTROL varchar(1) DEFAULT 'E',         -- 1 in use, 0 cleared, E never defined
                ISLETME_KODU integer NOT NULL DEFAULT session_unit(),
                PRIMARY KEY (TAVELMOR_KODU, ISLETME_KODU))
        $$, name);
        CALL add_audit_columns(('TBL' || name)::regclass);
        CALL scope_view(name, 'unit');
    END LOOP;
END $do$;

-- These two are always empty. A run hides them behind tables of its own connection (open_temporary_vouchers), so a
-- statement may always name them, and never meets another user's rows.
CREATE OR REPLACE VIEW TEMPTAVMAS AS SELECT * FROM TBLTAVMAS LIMIT 0;
CREATE OR REPLACE VIEW TEMPTAVFIS AS SELECT * FROM TBLTAVFIS LIMIT 0;

CREATE OR REPLACE PROCEDURE close_temporary_vouchers() LANGUAGE plpgsql SET client_min_messages = warning AS $$
BEGIN
    DROP TABLE IF EXISTS pg_temp.TEMPTAVFIS, pg_temp.TEMPTAVMAS;
END $$;

CREATE OR REPLACE PROCEDURE open_temporary_vouchers() LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
BEGIN
    CALL close_temporary_vouchers();
    CREATE TEMPORARY TABLE TEMPTAVMAS (LIKE TBLTAVMAS INCLUDING DEFAULTS);
    CREATE TEMPORARY TABLE TEMPTAVFIS (LIKE TBLTAVFIS INCLUDING DEFAULTS);
END $$;

-- The side on which an account's balance is expected, and the account that takes a balance on the other side.
CREATE TABLE IF NOT EXISTS TBLYANSKONTROLHESAP (
    TAVELMOR_KODU varchar(35) COLLATE "C" NOT NULL,
    YANSITMA_KODU varchar(35) COLLATE "C",
    BAKIYETIP varchar(1),                               -- B debit, A credit
    KONTROL varchar(1) DEFAULT 'E',                     -- as in the reflection tables
    ISLETME_KODU integer NOT NULL DEFAULT session_unit(),
    PRIMARY KEY (TAVELMOR_KODU, ISLETME_KODU)
);
CALL add_audit_columns('TBLYANSKONTROLHESAP');
CALL scope_view('YANSKONTROLHESAP', 'unit');
