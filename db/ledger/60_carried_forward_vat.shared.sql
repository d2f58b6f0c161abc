-- The carried-forward VAT list: what each computed month of a company, business unit and branch found, kept for all
-- companies together. A month is the period row in TBLYKDV_MAS, the recipe usage of the products sold in it, the
-- purchase lines whose quantities that usage took (oldest first) with the VAT it carries, and the import expense VAT
-- shared over the lines of each import file.

CREATE TABLE IF NOT EXISTS TBLYKDV_MAS (
    INCKEYNO serial PRIMARY KEY,
    SIRKET varchar(50) COLLATE "C" NOT NULL,
    AY smallint NOT NULL,
    YIL smallint NOT NULL,
    CALISMABASLANGICI timestamp,
    SUBE_KODU integer NOT NULL,
    ISLETME_KODU integer NOT NULL
);
CREATE INDEX IF NOT EXISTS TBLYKDV_MAS_SIRKET ON TBLYKDV_MAS (SIRKET, ISLETME_KODU, SUBE_KODU);

-- The raw materials that the products sold in a month took, by their recipes; a product without a recipe (trade
-- goods), or one worked by a subcontractor, takes itself.
CREATE TABLE IF NOT EXISTS TBLYKDV_RECETE (
    INCKEYNO serial PRIMARY KEY,
    SIRKET varchar(50) COLLATE "C" NOT NULL,
    AY smallint NOT NULL,
    YIL smallint NOT NULL,
    ISLETME_KODU integer NOT NULL,
    SUBE_KODU integer NOT NULL,
    ANA_MAMUL_KODU varchar(35) COLLATE "C" NOT NULL,
    HAM_KODU varchar(35) COLLATE "C" NOT NULL,
    SATIS_TIP smallint,                                 -- TIPI of the sales invoices: 6 exports
    SATIS_I_YEDEK1 integer,                             -- the operation type of the sales lines
    SATIS_MIKTAR numeric(28, 8) NOT NULL DEFAULT 0,     -- the product sold
    MIKTAR numeric(28, 8) NOT NULL DEFAULT 0            -- the raw material it took
);
CREATE INDEX IF NOT EXISTS TBLYKDV_RECETE_DONEM ON TBLYKDV_RECETE (SIRKET, YIL, AY);

-- A purchase line (or an opening line, DEVIR_KAYIT 1) of which a month's usage took a quantity, with what it showed
-- then: the report lists these rows.
CREATE TABLE IF NOT EXISTS TBLYKDV_KULLANIM (
    INCKEYNO serial PRIMARY KEY,
    YKDV_SIRKET varchar(50) COLLATE "C" NOT NULL,
    AY smallint NOT NULL,
    YIL smallint NOT NULL,
    ISLETME_KODU integer NOT NULL,
    SUBE_KODU integer NOT NULL,
    ANA_MAMUL_KODU varchar(35) COLLATE "C",
    ANA_MAMUL_ADI varchar(100),
    SATIS_TIP smallint,
    SATIS_I_YEDEK1 integer,
    FATURA_SIRKET varchar(50) COLLATE "C",
    STHAR_INCKEYNO integer,
    DEVIR_KAYIT smallint NOT NULL DEFAULT 0,
    STHAR_TARIH timestamp,
    FISNO varchar(16) COLLATE "C",
    CARI_KOD varchar(15) COLLATE "C",
    CARI_ISIM varchar(100),
    VERGI_NUMARASI varchar(15),
    GIB_FATIRS_NO varchar(16) COLLATE "C",
    EBELGE smallint NOT NULL DEFAULT 0,
    STOK_KODU varchar(35) COLLATE "C",
    STOK_ADI varchar(255),
    OLCUBR varchar(10),
    FATURA_MIKTAR numeric(28, 8) DEFAULT 0,
    VUD_TUTAR numeric(28, 8) DEFAULT 0,
    FATURA_KDV numeric(28, 8) DEFAULT 0,               -- the line's VAT
    KDV_ORANI numeric(28, 8) DEFAULT 0,
    GGB_NO varchar(20),
    KDVDONEMI varchar(6),
    FATURA_TUTAR numeric(28, 8) DEFAULT 0,             -- the invoice without VAT
    FATURA_TOPLAMKDV numeric(28, 8) DEFAULT 0,         -- the invoice's VAT
    MIKTAR numeric(28, 8) NOT NULL DEFAULT 0,          -- the quantity taken
    KULLANILAN_KDV numeric(28, 8) NOT NULL DEFAULT 0   -- the VAT that quantity carries
);
-- An opening line is known by its key (free or taken, invoice, seller, line number, branch), which stays when the
-- line is removed and typed again; its INCKEYNO does not. Rows made before these columns are known by INCKEYNO.
ALTER TABLE TBLYKDV_KULLANIM ADD COLUMN IF NOT EXISTS DEVIR_SERBEST varchar(1);
ALTER TABLE TBLYKDV_KULLANIM ADD COLUMN IF NOT EXISTS DEVIR_KALEM_SIRA_NO integer;
ALTER TABLE TBLYKDV_KULLANIM ADD COLUMN IF NOT EXISTS DEVIR_SUBE_KODU integer;
-- The stock line of the invoice that an opening taken from an invoice stands for: once the opening is deleted, the
-- invoice's line is read whole, and what the opening took of it is used of the line.
ALTER TABLE TBLYKDV_KULLANIM ADD COLUMN IF NOT EXISTS DEVIR_STHAR_INCKEYNO integer;
CREATE INDEX IF NOT EXISTS TBLYKDV_KULLANIM_DEVIR_SATIRI ON TBLYKDV_KULLANIM (FATURA_SIRKET, DEVIR_STHAR_INCKEYNO)
    WHERE DEVIR_STHAR_INCKEYNO IS NOT NULL;
