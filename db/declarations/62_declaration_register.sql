-- What the declaration register lists and looks up. The texts of families, months, periods, period kinds and states
-- are the program's catalogue messages, which a view names by their number ("__@@##__12,3141") and the program shows.

CREATE OR REPLACE FUNCTION declaration_message(number integer) RETURNS varchar
    LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN number IS NULL THEN NULL ELSE '__@@##__12,' || number END $$;

CREATE OR REPLACE FUNCTION declaration_type_text(tipi integer) RETURNS varchar
    LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE tipi WHEN 7 THEN 'XXX'::varchar
           ELSE declaration_message(CASE tipi WHEN 0 THEN 3141 WHEN 1 THEN 3142 WHEN 2 THEN 3328 WHEN 3 THEN 3143
                                               WHEN 4 THEN 3404 WHEN 5 THEN 3145 WHEN 6 THEN 3146 WHEN 8 THEN 3372
                                               WHEN 9 THEN 3389 END) END $$;

CREATE OR REPLACE FUNCTION declaration_month_text(ay integer) RETURNS varchar
    LANGUAGE sql IMMUTABLE AS $$ SELECT declaration_message(CASE WHEN ay BETWEEN 1 AND 12 THEN 900 + ay END) $$;

-- A provisional-tax period by the first character of its number; none stands for the first.
CREATE OR REPLACE FUNCTION declaration_period_text(donem integer) RETURNS varchar
    LANGUAGE sql IMMUTABLE AS $$
    SELECT declaration_message(CASE left(COALESCE(donem::text, ''), 1) WHEN '' THEN 3153 WHEN '1' THEN 3153
                                    WHEN '2' THEN 3154 WHEN '3' THEN 3155 END) $$;

-- A period kind of a family; none stands for the family's default, quarterly where that is its only kind.
CREATE OR REPLACE FUNCTION declaration_period_kind_text(tipi integer, donemtipi integer) RETURNS varchar
    LANGUAGE sql IMMUTABLE AS $$
    SELECT declaration_message(CASE
        WHEN tipi = 6 THEN CASE left(COALESCE(donemtipi::text, '0'), 1) WHEN '0' THEN 2816 WHEN '1' THEN 2817 END
        WHEN tipi = 9 THEN CASE left(COALESCE(donemtipi::text, '1'), 1) WHEN '1' THEN 2068 END
        ELSE CASE left(COALESCE(donemtipi::text, '0'), 1) WHEN '0' THEN 749 WHEN '1' THEN 2068 END END) $$;

CREATE OR REPLACE FUNCTION declaration_state_text(durum integer) RETURNS varchar
    LANGUAGE sql IMMUTABLE AS $$
    SELECT declaration_message(CASE durum WHEN 0 THEN 3158 WHEN 1 THEN 3159 WHEN 2 THEN 3160 WHEN 3 THEN 3185
                                          WHEN 4 THEN 3428 WHEN 5 THEN 3429 WHEN 6 THEN 3430 END) $$;

-- Every column of a declaration, with what the register shows of it. It grows with BEYANNAME, so it is made anew.
DROP VIEW IF EXISTS BEYANNAMERHB;
DROP VIEW IF EXISTS BEYANNAMEEKR;
CREATE VIEW BEYANNAMEEKR AS
SELECT B.*,
       V.VDAD AS CLC_VERGIDAIRESIADI,
       declaration_state_text(B.DURUM) AS CLC_DURUM,
       declaration_type_text(B.BEYANNAMETIPI) AS CLC_BEYANNAMETIPI,
       declaration_month_text(B.BAS_AY) AS CLC_BAS_AY,
       declaration_month_text(B.BIT_AY) AS CLC_BIT_AY,
       declaration_period_text(B.DONEM) AS CLC_DONEM,
       declaration_period_kind_text(B.BEYANNAMETIPI, B.DONEMTIPI) AS CLC_DONEMTIPI
FROM BEYANNAME B
LEFT JOIN TBLBYNVERGIDAIRE V ON V.VDKOD = B.VERGIDAIRENO AND V.DURUM = 'A';

-- The declarations as the register's lookup lists them.
CREATE VIEW BEYANNAMERHB AS
SELECT BEYANNAMENO, CLC_BEYANNAMETIPI, SURUM, BAS_YIL, CLC_BAS_AY, BIT_YIL, CLC_BIT_AY, CLC_DONEM, CLC_DONEMTIPI,
       CLC_VERGIDAIRESIADI
FROM BEYANNAMEEKR;

-- A declaration can be locked against the others by its number.
INSERT INTO TBLLOCKEDDATA_MAPPING (MODUL_NO, PROGRAM_NO, TABLENAME, COLUMN1)
VALUES (12, 319, 'TBLBEYANNAME', 'BEYANNAMENO')
ON CONFLICT DO NOTHING;
