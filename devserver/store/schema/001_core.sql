-- Settings of the host by name, users, and the application contexts a user may create.
CREATE TABLE setting (
    name  TEXT PRIMARY KEY,
    value TEXT NOT NULL
);

-- Sign-on codes and the rest of a user's record come with the sign-on tables.
CREATE TABLE user_account (
    ien  INTEGER PRIMARY KEY CHECK (ien > 0),
    name TEXT NOT NULL
);

CREATE TABLE app_context (
    name TEXT PRIMARY KEY CHECK (name <> '')
);

CREATE TABLE user_context (
    user_ien INTEGER NOT NULL REFERENCES user_account (ien) ON DELETE CASCADE,
    context  TEXT NOT NULL REFERENCES app_context (name) ON DELETE CASCADE,
    PRIMARY KEY (user_ien, context)
);
