-- The stock module's flexible product configurations, as far as accounting reads them.

CREATE TABLE IF NOT EXISTS TBLESNYAPMAS (
    YAPKOD varchar(15) COLLATE "C" PRIMARY KEY,
    YPLNDRSTOKKOD varchar(35) COLLATE "C",              -- NULL: shared by all stocks
    GEN_ACIK varchar(255)
);
CALL scope_view('ESNYAPMAS', 'all');
