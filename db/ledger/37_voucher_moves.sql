-- Giving vouchers other keys. A header takes its lines and their document rows along by the cascades of its keys; what
-- names a voucher without a foreign key follows here: the document locks and the tags of the voucher windows, the
-- opening voucher of a year change, and the lines whose company amounts a firm valuation keeps.
--
-- A move reads its map from TMPNUMARALANDIRMA, a temporary table of the connection that `prepare_voucher_moves` makes
-- or empties. The caller fills it, takes the number locks of the months concerned, and calls `move_vouchers`. It is
-- emptied by TRUNCATE: nothing vacuums a temporary table, and the dead rows of the steps before would be read again by
-- each statement of every later step, which made a long renumbering grow faster than its vouchers.

CREATE OR REPLACE PROCEDURE prepare_voucher_moves() LANGUAGE plpgsql AS $$
BEGIN
    IF to_regclass('pg_temp.tmpnumaralandirma') IS NULL THEN
        CREATE TEMPORARY TABLE TMPNUMARALANDIRMA (
            ESKIYIL smallint NOT NULL,
            ESKIAY smallint NOT NULL,
            ESKIFISNO varchar(20) COLLATE "C" NOT NULL,
            YENIYIL smallint NOT NULL,
            YENIAY smallint NOT NULL,
            YENIFISNO varchar(20) COLLATE "C" NOT NULL,
            PARK boolean NOT NULL DEFAULT false     -- its new key is taken when the move begins
        );
        CREATE INDEX ON pg_temp.TMPNUMARALANDIRMA (ESKIYIL, ESKIAY, ESKIFISNO);
        CREATE INDEX ON pg_temp.TMPNUMARALANDIRMA (YENIYIL, YENIAY, YENIFISNO);
    ELSE
        TRUNCATE pg_temp.TMPNUMARALANDIRMA;
    END IF;
END $$;

-- The texts under which the voucher windows keep a voucher's locks and tags: year, month and number, and what a tag shows.
CREATE OR REPLACE FUNCTION voucher_key_text(year integer, month integer, number varchar) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $key$ SELECT year || '#$$#' || month || '#$$#' || trim(number) $key$;

CREATE OR REPLACE FUNCTION voucher_tag_display(year integer, month integer, number varchar) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$ SELECT '{"DisplayText":"' || year || ' ' || month || ' ' || trim(number) || '"}' $$;

-- Moves the vouchers of the map, all of them or none. `note` 1 writes the number that a voucher leaves into its second
-- description, 2 only where that is blank. The map is empty afterwards.
CREATE OR REPLACE PROCEDURE move_vouchers(note integer DEFAULT 0)
LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
    hit record;
