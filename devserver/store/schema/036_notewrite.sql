-- What writing notes needs beyond the documents' own rows: a patient's surgery cases, the
-- actions of a patient's record flags that a flag note records, and the name=value lines of an
-- alert the chart processes as a smart notification.

CREATE TABLE surgery_case (
    ien        INTEGER PRIMARY KEY CHECK (ien > 0),
    dfn        INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    procedure  TEXT NOT NULL CHECK (procedure <> '' AND instr(procedure, '^') = 0),
    at         TEXT NOT NULL,
    surgeon    TEXT NOT NULL DEFAULT '' CHECK (instr(surgeon, '^') = 0)
);

-- note_ien: the note that records the action, NULL while none does
CREATE TABLE flag_action (
    ien              INTEGER PRIMARY KEY CHECK (ien > 0),
    patient_flag_ien INTEGER NOT NULL REFERENCES patient_flag (ien) ON DELETE CASCADE,
    action           TEXT NOT NULL CHECK (action <> '' AND instr(action, '^') = 0),
    at               TEXT NOT NULL,
    note_ien         INTEGER REFERENCES document (ien) ON DELETE SET NULL
);

CREATE TABLE smart_notification (
    record_id TEXT NOT NULL CHECK (record_id <> ''),
    name      TEXT NOT NULL CHECK (name <> '' AND instr(name, '=') = 0),
    value     TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (record_id, name)
);
