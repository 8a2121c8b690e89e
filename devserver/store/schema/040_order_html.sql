-- HTML ordering: the page a dialog opens on the host's page server, and what the pages' name-value
-- pairs mean: a choice (a ticked box, a chosen radio button or option) stands for a set item; a
-- field's value ("*") is shown with its label and orders nothing by itself.
CREATE TABLE order_html_dialog (
    ien  INTEGER PRIMARY KEY CHECK (ien > 0),
    page TEXT NOT NULL CHECK (page NOT LIKE '%/%')
);

-- name and value as the pages send them: a check box's name and "1", a radio button's value and
-- "1", a select's name and the option's value; item: IEN ^ type ^ text ^ orderables ^ package.
CREATE TABLE order_html_choice (
    name    TEXT NOT NULL,
    value   TEXT NOT NULL,
    display TEXT NOT NULL,
    item    TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (name, value)
);
