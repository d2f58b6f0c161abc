-- Who is logged in to the company, by the server process that registered the login.
CREATE UNLOGGED TABLE IF NOT EXISTS KOVSES (
    PROCESSID            varchar(75) PRIMARY KEY,
    TARIH                timestamp NOT NULL DEFAULT localtimestamp,
    KOVUSERID            smallint NOT NULL,
    KOVUSERNAME          varchar,
    KOVUSERGRPID         smallint,
    ISLETME_KODU         smallint,
    SUBE_KODU            smallint,
    MERKEZMI             varchar(1),
    LOGTUTULACAK         varchar(1),
    ILERIGUVENLIKSISTEMI varchar(1),
    WORKPLACEVARMI       varchar(1),
    CARIKULTIPI          smallint,
    TAVKULTIPI           smallint,
    ESNEKYAPVARMI        varchar(1)
);

CREATE OR REPLACE FUNCTION KOVPROCESSID() RETURNS varchar LANGUAGE sql STABLE RETURN pg_backend_pid()::varchar;

-- Removes this process's registration, and those of processes that ended without doing so.
CREATE OR REPLACE FUNCTION KSP_KOVSESSIL() RETURNS void LANGUAGE sql SET search_path FROM CURRENT AS $$
    DELETE FROM KOVSES
    WHERE PROCESSID = KOVPROCESSID() OR PROCESSID NOT IN (SELECT pid::varchar FROM pg_stat_activity);
$$;

-- The session key is not kept: every user of the company can read this table.
CREATE OR REPLACE FUNCTION KSP_FRKOVSESGUNCELLE(
    PKOVUSERID integer, PKOVUSERNAME varchar, PISLETME_KODU integer, PSUBE_KODU integer, PMERKEZMI varchar,
    PLOGTUTULACAK varchar, PILERIGUVENLIKSISTEMI varchar, PKOVUSERGRPID integer, PWORKPLACEVARMI varchar,
    PCARIKULTIPI integer, PTAVKULTIPI integer, PESNEKYAPVARMI varchar, PKOVKEY varchar)
RETURNS void LANGUAGE sql SET search_path FROM CURRENT AS $$
    SELECT KSP_KOVSESSIL();
    INSERT INTO KOVSES (PROCESSID, KOVUSERID, KOVUSERNAME, KOVUSERGRPID, ISLETME_KODU, SUBE_KODU, MERKEZMI,
                        LOGTUTULACAK, ILERIGUVENLIKSISTEMI, WORKPLACEVARMI, CARIKULTIPI, TAVKULTIPI, ESNEKYAPVARMI)
    VALUES (KOVPROCESSID(), PKOVUSERID, PKOVUSERNAME, PKOVUSERGRPID, PISLETME_KODU, PSUBE_KODU, PMERKEZMI,
            PLOGTUTULACAK, PILERIGUVENLIKSISTEMI, PWORKPLACEVARMI, PCARIKULTIPI, PTAVKULTIPI, PESNEKYAPVARMI);
$$;
