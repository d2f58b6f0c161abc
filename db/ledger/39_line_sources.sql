-- The first two characters of a journal line's integration key name the module that posted it. Statistics of that
-- expression tell the planner how many lines each module has, which the e-ledger's preparation chooses its lines by:
-- without them it takes a module's lines of a month for a handful, and compares each with every document.
CREATE STATISTICS IF NOT EXISTS TBLTAVFIS_KAYNAK ON (SUBSTRING(ENTEGREFKEY, 1, 2)) FROM TBLTAVFIS;
