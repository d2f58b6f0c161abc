-- A user's own copy of a report's result, kept under the report's key as a saved result file.
CREATE TABLE IF NOT EXISTS TBLRAPOROZELKOPYA (
    RAPNO     varchar(100) COLLATE "C" NOT NULL,
    KULNO     integer NOT NULL,
    SONUC     bytea NOT NULL,
    PRIMARY KEY (RAPNO, KULNO)
);
CALL add_audit_columns('TBLRAPOROZELKOPYA');
CALL scope_view('RAPOROZELKOPYA', 'all');
