-- Whom a journal line is about.

CREATE TABLE IF NOT EXISTS TBLBNKHESSABIT (
    KOVHESKODU varchar(15) COLLATE "C" PRIMARY KEY,
    ACIKLAMA varchar(100)
);
CALL scope_view('BNKHESSABIT', 'all');

-- The current account or bank account of a line: the one that its second description names, else that of the movement
-- which posted it, else whatever the second description holds.
CREATE OR REPLACE FUNCTION CARIKODBUL(integration_key varchar, second_description varchar, dated date) RETURNS varchar
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
    SELECT COALESCE((SELECT CARI_KOD FROM TBLCASABIT WHERE CARI_KOD = second_description),
                    (SELECT KOVHESKODU FROM TBLBNKHESSABIT WHERE KOVHESKODU = second_description),
                    (SELECT MIN(CARI_KOD) FROM TBLCAHAR WHERE ENT_REF_KEY = NULLIF(integration_key, '') AND TARIH = dated),
                    second_description)
$$;
