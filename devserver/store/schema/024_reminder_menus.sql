-- What the reminder menus show beside a reminder: education topics (which may hold subtopics)
-- with their texts, and reference pages.

CREATE TABLE reminder_edu_topic (
    ien   INTEGER PRIMARY KEY CHECK (ien > 0),
    name  TEXT NOT NULL CHECK (name <> '' AND instr(name, '^') = 0 AND instr(name, ';') = 0),
    title TEXT NOT NULL DEFAULT '' CHECK (instr(title, '^') = 0 AND instr(title, ';') = 0),
    body  TEXT NOT NULL DEFAULT ''                            -- lines separated by LF
);

CREATE TABLE reminder_edu_link (
    reminder_ien INTEGER NOT NULL REFERENCES reminder (ien),
    topic_ien    INTEGER NOT NULL REFERENCES reminder_edu_topic (ien),
    seq          INTEGER NOT NULL,
    PRIMARY KEY (reminder_ien, topic_ien)
);

CREATE TABLE reminder_edu_subtopic (
    topic_ien INTEGER NOT NULL REFERENCES reminder_edu_topic (ien),
    sub_ien   INTEGER NOT NULL REFERENCES reminder_edu_topic (ien),
    seq       INTEGER NOT NULL,
    PRIMARY KEY (topic_ien, sub_ien)
);

CREATE TABLE reminder_web_page (
    reminder_ien INTEGER NOT NULL REFERENCES reminder (ien),
    seq          INTEGER NOT NULL,
    address      TEXT NOT NULL CHECK (instr(address, '^') = 0),
    title        TEXT NOT NULL DEFAULT '' CHECK (instr(title, '^') = 0),
    PRIMARY KEY (reminder_ien, seq)
);

-- The cover-sheet reminder lists by level: entity "PKG", "SYS", "DIV.<ien>", "SRV.<ien>",
-- "LOC.<ien>", "CLASS.<ien>" or "USR.<ien>"; each entry a reminder ("R") or a category ("C"),
-- added ("N"), removed ("R") or added and locked ("L") with its sequence number. They replace
-- the reminder-only lists.
CREATE TABLE reminder_level_list (
    entity    TEXT NOT NULL CHECK (entity <> ''),
    item_type TEXT NOT NULL CHECK (item_type IN ('R', 'C')),
    item_ien  INTEGER NOT NULL CHECK (item_ien > 0),
    status    TEXT NOT NULL CHECK (status IN ('N', 'R', 'L')),
    seq       INTEGER NOT NULL CHECK (seq BETWEEN 1 AND 999),
    PRIMARY KEY (entity, item_type, item_ien)
);

INSERT INTO reminder_level_list (entity, item_type, item_ien, status, seq)
    SELECT entity, 'R', reminder_ien, 'N', seq FROM reminder_cover_list;
DROP TABLE reminder_cover_list;
