-- A year of that wholesaler's vouchers, the same every time. The year is left open: its costs are not yet reflected,
-- and there is no closing voucher.

-- Debits are positive. Lines of one day and title make a voucher.
CREATE TEMPORARY TABLE entries (
    place serial, day date, title text, kind text, document text, account text, amount numeric, quantity numeric
) ON COMMIT DROP;

CREATE OR REPLACE PROCEDURE pg_temp.book(day date, title text, accounts text[], amounts numeric[], kind text = 'M',
                                         document text = NULL, quantities numeric[] = '{}') LANGUAGE sql AS $$
    INSERT INTO entries (day, title, kind, document, account, amount, quantity)
    SELECT day, title, kind, document, account,
           COALESCE(round(amount, 2), -SUM(round(amount, 2)) OVER ()),      -- the account without an amount balances
           COALESCE(quantity, 0)
    FROM unnest(accounts, amounts, quantities) WITH ORDINALITY line (account, amount, quantity, place) ORDER BY place
$$;

CREATE OR REPLACE FUNCTION pg_temp.balance(of_account text, until date) RETURNS numeric LANGUAGE sql AS $$
    SELECT COALESCE(SUM(amount), 0) FROM entries WHERE account = of_account AND day <= until
$$;

DO $$
DECLARE
    year constant integer := current_setting('tavelmor.year');
    bank constant text := '102-01-001';
    pos constant text := '102-01-002';
    cash constant text := '100-01-001';
    vat_in constant text := '191-01-020';
    vat_out constant text := '391-01-020';
    -- Of the three goods.
    costs constant numeric[] := '{412.50, 1180, 38.75}';
    prices constant numeric[] := '{579.90, 1695, 59.50}';
    usual constant numeric[] := '{260, 70, 1400}';
    season constant numeric[] := '{0.9, 0.95, 1.05, 1, 1.1, 0.9, 0.75, 0.85, 1.4, 1.25, 1.1, 1.15}';
    eve date;       -- the day before the month
    last date;
    sold numeric[];
    units numeric;
    net numeric;
    goods integer;
    invoices integer := 0;
    party record;
