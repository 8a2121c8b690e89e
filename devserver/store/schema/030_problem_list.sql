-- The problems page: where a problem was seen (a clinic, or the service of an inpatient), who
-- entered and recorded it and when, its resolved date, whether it was removed (kept so that it can
-- be restored), its SNOMED CT term; the problem categories users pick new problems from.
ALTER TABLE problem ADD COLUMN clinic_ien INTEGER;
ALTER TABLE problem ADD COLUMN service_ien INTEGER;
ALTER TABLE problem ADD COLUMN entered_at TEXT;     -- YYYY-MM-DD
ALTER TABLE problem ADD COLUMN entered_by INTEGER;
ALTER TABLE problem ADD COLUMN recorded_by INTEGER;
ALTER TABLE problem ADD COLUMN resolved_at TEXT;    -- YYYY-MM-DD
ALTER TABLE problem ADD COLUMN removed INTEGER NOT NULL DEFAULT 0 CHECK (removed IN (0, 1));
ALTER TABLE problem ADD COLUMN sct_text TEXT NOT NULL DEFAULT '' CHECK (instr(sct_text, '^') = 0);

-- A category belongs to a user, or to a clinic for everyone who works there.
CREATE TABLE problem_category (
    ien          INTEGER PRIMARY KEY,
    name         TEXT NOT NULL CHECK (name <> '' AND instr(name, '^') = 0),
    user_ien     INTEGER REFERENCES user_account (ien),
    location_ien INTEGER,
    seq          INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE problem_category_item (
    category_ien INTEGER NOT NULL REFERENCES problem_category (ien) ON DELETE CASCADE,
    seq          INTEGER NOT NULL,
    lexicon_ien  INTEGER NOT NULL REFERENCES lexicon_term (ien),
    text         TEXT NOT NULL CHECK (text <> '' AND instr(text, '^') = 0),
    PRIMARY KEY (category_ien, seq)
);
