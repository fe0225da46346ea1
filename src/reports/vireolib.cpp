/*
 * Builds a report document page by page from form layouts. A caller starts a report, chooses a
 * form and perhaps one of its parts, sets field texts and pictures, and draws the form. The values
 * wait in values_ and pictures_ until a draw copies them with the form's lines, boxes and texts
 * onto page_; ending a page moves page_ into doc_. Failures pass through fail, whose remembered
 * message makes Document give no pages.
 */
#include "reports/vireolib.h"

#include "platform/boundedfile.h"
#include "platform/vbnum.h"
#include "reports/textwrap.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace Vireolib80 {

using namespace reports;

namespace {
const QString kSource = QStringLiteral("Vireolib80");
// Document returns a reference, so the empty answer has to be an object that outlives the call.
const ReportDocument kNoPages;
} // namespace

Report::Report()
{
    page_ = newPage();
}

// Keeps the first message only, so a later failure does not hide its cause. Callers use pointers
// they have just found null after calling this, so they rely on vb::raise not returning.
void Report::fail(int32_t number, const QString& message)
{
    if (failure_.isEmpty())
        failure_ = message;
    vb::raise(number, kSource, message);
}

void Report::requireOpen(const char* operation)
{
    if (!open_)
        fail(vb::ErrInvalidProcedureCall,
             QStringLiteral("帳票が開かれていません（%1）。").arg(QString::fromLatin1(operation)));
}

// Reads orientation, length and width from places 0, 2 and 3 of a comma-separated text and
// multiplies the sizes by ten: "2,0,2970,2100" gives a page 29700 wide and 21000 high. Missing or
// non-numeric places read as 0.
void Report::setPrinterDevMode(const QString& v)
{
    devMode_ = v;
    const QStringList f = v.split(QLatin1Char(','));
    const int orientation = f.value(0).trimmed().toInt();
    int length = f.value(2).trimmed().toInt() * 10;
    int width = f.value(3).trimmed().toInt() * 10;
    // One size out of range discards both, so a page never mixes a given side with an A4 one.
    if (length <= 0 || width <= 0 || length > 100000 || width > 100000) {
        length = kA4Long;
        width = kA4Short;
    }
    // The paper's long side runs down a portrait page and across a landscape one.
    const int longSide = std::max(length, width), shortSide = std::min(length, width);
    pageWidth_ = orientation == 2 ? longSide : shortSide;
    pageHeight_ = orientation == 2 ? shortSide : longSide;
    // A page with something on it keeps its size; the new one then applies from the next page.
    if (page_.isEmpty()) {
        page_.width = pageWidth_;
        page_.height = pageHeight_;
    }
}

ReportPage Report::newPage() const
{
    ReportPage p;
    p.width = pageWidth_;
    p.height = pageHeight_;
    return p;
}

// The old form, part and values go before the new form is looked up, so a failed load leaves
// nothing of the old one selected. part_ points into the form that form_ holds, so the two must
// change together.
void Report::setFormName(const QString& path)
{
    formPath_ = path;
    pageName_.clear();
    values_.clear();
    pictures_.clear();
    form_.reset();
    part_ = nullptr;
    // A form is read once per path; later choices of the same path take it from forms_.
    auto it = forms_.find(path);
    if (it == forms_.end()) {
        FormReadResult r = ReadReportForm(path);
        if (!r.ok())
            fail(QFile::exists(path) ? vb::ErrPathFileAccess : vb::ErrFileNotFound, r.error);
        it = forms_.insert(path, r.form);
    }
    form_ = *it;
    part_ = form_->part(QString());
    if (!part_)
        fail(vb::ErrInvalidProcedureCall, MissingPartMessage(path, QStringLiteral("（なし）")));
}

// The part is looked up before anything changes, so an unknown name leaves the current part and
// its values in place. A successful choice drops the values, even when the name is the same.
void Report::setPageName(const QString& name)
{
    if (!form_)
        fail(vb::ErrInvalidProcedureCall, MissingPartMessage(formPath_, name));
    const FormPart* p = form_->part(name);
    if (!p)
        fail(vb::ErrInvalidProcedureCall, MissingPartMessage(formPath_, name));
    pageName_ = name;
    part_ = p;
    values_.clear();
    pictures_.clear();
}

const FormPart& Report::currentPart()
{
    if (!part_)
        fail(vb::ErrInvalidProcedureCall, QStringLiteral("帳票フォームが指定されていません。"));
    return *part_;
}

