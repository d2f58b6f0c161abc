-- The columns that users add to a window's list, each a query that gives one value for a row.

CREATE SEQUENCE IF NOT EXISTS TBLGRIDCUSTOMCOLUMN_SEQ;
CREATE TABLE IF NOT EXISTS TBLGRIDCUSTOMCOLUMN (
    INCKEYNO integer PRIMARY KEY DEFAULT nextval('TBLGRIDCUSTOMCOLUMN_SEQ'),
    CONTROLNAME varchar(200) NOT NULL,  -- the window's class, a point and the grid's name
    COLUMNCAPTION varchar(35),
    FIELDNAME varchar(50),              -- selected as KCF_<name>
    COLUMNQUERY varchar,
    COLUMNWIDTH integer DEFAULT 50,
    NDS smallint DEFAULT 0,
    MODUL_NO smallint DEFAULT -1,
    PROGRAM_NO integer DEFAULT -1,
    ISLETME_KODU smallint DEFAULT -1,
    SUBE_KODU smallint DEFAULT -1
);
CALL scope_view('GRIDCUSTOMCOLUMN', 'unit');
