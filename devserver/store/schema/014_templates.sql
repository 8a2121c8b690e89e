-- Note templates: the shared, personal and link roots with their folders, templates and groups,
-- the order of each template's items, who may edit which root, the users' access levels by
-- location, the objects personal templates may use, and the locks sessions hold while editing.

CREATE TABLE template (
    ien            INTEGER PRIMARY KEY CHECK (ien > 0),
    name           TEXT NOT NULL CHECK (name <> '' AND instr(name, '^') = 0),
    type           TEXT NOT NULL CHECK (type IN ('P', 'R', 'TF', 'CF', 'OF', 'C', 'T', 'G')),
    status         TEXT NOT NULL DEFAULT 'A' CHECK (status IN ('A', 'I')),
    exclude        INTEGER NOT NULL DEFAULT 0 CHECK (exclude IN (0, 1)),
    gap            INTEGER NOT NULL DEFAULT 0 CHECK (gap BETWEEN 0 AND 99),
    owner          INTEGER NOT NULL DEFAULT 0,            -- user of a personal template, 0 shared
    dialog         INTEGER NOT NULL DEFAULT 0 CHECK (dialog IN (0, 1)),
    display_only   INTEGER NOT NULL DEFAULT 0 CHECK (display_only IN (0, 1)),
    first_line     INTEGER NOT NULL DEFAULT 0 CHECK (first_line IN (0, 1)),
    one_item_only  INTEGER NOT NULL DEFAULT 0 CHECK (one_item_only IN (0, 1)),
    hide_dlg_items INTEGER NOT NULL DEFAULT 0 CHECK (hide_dlg_items IN (0, 1)),
    hide_items     INTEGER NOT NULL DEFAULT 0 CHECK (hide_items IN (0, 1)),
    indent_items   INTEGER NOT NULL DEFAULT 0 CHECK (indent_items IN (0, 1)),
    reminder_dialog INTEGER NOT NULL DEFAULT 0,
    locked         INTEGER NOT NULL DEFAULT 0 CHECK (locked IN (0, 1)),
    com_object     INTEGER NOT NULL DEFAULT 0,
    com_param      TEXT NOT NULL DEFAULT '' CHECK (instr(com_param, '^') = 0),
    link           TEXT NOT NULL DEFAULT '' CHECK (instr(link, '^') = 0),
    boilerplate    TEXT NOT NULL DEFAULT '',              -- lines separated by LF
    description    TEXT NOT NULL DEFAULT ''
);

-- The items of a folder, group or root, in order; a template may sit under several parents.
CREATE TABLE template_item (
    parent_ien INTEGER NOT NULL REFERENCES template (ien) ON DELETE CASCADE,
    position   INTEGER NOT NULL CHECK (position > 0),
    child_ien  INTEGER NOT NULL REFERENCES template (ien),
    PRIMARY KEY (parent_ien, position)
);
CREATE INDEX template_item_child ON template_item (child_ien);

-- Users who may edit the shared root or a link root and everything under it.
CREATE TABLE template_editor (
    root_ien INTEGER NOT NULL REFERENCES template (ien) ON DELETE CASCADE,
    user_ien INTEGER NOT NULL REFERENCES user_account (ien),
    PRIMARY KEY (root_ien, user_ien)
);

-- A user's access level (0 personal editing, 1 read-only, 2 none, 3 editor), at one location
-- (location_ien 0: everywhere else).
CREATE TABLE template_access (
    user_ien     INTEGER NOT NULL REFERENCES user_account (ien),
    location_ien INTEGER NOT NULL DEFAULT 0,
    level        INTEGER NOT NULL CHECK (level BETWEEN 0 AND 3),
    PRIMARY KEY (user_ien, location_ien)
);

-- The patient-data objects personal templates may use (object IEN and name).
CREATE TABLE template_personal_object (
    ien  INTEGER PRIMARY KEY CHECK (ien > 0),
    name TEXT NOT NULL CHECK (name <> '')
);

-- A template's lock: the user and the session (connection) that holds it.
CREATE TABLE template_lock (
    template_ien INTEGER PRIMARY KEY REFERENCES template (ien) ON DELETE CASCADE,
    user_ien     INTEGER NOT NULL,
    connection   INTEGER NOT NULL
);
