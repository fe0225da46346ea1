// Fuzz target of the workbook template processor: any bytes as a template file, then the edits
// the comparison sheet makes (a sheet copy, row copies, placeholders, a cell, a picture, the
// clearing) and the save. A bad template may only be refused with a message.
#include "results/xlsxtemplate.h"
#include "fuzzinput.h"

#include "platform/vberror.h"


#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzzsupport::InputFolder folder(QStringLiteral(".xlsx"));
    if (!folder.write(data, size))
        return 0;
    const QString& in = folder.input;
    try {
        xlsx::TemplateBook book;
        QString error;
        if (!book.open(in, &error))
            return 0;
        const int sheets = book.sheetCount();
        for (int s = 1; s <= sheets && s <= 3; ++s)
            (void)book.sheetName(s);
        if (sheets >= 1) {
            book.copySheet(1, 1, QStringLiteral("2"), &error);
            book.insertRowCopies(1, 2, 3, &error);
            book.setTextAt(1, QStringLiteral("Title"), QStringLiteral("検討#1"), &error);
            book.setCell(1, 3, 3, QStringLiteral("-12.5"), &error);
            book.setCell(1, 1048576, 16384, QStringLiteral("x"), &error);
            book.setPictureAt(1, QStringLiteral("Image 01"), folder.dir.filePath(QStringLiteral("none.png")), 220, 220,
                              &error);
            book.clearPlaceholders(1, {QStringLiteral("Key"), QStringLiteral("Title")});
            (void)book.cellText(1, 2, 1);
            book.renameSheet(sheets, QStringLiteral("第4案"), &error);
        }
        static_cast<void>(book.save(folder.output, &error)); // the error text is what is looked at
    } catch (const vb::VbError&) {
    }
    return 0;
}
