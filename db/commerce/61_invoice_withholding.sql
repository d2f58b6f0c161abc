-- What the invoices' withholding rests on. The sales and the purchase invoice parameters, per branch: what the second
-- sub-total means ("TEVKİFAT" when it holds the withheld VAT) and the default withholding ratio; a purchase row also
-- says whether its discounts are stepped. The withholding codes, by an invoice's special code KOD2 for a branch or for all (-1): their ratio and, in
-- I_YEDEK3, the operation type of the returns' annexes.
CREATE TABLE IF NOT EXISTS TBLSFATUPRM (
    SUBE_KODU integer PRIMARY KEY DEFAULT session_branch(),
    FAT_ALTM2_VARMI varchar(1) DEFAULT 'H',
    FAT_ALTM2_TANIM varchar(20),
    TEVKIFATORANIPAY smallint DEFAULT 0,
    TEVKIFATORANIPAYDA smallint DEFAULT 0
);
CALL scope_view('SFATUPRM', 'branch');

CREATE TABLE IF NOT EXISTS TBLAFATUPRM (
    SUBE_KODU integer PRIMARY KEY DEFAULT session_branch(),
    FAT_ALTM2_VARMI varchar(1) DEFAULT 'H',
    FAT_ALTM2_TANIM varchar(20),
    TEVKIFATORANIPAY smallint DEFAULT 0,
    TEVKIFATORANIPAYDA smallint DEFAULT 0,
    KADEMELI varchar(1)
);
CALL scope_view('AFATUPRM', 'branch');
-- What the purchase parameters read of the general ones: the special codes that purchases ask for.
ALTER TABLE TBLPARAM ADD COLUMN IF NOT EXISTS OKOD1_ALTAVKODD varchar(1),
                     ADD COLUMN IF NOT EXISTS ALIS_KODU_1 varchar(1), ADD COLUMN IF NOT EXISTS ALIS_KODU_2 varchar(1),
                     ADD COLUMN IF NOT EXISTS ALIS_KODU_3 varchar(1), ADD COLUMN IF NOT EXISTS ALIS_KODU_4 varchar(1),
                     ADD COLUMN IF NOT EXISTS ALIS_KODUN_DEGERI_1 varchar(1),
                     ADD COLUMN IF NOT EXISTS ALIS_KODUN_DEGERI_2 varchar(1),
                     ADD COLUMN IF NOT EXISTS ALIS_KODUN_DEGERI_3 varchar(1),
                     ADD COLUMN IF NOT EXISTS ALIS_KODUN_DEGERI_4 varchar(1);

CREATE TABLE IF NOT EXISTS TBLTEVKIFATKOD (
    SUBE_KODU integer NOT NULL,
    OZELKOD varchar(1) COLLATE "C" NOT NULL,
    PAY smallint DEFAULT 0,
    PAYDA smallint DEFAULT 0,
    I_YEDEK3 varchar(10),
    PRIMARY KEY (SUBE_KODU, OZELKOD)
);
CALL scope_view('TEVKIFATKOD', 'all');

-- The e-invoice series of a branch (C_YEDEK1 empty an e-invoice series, A an e-archive one), and the unit codes of the
-- e-invoice and e-archive parameters: the first three characters of an e-invoice number.
CREATE TABLE IF NOT EXISTS TBLEFATSERI (
    SUBE_KODU integer NOT NULL,
    SERI varchar(3) COLLATE "C" NOT NULL,
    C_YEDEK1 varchar(1),
    PRIMARY KEY (SUBE_KODU, SERI)
);
CALL scope_view('EFATSERI', 'all');
ALTER TABLE TBLEFATPRM ADD COLUMN IF NOT EXISTS BIRIMKOD varchar(3) COLLATE "C";
CALL scope_view('EFATPRM', 'all');
ALTER TABLE TBLEARSIVPRM ADD COLUMN IF NOT EXISTS BIRIMKOD varchar(3) COLLATE "C";
CALL scope_view('EARSIVPRM', 'all');
