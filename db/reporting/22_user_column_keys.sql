-- The key values that one run of a report gives its user-defined columns; the column query joins them under the
-- alias A. A run deletes its own rows (XSESSIONID) when its result window goes.
CREATE TABLE IF NOT EXISTS TBLANAHTARSAHALAR (
    XSESSIONID  varchar(40) COLLATE "C" NOT NULL,
    XSHEETNUM   integer NOT NULL,
    XSATIRNO    integer NOT NULL,
    XANAHTAR1   varchar,
    XANAHTAR2   varchar,
    XANAHTAR3   varchar,
    XANAHTAR4   varchar,
    XANAHTAR5   varchar,
    XANAHTAR6   varchar,
    XANAHTAR7   varchar,
    XANAHTAR8   varchar,
    XANAHTAR9   varchar,
    XANAHTAR10  varchar
);
CREATE INDEX IF NOT EXISTS TBLANAHTARSAHALAR_RUN ON TBLANAHTARSAHALAR (XSESSIONID, XSHEETNUM, XSATIRNO);
