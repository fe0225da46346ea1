#pragma once
// Report form files: the printed frame, fixed texts and named fields of report parts, in our
// own readable XML (docs/report-forms.md). A form file holds one part or several named parts;
// positions and sizes are in 0.01 mm from the top left corner of the part.
#include "reports/reportpages.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace reports {

struct FormField {
    QString name;
    Box box;
    TextFont font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Middle;
    QString format;   // a mask for numbers ("0.00", "#,##0" …); empty: the number as it is
    QString text;     // what the field prints when nothing is set
    bool image = false;
};

struct FormFixedText {
    Box box;
    QString text;
    TextFont font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Middle;
};

struct FormPart {
    QString name;        // empty for the one part of a form without named parts
    double height = 0;   // 0.01 mm; what a builder advances after the part (for reference)
    std::vector<PageLine> lines;
    std::vector<PageRect> boxes;
    std::vector<FormFixedText> texts;
    std::vector<FormField> fields;

    const FormField* field(const QString& name) const;
};

struct ReportForm {
    QString path;
    QString name;
    std::vector<FormPart> parts;

    // The named part; with an empty name the first part.
    const FormPart* part(const QString& name) const;
};

// The outcome of reading a form file: the form, or a Japanese message naming the file and
// what is wrong with it.
struct FormReadResult {
    std::shared_ptr<const ReportForm> form;
    QString error;
    bool ok() const { return form != nullptr; }
};

// Reads a form file from disk. A file read before in this process with the same content gives
// the form parsed then.
FormReadResult ReadReportForm(const QString& path);
// Reads a form from bytes; `path` only names it in messages.
FormReadResult ParseReportForm(const QByteArray& bytes, const QString& path);

// The messages of the report engine, each naming what is missing.
QString MissingFormMessage(const QString& path);
QString BadFormMessage(const QString& path, const QString& detail);
QString MissingPartMessage(const QString& path, const QString& part);
QString MissingFieldMessage(const QString& path, const QString& part, const QString& field);
// `picture` empty: a picture in memory that is not there.
QString MissingPictureMessage(const QString& field, const QString& picture);

} // namespace reports
