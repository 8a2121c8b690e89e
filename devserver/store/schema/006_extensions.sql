-- Extensions the site has set up for the chart: programs on the workstation, named by class
-- identifier, that the chart runs after a patient change, when an order of a display group is
-- accepted, or for a note template.
CREATE TABLE com_object (
    ien           INTEGER PRIMARY KEY,
    name          TEXT NOT NULL UNIQUE,
    guid          TEXT NOT NULL,            -- "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"
    param1        TEXT NOT NULL DEFAULT '', -- handed to the extension as its first parameter
    active        INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0, 1))
);

-- Which extension runs on an event: kind 'P' after a patient change, kind 'O' for the orders of
-- one display group.
CREATE TABLE com_event_hook (
    kind           TEXT NOT NULL CHECK (kind IN ('P', 'O')),
    display_group  INTEGER NOT NULL DEFAULT 0,
    com_object_ien INTEGER NOT NULL REFERENCES com_object (ien),
    PRIMARY KEY (kind, display_group)
);
