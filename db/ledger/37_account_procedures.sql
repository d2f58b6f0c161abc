-- Stores the extra fields of an account, in place of its blank ones.
CREATE OR REPLACE FUNCTION KSP_TAVAMASPINSERT(
    hesap varchar, kayit_tarihi timestamp, kaydeden varchar, duzeltme_tarihi timestamp, duzelten varchar,
    n1 numeric, n2 numeric, n3 numeric, n4 numeric, n5 numeric, n6 numeric, n7 numeric, n8 numeric,
    s1 varchar, s2 varchar, s3 varchar, s4 varchar, s5 varchar, s6 varchar, s7 varchar, s8 varchar)
RETURNS void LANGUAGE sql SET search_path FROM CURRENT AS $$
    INSERT INTO TBLMUPLANEK (KOD, KAYITTARIHI, KAYITYAPANKUL, DUZELTMETARIHI, DUZELTMEYAPANKUL,
                             KULL1N, KULL2N, KULL3N, KULL4N, KULL5N, KULL6N, KULL7N, KULL8N,
                             KULL1S, KULL2S, KULL3S, KULL4S, KULL5S, KULL6S, KULL7S, KULL8S)
    VALUES (hesap, kayit_tarihi, kaydeden, duzeltme_tarihi, duzelten,
            n1, n2, n3, n4, n5, n6, n7, n8, s1, s2, s3, s4, s5, s6, s7, s8)
$$;
