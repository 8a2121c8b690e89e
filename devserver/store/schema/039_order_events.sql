-- Event-delayed orders: what a release event is beside its name and type (its parent, default
-- dialog and order set, where it puts the patient, where its orders go), the events common at a
-- location, the user's default event, the treating specialties that offer no transfer, and a
-- patient event's end (done) and when it occurred.
ALTER TABLE release_event ADD COLUMN parent_ien INTEGER NOT NULL DEFAULT 0;
ALTER TABLE release_event ADD COLUMN order_set TEXT NOT NULL DEFAULT '';
-- the ward and treating specialty the event puts the patient on; NULL for none
ALTER TABLE release_event ADD COLUMN ward_ien INTEGER REFERENCES location (ien);
ALTER TABLE release_event ADD COLUMN specialty_ien INTEGER REFERENCES specialty (ien);
-- the location and division orders for the event use; 0 for the encounter's
ALTER TABLE release_event ADD COLUMN order_location INTEGER NOT NULL DEFAULT 0;
ALTER TABLE release_event ADD COLUMN order_division INTEGER NOT NULL DEFAULT 0;
-- a new event without a default dialog offers to copy the patient's active orders to it
ALTER TABLE release_event ADD COLUMN copy_active INTEGER NOT NULL DEFAULT 0 CHECK (copy_active IN (0, 1));
ALTER TABLE release_event ADD COLUMN inactive INTEGER NOT NULL DEFAULT 0 CHECK (inactive IN (0, 1));

CREATE TABLE release_event_common (
    location_ien INTEGER NOT NULL REFERENCES location (ien) ON DELETE CASCADE,
    seq          INTEGER NOT NULL,
    event_ien    INTEGER NOT NULL REFERENCES release_event (ien) ON DELETE CASCADE,
    PRIMARY KEY (location_ien, seq)
);

CREATE TABLE release_event_user_default (
    user_ien  INTEGER PRIMARY KEY REFERENCES user_account (ien) ON DELETE CASCADE,
    event_ien INTEGER NOT NULL REFERENCES release_event (ien) ON DELETE CASCADE
);

-- transfer events are not offered to a patient on such a specialty
ALTER TABLE specialty ADD COLUMN no_transfer INTEGER NOT NULL DEFAULT 0 CHECK (no_transfer IN (0, 1));

-- an occurred event whose orders were all released and that was ended by hand
ALTER TABLE patient_event ADD COLUMN done INTEGER NOT NULL DEFAULT 0 CHECK (done IN (0, 1));
ALTER TABLE patient_event ADD COLUMN occurred_at TEXT;
