-- The carried-forward VAT list of a company: its parameters for each branch, the opening lines of purchases whose
-- quantities were not used up when the list began, the recipes and product cards that its usage reads, and the two
-- routines that work out a month.

CREATE TABLE IF NOT EXISTS TBLYKDV_PARAM (
    SUBE_KODU integer PRIMARY KEY DEFAULT session_branch(),
    DEVIR_BAZ_TARIHI date,                              -- purchases from that day on are read; earlier, openings
    ALIS_FAT_DEGISTIRME varchar(1) DEFAULT 'H',
    FASON_UYGULAMASI varchar(1) DEFAULT 'H',
    FASON_BILGI_YERI smallint DEFAULT 0,                -- 0 the stock card, 1 the purchase invoice's line
    FASON_BILGI_SAHASI varchar(50),
    STOK_ADI_SAHASI varchar(50),
    MALCINSIUYARI varchar(100),
    TICARI_MAL varchar(1) DEFAULT 'H',
    -- The restrictions are kept as the frames' choices, never as SQL to run.
    ALIS_FATURA_KISIT text,
    SATIS_FATURA_KISIT text,
    DEKONT_KISIT text
);
CALL add_audit_columns('TBLYKDV_PARAM');
CALL scope_view('YKDV_PARAM', 'branch');

CREATE SEQUENCE IF NOT EXISTS TBLYKDV_FATURA_DEVIR_SEQ;
CREATE TABLE IF NOT EXISTS TBLYKDV_FATURA_DEVIR (
    INCKEYNO integer NOT NULL DEFAULT nextval('TBLYKDV_FATURA_DEVIR_SEQ') UNIQUE,
    SERBEST varchar(1) NOT NULL DEFAULT 'H',            -- E typed freely, H taken from an invoice
    SIRKET varchar(50) COLLATE "C",
    STHAR_INCKEYNO integer DEFAULT 0,
    TARIH date,
    FISNO varchar(15) COLLATE "C" NOT NULL,
    CARI_KOD varchar(15) COLLATE "C" NOT NULL,
    STOK_KODU varchar(35) COLLATE "C",
    KALEM_SIRA_NO integer NOT NULL DEFAULT 0,
    FATURA_MIKTAR numeric(28, 8) DEFAULT 0,
    KULLANILAN_MIKTAR numeric(28, 8) DEFAULT 0,
    KULLANILACAK_MIKTAR numeric(28, 8) DEFAULT 0,
    KDV_ORANI numeric(28, 8) DEFAULT 0,
    VUD_FIYAT numeric(28, 8) DEFAULT 0,
    VUD_TUTAR numeric(28, 8) DEFAULT 0,
    EXGUMRUKNO varchar(20),
    FASON_FATURA varchar(1) DEFAULT 'H',
    FASON_URUN_KODU varchar(35) COLLATE "C",
    RESMI_BELGE_NO varchar(16),
    ISLETME_KODU integer NOT NULL DEFAULT session_unit(),
    SUBE_KODU integer NOT NULL DEFAULT session_branch(),
    PRIMARY KEY (SERBEST, FISNO, CARI_KOD, KALEM_SIRA_NO, ISLETME_KODU, SUBE_KODU)
);
CALL add_audit_columns('TBLYKDV_FATURA_DEVIR');

-- Recipes: the raw materials (HAM_KODU) that one unit of a product takes; the flexible stock master tells products
-- (MAMULMU) and components (BILESENMI).
CREATE TABLE IF NOT EXISTS TBLSTOKURM (
    MAMUL_KODU varchar(35) COLLATE "C" NOT NULL,
    HAM_KODU varchar(35) COLLATE "C" NOT NULL,
    MIKTAR numeric(28, 8) NOT NULL DEFAULT 1,
    PRIMARY KEY (MAMUL_KODU, HAM_KODU)
);
CALL scope_view('STOKURM', 'all');
CREATE TABLE IF NOT EXISTS TBLESNSTMAS (
    STOKKODU varchar(35) COLLATE "C" PRIMARY KEY,
    MAMULMU varchar(1) DEFAULT 'H',
    BILESENMI varchar(1) DEFAULT 'H'
);
CALL scope_view('ESNSTMAS', 'all');