CREATE INDEX IF NOT EXISTS TBLYKDV_KULLANIM_DONEM ON TBLYKDV_KULLANIM (YKDV_SIRKET, YIL, AY);
CREATE INDEX IF NOT EXISTS TBLYKDV_KULLANIM_SATIR ON TBLYKDV_KULLANIM (FATURA_SIRKET, STHAR_INCKEYNO);

-- An import invoice line's share of its file's expense VAT, found in a month; a line is shared once a month.
CREATE TABLE IF NOT EXISTS TBLYKDV_ITH_DETAY (
    ISLETME_KODU integer NOT NULL,
    SUBE_KODU integer NOT NULL,
    YKDV_SIRKET varchar(50) COLLATE "C" NOT NULL,
    STHAR_SIRKET varchar(50) COLLATE "C" NOT NULL,
    AY smallint NOT NULL,
    YIL smallint NOT NULL,
    STHAR_INCKEYNO integer NOT NULL,
    KDV_TUTAR numeric(28, 8) NOT NULL DEFAULT 0,
    PRIMARY KEY (YKDV_SIRKET, ISLETME_KODU, SUBE_KODU, YIL, AY, STHAR_SIRKET, STHAR_INCKEYNO)
);

-- A purchase line of a product worked by a subcontractor (FASON_TIP F) or bought for it (A); made anew by every run.
CREATE TABLE IF NOT EXISTS TBLYKDV_FASON_DETAY (
    ISLETME_KODU integer NOT NULL,
    SUBE_KODU integer NOT NULL,
    YKDV_SIRKET varchar(50) COLLATE "C" NOT NULL,
    STHAR_SIRKET varchar(50) COLLATE "C" NOT NULL,
    STHAR_INCKEYNO integer NOT NULL,
    FASON_TIP varchar(1),
    FASON_URUN_KODU varchar(35) COLLATE "C"
);

-- The views read with the rights of whoever reads them, so that a company's reading role sees its own company's rows
-- alone (97_company_rows.shared.sql).
CREATE OR REPLACE VIEW YKDV_RECETE_HM WITH (security_invoker = true) AS
SELECT SIRKET, AY, YIL, ANA_MAMUL_KODU, HAM_KODU, ISLETME_KODU, SUBE_KODU FROM TBLYKDV_RECETE;

CREATE OR REPLACE VIEW YKDV_VDRAPOR_ICMAL WITH (security_invoker = true) AS
SELECT AY, YIL, YKDV_SIRKET SIRKET, ISLETME_KODU, SUBE_KODU, SATIS_TIP, STHAR_TARIH TARIH, FISNO, CARI_KOD,
       GIB_FATIRS_NO, EBELGE, CARI_ISIM, VERGI_NUMARASI, FATURA_TUTAR, FATURA_TOPLAMKDV FATURA_KDV, KULLANILAN_KDV,
       GGB_NO, KDVDONEMI, STOK_ADI HIZMET_CINSI, MIKTAR, OLCUBR, SATIS_I_YEDEK1
FROM TBLYKDV_KULLANIM;

CREATE OR REPLACE VIEW YKDV_VDRAPOR_DETAY WITH (security_invoker = true) AS
SELECT AY, YIL, YKDV_SIRKET SIRKET, ISLETME_KODU, SUBE_KODU, SATIS_TIP, FATURA_SIRKET, STHAR_TARIH, EBELGE,
       GIB_FATIRS_NO, FISNO, CARI_KOD, CARI_ISIM, VERGI_NUMARASI, STOK_KODU, STOK_ADI, FATURA_MIKTAR, OLCUBR, MIKTAR,
       VUD_TUTAR, FATURA_KDV, KULLANILAN_KDV, GGB_NO, SATIS_I_YEDEK1, ANA_MAMUL_KODU, ANA_MAMUL_ADI, KDV_ORANI
FROM TBLYKDV_KULLANIM;

-- The company databases whose purchases a company's list reads: the company itself first, then the companies whose
-- data it took over, one after the other.
CREATE OR REPLACE FUNCTION KSP_YKDV_SIRKETBUL(sirket varchar) RETURNS TABLE (VTADI varchar, SIRA integer)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
    WITH RECURSIVE zincir (SIRKET, DEVSIRKET, SIRA) AS (
        SELECT S.SIRKET, S.DEVSIRKET, 0 FROM SIRKETLER30 S WHERE S.SIRKET = upper(KSP_YKDV_SIRKETBUL.sirket)
        UNION ALL
        SELECT S.SIRKET, S.DEVSIRKET, Z.SIRA + 1 FROM SIRKETLER30 S JOIN zincir Z ON S.SIRKET = Z.DEVSIRKET
        WHERE Z.SIRA < 20)
    SELECT Z.SIRKET::varchar, Z.SIRA FROM zincir Z
    WHERE EXISTS (SELECT FROM pg_namespace N WHERE N.nspname = lower(Z.SIRKET))
    ORDER BY Z.SIRA
$$;
