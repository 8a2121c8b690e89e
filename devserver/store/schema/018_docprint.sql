-- Copies of documents printed on a host device: which document, which kind of copy, on which
-- device, by whom and when.
CREATE TABLE document_print (
    ien          INTEGER PRIMARY KEY AUTOINCREMENT,
    document_ien INTEGER NOT NULL REFERENCES document (ien),
    chart_copy   INTEGER NOT NULL CHECK (chart_copy IN (0, 1)),
    device_ien   INTEGER NOT NULL REFERENCES device (ien),
    user_ien     INTEGER NOT NULL REFERENCES user_account (ien),
    printed_at   TEXT NOT NULL
);
