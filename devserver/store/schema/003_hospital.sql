-- The hospital: services, treating specialties, locations (wards, clinics and other places) with
-- their room-beds, the people who work there beyond sign-on, teams, print devices and the sites
-- that share records. Times are local texts "YYYY-MM-DD HH:MM:SS"; dates "YYYY-MM-DD".
CREATE TABLE service (
    ien          INTEGER PRIMARY KEY CHECK (ien > 0),
    name         TEXT NOT NULL UNIQUE,
    abbreviation TEXT NOT NULL DEFAULT ''
);

CREATE TABLE specialty (
    ien         INTEGER PRIMARY KEY CHECK (ien > 0),
    name        TEXT NOT NULL UNIQUE,
    service_ien INTEGER REFERENCES service (ien)
);

-- kind: W ward (an inpatient location), C clinic, O any other hospital location
CREATE TABLE location (
    ien          INTEGER PRIMARY KEY CHECK (ien > 0),
    name         TEXT NOT NULL UNIQUE,
    abbreviation TEXT NOT NULL DEFAULT '',
    kind         TEXT NOT NULL CHECK (kind IN ('W', 'C', 'O')),
    division_ien INTEGER REFERENCES division (ien),
    service_ien  INTEGER REFERENCES service (ien),
    inactive     INTEGER NOT NULL DEFAULT 0 CHECK (inactive IN (0, 1))
);

CREATE TABLE room_bed (
    location_ien INTEGER NOT NULL REFERENCES location (ien) ON DELETE CASCADE,
    room_bed     TEXT NOT NULL CHECK (room_bed <> ''),
    PRIMARY KEY (location_ien, room_bed)
);

-- The person record beyond sign-on: people without codes (most providers) never sign on.
ALTER TABLE user_account ADD COLUMN initials      TEXT NOT NULL DEFAULT '';
ALTER TABLE user_account ADD COLUMN person_class  TEXT NOT NULL DEFAULT '';   -- e.g. PHYSICIAN
ALTER TABLE user_account ADD COLUMN class_since   TEXT;                       -- date the class began
ALTER TABLE user_account ADD COLUMN inactive      INTEGER NOT NULL DEFAULT 0 CHECK (inactive IN (0, 1));
ALTER TABLE user_account ADD COLUMN phone         TEXT NOT NULL DEFAULT '';

-- Security keys and menu options a person holds.
CREATE TABLE person_key (
    user_ien INTEGER NOT NULL REFERENCES user_account (ien) ON DELETE CASCADE,
    key_name TEXT NOT NULL CHECK (key_name <> ''),
    PRIMARY KEY (user_ien, key_name)
);

CREATE TABLE person_option (
    user_ien    INTEGER NOT NULL REFERENCES user_account (ien) ON DELETE CASCADE,
    option_name TEXT NOT NULL CHECK (option_name <> ''),
    PRIMARY KEY (user_ien, option_name)
);

-- What the chart needs to know of a user who may start it; a user without a row gets the
-- defaults of the columns.
CREATE TABLE user_chart (
    user_ien      INTEGER PRIMARY KEY REFERENCES user_account (ien) ON DELETE CASCADE,
    user_class    INTEGER NOT NULL DEFAULT 0,
    order_role    INTEGER NOT NULL DEFAULT 0,   -- 0 none, 1 clerk, 2 nurse, 3 physician, 4 student
    no_ordering   INTEGER NOT NULL DEFAULT 0 CHECK (no_ordering IN (0, 1)),
    countdown     INTEGER NOT NULL DEFAULT 10,
    enable_verify INTEGER NOT NULL DEFAULT 0 CHECK (enable_verify IN (0, 1)),
    notify_apps   INTEGER NOT NULL DEFAULT 0 CHECK (notify_apps IN (0, 1)),
    pt_msg_hang   INTEGER NOT NULL DEFAULT 5,
    service_ien   INTEGER REFERENCES service (ien),
    autosave      INTEGER NOT NULL DEFAULT 180,
    initial_tab   INTEGER NOT NULL DEFAULT 1,
    use_last_tab  INTEGER NOT NULL DEFAULT 0 CHECK (use_last_tab IN (0, 1)),
    no_web        INTEGER NOT NULL DEFAULT 0 CHECK (no_web IN (0, 1)),
    disable_hold  INTEGER NOT NULL DEFAULT 0 CHECK (disable_hold IN (0, 1)),
    rpl_team_ien  INTEGER,                      -- the restricted patient list, when the user has one
    cor_tabs      INTEGER NOT NULL DEFAULT 1 CHECK (cor_tabs IN (0, 1)),
    rpt_tab       INTEGER NOT NULL DEFAULT 1 CHECK (rpt_tab IN (0, 1)),
    gec_status    INTEGER NOT NULL DEFAULT 0 CHECK (gec_status IN (0, 1))
);

-- kind: L a team or personal list of patients, P a primary-care team
CREATE TABLE team (
    ien       INTEGER PRIMARY KEY CHECK (ien > 0),
    name      TEXT NOT NULL UNIQUE,
    kind      TEXT NOT NULL CHECK (kind IN ('L', 'P')),
    owner_ien INTEGER REFERENCES user_account (ien),   -- a personal list's owner
    phone     TEXT NOT NULL DEFAULT ''
);

CREATE TABLE team_member (
    team_ien INTEGER NOT NULL REFERENCES team (ien) ON DELETE CASCADE,
    user_ien INTEGER NOT NULL REFERENCES user_account (ien) ON DELETE CASCADE,
    role     TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (team_ien, user_ien)
);

CREATE TABLE device (
    ien          INTEGER PRIMARY KEY CHECK (ien > 0),
    name         TEXT NOT NULL UNIQUE CHECK (name <> '' AND instr(name, ';') = 0),
    display_name TEXT NOT NULL,
    right_margin INTEGER NOT NULL DEFAULT 80,
    page_length  INTEGER NOT NULL DEFAULT 66
);

-- Other sites whose records the chart may show beside this one.
CREATE TABLE remote_site (
    station TEXT PRIMARY KEY CHECK (station <> ''),
    name    TEXT NOT NULL
);

CREATE TABLE patch (
    name TEXT PRIMARY KEY CHECK (name <> '')
);

CREATE TABLE package_version (
    namespace TEXT PRIMARY KEY CHECK (namespace <> ''),
    version   TEXT NOT NULL
);
