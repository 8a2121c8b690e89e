-- Clinical reminders: the definitions with the rules the host evaluates them by, their
-- categories, the dated findings of patients, the cover-sheet lists by level, and the mental-health
-- instruments with their questions, the answers kept until filed, and the filed results.

CREATE TABLE reminder (
    ien           INTEGER PRIMARY KEY CHECK (ien > 0),
    print_name    TEXT NOT NULL CHECK (print_name <> '' AND instr(print_name, '^') = 0),
    priority      INTEGER NOT NULL DEFAULT 2 CHECK (priority IN (1, 2, 3)),
    class         TEXT NOT NULL DEFAULT 'L' CHECK (class IN ('N', 'V', 'L')),   -- national, regional, local
    dialog_active INTEGER NOT NULL DEFAULT 0 CHECK (dialog_active IN (0, 1)),
    sex           TEXT CHECK (sex IN ('M', 'F')),            -- NULL: either
    min_age       INTEGER,
    max_age       INTEGER,
    -- I: due when the finding is missing or older than the interval; E: the definition cannot be
    -- evaluated (error); C: cannot be determined without the condition finding, else as I
    kind          TEXT NOT NULL DEFAULT 'I' CHECK (kind IN ('I', 'E', 'C')),
    finding       TEXT NOT NULL DEFAULT '',
    interval_days INTEGER NOT NULL DEFAULT 365 CHECK (interval_days > 0),
    condition     TEXT NOT NULL DEFAULT ''
);

CREATE TABLE reminder_category (
    ien        INTEGER PRIMARY KEY CHECK (ien > 0),
    name       TEXT NOT NULL CHECK (name <> '' AND instr(name, '^') = 0),
    parent_ien INTEGER REFERENCES reminder_category (ien)
);

CREATE TABLE reminder_category_member (
    category_ien INTEGER NOT NULL REFERENCES reminder_category (ien),
    reminder_ien INTEGER NOT NULL REFERENCES reminder (ien),
    seq          INTEGER NOT NULL,
    PRIMARY KEY (category_ien, reminder_ien)
);

CREATE TABLE reminder_finding (
    dfn      INTEGER NOT NULL REFERENCES patient (dfn),
    finding  TEXT NOT NULL CHECK (finding <> ''),
    found_at TEXT NOT NULL                                   -- local time, YYYY-MM-DD[ HH:MM:SS]
);

-- The cover-sheet reminder lists: entity "SYS", "LOC.<ien>" or "USR.<ien>".
CREATE TABLE reminder_cover_list (
    entity       TEXT NOT NULL CHECK (entity <> ''),
    reminder_ien INTEGER NOT NULL REFERENCES reminder (ien),
    seq          INTEGER NOT NULL,
    PRIMARY KEY (entity, reminder_ien)
);

CREATE TABLE mh_instrument (
    name  TEXT PRIMARY KEY CHECK (name <> '' AND name = upper(name)),
    title TEXT NOT NULL
);

-- Each question scores its choices 0, 1, 2 ... in the order listed ("|"-separated).
CREATE TABLE mh_question (
    instrument TEXT NOT NULL REFERENCES mh_instrument (name),
    seq        INTEGER NOT NULL CHECK (seq > 0),
    text       TEXT NOT NULL CHECK (text <> '' AND instr(text, '^') = 0 AND instr(text, '~') = 0),
    choices    TEXT NOT NULL CHECK (choices <> ''),
    PRIMARY KEY (instrument, seq)
);

CREATE TABLE mh_answer_kept (
    dfn        INTEGER NOT NULL REFERENCES patient (dfn),
    instrument TEXT NOT NULL REFERENCES mh_instrument (name),
    answers    TEXT NOT NULL,                                -- one choice number per question, ","
    user_ien   INTEGER NOT NULL,
    kept_at    TEXT NOT NULL,
    PRIMARY KEY (dfn, instrument)
);

CREATE TABLE mh_result (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    dfn          INTEGER NOT NULL REFERENCES patient (dfn),
    instrument   TEXT NOT NULL REFERENCES mh_instrument (name),
    answers      TEXT NOT NULL,
    score        INTEGER NOT NULL,
    given_at     TEXT NOT NULL,                               -- the WQ date the chart gave
    location     TEXT NOT NULL,
    user_ien     INTEGER NOT NULL,
    ordered_by   INTEGER NOT NULL
);
