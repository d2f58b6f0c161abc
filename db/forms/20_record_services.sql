-- Which programs offer tags and locks on their records, and by which table and key columns, in the order of the key.

CREATE TABLE IF NOT EXISTS TBLHASHTAGTABLEVIEW_MAPPING (
    MODUL_NO integer NOT NULL,
    PROGRAM_NO integer NOT NULL,
    TABLENAME varchar(100) NOT NULL,
    VIEWNAME varchar(100) NOT NULL,
    COLUMN1 varchar(100), COLUMN2 varchar(100), COLUMN3 varchar(100),
    COLUMN4 varchar(100), COLUMN5 varchar(100), COLUMN6 varchar(100),
    PRIMARY KEY (MODUL_NO, PROGRAM_NO, TABLENAME, VIEWNAME)
);
CALL scope_view('HASHTAGTABLEVIEW_MAPPING', 'all');

CREATE TABLE IF NOT EXISTS TBLLOCKEDDATA_MAPPING (
    MODUL_NO integer NOT NULL,
    PROGRAM_NO integer NOT NULL,
    TABLENAME varchar(100) NOT NULL,
    COLUMN1 varchar(100), COLUMN2 varchar(100), COLUMN3 varchar(100),
    COLUMN4 varchar(100), COLUMN5 varchar(100), COLUMN6 varchar(100),
    PRIMARY KEY (MODUL_NO, PROGRAM_NO)
);
CALL scope_view('LOCKEDDATA_MAPPING', 'all');
