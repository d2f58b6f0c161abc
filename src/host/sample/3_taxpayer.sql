-- The wholesaler's identity as a taxpayer, a limited company that files through its accountant, with the calendar
-- year as its book period: what its declarations, forms and files read. Its title stands in the two parts that a
-- declaration takes, neither over the 30 characters that the authority allows.

INSERT INTO TBLBFORMMAS (
    MVERGIDAIRESI, MVERGINUMARASI, MSOYADI, MADI, MTICSICILNO, MEPOSTA, MALANKOD, MTELNO, MFAXNO,
    MKMAHALLE, MKSOKAK, MKBINA_NUM, MKSEHIR, MKPOSTAKODU, MKULKE, MKFAALIYET, MUKELLLEFTIPI,
    HSVTIPI, HVERGINUMARASI, HSOYADI, HADI, HTICSICILNO, HEPOSTA, HALANKOD, HTELNO,
    HSVSMAHALLE, HSVSSOKAK, HSVSBINA_NUM, HSVSSEHIR, HSVSPOSTAKODU, HSVSULKE, HSVSTEL, HSVSEPOSTA,
    ONAYLAYANTIPI, OVERGINUMARASI, OTCKIMLIKNO, OSOYADI, OADI, OEPOSTA, OALANKOD, OTELNO,
    HSVDCESIDI, HSVDNUMARASI, HSVDTARIHI, HSVDMAHALLE, HSVDSOKAK, HSVDBINA_NUM, HSVDSEHIR, HSVDPOSTAKODU, HSVDULKE,
    HSVDTEL, HSVDEPOSTA,
    GONDERENTIPI, GVERGINUMARASI, GTCKIMLIKNO, GSOYADI, GADI, GODASICILNO, GEPOSTA, GALANKOD, GTELNO)
VALUES (
    '034239', '4860123455', 'KALEMLİK KIRTASİYE TOPTAN', 'TİCARET LİMİTED ŞİRKETİ', '412345',
    'muhasebe@kalemlik-ornek.com.tr', '212', '5550147', '2125550148',
    'MERKEZ MAH.', 'KIRTASİYECİLER SK.', '12', '34', '34173', 'TR', '46.49', 'SERMAYE_SIRKETLER',
    'K', '4860123455', 'KALEMLİK KIRTASİYE TOPTAN', 'TİCARET LİMİTED ŞİRKETİ', '412345',
    'muhasebe@kalemlik-ornek.com.tr', '212', '5550147',
    'MERKEZ MAH.', 'KIRTASİYECİLER SK.', '12', '34', '34173', 'TR', '2125550147', 'muhasebe@kalemlik-ornek.com.tr',
    'M', '7270055666', '34567890170', 'ÖZTÜRK', 'ZEYNEP', 'zeynep@ozturk-musavirlik-ornek.com.tr', '212', '5550199',
    'Tam hizmet sözleşmesi', '2025/014', '2025-01-02', 'ŞEHREMİNİ MAH.', 'MİLLET CAD.', '48', '34', '34104', 'TR',
    '2125550199', 'zeynep@ozturk-musavirlik-ornek.com.tr',
    'M', '7270055666', '34567890170', 'ÖZTÜRK', 'ZEYNEP', '12345', 'zeynep@ozturk-musavirlik-ornek.com.tr', '212',
    '5550199')
ON CONFLICT DO NOTHING;
