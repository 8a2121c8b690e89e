-- Smart-card signing of controlled-substance orders: what the signed text is built from (the
-- prescriber's DEA record, the patient's address, the drug data of a controlled-substance order)
-- and the signatures stored. The card name linked to an account is the setting "upn <user>".
CREATE TABLE prescriber_dea (
    user_ien     INTEGER PRIMARY KEY REFERENCES user_account (ien) ON DELETE CASCADE,
    dea_number   TEXT NOT NULL DEFAULT '',
    detox_number TEXT NOT NULL DEFAULT '',
    address      TEXT NOT NULL DEFAULT '',
    smart_card   INTEGER NOT NULL DEFAULT 0 CHECK (smart_card IN (0, 1))   -- signs with a card
);

CREATE TABLE patient_address (
    dfn     INTEGER PRIMARY KEY REFERENCES patient (dfn) ON DELETE CASCADE,
    address TEXT NOT NULL
);

-- schedule: "2" to "5" with an "N" for non-narcotic ("2N", "3N")
CREATE TABLE controlled_order (
    order_ien  INTEGER PRIMARY KEY REFERENCES order_entry (ien) ON DELETE CASCADE,
    drug_name  TEXT NOT NULL,
    quantity   TEXT NOT NULL,
    directions TEXT NOT NULL,
    schedule   TEXT NOT NULL
);

CREATE TABLE order_signature (
    order_ien INTEGER NOT NULL REFERENCES order_entry (ien) ON DELETE CASCADE,
    action    INTEGER NOT NULL,
    user_ien  INTEGER NOT NULL REFERENCES user_account (ien),
    hash      TEXT NOT NULL,
    signature TEXT NOT NULL,   -- Base64 of the signed message
    crl_url   TEXT NOT NULL DEFAULT '',
    signed_at TEXT NOT NULL,
    PRIMARY KEY (order_ien, action)
);
