-- The one-step clinic administrations recorded under the jobs handed out for them: one each.
CREATE TABLE one_step_admin (
    job          INTEGER PRIMARY KEY REFERENCES one_step_job (job),
    dfn          INTEGER NOT NULL REFERENCES patient (dfn),
    location_ien INTEGER NOT NULL REFERENCES location (ien),
    user_ien     INTEGER NOT NULL REFERENCES user_account (ien),
    recorded_at  TEXT NOT NULL
);
