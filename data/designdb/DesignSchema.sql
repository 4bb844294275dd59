-- The design database: the design catalogue and its folders, contacts with their addresses, countries, orders
-- and their items. Identifiers are keys the engine assigns; Currency columns count 1/10,000; Date columns hold
-- days since 30 December 1899; pictures are blobs. Names and notes compare without regard to case. Every
-- statement only adds what is missing.
CREATE TABLE IF NOT EXISTS DTREE (
    ITEM_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    PARENT_ID INTEGER,
    NAME TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    NOTES TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    FLAG INTEGER NOT NULL DEFAULT 0,
    PREVIEW BLOB NOT NULL DEFAULT x'',
    IMAGEPATH TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS DTREE_PARENT ON DTREE (PARENT_ID);

CREATE TABLE IF NOT EXISTS DDESIGN (
    DESIGN_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    NAME TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    FILE_PATH TEXT NOT NULL DEFAULT '',
    NOTES TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    STITCH_COUNT INTEGER NOT NULL DEFAULT 0,
    COLOR_COUNT INTEGER NOT NULL DEFAULT 0,
    HEIGHT INTEGER NOT NULL DEFAULT 0,
    WIDTH INTEGER NOT NULL DEFAULT 0,
    LAST_UPDATE REAL NOT NULL DEFAULT 0,
    BMP_VIEW BLOB NOT NULL DEFAULT x'',
    ITEM_ID INTEGER NOT NULL DEFAULT 0,
    DESIGNIDNAME TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS DDESIGN_FOLDER ON DDESIGN (ITEM_ID);

CREATE TABLE IF NOT EXISTS DCONTACT (
    CONTACT_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    FIRSTNAME TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    LASTNAME TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    COMPANYNAME TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    EMAIL TEXT NOT NULL DEFAULT '',
    PHONE TEXT NOT NULL DEFAULT '',
    FAX TEXT NOT NULL DEFAULT '',
    NOTES TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    FLAG INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS DADDRESS (
    ADDRESS_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    STREET TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    CITY TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    STATE TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    ZIP INTEGER NOT NULL DEFAULT 0,
    COUNTRY INTEGER NOT NULL DEFAULT 0,
    ADDRESS_TYPE INTEGER NOT NULL DEFAULT 0,
    CONTACT_ID INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS DCOUNTRY (
    COUNTRY_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    COUNTRY TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS DORDER (
    ORDER_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    ORDERNAME TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    CONTACT_ID INTEGER NOT NULL DEFAULT 0,
    PRICE INTEGER NOT NULL DEFAULT 0,
    DATE REAL NOT NULL DEFAULT 0,
    FLAG INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS DORDER_ITEM (
    ITEM_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    DESIGN_ID INTEGER NOT NULL DEFAULT 0,
    ORDER_ID INTEGER NOT NULL DEFAULT 0,
    QUANTITY INTEGER NOT NULL DEFAULT 0,
    NOTES TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    ITEM_NAME TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS DORDER_ITEM_DESIGN ON DORDER_ITEM (DESIGN_ID);

-- The countries that addresses name by number; a number once shipped keeps its country.
INSERT OR IGNORE INTO DCOUNTRY (COUNTRY_ID, COUNTRY) VALUES
    (1, 'Argentina'),
    (2, 'Australia'),
    (3, 'Austria'),
    (4, 'Belgium'),
    (5, 'Brazil'),
    (6, 'Bulgaria'),
    (7, 'Canada'),
    (8, 'Chile'),
    (9, 'China'),
    (10, 'Colombia'),
    (11, 'Croatia'),
    (12, 'Czech Republic'),
    (13, 'Denmark'),
    (14, 'Egypt'),
    (15, 'Estonia'),
    (16, 'Finland'),
    (17, 'France'),
    (18, 'Germany'),
    (19, 'Greece'),
    (20, 'Hong Kong'),
    (21, 'Hungary'),
    (22, 'Iceland'),
    (23, 'India'),
    (24, 'Indonesia'),
    (25, 'Ireland'),
    (26, 'Israel'),
    (27, 'Italy'),
    (28, 'Japan'),
    (29, 'Latvia'),
    (30, 'Lithuania'),
    (31, 'Luxembourg'),
    (32, 'Malaysia'),
    (33, 'Mexico'),
    (34, 'Netherlands'),
    (35, 'New Zealand'),
    (36, 'Norway'),
    (37, 'Peru'),
    (38, 'Philippines'),
    (39, 'Poland'),
    (40, 'Portugal'),
    (41, 'Romania'),
    (42, 'Saudi Arabia'),
    (43, 'Singapore'),
    (44, 'Slovakia'),
    (45, 'Slovenia'),
    (46, 'South Africa'),
    (47, 'South Korea'),
    (48, 'Spain'),
    (49, 'Sweden'),
    (50, 'Switzerland'),
    (51, 'Taiwan'),
    (52, 'Thailand'),
    (53, 'Turkey'),
    (54, 'Ukraine'),
    (55, 'United Arab Emirates'),
    (56, 'United Kingdom'),
    (57, 'United States'),
    (58, 'Vietnam');

-- The catalogue of what lookups may use: their tables and fields, with descriptions, the control that shows
-- each field, and whether the user is offered it.
CREATE TABLE IF NOT EXISTS DDATABASE_TABLES (
    TABLE_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TABLE_NAME TEXT NOT NULL DEFAULT '',
    TABLE_DESC TEXT NOT NULL DEFAULT ''
);

CREATE TABLE IF NOT EXISTS DDATABASE_FIELDS (
    FIELD_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TABLE_ID INTEGER NOT NULL DEFAULT 0,
    FIELD_NAME TEXT NOT NULL DEFAULT '',
    FIELD_DESC TEXT NOT NULL DEFAULT '',
    CONTROL_NAME TEXT NOT NULL DEFAULT '',
    VISIBLE INTEGER NOT NULL DEFAULT 0,
    NEEDED INTEGER NOT NULL DEFAULT 0
);

INSERT OR IGNORE INTO DDATABASE_TABLES (TABLE_ID, TABLE_NAME, TABLE_DESC) VALUES
    (1, 'DCONTACT', 'Customer'),
    (2, 'DADDRESS', 'Address'),
    (3, 'DORDER', 'Order'),
    (4, 'DORDER_ITEM', 'Order item'),
    (5, 'DDESIGN', 'Design');

INSERT OR IGNORE INTO DDATABASE_FIELDS (FIELD_ID, TABLE_ID, FIELD_NAME, FIELD_DESC, CONTROL_NAME, VISIBLE, NEEDED) VALUES
    (1, 1, 'CONTACT_ID', 'Customer number', 'ContactId', 0, 1),
    (2, 1, 'FIRSTNAME', 'First name', 'FirstName', 1, 0),
    (3, 1, 'LASTNAME', 'Last name', 'LastName', 1, 1),
    (4, 1, 'COMPANYNAME', 'Company', 'CompanyName', 1, 0),
    (5, 1, 'EMAIL', 'E-mail', 'Email', 1, 0),
    (6, 1, 'PHONE', 'Phone', 'Phone', 1, 0),
    (7, 1, 'FAX', 'Fax', 'Fax', 1, 0),
    (8, 1, 'NOTES', 'Customer notes', 'ContactNotes', 1, 0),
    (9, 2, 'CONTACT_ID', 'Customer number', 'AddressContactId', 0, 1),
    (10, 2, 'STREET', 'Street', 'Street', 1, 0),
    (11, 2, 'CITY', 'City', 'City', 1, 0),
    (12, 2, 'STATE', 'State', 'State', 1, 0),
    (13, 2, 'ZIP', 'Postal code', 'Zip', 1, 0),
    (14, 2, 'COUNTRY', 'Country', 'Country', 1, 0),
    (15, 3, 'ORDER_ID', 'Order number', 'OrderId', 0, 1),
    (16, 3, 'CONTACT_ID', 'Customer number', 'OrderContactId', 0, 1),
    (17, 3, 'ORDERNAME', 'Order name', 'OrderName', 1, 1),
    (18, 3, 'PRICE', 'Price', 'Price', 1, 0),
    (19, 3, 'DATE', 'Order date', 'OrderDate', 1, 0),
    (20, 4, 'ORDER_ID', 'Order number', 'ItemOrderId', 0, 1),
    (21, 4, 'DESIGN_ID', 'Design number', 'ItemDesignId', 0, 1),
    (22, 4, 'ITEM_NAME', 'Item name', 'ItemName', 1, 0),
    (23, 4, 'QUANTITY', 'Quantity', 'Quantity', 1, 0),
    (24, 4, 'NOTES', 'Item notes', 'ItemNotes', 1, 0),
    (25, 5, 'DESIGN_ID', 'Design number', 'DesignId', 0, 1),
    (26, 5, 'NAME', 'Design name', 'DesignName', 1, 1),
    (27, 5, 'FILE_PATH', 'Design file', 'FilePath', 1, 0),
    (28, 5, 'NOTES', 'Design notes', 'DesignNotes', 1, 0),
    (29, 5, 'STITCH_COUNT', 'Stitches', 'StitchCount', 1, 0),
    (30, 5, 'COLOR_COUNT', 'Colours', 'ColorCount', 1, 0),
    (31, 5, 'WIDTH', 'Width', 'Width', 1, 0),
    (32, 5, 'HEIGHT', 'Height', 'Height', 1, 0),
    (33, 5, 'LAST_UPDATE', 'Last changed', 'LastUpdate', 1, 0);

-- Lookups kept by name: their columns and their conditions, each condition's value as the user typed it.
CREATE TABLE IF NOT EXISTS DLOOKUP (
    LOOKUP_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    LOOKUP_NAME TEXT NOT NULL DEFAULT '',
    LOOKUP_DATE REAL NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS DLOOKUP_FIELDS (
    LOOKUP_ID INTEGER NOT NULL DEFAULT 0,
    TABLE_NAME TEXT NOT NULL DEFAULT '',
    FIELD_NAME TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS DLOOKUP_FIELDS_LOOKUP ON DLOOKUP_FIELDS (LOOKUP_ID);

CREATE TABLE IF NOT EXISTS DLOOKUP_PARAMS (
    FIELD_NAME TEXT NOT NULL DEFAULT '',
    LOOKUP_ID INTEGER NOT NULL DEFAULT 0,
    TABLE_NAME TEXT NOT NULL DEFAULT '',
    VALUE TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS DLOOKUP_PARAMS_LOOKUP ON DLOOKUP_PARAMS (LOOKUP_ID);
