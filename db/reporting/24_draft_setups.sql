-- How a report is printed on a dot-matrix printer, for all its users: the fields of its set-up as a JSON object.
CREATE TABLE IF NOT EXISTS TBLRAPORTASLAKAYAR (
    RAPNO     varchar(100) COLLATE "C" PRIMARY KEY,
    AYAR      varchar NOT NULL
);
CALL add_audit_columns('TBLRAPORTASLAKAYAR');
CALL scope_view('RAPORTASLAKAYAR', 'all');
