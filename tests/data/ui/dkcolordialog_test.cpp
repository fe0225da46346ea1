/*
 * Exercises DkColorDialog both as a plain colour store and through real modal QColorDialog runs.
 * Colours go in and out as BGR integers, while the Qt side is compared as QColor. For the modal
 * cases a callback is queued first, then Show blocks, and the callback inspects or edits the open
 * dialog and closes it. Qt keeps its custom colours in one process-wide table, so the cases also
 * check what each Show puts there and takes back.
 */
#include "data/ui/dkcolordialog.h"

#include "platform/widgets/vbcolor.h"

#include <QApplication>
#include <QColorDialog>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Runs `user` on the colour dialog once it is open, then presses OK or Cancel.
void whenOpen(const std::function<void(QColorDialog&)>& user, bool ok)
{
    // The zero timer fires only once an event loop runs, here the one inside Show, so whenOpen
    // must be called before Show. The function is copied into the lambda because whenOpen has
    // returned by then; locals the callback captures by reference stay alive while Show blocks.
    QTimer::singleShot(0, [user, ok] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        user(*dialog);
        ok ? dialog->accept() : dialog->reject();
    });
}

} // namespace

TEST(DkColorDialog, NewInstanceHasWhiteCustomColours)
{
    DkColorDialog d;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(d.CustomColor(i), 0xFFFFFF) << i;
    // Out-of-range indexes read as 0, not as the white of an unset slot.
    EXPECT_EQ(d.CustomColor(16), 0);
    EXPECT_EQ(d.CustomColor(-1), 0);
    d.setCustomColor(16, 0x123456); // ignored, no error
    d.setCustomColor(-1, 0x123456);
    EXPECT_EQ(d.CustomColor(16), 0);
}

TEST(DkColorDialog, ColoursAreBgrAndSystemColoursTranslate)
{
    DkColorDialog d;
    d.setColor(vbcolor::rgb(10, 20, 30));
    // Red sits in the low byte: 10, 20, 30 are 0x0A, 0x14, 0x1E, giving 0x1E140A.
    EXPECT_EQ(d.Color(), 0x1E140A);
    EXPECT_EQ(vbcolor::toQColor(d.Color()), QColor(10, 20, 30));

    d.setColor(vbcolor::kButtonFace);
    EXPECT_EQ(d.Color(), vbcolor::kButtonFace); // stored as given
    d.setCustomColor(1, vbcolor::kButtonFace);
    // Unlike Color, a custom slot holds the resolved palette colour, not the system code.
    EXPECT_EQ(d.CustomColor(1), vbcolor::fromQColor(QApplication::palette().color(QPalette::Button)));
    d.setCustomColor(2, 0x01000005); // a palette index: no palette, no colour
    EXPECT_EQ(d.CustomColor(2), -1);
    d.setCustomColor(3, static_cast<int32_t>(0x800000FF)); // no such system colour
    EXPECT_EQ(d.CustomColor(3), -1);
    d.setCustomColor(4, 0x02102030); // palette-relative RGB
    EXPECT_EQ(d.CustomColor(4), 0x102030);
}

TEST(DkColorDialog, ConfirmedShowTakesColourAndCustomColours)
{
    DkColorDialog d;
    d.setColor(vbcolor::rgb(200, 0, 0));
    d.setCustomColor(0, d.Color());
    QColor startColour;
    QColor custom0;
    whenOpen([&](QColorDialog& dialog) {
        startColour = dialog.currentColor();
        custom0 = QColorDialog::customColor(0);
        dialog.setCurrentColor(QColor(1, 2, 3));
        QColorDialog::setCustomColor(5, QColor(40, 50, 60)); // the user adds a custom colour
    }, true);
    EXPECT_EQ(d.Show(nullptr, DkColorDialog::CC_RGBINIT | DkColorDialog::CC_FULLOPEN), -1);
    EXPECT_EQ(startColour, QColor(200, 0, 0));
    EXPECT_EQ(custom0, QColor(200, 0, 0));
    EXPECT_EQ(d.Color(), vbcolor::rgb(1, 2, 3));
    EXPECT_EQ(d.CustomColor(5), vbcolor::rgb(40, 50, 60));
    EXPECT_EQ(d.CustomColor(6), 0xFFFFFF);

    // A second Show offers the custom colours again.
    QColor offered;
    whenOpen([&](QColorDialog&) { offered = QColorDialog::customColor(5); }, false);
    EXPECT_EQ(d.Show(nullptr, 3), 0);
    EXPECT_EQ(offered, QColor(40, 50, 60));
}

TEST(DkColorDialog, CancelledShowChangesNothing)
{
    DkColorDialog d;
    d.setColor(vbcolor::rgb(9, 9, 9));
    d.setCustomColor(2, vbcolor::rgb(7, 7, 7));
    whenOpen([](QColorDialog& dialog) {
        dialog.setCurrentColor(QColor(100, 100, 100));
        // This writes Qt's shared table at once and reject does not undo it, so the instance must
        // skip reading the table back after a cancel.
        QColorDialog::setCustomColor(2, QColor(1, 1, 1));
    }, false);
    EXPECT_EQ(d.Show(nullptr, 3), 0);
    EXPECT_EQ(d.Color(), vbcolor::rgb(9, 9, 9));
    EXPECT_EQ(d.CustomColor(2), vbcolor::rgb(7, 7, 7));
}

TEST(DkColorDialog, WithoutRgbInitTheDialogStartsFromBlack)
{
    DkColorDialog d;
    d.setColor(vbcolor::rgb(50, 60, 70));
    QColor start;
    whenOpen([&](QColorDialog& dialog) { start = dialog.currentColor(); }, false);
    d.Show(nullptr, DkColorDialog::CC_FULLOPEN);
    EXPECT_EQ(start, QColor(0, 0, 0));
}

TEST(DkColorDialog, CustomColoursBelongToTheInstance)
{
    DkColorDialog a;
    DkColorDialog b;
    b.setCustomColor(0, vbcolor::rgb(11, 12, 13));
    QColorDialog::setCustomColor(0, QColor(90, 91, 92)); // another dialog of the program
    QColor offeredToA;
    whenOpen([&](QColorDialog&) { offeredToA = QColorDialog::customColor(0); }, true);
    EXPECT_EQ(a.Show(nullptr, 3), -1);
    EXPECT_EQ(offeredToA, QColor(255, 255, 255));
    EXPECT_EQ(a.CustomColor(0), 0xFFFFFF);
    EXPECT_EQ(b.CustomColor(0), vbcolor::rgb(11, 12, 13));
    // Although the run was accepted, slot 0 of the shared table holds its earlier colour again,
    // not the white offered for a.
    EXPECT_EQ(QColorDialog::customColor(0), QColor(90, 91, 92)); // lent back
}
