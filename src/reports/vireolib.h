#pragma once
// The report library: a report builder opens a report, stacks form parts one below the other
// on each page, fills their fields, closes the report and hands the finished pages on as a
// display list (reports/reportpages.h). The operations carry the names the builders call.
//
// Every failure — a form file that cannot be read, a part or field the form does not have, a
// picture that cannot be read, an operation on a report that is not open — raises a
// vb::VbError whose description names what is missing, and marks the report failed: a failed
// report gives no pages, so that no half report is ever shown or printed as a whole one.
#include "platform/vbraise.h"
#include "reports/reportform.h"
#include "reports/reportapi.h"
#include "reports/reportpages.h"

#include <QHash>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <variant>

namespace Vireolib80 {

class Report final : public ReportApi {
public:
    Report();

    // --- set-up (before Start) ---
    // 5: the report goes to the display list (the only device).
    void setOutDevice(int16_t v) override { outDevice_ = v; }
    int16_t OutDevice() const { return outDevice_; }
    // 1 before the image file, 3 before PrinterDevMode.
    void SetPrinter(int16_t v) override { setPrinter_ = v; }
    // The name the caller gives the finished report; kept as a name, nothing is written there.
    void setImageFileName(const QString& v) override { imageFileName_ = v; }
    QString ImageFileName() const { return imageFileName_; }
    void setImageWidth(int16_t v) override { imageWidth_ = v; }
    void setImageHeight(int16_t v) override { imageHeight_ = v; }
    // "orientation,paper,length,width,…": orientation 1 portrait, 2 landscape; paper length and
    // width in tenths of a millimetre (A4 when absent). Applies to the pages begun afterwards.
    void setPrinterDevMode(const QString& v) override;
    QString PrinterDevMode() const { return devMode_; }
    void setCharOverFlow(int16_t v) override { charOverFlow_ = v; }
    int16_t CharOverFlow() const { return charOverFlow_; }
    void setPrintMode(int16_t v) override { printMode_ = v; }

    // --- position (0.01 mm) ---
    double TopMargin() const override { return topMargin_; }
    void setTopMargin(double v) override { topMargin_ = v; }
    double LeftMargin() const override { return leftMargin_; }
    void setLeftMargin(double v) override { leftMargin_ = v; }

    // --- the current form and part ---
    // Reads the form file (once per report) and chooses its first part.
    void setFormName(const QString& path) override;
    QString FormName() const { return formPath_; }
    // Chooses a named part of the current form.
    void setPageName(const QString& name) override;
    QString PageName() const { return pageName_; }
    void setPageNo(int32_t v) override { pageNo_ = v; }

    // --- the report ---
    void Start() override;
    // Fills a field of the current part for its next DrawForm; returns 0.
    int32_t SetFieldText(const QString& fieldName, const FieldValue& value) override;
    // Puts a picture file into a field of the current part (read at once).
    void SetFieldImage(const QString& fieldName, const QString& picturePath);
    // Puts a picture in memory into a field of the current part (shared, not copied); a null
    // picture fails as an unreadable file does.
    void SetFieldImage(const QString& fieldName, const QImage& picture);
    // Draws the current part with its fields at TopMargin (and LeftMargin); the fields' values
    // are used up by it.
    void DrawForm() override;
    double NeededHeight() const override;
    void DrawFormGrown(double height) override;
    // Closes the current page and begins the next.
    void NewPage() override;
    int16_t maxPage() const override { return maxPage_; }
    void setMaxPage(int16_t v) override { maxPage_ = v; }
    // Closes the report: the last page when anything is drawn on it.
    void End() override;

    // --- a text in the box of a field ---
    void setFieldName(const QString& name);
    QString fieldName() const { return drawField_; }
    double FieldSx() const;
    double FieldSy() const;
    double FieldEx() const;
    double FieldEy() const;
    // Tenths of a point.
    void setFontsize(int16_t v) { drawFontSize_ = v; }
    int16_t fontsize() const { return drawFontSize_; }
    void setFontName(const QString& v) { drawFontName_ = v; }
    QString FontName() const { return drawFontName_; }
    void setFontItalic(int16_t v) { drawItalic_ = v; }
    int16_t FontItalic() const { return drawItalic_; }
    // Draws `text` now into the box (sx, sy)–(ex, ey) of the current part, placed at TopMargin
    // and LeftMargin; `align` 0 left, 1 right, 2 centred; the other arguments are kept for the
    // callers' sake and change nothing.
    void DrawText(double sx, double sy, double ex, double ey, int a1, int a2, int align, int a4, int a5, int a6,
                  int a7, const QString& text);

    // --- after End ---
    bool isOpen() const { return open_; }
    bool finished() const { return finished_; }
    bool failed() const { return !failure_.isEmpty(); }
    // The first failure's message.
    QString failureMessage() const { return failure_; }
    // The pages of a finished report; empty when it failed or is not finished.
    const reports::ReportDocument& Document() const;
    // The text a value prints as under a mask (the field's format).
    static QString FieldString(const FieldValue& value, const QString& mask);

private:
    [[noreturn]] void fail(int32_t number, const QString& message);
    void requireOpen(const char* operation);
    const reports::FormPart& currentPart();
    static double partHeight(const reports::FormPart& p);
    const reports::FormField& currentField(const QString& name);
    reports::ReportPage newPage() const;

    int16_t outDevice_ = 0, setPrinter_ = 0, imageWidth_ = 0, imageHeight_ = 0, charOverFlow_ = 0, printMode_ = 0;
    QString imageFileName_, devMode_;
    int pageWidth_ = reports::kA4Short, pageHeight_ = reports::kA4Long;
    double topMargin_ = 0, leftMargin_ = 0;
    QString formPath_, pageName_;
    int32_t pageNo_ = 0;
    std::shared_ptr<const reports::ReportForm> form_;
    const reports::FormPart* part_ = nullptr;
    QHash<QString, std::shared_ptr<const reports::ReportForm>> forms_;
    QHash<QString, QString> values_;
    struct FieldPicture {
        QByteArray bytes;
        QImage image;
    };
    QHash<QString, FieldPicture> pictures_;
    QString drawField_, drawFontName_ = QStringLiteral("ＭＳ 明朝");
    int16_t drawFontSize_ = 100, drawItalic_ = 0;
    int16_t maxPage_ = 0;
    bool open_ = false, finished_ = false;
    QString failure_;
    reports::ReportPage page_;
    reports::ReportDocument doc_;
};

} // namespace Vireolib80
