-- Postings of other modules that wait to be turned into vouchers.

CREATE SEQUENCE IF NOT EXISTS TBLTAVAGEC_SEQ;
CREATE TABLE IF NOT EXISTS TBLTAVAGEC (
    INCKEYNO integer PRIMARY KEY DEFAULT nextval('TBLTAVAGEC_SEQ'),
    SUBE_KODU integer NOT NULL DEFAULT session_branch(),
    KAYITTIPI smallint NOT NULL DEFAULT 1,              -- 1 new, 2 and 4 posted again, 3 cancelled, 5 log or deletion
    MGECDK varchar(2),                                  -- with the amount's sign it gives the side
    KS_KOD varchar(8) COLLATE "C",
    TARIH date,
    KOD varchar(35) COLLATE "C",
    ACIKLAMA varchar(100),
    MIKTAR numeric(28, 8) DEFAULT 0,
    TUTAR numeric(28, 8) DEFAULT 0,
    DOVIZ_TIPI smallint DEFAULT 0,
    DOVTUT numeric(28, 8) DEFAULT 0,
    EVRAKTARIHI date,
    TAVREFKOD varchar(15) COLLATE "C",
    REFKOD varchar(8) COLLATE "C",                      -- the transaction type
    PROJE_KODU varchar(15) COLLATE "C",
    KULL_ID integer,
    ENTEGREFKEY varchar(50) COLLATE "C",
    GUID varchar(50) COLLATE "C",
    ISLEMSIRANO integer DEFAULT 0,
    KAYITSEKLI varchar(1),
    UPDATE_KODU varchar(1),
    MODULCHOICE varchar(30),
    YONTEM varchar(1),
    ONAYTIPI varchar(1),
    ONAYNUM integer DEFAULT 0,
    YEDEK varchar(15),
    YEDEK1 varchar(15),                                 -- the second description
    YEDEK3 numeric(28, 8),
    YEDEK4 numeric(28, 8),
    YEDEK5 varchar(1),                                  -- E: the line is for the branch in YEDEK9
    YEDEK6 varchar(1),
    YEDEK7 integer,
    VADEGUNU smallint DEFAULT 0,
    YEDEK9 integer,
    YEDEK10 date,

    -- The e-ledger's document.
    BELGE_TIPI varchar(50),
    BELGE_NO varchar(17),
    BELGE_TARIH date,
    ODEME_TURU varchar(50),
    KAYNAKDOVKUR varchar(100)
);
CALL add_audit_columns('TBLTAVAGEC');
CALL scope_view('TAVAGEC', 'books');
CREATE INDEX IF NOT EXISTS TBLTAVAGEC_ENTEGREFKEY ON TBLTAVAGEC (ENTEGREFKEY);
CREATE INDEX IF NOT EXISTS TBLTAVAGEC_GUID ON TBLTAVAGEC (GUID);

-- Inserts a row; `row_key` is 0, since the row gets its own.
CREATE OR REPLACE PROCEDURE KSP_TAVAGEC_DBOP(
    branch integer, posting_code varchar, cash_register varchar, posted_on date, account varchar, description varchar,
    quantity numeric, amount numeric, user_number integer, document_date date, reference varchar,
    transaction_type varchar, integration_key varchar, state integer, currency integer, currency_amount numeric,
    update_code varchar, source varchar, method varchar, row_key integer, spare varchar, description2 varchar,
    spare3 numeric, spare4 numeric, for_branch varchar, spare6 varchar, spare7 integer, due_days integer,
    own_branch integer, spare10 date, project varchar, entered_by varchar, entered_at timestamp, changed_by varchar,
    changed_at timestamp, approval varchar, approval_number integer, entry_kind varchar, posting_guid varchar,
    posting_number integer, operation varchar, paper_kind varchar, paper_number varchar, paper_date date,
    payment varchar, rate_source varchar)
LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
BEGIN
    IF operation IS DISTINCT FROM 'I' THEN
        RAISE EXCEPTION 'KSP_TAVAGEC_DBOP yalnız satır ekler; "%" işlemi tanımlı değil.', operation;
    END IF;
    INSERT INTO TBLTAVAGEC (SUBE_KODU, MGECDK, KS_KOD, TARIH, KOD, ACIKLAMA, MIKTAR, TUTAR, KULL_ID, EVRAKTARIHI,
                            TAVREFKOD, REFKOD, ENTEGREFKEY, KAYITTIPI, DOVIZ_TIPI, DOVTUT, UPDATE_KODU, MODULCHOICE,
                            YONTEM, YEDEK, YEDEK1, YEDEK3, YEDEK4, YEDEK5, YEDEK6, YEDEK7, VADEGUNU, YEDEK9, YEDEK10,
                            PROJE_KODU, KAYITYAPANKUL, KAYITTARIHI, DUZELTMEYAPANKUL, DUZELTMETARIHI, ONAYTIPI, ONAYNUM,
                            KAYITSEKLI, GUID, ISLEMSIRANO, BELGE_TIPI, BELGE_NO, BELGE_TARIH, ODEME_TURU, KAYNAKDOVKUR)
    VALUES (branch, NULLIF(posting_code, ''), NULLIF(cash_register, ''), posted_on, NULLIF(account, ''),
            NULLIF(description, ''), quantity, amount, user_number, document_date, NULLIF(reference, ''),
            NULLIF(transaction_type, ''), NULLIF(integration_key, ''), state, currency, currency_amount,
            NULLIF(trim(update_code), ''), NULLIF(source, ''), NULLIF(trim(method), ''), NULLIF(spare, ''),
            NULLIF(description2, ''), spare3, spare4, NULLIF(trim(for_branch), ''), NULLIF(trim(spare6), ''), spare7,
            due_days, own_branch, spare10, NULLIF(project, ''), NULLIF(entered_by, ''), entered_at,
            NULLIF(changed_by, ''), changed_at, NULLIF(trim(approval), ''), approval_number,
            NULLIF(trim(entry_kind), ''), NULLIF(posting_guid, ''), posting_number, NULLIF(paper_kind, ''),
            NULLIF(paper_number, ''), paper_date, NULLIF(payment, ''), NULLIF(rate_source, ''));
END $$;
