-- Procedures that insert one row of a voucher. Their parameters go by position, and an empty text stands for none.

CREATE OR REPLACE PROCEDURE KSP_TAVMASINSERT(
    number varchar, description1 varchar, description2 varchar, journal_number integer, kind varchar,
    carried_over varchar, update_code varchar, version varchar, month integer, branch integer, year integer)
LANGUAGE sql SET search_path FROM CURRENT AS $$
    INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, MASACIK1, MASACIK2, RES_YEVM_NO, FISTIP, YEDEK2, UPDATE_KODU,
                           VERSIYON, SUBE_KODU)
    VALUES (year, month, number, NULLIF(left(description1, 50), ''), NULLIF(left(description2, 50), ''), journal_number,
            kind, NULLIF(carried_over, ''), NULLIF(update_code, ''), NULLIF(version, ''), branch)
$$;

-- It is given no year: that is the date's, or else that of the nearest header with this month and number.
CREATE OR REPLACE PROCEDURE KSP_TAVFISINSERT(
    number varchar, line integer, account varchar, line_date date, side varchar, description varchar, amount numeric,
    quantity numeric, reference varchar, description2 varchar, currency integer, currency_amount numeric,
    company_currency integer, company_amount numeric, update_code varchar, document_date date, description3 varchar,
    method varchar, integration_key varchar, month integer, project varchar, branch integer, for_branch varchar)
LANGUAGE sql SET search_path FROM CURRENT AS $$
    INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, ACIKLAMA, TUTAR, MIKTAR, REF_KOD,
                           ACIKLAMA2, DOVIZTIP, DOVIZTUT, FIRMADOVTIP, FIRMADOVTUT, UPDATEKODU, EVRAKTARIHI, HESAPISMI,
                           YONTEM, ENTEGREFKEY, PROJE_KODU, SUBE_KODU, SUBELI)
    VALUES (COALESCE((SELECT m.YIL_KODU FROM TBLTAVMAS m
                      WHERE m.YIL_KODU BETWEEN extract(year FROM line_date)::integer - 1
                                           AND extract(year FROM line_date)::integer + 1
                        AND m.AY_KODU = month AND m.MAS_FISNO = number
                      ORDER BY abs(m.YIL_KODU - extract(year FROM line_date)) LIMIT 1), extract(year FROM line_date)),
            month, number, line, account, line_date, side, NULLIF(left(description, 100), ''), amount, quantity,
            NULLIF(reference, ''), NULLIF(left(description2, 35), ''), currency, currency_amount, company_currency,
            company_amount, NULLIF(update_code, ''), document_date, NULLIF(left(description3, 50), ''),
            NULLIF(method, ''), NULLIF(integration_key, ''), NULLIF(project, ''), branch, for_branch)
$$;

CREATE OR REPLACE PROCEDURE KSP_TAVFISEKINSERT(
    branch integer, month integer, number varchar, line integer, place_in_month integer, year integer)
LANGUAGE sql SET search_path FROM CURRENT AS $$
    INSERT INTO TBLTAVFISEK (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA, SUBE_KODU, AYSIRA, ISLEM_TIPI)
    VALUES (year, month, number, line, branch, place_in_month, 1)
$$;

-- The line of a document's posting.
CREATE OR REPLACE PROCEDURE KSP_TAVFIS_DBOP(
    month integer, number varchar, line integer, account varchar, line_date date, side varchar, description varchar,
    amount numeric, quantity numeric, reference varchar, description2 varchar, currency integer, currency_amount numeric,
    company_currency integer, company_amount numeric, update_code varchar, document_date date, description3 varchar,
    method varchar, integration_key varchar, spare1 varchar, spare2 varchar, spare3 numeric, spare4 numeric,
    due_days integer, spare6 integer, spare7 integer, spare8 varchar, spare9 varchar, spare10 integer, spare11 date,
    project varchar, branch integer, for_branch varchar, checked integer, entered_by varchar, entered_at timestamp,
    changed_by varchar, changed_at timestamp, form_account varchar, form_document varchar, posting_number integer,
    posting_guid varchar, entry_kind varchar, operation varchar, posting_code varchar, user_number integer,
    transaction_type varchar, year integer)
LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
BEGIN
    IF operation IS DISTINCT FROM 'I' THEN
        RAISE EXCEPTION 'KSP_TAVFIS_DBOP yalnız satır ekler; "%" işlemi tanımlı değil.', operation;
    END IF;
    INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, ACIKLAMA, TUTAR, MIKTAR, REF_KOD,
                           ACIKLAMA2, DOVIZTIP, DOVIZTUT, FIRMADOVTIP, FIRMADOVTUT, UPDATEKODU, EVRAKTARIHI, HESAPISMI,
                           YONTEM, ENTEGREFKEY, YEDEK1, YEDEK2, YEDEK3, YEDEK4, YEDEK5, YEDEK6, YEDEK7, YEDEK8, YEDEK9,
                           YEDEK10, YEDEK11, PROJE_KODU, SUBE_KODU, SUBELI, HARKONTROL, KAYITYAPANKUL, KAYITTARIHI,
                           DUZELTMEYAPANKUL, DUZELTMETARIHI, BFORMCARIKODU, BFORMBELGENO, ISLEMSIRANO, GUID, KAYITSEKLI,
                           MGECDK, KULL_ID, ISLEMTIPI)
    VALUES (year, month, number, line, account, line_date, side, NULLIF(description, ''), amount, quantity,
            NULLIF(reference, ''), NULLIF(description2, ''), currency, currency_amount, company_currency, company_amount,
            NULLIF(trim(update_code), ''), document_date, NULLIF(description3, ''), NULLIF(trim(method), ''),
            NULLIF(integration_key, ''), NULLIF(spare1, ''), NULLIF(spare2, ''), spare3, spare4, due_days, spare6, spare7,
            NULLIF(trim(spare8), ''), NULLIF(trim(spare9), ''), spare10, spare11, NULLIF(project, ''), branch,
            COALESCE(NULLIF(trim(for_branch), ''), 'H'), checked, NULLIF(entered_by, ''), entered_at,
            NULLIF(changed_by, ''), changed_at, NULLIF(form_account, ''), NULLIF(form_document, ''), posting_number,
            NULLIF(posting_guid, ''), NULLIF(trim(entry_kind), ''), NULLIF(posting_code, ''), user_number,
            NULLIF(transaction_type, ''));
END $$;
