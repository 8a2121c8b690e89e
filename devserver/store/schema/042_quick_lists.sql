-- A user's common order list of a display group: the user's quick orders in the order shown.
CREATE TABLE quick_list_entry (
    user_ien   INTEGER NOT NULL REFERENCES user_account (ien) ON DELETE CASCADE,
    dgroup_ien INTEGER NOT NULL,
    seq        INTEGER NOT NULL CHECK (seq > 0),
    quick_ien  INTEGER NOT NULL REFERENCES quick_order (ien) ON DELETE CASCADE,
    PRIMARY KEY (user_ien, dgroup_ien, seq)
);
