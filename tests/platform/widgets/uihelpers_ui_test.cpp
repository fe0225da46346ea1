#include "platform/widgets/uihelpers_ui.h"

#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/vbcolor.h"
#include "widgettest_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(CommonControl, SpreadDeleteKeyOnABlockWithALockedCentre)
{
    SpreadGrid g;
    g.setMaxCols(3);
    g.setMaxRows(3);
    g.setDeleteKeyClears(false);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            CommonControl::SetSpreadText(g, QStringLiteral("x"), c, r);
    g.setLock(2, 2, true);
    g.setSelection(1, 1, 3, 3);
    EXPECT_EQ(CommonControl::SpreadDeleteKey(g, 13), 0);
    EXPECT_EQ(g.text(1, 1), QStringLiteral("x"));
    EXPECT_EQ(CommonControl::SpreadDeleteKey(g, 46), -1);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(g.text(c, r), (c == 2 && r == 2) ? QStringLiteral("x") : QString()) << c << "," << r;
}

TEST(CommonControl, GetAndSetSpreadText)
{
    SpreadGrid g;
    g.setMaxCols(2);
    g.setMaxRows(2);
    g.setCellType(2, -1, spread::TypeNumber);
    g.setDecimals(2, -1, 3);
    g.setActiveCell(1, 1);
    CommonControl::SetSpreadText(g, 1.5, 2, 2);
    CommonControl::SetSpreadText(g, -1E+308, 2, 1);
    CommonControl::SetSpreadText(g, 0.25, 1, 2);
    EXPECT_EQ(CommonControl::GetSpreadText(g, 2, 2), QStringLiteral("1.500"));
    EXPECT_EQ(g.value(2, 1).toDouble(), -1E+308); // a number, not an empty cell
    EXPECT_EQ(CommonControl::GetSpreadText(g, 1, 2), vb::CStr(0.25));
    // Reading and writing cells does not move the user's active cell.
    EXPECT_EQ(g.activeCol(), 1);
    EXPECT_EQ(g.activeRow(), 1);
}

TEST(CommonControl, SetEnabledColor)
{
    struct Case {
        int16_t flag;
        bool enabled;
        int32_t color;
    };
    const Case cases[] = {
        {-1, true, vbcolor::kWhite},
        {1, true, vbcolor::kButtonFace}, // enabled, but with the button face
        {0, false, vbcolor::kButtonFace},
    };
    for (const Case& c : cases) {
        NumberBox box;
        CommonControl::SetEnabledColor(c.flag, box);
        EXPECT_EQ(box.isEnabled(), c.enabled) << c.flag;
        EXPECT_EQ(box.backColor(), c.color) << c.flag;
        EXPECT_EQ(box.palette().color(QPalette::Disabled, QPalette::Base), vbcolor::toQColor(c.color)) << c.flag;

        QLineEdit plain;
        CommonControl::SetEnabledColor(c.flag, plain);
        EXPECT_EQ(plain.isEnabled(), c.enabled);
        EXPECT_EQ(plain.palette().color(QPalette::Base), vbcolor::toQColor(c.color));
    }
}

TEST(CommonControl, SetComboDropRows)
{
    QComboBox combo;
    for (int i = 0; i < 7; ++i)
        combo.addItem(QString::number(i));
    int32_t rows = -1;
    CommonControl::SetComboDropRows(combo, rows);
    EXPECT_EQ(rows, 7);
    EXPECT_EQ(combo.maxVisibleItems(), 7);
    rows = 0;
    CommonControl::SetComboDropRows(combo, rows);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(combo.maxVisibleItems(), 0);
}

TEST(CommonControl, StandardSpreadLook)
{
    SpreadGrid g;
    g.setClipboardKeys(false);
    CommonControl::SetSpreadStyle(g);
    EXPECT_EQ(g.headerForeColor(), 0);
    EXPECT_EQ(g.headerBackColor(), 16252640);
    EXPECT_EQ(g.headerShadowColor(), vbcolor::rgb(128, 128, 128));
    EXPECT_EQ(g.selBackColor(), vbcolor::rgb(49, 106, 197));
    EXPECT_EQ(g.selForeColor(), vbcolor::rgb(255, 255, 255));
    EXPECT_EQ(g.fontName(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_TRUE(g.clipboardKeys());
    EXPECT_EQ(g.palette().color(QPalette::Active, QPalette::Highlight), QColor(49, 106, 197));

    CommonControl::ResetSpreadProperty(g);
    EXPECT_EQ(g.selectionMode(), QAbstractItemView::SingleSelection);
}

TEST(CommonEvent, NumberBoxDeleteKey)
{
    NumberBox box;
    box.setValue(3);
    CommonEvent::imNumberKeyDown(box, 13);
    EXPECT_FALSE(box.isEmpty());
    CommonEvent::imNumberKeyDown(box, 46);
    EXPECT_TRUE(box.isEmpty());
}

TEST(CommonEvent, SetSpreadCellActionClearsTextKeepsFormat)
{
    SpreadGrid g;
    g.setMaxCols(2);
    g.setMaxRows(2);
    g.setCellType(-1, -1, spread::TypeNumber);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c)
            g.setText(c, r, QStringLiteral("1"));
    CommonEvent::SetSpreadCellAction(g, 1, 2);
    EXPECT_EQ(g.text(1, 2), QString());
    EXPECT_EQ(g.text(1, 1), QStringLiteral("1.00"));
    CommonEvent::SetSpreadCellAction(g, 2, -1);
    EXPECT_EQ(g.text(2, 1), QString());
    EXPECT_EQ(g.text(2, 2), QString());
    CommonEvent::SetSpreadCellAction(g, -1, -1);
    EXPECT_EQ(g.text(1, 1), QString());
    EXPECT_EQ(g.cellType(1, 1), spread::TypeNumber);
}

TEST(CommonConst, ShellOpenOfAMissingFileFails)
{
    QTemporaryDir dir;
    EXPECT_EQ(CommonConst::ShellOpen(nullptr, dir.filePath(QStringLiteral("ない.pdf"))), 0);
    EXPECT_EQ(CommonConst::ShellOpenShow(nullptr, QString(), 5), 0);
}

TEST(basPicGray, SelectedPictureStaysBrightOthersAreWashed)
{
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(QColor(255, 255, 255));
    QImage wash(2, 1, QImage::Format_ARGB32);
    wash.fill(QColor(0, 0, 0));

    const QImage bright = basPicGray::GrayComposite(picture, wash, -1);
    EXPECT_EQ(bright.pixelColor(3, 1), QColor(255, 255, 255));
    // Any flag but exactly -1 washes: 255 - 155 = 100 left of the white.
    for (int16_t flag : {0, 1}) {
        const QImage washed = basPicGray::GrayComposite(picture, wash, flag);
        const QColor c = washed.pixelColor(3, 1);
        EXPECT_NEAR(c.red(), 100, 1) << flag;
        EXPECT_NEAR(c.green(), 100, 1) << flag;
    }

    QLabel label;
    label.setPixmap(QPixmap::fromImage(picture));
    basPicGray::DrawGrayPicture(label, QPixmap::fromImage(wash), 0);
    EXPECT_NEAR(label.pixmap().toImage().pixelColor(0, 0).red(), 100, 1);
    basPicGray::DrawGrayPicture(label, QPixmap::fromImage(wash), -1);
    EXPECT_EQ(label.pixmap().toImage().pixelColor(0, 0), QColor(255, 255, 255));
}
