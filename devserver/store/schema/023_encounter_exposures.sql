-- The visit-related exposures the host asks about for a patient, besides the service connection
-- and combat service it reads from the patient: AO, IR, EC, MST, HNC, SHD or CL.
CREATE TABLE encounter_exposure (
    dfn       INTEGER NOT NULL,
    condition TEXT NOT NULL CHECK (condition IN ('AO', 'IR', 'EC', 'MST', 'HNC', 'SHD', 'CL')),
    PRIMARY KEY (dfn, condition)
);
