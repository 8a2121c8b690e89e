-- Order checks, the printing of orders on the host's devices and the location an order belongs to:
-- orderable items and what the host checks them against, the checks users overrode and why, the
-- monographs kept for a user's current checks, the print settings per location and the print jobs.

-- The orderable item an order is for (drug checks match by it), the location it belongs to, and
-- whether it was written as a clinic order.
CREATE TABLE orderable_item (
    ien    INTEGER PRIMARY KEY CHECK (ien > 0),
    name   TEXT NOT NULL UNIQUE CHECK (name <> '' AND instr(name, '^') = 0),
    filler TEXT NOT NULL                           -- the ordering package: PSI, PSO, LR, RA, FH ...
);
ALTER TABLE order_entry ADD COLUMN orderable_ien INTEGER REFERENCES orderable_item (ien);
ALTER TABLE order_entry ADD COLUMN location_ien INTEGER REFERENCES location (ien);
ALTER TABLE order_entry ADD COLUMN clinic_order INTEGER NOT NULL DEFAULT 0 CHECK (clinic_order IN (0, 1));

-- Two drugs that must not be given together: always critical, with the monograph users may read.
CREATE TABLE drug_interaction (
    drug_a          INTEGER NOT NULL REFERENCES orderable_item (ien),
    drug_b          INTEGER NOT NULL REFERENCES orderable_item (ien),
    text            TEXT NOT NULL CHECK (text <> '' AND instr(text, '^') = 0),
    monograph_title TEXT NOT NULL CHECK (monograph_title <> '' AND instr(monograph_title, '^') = 0),
    monograph       TEXT NOT NULL,                 -- lines separated by LF
    PRIMARY KEY (drug_a, drug_b),
    CHECK (drug_a < drug_b)
);

-- A drug that an allergy to the allergen (the patient's allergy records) rules out: critical.
CREATE TABLE drug_allergen (
    drug     INTEGER NOT NULL REFERENCES orderable_item (ien),
    allergen TEXT NOT NULL CHECK (allergen <> ''),
    PRIMARY KEY (drug, allergen)
);

-- A standing check on an orderable item whose full text is long: the check line carries
-- "||<xtra_key>&<summary>" and the lines come with "QBCHECK GETXTRA".
CREATE TABLE order_check_note (
    orderable_ien INTEGER PRIMARY KEY REFERENCES orderable_item (ien),
    critical      INTEGER NOT NULL DEFAULT 0 CHECK (critical IN (0, 1)),
    xtra_key      TEXT NOT NULL UNIQUE CHECK (xtra_key <> '' AND instr(xtra_key, '&') = 0 AND instr(xtra_key, '^') = 0),
    summary       TEXT NOT NULL CHECK (summary <> '' AND instr(summary, '^') = 0),
    xtra          TEXT NOT NULL                    -- lines separated by LF
);

-- What an order dialog shows the first time in a session it works for a filler.
CREATE TABLE order_check_display (
    filler TEXT PRIMARY KEY CHECK (filler <> ''),
    text   TEXT NOT NULL                           -- lines separated by LF
);

-- The checks a user accepted for the session's orders, with the override reason.
CREATE TABLE order_check_saved (
    ien      INTEGER PRIMARY KEY AUTOINCREMENT,
    dfn      INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    user_ien INTEGER NOT NULL REFERENCES user_account (ien),
    reason   TEXT NOT NULL DEFAULT '',
    saved_at TEXT NOT NULL
);
CREATE TABLE order_check_saved_line (
    saved_ien INTEGER NOT NULL REFERENCES order_check_saved (ien) ON DELETE CASCADE,
    seq       INTEGER NOT NULL,
    line      TEXT NOT NULL,
    PRIMARY KEY (saved_ien, seq)
);

-- The monographs of a user's latest checks, numbered from 1, until the client drops them.
CREATE TABLE monograph_kept (
    user_ien INTEGER NOT NULL REFERENCES user_account (ien) ON DELETE CASCADE,
    number   INTEGER NOT NULL CHECK (number > 0),
    title    TEXT NOT NULL,
    text     TEXT NOT NULL,
    PRIMARY KEY (user_ien, number)
);

-- How orders print at a location, per kind of copy: the prompt character ("0" by itself, "1"
-- offered with a changeable device, "2" offered on its device, "*" not available) and the device.
CREATE TABLE print_setting (
    location_ien INTEGER PRIMARY KEY REFERENCES location (ien) ON DELETE CASCADE,
    chart_prompt TEXT NOT NULL DEFAULT '0' CHECK (chart_prompt IN ('0', '1', '2', '*')),
    chart_device INTEGER REFERENCES device (ien),
    label_prompt TEXT NOT NULL DEFAULT '0' CHECK (label_prompt IN ('0', '1', '2', '*')),
    label_device INTEGER REFERENCES device (ien),
    req_prompt   TEXT NOT NULL DEFAULT '0' CHECK (req_prompt IN ('0', '1', '2', '*')),
    req_device   INTEGER REFERENCES device (ien),
    work_prompt  TEXT NOT NULL DEFAULT '0' CHECK (work_prompt IN ('0', '1', '2', '*')),
    work_device  INTEGER REFERENCES device (ien)
);

-- One print job: what the client asked for (procedure), the kind of copy (CHART, LABEL,
-- REQUISITION, WORK or SERVICE), the device (none for service copies, which the services print
-- on their own), the location and the orders (IDs separated by ",").
CREATE TABLE print_job (
    ien          INTEGER PRIMARY KEY AUTOINCREMENT,
    procedure    TEXT NOT NULL,
    copy_kind    TEXT NOT NULL CHECK (copy_kind IN ('CHART', 'LABEL', 'REQUISITION', 'WORK', 'SERVICE')),
    device_ien   INTEGER REFERENCES device (ien),
    location_ien INTEGER REFERENCES location (ien),
    user_ien     INTEGER NOT NULL REFERENCES user_account (ien),
    orders       TEXT NOT NULL,
    printed_at   TEXT NOT NULL
);
