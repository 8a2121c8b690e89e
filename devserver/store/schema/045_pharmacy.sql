-- The pharmacy behind the medication dialogs: the lists of orderable medications by display group,
-- each item's dose lines, dispense drugs, routes, sig words and texts, the schedules with their
-- types and times, day-of-week schedules, IV routes by dosage form, formulary alternatives and the
-- rules of days supply, quantity and refills.

-- An item the pharmacy no longer orders says why; a non-formulary item is marked.
ALTER TABLE orderable_item ADD COLUMN inactive_reason TEXT NOT NULL DEFAULT '';
ALTER TABLE orderable_item ADD COLUMN nonformulary INTEGER NOT NULL DEFAULT 0 CHECK (nonformulary IN (0, 1));
-- the sig's first word and the word before the route's wording ("TAKE", "BY")
ALTER TABLE orderable_item ADD COLUMN verb TEXT NOT NULL DEFAULT '';
ALTER TABLE orderable_item ADD COLUMN preposition TEXT NOT NULL DEFAULT '';
ALTER TABLE orderable_item ADD COLUMN default_schedule TEXT NOT NULL DEFAULT '';
ALTER TABLE orderable_item ADD COLUMN pickup TEXT NOT NULL DEFAULT '' CHECK (pickup IN ('', 'W', 'M', 'C'));
ALTER TABLE orderable_item ADD COLUMN refills TEXT NOT NULL DEFAULT '';
ALTER TABLE orderable_item ADD COLUMN patient_instruction TEXT NOT NULL DEFAULT '';
-- lines separated by LF
ALTER TABLE orderable_item ADD COLUMN guideline TEXT NOT NULL DEFAULT '';
-- 0: a schedule may be left out for this item
ALTER TABLE orderable_item ADD COLUMN schedule_required INTEGER NOT NULL DEFAULT 1 CHECK (schedule_required IN (0, 1));
ALTER TABLE orderable_item ADD COLUMN dosage_form TEXT NOT NULL DEFAULT '';
ALTER TABLE orderable_item ADD COLUMN additive_frequency TEXT NOT NULL DEFAULT '';

-- strength as a number with its unit; a tablet that may be split in half; the dispense unit
ALTER TABLE dispense_drug ADD COLUMN strength REAL NOT NULL DEFAULT 0 CHECK (strength >= 0);
ALTER TABLE dispense_drug ADD COLUMN strength_unit TEXT NOT NULL DEFAULT '';
ALTER TABLE dispense_drug ADD COLUMN split INTEGER NOT NULL DEFAULT 0 CHECK (split IN (0, 1));
ALTER TABLE dispense_drug ADD COLUMN dispense_unit TEXT NOT NULL DEFAULT '';
ALTER TABLE dispense_drug ADD COLUMN nonformulary INTEGER NOT NULL DEFAULT 0 CHECK (nonformulary IN (0, 1));

-- the route's wording in an outpatient sig ("MOUTH"), a route given at a rate, an IV route
ALTER TABLE med_route ADD COLUMN sig_text TEXT NOT NULL DEFAULT '';
ALTER TABLE med_route ADD COLUMN takes_rate INTEGER NOT NULL DEFAULT 0 CHECK (takes_rate IN (0, 1));
ALTER TABLE med_route ADD COLUMN iv INTEGER NOT NULL DEFAULT 0 CHECK (iv IN (0, 1));

-- expanded text, type (C continuous, P as needed, O one time, OC on call, R fill on request),
-- standard administration times ("09-17"), doses a day for the supply rules (0: one)
ALTER TABLE med_schedule ADD COLUMN expanded TEXT NOT NULL DEFAULT '';
ALTER TABLE med_schedule ADD COLUMN schedule_type TEXT NOT NULL DEFAULT 'C';
ALTER TABLE med_schedule ADD COLUMN admin_times TEXT NOT NULL DEFAULT '';
ALTER TABLE med_schedule ADD COLUMN doses_per_day REAL NOT NULL DEFAULT 0 CHECK (doses_per_day >= 0);

-- the refills of a prescription written at discharge; -1: the same as any other
ALTER TABLE drug_test ADD COLUMN discharge_refills INTEGER NOT NULL DEFAULT -1;
-- the most days one prescription may cover; 0: no limit
ALTER TABLE drug_test ADD COLUMN max_days INTEGER NOT NULL DEFAULT 0 CHECK (max_days >= 0);

