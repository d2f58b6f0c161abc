-- The general parameters, a row for each branch.
CREATE TABLE IF NOT EXISTS TBLPARAM (
    SUBE_KODU smallint PRIMARY KEY REFERENCES TBLSUBELER,

    -- The levels of an account code.
    HES_SEV_SAB varchar(1) DEFAULT 'H',
    HS_SEV      smallint DEFAULT 0,
    SEVIYELER1  smallint DEFAULT 0,
    SEVIYELER2  smallint DEFAULT 0,
    SEVIYELER3  smallint DEFAULT 0,
    SEVIYELER4  smallint DEFAULT 0,
    SEVIYELER5  smallint DEFAULT 0,
    SEVIYELER6  smallint DEFAULT 0,
    SEVIYELER7  smallint DEFAULT 0,
    SEVIYELER8  smallint DEFAULT 0,
    SEVIYELER9  smallint DEFAULT 0,
    SEVIYELER10 smallint DEFAULT 0,

    -- Currencies.
    FIRMA_DOV_TIPI smallint DEFAULT 0,
    DOVIZ_TAKIBI   varchar(1) DEFAULT 'H',
    DOVIZ_CEVRIM   smallint DEFAULT 1,
    YEDEK6         varchar(20), -- The name of the currency unit,
    YEDEK7         varchar(20), -- and of its hundredth.

    -- Posting to the books.
    TAVENTEG               smallint DEFAULT 1,
    TAVCEVRIMICI           smallint DEFAULT 1,
    TAVTERSKAYIT           smallint DEFAULT 0,
    FISBAS                 varchar(1) DEFAULT 'H',
    MH_HES_ENT             varchar(1) DEFAULT 'H',
    OTOMATIK_ISLEM_TIPI    varchar(1) DEFAULT 'H',
    ISLTIPBAZHESKODDEGISIM varchar(1) DEFAULT 'H',
    YUVARLAMA_KODU         varchar(35) COLLATE "C",
    YUVARLAMA_KODU_ALACAK  varchar(35) COLLATE "C",
    YEDEK33                integer DEFAULT 0, -- The base of rounding.
    KF_ENT_BORCKOD         varchar(35) COLLATE "C",
    KF_ENT_ALACKOD         varchar(35) COLLATE "C",

    -- Cheques, notes and current accounts.
    MSEN_ENT     varchar(1) DEFAULT 'H',
    MSEN_HES_KOD varchar(35) COLLATE "C",
    MCEK_ENT     varchar(1) DEFAULT 'H',
    MCEK_HES_KOD varchar(35) COLLATE "C",
    BSEN_ENT     varchar(1) DEFAULT 'H',
    BSEN_HES_KOD varchar(35) COLLATE "C",
    BCEK_ENT     varchar(1) DEFAULT 'H',
    BCEK_HES_KOD varchar(35) COLLATE "C",
    TAV_MUSTD    varchar(1) DEFAULT 'H',
    TAV_SATD     varchar(1) DEFAULT 'H',
    MUST_HES_KOD varchar(35) COLLATE "C",
    SAT_HES_KOD  varchar(35) COLLATE "C",

    -- Stock.
    ALIS_HES_DET    varchar(1) DEFAULT 'H',
    SATIS_HES_DET   varchar(1) DEFAULT 'H',
    ALIS_HES_KOD    varchar(35) COLLATE "C",
    IADEAL_HES_KOD  varchar(35) COLLATE "C",
    SATIS_HES_KOD   varchar(35) COLLATE "C",
    IADESAT_HES_KOD varchar(35) COLLATE "C",
    SAT_HES_KOD1    varchar(35) COLLATE "C",
    SAT_HES_KOD2    varchar(35) COLLATE "C",
    SAT_HES_KOD3    varchar(35) COLLATE "C",

    -- Invoices.
    SATIS_FATURA_ENT    varchar(1) DEFAULT 'H',
    ALIS_FATURA_ENT     varchar(1) DEFAULT 'H',
    DEPO_TRANS_ENT      varchar(1) DEFAULT 'H',
    OKOD1_SATTAVKODD    varchar(1) DEFAULT 'H',
    SAT_ISK_ENT         varchar(1) DEFAULT 'H',
    ALIS_ISK_ENT        varchar(1) DEFAULT 'H',
    OZELKOD2DEGISIM     varchar(1) DEFAULT 'H',
    MIK_TAVA_GECSIN     varchar(1) DEFAULT 'H',
    SAT_ISK_AL_DEGIS    varchar(1) DEFAULT 'H',
    MALBAZINDA_ISKONTO  varchar(1) DEFAULT 'H',
    ALISK_MBAZ          varchar(1) DEFAULT 'H',
    SATISK_MBAZ         varchar(1) DEFAULT 'H',
    SATIS_KOD_ADEDI     smallint DEFAULT 0,
    KODUN_DEGERI_1      varchar(1),
    KODUN_DEGERI_2      varchar(1),
    KODUN_DEGERI_3      varchar(1),
    KODUN_DEGERI_4      varchar(1),
    SATIS_KODU_1        varchar(1),
    SATIS_KODU_2        varchar(1),
    SATIS_KODU_3        varchar(1),
    SATIS_KODU_4        varchar(1),
    OZELKOD2DEGERI      varchar(1),
    HANGI_ISKONTO       varchar(1),
    ALISK_HANGI_SATKOD  varchar(1),
    SATISK_HANGI_SATKOD varchar(1),
    HANGI_MIKTAR        varchar(1),
    ALISM_HES_KOD_1     varchar(35) COLLATE "C",
    ALISM_HES_KOD_2     varchar(35) COLLATE "C",
    SATISM_HES_KOD_1    varchar(35) COLLATE "C",
    SATISM_HES_KOD_2    varchar(35) COLLATE "C",
    YEDEK18             varchar(1) DEFAULT 'H', -- Discounts of purchase returns per item; also the message beep.
    YEDEK25             smallint DEFAULT 0, -- 1: discounts of sales returns per item.
    YEDEK21             smallint DEFAULT 0, -- The sales code of the discount of purchase returns,
    YEDEK22             smallint DEFAULT 0, -- of sales returns,
    YEDEK23             smallint DEFAULT 0, -- of excise duty on purchases,
    YEDEK24             smallint DEFAULT 0, -- and on sales.
    YEDEK1              varchar(35) COLLATE "C", -- The excise duty account of purchases,
    YEDEK2              varchar(35) COLLATE "C", -- of sales,
    YEDEK3              varchar(35) COLLATE "C", -- of purchase returns,
    YEDEK4              varchar(35) COLLATE "C", -- and of sales returns.

    -- VAT rates and their accounts.
    BIRDEN_FAZLA_KDV    varchar(1) DEFAULT 'H',
    OZELKOD2BAZKDV      varchar(1) DEFAULT 'H',
    MALBAZKDV           varchar(1) DEFAULT 'H',
    KAC_KDV             smallint DEFAULT 0,
    KDV_ORAN_1          numeric(28, 8) DEFAULT 0,
    KDV_ORAN_2          numeric(28, 8) DEFAULT 0,
    KDV_ORAN_3          numeric(28, 8) DEFAULT 0,
    KDV_ORAN_4          numeric(28, 8) DEFAULT 0,
    KDV_ORAN_5          numeric(28, 8) DEFAULT 0,
    KDV_ORAN_6          numeric(28, 8) DEFAULT 0,
    KDV_ORAN_7          numeric(28, 8) DEFAULT 0,
    IND_KDV_HES_KOD_1   varchar(35) COLLATE "C",
    IND_KDV_HES_KOD_2   varchar(35) COLLATE "C",
    IND_KDV_HES_KOD_3   varchar(35) COLLATE "C",
    IND_KDV_HES_KOD_4   varchar(35) COLLATE "C",
    IND_KDV_HES_KOD_5   varchar(35) COLLATE "C",
    IND_KDV_HES_KOD_6   varchar(35) COLLATE "C",
    IND_KDV_HES_KOD_7   varchar(35) COLLATE "C",
    TAHED_KDV_HES_KOD_1 varchar(35) COLLATE "C",
    TAHED_KDV_HES_KOD_2 varchar(35) COLLATE "C",
    TAHED_KDV_HES_KOD_3 varchar(35) COLLATE "C",
    TAHED_KDV_HES_KOD_4 varchar(35) COLLATE "C",
    TAHED_KDV_HES_KOD_5 varchar(35) COLLATE "C",
    TAHED_KDV_HES_KOD_6 varchar(35) COLLATE "C",
    TAHED_KDV_HES_KOD_7 varchar(35) COLLATE "C",
    IADEKDVIND_1        varchar(35) COLLATE "C",
    IADEKDVIND_2        varchar(35) COLLATE "C",
    IADEKDVIND_3        varchar(35) COLLATE "C",
    IADEKDVIND_4        varchar(35) COLLATE "C",
    IADEKDVIND_5        varchar(35) COLLATE "C",
    IADEKDVIND_6        varchar(35) COLLATE "C",
    IADEKDVIND_7        varchar(35) COLLATE "C",
    IADEKDVODE_1        varchar(35) COLLATE "C",
    IADEKDVODE_2        varchar(35) COLLATE "C",
    IADEKDVODE_3        varchar(35) COLLATE "C",
    IADEKDVODE_4        varchar(35) COLLATE "C",
    IADEKDVODE_5        varchar(35) COLLATE "C",
    IADEKDVODE_6        varchar(35) COLLATE "C",
    IADEKDVODE_7        varchar(35) COLLATE "C",

    -- Features.
    LOCAL_DEPO                 varchar(1) DEFAULT 'H',
    PROMOSYON                  varchar(1) DEFAULT 'H',
    FIAT_SISTEMI               varchar(1) DEFAULT 'H',
    DETAYLI_FIAT_LISTESI       varchar(1) DEFAULT 'H',
    BIRDEN_FAZLA_KASA          varchar(1) DEFAULT 'H',
    PLASIYER_VAR               varchar(1) DEFAULT 'H',
    CRAPKOD                    varchar(1) DEFAULT 'H',
    USER_SOR                   varchar(1) DEFAULT 'H',
    SCRIPTSYSTEM               varchar(1) DEFAULT 'H',
    WORKPLACEVARMI             varchar(1) DEFAULT 'H',
    ISAKIS_ONLINE_ONAY_SISTEMI varchar(1) DEFAULT 'H',
    DOKUMAN                    smallint DEFAULT 0,
    YEDEK11                    varchar(1) DEFAULT 'H', -- Project codes.
    YEDEK12                    varchar(1) DEFAULT 'H', -- Serial numbers.
    YEDEK15                    varchar(1) DEFAULT 'H',
    YEDEK16                    varchar(1) DEFAULT 'H', -- Mixed parcels.
    YEDEK17                    varchar(1) DEFAULT 'H', -- Special closing checks the project.
    YEDEK19                    varchar(1) DEFAULT 'H', -- Special closing is not shown.
    YEDEK20                    varchar(1) DEFAULT 'H', -- Banks are posted.
    YEDEK34                    smallint DEFAULT 0, -- 1: user-defined programs.
    YEDEK60                    varchar(1) DEFAULT 'H', -- KPM programs may run.

    -- Mail.
    EPOSTAVAR varchar(1) DEFAULT 'H',
    SMTPSNAME varchar(255),
    SMTPUNAME varchar(255),
    SMTPUPWD  varchar, -- Enciphered.

    -- Security.
    ILERIGUVENLIKSISTEMI varchar(1) DEFAULT 'H',
    FORMBAZIGUVENLIK     varchar(1) DEFAULT 'H',
    KULHAKDEVIR          varchar(1) DEFAULT 'H',
    YETKITALEPSIS        varchar(1) DEFAULT 'H',
    YETKITALEPKULLAN     varchar(50),

    -- Windows.
    YEDEK14           varchar(1) DEFAULT 'E', -- Enter moves to the next field.
    HIZLIREHBERKULLAN varchar(1) DEFAULT 'H',
    YEDEK31           integer DEFAULT -16777214, -- The colour of the focused control; the default is the theme's.
    YEDEK32           integer DEFAULT 0 -- The second colour; 0 is the theme's.
);
CALL add_audit_columns('TBLPARAM');
CALL scope_view('PARAM', 'branch');
