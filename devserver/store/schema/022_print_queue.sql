-- Jobs the chart sends to the host's print devices: each device keeps its queue of what it was
-- given (by whom, for which patient, by which procedure), with the lines as the device prints
-- them. Nothing reaches a real device; tests and the demo read the queue back.
CREATE TABLE device_queue (
    ien        INTEGER PRIMARY KEY AUTOINCREMENT,
    device_ien INTEGER NOT NULL REFERENCES device (ien),
    user_ien   INTEGER NOT NULL REFERENCES user_account (ien),
    dfn        INTEGER REFERENCES patient (dfn) ON DELETE SET NULL,
    procedure  TEXT NOT NULL CHECK (procedure <> ''),
    title      TEXT NOT NULL DEFAULT '',
    body       TEXT NOT NULL,
    queued_at  TEXT NOT NULL
);
CREATE INDEX device_queue_order ON device_queue (device_ien, ien);

-- Devices that turn jobs away, with the reason they give.
CREATE TABLE print_refusal (
    device_ien INTEGER PRIMARY KEY REFERENCES device (ien) ON DELETE CASCADE,
    reason     TEXT NOT NULL CHECK (reason <> '')
);
