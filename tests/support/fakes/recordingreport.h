#pragma once
// A recording stand-in of the report library: every operation a builder calls is written to
// `calls` as one line ("TopMargin=1000", "FormName=SuuryouRow.vfm", "Field Title=…",
// "DrawForm", "NewPage" …). Form paths are recorded by file name. A field named in
// `refuseFields` raises a library error when it is set, as a field text the library refuses.
#include "reports/reportapi.h"

#include "platform/vbraise.h"

#include <QFileInfo>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cmath>
#include <map>
#include <variant>

namespace testsupport {

class RecordingReport final : public Vireolib80::ReportApi {
public:
    QStringList calls;
    QSet<QString> refuseFields;

    void setOutDevice(int16_t v) override { put("OutDevice", v); }
    void SetPrinter(int16_t v) override { put("SetPrinter", v); }
    void setImageFileName(const QString& v) override { calls << QStringLiteral("ImageFileName=") + QFileInfo(v).fileName(); }
    void setImageWidth(int16_t v) override { put("ImageWidth", v); }
    void setImageHeight(int16_t v) override { put("ImageHeight", v); }
    void setPrinterDevMode(const QString& v) override { calls << QStringLiteral("PrinterDevMode=") + v; }
    void setCharOverFlow(int16_t v) override { put("CharOverFlow", v); }
    void setPrintMode(int16_t v) override { put("PrintMode", v); }

    double TopMargin() const override { return top_; }
    void setTopMargin(double v) override
    {
        top_ = v;
        calls << QStringLiteral("TopMargin=") + number(v);
    }
    double LeftMargin() const override { return left_; }
    void setLeftMargin(double v) override
    {
        left_ = v;
        calls << QStringLiteral("LeftMargin=") + number(v);
    }

    void setFormName(const QString& path) override
    {
        form_ = QFileInfo(path).fileName();
        calls << QStringLiteral("FormName=") + form_;
    }
    void setPageName(const QString& name) override { calls << QStringLiteral("PageName=") + name; }
    void setPageNo(int32_t v) override { put("PageNo", v); }

    void Start() override { calls << QStringLiteral("Start"); }
    int32_t SetFieldText(const QString& fieldName, const Vireolib80::FieldValue& value) override
    {
        if (refuseFields.contains(fieldName))
            vb::raise(vb::ErrInvalidProcedureCall, QStringLiteral("Vireolib80"),
                      QStringLiteral("「%1」の文字数が多すぎます。").arg(fieldName));
        calls << QStringLiteral("Field ") + fieldName + QLatin1Char('=') + valueText(value);
        return 0;
    }
    void DrawForm() override { calls << QStringLiteral("DrawForm"); }
    // The height a part needs, as the test sets it (0: the part's own).
    double neededHeight = 0;
    double NeededHeight() const override { return neededHeight; }
    void DrawFormGrown(double height) override { calls << QStringLiteral("DrawForm height=") + number(height); }
    void NewPage() override { calls << QStringLiteral("NewPage"); }
    int16_t maxPage() const override { return maxPage_; }
    void setMaxPage(int16_t v) override
    {
        maxPage_ = v;
        put("maxPage", v);
    }
    void End() override { calls << QStringLiteral("End"); }

    // The form file chosen last (file name).
    const QString& form() const { return form_; }
    // The calls that start with `prefix`, in order.
    QStringList callsStartingWith(const QString& prefix) const
    {
        QStringList out;
        for (const QString& c : calls)
            if (c.startsWith(prefix))
                out << c;
        return out;
    }
    // The fields set after each call of field `numberField` (a whole number), by that number: the
    // rows of a printed list.
    std::map<int, std::map<QString, QString>> fieldsByRow(const QString& numberField) const
    {
        std::map<int, std::map<QString, QString>> rows;
        int number = 0;
        for (const QString& c : calls) {
            if (!c.startsWith(QStringLiteral("Field ")))
                continue;
            const qsizetype eq = c.indexOf(QLatin1Char('='));
            const QString name = c.mid(6, eq - 6);
            const QString value = c.mid(eq + 1);
            if (name == numberField)
                number = QString(value).remove(QStringLiteral("(int)")).toInt();
            else if (number > 0)
                rows[number][name] = value;
        }
        return rows;
    }
    // The number of calls equal to `call`.
    int count(const QString& call) const { return static_cast<int>(calls.count(call)); }

    // How a value is recorded: a text as it is, "(int)n" and "(num)x" for numbers.
    static QString valueText(const Vireolib80::FieldValue& v)
    {
        if (const QString* s = std::get_if<QString>(&v))
            return *s;
        if (const int32_t* i = std::get_if<int32_t>(&v))
            return QStringLiteral("(int)") + QString::number(*i);
        if (const float* f = std::get_if<float>(&v))
            return QStringLiteral("(num)") + QString::number(static_cast<double>(*f), 'g', 7);
        return QStringLiteral("(num)") + QString::number(std::get<double>(v), 'g', 15);
    }

private:
    void put(const char* name, int v) { calls << QString::fromLatin1(name) + QLatin1Char('=') + QString::number(v); }
    static QString number(double v)
    {
        return std::floor(v) == v ? QString::number(static_cast<long long>(v)) : QString::number(v, 'g', 15);
    }

    double top_ = 0, left_ = 0;
    int16_t maxPage_ = 0;
    QString form_;
};

} // namespace testsupport