-- The orderable items a display group lists, by the name the list shows (a synonym may list an
-- item twice).
CREATE TABLE med_list_item (
    dgroup_ien    INTEGER NOT NULL REFERENCES display_group (ien) ON DELETE CASCADE,
    orderable_ien INTEGER NOT NULL REFERENCES orderable_item (ien) ON DELETE CASCADE,
    name          TEXT NOT NULL CHECK (name <> '' AND instr(name, '^') = 0),
    PRIMARY KEY (dgroup_ien, name)
);

-- The doses an item offers, each for one dispense drug: its text, the amount and unit, the
-- dispense units per dose and their noun, and a column the dosage box shows beside it.
CREATE TABLE med_dose (
    orderable_ien  INTEGER NOT NULL REFERENCES orderable_item (ien) ON DELETE CASCADE,
    seq            INTEGER NOT NULL,
    dose_text      TEXT NOT NULL CHECK (dose_text <> '' AND instr(dose_text, '^') = 0),
    drug_ien       INTEGER NOT NULL REFERENCES dispense_drug (ien),
    amount         TEXT NOT NULL DEFAULT '',
    unit           TEXT NOT NULL DEFAULT '',
    units_per_dose TEXT NOT NULL DEFAULT '',
    noun           TEXT NOT NULL DEFAULT '',
    shown          TEXT NOT NULL DEFAULT '',       -- the box's third column, as the cost
    in_dosage_box  INTEGER NOT NULL DEFAULT 1 CHECK (in_dosage_box IN (0, 1)),
    PRIMARY KEY (orderable_ien, seq)
);

-- The routes an item may be given by; the first is the default when there is one.
CREATE TABLE med_item_route (
    orderable_ien INTEGER NOT NULL REFERENCES orderable_item (ien) ON DELETE CASCADE,
    seq           INTEGER NOT NULL,
    route_ien     INTEGER NOT NULL REFERENCES med_route (ien),
    PRIMARY KEY (orderable_ien, seq)
);

-- Formulary alternatives of a non-formulary item.
CREATE TABLE formulary_alternative (
    orderable_ien   INTEGER NOT NULL REFERENCES orderable_item (ien) ON DELETE CASCADE,
    alternative_ien INTEGER NOT NULL REFERENCES orderable_item (ien),
    PRIMARY KEY (orderable_ien, alternative_ien)
);

-- Schedules of given days: "MO-WE-FR" with its standard times, or a standard schedule on days.
CREATE TABLE dow_schedule (
    name          TEXT PRIMARY KEY CHECK (name <> '' AND instr(name, '^') = 0),
    schedule_type TEXT NOT NULL DEFAULT 'C',
    admin_times   TEXT NOT NULL DEFAULT ''
);

-- The IV routes of a dosage form; one of them is the form's default.
CREATE TABLE dosage_form_route (
    dosage_form TEXT NOT NULL,
    route_ien   INTEGER NOT NULL REFERENCES med_route (ien),
    is_default  INTEGER NOT NULL DEFAULT 0 CHECK (is_default IN (0, 1)),
    PRIMARY KEY (dosage_form, route_ien)
);

-- Where the outpatient medications of a location's patients are picked up by default.
CREATE TABLE location_pickup (
    location_ien INTEGER PRIMARY KEY REFERENCES location (ien) ON DELETE CASCADE,
    pickup       TEXT NOT NULL CHECK (pickup IN ('W', 'M', 'C'))
);

-- Bumped on every change of a medication list, so the host may keep the sorted lists it pages
-- through; it starts at a random number so a new store is not taken for an old one.
CREATE TABLE med_list_version (v INTEGER NOT NULL);
INSERT INTO med_list_version (v) VALUES (abs(random() % 1000000000000));
CREATE TRIGGER med_list_item_added AFTER INSERT ON med_list_item BEGIN UPDATE med_list_version SET v = v + 1; END;
CREATE TRIGGER med_list_item_removed AFTER DELETE ON med_list_item BEGIN UPDATE med_list_version SET v = v + 1; END;
CREATE TRIGGER med_list_item_changed AFTER UPDATE ON med_list_item BEGIN UPDATE med_list_version SET v = v + 1; END;
CREATE TRIGGER med_list_item_renamed AFTER UPDATE OF name, nonformulary ON orderable_item
    BEGIN UPDATE med_list_version SET v = v + 1; END;
