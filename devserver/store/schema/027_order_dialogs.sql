-- Order dialogs: the host's dialogs with the prompts that make up an order and those the generic
-- dialog shows, quick orders with their answers, the answers every saved order was made from,
-- release events, the patient's current diet, the consult services and procedures behind
-- orderable items with their prerequisite text, and a small formulary for the medication lookups.

-- again: the dialog offers another order once one is accepted.
CREATE TABLE order_dialog (
    ien          INTEGER PRIMARY KEY CHECK (ien > 0),
    name         TEXT NOT NULL UNIQUE CHECK (name <> '' AND instr(name, '^') = 0),
    display_name TEXT NOT NULL,
    base_ien     INTEGER NOT NULL DEFAULT 0,
    base_name    TEXT NOT NULL DEFAULT '',
    dgroup_ien   INTEGER REFERENCES display_group (ien),
    again        INTEGER NOT NULL DEFAULT 0 CHECK (again IN (0, 1))
);
-- What a dialog shows when the item is chosen; lines separated by LF.
ALTER TABLE orderable_item ADD COLUMN message TEXT NOT NULL DEFAULT '';

-- A prompt of a dialog's definition, in the layout the client reads.
CREATE TABLE dialog_prompt (
    dialog_ien INTEGER NOT NULL REFERENCES order_dialog (ien) ON DELETE CASCADE,
    prompt_id  TEXT NOT NULL CHECK (prompt_id <> '' AND instr(prompt_id, '^') = 0),
    prompt_ien INTEGER NOT NULL CHECK (prompt_ien > 0),
    sequence   REAL NOT NULL DEFAULT 0,                    -- 0: never in the order text
    fmt_code   TEXT NOT NULL DEFAULT '',
    omit       TEXT NOT NULL DEFAULT '',
    leading    TEXT NOT NULL DEFAULT '',
    trailing   TEXT NOT NULL DEFAULT '',
    new_line   INTEGER NOT NULL DEFAULT 0 CHECK (new_line IN (0, 1)),
    wrap_wp    INTEGER NOT NULL DEFAULT 0 CHECK (wrap_wp IN (0, 1)),
    children   TEXT NOT NULL DEFAULT '',
    is_child   INTEGER NOT NULL DEFAULT 0 CHECK (is_child IN (0, 1)),
    -- what the generic dialog shows of it
    required   INTEGER NOT NULL DEFAULT 0 CHECK (required IN (0, 1)),
    hidden     INTEGER NOT NULL DEFAULT 0 CHECK (hidden IN (0, 1)),
    caption    TEXT NOT NULL DEFAULT '',
    data_type  TEXT NOT NULL DEFAULT 'F',
    domain     TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (dialog_ien, prompt_id)
);

-- A quick order: a dialog with answers given in advance; owner 0 is the site's.
CREATE TABLE quick_order (
    ien        INTEGER PRIMARY KEY CHECK (ien > 0),
    dialog_ien INTEGER NOT NULL REFERENCES order_dialog (ien),
    name       TEXT NOT NULL,
    owner_ien  INTEGER NOT NULL DEFAULT 0,
    dgroup_ien INTEGER,
    crc        TEXT NOT NULL DEFAULT ''
);

-- The answers of a quick order (quick_ien) or of a saved order (order_ien).
CREATE TABLE dialog_response (
    quick_ien  INTEGER REFERENCES quick_order (ien) ON DELETE CASCADE,
    order_ien  INTEGER REFERENCES order_entry (ien) ON DELETE CASCADE,
    prompt_ien INTEGER NOT NULL,
    instance   INTEGER NOT NULL CHECK (instance > 0),
    prompt_id  TEXT NOT NULL,
    ivalue     TEXT NOT NULL DEFAULT '',
    evalue     TEXT NOT NULL DEFAULT '',                   -- word-processing text: lines separated by LF
    CHECK ((quick_ien IS NULL) <> (order_ien IS NULL))
);
CREATE INDEX dialog_response_of_order ON dialog_response (order_ien);
CREATE INDEX dialog_response_of_quick ON dialog_response (quick_ien);

