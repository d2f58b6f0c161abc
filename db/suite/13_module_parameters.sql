-- What the session reads of the other modules' parameters. A missing row means the defaults.
CREATE TABLE IF NOT EXISTS TBLCARIPARAM (
    ISLETME_KODU smallint PRIMARY KEY REFERENCES TBLISLETMELER,
    C_YEDEK1     varchar(1) -- Current accounts are 0 common, 1 per unit and branch, 2 per branch.
);

CREATE TABLE IF NOT EXISTS TBLSTOKPARAM (
    ISLETME_KODU smallint PRIMARY KEY REFERENCES TBLISLETMELER,
    OZEL_MALIYET varchar(1),
    C_YEDEK2     varchar(1), -- Costs include the branches.
    C_YEDEK5     varchar(1), -- Flexible structures,
    C_YEDEK8     varchar(1), -- and how they are described.
    C_YEDEK6     varchar(1), -- Costs by date.
    C_YEDEK7     varchar(1)  -- Costs not by branch.
);

-- '1' switches each on.
CREATE TABLE IF NOT EXISTS TBLLOGPARAM (
    SUBE_KODU       smallint PRIMARY KEY REFERENCES TBLSUBELER,
    LOGTUTULSUN     varchar(1),
    DUZELTESKITUT   varchar(1),
    RAPLOGAYAZILSIN varchar(1)
);

-- The accounts of invoice discounts, by special code 2 or, where that is null, for all.
CREATE TABLE IF NOT EXISTS TBLFATUISK (
    SUBE_KODU        smallint NOT NULL REFERENCES TBLSUBELER,
    OZELKOD2DEGERI   varchar(1),
    ALIS_HES_KOD_1   varchar(35) COLLATE "C",
    ALIS_HES_KOD_2   varchar(35) COLLATE "C",
    ALIS_HES_KOD_3   varchar(35) COLLATE "C",
    ALIS_HES_KOD_4   varchar(35) COLLATE "C",
    ALIS_HES_KOD_5   varchar(35) COLLATE "C",
    VERISK_HES_KOD_1 varchar(35) COLLATE "C",
    VERISK_HES_KOD_2 varchar(35) COLLATE "C",
    VERISK_HES_KOD_3 varchar(35) COLLATE "C",
    VERISK_HES_KOD_4 varchar(35) COLLATE "C",
    VERISK_HES_KOD_5 varchar(35) COLLATE "C",
    UNIQUE NULLS NOT DISTINCT (SUBE_KODU, OZELKOD2DEGERI)
);

-- Account codes that are converted when a document of a transaction type is posted.
CREATE TABLE IF NOT EXISTS TBLHESKODESLES (
    ISLETME_KODU smallint NOT NULL DEFAULT -1 REFERENCES TBLISLETMELER,
    SUBE_KODU    smallint NOT NULL DEFAULT -1 REFERENCES TBLSUBELER,
    ISLEMTIPI    varchar(8) COLLATE "C" NOT NULL,
    KAYNAKHESKOD varchar(35) COLLATE "C" NOT NULL,
    HEDEFHESKOD  varchar(35) COLLATE "C" NOT NULL,
    PRIMARY KEY (ISLETME_KODU, SUBE_KODU, ISLEMTIPI, KAYNAKHESKOD)
);

-- Small settings of programs: those of program 0 per branch, the others under branch -1.
CREATE TABLE IF NOT EXISTS TBLPRGPRM (
    PRGID     smallint NOT NULL,
    SUBE_KODU smallint NOT NULL REFERENCES TBLSUBELER,
    ANAHTAR   varchar(100) COLLATE "C" NOT NULL,
    DEGER     varchar,
    PRIMARY KEY (PRGID, SUBE_KODU, ANAHTAR)
);
CALL add_audit_columns('TBLPRGPRM');

-- The platform company whose user-defined programs a unit or a branch runs.
CREATE TABLE IF NOT EXISTS KDIBAGLANTI (
    ISLETME_KODU smallint NOT NULL DEFAULT -1 REFERENCES TBLISLETMELER,
    SUBE_KODU    smallint NOT NULL DEFAULT -1 REFERENCES TBLSUBELER,
    KDISIRKETADI varchar(50) COLLATE "C" NOT NULL,
    ORTAKBAG     smallint NOT NULL DEFAULT 0, -- 1: all users share the login below.
    KDIKULADI    varchar(255),
    KDIKULSIFRE  varchar(255),
    PRIMARY KEY (ISLETME_KODU, SUBE_KODU)
);

-- The programs whose changes can be logged.
CREATE TABLE IF NOT EXISTS KOVRELLOG_MAPPING (
    MODUL_NO   smallint NOT NULL,
    PROGRAM_NO integer NOT NULL,
    PRIMARY KEY (MODUL_NO, PROGRAM_NO)
);

CALL scope_view('CARIPARAM', 'unit');
CALL scope_view('STOKPARAM', 'unit');
CALL scope_view('LOGPARAM', 'branch');
CALL scope_view('FATUISK', 'branch');
