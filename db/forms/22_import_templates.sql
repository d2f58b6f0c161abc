-- The saved column assignments of the spreadsheet import.
CREATE SEQUENCE IF NOT EXISTS TBLIMPORTTEMPLATE_SEQ;
CREATE TABLE IF NOT EXISTS TBLIMPORTTEMPLATE (
    INCKEYNO   integer PRIMARY KEY DEFAULT nextval('TBLIMPORTTEMPLATE_SEQ'),
    TITLE      varchar,
    CLASSNAME  varchar COLLATE "C" NOT NULL, -- The row class.
    IMPORTTYPE integer NOT NULL,             -- 0 a worksheet, 1 typed rows.
    SETTINGS   text                          -- JSON.
);
CALL scope_view('IMPORTTEMPLATE', 'all');
