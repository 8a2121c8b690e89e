-- What the laboratory order dialog reads: collection types, schedules and urgencies, collection
-- samples, each orderable lab test (tied to its catalogue test) with its samples, specimens and
-- urgencies, routine collection times, immediate-collect windows and each location's limits.
CREATE TABLE lab_collection_type (
    code TEXT PRIMARY KEY CHECK (code IN ('LC', 'WC', 'SP', 'I')),
    name TEXT NOT NULL CHECK (name <> '' AND instr(name, '^') = 0),
    seq  INTEGER NOT NULL
);

-- kind O one time, C or D continuous every `minutes`; max_days caps the location's limit.
CREATE TABLE lab_schedule (
    ien      INTEGER PRIMARY KEY CHECK (ien > 0),
    name     TEXT NOT NULL UNIQUE CHECK (name <> '' AND instr(name, '^') = 0),
    kind     TEXT NOT NULL CHECK (kind IN ('O', 'C', 'D')),
    minutes  INTEGER NOT NULL DEFAULT 0 CHECK (minutes >= 0),
    max_days INTEGER,
    seq      INTEGER NOT NULL
);

-- lab_collect: the urgency may be asked of the laboratory's own collectors.
CREATE TABLE lab_urgency (
    ien         INTEGER PRIMARY KEY CHECK (ien > 0),
    name        TEXT NOT NULL UNIQUE CHECK (name <> '' AND instr(name, '^') = 0),
    lab_collect INTEGER NOT NULL DEFAULT 0 CHECK (lab_collect IN (0, 1))
);

-- A collection sample; its own specimen (NULL: the user chooses), the comment type it requires,
-- its ward instructions (lines separated by LF).
CREATE TABLE lab_collection_sample (
    ien          INTEGER PRIMARY KEY CHECK (ien > 0),
    name         TEXT NOT NULL UNIQUE CHECK (name <> '' AND instr(name, '^') = 0),
    specimen_ien INTEGER REFERENCES lab_specimen (ien),
    tube         TEXT NOT NULL DEFAULT '' CHECK (instr(tube, '^') = 0),
    min_interval INTEGER NOT NULL DEFAULT 0,
    max_per_day  INTEGER NOT NULL DEFAULT 0,
    req_comment  TEXT NOT NULL DEFAULT '',
    instructions TEXT NOT NULL DEFAULT ''
);

-- An orderable lab test: the catalogue's test, its lab subscript, required comment type, the
-- sample numbers (of lab_test_sample.seq) that are unique, lab-collectable and the default, a
-- forced urgency and general ward instructions.
CREATE TABLE lab_orderable (
    orderable_ien  INTEGER PRIMARY KEY REFERENCES orderable_item (ien) ON DELETE CASCADE,
    test_ien       INTEGER NOT NULL REFERENCES lab_test (ien),
    subscript      TEXT NOT NULL DEFAULT 'CH',
    req_comment    TEXT NOT NULL DEFAULT '',
    unique_sample  INTEGER,
    lab_sample     INTEGER,
    default_sample INTEGER,
    forced_urgency INTEGER REFERENCES lab_urgency (ien),
    ward_text      TEXT NOT NULL DEFAULT '',
    short_list     INTEGER NOT NULL DEFAULT 0 CHECK (short_list IN (0, 1))
);
CREATE TABLE lab_test_sample (
    orderable_ien INTEGER NOT NULL REFERENCES lab_orderable (orderable_ien) ON DELETE CASCADE,
    seq           INTEGER NOT NULL CHECK (seq > 0),
    sample_ien    INTEGER NOT NULL REFERENCES lab_collection_sample (ien),
    PRIMARY KEY (orderable_ien, seq)
);
CREATE TABLE lab_test_specimen (
    orderable_ien INTEGER NOT NULL REFERENCES lab_orderable (orderable_ien) ON DELETE CASCADE,
    specimen_ien  INTEGER NOT NULL REFERENCES lab_specimen (ien),
    PRIMARY KEY (orderable_ien, specimen_ien)
);
CREATE TABLE lab_test_urgency (
    orderable_ien INTEGER NOT NULL REFERENCES lab_orderable (orderable_ien) ON DELETE CASCADE,
    urgency_ien   INTEGER NOT NULL REFERENCES lab_urgency (ien),
    PRIMARY KEY (orderable_ien, urgency_ien)
);

-- Routine lab collection times, hhmm: of one location (NULL: every location without its own),
-- on one weekday (0 Sunday .. 6; NULL every day).
CREATE TABLE lab_collection_time (
    location_ien INTEGER REFERENCES location (ien),
    weekday      INTEGER CHECK (weekday BETWEEN 0 AND 6),
    hhmm         TEXT NOT NULL CHECK (length(hhmm) = 4 AND hhmm GLOB '[0-2][0-9][0-5][0-9]'),
    UNIQUE (location_ien, weekday, hhmm)
);

-- When the laboratory collects at once: weekday windows of hhmm.
CREATE TABLE lab_immediate_window (
    weekday    INTEGER NOT NULL CHECK (weekday BETWEEN 0 AND 6),
    starts     TEXT NOT NULL,
    ends       TEXT NOT NULL,
    PRIMARY KEY (weekday, starts)
);

-- A location's limits: the most days of a continuous order (negative: one-time orders only) and
-- how many days ahead a lab collect may be ordered (0: the site sets none).
CREATE TABLE lab_location_limit (
    location_ien INTEGER PRIMARY KEY REFERENCES location (ien),
    max_days     INTEGER NOT NULL,
    future_days  INTEGER NOT NULL DEFAULT 0,
    instructions TEXT NOT NULL DEFAULT ''
);
