-- Users (numbers above 0) and their groups (numbers below -1), a row for each branch in which they work.
CREATE TABLE IF NOT EXISTS TBLKULLANP (
    SUBE_KODU      smallint NOT NULL REFERENCES TBLSUBELER,
    KULLANICI_NO   smallint NOT NULL,
    KULLANICI_ISIM varchar(50) NOT NULL,
    ISIM_SOYAD     varchar(100),
    ADMINMI        varchar(1) NOT NULL DEFAULT 'H',
    GRUPKODU       smallint,
    -- The general date lock: the days on which the user may work. Null is an open bound.
    TRH_KILIT_BAS  date,
    TRH_KILIT_BIT  date,
    SSOUSERID      integer,      -- The person behind the rows of several branches; null means KULLANICI_NO.
    EMAIL          varchar(255),
    CEPTEL         varchar(20),
    SIFRE_HASH     varchar,      -- Argon2id. Without one the user cannot log in.
    SIFRE          varchar(255), -- For the platform of user-defined programs, scrambled; never the login password.
    PRIMARY KEY (SUBE_KODU, KULLANICI_NO),
    FOREIGN KEY (SUBE_KODU, GRUPKODU) REFERENCES TBLKULLANP ON DELETE SET NULL (GRUPKODU)
);
CREATE UNIQUE INDEX IF NOT EXISTS TBLKULLANP_ISIM ON TBLKULLANP (SUBE_KODU, upper(KULLANICI_ISIM));

-- What a user or a group may do in a program; 'E' grants.
CREATE TABLE IF NOT EXISTS TBLKULLANPROGP (
    SUBE_KODU     smallint NOT NULL,
    KULLANICI_NO  smallint NOT NULL,
    MODUL_NO      smallint NOT NULL,
    PROGRAM_NO    integer NOT NULL,
    SORGU         varchar(1) NOT NULL DEFAULT 'H',
    KAYIT         varchar(1) NOT NULL DEFAULT 'H',
    DUZELTME      varchar(1) NOT NULL DEFAULT 'H',
    SILME         varchar(1) NOT NULL DEFAULT 'H',
    FIS_BASIM     varchar(1),
    EXCEL_AKTARIM varchar(1),
    YEDEK3        varchar(1), -- Online integration.
    YEDEK4        varchar(1), -- The integration right; 'V' follows the company's default.
    YEDEK5        date,       -- The program's date lock, from
    YEDEK6        date,       -- and to.
    PRIMARY KEY (SUBE_KODU, KULLANICI_NO, MODUL_NO, PROGRAM_NO),
    FOREIGN KEY (SUBE_KODU, KULLANICI_NO) REFERENCES TBLKULLANP ON UPDATE CASCADE ON DELETE CASCADE
);

-- Rights in a module handed over from one user to another; active while DURUMU is 1.
CREATE TABLE IF NOT EXISTS TBLKULHAKDEVIR (
    SUBE_KODU           smallint NOT NULL,
    DEVIRYAPACAKKUL_NO  smallint NOT NULL,
    DEVIRYAPILANKUL_NO  smallint NOT NULL,
    MODUL_NO            smallint NOT NULL,
    DURUMU              smallint NOT NULL DEFAULT 1,
    PRIMARY KEY (SUBE_KODU, DEVIRYAPILANKUL_NO, MODUL_NO, DEVIRYAPACAKKUL_NO),
    FOREIGN KEY (SUBE_KODU, DEVIRYAPACAKKUL_NO) REFERENCES TBLKULLANP ON UPDATE CASCADE ON DELETE CASCADE,
    FOREIGN KEY (SUBE_KODU, DEVIRYAPILANKUL_NO) REFERENCES TBLKULLANP ON UPDATE CASCADE ON DELETE CASCADE
);

-- The rights that a user has been handed in a program, and for which days.
CREATE TABLE IF NOT EXISTS TBLKULHAKDEVIRPROGP (
    SUBE_KODU          smallint NOT NULL,
    DEVIRYAPILANKUL_NO smallint NOT NULL,
    MODUL_NO           smallint NOT NULL,
    PROGRAM_NO         integer NOT NULL,
    BASLANGIC_TARIH    date NOT NULL,
    BITIS_TARIH        date NOT NULL,
    SORGU              varchar(1) NOT NULL DEFAULT 'H',
    KAYIT              varchar(1) NOT NULL DEFAULT 'H',
    DUZELTME           varchar(1) NOT NULL DEFAULT 'H',
    SILME              varchar(1) NOT NULL DEFAULT 'H',
    PRIMARY KEY (SUBE_KODU, DEVIRYAPILANKUL_NO, MODUL_NO, PROGRAM_NO),
    FOREIGN KEY (SUBE_KODU, DEVIRYAPILANKUL_NO) REFERENCES TBLKULLANP ON UPDATE CASCADE ON DELETE CASCADE
);

CALL scope_view('KULLANPROGP', 'branch');
CALL scope_view('KULHAKDEVIR', 'branch');
CALL scope_view('KULHAKDEVIRPROGP', 'branch');

-- The users of all branches, since a record names whoever entered it anywhere; without their passwords.
CREATE OR REPLACE VIEW KULLANP AS
SELECT SUBE_KODU, KULLANICI_NO, KULLANICI_ISIM, ISIM_SOYAD, ADMINMI, GRUPKODU, TRH_KILIT_BAS, TRH_KILIT_BIT,
       COALESCE(SSOUSERID, KULLANICI_NO) SSOUSERID, EMAIL, CEPTEL
FROM TBLKULLANP
WHERE (SELECT kovrel.session_branch() IS NOT NULL);

-- People, without the groups, for pick lists; a row for each of their branches.
CREATE OR REPLACE VIEW REHKULLANP AS
SELECT u.SUBE_KODU, u.KULLANICI_NO, u.KULLANICI_ISIM, u.ISIM_SOYAD, u.GRUPKODU GRUP_KODU, g.KULLANICI_ISIM GRUP_ISIM,
       u.SSOUSERID, u.EMAIL, u.CEPTEL
FROM KULLANP u LEFT JOIN TBLKULLANP g ON g.SUBE_KODU = u.SUBE_KODU AND g.KULLANICI_NO = u.GRUPKODU
WHERE u.KULLANICI_NO > 0;

-- The name under which they are read to be grouped by person.
CREATE OR REPLACE VIEW REHKULLANPALL AS SELECT * FROM REHKULLANP;
