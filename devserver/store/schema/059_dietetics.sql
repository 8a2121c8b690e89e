-- What the diet order dialogs read: each location's meal delivery, tray times and cut-off
-- windows, the diets with their conflict codes and the patients they are refused for, the
-- tube-feeding products, isolation types, the display groups' dialog types, and the outpatients'
-- recurring meals.

-- times: six pieces of "8:00A" texts (early tray 1-3, late tray 4-6); alarms: six HHMM pieces,
-- begin and end of the breakfast, noon and evening cut-offs. op_ready: a clinic set up for
-- outpatient meals.
CREATE TABLE diet_location (
    location_ien INTEGER PRIMARY KEY REFERENCES location (ien),
    delivery     TEXT NOT NULL DEFAULT '' CHECK (delivery NOT GLOB '*[^TCD]*'),
    bagged       INTEGER NOT NULL DEFAULT 0 CHECK (bagged IN (0, 1)),
    b_times      TEXT NOT NULL DEFAULT '^^^^^',
    n_times      TEXT NOT NULL DEFAULT '^^^^^',
    e_times      TEXT NOT NULL DEFAULT '^^^^^',
    alarms       TEXT NOT NULL DEFAULT '^^^^^',
    op_ready     INTEGER NOT NULL DEFAULT 0 CHECK (op_ready IN (0, 1)),
    op_max_days  INTEGER NOT NULL DEFAULT 30 CHECK (op_max_days > 0)
);

-- A diet: its orderable item, the conflict code shared by diets that may not go together, whether
-- outpatients may have it. kind R regular, N NPO, O other.
CREATE TABLE diet (
    orderable_ien INTEGER PRIMARY KEY REFERENCES orderable_item (ien),
    conflict      TEXT NOT NULL DEFAULT '' CHECK (instr(conflict, '^') = 0),
    kind          TEXT NOT NULL DEFAULT 'O' CHECK (kind IN ('R', 'N', 'O')),
    outpatient    INTEGER NOT NULL DEFAULT 0 CHECK (outpatient IN (0, 1)),
    op_default    INTEGER NOT NULL DEFAULT 0 CHECK (op_default IN (0, 1))
);

-- A diet that may not be ordered for a patient, and why.
CREATE TABLE diet_refusal (
    orderable_ien INTEGER NOT NULL REFERENCES diet (orderable_ien),
    dfn           INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    reason        TEXT NOT NULL CHECK (reason <> '' AND instr(reason, '^') = 0),
    PRIMARY KEY (orderable_ien, dfn)
);

-- A tube-feeding product: the list's text, the grid's name and the millilitres of one unit.
CREATE TABLE tf_product (
    orderable_ien INTEGER PRIMARY KEY REFERENCES orderable_item (ien),
    display       TEXT NOT NULL CHECK (display <> '' AND instr(display, '^') = 0),
    grid_name     TEXT NOT NULL CHECK (grid_name <> '' AND instr(grid_name, '^') = 0),
    unit          TEXT NOT NULL DEFAULT 'CAN',
    unit_ml       INTEGER NOT NULL CHECK (unit_ml > 0)
);

CREATE TABLE isolation_type (
    ien  INTEGER PRIMARY KEY CHECK (ien > 0),
    name TEXT NOT NULL UNIQUE CHECK (name <> '' AND instr(name, '^') = 0)
);

CREATE TABLE patient_isolation (
    dfn  INTEGER PRIMARY KEY REFERENCES patient (dfn) ON DELETE CASCADE,
    text TEXT NOT NULL
);

-- The kind of diet dialog a display group opens: A, D, E, M, N, P or T.
CREATE TABLE diet_dialog_type (
    dgroup_ien INTEGER PRIMARY KEY REFERENCES display_group (ien),
    letter     TEXT NOT NULL CHECK (letter IN ('A', 'D', 'E', 'M', 'N', 'P', 'T'))
);

-- An outpatient's active recurring meal: its day, meal (B, N, E), diet and clinic.
CREATE TABLE outpatient_meal (
    dfn          INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    meal_at      TEXT NOT NULL,
    meal         TEXT NOT NULL CHECK (meal IN ('B', 'N', 'E')),
    diet         TEXT NOT NULL,
    location_ien INTEGER NOT NULL REFERENCES location (ien),
    PRIMARY KEY (dfn, meal_at, meal)
);
