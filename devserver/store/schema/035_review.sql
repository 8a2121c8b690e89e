-- Signing and sending orders: a released order that still owes its signature (a verbal,
-- telephone or policy release), the schedules a prescriber may order, the demo orders the host
-- refuses on sending (and why), and the lines each send took.
ALTER TABLE order_entry ADD COLUMN released_unsigned INTEGER NOT NULL DEFAULT 0 CHECK (released_unsigned IN (0, 1));
ALTER TABLE prescriber_dea ADD COLUMN schedules TEXT NOT NULL DEFAULT '2,2N,3,3N,4,5';

CREATE TABLE send_refusal (
    order_ien INTEGER PRIMARY KEY REFERENCES order_entry (ien) ON DELETE CASCADE,
    error     TEXT NOT NULL CHECK (error <> '' AND instr(error, '^') = 0)
);

CREATE TABLE order_send_log (
    order_ien INTEGER NOT NULL REFERENCES order_entry (ien) ON DELETE CASCADE,
    user_ien  INTEGER NOT NULL REFERENCES user_account (ien),
    line      TEXT NOT NULL,
    sent_at   TEXT NOT NULL
);
