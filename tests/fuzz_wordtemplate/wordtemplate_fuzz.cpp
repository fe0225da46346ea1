// Fuzz target of the Word template reader: any bytes as a template file, then the document
// built from it as the outputs build theirs (two parts, replacements, a table fill, borders,
// the page set-up, the package). A bad template may only be refused with the builder's error.
// An input that is no zip archive is taken as the template's document.xml and packed first,
// so that mutations reach the XML work past the archive's checksums.
#include "platform/vberror.h"
#include "platform/zippackage.h"
#include "reports/worddocument.h"

#include <cstddef>
#include <cstdint>

namespace {

class Row : public word::WordTableRow {
public:
    int32_t Colums(int32_t item) const override { return item < 3 ? item + 1 : 0; }
    QString Values(int32_t item) const override { return item == 1 ? word::kNoCellValue : QStringLiteral("v\n#x#"); }
};

template <class F>
void attempt(F&& f)
{
    try {
        f();
    } catch (const vb::VbError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!bytes.startsWith("PK")) {
        QByteArray packed;
        if (!zippackage::write({{QStringLiteral("word/document.xml"), bytes}}, &packed))
            return 0;
        bytes = packed;
    }
    word::WordTemplate t;
    try {
        t.read(bytes, QStringLiteral("fuzz.docx"));
    } catch (const vb::VbError&) {
        return 0;
    }
    word::WordDocument doc;
    attempt([&] { doc.append(t); });
    attempt([&] { doc.replaceText(QStringLiteral("#見出し#"), QStringLiteral("a\tb\r\nc")); });
    attempt([&] { doc.append(t); });
    doc.finishPart();
    attempt([&] { doc.append(t); });
    const Row row;
    attempt([&] { doc.fillTable({&row, &row}, 4, 2, 1); });
    attempt([&] { doc.setRowBorder(1, -1, 6); });
    attempt([&] { doc.setTableBorder(-3, 6); });
    attempt([&] { doc.deleteTableRow(2); });
    attempt([&] { doc.replaceText(QStringLiteral("#a#"), QString()); });
    attempt([&] { doc.replaceImage(QStringLiteral("#IMAGE#"), QByteArray("\x89PNG\r\n\x1a\n", 8), 92.0, 102.0); });
    doc.newPage();
    attempt([&] { doc.setPageNumbers(1, 0); });
    const int32_t margins[6] = {20, 20, 15, 15, 10, 10};
    attempt([&] { doc.setPageSetup(margins, 210, 297); });
    attempt([&] { doc.package(); });
    return 0;
}
