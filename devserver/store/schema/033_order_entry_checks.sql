-- Writing orders: a release event's own write-orders list, the prescriber checks of controlled
-- substances (the DEA registration's end, the drug's federal schedule), the drug test and the
-- supply limits of a drug whose limits must be kept, and the jobs of one-step clinic administrations.
CREATE TABLE release_event_write_item (
    event_ien INTEGER NOT NULL REFERENCES release_event (ien) ON DELETE CASCADE,
    seq       INTEGER NOT NULL,
    item_id   TEXT NOT NULL,
    name      TEXT NOT NULL,
    PRIMARY KEY (event_ien, seq)
);

-- the last day the registration is good (YYYY-MM-DD), empty when it does not end
ALTER TABLE prescriber_dea ADD COLUMN dea_expires TEXT NOT NULL DEFAULT '';

-- "1" to "5" with an optional "N" for non-narcotic; empty when not controlled
ALTER TABLE orderable_item ADD COLUMN cs_schedule TEXT NOT NULL DEFAULT '';

-- The drug test of an orderable: a refusal (caption and text) or limits to keep (clozapine).
CREATE TABLE drug_test (
    orderable_ien INTEGER PRIMARY KEY REFERENCES orderable_item (ien) ON DELETE CASCADE,
    caption       TEXT NOT NULL DEFAULT '',
    message       TEXT NOT NULL DEFAULT '',
    keep_limits   INTEGER NOT NULL DEFAULT 0 CHECK (keep_limits IN (0, 1)),
    default_days  INTEGER NOT NULL DEFAULT 30 CHECK (default_days >= 0),
    max_refills   INTEGER NOT NULL DEFAULT 11 CHECK (max_refills >= 0)
);

-- The jobs handed out for one-step clinic administrations.
CREATE TABLE one_step_job (
    job       INTEGER PRIMARY KEY CHECK (job > 0),
    user_ien  INTEGER NOT NULL REFERENCES user_account (ien),
    issued_at TEXT NOT NULL
);