BEGIN
    -- Without figures of the map the planner would look through it once for each voucher of the month.
    ANALYZE pg_temp.TMPNUMARALANDIRMA;
    SELECT ESKIYIL AS y, ESKIAY AS m, ESKIFISNO AS n INTO hit FROM pg_temp.TMPNUMARALANDIRMA
    GROUP BY 1, 2, 3 HAVING count(*) > 1 LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION '%/% % numaralı fiş iki ayrı numaraya taşınamaz.', hit.y, hit.m, hit.n;
    END IF;
    SELECT YENIYIL AS y, YENIAY AS m, YENIFISNO AS n INTO hit FROM pg_temp.TMPNUMARALANDIRMA
    GROUP BY 1, 2, 3 HAVING count(*) > 1 LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION '%/% % numarasına iki fiş birden taşınamaz.', hit.y, hit.m, hit.n;
    END IF;
    SELECT ESKIYIL AS y, ESKIAY AS m, ESKIFISNO AS n INTO hit FROM pg_temp.TMPNUMARALANDIRMA t
    WHERE NOT EXISTS (SELECT 1 FROM TBLTAVMAS h
                      WHERE (h.YIL_KODU, h.AY_KODU, h.MAS_FISNO) = (t.ESKIYIL, t.ESKIAY, t.ESKIFISNO))
    LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION '%/% % numaralı fiş bulunamadı.', hit.y, hit.m, hit.n;
    END IF;

    DELETE FROM pg_temp.TMPNUMARALANDIRMA WHERE (ESKIYIL, ESKIAY, ESKIFISNO) = (YENIYIL, YENIAY, YENIFISNO);

    -- A voucher that keeps its key would be overwritten: name it rather than park it somewhere.
    SELECT t.ESKIFISNO AS moving, h.YIL_KODU AS y, h.AY_KODU AS m, h.MAS_FISNO AS n, h.SUBE_KODU AS branch INTO hit
    FROM pg_temp.TMPNUMARALANDIRMA t
    JOIN TBLTAVMAS h ON (h.YIL_KODU, h.AY_KODU, h.MAS_FISNO) = (t.YENIYIL, t.YENIAY, t.YENIFISNO)
    WHERE NOT EXISTS (SELECT 1 FROM pg_temp.TMPNUMARALANDIRMA o
                      WHERE (o.ESKIYIL, o.ESKIAY, o.ESKIFISNO) = (h.YIL_KODU, h.AY_KODU, h.MAS_FISNO))
    ORDER BY h.YIL_KODU, h.AY_KODU, h.MAS_FISNO LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION '%/% % numarası % numaralı şubenin başka bir fişinde; % numaralı fiş bu numarayı alamadı. Hiçbir fiş taşınmadı.',
            hit.y, hit.m, hit.n, hit.branch, hit.moving;
    END IF;

    IF note IN (1, 2) THEN
        UPDATE TBLTAVMAS h SET MASACIK2 = t.ESKIFISNO FROM pg_temp.TMPNUMARALANDIRMA t
        WHERE (h.YIL_KODU, h.AY_KODU, h.MAS_FISNO) = (t.ESKIYIL, t.ESKIAY, t.ESKIFISNO)
          AND (note = 1 OR COALESCE(trim(h.MASACIK2), '') = '');
    END IF;

    -- Keys are checked row by row: a voucher whose new key is still taken waits under a text that no number can be,
    -- and the others move at once.
    UPDATE pg_temp.TMPNUMARALANDIRMA t SET PARK = true
    WHERE EXISTS (SELECT 1 FROM TBLTAVMAS h WHERE (h.YIL_KODU, h.AY_KODU, h.MAS_FISNO) = (t.YENIYIL, t.YENIAY, t.YENIFISNO));
    UPDATE TBLTAVMAS h SET MAS_FISNO = '~' || h.MAS_FISNO FROM pg_temp.TMPNUMARALANDIRMA t
    WHERE t.PARK AND (h.YIL_KODU, h.AY_KODU, h.MAS_FISNO) = (t.ESKIYIL, t.ESKIAY, t.ESKIFISNO);
    UPDATE TBLTAVMAS h SET YIL_KODU = t.YENIYIL, AY_KODU = t.YENIAY, MAS_FISNO = t.YENIFISNO
    FROM pg_temp.TMPNUMARALANDIRMA t
    WHERE NOT t.PARK AND (h.YIL_KODU, h.AY_KODU, h.MAS_FISNO) = (t.ESKIYIL, t.ESKIAY, t.ESKIFISNO);
    UPDATE TBLTAVMAS h SET YIL_KODU = t.YENIYIL, AY_KODU = t.YENIAY, MAS_FISNO = t.YENIFISNO
    FROM pg_temp.TMPNUMARALANDIRMA t
    WHERE t.PARK AND (h.YIL_KODU, h.AY_KODU, h.MAS_FISNO) = (t.ESKIYIL, t.ESKIAY, '~' || t.ESKIFISNO);

    -- Lines posted with the voucher itself as their document carry its number as the document's.
    UPDATE TBLTAVFISEK e SET BELGE_NO = f.FISNO
    FROM TBLTAVFIS f JOIN pg_temp.TMPNUMARALANDIRMA t ON (f.YIL_KODU, f.AY_KODU, f.FISNO) = (t.YENIYIL, t.YENIAY, t.YENIFISNO)
    WHERE (e.TAVYIL_KODU, e.TAVAY_KODU, e.TAVFISNO, e.TAVSIRA) = (f.YIL_KODU, f.AY_KODU, f.FISNO, f.SIRA)
      AND f.ENTEGREFKEY LIKE 'VAV%';

    -- The year change without a carry-over names its opening voucher.
    UPDATE TBLDEVIRSIZLOG l SET FISYIL = t.YENIYIL, FISAY = t.YENIAY, ACILISFISNO = t.YENIFISNO
    FROM pg_temp.TMPNUMARALANDIRMA t WHERE (l.FISYIL, l.FISAY, l.ACILISFISNO) = (t.ESKIYIL, t.ESKIAY, t.ESKIFISNO);

    -- The company amounts that a firm valuation took off lines, which its run made again gives back to those lines.
    UPDATE TBLZOBTAVSIFIR s SET YIL_KODU = t.YENIYIL, AY_KODU = t.YENIAY, FISNO = t.YENIFISNO
    FROM pg_temp.TMPNUMARALANDIRMA t WHERE (s.YIL_KODU, s.AY_KODU, s.FISNO) = (t.ESKIYIL, t.ESKIAY, t.ESKIFISNO);

    -- A lock or a tag left under a new key by a voucher that is gone would fall to the voucher that arrives.
    DELETE FROM TBLLOCKEDDATAMAS l USING pg_temp.TMPNUMARALANDIRMA t
    WHERE l.MODUL_NO = 12 AND l.PROGRAM_NO IN (4, 275) AND l.KEYDATA = voucher_key_text(t.YENIYIL, t.YENIAY, t.YENIFISNO)
      AND NOT EXISTS (SELECT 1 FROM pg_temp.TMPNUMARALANDIRMA o
                      WHERE voucher_key_text(o.ESKIYIL, o.ESKIAY, o.ESKIFISNO) = l.KEYDATA);
    UPDATE TBLLOCKEDDATAMAS l SET KEYDATA = '~' || voucher_key_text(t.YENIYIL, t.YENIAY, t.YENIFISNO)
    FROM pg_temp.TMPNUMARALANDIRMA t
    WHERE l.MODUL_NO = 12 AND l.PROGRAM_NO IN (4, 275) AND l.KEYDATA = voucher_key_text(t.ESKIYIL, t.ESKIAY, t.ESKIFISNO);
    UPDATE TBLLOCKEDDATAMAS SET KEYDATA = substr(KEYDATA, 2)
    WHERE MODUL_NO = 12 AND PROGRAM_NO IN (4, 275) AND KEYDATA LIKE '~%';

    DELETE FROM TBLHASHTAGTRA g USING pg_temp.TMPNUMARALANDIRMA t
    WHERE g.MODULID = 12 AND g.PROGRAMID IN (4, 275) AND g.TAGTYPE = 'D'
      AND g.TAGGEDDATA = voucher_key_text(t.YENIYIL, t.YENIAY, t.YENIFISNO)
      AND NOT EXISTS (SELECT 1 FROM pg_temp.TMPNUMARALANDIRMA o
                      WHERE voucher_key_text(o.ESKIYIL, o.ESKIAY, o.ESKIFISNO) = g.TAGGEDDATA);
    UPDATE TBLHASHTAGTRA g SET TAGGEDDATA = '~' || voucher_key_text(t.YENIYIL, t.YENIAY, t.YENIFISNO),
                               PARAMVALUE = voucher_tag_display(t.YENIYIL, t.YENIAY, t.YENIFISNO)
    FROM pg_temp.TMPNUMARALANDIRMA t
    WHERE g.MODULID = 12 AND g.PROGRAMID IN (4, 275) AND g.TAGTYPE = 'D'
      AND g.TAGGEDDATA = voucher_key_text(t.ESKIYIL, t.ESKIAY, t.ESKIFISNO);
    UPDATE TBLHASHTAGTRA SET TAGGEDDATA = substr(TAGGEDDATA, 2)
    WHERE MODULID = 12 AND PROGRAMID IN (4, 275) AND TAGTYPE = 'D' AND TAGGEDDATA LIKE '~%';

    TRUNCATE pg_temp.TMPNUMARALANDIRMA;
