-- Order menus and order sets: a menu's grid of items (dialogs, quick orders, sets, further menus,
-- actions, prompts and text cells), a set's list of items, the message that keeps an item from
-- being ordered, the form a menu action opens, and each provider's controlled-substance authority
-- that the set items are checked against.

CREATE TABLE order_menu (
    ien      INTEGER PRIMARY KEY CHECK (ien > 0),
    title    TEXT NOT NULL,
    columns  INTEGER NOT NULL DEFAULT 1,
    key_vars TEXT NOT NULL DEFAULT ''          -- pieces 6 to 16 of the menu's first line
);

-- col and row are 1-based, as the client reads them; display 2 is a heading, 1 a disabled cell.
CREATE TABLE order_menu_item (
    menu_ien INTEGER NOT NULL REFERENCES order_menu (ien) ON DELETE CASCADE,
    col      INTEGER NOT NULL CHECK (col > 0),
    row      INTEGER NOT NULL CHECK (row > 0),
    type     TEXT NOT NULL DEFAULT '' CHECK (type IN ('', 'D', 'Q', 'O', 'M', 'A', 'P')),
    item_ien INTEGER NOT NULL DEFAULT 0,
    form_id  INTEGER NOT NULL DEFAULT 0,
    auto_ack INTEGER NOT NULL DEFAULT 0 CHECK (auto_ack IN (0, 1)),
    text     TEXT NOT NULL DEFAULT '' CHECK (instr(text, '^') = 0),
    mnemonic TEXT NOT NULL DEFAULT '' CHECK (instr(mnemonic, '^') = 0),
    display  INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (menu_ien, col, row)
);

CREATE TABLE order_set (
    ien      INTEGER PRIMARY KEY CHECK (ien > 0),
    caption  TEXT NOT NULL DEFAULT '' CHECK (instr(caption, '^') = 0),
    key_vars TEXT NOT NULL DEFAULT ''
);

-- orderables: the item's orderable-item IENs separated by ";"; package: where it is ordered.
CREATE TABLE order_set_item (
    set_ien    INTEGER NOT NULL REFERENCES order_set (ien) ON DELETE CASCADE,
    seq        INTEGER NOT NULL,
    item_ien   INTEGER NOT NULL,
    type       TEXT NOT NULL CHECK (type IN ('D', 'Q', 'O', 'M', 'A')),
    text       TEXT NOT NULL CHECK (instr(text, '^') = 0),
    orderables TEXT NOT NULL DEFAULT '',
    package    TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (set_ien, seq)
);

-- Why a dialog, quick order, menu or set cannot be ordered now.
CREATE TABLE order_item_disabled (
    item_ien INTEGER PRIMARY KEY,
    message  TEXT NOT NULL
);

-- The form a menu action opens (1105 allergies, 1200 HTML ordering, 999999 an action form).
CREATE TABLE order_action (
    ien     INTEGER PRIMARY KEY CHECK (ien > 0),
    name    TEXT NOT NULL,
    form_id INTEGER NOT NULL
);

-- A provider's controlled-substance authority for an orderable: the failing answer (code 1 to 6
-- in piece 1) the check gives; no row passes.
CREATE TABLE prescriber_refusal (
    provider_ien  INTEGER NOT NULL,
    orderable_ien INTEGER NOT NULL,
    answer        TEXT NOT NULL,
    PRIMARY KEY (provider_ien, orderable_ien)
);

-- What the generic order dialog shows of a prompt beyond its caption and type: its defaults (the
-- outside value, word-processing lines separated by LF, and the inside value), its help text,
-- and for a lookup the cross-reference and screen.
ALTER TABLE dialog_prompt ADD COLUMN e_default TEXT NOT NULL DEFAULT '';
ALTER TABLE dialog_prompt ADD COLUMN i_default TEXT NOT NULL DEFAULT '';
ALTER TABLE dialog_prompt ADD COLUMN help_text TEXT NOT NULL DEFAULT '';
ALTER TABLE dialog_prompt ADD COLUMN cross_ref TEXT NOT NULL DEFAULT '';
ALTER TABLE dialog_prompt ADD COLUMN screen_ref TEXT NOT NULL DEFAULT '';

-- The treating specialties a release event offers; one of them may be its default.
CREATE TABLE event_specialty (
    event_ien     INTEGER NOT NULL REFERENCES release_event (ien) ON DELETE CASCADE,
    specialty_ien INTEGER NOT NULL,
    name          TEXT NOT NULL CHECK (instr(name, '^') = 0),
    is_default    INTEGER NOT NULL DEFAULT 0 CHECK (is_default IN (0, 1)),
    PRIMARY KEY (event_ien, specialty_ien)
);
