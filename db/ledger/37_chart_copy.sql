-- Gives another company the groups and accounts that it lacks. What it has already stays as it is, since its lines
-- may rest on it.

CREATE OR REPLACE PROCEDURE KSP_TAVPLANKOPYALA(company varchar) LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
    target constant text := lower(trim(company) COLLATE "C");
    columns_of constant text := $q$
        SELECT string_agg(quote_ident(attname), ', ') FROM pg_attribute
        WHERE attrelid = $1::regclass AND attnum > 0 AND NOT attisdropped $q$;
    columns text;
    added text[];
BEGIN
    IF NOT EXISTS (SELECT FROM kovrel.SIRKETLER30 WHERE lower(SIRKET COLLATE "C") = target) THEN
        RAISE EXCEPTION '% adlı şirket bulunamadı.', company;
    END IF;

    EXECUTE columns_of INTO columns USING 'TBLMUGRUP';
    EXECUTE format('INSERT INTO %1$I.TBLMUGRUP (%2$s) SELECT %2$s FROM MUGRUP ON CONFLICT DO NOTHING', target, columns);

    EXECUTE columns_of INTO columns USING 'TBLMUPLAN';
    -- Nor an account below one of its detail accounts, nor a detail account above accounts of its chart: an
    -- account's lines count in every account above it. Nor an account of a branch or business unit that it lacks,
    -- which no user there would see, nor one below such an account.
    EXECUTE format('WITH copied AS (INSERT INTO %1$I.TBLMUPLAN (%2$s) SELECT %2$s FROM MUPLAN s
                                    WHERE NOT EXISTS (SELECT FROM %1$I.TBLMUPLAN t
                                                      WHERE t.AGM = ''M'' AND starts_with(s.HESAP_KODU, t.HESAP_KODU || ''-''))
                                      AND NOT (s.AGM = ''M'' AND EXISTS (
                                                   SELECT FROM %1$I.TBLMUPLAN t
                                                   WHERE starts_with(t.HESAP_KODU, s.HESAP_KODU || ''-'')))
                                      AND NOT EXISTS (SELECT FROM MUPLAN o
                                                      WHERE (o.HESAP_KODU = s.HESAP_KODU
                                                             OR starts_with(s.HESAP_KODU, o.HESAP_KODU || ''-''))
                                                        AND NOT EXISTS (SELECT FROM %1$I.TBLMUPLAN t
                                                                        WHERE t.HESAP_KODU = o.HESAP_KODU)
                                                        AND ((o.SUBE_KODU <> -1 AND NOT EXISTS (
                                                                  SELECT FROM %1$I.TBLSUBELER b
                                                                  WHERE b.SUBE_KODU = o.SUBE_KODU))
                                                             OR (o.ISLETME_KODU <> -1 AND NOT EXISTS (
                                                                  SELECT FROM %1$I.TBLISLETMELER u
                                                                  WHERE u.ISLETME_KODU = o.ISLETME_KODU))))
                                    ON CONFLICT DO NOTHING RETURNING HESAP_KODU)
                    SELECT array_agg(HESAP_KODU) FROM copied', target, columns) INTO added;

    EXECUTE columns_of INTO columns USING 'TBLMUPLANEK';
    EXECUTE format('INSERT INTO %1$I.TBLMUPLANEK (%2$s) SELECT %2$s FROM TBLMUPLANEK WHERE KOD = ANY ($1)',
                   target, columns) USING added;
END $$;
