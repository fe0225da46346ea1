-- dbNAME.sql: tendon master data of TELVOR at data level 11.02, kept as readable SQL.
-- The program builds TelvorData/Default/dbNAME.sqlite from this script when that file is missing.
-- Every INSERT ends with a comment that says where its values come from.
--
-- NAME: plate types (NM_PLATEk, the plate of TD_PLTLEGk/TD_PLTTHKk) and head types per method.

CREATE TABLE NAME (
    NM_CODE INTEGER NOT NULL,
    NM_MECODE INTEGER NOT NULL,
    NM_PLATE1 TEXT DEFAULT '',
    NM_PLATE2 TEXT DEFAULT '',
    NM_PLATE3 TEXT DEFAULT '',
    NM_PLATE4 TEXT DEFAULT '',
    NM_PLATE5 TEXT DEFAULT '',
    NM_PLATE6 TEXT DEFAULT '',
    NM_PLATE7 TEXT DEFAULT '',
    NM_PLATE8 TEXT DEFAULT '',
    NM_PLATE9 TEXT DEFAULT '',
    NM_PLATE10 TEXT DEFAULT '',
    NM_NAT1 TEXT DEFAULT '',
    NM_NAT2 TEXT DEFAULT '',
    NM_NAT3 TEXT DEFAULT '',
    NM_NAT4 TEXT DEFAULT '',
    NM_NAT5 TEXT DEFAULT '',
    NM_NAT6 TEXT DEFAULT '',
    NM_NAT7 TEXT DEFAULT '',
    NM_NAT8 TEXT DEFAULT '',
    NM_NAT9 TEXT DEFAULT '',
    NM_NAT10 TEXT DEFAULT '',
    PRIMARY KEY (NM_CODE, NM_MECODE)
);

INSERT INTO NAME (NM_CODE, NM_MECODE) VALUES (1, 0); -- row of steel kind 1 (no plate types)
INSERT INTO NAME (NM_CODE, NM_MECODE) VALUES (2, 0); -- row of steel kind 2 (no plate types)
INSERT INTO NAME (NM_CODE, NM_MECODE) VALUES (3, 0); -- row of steel kind 3 (no plate types)
INSERT INTO NAME (NM_CODE, NM_MECODE) VALUES (4, 0); -- row of steel kind 4 (no plate types)
INSERT INTO NAME (NM_CODE, NM_MECODE) VALUES (5, 0); -- row of steel kind 5 (no plate types)
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (1, 1, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (1, 2, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (1, 3, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (1, 4, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (1, 5, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (1, 6, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (1, 7, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (1, 8, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (1, 9, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (1, 10, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (1, 11, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (1, 12, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (1, 13, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (1, 14, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (1, 15, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (1, 16, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (1, 17, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (1, 18, '18N/mm2', '24N/mm2', '溝付き支圧板', 'ｱﾝｶｰﾍｯﾄﾞ(RN型)'); -- method 18 as written by the upgrade to data level 11.02
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (1, 19, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (1, 20, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (2, 1, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (3, 1, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (3, 2, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (3, 3, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (3, 4, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (4, 1, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete
INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1, NM_PLATE2, NM_NAT1, NM_NAT2) VALUES (5, 1, '18N/mm2', '24N/mm2', '支圧板', 'アンカーヘッド'); -- plate types by the design strength of the bearing concrete

CREATE TABLE FileVersionTBL ( ID INTEGER , FileVersion TEXT );
INSERT INTO FileVersionTBL ( ID , FileVersion ) VALUES ( 1 , '11.02' ); -- data level of this file
