-- What the problem editor files besides the encounter's columns: the lexicon term, the
-- responsible provider, the code system and the date the codes were set; the problems' comments;
-- the lexicon the code lookups search; and GAF scores.
ALTER TABLE problem ADD COLUMN lexicon_ien INTEGER;
ALTER TABLE problem ADD COLUMN condition TEXT NOT NULL DEFAULT 'P' CHECK (condition IN ('T', 'P', 'H'));
ALTER TABLE problem ADD COLUMN priority TEXT NOT NULL DEFAULT '' CHECK (priority IN ('', 'A', 'C'));
ALTER TABLE problem ADD COLUMN provider_ien INTEGER;
ALTER TABLE problem ADD COLUMN code_system TEXT NOT NULL DEFAULT '10D' CHECK (code_system IN ('ICD', '10D'));
ALTER TABLE problem ADD COLUMN code_date TEXT;      -- YYYY-MM-DD
ALTER TABLE problem ADD COLUMN modified_at TEXT;    -- YYYY-MM-DD

CREATE TABLE problem_comment (
    problem_ien INTEGER NOT NULL REFERENCES problem (ien) ON DELETE CASCADE,
    seq         INTEGER NOT NULL CHECK (seq > 0),
    narrative   TEXT NOT NULL CHECK (instr(narrative, '^') = 0),
    status      TEXT NOT NULL DEFAULT 'A',
    added_at    TEXT NOT NULL,                       -- YYYY-MM-DD
    author_ien  INTEGER NOT NULL REFERENCES user_account (ien),
    PRIMARY KEY (problem_ien, seq)
);

-- The clinical lexicon: terms with their code system and code; a SNOMED CT concept maps to an
-- ICD-10-CM target code and may have more specific concepts under it. A code stops being active
-- on inactive_from.
CREATE TABLE lexicon_term (
    ien           INTEGER PRIMARY KEY,
    text          TEXT NOT NULL CHECK (text <> '' AND instr(text, '^') = 0),
    code_system   TEXT NOT NULL CHECK (code_system IN ('SNOMED CT', 'ICD-10-CM', 'ICD-9-CM', 'CPT-4')),
    code          TEXT NOT NULL CHECK (code <> '' AND instr(code, '^') = 0),
    target_code   TEXT NOT NULL DEFAULT '',
    parent_ien    INTEGER REFERENCES lexicon_term (ien),
    inactive_from TEXT                               -- YYYY-MM-DD
);
CREATE INDEX lexicon_term_parent ON lexicon_term (parent_ien);
-- How many records a word matches in the full lexicon, where that is more than the demo holds.
CREATE TABLE lexicon_frequency (
    word  TEXT PRIMARY KEY CHECK (word <> ''),
    count INTEGER NOT NULL CHECK (count >= 0)
);

CREATE TABLE gaf_score (
    ien           INTEGER PRIMARY KEY,
    dfn           INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    score         INTEGER NOT NULL CHECK (score BETWEEN 1 AND 100),
    determined_at TEXT NOT NULL,                     -- YYYY-MM-DD
    staff_ien     INTEGER NOT NULL REFERENCES user_account (ien),
    comment       TEXT NOT NULL DEFAULT '' CHECK (instr(comment, '^') = 0)
);
CREATE INDEX gaf_score_patient ON gaf_score (dfn, determined_at);
