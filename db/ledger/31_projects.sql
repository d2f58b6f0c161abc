CREATE TABLE IF NOT EXISTS TBLPROJE (
    PROJE_KODU varchar(15) COLLATE "C" PRIMARY KEY,
    PROJE_ACIKLAMA varchar(100),
    TUR varchar(1) NOT NULL DEFAULT 'M',                -- A main project; M takes postings
    SORUMLU varchar(50),
    DURUM varchar(50),
    RAPOR_KOD1 varchar(8) COLLATE "C",
    RAPOR_KOD2 varchar(8) COLLATE "C",
    REF_KOD varchar(15) COLLATE "C",
    BASTAR date,
    BITTAR date,
    ISLETME_KODU integer NOT NULL DEFAULT -1
);
CALL add_audit_columns('TBLPROJE');
CALL scope_view('PROJE', 'unit');

-- The reference and project codes that are offered for a current account. An empty key fits any.
CREATE TABLE IF NOT EXISTS TBLREFPROJE (
    ANAHTAR1 varchar(35) COLLATE "C" DEFAULT '',
    ANAHTAR2 varchar(35) COLLATE "C" DEFAULT '',
    CARI_KOD varchar(35) COLLATE "C" DEFAULT '',
    REFERANS_KODU varchar(15) COLLATE "C",
    PROJE_KODU varchar(15) COLLATE "C" REFERENCES TBLPROJE ON UPDATE CASCADE ON DELETE SET NULL,
    PRIMARY KEY (CARI_KOD, ANAHTAR1, ANAHTAR2)
);

-- The row that fits the keys most closely; the account counts most.
CREATE OR REPLACE FUNCTION KSF_REFPROJEGETIR(key1 text, key2 text, account text)
RETURNS TABLE (REFERANS_KODU varchar, PROJE_KODU varchar) LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
    SELECT r.REFERANS_KODU, r.PROJE_KODU FROM TBLREFPROJE r
    WHERE r.CARI_KOD IN ('', account) AND r.ANAHTAR1 IN ('', key1) AND r.ANAHTAR2 IN ('', key2)
    ORDER BY r.CARI_KOD DESC, r.ANAHTAR1 DESC, r.ANAHTAR2 DESC
    LIMIT 1
$$;
