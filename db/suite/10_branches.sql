-- Business units. Unit 0, where there is one, is the holding above the others.
CREATE TABLE IF NOT EXISTS TBLISLETMELER (
    ISLETME_KODU smallint PRIMARY KEY,
    ADI          varchar(255),
    AKTIF        varchar(1) NOT NULL DEFAULT 'E',
    C_YEDEK3     varchar(1),
    C_YEDEK4     varchar(1)
);

CREATE TABLE IF NOT EXISTS TBLSUBELER (
    SUBE_KODU           smallint PRIMARY KEY,
    ISLETME_KODU        smallint NOT NULL REFERENCES TBLISLETMELER,
    UNVAN               varchar(255),
    MERKEZMI            varchar(1) NOT NULL DEFAULT 'H',
    AKTIF               varchar(1) NOT NULL DEFAULT 'E',
    VDAIRE              varchar(50),
    VNO                 varchar(15),
    WEBADRESI           varchar(100),
    TICARETSICILINO     varchar(50),
    TICARETSICILIADRESI varchar(255)
);

-- A record that is common to all units, or to all branches, belongs to -1.
INSERT INTO TBLISLETMELER (ISLETME_KODU, ADI) VALUES (-1, 'İşletmelerde Ortak') ON CONFLICT DO NOTHING;
INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN) VALUES (-1, -1, 'Şubelerde Ortak') ON CONFLICT DO NOTHING;
