-- Where a clinical procedure request stands with its results: 1 a result note may be written,
-- 2 no results yet to interpret, 3 results that need an interpretation with its summary code and
-- date/time, 4 results interpreted. Unset: 1 for a clinical procedure request, 0 for any other.
ALTER TABLE consult ADD COLUMN clinproc_state INTEGER CHECK (clinproc_state IS NULL OR clinproc_state BETWEEN 1 AND 4);
