-- What the imaging order dialog reads: the imaging types with the display group each orders
-- under and whether it asks where the exam is submitted, the procedures of each type (the common
-- ones, those a radiologist must approve), the modifiers, the urgencies, transports and
-- categories, the locations a type's exams are submitted to, the contract, sharing and research
-- agreements, the radiologists, patients on isolation procedures and the exams already done.
CREATE TABLE imaging_type (
    ien          INTEGER PRIMARY KEY CHECK (ien > 0),
    name         TEXT NOT NULL UNIQUE CHECK (name <> '' AND instr(name, '^') = 0),
    abbreviation TEXT NOT NULL CHECK (abbreviation <> '' AND instr(abbreviation, '^') = 0),
    dgroup_ien   INTEGER NOT NULL UNIQUE REFERENCES display_group (ien),
    ask_submit   INTEGER NOT NULL DEFAULT 1 CHECK (ask_submit IN (0, 1))
);

CREATE TABLE imaging_procedure (
    orderable_ien INTEGER PRIMARY KEY REFERENCES orderable_item (ien),
    type_ien      INTEGER NOT NULL REFERENCES imaging_type (ien),
    approval      INTEGER NOT NULL DEFAULT 0 CHECK (approval IN (0, 1)),
    common        INTEGER NOT NULL DEFAULT 0 CHECK (common IN (0, 1)),
    inactive      INTEGER NOT NULL DEFAULT 0 CHECK (inactive IN (0, 1))
);
CREATE INDEX imaging_procedure_type ON imaging_procedure (type_ien, common);

-- A modifier of one type's exams, or of every type's (type_ien NULL).
CREATE TABLE imaging_modifier (
    ien      INTEGER PRIMARY KEY CHECK (ien > 0),
    name     TEXT NOT NULL CHECK (name <> '' AND instr(name, '^') = 0),
    type_ien INTEGER REFERENCES imaging_type (ien),
    seq      INTEGER NOT NULL DEFAULT 0
);

-- URGENCY, TRANSPORT and CATEGORY: the code the dialog sends, its text, one default each.
CREATE TABLE imaging_choice (
    kind       TEXT NOT NULL CHECK (kind IN ('URGENCY', 'TRANSPORT', 'CATEGORY')),
    code       TEXT NOT NULL CHECK (code <> '' AND instr(code, '^') = 0),
    name       TEXT NOT NULL CHECK (name <> '' AND instr(name, '^') = 0),
    seq        INTEGER NOT NULL DEFAULT 0,
    is_default INTEGER NOT NULL DEFAULT 0 CHECK (is_default IN (0, 1)),
    PRIMARY KEY (kind, code)
);

-- Where a type's exams are done; one may be the type's default.
CREATE TABLE imaging_location (
    ien        INTEGER PRIMARY KEY CHECK (ien > 0),
    name       TEXT NOT NULL CHECK (name <> '' AND instr(name, '^') = 0),
    type_ien   INTEGER NOT NULL REFERENCES imaging_type (ien),
    is_default INTEGER NOT NULL DEFAULT 0 CHECK (is_default IN (0, 1))
);

-- A contract (C) or sharing (S) agreement the exam may be done under.
CREATE TABLE imaging_source (
    ien    INTEGER PRIMARY KEY CHECK (ien > 0),
    kind   TEXT NOT NULL CHECK (kind IN ('C', 'S')),
    name   TEXT NOT NULL CHECK (name <> '' AND instr(name, '^') = 0),
    active INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0, 1))
);

-- The persons who may approve a procedure that needs a radiologist.
CREATE TABLE imaging_radiologist (
    user_ien INTEGER PRIMARY KEY REFERENCES user_account (ien)
);

CREATE TABLE imaging_isolation (
    dfn INTEGER PRIMARY KEY REFERENCES patient (dfn) ON DELETE CASCADE
);

-- An exam done or under way; its procedure's type lists it among the last seven days'.
CREATE TABLE imaging_exam (
    dfn           INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    orderable_ien INTEGER NOT NULL REFERENCES imaging_procedure (orderable_ien),
    exam_at       TEXT NOT NULL,
    status        TEXT NOT NULL CHECK (status <> '' AND instr(status, '^') = 0)
);
CREATE INDEX imaging_exam_patient ON imaging_exam (dfn, exam_at);
