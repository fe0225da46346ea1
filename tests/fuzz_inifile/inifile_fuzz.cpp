// libFuzzer target of the initialisation-file reader: every input is written to a file, read
// through the bounded read of IniFile, every section and key it names looked up, one key
// changed and the file saved again; the saved file must read back with that value. Built with
// -DTELVOR_FUZZ=ON by clang (see tests/CMakeLists.txt); run with tests/run_fuzz.sh inifile.
#include "platform/inifile.h"
#include "fuzzinput.h"
#include "platform/messages.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzzsupport::InputFolder s(QStringLiteral(".ini"));
    static msg::ScriptedMessages messages;
    if (!s.write(data, size))
        return 0;
    ini::IniFile file;
    if (!file.load(s.input))
        std::abort(); // a small regular file always reads
    const QByteArray bytes = file.bytes();
    if (bytes != QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)))
        std::abort(); // reading changes no byte
    // The names the input itself holds, as sections and keys.
    for (const QByteArray& line : bytes.split('\n')) {
        const QString text = QString::fromLatin1(line).trimmed();
        (void)file.value(text, text, QStringLiteral("d"));
        (void)file.intValue(QStringLiteral("S"), text, 7);
        (void)ini::GetPrivateProfileString(QStringLiteral("S"), text, QStringLiteral("d"), s.input);
    }
    if (file.setValue(QStringLiteral("Fuzz"), QStringLiteral("Key"), QStringLiteral("値")) && file.save(s.output)) {
        if (ini::GetPrivateProfileString(QStringLiteral("Fuzz"), QStringLiteral("Key"), {}, s.output)
            != QStringLiteral("値"))
            std::abort();
    }
    messages.clear();
    return 0;
}