END $$;

-- Gives one voucher another number in its month. Onto a number that a voucher of the same branch and ledger holds, its
-- lines follow that voucher's lines, and its header goes. Parameters by position: month code, current number, new
-- number, the date that the caller read of the voucher (not needed here), year.
CREATE OR REPLACE PROCEDURE KSP_FNO_UPDATE(month varchar, number varchar, new_number varchar, line_date date,
                                           year integer)
LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
    m constant integer := trim(month)::integer;
    old_no constant varchar := lpad(trim(number), 15, '0');
    new_no constant varchar := lpad(trim(new_number), 15, '0');
    source record;
    target record;
    last integer;
    lowest integer;
    highest integer;
    shift integer;
BEGIN
    SELECT * INTO source FROM TBLTAVMAS WHERE (YIL_KODU, AY_KODU, MAS_FISNO) = (year, m, old_no);
    IF NOT FOUND THEN
        RAISE EXCEPTION '%/% % numaralı fiş bulunamadı.', year, m, old_no;
    END IF;
    IF old_no = new_no THEN
        RETURN;
    END IF;
    SELECT * INTO target FROM TBLTAVMAS WHERE (YIL_KODU, AY_KODU, MAS_FISNO) = (year, m, new_no);
    IF NOT FOUND THEN
        CALL prepare_voucher_moves();
        INSERT INTO pg_temp.TMPNUMARALANDIRMA (ESKIYIL, ESKIAY, ESKIFISNO, YENIYIL, YENIAY, YENIFISNO)
        VALUES (year, m, old_no, year, m, new_no);
        CALL move_vouchers();
        RETURN;
    END IF;

    IF target.SUBE_KODU <> source.SUBE_KODU THEN
        RAISE EXCEPTION '% numarası % numaralı şubenin fişinde; % numaralı şubenin fişi onunla birleştirilemez.',
            new_no, target.SUBE_KODU, source.SUBE_KODU;
    END IF;
    IF (COALESCE(target.YEDEK6, '') = 'U') <> (COALESCE(source.YEDEK6, '') = 'U') THEN
        RAISE EXCEPTION '% ve % numaralı fişlerden biri UFRS fişi, öbürü değil; birleştirilemezler.', old_no, new_no;
    END IF;
    SELECT MAX(SIRA) INTO last FROM TBLTAVFIS WHERE (YIL_KODU, AY_KODU, FISNO) = (year, m, new_no);
    SELECT MIN(SIRA), MAX(SIRA) INTO lowest, highest FROM TBLTAVFIS WHERE (YIL_KODU, AY_KODU, FISNO) = (year, m, old_no);
    -- The lines follow the other voucher's last line. Those of a voucher numbered from 0, as an import numbers them,
    -- begin after that line rather than on it.
    shift := CASE WHEN last IS NULL THEN 0 ELSE GREATEST(last, last + 1 - lowest) END;
    IF COALESCE(highest, 0) + shift > 32767 THEN
        RAISE EXCEPTION 'Bir fişte en çok 32767 satır olabilir; % numaralı fiş % numaralı fişe eklenemez.', old_no, new_no;
    END IF;

    UPDATE TBLTAVFIS SET FISNO = new_no, SIRA = SIRA + shift WHERE (YIL_KODU, AY_KODU, FISNO) = (year, m, old_no);
    UPDATE TBLTAVFISEK e SET BELGE_NO = new_no
    FROM TBLTAVFIS f
    WHERE (f.YIL_KODU, f.AY_KODU, f.FISNO) = (year, m, new_no) AND f.SIRA > COALESCE(last, -1) AND f.ENTEGREFKEY LIKE 'VAV%'
      AND (e.TAVYIL_KODU, e.TAVAY_KODU, e.TAVFISNO, e.TAVSIRA) = (f.YIL_KODU, f.AY_KODU, f.FISNO, f.SIRA);

    UPDATE TBLDEVIRSIZLOG SET ACILISFISNO = new_no WHERE (FISYIL, FISAY, ACILISFISNO) = (year, m, old_no);
    UPDATE TBLZOBTAVSIFIR SET FISNO = new_no, SIRA = SIRA + shift WHERE (YIL_KODU, AY_KODU, FISNO) = (year, m, old_no);

    -- The voucher that remains keeps its own lock; the lock of the one that goes passes to it only where it has none.
    UPDATE TBLLOCKEDDATAMAS l SET KEYDATA = voucher_key_text(year, m, new_no)
    WHERE l.MODUL_NO = 12 AND l.PROGRAM_NO IN (4, 275) AND l.KEYDATA = voucher_key_text(year, m, old_no)
      AND NOT EXISTS (SELECT 1 FROM TBLLOCKEDDATAMAS o WHERE (o.MODUL_NO, o.PROGRAM_NO) = (l.MODUL_NO, l.PROGRAM_NO)
                                                        AND o.KEYDATA = voucher_key_text(year, m, new_no));
    DELETE FROM TBLLOCKEDDATAMAS
    WHERE MODUL_NO = 12 AND PROGRAM_NO IN (4, 275) AND KEYDATA = voucher_key_text(year, m, old_no);
    UPDATE TBLHASHTAGTRA g SET TAGGEDDATA = voucher_key_text(year, m, new_no),
                               PARAMVALUE = voucher_tag_display(year, m, new_no)
    WHERE g.MODULID = 12 AND g.PROGRAMID IN (4, 275) AND g.TAGTYPE = 'D' AND g.TAGGEDDATA = voucher_key_text(year, m, old_no)
      AND NOT EXISTS (SELECT 1 FROM TBLHASHTAGTRA o
                      WHERE (o.TAGID, o.MODULID, o.PROGRAMID, o.TAGTYPE) = (g.TAGID, g.MODULID, g.PROGRAMID, g.TAGTYPE)
                        AND o.TAGGEDDATA = voucher_key_text(year, m, new_no));
    DELETE FROM TBLHASHTAGTRA
    WHERE MODULID = 12 AND PROGRAMID IN (4, 275) AND TAGTYPE = 'D' AND TAGGEDDATA = voucher_key_text(year, m, old_no);

    DELETE FROM TBLTAVMAS WHERE (YIL_KODU, AY_KODU, MAS_FISNO) = (year, m, old_no);
END $$;
