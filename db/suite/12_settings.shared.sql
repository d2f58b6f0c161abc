-- Special parameters: a pair that is present switches its feature on. A unit or branch of -1 stands for all.
CREATE TABLE IF NOT EXISTS PRGOZELPRM (
    PAKETNO      smallint NOT NULL DEFAULT 0,
    SIRKET_KODU  varchar(50) COLLATE "C" NOT NULL,
    ISLETME_KODU smallint NOT NULL DEFAULT -1,
    SUBE_KODU    smallint NOT NULL DEFAULT -1,
    GRUPKOD      varchar(50) COLLATE "C" NOT NULL,
    ANAHTAR      varchar(50) COLLATE "C" NOT NULL,
    DEGER        varchar(255),
    PRIMARY KEY (PAKETNO, SIRKET_KODU, GRUPKOD, ANAHTAR, ISLETME_KODU, SUBE_KODU)
);

-- What the desktop and the windows remember, per user or per machine.
CREATE TABLE IF NOT EXISTS KOVRELREGISTRY (
    REGKEY       varchar COLLATE "C" NOT NULL,
    REGNAME      varchar COLLATE "C" NOT NULL,
    REGNUMBERVAL numeric,
    REGBLOBVAL   text,
    KOVVERSION   varchar(50),
    PRIMARY KEY (REGKEY, REGNAME)
);