BEGIN
    CALL pg_temp.book(make_date(year, 1, 1), 'Açılış fişi',
        ARRAY[cash, bank, '120-01-001', '120-01-002', '153-01-001', '153-01-002', '153-01-003', '180-01-001',
              '254-01-001', '255-01-001', '257-01-001', '257-01-002', '300-01-001', '320-01-001', '320-01-002',
              '500-01-001', '540-01-001', '570-01-001'],
        ARRAY[18500, 940000, 264300, 187250, 247500, 212400, 116250, 54000, 1200000, 360000, -240000, -144000, -600000,
              -198400, -132750, -2000000, -45000],
        'A', quantities => '{0, 0, 0, 0, 600, 180, 3000}');

    FOR month IN 1 .. 12 LOOP
        eve := make_date(year, month, 1) - 1;
        last := eve + 1 + interval '1 month -1 day';
        sold := '{0, 0, 0}';

        FOR sale IN 1 .. 9 LOOP
            goods := 1 + sale % 3;
            invoices := invoices + 1;
            units := round(usual[goods] * season[month] * (0.7 + (invoices * 37 % 61) / 100.0));
            sold[goods] := sold[goods] + units;
            net := units * prices[goods];
            SELECT HESAP_KODU, HS_ADI INTO party FROM TBLMUPLAN WHERE HESAP_KODU = '120-01-00' || 1 + invoices % 5;
            CALL pg_temp.book(eve + 3 * sale + 1, 'Satış: ' || party.HS_ADI,
                ARRAY[party.HESAP_KODU, '600-01-00' || goods, vat_out], ARRAY[NULL, -net, -net * 0.2],
                document => 'SAT' || year || lpad(invoices::text, 9, '0'), quantities => ARRAY[0, units]);
        END LOOP;

        -- The shop sells folders, for cash and by card.
        units := round(420 * season[month]);
        sold[3] := sold[3] + 2 * units;
        net := units * prices[3];
        CALL pg_temp.book(eve + 14, 'Perakende satış', ARRAY[cash, '600-01-003', vat_out],
            ARRAY[NULL, -net, -net * 0.2], 'T', quantities => ARRAY[0, units]);
        CALL pg_temp.book(eve + 21, 'Kartlı perakende satış', ARRAY[pos, '600-01-003', vat_out],
            ARRAY[NULL, -net, -net * 0.2], quantities => ARRAY[0, units]);
        CALL pg_temp.book(eve + 27, 'POS hesabından virman', ARRAY[bank, pos], ARRAY[round(net * 1.2, -3) - 1000]);

        FOR item IN 1 .. 3 LOOP
            units := round(sold[item] * 1.02, -1);
            net := units * costs[item];
            SELECT HESAP_KODU, HS_ADI INTO party FROM TBLMUPLAN WHERE HESAP_KODU = '320-01-00' || item;
            CALL pg_temp.book(eve + 1 + item, 'Alış: ' || party.HS_ADI,
                ARRAY['153-01-00' || item, vat_in, party.HESAP_KODU], ARRAY[net, net * 0.2],
                document => 'AL' || item || year || lpad((month * 41 + item)::text, 9, '0'), quantities => ARRAY[units]);
            CALL pg_temp.book(last, 'Satılan malın maliyeti', ARRAY['621-01-00' || item, '153-01-00' || item],
                ARRAY[sold[item] * costs[item]], quantities => ARRAY[sold[item], sold[item]]);
        END LOOP;

        -- Customers pay, and suppliers are paid, what was open on the month's first day.
        FOR party IN SELECT HESAP_KODU, HS_ADI, pg_temp.balance(HESAP_KODU, eve + 1) AS open FROM TBLMUPLAN
                     WHERE AGM = 'M' AND left(HESAP_KODU, 3) IN ('120', '320') ORDER BY 1 LOOP
            IF party.open > 0 THEN
                CALL pg_temp.book(eve + 6 + 2 * right(party.HESAP_KODU, 1)::integer, 'Tahsilat: ' || party.HS_ADI,
                    ARRAY[bank, party.HESAP_KODU], ARRAY[party.open]);
            ELSIF party.open < 0 THEN
                CALL pg_temp.book(eve + 18 + right(party.HESAP_KODU, 1)::integer, 'Ödeme: ' || party.HS_ADI,
                    ARRAY[party.HESAP_KODU, bank], ARRAY[-party.open]);
            END IF;
        END LOOP;

        CALL pg_temp.book(eve + 5, 'Depo ve büro kirası', ARRAY['770-02-001', vat_in, '320-02-001'], '{48000, 9600}',
            document => 'KIR' || year || lpad(month::text, 9, '0'));
        net := 7400 + 610.35 * abs(month - 7);
        CALL pg_temp.book(eve + 17, 'Elektrik, su ve haberleşme', ARRAY['770-02-002', vat_in, bank], ARRAY[net, net * 0.2]);
        net := 11250.40 * season[month];
        CALL pg_temp.book(eve + 23, 'Akaryakıt', ARRAY['760-01-002', vat_in, cash], ARRAY[net, net * 0.2], 'E');
        CALL pg_temp.book(eve + 24, 'Kasadan bankaya yatan', ARRAY[bank, cash],
            ARRAY[round(pg_temp.balance(cash, eve + 24) - 15000, -3)], 'E');
        CALL pg_temp.book(eve + 25, 'Kredi taksidi', ARRAY['300-01-001', '780-01-001', bank],
            ARRAY[25000, -pg_temp.balance('300-01-001', eve + 1) * 0.032]);

        IF month > 1 THEN
            CALL pg_temp.book(eve + 3, 'Ücret ödemesi', ARRAY['335-01-001', bank], ARRAY[-pg_temp.balance('335-01-001', eve)]);
            CALL pg_temp.book(eve + 26, 'Vergi ve sigorta primi ödemesi', ARRAY['360-01-001', '360-01-002', '361-01-001', bank],
                ARRAY[-pg_temp.balance('360-01-001', eve), -pg_temp.balance('360-01-002', eve),
                      -pg_temp.balance('361-01-001', eve)]);
        END IF;
        net := CASE WHEN month < 7 THEN 1 ELSE 1.12 END;
        CALL pg_temp.book(last, 'Ücret tahakkuku', ARRAY['770-01-001', '760-01-001', '360-01-002', '361-01-001', '335-01-001'],
            ARRAY[112700 * net, 85750 * net, -13140 * net, -60750 * net]);
        CALL pg_temp.book(last, 'Sigorta giderinin aya düşen payı', ARRAY['770-02-003', '180-01-001'], '{4500}');
        IF month % 3 = 0 THEN
            CALL pg_temp.book(last, 'Amortisman', ARRAY['760-01-003', '770-02-004', '257-01-001', '257-01-002'],
                '{60000, 18000, -60000}');
        END IF;
        CALL pg_temp.book(last, 'KDV tahakkuku', ARRAY[vat_out, vat_in, '360-01-001'],
            ARRAY[-pg_temp.balance(vat_out, last), -pg_temp.balance(vat_in, last)]);
    END LOOP;
END $$;

CREATE TEMPORARY TABLE lines ON COMMIT DROP AS
SELECT *, extract(year FROM day)::integer AS year, extract(month FROM day)::integer AS month,
       lpad(dense_rank() OVER (PARTITION BY extract(month FROM day) ORDER BY day, first_place)::text, 15, '0') AS number,
       row_number() OVER (PARTITION BY first_place ORDER BY place) AS line
FROM (SELECT *, MIN(place) OVER (PARTITION BY day, title) AS first_place FROM entries) grouped;

INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP, MASACIK1, KAYITTARIHI)
SELECT year, month, number, kind, left(title, 50), day FROM lines WHERE line = 1;

INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, EVRAKTARIHI, BA, TUTAR, MIKTAR, ACIKLAMA, KAYITTARIHI)
SELECT year, month, number, line, account, day, day, CASE WHEN amount > 0 THEN '1' ELSE '2' END, abs(amount), quantity,
       title, day
FROM lines;

INSERT INTO TBLTAVFISEK (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA, ISLEM_TIPI, BELGE_TIPI, BELGE_NO, TARIH)
SELECT year, month, number, line, 1, 'Fatura', document, day FROM lines WHERE document IS NOT NULL;

DROP TABLE entries, lines;
SELECT fold_balances();
