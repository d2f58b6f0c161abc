-- Fiscal years that were closed within this company, without a carry-over into a new one.
CREATE SEQUENCE IF NOT EXISTS TBLDEVIRSIZLOG_SEQ;
CREATE TABLE IF NOT EXISTS TBLDEVIRSIZLOG (
    INCKEYNO integer PRIMARY KEY DEFAULT nextval('TBLDEVIRSIZLOG_SEQ'),
    BASTAR date NOT NULL,
    BITTAR date NOT NULL,
    ACILISFISNO varchar(15) COLLATE "C",                -- the opening voucher of the year after
    FISAY smallint,
    FISYIL smallint
);
CALL add_audit_columns('TBLDEVIRSIZLOG');
CALL scope_view('DEVIRSIZLOG', 'all');
