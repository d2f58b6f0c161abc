-- What the balance sheet and the income statement were last run with: one row each.
CREATE TABLE IF NOT EXISTS KOVBIL (
    AY smallint,
    YIL smallint,
    ONCEKIDONEM varchar(50),                            -- the company that holds the year before
    DBUSER varchar(100),
    DBPASSWORD text,                                    -- protected
    DIPNOT text,                                        -- path of the footnote file
    OLCU smallint
);
CREATE TABLE IF NOT EXISTS KOVGEL (
    LIKE KOVBIL,
    KUMULE smallint                                     -- 0 cumulative, 1 monthly
);
