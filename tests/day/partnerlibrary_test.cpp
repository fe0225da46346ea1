// The program with the bridge library as a partner builds it: the forty TrelIn_ exports and none
// of the program's own inner-session pair. 自動計算 through the section screen runs (it stopped
// with 「…関数 Telvor_TrelInOpenInner がありません。」), the screen's drawings inside the search's
// brackets work on another instance of the library, and every result has the figures of the
// same search with the program's own library.
#include "dayroads.h"
#include "searchfigures.h"

#include <QFile>

#include <gtest/gtest.h>

namespace partnerlibrary {

const bool kPartnerLibraryFolders = (day::Folders::instance(), true);

// The figures of 自動計算 on the section screen of the sample, with the program's conditions.
std::vector<testsupport::ResultFigures> searchOnTheScreen(day::Program& p)
{
    day::Screen s = day::openSectionScreen(p);
    EXPECT_NE(s.window, nullptr);
    if (!s.window)
        return {};
    day::Search search = day::searchThenList(s, {}, [](resultsui::frmKekka* list) { list->CmdClose->click(); });
    EXPECT_TRUE(day::waitFor([&] { return search.list->closed(); }, 600)) << "the search opened no result list";
    std::vector<testsupport::ResultFigures> figures = testsupport::pricedSearchFigures(p.d);
    if (s.window && s.window->isVisible())
        s.window->CmdClose->click();
    day::settle(p, 30);
    return figures;
}

// Libraries loaded from a memory copy: the instances that brackets inside brackets worked on.
int memoryInstances()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    QSet<QByteArray> files;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains("/memfd:TrelIn10"))
            files.insert(line.mid(line.indexOf("/memfd:")));
    return static_cast<int>(files.size());
}

TEST(PartnerLibraryDay, TheSearchThroughTheScreenRunsWithThePartnersLibraryAndGivesTheSameFigures)
{
    ASSERT_TRUE(kPartnerLibraryFolders);
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    const QString project = day::copySample(QStringLiteral("相手のライブラリ"), QStringLiteral("自動計算"));
    day::Program p;
    ASSERT_TRUE(p.start(project));
    const std::shared_ptr<links::TrelInLibrary> own = links::TrelInLibrary::shared();
    ASSERT_TRUE(own && own->hasInnerSessions());
    const std::vector<testsupport::ResultFigures> withOwn = searchOnTheScreen(p);
    ASSERT_GT(withOwn.size(), 1u);

    QString error;
    const auto partner = links::TrelInLibrary::loadFrom(QStringLiteral(TRELIN10_PARTNER_PATH), &error);
    ASSERT_TRUE(partner) << error.toStdString();
    ASSERT_FALSE(partner->hasInnerSessions());
    links::TrelInLibrary::setShared(partner);
    const int before = memoryInstances();
    messages.clear();
    const std::vector<testsupport::ResultFigures> withPartner = searchOnTheScreen(p);
    links::TrelInLibrary::setShared(own);
    for (const msg::Request& m : messages.calls())
        EXPECT_FALSE(m.text.contains(QStringLiteral("Telvor_TrelIn"))) << m.text.toStdString();
    testsupport::expectSameFigures(withOwn, withPartner, p.d, "the partner's library");
    // The screen drew inside the search's brackets: on an instance of its own.
    EXPECT_GT(memoryInstances(), before);
    day::endWaits();
}

} // namespace partnerlibrary
