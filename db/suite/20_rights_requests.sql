-- Rights that users have asked for.
CREATE SEQUENCE IF NOT EXISTS TBLKULLANHAKTALEP_SEQ;
CREATE TABLE IF NOT EXISTS TBLKULLANHAKTALEP (
    INCKEYNO integer PRIMARY KEY DEFAULT nextval('TBLKULLANHAKTALEP_SEQ'),
    SUBE_KODU integer NOT NULL DEFAULT session_branch(),
    TALEPEDENKULLANICI integer NOT NULL,                -- the user's SSOUSERID
    MODUL_NO integer NOT NULL,
    PROGRAM_NO integer NOT NULL,
    TALEPSORGU varchar(1) DEFAULT 'E',
    DURUM varchar(1) NOT NULL DEFAULT 'B'               -- B waiting
);
CALL add_audit_columns('TBLKULLANHAKTALEP');
CALL scope_view('KULLANHAKTALEP', 'branch');