-- What a save brought beyond its answers: the dialog, the source, the log time, the treating
-- specialty and the order checks met on accept.
ALTER TABLE order_entry ADD COLUMN dialog_name TEXT;
ALTER TABLE order_entry ADD COLUMN order_source TEXT;
ALTER TABLE order_entry ADD COLUMN log_time TEXT;
ALTER TABLE order_entry ADD COLUMN treating_specialty INTEGER;
CREATE TABLE order_accept_check (
    order_ien INTEGER NOT NULL REFERENCES order_entry (ien) ON DELETE CASCADE,
    seq       INTEGER NOT NULL,
    check_text TEXT NOT NULL,
    PRIMARY KEY (order_ien, seq)
);

-- The orderable items a long list of the dialogs pages through, by cross-reference ("S.NURS").
CREATE TABLE orderable_xref (
    xref         TEXT NOT NULL,
    orderable_ien INTEGER NOT NULL REFERENCES orderable_item (ien),
    PRIMARY KEY (xref, orderable_ien)
);

-- The release events orders may wait for.
CREATE TABLE release_event (
    ien            INTEGER PRIMARY KEY CHECK (ien > 0),
    name           TEXT NOT NULL,
    display_name   TEXT NOT NULL,
    event_type     TEXT NOT NULL CHECK (event_type IN ('A', 'D', 'T', 'O', 'M')),
    default_dialog TEXT NOT NULL DEFAULT '',
    is_pass        INTEGER NOT NULL DEFAULT 0 CHECK (is_pass IN (0, 1))
);
ALTER TABLE patient_event ADD COLUMN occurred INTEGER NOT NULL DEFAULT 0 CHECK (occurred IN (0, 1));

-- The patient's current diet as the diet lines read it.
CREATE TABLE patient_diet (
    dfn  INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    seq  INTEGER NOT NULL,
    line TEXT NOT NULL,
    PRIMARY KEY (dfn, seq)
);

-- The consult service or procedure an orderable item stands for (-1: an inactive service).
CREATE TABLE orderable_service (
    orderable_ien INTEGER PRIMARY KEY REFERENCES orderable_item (ien),
    service_ien   INTEGER NOT NULL DEFAULT 0,
    procedure_ien INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE service_prerequisite (
    service_ien INTEGER NOT NULL,
    seq         INTEGER NOT NULL,
    line        TEXT NOT NULL,
    PRIMARY KEY (service_ien, seq)
);

-- A small formulary: dispense drugs with their messages, routes and schedules.
CREATE TABLE dispense_drug (
    ien           INTEGER PRIMARY KEY CHECK (ien > 0),
    name          TEXT NOT NULL,
    orderable_ien INTEGER REFERENCES orderable_item (ien),
    dispense_msg  TEXT NOT NULL DEFAULT '',
    quantity_msg  TEXT NOT NULL DEFAULT '',
    copay         INTEGER NOT NULL DEFAULT 0 CHECK (copay IN (0, 1)),
    supply        INTEGER NOT NULL DEFAULT 0 CHECK (supply IN (0, 1)),
    iv            INTEGER NOT NULL DEFAULT 0 CHECK (iv IN (0, 1)),
    alternative   INTEGER REFERENCES dispense_drug (ien)
);
CREATE TABLE med_route (
    ien          INTEGER PRIMARY KEY CHECK (ien > 0),
    name         TEXT NOT NULL UNIQUE,
    abbreviation TEXT NOT NULL
);
CREATE TABLE med_schedule (
    name      TEXT PRIMARY KEY,
    pharmacy  TEXT NOT NULL DEFAULT 'IO'                   -- the pharmacy types that take it
);

-- The treatment-factor answers of an order: "code;answer" pieces.
CREATE TABLE order_copay (
    order_ien INTEGER PRIMARY KEY REFERENCES order_entry (ien) ON DELETE CASCADE,
    answers   TEXT NOT NULL
);
