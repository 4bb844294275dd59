-- The hoop and machine database: hoops, their rings and custom outlines, machines, which hoops fit which
-- machine, order part numbers and the sewing speeds of the machines. Lengths are in points (0.1 mm).
CREATE TABLE IF NOT EXISTS [Hoop] (
    [Unique ID] INTEGER PRIMARY KEY AUTOINCREMENT,
    [Hoop ID] INTEGER NOT NULL DEFAULT 0,
    [Hoop Name] TEXT NOT NULL DEFAULT '',
    [Metric Name] TEXT NOT NULL DEFAULT '',
    [X Dimension] REAL NOT NULL DEFAULT 0,
    [Y Dimension] REAL NOT NULL DEFAULT 0,
    [X Offset] REAL NOT NULL DEFAULT 0,
    [Y Offset] REAL NOT NULL DEFAULT 0,
    [Speed Table] INTEGER NOT NULL DEFAULT 0,
    [Hoop Width] REAL NOT NULL DEFAULT 0,
    [Hoop Type] INTEGER NOT NULL DEFAULT 0,
    [Hoop Shape] INTEGER NOT NULL DEFAULT 0,
    [Outer Hoop Def] INTEGER NOT NULL DEFAULT 0,
    [Sew Field Def] INTEGER NOT NULL DEFAULT 0,
    [Bitmap] TEXT NOT NULL DEFAULT '',
    [Multi Ring Index] INTEGER NOT NULL DEFAULT 0,
    [Editable] INTEGER NOT NULL DEFAULT 0,
    [NoSewField] INTEGER NOT NULL DEFAULT 0,
    [Selectable] INTEGER NOT NULL DEFAULT 1,
    [DefaultMargin] INTEGER NOT NULL DEFAULT 146
);
CREATE INDEX IF NOT EXISTS [Hoop by number] ON [Hoop] ([Hoop ID]);

CREATE TABLE IF NOT EXISTS [Ring] (
    [Unique ID] INTEGER PRIMARY KEY AUTOINCREMENT,
    [X Dimension] REAL NOT NULL DEFAULT 0,
    [Y Dimension] REAL NOT NULL DEFAULT 0,
    [X Offset] REAL NOT NULL DEFAULT 0,
    [Y Offset] REAL NOT NULL DEFAULT 0,
    [Ring Type] INTEGER NOT NULL DEFAULT 0,
    [Ring Shape] INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS [Point] (
    [Unique ID] INTEGER PRIMARY KEY AUTOINCREMENT,
    [Number of points] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 1] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 1] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 2] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 2] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 3] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 3] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 4] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 4] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 5] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 5] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 6] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 6] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 7] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 7] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 8] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 8] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 9] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 9] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 10] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 10] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 11] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 11] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 12] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 12] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 13] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 13] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 14] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 14] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 15] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 15] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 16] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 16] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 17] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 17] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 18] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 18] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 19] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 19] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 20] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 20] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 21] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 21] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 22] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 22] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 23] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 23] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 24] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 24] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 25] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 25] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 26] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 26] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 27] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 27] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 28] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 28] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 29] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 29] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 30] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 30] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 31] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 31] INTEGER NOT NULL DEFAULT 0,
    [X coordinate 32] INTEGER NOT NULL DEFAULT 0,
    [Y coordinate 32] INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS [MultiRing] (
    [Unique ID] INTEGER PRIMARY KEY AUTOINCREMENT,
    [Number of rings] INTEGER NOT NULL DEFAULT 0,
    [Ring 1 index] INTEGER NOT NULL DEFAULT 0,
    [Ring 2 index] INTEGER NOT NULL DEFAULT 0,
    [Ring 3 index] INTEGER NOT NULL DEFAULT 0,
    [Ring 4 index] INTEGER NOT NULL DEFAULT 0,
    [Ring 5 index] INTEGER NOT NULL DEFAULT 0,
    [Ring 6 index] INTEGER NOT NULL DEFAULT 0,
    [Ring 7 index] INTEGER NOT NULL DEFAULT 0,
    [Ring 8 index] INTEGER NOT NULL DEFAULT 0,
    [Ring 9 index] INTEGER NOT NULL DEFAULT 0,
    [Ring 10 index] INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS [Machine] (
    [Unique ID] INTEGER PRIMARY KEY AUTOINCREMENT,
    [Machine Name] TEXT NOT NULL DEFAULT '',
    [Manufacturer] INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS [MachineToHoop] (
    [Machine ID] INTEGER NOT NULL DEFAULT 0,
    [Hoop ID] INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS [PartNumbers] (
    [Hoop ID] INTEGER NOT NULL DEFAULT 0,
    [Part Number] TEXT NOT NULL DEFAULT ''
);

CREATE TABLE IF NOT EXISTS [StitchMetrics] (
    [Machine ID] INTEGER NOT NULL DEFAULT 0,
    [Speed Table Type] INTEGER NOT NULL DEFAULT 0,
    [Stitch Length] REAL NOT NULL DEFAULT 0,
    [SPM] INTEGER NOT NULL DEFAULT 0
);
