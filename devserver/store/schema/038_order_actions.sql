-- Acting on existing orders: each action the host takes on an order (the order's new action
-- number, what was done, by whom, and its reason or comment), the ward's comments, the reasons
-- for a discontinue, the refills and renewals of outpatient medications, and the refills the
-- pharmacy refuses (and why).
CREATE TABLE order_activity (
    order_ien  INTEGER NOT NULL REFERENCES order_entry (ien) ON DELETE CASCADE,
    action_no  INTEGER NOT NULL,
    kind       TEXT NOT NULL CHECK (kind IN ('DC', 'HD', 'UH', 'AL', 'FL', 'UF', 'CP', 'VR', 'CR', 'WC', 'RN', 'RF')),
    user_ien   INTEGER NOT NULL REFERENCES user_account (ien),
    at         TEXT NOT NULL,
    detail     TEXT NOT NULL DEFAULT ''
);
CREATE INDEX order_activity_by_order ON order_activity (order_ien);

CREATE TABLE order_ward_comment (
    order_ien INTEGER NOT NULL REFERENCES order_entry (ien) ON DELETE CASCADE,
    seq       INTEGER NOT NULL,
    line      TEXT NOT NULL,
    PRIMARY KEY (order_ien, seq)
);

CREATE TABLE dc_reason (
    ien  INTEGER PRIMARY KEY CHECK (ien > 0),
    name TEXT NOT NULL CHECK (name <> '' AND instr(name, '^') = 0)
);

-- refills: ordered; refills_left: still to dispense; days_supply and quantity as ordered;
-- renewed_from: the order a pending renewal renews.
ALTER TABLE order_entry ADD COLUMN refills INTEGER;
ALTER TABLE order_entry ADD COLUMN refills_left INTEGER;
ALTER TABLE order_entry ADD COLUMN days_supply INTEGER;
ALTER TABLE order_entry ADD COLUMN quantity TEXT;
ALTER TABLE order_entry ADD COLUMN renewed_from INTEGER REFERENCES order_entry (ien);

CREATE TABLE refill_refusal (
    order_ien INTEGER PRIMARY KEY REFERENCES order_entry (ien) ON DELETE CASCADE,
    reason    TEXT NOT NULL CHECK (reason <> '' AND instr(reason, '^') = 0)
);
