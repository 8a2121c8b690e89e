-- What the vital measurement order dialog offers: the measurements (orderable items of their own)
-- and the schedules, each in the order the dialog lists them.
CREATE TABLE vitals_measurement (
    orderable_ien INTEGER PRIMARY KEY REFERENCES orderable_item (ien) ON DELETE CASCADE,
    seq           INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE vitals_schedule (
    name TEXT PRIMARY KEY CHECK (name <> '' AND instr(name, '^') = 0),
    seq  INTEGER NOT NULL DEFAULT 0
);
