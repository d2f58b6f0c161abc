-- The taxpayer's identity and e-ledger settings.

CREATE TABLE IF NOT EXISTS TBLBFORMMAS (
    ISLETME_KODU integer NOT NULL DEFAULT session_unit(),
    SUBE_KODU integer NOT NULL DEFAULT session_branch(),
    MVERGIDAIRESI varchar(50),
    MKFAALIYET varchar(100),                            -- the NACE code
    MKTIP varchar(1),                                   -- signs with an e-signature (I) or an e-seal (M)
    MKTIPSERINO varchar(100),
    HSVTIPI varchar(1),                                 -- files as the taxpayer (K) or as a legal representative (T)
    ONAYLAYANTIPI varchar(1),                           -- S bookkeeper, M accountant, Y sworn accountant, or K, T
    GONDERENTIPI varchar(1),
    MUKELLLEFTIPI varchar(100),
    GIBTOKEN varchar(4000),                             -- these three are stored enciphered
    EVYRAKULAD varchar(500),
    EVYRASIFRE varchar(500),
    EDEFTERSUBE_KODU smallint DEFAULT 0,
    EDEFTERSUBEUNVAN varchar(150),
    EDEFTERDONEMAYBASI varchar(1) DEFAULT 'H',
    EDEFTERMUHURLEMETIP varchar(1) DEFAULT '1',         -- 0 ask, 1 taxpayer or accountant, 2 the integrator
    CURRENCYCODE varchar(3),
    MKHDONEMBAS date,                                   -- the accounting period
    MKHDONEMBIT date,
    EDEFTERBELGEKONTROL varchar(1) DEFAULT 'H',         -- a produced e-ledger locks its period
    EDEFTERENVANTER varchar(1) DEFAULT 'H',
    ALISFATDOVKUR varchar(100),                         -- the sources of exchange rates
    SATISFATDOVKUR varchar(100),
    DIGERDOVKUR varchar(100),
    PRIMARY KEY (ISLETME_KODU, SUBE_KODU)
);
CALL add_audit_columns('TBLBFORMMAS');

-- The preparer of a full certification.
CREATE TABLE IF NOT EXISTS TBLBFORMMASEK (
    ISLETME_KODU integer NOT NULL,
    SUBE_KODU integer NOT NULL,
    TTSTIPI varchar(1),
    PRIMARY KEY (ISLETME_KODU, SUBE_KODU),
    FOREIGN KEY (ISLETME_KODU, SUBE_KODU) REFERENCES TBLBFORMMAS ON UPDATE CASCADE ON DELETE CASCADE
);
CALL add_audit_columns('TBLBFORMMASEK');

-- The parties have the same columns, each under a prefix of its own: M and MK the taxpayer, DMT a limited taxpayer's
-- representative, H and HSVS who files, O and HSVD the preparer, YMM the sworn accountant, G the sender, and TTS.
DO $do$
DECLARE
    person constant text[] := ARRAY['VERGINUMARASI varchar(10)', 'SOYADI varchar(150)', 'ADI varchar(150)',
        'TCKIMLIKNO varchar(11)', 'EPOSTA varchar(60)', 'ALANKOD varchar(3)', 'TELNO varchar(7)', 'FAXNO varchar(30)'];
    trader constant text[] := person || ARRAY['TICSICILNO varchar(15)'];
    professional constant text[] := person || ARRAY['ODASICILNO varchar(15)'];
    address constant text[] := ARRAY['MAHALLE varchar(50)', 'SOKAK varchar(50)', 'BINA_NUM varchar(15)',
        'SEHIR varchar(15)', 'POSTAKODU varchar(8)', 'ULKE varchar(15)', 'WEB varchar(60)'];
    contract constant text[] := ARRAY['ACIKLAMA varchar(100)', 'CESIDI varchar(50)', 'NUMARASI varchar(15)', 'TARIHI date'];
    contact constant text[] := ARRAY['TEL varchar(30)', 'EPOSTA varchar(60)'];
    statement text;
BEGIN
    FOR statement IN
        SELECT format('ALTER TABLE %s %s', target, string_agg('ADD COLUMN IF NOT EXISTS ' || prefix || definition, ', '))
        FROM (VALUES ('TBLBFORMMAS', ARRAY['M', 'DMT', 'H', 'O'], trader),
                     ('TBLBFORMMAS', ARRAY['YMM', 'G'], professional),
                     ('TBLBFORMMAS', ARRAY['MK'], address),
                     ('TBLBFORMMAS', ARRAY['HSVS', 'HSVD'], address || contract || contact),
                     ('TBLBFORMMASEK', ARRAY['TTS'], trader || address || contract),
                     ('TBLBFORMMASEK', ARRAY['TTSIRT'], contact)) parties (target, prefixes, definitions),
             unnest(prefixes) prefix, unnest(definitions) definition
        GROUP BY target
    LOOP
        EXECUTE statement;
    END LOOP;
END $do$;
CALL scope_view('BFORMMASEK', 'unit');

-- One row at most: the branch's own, else the first of its business unit.
CREATE OR REPLACE VIEW BFORMMAS AS
SELECT * FROM TBLBFORMMAS
WHERE ISLETME_KODU = session_unit()
  AND SUBE_KODU = (SELECT b.SUBE_KODU FROM TBLBFORMMAS b WHERE b.ISLETME_KODU = session_unit()
                   ORDER BY b.SUBE_KODU <> session_branch(), b.SUBE_KODU LIMIT 1);
