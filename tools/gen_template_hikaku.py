#!/usr/bin/python3
"""Builds the comparison sheet's template workbook, template比較表.xlsx, with openpyxl.

    /usr/bin/python3 tools/gen_template_hikaku.py [output path]

Without a path it rewrites assets/TelvorAuto/Default/template比較表.xlsx of the source tree.

The first worksheet is the pattern of every output sheet. Three proposal positions stand side
by side, eight columns apart: position n (1 to 3) uses the columns c+2 to c+9, c = 8(n-1).

    row 1       #Title#                       (B1:Y1, the sheet's title)
    row 3       #ItemNo n#                    (proposal number)
    rows 4-10   #Image n# at c+2, #HanImg n# at c+6 (section drawing beside the product
                picture), #Image nn# at c+4 (section drawing alone); 220 pt of height
    row 11      #Pr n#                        (required restraining force line)
    rows 12-13  #AncName n#, #HanryokuName n#
    rows 14-17  label and value pairs: #AncLen n#, #d n#, #Dansu n#, #Td n#,
                #TateKankaku n#, #SuiheiKankaku n#, #Kakudo n#, #La n#
    row 18      the cost block's heading (its basis: 10 m of slope)
    rows 19-43  the cost block: item name at c+4, specification at c+6, amount at c+8,
                construction days at c+9 (25 rows; more are made by copying row 19)
"""
import datetime
import os
import sys

from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font, Side
from openpyxl.utils import get_column_letter
from openpyxl.worksheet.properties import PageSetupProperties

FONT = "ＭＳ 明朝"
HAIR = Side(style="hair")
THIN = Side(style="thin")
BLOCK_FIRST, BLOCK_LAST = 19, 43


def col(n, offset):
    """Column letter of column c + offset of position n."""
    return get_column_letter(8 * (n - 1) + offset)


def merge(ws, first, last, row, last_row=None):
    ws.merge_cells(f"{first}{row}:{last}{last_row or row}")


def put(ws, ref, value, bold=False, size=10, align="left", number_format=None, border=None, wrap=False):
    cell = ws[ref]
    cell.value = value
    cell.font = Font(name=FONT, size=size, bold=bold)
    cell.alignment = Alignment(horizontal=align, vertical="center", wrap_text=wrap or None)
    if number_format:
        cell.number_format = number_format
    if border:
        cell.border = border
    return cell


def box(ws, first_col, last_col, first_row, last_row):
    """A hairline grid over the cells, thin at the outside."""
    for r in range(first_row, last_row + 1):
        for c in range(first_col, last_col + 1):
            ws.cell(row=r, column=c).border = Border(
                left=THIN if c == first_col else HAIR,
                right=THIN if c == last_col else HAIR,
                top=THIN if r == first_row else HAIR,
                bottom=THIN if r == last_row else HAIR)


def position(ws, n):
    c = 8 * (n - 1)
    put(ws, f"{col(n, 2)}3", f"#ItemNo{n}#", bold=True, size=12, align="center")
    merge(ws, col(n, 2), col(n, 9), 3)
    put(ws, f"{col(n, 2)}4", f"#Image{n}#")
    put(ws, f"{col(n, 4)}4", f"#Image{n}{n}#")
    put(ws, f"{col(n, 6)}4", f"#HanImg{n}#")
    put(ws, f"{col(n, 2)}11", f"#Pr{n}#")
    merge(ws, col(n, 2), col(n, 9), 11)
    for row, label, key in ((12, "アンカー工法", "AncName"), (13, "反力体", "HanryokuName")):
        put(ws, f"{col(n, 2)}{row}", label)
        merge(ws, col(n, 2), col(n, 3), row)
        put(ws, f"{col(n, 4)}{row}", f"#{key}{n}#")
        merge(ws, col(n, 4), col(n, 9), row)
    pairs = (
        (14, ("アンカー長(m)", "AncLen"), ("削孔径", "d")),
        (15, ("段数", "Dansu"), ("設計アンカー力 Td(kN/本)", "Td")),
        (16, ("縦間隔(m)", "TateKankaku"), ("水平間隔(m)", "SuiheiKankaku")),
        (17, ("傾角(°)", "Kakudo"), ("アンカー体長 La(m)", "La")),
    )
    for row, left, right in pairs:
        for (label, key), first in ((left, 2), (right, 6)):
            put(ws, f"{col(n, first)}{row}", label)
            merge(ws, col(n, first), col(n, first + 1), row)
            put(ws, f"{col(n, first + 2)}{row}", f"#{key}{n}#", align="right")
            merge(ws, col(n, first + 2), col(n, first + 3), row)
    box(ws, c + 2, c + 9, 11, 17)
    # The cost block: a heading, then one line a cost item.
    # The amounts and days are those of 10 m of slope, as in the result list.
    put(ws, f"{col(n, 2)}18", "概算工事費\n(延長10m当り)", align="center", wrap=True)
    merge(ws, col(n, 2), col(n, 3), 18)
    put(ws, f"{col(n, 4)}18", "工種", align="center")
    merge(ws, col(n, 4), col(n, 5), 18)
    put(ws, f"{col(n, 6)}18", "規格", align="center")
    merge(ws, col(n, 6), col(n, 7), 18)
    put(ws, f"{col(n, 8)}18", "金額(円)", align="center")
    put(ws, f"{col(n, 9)}18", "日数(日)", align="center")
    for row in range(BLOCK_FIRST, BLOCK_LAST + 1):
        put(ws, f"{col(n, 4)}{row}", None)
        merge(ws, col(n, 4), col(n, 5), row)
        put(ws, f"{col(n, 6)}{row}", None)
        merge(ws, col(n, 6), col(n, 7), row)
        put(ws, f"{col(n, 8)}{row}", None, align="right", number_format="#,##0")
        put(ws, f"{col(n, 9)}{row}", None, align="right", number_format="0.0")
    box(ws, c + 2, c + 9, 18, BLOCK_LAST)


def build(path):
    wb = Workbook()
    ws = wb.active
    ws.title = "比較表"
    ws.column_dimensions["A"].width = 2
    for n in (1, 2, 3):
        for offset, width in ((2, 9), (3, 9), (4, 10), (5, 10), (6, 10), (7, 10), (8, 12), (9, 8)):
            ws.column_dimensions[col(n, offset)].width = width
    ws.row_dimensions[1].height = 24
    ws.row_dimensions[18].height = 27  # two lines of the cost block's heading
    for row in range(4, 11):
        ws.row_dimensions[row].height = 32  # seven rows of 32 pt hold a 220 pt picture
    for row in range(BLOCK_FIRST, BLOCK_LAST + 1):
        ws.row_dimensions[row].height = 15
    put(ws, "B1", "#Title#", bold=True, size=16, align="center")
    merge(ws, "B", "Y", 1)
    for n in (1, 2, 3):
        position(ws, n)
    ws.page_setup.paperSize = ws.PAPERSIZE_A3
    ws.page_setup.orientation = "landscape"
    ws.page_setup.fitToWidth = 1
    ws.page_setup.fitToHeight = 0
    ws.sheet_properties.pageSetUpPr = PageSetupProperties(fitToPage=True)
    ws.print_area = f"A1:Y{BLOCK_LAST}"
    fixed = datetime.datetime(2026, 1, 1)
    wb.properties.created = fixed
    wb.properties.modified = fixed
    wb.properties.creator = "TELVOR"
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    wb.save(path)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    default = os.path.join(root, "assets", "TelvorAuto", "Default", "template比較表.xlsx")
    build(sys.argv[1] if len(sys.argv) > 1 else default)


if __name__ == "__main__":
    main()
