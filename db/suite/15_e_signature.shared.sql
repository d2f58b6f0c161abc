-- A company's registration with its e-document integrator.
CREATE TABLE IF NOT EXISTS TBLEIMZAREG (
    SIRKET varchar(50) COLLATE "C" PRIMARY KEY,
    INTEGRATOR_OLDDATA text -- Cleared when the company moves to a new year.
);
