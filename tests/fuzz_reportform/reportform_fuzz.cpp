// libFuzzer target of the report form reader: every input is read as a form file and, when it
// reads, each of its parts is drawn with every field filled, through the report library.
// Built with -DTELVOR_FUZZ=ON by clang (see tests/CMakeLists.txt); run with the generated
// forms as the seed corpus (fixtures/fuzz_reportform).
#include "platform/vberror.h"
#include "fuzzinput.h"
#include "reports/vireolib.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const reports::FormReadResult parsed = reports::ParseReportForm(bytes, QStringLiteral("fuzz.vfm"));
    if (!parsed.ok())
        return 0;
    static const fuzzsupport::InputFolder s(QStringLiteral(".vfm"));
    if (!s.write(data, size))
        return 0;
    Vireolib80::Report report;
    try {
        report.setFormName(s.input);
        report.Start();
        for (const reports::FormPart& part : parsed.form->parts) {
            if (!part.name.isEmpty())
                report.setPageName(part.name);
            for (const reports::FormField& field : part.fields)
                report.SetFieldText(field.name, 12345.678);
            report.DrawForm();
            report.setTopMargin(report.TopMargin() + part.height);
            report.NewPage();
        }
        report.End();
    } catch (const vb::VbError&) {
        // a form that reads is drawn without failing: a failure here is a finding
        __builtin_trap();
    }
    return 0;
}
