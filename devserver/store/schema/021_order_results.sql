-- What the orders page shows of an order beyond its list line: the readings of its results
-- (the newest is the result, all of them the history), the administration history of a
-- medication order, where an outpatient picks a prescription up, and the package that fills it.

CREATE TABLE order_result (
    order_ien INTEGER NOT NULL REFERENCES order_entry (ien) ON DELETE CASCADE,
    taken_at  TEXT NOT NULL,            -- store time of the reading
    lines     TEXT NOT NULL,            -- lines separated by LF
    PRIMARY KEY (order_ien, taken_at)
);

-- action: "GIVEN", "HELD", "REFUSED", "MISSED" ...
CREATE TABLE med_admin (
    order_ien INTEGER NOT NULL REFERENCES order_entry (ien) ON DELETE CASCADE,
    given_at  TEXT NOT NULL,
    action    TEXT NOT NULL,
    dose      TEXT NOT NULL DEFAULT '',
    given_by  TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (order_ien, given_at)
);

ALTER TABLE order_entry ADD COLUMN pick_up TEXT NOT NULL DEFAULT '';   -- "WINDOW", "MAIL", "CLINIC"
