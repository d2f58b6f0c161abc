-- The transaction types that the integration stamps on voucher lines.
CREATE TABLE IF NOT EXISTS TBLREFERANS (
    ENTEG_REF_KOD varchar(8) COLLATE "C" PRIMARY KEY,
    ENTEG_ISIM varchar(100)
);
CALL add_audit_columns('TBLREFERANS');
CALL scope_view('REFERANS', 'all');