const FormField& Report::currentField(const QString& name)
{
    const FormPart& p = currentPart();
    const FormField* f = p.field(name);
    if (!f)
        fail(vb::ErrInvalidProcedureCall, MissingFieldMessage(formPath_, p.name, name));
    return *f;
}

void Report::Start()
{
    if (open_)
        fail(vb::ErrInvalidProcedureCall, QStringLiteral("帳票はすでに開かれています。"));
    open_ = true;
    finished_ = false;
    doc_ = {};
    page_ = newPage();
}

QString Report::FieldString(const FieldValue& value, const QString& mask)
{
    if (const auto* s = std::get_if<QString>(&value))
        return mask.isEmpty() ? *s : vb::Format(*s, mask);
    if (const auto* d = std::get_if<double>(&value))
        return mask.isEmpty() ? vb::CStr(*d) : vb::Format(*d, mask);
    // A float is handled as itself because widening shows digits it never had: 0.1f as a double is
    // about 0.100000001.
    if (const auto* f = std::get_if<float>(&value))
        return mask.isEmpty() ? vb::CStr(*f) : vb::Format(*f, mask);
    const int32_t i = std::get<int32_t>(value);
    return mask.isEmpty() ? QString::number(i) : vb::Format(i, mask);
}

int32_t Report::SetFieldText(const QString& fieldName, const FieldValue& value)
{
    const FormField& f = currentField(fieldName);
    values_.insert(fieldName, FieldString(value, f.format));
    return 0;
}

void Report::SetFieldImage(const QString& fieldName, const QString& picturePath)
{
    // Called for its check alone: an unknown field fails before the file is touched.
    currentField(fieldName);
    // Through the one bounded reader: a larger file is refused by its size, a FIFO or a device
    // unopened, each with the reason below the field and the file.
    constexpr qint64 kMaxPictureFileBytes = 64 * 1024 * 1024;
    QByteArray bytes;
    // The failing cases have no break because fail does not return.
    switch (boundedfile::read(picturePath, kMaxPictureFileBytes, &bytes)) {
    case boundedfile::Read::Ok: break;
    case boundedfile::Read::TooLarge:
        fail(vb::ErrFileNotFound, MissingPictureMessage(fieldName, picturePath) + QLatin1Char('\n') +
                                      boundedfile::tooLargeReason(kMaxPictureFileBytes));
    case boundedfile::Read::NotAFile:
        fail(vb::ErrFileNotFound,
             MissingPictureMessage(fieldName, picturePath) + QLatin1Char('\n') + boundedfile::notAFileReason());
    default: fail(vb::ErrFileNotFound, MissingPictureMessage(fieldName, picturePath));
    }
    pictures_.insert(fieldName, {bytes, QImage()});
}

void Report::SetFieldImage(const QString& fieldName, const QImage& picture)
{
    currentField(fieldName);
    if (picture.isNull())
        fail(vb::ErrFileNotFound, MissingPictureMessage(fieldName, QString()));
    pictures_.insert(fieldName, {QByteArray(), picture});
}

// A stated height wins; otherwise the lowest edge of the content counts, and an empty part gives
// 0.
double Report::partHeight(const FormPart& p)
{
    if (p.height > 0)
        return p.height;
    double foot = 0;
    for (const PageLine& l : p.lines)
        foot = std::max({foot, l.y1, l.y2});
    for (const PageRect& r : p.boxes)
        foot = std::max(foot, r.box.y + r.box.h);
    for (const FormFixedText& t : p.texts)
        foot = std::max(foot, t.box.y + t.box.h);
    for (const FormField& f : p.fields)
        foot = std::max(foot, f.box.y + f.box.h);
    return foot;
}

// Must be asked before the form is drawn, since drawing clears the values it measures. Only set
// values count, not the form's own texts.
double Report::NeededHeight() const
{
    if (!part_)
        return 0;
    const FormPart& p = *part_;
    double need = partHeight(p);
    if (charOverFlow_ == 0)
        return need;
    for (const FormField& f : p.fields) {
        const auto v = values_.constFind(f.name);
        if (f.image || v == values_.constEnd() || v->isEmpty())
            continue;
        const int lines = reports::EstimatedLines(*v, f.font, f.box.w);
        if (lines > 1)
            need = std::max(need, f.box.y + std::max(f.box.h, reports::LinesHeight(lines, f.font) + 100));
    }
    return need;
}

void Report::DrawForm() { DrawFormGrown(0); }

