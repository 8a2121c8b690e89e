-- Template fields: the named inputs boilerplate refers to by "{FLD:name}", with their notes and
-- items as lines, the users who may edit fields, and the locks sessions hold while editing one.

CREATE TABLE template_field (
    ien          INTEGER PRIMARY KEY CHECK (ien > 0),
    name         TEXT NOT NULL UNIQUE COLLATE NOCASE
                 CHECK (name <> '' AND instr(name, '^') = 0 AND instr(name, '}') = 0),
    type         TEXT NOT NULL CHECK (type IN ('E', 'C', 'B', 'X', 'R', 'D', 'N', 'H', 'W', 'T', 'S')),
    inactive     INTEGER NOT NULL DEFAULT 0 CHECK (inactive IN (0, 1)),
    max_len      INTEGER NOT NULL DEFAULT 0,
    edit_default TEXT NOT NULL DEFAULT '' CHECK (instr(edit_default, '^') = 0),
    jr_text      TEXT NOT NULL DEFAULT '' CHECK (instr(jr_text, '^') = 0),
    default_item INTEGER NOT NULL DEFAULT 0 CHECK (default_item >= 0),  -- 1-based among the items
    required     INTEGER NOT NULL DEFAULT 0 CHECK (required IN (0, 1)),
    sep_lines    INTEGER NOT NULL DEFAULT 0 CHECK (sep_lines IN (0, 1)),
    text_len     INTEGER NOT NULL DEFAULT 0,
    indent       INTEGER NOT NULL DEFAULT 0,
    pad          INTEGER NOT NULL DEFAULT 0,
    min_val      INTEGER NOT NULL DEFAULT 0,
    max_val      INTEGER NOT NULL DEFAULT 0,
    increment    INTEGER NOT NULL DEFAULT 0,
    date_type    TEXT NOT NULL DEFAULT '' CHECK (date_type IN ('', 'D', 'T', 'R', 'C', 'Y', 'M')),
    url          TEXT NOT NULL DEFAULT '',
    notes        TEXT NOT NULL DEFAULT '',   -- lines separated by LF
    items        TEXT NOT NULL DEFAULT ''    -- lines separated by LF
);

-- Users who may create and change template fields.
CREATE TABLE template_field_editor (
    user_ien INTEGER PRIMARY KEY REFERENCES user_account (ien)
);

-- A field's lock: the user and the session (connection) that holds it.
CREATE TABLE template_field_lock (
    field_ien  INTEGER PRIMARY KEY REFERENCES template_field (ien) ON DELETE CASCADE,
    user_ien   INTEGER NOT NULL,
    connection INTEGER NOT NULL
);
