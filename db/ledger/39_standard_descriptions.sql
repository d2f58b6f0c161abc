-- Descriptions that voucher entry offers. Typing "A3" stands for number 3.
CREATE TABLE IF NOT EXISTS TBLTAVACIK (
    AID integer PRIMARY KEY,
    ACIKLAMA varchar(100)
);
CALL add_audit_columns('TBLTAVACIK');
CALL scope_view('TAVACIK', 'all');