-- How an import expense receipt is shared over the lines of the documents of its file, and whether an expense type
-- is part of the goods' value.
CREATE SEQUENCE IF NOT EXISTS TBLIHRMASRAFDAGITIMDETAY_SEQ;
CREATE TABLE IF NOT EXISTS TBLIHRMASRAFDAGITIMDETAY (
    INCKEYNO integer PRIMARY KEY DEFAULT nextval('TBLIHRMASRAFDAGITIMDETAY_SEQ'),
    REFINCKEYNO integer NOT NULL REFERENCES TBLIHRMASRAFDEKONT ON DELETE CASCADE,
    DEKONTNO integer DEFAULT 0,
    DAGITIMTUTAR numeric(28, 8) DEFAULT 0,
    BELGENO varchar(16) COLLATE "C",
    KALEMSIRA integer
);
CALL scope_view('IHRMASRAFDAGITIMDETAY', 'all');
CREATE TABLE IF NOT EXISTS TBLIHRMASRAFTIP (
    KOD varchar(15) COLLATE "C" PRIMARY KEY,
    MALBEDELHESABI varchar(1) DEFAULT 'H'
);
CALL scope_view('IHRMASRAFTIP', 'all');

-- The operation type of an invoice line, which the list shows beside the sales that took a purchase.
ALTER TABLE TBLKALEMDETAY ADD COLUMN IF NOT EXISTS I_YEDEK1 integer;
CALL scope_view('KALEMDETAY', 'all');

-- The descriptions of an invoice's lines (BGTIP the invoice's side, SIRANO its line), where a subcontracting purchase
-- may name the product it was worked for.
CREATE TABLE IF NOT EXISTS TBLSSATIRAC (
    BGTIP varchar(1) COLLATE "C" NOT NULL,
    FATNO varchar(16) COLLATE "C" NOT NULL,
    CKOD varchar(15) COLLATE "C" NOT NULL,
    SIRANO integer NOT NULL,
    ACIKLAMA1 varchar(100), ACIKLAMA2 varchar(100), ACIKLAMA3 varchar(100), ACIKLAMA4 varchar(100),
    ACIKLAMA5 varchar(100), ACIKLAMA6 varchar(100), ACIKLAMA7 varchar(100), ACIKLAMA8 varchar(100),
    ACIKLAMA9 varchar(100), ACIKLAMA10 varchar(100),
    PRIMARY KEY (BGTIP, FATNO, CKOD, SIRANO)
);
CALL scope_view('SSATIRAC', 'all');

-- The changes of stock codes: the lines of a company taken over (SIRKET_KODU) that carry SONRAKI_STOK_KODU stand
-- for CURRENT_STOK_KODU today.
CREATE SEQUENCE IF NOT EXISTS TBLSTOKKODUCHANGELOG_SEQ;
CREATE TABLE IF NOT EXISTS TBLSTOKKODUCHANGELOG (
    INCKEYNO integer PRIMARY KEY DEFAULT nextval('TBLSTOKKODUCHANGELOG_SEQ'),
    SIRKET_KODU varchar(50) COLLATE "C" NOT NULL,
    ONCEKI_STOK_KODU varchar(35) COLLATE "C",
    CURRENT_STOK_KODU varchar(35) COLLATE "C" NOT NULL,
    SONRAKI_STOK_KODU varchar(35) COLLATE "C" NOT NULL,
    DEGISIKLIK_TARIHI timestamp NOT NULL DEFAULT now()
);
CALL scope_view('STOKKODUCHANGELOG', 'all');

-- The opening lines of the session's business unit, with the names that the window shows.
CREATE OR REPLACE VIEW YKDV_FATURA_DEVIR AS
SELECT D.*, C.CARI_ISIM, S.STOK_ADI, F.STOK_ADI FASONURUNISIM, S.OLCU_BR1 OLCUBR
FROM TBLYKDV_FATURA_DEVIR D
LEFT JOIN CASABIT C ON C.CARI_KOD = D.CARI_KOD
LEFT JOIN STSABIT S ON S.STOK_KODU = D.STOK_KODU
LEFT JOIN STSABIT F ON F.STOK_KODU = D.FASON_URUN_KODU
WHERE D.ISLETME_KODU = session_unit() OR session_is_holding();