// Adds to page_, so several draws can share a page. A height below the part's foot changes
// nothing. With a foot of 1000 and a height of 1500, a line from 0 to 1000 ends at 1500, while one
// at 400 stays.
void Report::DrawFormGrown(double height)
{
    requireOpen("DrawForm");
    const FormPart& p = currentPart();
    const double dx = leftMargin_, dy = topMargin_;
    // What reaches the part's foot reaches the grown foot.
    const double foot = partHeight(p);
    const double extra = std::max(0.0, height - foot);
    constexpr double kAtFoot = 1.0;
    auto grownY = [&](double y) { return extra > 0 && y >= foot - kAtFoot ? y + extra : y; };
    auto moved = [dx, dy, extra, foot](Box b) {
        // Compared before the margins are added, because foot is in the part's own coordinates.
        // The top stays and only the height grows.
        if (extra > 0 && b.y + b.h >= foot - kAtFoot)
            b.h += extra;
        b.x += dx;
        b.y += dy;
        return b;
    };
    const bool shrink = charOverFlow_ != 0;
    for (PageLine l : p.lines) {
        l.y1 = grownY(l.y1);
        l.y2 = grownY(l.y2);
        l.x1 += dx;
        l.x2 += dx;
        l.y1 += dy;
        l.y2 += dy;
        page_.lines.push_back(l);
    }
    for (PageRect r : p.boxes) {
        r.box = moved(r.box);
        page_.rects.push_back(r);
    }
    for (const FormFixedText& t : p.texts)
        page_.texts.push_back({moved(t.box), t.text, t.font, t.align, t.valign, shrink, QString()});
    for (const FormField& f : p.fields) {
        const auto pic = pictures_.constFind(f.name);
        // A picture takes precedence over a text set for the same field.
        if (pic != pictures_.constEnd()) {
            page_.images.push_back({moved(f.box), pic->bytes, f.name, pic->image});
            continue;
        }
        const auto v = values_.constFind(f.name);
        // A set value replaces the form's text even when empty, which is how a field is blanked.
        const QString text = v != values_.constEnd() ? *v : f.text;
        if (f.image || text.isEmpty())
            continue;
        page_.texts.push_back({moved(f.box), text, f.font, f.align, f.valign, shrink, f.name});
    }
    values_.clear();
    pictures_.clear();
}

// Keeps the page even when it is blank, whereas End drops a blank last page.
void Report::NewPage()
{
    requireOpen("NewPage");
    doc_.pages.push_back(std::move(page_));
    page_ = newPage();
}

void Report::End()
{
    requireOpen("End");
    if (!page_.isEmpty())
        doc_.pages.push_back(std::move(page_));
    page_ = newPage();
    open_ = false;
    finished_ = true;
}

void Report::setFieldName(const QString& name)
{
    currentField(name);
    drawField_ = name;
}

// Margins are left out here and added by DrawText, so these edges can be passed to it directly.
// The field is looked up in the current part each time, giving 0 if that part lacks it.
double Report::FieldSx() const
{
    const FormField* f = part_ ? part_->field(drawField_) : nullptr;
    return f ? f->box.x : 0;
}

double Report::FieldSy() const
{
    const FormField* f = part_ ? part_->field(drawField_) : nullptr;
    return f ? f->box.y : 0;
}

double Report::FieldEx() const
{
    const FormField* f = part_ ? part_->field(drawField_) : nullptr;
    return f ? f->box.x + f->box.w : 0;
}

double Report::FieldEy() const
{
    const FormField* f = part_ ? part_->field(drawField_) : nullptr;
    return f ? f->box.y + f->box.h : 0;
}

void Report::DrawText(double sx, double sy, double ex, double ey, int, int, int align, int, int, int, int,
                      const QString& text)
{
    requireOpen("DrawText");
    PageText t;
    // Corners may come in either order: sx 3000 and ex 1000 give a left edge of 1000 and a width
    // of 2000.
    t.box = {std::min(sx, ex) + leftMargin_, std::min(sy, ey) + topMargin_, std::abs(ex - sx), std::abs(ey - sy)};
    t.text = text;
    t.font.name = drawFontName_;
    // The size is held in tenths, so 105 means 10.5.
    t.font.size = drawFontSize_ / 10.0;
    t.font.italic = drawItalic_ != 0;
    t.align = align == 2 ? HAlign::Center : align == 1 ? HAlign::Right : HAlign::Left;
    t.valign = VAlign::Middle;
    t.shrinkToFit = charOverFlow_ != 0;
    page_.texts.push_back(t);
}

// The pages are given only between End and the next Start, which empties doc_ beneath any
// reference still held.
const ReportDocument& Report::Document() const
{
    return finished_ && failure_.isEmpty() ? doc_ : kNoPages;
}

} // namespace Vireolib80
