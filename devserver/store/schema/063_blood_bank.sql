-- The blood bank: its diagnostic tests and blood components (orderable lab items of their own),
-- which components need a current specimen or a comment, the lab tests whose results go with a
-- component, surgeries with the most units a surgery should need of each component, the
-- urgencies, modifiers and reasons it offers, and each patient's blood type and specimens.
CREATE TABLE bb_item (
    orderable_ien  INTEGER PRIMARY KEY REFERENCES orderable_item (ien) ON DELETE CASCADE,
    kind           TEXT NOT NULL CHECK (kind IN ('t', 'c')),     -- diagnostic test, component
    seq            INTEGER NOT NULL DEFAULT 0,
    needs_specimen INTEGER NOT NULL DEFAULT 0 CHECK (needs_specimen IN (0, 1)),
    needs_comment  INTEGER NOT NULL DEFAULT 0 CHECK (needs_comment IN (0, 1))
);
CREATE TABLE bb_result_test (
    component_ien INTEGER NOT NULL REFERENCES bb_item (orderable_ien) ON DELETE CASCADE,
    lab_test_ien  INTEGER NOT NULL REFERENCES lab_test (ien),
    PRIMARY KEY (component_ien, lab_test_ien)
);
CREATE TABLE bb_surgery (
    ien      INTEGER PRIMARY KEY CHECK (ien > 0),
    name     TEXT NOT NULL UNIQUE CHECK (instr(name, '^') = 0),
    no_blood INTEGER NOT NULL DEFAULT 0 CHECK (no_blood IN (0, 1))
);
-- the most units of a component a surgery should need; 0 sets no limit
CREATE TABLE bb_msbos (
    component_ien INTEGER NOT NULL REFERENCES bb_item (orderable_ien) ON DELETE CASCADE,
    surgery_ien   INTEGER NOT NULL REFERENCES bb_surgery (ien) ON DELETE CASCADE,
    max_units     INTEGER NOT NULL CHECK (max_units >= 0),
    PRIMARY KEY (component_ien, surgery_ien)
);
CREATE TABLE bb_urgency (
    ien  INTEGER PRIMARY KEY CHECK (ien > 0),
    name TEXT NOT NULL UNIQUE CHECK (instr(name, '^') = 0),
    seq  INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE bb_choice (
    kind TEXT NOT NULL CHECK (kind IN ('MODIFIER', 'REASON')),
    seq  INTEGER NOT NULL,
    name TEXT NOT NULL CHECK (instr(name, '^') = 0),
    PRIMARY KEY (kind, seq)
);
-- the patient's blood type as the blood bank typed it; no row when never typed
CREATE TABLE bb_patient (
    dfn             INTEGER PRIMARY KEY REFERENCES patient (dfn) ON DELETE CASCADE,
    abo             TEXT NOT NULL CHECK (abo IN ('O', 'A', 'B', 'AB')),
    rh              TEXT NOT NULL CHECK (rh IN ('POSITIVE', 'NEGATIVE')),
    antibody_screen TEXT NOT NULL DEFAULT ''
);
-- a specimen the blood bank holds, usable for crossmatch until good_until
CREATE TABLE bb_specimen (
    dfn        INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    uid        TEXT NOT NULL CHECK (uid <> '' AND instr(uid, '^') = 0),
    good_until TEXT NOT NULL,
    PRIMARY KEY (dfn, uid)
);