-- What the window's lookups list of a company's purchases: its invoices, their suppliers, and their lines.
CREATE OR REPLACE VIEW YKDV_FATREHBER AS
SELECT F.FATIRS_NO, F.CARI_KODU, C.CARI_ISIM, F.TARIH, F.ACIKLAMA, F.GIB_FATIRS_NO,
       COALESCE(NULLIF(F.EXGUMRUKNO, ''), EK.GGB_NO) GGB_NO, F.FTIRSIP
FROM FATUIRS F
JOIN CASABIT C ON C.CARI_KOD = F.CARI_KODU
LEFT JOIN FATUIRSEK EK ON EK.FATIRS_NO = F.FATIRS_NO AND EK.CARI_KODU = F.CARI_KODU AND EK.FTIRSIP = F.FTIRSIP
                       AND EK.SUBE_KODU = F.SUBE_KODU;
CREATE OR REPLACE VIEW YKDV_CARIREHBER AS
SELECT S.FISNO, S.STHAR_FTIRSIP, S.STHAR_ACIKLAMA CARI_KOD, C.CARI_ISIM
FROM STHAR S
JOIN CASABIT C ON C.CARI_KOD = S.STHAR_ACIKLAMA;
CREATE OR REPLACE VIEW YKDV_KALEMREHBER AS
SELECT S.FISNO, S.STHAR_ACIKLAMA, S.STHAR_FTIRSIP, S.SIRA, S.STOK_KODU, T.STOK_ADI, S.YAPKOD, Y.GEN_ACIK YAPACIK,
       S.STHAR_GCMIK
FROM STHAR S
JOIN STSABIT T ON T.STOK_KODU = S.STOK_KODU
LEFT JOIN ESNYAPMAS Y ON Y.YAPKOD = S.YAPKOD;

-- The recipe usage of a product in a month: what its sales of the month (pg_temp.ykdv_satis, which the run fills
-- with the sales its restriction lets through) took of each raw material. A product without a recipe takes itself,
-- and so does one worked by a subcontractor where the parameters say so. The rows are those of the session's
-- business unit and branch; a second call for the product replaces them. They are numbered by the first sale of each
-- kind, then by kind: the usage is matched to the purchases in that order, so that the month's first sales, home or
-- export, take the older purchases, whichever order the server's grouping gives.
CREATE OR REPLACE PROCEDURE KSP_YKDV_RECETE_KULLANIM(donem_ay integer, donem_yil integer, urun varchar,
                                                     subeler varchar)
LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
    firma varchar := upper(current_schema());
    -- The session's own branch's parameters, as the run reads them: a head office sees its branches' rows too.
    fason boolean := EXISTS (SELECT FROM YKDV_PARAM WHERE SUBE_KODU = session_branch() AND FASON_UYGULAMASI = 'E');
    bas date := make_date(donem_yil, donem_ay, 1);
BEGIN
    DELETE FROM kovrel.TBLYKDV_RECETE R
    WHERE R.SIRKET = firma AND R.AY = donem_ay AND R.YIL = donem_yil AND R.ISLETME_KODU = session_unit()
      AND R.SUBE_KODU = session_branch() AND R.ANA_MAMUL_KODU = urun;
    INSERT INTO kovrel.TBLYKDV_RECETE (SIRKET, AY, YIL, ISLETME_KODU, SUBE_KODU, ANA_MAMUL_KODU, HAM_KODU, SATIS_TIP,
                                       SATIS_I_YEDEK1, SATIS_MIKTAR, MIKTAR)
    SELECT firma, donem_ay, donem_yil, session_unit(), session_branch(), urun, H.HAM_KODU, S.SATIS_TIP,
           S.SATIS_ISLEM_TIPI, S.MIKTAR, S.MIKTAR * H.MIKTAR
    FROM (SELECT V.SATIS_TIP, V.SATIS_ISLEM_TIPI, SUM(V.STHAR_GCMIK) MIKTAR, MIN(V.STHAR_TARIH) ILK_TARIH
          FROM pg_temp.ykdv_satis V
          WHERE V.STOK_KODU = urun AND V.STHAR_TARIH >= bas AND V.STHAR_TARIH < bas + interval '1 month'
            AND (subeler = 'E' OR V.SUBE_KODU = session_branch())
          GROUP BY V.SATIS_TIP, V.SATIS_ISLEM_TIPI) S
    CROSS JOIN (SELECT U.HAM_KODU, U.MIKTAR FROM STOKURM U WHERE U.MAMUL_KODU = urun
                UNION ALL
                SELECT urun, 1 WHERE fason OR NOT EXISTS (SELECT FROM STOKURM U WHERE U.MAMUL_KODU = urun)) H
    WHERE S.MIKTAR <> 0
    ORDER BY S.ILK_TARIH, S.SATIS_TIP, S.SATIS_ISLEM_TIPI, H.HAM_KODU, H.MIKTAR;
