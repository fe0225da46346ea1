-- dbAncKensaku.sql: tendon master data of TELVOR at data level 11.02, kept as readable SQL.
-- The program builds TelvorData/Default/dbAncKensaku.sqlite from this script when that file is missing.
-- Every INSERT ends with a comment that says where its values come from.
--
-- Method lists of the automatic anchor search. KouhouListTBL: one row per searchable method
-- (JyoukenID = its steel kind, DispNo = display order; rows without a display number are kept
-- out of the search, DelFlag 1); KikakuTypeTBL: its standards (KouhouTypeID = steel kind);
-- CheckMarkTBL: the marked search-condition items. The Backup tables are identical twins.

CREATE TABLE KouhouListTBL (
    KouhouID INTEGER NOT NULL,
    KouhouName TEXT DEFAULT '',
    JyoukenID INTEGER DEFAULT 0,
    DelFlag INTEGER DEFAULT 0,
    DispNo INTEGER,
    PRIMARY KEY (KouhouID)
);

CREATE TABLE KikakuTypeTBL (
    KouhouID INTEGER NOT NULL,
    KikakuID INTEGER NOT NULL,
    KikakuName TEXT DEFAULT '',
    KouhouTypeID INTEGER DEFAULT 0,
    PRIMARY KEY (KouhouID, KikakuID)
);

CREATE TABLE CheckMarkTBL (
    KouhouID INTEGER NOT NULL,
    TypeItemID INTEGER NOT NULL,
    PRIMARY KEY (KouhouID, TypeItemID)
);

CREATE TABLE BackupKouhouListTBL (
    KouhouID INTEGER NOT NULL,
    KouhouName TEXT DEFAULT '',
    JyoukenID INTEGER DEFAULT 0,
    DelFlag INTEGER DEFAULT 0,
    DispNo INTEGER,
    PRIMARY KEY (KouhouID)
);

CREATE TABLE BackupKikakuTypeTBL (
    KouhouID INTEGER NOT NULL,
    KikakuID INTEGER NOT NULL,
    KikakuName TEXT DEFAULT '',
    KouhouTypeID INTEGER DEFAULT 0,
    PRIMARY KEY (KouhouID, KikakuID)
);

CREATE TABLE BackupCheckMarkTBL (
    KouhouID INTEGER NOT NULL,
    TypeItemID INTEGER NOT NULL,
    PRIMARY KEY (KouhouID, TypeItemID)
);

INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (1, '仮設アンカー（簡易防食）', 1, 0, 1); -- kind 1 method 1; JyoukenID = steel kind; searched
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (1, '仮設アンカー（簡易防食）', 1, 0, 1); -- kind 1 method 1; JyoukenID = steel kind; searched
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (1, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 1; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (1, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 1; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (1, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 1; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (1, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 1; KouhouTypeID = steel kind
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (1, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (1, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (1, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (1, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (1, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (1, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (1, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (1, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (2, '永久アンカー（引張型）', 1, 0, 3); -- kind 1 method 2; JyoukenID = steel kind; searched
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (2, '永久アンカー（引張型）', 1, 0, 3); -- kind 1 method 2; JyoukenID = steel kind; searched
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (2, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 2; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (2, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 2; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (2, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 2; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (2, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 2; KouhouTypeID = steel kind
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (2, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (2, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (2, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (2, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (2, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (2, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (2, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (2, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (3, '永久アンカー（圧縮型）', 1, 0, 4); -- kind 1 method 3; JyoukenID = steel kind; searched
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (3, '永久アンカー（圧縮型）', 1, 0, 4); -- kind 1 method 3; JyoukenID = steel kind; searched
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (3, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 3; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (3, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 3; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (3, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 3; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (3, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 3; KouhouTypeID = steel kind
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (3, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (3, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (3, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (3, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (3, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (3, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (3, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (3, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (4, '永久アンカー（小径より線・引張型）', 1, 0, 5); -- kind 1 method 4; JyoukenID = steel kind; searched
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (4, '永久アンカー（小径より線・引張型）', 1, 0, 5); -- kind 1 method 4; JyoukenID = steel kind; searched
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (4, 0, 'φ9.5', 1); -- standard 0 of kind 1 method 4; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (4, 0, 'φ9.5', 1); -- standard 0 of kind 1 method 4; KouhouTypeID = steel kind
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (4, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (4, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (4, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (4, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (4, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (4, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (4, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (4, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (5, '永久アンカー（小径より線・圧縮型）', 1, 0, 6); -- kind 1 method 5; JyoukenID = steel kind; searched
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (5, '永久アンカー（小径より線・圧縮型）', 1, 0, 6); -- kind 1 method 5; JyoukenID = steel kind; searched
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (5, 0, 'φ9.5', 1); -- standard 0 of kind 1 method 5; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (5, 0, 'φ9.5', 1); -- standard 0 of kind 1 method 5; KouhouTypeID = steel kind
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (5, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (5, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (5, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (5, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (5, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (5, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (5, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (5, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (6, '永久アンカー（受圧板一体型・引張型）', 1, 0, 7); -- kind 1 method 6; JyoukenID = steel kind; searched
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (6, '永久アンカー（受圧板一体型・引張型）', 1, 0, 7); -- kind 1 method 6; JyoukenID = steel kind; searched
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (6, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 6; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (6, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 6; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (6, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 6; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (6, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 6; KouhouTypeID = steel kind
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (6, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (6, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (6, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (6, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (6, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (6, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (6, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (6, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (7, '永久アンカー（延長キット型）', 1, 0, 8); -- kind 1 method 7; JyoukenID = steel kind; searched
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (7, '永久アンカー（延長キット型）', 1, 0, 8); -- kind 1 method 7; JyoukenID = steel kind; searched
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (7, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 7; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (7, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 7; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (7, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 7; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (7, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 7; KouhouTypeID = steel kind
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (7, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (7, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (7, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (7, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (7, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (7, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (7, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (7, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (8, '永久アンカー（受圧板一体型・圧縮型）', 1, 0, 9); -- kind 1 method 8; JyoukenID = steel kind; searched
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (8, '永久アンカー（受圧板一体型・圧縮型）', 1, 0, 9); -- kind 1 method 8; JyoukenID = steel kind; searched
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (8, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 8; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (8, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 8; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (8, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 8; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (8, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 8; KouhouTypeID = steel kind
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (8, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (8, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (8, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (8, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (8, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (8, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (8, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (8, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (9, '永久アンカー（荷重分散型・引張型）', 1, 0, 10); -- kind 1 method 9; JyoukenID = steel kind; searched
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (9, '永久アンカー（荷重分散型・引張型）', 1, 0, 10); -- kind 1 method 9; JyoukenID = steel kind; searched
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (9, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 9; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (9, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 9; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (9, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 9; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (9, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 9; KouhouTypeID = steel kind
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (9, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (9, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (9, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (9, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (9, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (9, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (9, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (9, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (10, '永久アンカー（標準型）', 1, 0, 11); -- kind 1 method 10; JyoukenID = steel kind; searched
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (10, '永久アンカー（標準型）', 1, 0, 11); -- kind 1 method 10; JyoukenID = steel kind; searched
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (10, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 10; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (10, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 10; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (10, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 10; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (10, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 10; KouhouTypeID = steel kind
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (10, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (10, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (10, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (10, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (10, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (10, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (10, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (10, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (11, '除去式アンカー（引張型）', 1, 0, 12); -- kind 1 method 11; JyoukenID = steel kind; searched
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (11, '除去式アンカー（引張型）', 1, 0, 12); -- kind 1 method 11; JyoukenID = steel kind; searched
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (11, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 11; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (11, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 11; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (11, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 11; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (11, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 11; KouhouTypeID = steel kind
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (11, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (11, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (11, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (11, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (11, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (11, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (11, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (11, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (12, '除去式アンカー（圧縮型）', 1, 0, 13); -- kind 1 method 12; JyoukenID = steel kind; searched
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (12, '除去式アンカー（圧縮型）', 1, 0, 13); -- kind 1 method 12; JyoukenID = steel kind; searched
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (12, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 12; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (12, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 12; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (12, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 12; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (12, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 12; KouhouTypeID = steel kind
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (12, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (12, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (12, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (12, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (12, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (12, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (12, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (12, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (13, '永久アンカー（荷重分散型・圧縮型）', 1, 0, 14); -- kind 1 method 13; JyoukenID = steel kind; searched
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (13, '永久アンカー（荷重分散型・圧縮型）', 1, 0, 14); -- kind 1 method 13; JyoukenID = steel kind; searched
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (13, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 13; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (13, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 13; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (13, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 13; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (13, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 13; KouhouTypeID = steel kind
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (13, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (13, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (13, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (13, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (13, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (13, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (13, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (13, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (14, '永久アンカー（拡径型）', 1, 0, 15); -- kind 1 method 14; JyoukenID = steel kind; searched
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (14, '永久アンカー（拡径型）', 1, 0, 15); -- kind 1 method 14; JyoukenID = steel kind; searched
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (14, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 14; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (14, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 14; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (14, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 14; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (14, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 14; KouhouTypeID = steel kind
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (14, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (14, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (14, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (14, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (14, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (14, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (14, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (14, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (15, '永久アンカー（芯抜き型）', 1, 0, 16); -- kind 1 method 15; JyoukenID = steel kind; searched
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (15, '永久アンカー（芯抜き型）', 1, 0, 16); -- kind 1 method 15; JyoukenID = steel kind; searched
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (15, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 15; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (15, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 15; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (15, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 15; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (15, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 15; KouhouTypeID = steel kind
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (15, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (15, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (15, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (15, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (15, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (15, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (15, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (15, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (16, '永久アンカー（芯抜き型・拘束具付）', 1, 0, 17); -- kind 1 method 16; JyoukenID = steel kind; searched
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (16, '永久アンカー（芯抜き型・拘束具付）', 1, 0, 17); -- kind 1 method 16; JyoukenID = steel kind; searched
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (16, 0, 'φ15.2（拘束具付）', 1); -- standard 0 of kind 1 method 16; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (16, 1, 'φ15.2（拘束具なし）', 1); -- standard 1 of kind 1 method 16; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (16, 0, 'φ15.2（拘束具付）', 1); -- standard 0 of kind 1 method 16; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (16, 1, 'φ15.2（拘束具なし）', 1); -- standard 1 of kind 1 method 16; KouhouTypeID = steel kind
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (16, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (16, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (16, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (16, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (16, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (16, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (16, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (16, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (17, '永久アンカー（再注入型）', 1, 0, 18); -- kind 1 method 17; JyoukenID = steel kind; searched
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (17, '永久アンカー（再注入型）', 1, 0, 18); -- kind 1 method 17; JyoukenID = steel kind; searched
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (17, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 17; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (17, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 17; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (17, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 17; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (17, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 17; KouhouTypeID = steel kind
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (17, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (17, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (17, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (17, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (17, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (17, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (17, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (17, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (18, 'PC鋼棒アンカー', 2, 0, 19); -- kind 2 method 1; JyoukenID = steel kind; searched
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (18, 'PC鋼棒アンカー', 2, 0, 19); -- kind 2 method 1; JyoukenID = steel kind; searched
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (18, 0, '簡易防食', 2); -- standard 0 of kind 2 method 1; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (18, 1, '簡易防食（カプラー継手）', 2); -- standard 1 of kind 2 method 1; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (18, 2, '二重防食', 2); -- standard 2 of kind 2 method 1; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (18, 3, '二重防食（カプラー継手）', 2); -- standard 3 of kind 2 method 1; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (18, 0, '簡易防食', 2); -- standard 0 of kind 2 method 1; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (18, 1, '簡易防食（カプラー継手）', 2); -- standard 1 of kind 2 method 1; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (18, 2, '二重防食', 2); -- standard 2 of kind 2 method 1; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (18, 3, '二重防食（カプラー継手）', 2); -- standard 3 of kind 2 method 1; KouhouTypeID = steel kind
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (18, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (18, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (18, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (18, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (18, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (18, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (18, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (18, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (19, '異形棒鋼アンカー（仮設）', 3, 0, 20); -- kind 3 method 1; JyoukenID = steel kind; searched
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (19, '異形棒鋼アンカー（仮設）', 3, 0, 20); -- kind 3 method 1; JyoukenID = steel kind; searched
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (19, 0, 'SD345', 3); -- standard 0 of kind 3 method 1; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (19, 1, 'SD390', 3); -- standard 1 of kind 3 method 1; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (19, 2, 'SD490', 3); -- standard 2 of kind 3 method 1; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (19, 0, 'SD345', 3); -- standard 0 of kind 3 method 1; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (19, 1, 'SD390', 3); -- standard 1 of kind 3 method 1; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (19, 2, 'SD490', 3); -- standard 2 of kind 3 method 1; KouhouTypeID = steel kind
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (19, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (19, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (19, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (19, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (19, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (19, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (19, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (19, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (20, '異形棒鋼アンカー（永久・引張型）', 3, 0, 21); -- kind 3 method 2; JyoukenID = steel kind; searched
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (20, '異形棒鋼アンカー（永久・引張型）', 3, 0, 21); -- kind 3 method 2; JyoukenID = steel kind; searched
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (20, 0, 'SD345', 3); -- standard 0 of kind 3 method 2; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (20, 1, 'SD390', 3); -- standard 1 of kind 3 method 2; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (20, 2, 'SD490', 3); -- standard 2 of kind 3 method 2; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (20, 0, 'SD345', 3); -- standard 0 of kind 3 method 2; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (20, 1, 'SD390', 3); -- standard 1 of kind 3 method 2; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (20, 2, 'SD490', 3); -- standard 2 of kind 3 method 2; KouhouTypeID = steel kind
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (20, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (20, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (20, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (20, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (20, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (20, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (20, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (20, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (21, '異形棒鋼アンカー（永久・圧縮型）', 3, 0, 22); -- kind 3 method 3; JyoukenID = steel kind; searched
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (21, '異形棒鋼アンカー（永久・圧縮型）', 3, 0, 22); -- kind 3 method 3; JyoukenID = steel kind; searched
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (21, 0, 'SD345', 3); -- standard 0 of kind 3 method 3; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (21, 1, 'SD390', 3); -- standard 1 of kind 3 method 3; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (21, 2, 'SD490', 3); -- standard 2 of kind 3 method 3; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (21, 0, 'SD345', 3); -- standard 0 of kind 3 method 3; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (21, 1, 'SD390', 3); -- standard 1 of kind 3 method 3; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (21, 2, 'SD490', 3); -- standard 2 of kind 3 method 3; KouhouTypeID = steel kind
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (21, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (21, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (21, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (21, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (21, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (21, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (21, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (21, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (22, '異形棒鋼アンカー（永久・拡径型）', 3, 0, 23); -- kind 3 method 4; JyoukenID = steel kind; searched
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (22, '異形棒鋼アンカー（永久・拡径型）', 3, 0, 23); -- kind 3 method 4; JyoukenID = steel kind; searched
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (22, 0, 'SD345', 3); -- standard 0 of kind 3 method 4; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (22, 1, 'SD390', 3); -- standard 1 of kind 3 method 4; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (22, 2, 'SD490', 3); -- standard 2 of kind 3 method 4; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (22, 0, 'SD345', 3); -- standard 0 of kind 3 method 4; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (22, 1, 'SD390', 3); -- standard 1 of kind 3 method 4; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (22, 2, 'SD490', 3); -- standard 2 of kind 3 method 4; KouhouTypeID = steel kind
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (22, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (22, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (22, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (22, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (22, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (22, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (22, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (22, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag) VALUES (23, '19本より線アンカー', 4, 1); -- kind 4 method 1; JyoukenID = steel kind; kept out of the automatic search (no display number)
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag) VALUES (23, '19本より線アンカー', 4, 1); -- kind 4 method 1; JyoukenID = steel kind; kept out of the automatic search (no display number)
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (23, 0, '19本より', 4); -- standard 0 of kind 4 method 1; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (23, 0, '19本より', 4); -- standard 0 of kind 4 method 1; KouhouTypeID = steel kind
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag) VALUES (24, '高強度PC鋼棒アンカー', 5, 1); -- kind 5 method 1; JyoukenID = steel kind; kept out of the automatic search (no display number)
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag) VALUES (24, '高強度PC鋼棒アンカー', 5, 1); -- kind 5 method 1; JyoukenID = steel kind; kept out of the automatic search (no display number)
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (24, 0, 'SBPR1080/1230', 5); -- standard 0 of kind 5 method 1; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (24, 0, 'SBPR1080/1230', 5); -- standard 0 of kind 5 method 1; KouhouTypeID = steel kind
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (25, '永久アンカー（くさび拘束型）', 1, 0, 26); -- kind 1 method 19; JyoukenID = steel kind; searched
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (25, '永久アンカー（くさび拘束型）', 1, 0, 26); -- kind 1 method 19; JyoukenID = steel kind; searched
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (25, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 19; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (25, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 19; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (25, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 19; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (25, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 19; KouhouTypeID = steel kind
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (25, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (25, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (25, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (25, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (25, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (25, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (25, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (25, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag) VALUES (26, '永久アンカー（岩盤用）', 1, 1); -- kind 1 method 20; JyoukenID = steel kind; kept out of the automatic search (no display number)
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag) VALUES (26, '永久アンカー（岩盤用）', 1, 1); -- kind 1 method 20; JyoukenID = steel kind; kept out of the automatic search (no display number)
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (26, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 20; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (26, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 20; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (26, 0, 'φ12.7', 1); -- standard 0 of kind 1 method 20; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (26, 1, 'φ15.2', 1); -- standard 1 of kind 1 method 20; KouhouTypeID = steel kind
INSERT INTO KouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (28, 'KPアンカー', 1, 0, 2); -- kind 1 method 18; JyoukenID = steel kind; searched
INSERT INTO BackupKouhouListTBL (KouhouID, KouhouName, JyoukenID, DelFlag, DispNo) VALUES (28, 'KPアンカー', 1, 0, 2); -- kind 1 method 18; JyoukenID = steel kind; searched
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (28, 0, 'KP5', 1); -- standard 0 of kind 1 method 18; KouhouTypeID = steel kind
INSERT INTO KikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (28, 1, 'KP6', 1); -- standard 1 of kind 1 method 18; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (28, 0, 'KP5', 1); -- standard 0 of kind 1 method 18; KouhouTypeID = steel kind
INSERT INTO BackupKikakuTypeTBL (KouhouID, KikakuID, KikakuName, KouhouTypeID) VALUES (28, 1, 'KP6', 1); -- standard 1 of kind 1 method 18; KouhouTypeID = steel kind
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (28, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (28, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (28, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO CheckMarkTBL (KouhouID, TypeItemID) VALUES (28, 10); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (28, 2); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (28, 4); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (28, 8); -- marks of the search conditions, as for the 11.02 rows
INSERT INTO BackupCheckMarkTBL (KouhouID, TypeItemID) VALUES (28, 10); -- marks of the search conditions, as for the 11.02 rows

CREATE TABLE FileVersionTBL ( ID INTEGER , FileVersion TEXT );
INSERT INTO FileVersionTBL ( ID , FileVersion ) VALUES ( 1 , '11.02' ); -- data level of this file
