-- Reminder dialogs as the chart reads them: the definition lines of each dialog (a reminder's
-- dialog has the reminder's IEN), the prompt and finding lines of each element, the answers of
-- linked prompts, the result text of instruments and the women's-health texts.
CREATE TABLE reminder_dialog_line (
    dialog_ien INTEGER NOT NULL,
    seq INTEGER NOT NULL,
    line TEXT NOT NULL,
    PRIMARY KEY (dialog_ien, seq)
);

CREATE TABLE reminder_element_line (
    element_ien INTEGER NOT NULL,
    seq INTEGER NOT NULL,
    line TEXT NOT NULL,
    PRIMARY KEY (element_ien, seq)
);

-- What a linked element or prompt becomes when a prompt takes a value.
CREATE TABLE reminder_prompt_link (
    item_ien INTEGER NOT NULL,
    link_item TEXT NOT NULL,
    link_type TEXT NOT NULL,
    value TEXT NOT NULL,
    answer TEXT NOT NULL,
    PRIMARY KEY (item_ien, link_item, link_type, value)
);

-- Result text of an instrument's dialog item, by its score; [LINK] lines ask for link actions.
CREATE TABLE reminder_mh_result (
    item_ien INTEGER NOT NULL,
    min_score INTEGER NOT NULL,
    max_score INTEGER NOT NULL,
    seq INTEGER NOT NULL,
    line TEXT NOT NULL,
    PRIMARY KEY (item_ien, min_score, seq)
);

CREATE TABLE reminder_wh_text (
    kind TEXT NOT NULL CHECK (kind IN ('REPORT', 'LETTER')),
    record TEXT NOT NULL,
    seq INTEGER NOT NULL,
    line TEXT NOT NULL,
    PRIMARY KEY (kind, record, seq)
);