END $$;

-- The month's usage matched to the purchases of pg_temp.ykdv_fatura (opening lines first, then invoice lines, oldest
-- first) as far as their quantities are not used by earlier matches of the business unit, in the company's months or
-- in those of the companies it took over; each match carries the line's VAT, and its share of its import file's
-- expense VAT, in proportion to the quantity it takes. Usage that no purchase covers carries nothing.
CREATE OR REPLACE PROCEDURE KSP_YKDV_RECETE_FATURA(donem_ay integer, donem_yil integer, firma varchar,
                                                   subeler varchar)
LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
    kullanim record;
    satir record;
    kalan numeric;
    alinan numeric;
    ay_sonu date := (make_date(donem_yil, donem_ay, 1) + interval '1 month')::date - 1;
    -- the company and those it took over, whose months begin its chain
    zincir varchar[] := firma || ARRAY(SELECT VTADI FROM KSP_YKDV_SIRKETBUL(firma));
BEGIN
    FOR kullanim IN
        SELECT R.*, COALESCE(S.STOK_ADI, R.ANA_MAMUL_KODU) ANA_MAMUL_ADI FROM kovrel.TBLYKDV_RECETE R
        LEFT JOIN STSABIT S ON S.STOK_KODU = R.ANA_MAMUL_KODU
        WHERE R.SIRKET = firma AND R.AY = donem_ay AND R.YIL = donem_yil AND R.ISLETME_KODU = session_unit()
          AND R.SUBE_KODU = session_branch() AND R.MIKTAR > 0
        ORDER BY R.INCKEYNO
    LOOP
        kalan := kullanim.MIKTAR;
        FOR satir IN
            SELECT F.*,
                   F.MIKTAR - COALESCE((SELECT SUM(K.MIKTAR) FROM kovrel.TBLYKDV_KULLANIM K
                                        WHERE K.ISLETME_KODU = session_unit() AND K.DEVIR_KAYIT = F.DEVIR_KAYIT
                                          -- an opening line is the company's own, whichever company's invoice it
                                          -- stands for, and it is known by its key: removed and typed again, it is
                                          -- the same purchase, of which the months computed have used what they
                                          -- took; an invoice line was also used by the months that the companies
                                          -- taken over computed, which begin the company's chain
                                          AND CASE WHEN F.DEVIR_KAYIT = 1
                                                   THEN K.YKDV_SIRKET = firma AND K.FISNO = F.FISNO
                                                        AND K.CARI_KOD = F.CARI_KOD
                                                        AND CASE WHEN K.DEVIR_SERBEST IS NULL
                                                                 THEN K.STHAR_INCKEYNO = F.INCKEYNO
                                                                 ELSE K.DEVIR_SERBEST = F.SERBEST
                                                                      AND K.DEVIR_KALEM_SIRA_NO = F.SIRA
                                                                      AND K.DEVIR_SUBE_KODU = F.SUBE_KODU END
                                                   ELSE K.STHAR_INCKEYNO = F.INCKEYNO
                                                        AND K.FATURA_SIRKET = F.FATURA_SIRKET
                                                        AND K.YKDV_SIRKET = ANY (zincir) END), 0)
                     -- what an opening taken from an invoice line used of it, where the opening is gone and the line
                     -- is read whole
                     - COALESCE((SELECT SUM(K.MIKTAR) FROM kovrel.TBLYKDV_KULLANIM K
                                 WHERE F.DEVIR_KAYIT = 0 AND K.ISLETME_KODU = session_unit() AND K.DEVIR_KAYIT = 1
                                   AND K.YKDV_SIRKET = firma AND K.FATURA_SIRKET = F.FATURA_SIRKET
                                   AND K.DEVIR_STHAR_INCKEYNO = F.INCKEYNO), 0) ACIK,
                   COALESCE((SELECT SUM(I.KDV_TUTAR) FROM kovrel.TBLYKDV_ITH_DETAY I
                             WHERE I.YKDV_SIRKET = firma AND I.ISLETME_KODU = session_unit()
                               AND I.SUBE_KODU = session_branch() AND I.AY = donem_ay AND I.YIL = donem_yil
                               AND I.STHAR_SIRKET = F.FATURA_SIRKET AND I.STHAR_INCKEYNO = F.INCKEYNO
                               AND F.DEVIR_KAYIT = 0), 0) ITHALAT_KDV
            FROM pg_temp.ykdv_fatura F
            WHERE F.STOK_KODU = kullanim.HAM_KODU AND F.TARIH <= ay_sonu
              AND (subeler = 'E' OR F.SUBE_KODU = session_branch())
            ORDER BY F.DEVIR_KAYIT DESC, F.TARIH, F.FATURA_SIRKET, F.INCKEYNO
        LOOP
            EXIT WHEN kalan <= 0;
            CONTINUE WHEN satir.ACIK <= 0;
            alinan := least(kalan, satir.ACIK);
            INSERT INTO kovrel.TBLYKDV_KULLANIM (
                YKDV_SIRKET, AY, YIL, ISLETME_KODU, SUBE_KODU, ANA_MAMUL_KODU, ANA_MAMUL_ADI, SATIS_TIP, SATIS_I_YEDEK1,
                FATURA_SIRKET, STHAR_INCKEYNO, DEVIR_KAYIT, STHAR_TARIH, FISNO, CARI_KOD, CARI_ISIM, VERGI_NUMARASI,
                GIB_FATIRS_NO, EBELGE, STOK_KODU, STOK_ADI, OLCUBR, FATURA_MIKTAR, VUD_TUTAR, FATURA_KDV, KDV_ORANI,
                GGB_NO, KDVDONEMI, FATURA_TUTAR, FATURA_TOPLAMKDV, MIKTAR, KULLANILAN_KDV, DEVIR_SERBEST,
                DEVIR_KALEM_SIRA_NO, DEVIR_SUBE_KODU, DEVIR_STHAR_INCKEYNO)
            VALUES (
                firma, donem_ay, donem_yil, session_unit(), session_branch(), kullanim.ANA_MAMUL_KODU,
                kullanim.ANA_MAMUL_ADI, kullanim.SATIS_TIP, kullanim.SATIS_I_YEDEK1, satir.FATURA_SIRKET,
                satir.INCKEYNO, satir.DEVIR_KAYIT, satir.TARIH, satir.FISNO, satir.CARI_KOD, satir.CARI_ISIM,
                satir.VERGI_NUMARASI, satir.GIB_FATIRS_NO, satir.EBELGE, satir.STOK_KODU, satir.STOK_ADI, satir.OLCUBR,
                satir.FATURA_MIKTAR, satir.VUD_TUTAR, satir.KDV_TUTAR, satir.KDV_ORANI, satir.GGB_NO, satir.KDVDONEMI,
                satir.FATURA_TUTAR, satir.FATURA_KDV, alinan,
                CASE WHEN satir.FATURA_MIKTAR > 0
                     THEN (satir.KDV_TUTAR + satir.ITHALAT_KDV) * alinan / satir.FATURA_MIKTAR ELSE 0 END,
                satir.SERBEST, CASE WHEN satir.DEVIR_KAYIT = 1 THEN satir.SIRA END,
                CASE WHEN satir.DEVIR_KAYIT = 1 THEN satir.SUBE_KODU END,
                CASE WHEN satir.DEVIR_KAYIT = 1 THEN satir.DEVIR_STHAR_INCKEYNO END);
            kalan := kalan - alinan;
        END LOOP;
    END LOOP;
END $$;
