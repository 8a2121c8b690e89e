-- The orders page: display groups in a tree under ALL, what the order list shows of an order
-- (status number, start and stop, provider, verification marks, flag reason, its place in a
-- complex order), the users' default order views, ordering locks on patients, the write-orders
-- list of each location and the patients' release events.

-- seq orders the groups in a list by service; short_name is the name a dialog looks up.
CREATE TABLE display_group (
    ien        INTEGER PRIMARY KEY CHECK (ien > 0),
    name       TEXT NOT NULL UNIQUE,
    display_name TEXT NOT NULL DEFAULT '',      -- the name an order shows as its service
    short_name TEXT NOT NULL DEFAULT '',
    parent_ien INTEGER REFERENCES display_group (ien),
    seq        INTEGER NOT NULL DEFAULT 0
);

-- status_no: the status number the client shows (NULL: from `status`); signature: 2 waiting for
-- a signature, 3 none required (NULL: from `status`); start_at, stop_at: store times;
-- last_activity: when the order last changed (recent activity); parent_ien: the complex order
-- the order belongs to.
ALTER TABLE order_entry ADD COLUMN dgroup_ien INTEGER REFERENCES display_group (ien);
ALTER TABLE order_entry ADD COLUMN status_no INTEGER;
ALTER TABLE order_entry ADD COLUMN signature INTEGER;
ALTER TABLE order_entry ADD COLUMN start_at TEXT;
ALTER TABLE order_entry ADD COLUMN stop_at TEXT;
ALTER TABLE order_entry ADD COLUMN provider_ien INTEGER REFERENCES user_account (ien);
ALTER TABLE order_entry ADD COLUMN ver_nurse TEXT NOT NULL DEFAULT '';
ALTER TABLE order_entry ADD COLUMN ver_clerk TEXT NOT NULL DEFAULT '';
ALTER TABLE order_entry ADD COLUMN chart_rev TEXT NOT NULL DEFAULT '';
ALTER TABLE order_entry ADD COLUMN flag_reason TEXT NOT NULL DEFAULT '';   -- lines separated by LF
ALTER TABLE order_entry ADD COLUMN pending_dc INTEGER NOT NULL DEFAULT 0 CHECK (pending_dc IN (0, 1));
ALTER TABLE order_entry ADD COLUMN detox INTEGER NOT NULL DEFAULT 0 CHECK (detox IN (0, 1));
ALTER TABLE order_entry ADD COLUMN last_activity TEXT;
ALTER TABLE order_entry ADD COLUMN parent_ien INTEGER REFERENCES order_entry (ien);
ALTER TABLE order_entry ADD COLUMN event_ien INTEGER;
-- the connection that holds `locked_by`: a lock ends with its connection
ALTER TABLE order_entry ADD COLUMN lock_connection INTEGER;

-- The "QBWOR VWGET" line of a user who saved a default view.
CREATE TABLE order_view_default (
    user_ien INTEGER PRIMARY KEY REFERENCES user_account (ien) ON DELETE CASCADE,
    view     TEXT NOT NULL
);

CREATE TABLE patient_order_lock (
    dfn        INTEGER PRIMARY KEY REFERENCES patient (dfn) ON DELETE CASCADE,
    user_ien   INTEGER NOT NULL REFERENCES user_account (ien),
    connection INTEGER NOT NULL
);

-- The write-orders list of a location (location 0: every location without a list of its own).
CREATE TABLE write_orders_item (
    location_ien INTEGER NOT NULL,
    seq          INTEGER NOT NULL,
    item_id      TEXT NOT NULL,   -- "dialog;form ID;display group;type letter"
    name         TEXT NOT NULL,
    PRIMARY KEY (location_ien, seq)
);

-- A patient's release event: what event-delayed orders wait for.
CREATE TABLE patient_event (
    ien        INTEGER PRIMARY KEY CHECK (ien > 0),
    dfn        INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    event_type TEXT NOT NULL CHECK (event_type IN ('A', 'D', 'T', 'O', 'M')),
    event_ien  INTEGER NOT NULL,
    name       TEXT NOT NULL,
    active     INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0, 1))
);
