-- Fields that an administrator adds to a window: what they are, which table has them, and what they offer.

CREATE TABLE IF NOT EXISTS TBLURTYENIALAN (
    TIP smallint NOT NULL,                      -- the module type
    ALANADI varchar(50) COLLATE "C" NOT NULL,   -- the column of the data table
    ALANTIPI smallint DEFAULT 1,                -- TCRMCustomField
    BASLIK varchar(100),
    COMPONENTTIP smallint DEFAULT 1,            -- TCRMCustomCtrl
    ONDEGER varchar(255),
    UZUNLUK integer DEFAULT 0,
    PRIMARY KEY (TIP, ALANADI)
);
CALL scope_view('URTYENIALAN', 'all');

CREATE TABLE IF NOT EXISTS TBLURTYENIALANTABLO (
    TABLOADI varchar(100) COLLATE "C" NOT NULL,
    TIP smallint NOT NULL,
    ALANADI varchar(50) COLLATE "C" NOT NULL,
    AKTIF varchar(1) DEFAULT 'E',
    GOSTERSIRASI integer DEFAULT 0,
    ZORUNLU varchar(1) DEFAULT 'H',
    C_YEDEK1 varchar(1) DEFAULT 'H',            -- a line below the field
    C_YEDEK2 varchar(1) DEFAULT 'H',
    SUTUNSAY smallint DEFAULT 1,
    GRUPBASLIK varchar(100),
    LINK varchar(1) DEFAULT 'H',
    LINKDATA varchar,
    ONDEGERDINAMIK varchar(1) DEFAULT 'H',      -- the values come from a query
    EKREHBER varchar(1) DEFAULT 'H',
    TUS integer DEFAULT 0,
    SIRA integer DEFAULT 0,
    PRIMARY KEY (TABLOADI, TIP, ALANADI)
);
CALL scope_view('URTYENIALANTABLO', 'all');

CREATE TABLE IF NOT EXISTS TBLURTYENIALANDEGER (
    TIP smallint NOT NULL,
    ALANADI varchar(50) COLLATE "C" NOT NULL,
    GOSTERSIRASI integer NOT NULL,              -- 0 on the row that describes a query
    DEGER varchar(255),
    TABLEVIEWNAME varchar(255),
    COLUMNNAME varchar(255),
    KISITSQL varchar,
    SIRALAMASQL varchar,
    PRIMARY KEY (TIP, ALANADI, GOSTERSIRASI)
);
CALL scope_view('URTYENIALANDEGER', 'all');
