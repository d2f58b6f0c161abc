-- The suite's modules and programs. A name is the number of a message in the catalogue of module 0.
CREATE TABLE IF NOT EXISTS MODUL (
    MODUL_NO smallint PRIMARY KEY,
    MODUL_AD integer NOT NULL
);

CREATE TABLE IF NOT EXISTS PROGRAM (
    MODUL_NO   smallint NOT NULL,
    PROGRAM_NO integer NOT NULL,
    PROGRAM_AD integer NOT NULL DEFAULT 0,
    PRIMARY KEY (MODUL_NO, PROGRAM_NO)
);

-- The programs that users have defined, by the platform company that offers them.
CREATE TABLE IF NOT EXISTS KDINESNELERI (
    PAKETNO           integer NOT NULL,
    KDISIRKET         varchar(50) COLLATE "C" NOT NULL,
    PROGNO            integer NOT NULL,
    NESNETIPI         varchar(1),
    NESNEKOD          varchar(8) COLLATE "C",
    BASLIK            varchar(50),
    GRUPADI           varchar(50),
    KULLANILACAKMODNO integer,
    I_YEDEK1          integer,
    PRIMARY KEY (PAKETNO, KDISIRKET, PROGNO)
);
