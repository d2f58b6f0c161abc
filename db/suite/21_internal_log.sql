-- The internal log: what programs report of their own work, with who ran them.

CREATE SEQUENCE IF NOT EXISTS TBLKOVRELLOG_SEQ;
CREATE TABLE IF NOT EXISTS TBLKOVRELLOG (
    INCKEYNO bigint PRIMARY KEY DEFAULT nextval('TBLKOVRELLOG_SEQ'),
    TARIH timestamp NOT NULL DEFAULT LOCALTIMESTAMP,
    KAYNAK varchar,
    ISLEM varchar(1),
    YENIKAYIT text,
    ESKIKAYIT text,
    SORGUBILGISI text,
    SUBE_KODU integer NOT NULL DEFAULT COALESCE(session_branch(), -1),
    MODNO integer,
    PRGNO integer,
    KULLANICI_NO integer,
    KEY1 varchar, KEY2 varchar, KEY3 varchar, KEY4 varchar, KEY5 varchar, KEY6 varchar
);
CALL scope_view('KOVRELLOG', 'branch');

CREATE OR REPLACE FUNCTION query_info_number(info text, element text) RETURNS integer LANGUAGE sql IMMUTABLE
RETURN CAST(substring(info FROM '<' || element || '><!\[CDATA\[(-?\d+)\]\]>') AS integer);

-- After the first, the keys come last to first.
CREATE OR REPLACE PROCEDURE KSP_INTERNALLOGISLE(source text, kind text, new_record text, old_record text, info text,
                                                k1 text, k6 text, k5 text, k4 text, k3 text, k2 text)
LANGUAGE sql SET search_path FROM CURRENT AS $$
    INSERT INTO TBLKOVRELLOG (KAYNAK, ISLEM, YENIKAYIT, ESKIKAYIT, SORGUBILGISI, MODNO, PRGNO, KULLANICI_NO,
                              KEY1, KEY2, KEY3, KEY4, KEY5, KEY6)
    VALUES (source, kind, new_record, old_record, info,
            query_info_number(info, 'MNo'), query_info_number(info, 'PNo'), query_info_number(info, 'NKul'),
            NULLIF(k1, ''), NULLIF(k2, ''), NULLIF(k3, ''), NULLIF(k4, ''), NULLIF(k5, ''), NULLIF(k6, ''));
$$;
